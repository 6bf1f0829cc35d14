#include "transfer/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "transfer/native_file.h"

namespace kit {

namespace {
constexpr std::size_t kReadChunk = 64 * 1024;

// A file's size is taken from fstat(): on a system where it is 32 bits wide
// (Windows, without _FILE_OFFSET_BITS=64) a file beyond 2 GiB reads wrong.
static_assert(sizeof(static_cast<struct stat*>(nullptr)->st_size) == 8, "file sizes need 64 bits");

// No file has a zero byte in its name. The system would take only the part
// before it, which may name another file: a folder typed as ".../Klan.dta"
// and a zero byte would have the transfer file truncate Klan.dta.
bool NamesNoFile(const std::string& native_path) {
  return native_path.find('\0') != std::string::npos;
}

// "Marked read-only": no write bit for its owner, its group or anyone else.
constexpr unsigned kAnyWriteBit = 0222;

IoStatus NotARecordFile(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? IoStatus::Os(EISDIR) : IoStatus{IoStatus::Kind::kNotRegularFile, 0};
}

// A name that is no regular file is refused before it is opened: opening a
// pipe could wait, opening a device could set it going.
IoStatus RefuseWhatIsNoRegularFile(const std::string& native_path) {
  struct stat st {};
  if (StatNative(native_path, st) && !S_ISREG(st.st_mode)) return NotARecordFile(st);
  return IoStatus::Ok();
}

// A file refused after it was opened is not kept open: on failure fd is
// closed and -1.
IoStatus ClosedOnFailure(int& fd, IoStatus status) {
  if (!status.ok()) {
    ::close(fd);
    fd = -1;
  }
  return status;
}

// Checks what an open that did not block gave (the name may have changed
// since it was looked at) and makes it blocking. On success st holds its
// status; on failure fd is closed.
IoStatus CheckOpenedRegularFile(int& fd, struct stat& st) {
  if (::fstat(fd, &st) != 0) return ClosedOnFailure(fd, IoStatus::Os(errno));
  if (!S_ISREG(st.st_mode)) return ClosedOnFailure(fd, NotARecordFile(st));
  if (!MakeBlocking(fd)) return ClosedOnFailure(fd, IoStatus::Os(errno));
  return IoStatus::Ok();
}

// Opens a regular file for reading, never waiting. On success fd holds the
// open file and st its status.
IoStatus OpenRegularFileForReading(const std::string& native_path, int& fd, struct stat& st) {
  if (IoStatus refused = RefuseWhatIsNoRegularFile(native_path); !refused.ok()) return refused;
  fd = OpenNativeFile(native_path, O_RDONLY);
  if (fd < 0) return IoStatus::Os(errno);
  return CheckOpenedRegularFile(fd, st);
}

// Read and write bits for everyone: a record file is never run.
constexpr unsigned kReadAndWriteBits = 0666;
// A file the writer makes is one it may write again.
constexpr unsigned kOwnerWriteBit = 0200;

// Creates native_path with the permission bits given, or opens the regular
// file of that name without changing it; existed tells which. Neither open
// follows a link, and the first creates nothing where a name already
// stands, be it a dangling link: only a file proved regular, writable and
// of one name is emptied later.
IoStatus OpenForWriting(const std::string& native_path, unsigned permitted, int& fd,
                        bool& existed) {
  if (IsLink(native_path)) return {IoStatus::Kind::kLink, 0};
  if (IoStatus refused = RefuseWhatIsNoRegularFile(native_path); !refused.ok()) return refused;
  fd = OpenNativeFileNotALink(native_path, O_WRONLY | O_CREAT | O_EXCL,
                              (permitted | kOwnerWriteBit) & kReadAndWriteBits);
  existed = fd < 0 && errno == EEXIST;
  if (existed) fd = OpenNativeFileNotALink(native_path, O_WRONLY);
  if (fd >= 0) return IoStatus::Ok();
  // ELOOP with no link as the last part: too many links in the folders.
  if (errno == ELOOP && IsLink(native_path)) return {IoStatus::Kind::kLink, 0};
  return IoStatus::Os(errno);
}

// Empties the existing regular file open as fd, with status st, unless it
// has another name too or is marked read-only. Writing a file of two names
// writes the other one: WinKlant.dta made a hard link to Klan.dta would
// empty Klan.dta. The names are counted on the open file, which is the one
// emptied, whatever the name has become since. The system's administrator
// may write any file: the read-only mark is tested here, so that it holds
// for every user. On failure fd is closed and the file unchanged.
IoStatus EmptyWritableFile(int& fd, const struct stat& st) {
  std::uint64_t names = 0;
  if (!NameCount(fd, names)) return ClosedOnFailure(fd, IoStatus::Os(errno));
  if (names > 1) return ClosedOnFailure(fd, {IoStatus::Kind::kLink, 0});
  if ((st.st_mode & kAnyWriteBit) == 0) return ClosedOnFailure(fd, IoStatus::Os(EACCES));
  if (::ftruncate(fd, 0) != 0) return ClosedOnFailure(fd, IoStatus::Os(errno));
  return IoStatus::Ok();
}

// How many bytes of a write of `size` at offset `start` of the file fd a
// failed write left stored: those the system said it took (`taken`), or more
// when the file has grown further. Windows may store part of a write and
// still report it as failed, with no count (under Wine, a block on a full
// disk).
std::int64_t StoredOf(int fd, std::int64_t start, std::size_t taken, std::size_t size) {
  std::int64_t stored = static_cast<std::int64_t>(taken);
  struct stat st {};
  if (::fstat(fd, &st) == 0) stored = std::max<std::int64_t>(stored, st.st_size - start);
  return std::min<std::int64_t>(stored, static_cast<std::int64_t>(size));
}
}  // namespace

std::optional<unsigned> PermissionBitsOf(const std::string& native_path) {
  struct stat st {};
  if (NamesNoFile(native_path) || !StatNative(native_path, st)) return std::nullopt;
  return st.st_mode & kEveryPermission;
}

RecordFileReader::~RecordFileReader() {
  // Reading changed nothing, so closing has nothing to lose.
  static_cast<void>(Close());
}

IoStatus RecordFileReader::Open(const std::string& native_path, std::size_t record_size) {
  static_cast<void>(Close());  // the file read before: reading it changed nothing
  record_size_ = record_size;
  if (NamesNoFile(native_path)) return IoStatus::Os(ENOENT);
  int fd = -1;
  struct stat st {};
  IoStatus opened = OpenRegularFileForReading(native_path, fd, st);
  if (!opened.ok()) return opened;
  fd_ = fd;
  file_size_ = st.st_size;
  permission_bits_ = st.st_mode & kEveryPermission;
  byte_pos_ = 0;
  // Room for the unread part of a record and one whole chunk behind it.
  buffer_.resize(record_size + std::max(kReadChunk, record_size));
  buffer_pos_ = buffer_len_ = 0;
  return IoStatus::Ok();
}

IoStatus RecordFileReader::Fill() {
  // Move the unread tail (less than a record) to the front, then read one
  // chunk behind it: the file is read in whole chunks, from its start.
  std::memmove(buffer_.data(), buffer_.data() + buffer_pos_, buffer_len_ - buffer_pos_);
  buffer_len_ -= buffer_pos_;
  buffer_pos_ = 0;
  const std::size_t chunk_end = buffer_len_ + std::max(kReadChunk, record_size_);
  while (buffer_len_ < chunk_end) {
    ssize_t n = ::read(fd_, buffer_.data() + buffer_len_, chunk_end - buffer_len_);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoStatus::Os(errno);
    }
    if (n == 0) break;
    buffer_len_ += static_cast<std::size_t>(n);
  }
  return IoStatus::Ok();
}

