// Run-time errors of the preparation run: a failing file operation ends the
// run with an error number in the manner of the DOS run time, which is also
// the program's exit code.
//
// Error numbers (all fit an exit code, 0 to 255):
//
//   Number  Meaning                    Cause on this system
//   2       file not found             ENOENT, except while creating
//   3       path not found             ENOENT while creating (a folder is missing),
//                                      ENOTDIR, ENAMETOOLONG, ELOOP
//   4       too many open files        EMFILE, ENFILE
//   5       access denied              EACCES, EPERM, EISDIR, ETXTBSY, a name
//                                      that is a pipe, a device or a socket,
//                                      a file to write that is a link or is
//                                      marked read-only
//   6       invalid file handle        EBADF
//   100     disk read error            a read that got less than a whole record
//   101     disk write error           a write that stored less than a whole
//                                      record, ENOSPC, EFBIG, EDQUOT
//   150     disk is write-protected    EROFS
//   152     drive not ready            ENXIO, ENODEV, ENOMEDIUM
//   160     device write fault         EIO while writing or closing a written file
//   161     device read fault          EIO while reading or closing a read file
//   199     other system error         any other errno; the report names it
#pragma once

#include <stdexcept>
#include <string>

#include "transfer/record_file.h"

namespace kit::prep {

enum class FileOperation { kCreate, kRead, kWrite, kCloseRead, kCloseWritten };

inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorPathNotFound = 3;
inline constexpr int kErrorTooManyOpenFiles = 4;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorInvalidHandle = 6;
inline constexpr int kErrorDiskRead = 100;
inline constexpr int kErrorDiskWrite = 101;
inline constexpr int kErrorWriteProtected = 150;
inline constexpr int kErrorDriveNotReady = 152;
inline constexpr int kErrorDeviceWriteFault = 160;
inline constexpr int kErrorDeviceReadFault = 161;
inline constexpr int kErrorOtherSystemError = 199;

class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(int number, const std::string& report)
      : std::runtime_error(report), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// The error number for a failed operation. REQUIRES !status.ok().
int ErrorNumber(FileOperation op, const IoStatus& status);

// The error with its report, which names the number, the file and the reason:
// "Runtime error 100: short read in /x/Klan.dta: the file ends in a partial record".
// REQUIRES !status.ok().
RunTimeError FileFailure(FileOperation op, const IoStatus& status, const std::string& path);

}  // namespace kit::prep
