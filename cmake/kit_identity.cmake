# The kit's name, version, copyright, licence and publisher, for every part
# of the build that states them: --version (command_line/, through the
# generated kit_version.h), the Windows programs' version resources and the
# MSI (packaging/windows/). The version is project()'s; the copyright and
# the licence are the first Copyright and License fields of the package's
# copyright file (the licence's short name, then its text, which here is one
# line), and the publisher is the copyright's holder.
set(KIT_NAME "Kolvander-Mardo kit")

set(kit_copyright_file ${PROJECT_SOURCE_DIR}/packaging/copyright)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kit_copyright_file})
file(STRINGS ${kit_copyright_file} kit_copyright_lines)
set(KIT_COPYRIGHT "")
set(KIT_LICENCE "")
set(kit_in_licence FALSE)
foreach(line IN LISTS kit_copyright_lines)
  if(NOT KIT_COPYRIGHT AND line MATCHES "^Copyright: *(.+)$")
    set(KIT_COPYRIGHT "${CMAKE_MATCH_1}")
  elseif(NOT KIT_LICENCE AND line MATCHES "^License: *(.+)$")
    set(KIT_LICENCE "${CMAKE_MATCH_1}.")
    set(kit_in_licence TRUE)
  elseif(kit_in_licence AND line MATCHES "^ +(.+)$")
    string(APPEND KIT_LICENCE " ${CMAKE_MATCH_1}")
  else()
    set(kit_in_licence FALSE)
  endif()
endforeach()
if(NOT KIT_COPYRIGHT OR NOT KIT_LICENCE)
  message(FATAL_ERROR "${kit_copyright_file} has no Copyright or no License field")
endif()
# "2026 the developers of …": the years, then the holder.
if(NOT KIT_COPYRIGHT MATCHES "^[0-9, -]+ (.+)$")
  message(FATAL_ERROR "${kit_copyright_file}: its Copyright field does not name years, then a holder")
endif()
set(KIT_PUBLISHER "${CMAKE_MATCH_1}")