IoStatus RecordFileReader::ReadNextInPlace(Bytes& record) {
  if (fd_ < 0) return IoStatus::Os(EBADF);
  if (buffer_len_ - buffer_pos_ < record_size_) {
    IoStatus st = Fill();
    if (!st.ok()) return st;
    if (buffer_len_ - buffer_pos_ < record_size_) {
      // The bytes of a partial record are consumed: the file is then at its end.
      byte_pos_ += static_cast<std::int64_t>(buffer_len_ - buffer_pos_);
      buffer_pos_ = buffer_len_;
      return {IoStatus::Kind::kShortRead, 0};
    }
  }
  record = Bytes(buffer_.data() + buffer_pos_, record_size_);
  buffer_pos_ += record_size_;
  byte_pos_ += static_cast<std::int64_t>(record_size_);
  return IoStatus::Ok();
}

IoStatus RecordFileReader::ReadNext(MutableBytes buf) {
  Bytes record;
  const IoStatus st = ReadNextInPlace(record);
  if (st.ok()) std::memcpy(buf.data(), record.data(), record_size_);
  return st;
}

IoStatus RecordFileReader::Close() {
  if (fd_ < 0) return IoStatus::Ok();
  int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 ? IoStatus::Ok() : IoStatus::Os(errno);
}

