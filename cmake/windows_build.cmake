# The Windows build cross-compiled on Linux: plinda, the sample writer, the
# Qt-free import core, the database layer, mardo-create-db, mardo-migrate and
# travin.exe, the native Win32 window (on SQLite's amalgamation,
# cmake/sqlite_amalgamation.cmake), and their tests. Qt for Windows is not
# part of Debian, so the Qt window is left out here (the README says how to
# build it on Windows with an installed Qt 6).
if(KIT_WITH_GUI)
  message(STATUS "Windows build: the Qt window needs Qt 6 for Windows, which this "
                 "build does not have; travin.exe is the native window")
  set(KIT_WITH_GUI OFF CACHE BOOL "Build travin and its Qt-based tests" FORCE)
endif()

if(NOT BUILD_TESTING)
  return()
endif()

# GoogleTest from its sources: Debian's libgtest is built for Linux only.
set(KIT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for a cross build")
if(NOT EXISTS ${KIT_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources are not in ${KIT_GOOGLETEST_SOURCE} (Debian: googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${KIT_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# It names its targets GTest::gtest, GTest::gtest_main and GTest::gmock too.

# The tests are listed when ctest starts, not while building: the build then
# needs no Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# Wine runs the tests, headless and quiet, in a Wine prefix of this build
# (cmake/wine-run.sh.in).
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(KIT_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
  if(NOT KIT_WINE)
    message(FATAL_ERROR "Wine is needed to run the Windows tests (Debian: wine64)")
  endif()
  # The server of the same Wine as the loader.
  get_filename_component(kit_wine_dir ${KIT_WINE} DIRECTORY)
  find_program(KIT_WINESERVER NAMES wineserver PATHS ${kit_wine_dir} NO_DEFAULT_PATH)
  if(NOT KIT_WINESERVER)
    message(FATAL_ERROR "Wine's wineserver is not beside ${KIT_WINE}")
  endif()
  set(KIT_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  configure_file(cmake/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
  # Programs with windows run on a private Xvfb, in a Wine prefix of their
  # own (cmake/wine-gui-run.sh.in).
  set(KIT_WINE_GUI_PREFIX ${CMAKE_BINARY_DIR}/wine-gui-prefix)
  configure_file(cmake/wine-gui-run.sh.in ${CMAKE_BINARY_DIR}/wine-gui-run.sh @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(KIT_WINE_GUI_EMULATOR ${CMAKE_BINARY_DIR}/wine-gui-run.sh)
endif()
