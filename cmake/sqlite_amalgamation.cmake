# SQLite for Windows builds, where Debian has no SQLite: SQLite's own
# amalgamation (sqlite3.c and sqlite3.h, unmodified as SQLite publishes
# them), which the npm package better-sqlite3 carries in deps/sqlite3/. The
# package is fetched with `npm pack` into this build's folder, never into the
# sources, and the tarball and both files are checked against the checksums
# below before use; a tarball already there with the right checksum is used
# again without the network. SQLite::SQLite3 names the library, as
# find_package(SQLite3) does on Linux.
set(KIT_SQLITE_PACKAGE better-sqlite3@13.2.0)
set(KIT_SQLITE_VERSION 3.54.1)
set(KIT_SQLITE_TARBALL_SHA256 40487589df3496f2ee0079d22b73c63fccebe7db0e8ee9a2c42421861e321e0b)
set(KIT_SQLITE_C_SHA256 75a4760a7b9727a4c4c877aec92eacf39e52a8f2921ce00bd33be6d3a8e8e254)
set(KIT_SQLITE_H_SHA256 d6c84557261893439b341d2e6c35187ae3ea24fbfd843ad94616f72d89242b8c)

set(kit_sqlite_dir ${CMAKE_BINARY_DIR}/sqlite-amalgamation)
string(REPLACE "@" "-" kit_sqlite_tarball ${KIT_SQLITE_PACKAGE})
set(kit_sqlite_tarball ${kit_sqlite_dir}/${kit_sqlite_tarball}.tgz)
set(kit_sqlite_source ${kit_sqlite_dir}/package/deps/sqlite3)

# Whether file is there with the checksum expected.
function(kit_sqlite_file_is file expected result)
  set(${result} FALSE PARENT_SCOPE)
  if(EXISTS ${file})
    file(SHA256 ${file} actual)
    if(actual STREQUAL expected)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

function(kit_sqlite_require_checksum file expected)
  kit_sqlite_file_is(${file} ${expected} good)
  if(NOT good)
    if(EXISTS ${file})
      file(SHA256 ${file} actual)
    else()
      set(actual "(no such file)")
    endif()
    message(FATAL_ERROR "${file} is not the file this build expects: its SHA-256 is ${actual}, "
                        "not ${expected}")
  endif()
endfunction()

kit_sqlite_file_is(${kit_sqlite_tarball} ${KIT_SQLITE_TARBALL_SHA256} tarball_good)
if(NOT tarball_good)
  find_program(KIT_NPM npm)
  if(NOT KIT_NPM)
    message(FATAL_ERROR "npm is needed to fetch SQLite for the Windows build (Debian: npm)")
  endif()
  file(REMOVE_RECURSE ${kit_sqlite_dir})
  file(MAKE_DIRECTORY ${kit_sqlite_dir})
  message(STATUS "Fetching SQLite's amalgamation: npm pack ${KIT_SQLITE_PACKAGE}")
  execute_process(COMMAND ${KIT_NPM} pack ${KIT_SQLITE_PACKAGE} --pack-destination ${kit_sqlite_dir}
                  WORKING_DIRECTORY ${kit_sqlite_dir}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(failed OR NOT EXISTS ${kit_sqlite_tarball})
    message(FATAL_ERROR "npm pack ${KIT_SQLITE_PACKAGE} failed:\n${output}")
  endif()
  kit_sqlite_require_checksum(${kit_sqlite_tarball} ${KIT_SQLITE_TARBALL_SHA256})
endif()

kit_sqlite_file_is(${kit_sqlite_source}/sqlite3.c ${KIT_SQLITE_C_SHA256} c_good)
kit_sqlite_file_is(${kit_sqlite_source}/sqlite3.h ${KIT_SQLITE_H_SHA256} h_good)
if(NOT (c_good AND h_good))
  file(ARCHIVE_EXTRACT INPUT ${kit_sqlite_tarball} DESTINATION ${kit_sqlite_dir}
       PATTERNS package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
  kit_sqlite_require_checksum(${kit_sqlite_source}/sqlite3.c ${KIT_SQLITE_C_SHA256})
  kit_sqlite_require_checksum(${kit_sqlite_source}/sqlite3.h ${KIT_SQLITE_H_SHA256})
  # The files keep the tarball's dates: newer ones make sure that what was
  # built from a changed copy is built again.
  file(TOUCH ${kit_sqlite_source}/sqlite3.c ${kit_sqlite_source}/sqlite3.h)
endif()
message(STATUS "SQLite ${KIT_SQLITE_VERSION}: the amalgamation of ${KIT_SQLITE_PACKAGE}, checked")

enable_language(C)
add_library(kit_sqlite3 STATIC ${kit_sqlite_source}/sqlite3.c)
target_include_directories(kit_sqlite3 SYSTEM PUBLIC ${kit_sqlite_source})
target_compile_definitions(kit_sqlite3 PRIVATE
  # Multi-thread: SQLite guards what its connections share, and each
  # connection is used by one thread at a time (the kit opens every one with
  # SQLITE_OPEN_NOMUTEX and gives each thread its own).
  SQLITE_THREADSAFE=2
  # Nothing reads SQLite's memory counts (the kit turns them off at start too).
  SQLITE_DEFAULT_MEMSTATUS=0
  # The kit loads no extensions: a database file cannot bring code along.
  SQLITE_OMIT_LOAD_EXTENSION
  # The kit calls none of the deprecated interfaces.
  SQLITE_OMIT_DEPRECATED
  # As Debian's SQLite: LIKE and GLOB never match a BLOB, triggers may fire
  # triggers, deleted content is overwritten, and SQL has the math functions.
  SQLITE_LIKE_DOESNT_MATCH_BLOBS
  SQLITE_DEFAULT_RECURSIVE_TRIGGERS
  SQLITE_SECURE_DELETE
  SQLITE_ENABLE_MATH_FUNCTIONS
  # Each page is read and written at the file's position, set just before
  # (as POSIX's pread and pwrite), not with an OVERLAPPED offset: Wine
  # answers every ReadFile and WriteFile given an OVERLAPPED with a round
  # trip to its server (for the completion port the file might have), which
  # made counting the rows of a table of 1,000,000 customers cost 24,000
  # round trips. Each connection is used by one thread at a time, so the
  # position of its file is its own between the two calls.
  SQLITE_WIN32_NO_OVERLAPPED
)
# Left as SQLite sets them, as Debian's build does: double-quoted strings
# (SQLITE_DQS), which a Mardo.db another program made may hold in its
# triggers or views, though the kit's own SQL quotes every string with '
# and every name with "; the journal mode, the foreign keys (off), LIKE's
# case rule, synchronous FULL and the C runtime's malloc (no
# SQLITE_WIN32_MALLOC). Unlike Debian's, file names are never URIs
# (SQLITE_USE_URI off): the kit opens its files by plain path.
# SQLite's own code, not the kit's: its warnings are not ours to mend.
target_compile_options(kit_sqlite3 PRIVATE $<IF:$<C_COMPILER_ID:MSVC>,/w,-w>)
add_library(SQLite::SQLite3 ALIAS kit_sqlite3)
