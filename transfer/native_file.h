// What opening a file takes on this system: the parts of record_file.cpp
// that differ between POSIX and Windows (native_file_posix.cpp,
// native_file_windows.cpp).
//
// A path is a name as the kit holds it (file_names.h): on POSIX the bytes of
// the file system, on Windows UTF-8, which is opened by its UTF-16 name with
// the system's wide functions, whatever the ANSI code page. On Windows a path
// that is not UTF-8 names no file: an open or StatNative of it fails with
// ENOENT, and IsLink says false.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace kit {

// Opens path with the open() flags given plus this system's own: never
// inherited by a child process, binary (no line-end translation) and, where
// an open could wait (a FIFO on POSIX), without waiting. The descriptor, or
// -1 with errno set.
[[nodiscard]] int OpenNativeFile(const std::string& path, int flags);

// The same open, except that a link as the last part of path is not
// followed: it fails with ELOOP, and neither the link nor what it points to
// is opened, created or changed. A link is a symbolic link, and on Windows
// any reparse point. REQUIRES flags to be an access mode, with O_CREAT and
// O_EXCL or without them (no O_TRUNC). A file it creates on POSIX gets the
// permission bits of `permitted` that the umask leaves; on Windows it gets
// the permissions its folder passes on, whatever `permitted` says.
[[nodiscard]] int OpenNativeFileNotALink(const std::string& path, int flags,
                                         unsigned permitted = 0666);

// stat() of path (a link is followed): false with errno set.
[[nodiscard]] bool StatNative(const std::string& path, struct stat& status);

// Whether path itself is a link in the sense above (links in its folders are
// followed). False when there is no such name.
bool IsLink(const std::string& path);

// How many names (hard links) the open file fd has: more than one when the
// same file is reached by another name too. False with errno set.
[[nodiscard]] bool NameCount(int fd, std::uint64_t& names);

// Undoes the "without waiting" of OpenNativeFile; false with errno set.
[[nodiscard]] bool MakeBlocking(int fd);

// write() as POSIX means it: the bytes taken (fewer than size when the system
// stored only part), or -1 with errno set, ENOSPC for a full disk.
[[nodiscard]] ssize_t WriteNative(int fd, const void* data, std::size_t size);

}  // namespace kit
