# Debian's compile and link flags (dpkg-buildflags, with every hardening
# feature: bindnow too), as a Debian package build would pass them: the
# programs of the package are built with stack protection, fortified
# functions, read-only relocations and immediate binding.
#
# Only for a native GCC build without the sanitizers: the flags are GCC's, a
# cross build has its own target, and the sanitizers bring their own checks.
# The build type keeps its -O and -g; _FORTIFY_SOURCE needs optimization, so
# a Debug build goes without it (glibc would only warn).
find_program(KIT_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(KIT_DPKG_BUILDFLAGS)
if(NOT KIT_DPKG_BUILDFLAGS OR CMAKE_CROSSCOMPILING OR KIT_SANITIZE
   OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  return()
endif()

function(kit_debian_build_flags kind out_var)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${KIT_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g)$")
  set(${out_var} ${flags} PARENT_SCOPE)
endfunction()

kit_debian_build_flags(CPPFLAGS cpp_flags)
kit_debian_build_flags(CXXFLAGS cxx_flags)
kit_debian_build_flags(LDFLAGS ld_flags)
foreach(flag ${cpp_flags})
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${flag}>)
  else()
    add_compile_options(${flag})
  endif()
endforeach()
add_compile_options(${cxx_flags})
add_link_options(${ld_flags})
message(STATUS "Debian build flags: ${cpp_flags} ${cxx_flags} ${ld_flags}")