RecordFileWriter::~RecordFileWriter() {
  // A writer still open here was given up on (a failure or a stop ended its
  // pass, and that is what the user hears); a file that is kept is closed by
  // its caller, who hears how the close went.
  static_cast<void>(Close());
}

IoStatus RecordFileWriter::Create(const std::string& native_path, unsigned permitted) {
  static_cast<void>(Close());  // a file still open was given up on, as in the destructor
  if (NamesNoFile(native_path)) return IoStatus::Os(ENOENT);
  int fd = -1;
  bool existed = false;
  struct stat st {};
  IoStatus opened = OpenForWriting(native_path, permitted, fd, existed);
  if (opened.ok()) opened = CheckOpenedRegularFile(fd, st);
  // A file made just now is written whatever its mode (a umask may have
  // left it no write bit).
  if (opened.ok() && existed) opened = EmptyWritableFile(fd, st);
  if (!opened.ok()) return opened;
  fd_ = fd;
  whole_bytes_ = 0;
  return IoStatus::Ok();
}

IoStatus RecordFileWriter::Append(Bytes rec) {
  if (fd_ < 0) return IoStatus::Os(EBADF);
  record_size_ = rec.size();
  if (writes_.block_bytes == 0) return Write(rec);
  const std::size_t block = std::max<std::size_t>(1, writes_.block_bytes / rec.size()) * rec.size();
  if (gathered_.capacity() < block) gathered_.reserve(block);
  gathered_.insert(gathered_.end(), rec.begin(), rec.end());
  // A block is written as soon as another record would not fit in it.
  return gathered_.size() + rec.size() > block ? Flush() : IoStatus::Ok();
}

IoStatus RecordFileWriter::Flush() {
  if (gathered_.empty()) return IoStatus::Ok();
  const IoStatus written = Write(gathered_);
  gathered_.clear();
  return written;
}

IoStatus RecordFileWriter::Write(Bytes records) {
  std::size_t done = 0;
  while (done < records.size()) {
    ssize_t n = WriteNative(fd_, records.data() + done, records.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const IoStatus failed{IoStatus::Kind::kShortWrite, n < 0 ? errno : 0};
      // The whole records stored stay; the part of a record that was stored
      // goes again. Should that fail too, the write error is still the one
      // to report.
      const auto record = static_cast<std::int64_t>(record_size_);
      whole_bytes_ += StoredOf(fd_, whole_bytes_, done, records.size()) / record * record;
      [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(whole_bytes_));
      return failed;
    }
    done += static_cast<std::size_t>(n);
  }
  whole_bytes_ += static_cast<std::int64_t>(records.size());
  return IoStatus::Ok();
}

IoStatus RecordFileWriter::Close() {
  if (fd_ < 0) return IoStatus::Ok();
  const IoStatus flushed = Flush();
  int rc = ::close(fd_);
  fd_ = -1;
  if (!flushed.ok()) return flushed;
  return rc == 0 ? IoStatus::Ok() : IoStatus::Os(errno);
}

}  // namespace kit
