# Makes the kit's MSI with wixl from kit.wxs:
#   cmake -DWIXL=wixl -DWXS=kit.wxs -DFOLDER=<the programs and LEESMIJ.txt>
#         -DICON=travin.ico -DNAME=… -DPUBLISHER=… -DVERSION=1.2.3
#         -DOUTPUT=….msi -P make_msi.cmake
# The ProductCode is the UUID of the version in the namespace of the
# UpgradeCode (kit.wxs), so that each version has its own, and the same
# version always the same one.
foreach(variable WIXL WXS FOLDER ICON NAME PUBLISHER VERSION OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_msi.cmake needs -D${variable}=…")
  endif()
endforeach()

file(STRINGS ${WXS} upgrade_line REGEX "<\\?define UpgradeCode = \"[0-9A-F-]+\"\\?>")
if(NOT upgrade_line MATCHES "\"([0-9A-F-]+)\"")
  message(FATAL_ERROR "${WXS} defines no UpgradeCode")
endif()
string(UUID product_code NAMESPACE ${CMAKE_MATCH_1} NAME ${VERSION} TYPE SHA1 UPPER)

# wixl looks its files up from the folder it runs in, by relative names.
file(RELATIVE_PATH icon ${FOLDER} ${ICON})
execute_process(
  COMMAND ${WIXL} --arch x64 --output ${OUTPUT} -D ProductCode=${product_code} -D Name=${NAME}
          -D Version=${VERSION} -D Publisher=${PUBLISHER} -D Folder=. -D Icon=${icon} ${WXS}
  WORKING_DIRECTORY ${FOLDER}
  COMMAND_ERROR_IS_FATAL ANY)
