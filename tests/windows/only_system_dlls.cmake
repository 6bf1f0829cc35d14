cmake_minimum_required(VERSION 3.25)
# cmake -DOBJDUMP=... -DPROGRAMS="a.exe;b.exe" -P only_system_dlls.cmake
# Fails when a program needs a DLL that Windows does not bring itself: the
# release folder must run on a bare Windows, with no runtime installed.
set(system_dlls kernel32.dll msvcrt.dll advapi32.dll user32.dll shell32.dll ws2_32.dll
    # A native window's: drawing and fonts, the common controls, the print
    # dialog, COM (the folder dialog, accessible names).
    gdi32.dll comctl32.dll comdlg32.dll ole32.dll)
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${program}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
  set(dlls "")
  foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST system_dlls)
      message(FATAL_ERROR "${program} needs ${dll}, which Windows does not bring")
    endif()
    list(APPEND dlls ${dll})
  endforeach()
  list(JOIN dlls ", " dlls)
  message(STATUS "${program} needs ${dlls}")
endforeach()
