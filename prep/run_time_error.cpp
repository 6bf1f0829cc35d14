/*
 * Turns a failed file operation into an error number and a one-line report. FileFailure joins the
 * two: it takes the number from ErrorNumber and the wording from Action and Reason. Each of these
 * three sorts the same operation and status anew, looking at the kind of failure before the
 * system's errno, so a new case has to be added to them in step. No state is kept between calls.
 */
#include "prep/run_time_error.h"

#include <cerrno>
#include <cstring>

#include "prep/error_numbers.h"

namespace kit::prep {

namespace {

// Closing a written file counts as writing, since a system may report only then that earlier data
// could not be stored.
bool IsWrite(FileOperation op) {
  return op == FileOperation::kWrite || op == FileOperation::kCloseWritten;
}

std::string Action(FileOperation op, const IoStatus& status) {
  if (status.kind == IoStatus::Kind::kShortRead) return "short read in";
  // A short write that carries an errno goes on to the switch: kWrite with ENOSPC gives "write
  // error in".
  if (status.kind == IoStatus::Kind::kShortWrite && status.os_error == 0) return "short write to";
  switch (op) {
    case FileOperation::kCreate:
      return "cannot create";
    case FileOperation::kRead:
      return "read error in";
    case FileOperation::kWrite:
      return "write error in";
    case FileOperation::kCloseRead:
    case FileOperation::kCloseWritten:
      return "cannot close";
  }
  return "error in";
}

std::string Reason(FileOperation op, const IoStatus& status) {
  if (status.kind == IoStatus::Kind::kShortRead) return "the file ends in a partial record";
  if (status.kind == IoStatus::Kind::kNotRegularFile)
    return "it is a pipe, a device or a socket, not a file";
  if (status.kind == IoStatus::Kind::kLink) return "it is a link, not a file";
  const int err = status.os_error;
  // With err 0 the switch below would end in strerror(0), which describes no failure.
  if (status.kind == IoStatus::Kind::kShortWrite && err == 0)
    return "the system stored only part of a record (is the disk full?)";
  switch (err) {
    // Creating does not need the file to exist, so there ENOENT points to a missing folder.
    case ENOENT:
      return op == FileOperation::kCreate ? "a folder of the path does not exist"
                                          : "the file does not exist";
    case ENOTDIR:
      return "a part of the path is not a folder";
    case ENAMETOOLONG:
      return "the name is too long for the file system";
    case EACCES:
    case EPERM:
      return "access denied (the file or its folder is read-only or not yours)";
    case EISDIR:
      return "it is a folder, not a file";
    case ENOSPC:
      return "the disk is full";
    case kQuotaExceeded:
      return "the disk quota is used up";
    case EFBIG:
      return "the file has grown too large";
    case EROFS:
      return "the disk is write-protected (read-only file system)";
    // Also reached by codes with a number of their own in ErrorNumber, such as EMFILE and EIO. The
    // text is copied into the result at once, before another strerror call can overwrite it.
    default:
      return std::strerror(err);
  }
}

}  // namespace

int ErrorNumber(FileOperation op, const IoStatus& status) {
  if (status.kind == IoStatus::Kind::kShortRead) return kErrorDiskRead;
  if (status.kind == IoStatus::Kind::kShortWrite && status.os_error == 0) return kErrorDiskWrite;
  // Like a folder in its place: not a file the run may open.
  if (status.kind == IoStatus::Kind::kNotRegularFile || status.kind == IoStatus::Kind::kLink)
    return kErrorAccessDenied;
  switch (status.os_error) {
    case ENOENT:
      return op == FileOperation::kCreate ? kErrorPathNotFound : kErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kErrorPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return kErrorAccessDenied;
    case EBADF:
      return kErrorInvalidHandle;
    case ENOSPC:
    case EFBIG:
    case kQuotaExceeded:
      return kErrorDiskWrite;
    case EROFS:
      return kErrorWriteProtected;
    case ENXIO:
    case ENODEV:
    case kNoMedium:
      return kErrorDriveNotReady;
    case EIO:
      return IsWrite(op) ? kErrorDeviceWriteFault : kErrorDeviceReadFault;
    default:
      return kErrorOtherSystemError;
  }
}

// kWrite on /x/out with ENOSPC gives "Runtime error 101: write error in /x/out: the disk is full".
RunTimeError FileFailure(FileOperation op, const IoStatus& status, const std::string& path) {
  const int number = ErrorNumber(op, status);
  return RunTimeError(number, "Runtime error " + std::to_string(number) + ": " +
                                  Action(op, status) + " " + path + ": " + Reason(op, status));
}

}  // namespace kit::prep
