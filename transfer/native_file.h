// What opening a file takes on this system: the parts of record_file.cpp
// that differ between POSIX and Windows (native_file_posix.cpp,
// native_file_windows.cpp).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace kit {

// Opens path with the open() flags given plus this system's own: never
// inherited by a child process, binary (no line-end translation) and, where
// an open could wait (a FIFO on POSIX), without waiting. The descriptor, or
// -1 with errno set.
int OpenNativeFile(const std::string& path, int flags);

// Undoes the "without waiting" of OpenNativeFile; false with errno set.
bool MakeBlocking(int fd);

// write() as POSIX means it: the bytes taken (fewer than size when the system
// stored only part), or -1 with errno set, ENOSPC for a full disk.
ssize_t WriteNative(int fd, const void* data, std::size_t size);

}  // namespace kit
