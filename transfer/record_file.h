// Files of fixed-size records, with no header and no trailer: record n starts
// at byte n * record size.
//
// Errors are values: every operation returns an IoStatus that says what went
// wrong and, for an operating-system failure, its errno. The caller decides
// what an error means to its user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/byte_codec.h"

namespace kit {

struct [[nodiscard]] IoStatus {
  enum class Kind {
    kOk,
    kShortRead,       // fewer bytes than a whole record were left
    kShortWrite,      // the system took fewer bytes than a whole record
    kNotRegularFile,  // the name is a pipe, a device or a socket: no record file
    kLink,            // a link, or a file of more than one name (hard links): a
                      // written file is never reached through one
    kOsError,         // see os_error
  };
  Kind kind = Kind::kOk;
  int os_error = 0;  // errno, for kOsError (and kShortWrite when the system gave one)

  bool ok() const { return kind == Kind::kOk; }
  static IoStatus Ok() { return {}; }
  static IoStatus Os(int err) { return {Kind::kOsError, err}; }
};

// Every permission bit of a file: read, write and run, for its owner, its
// group and everyone else.
inline constexpr unsigned kEveryPermission = 0777;

// The permission bits of the file that native_path names (a link is
// followed); nothing when it cannot be looked at.
std::optional<unsigned> PermissionBitsOf(const std::string& native_path);

// Turns a name written with DOS separators into one the host accepts: on a
// system whose separator is "/", every backslash is read as "/". Two
// separators in a row are left as they are (the system reads them as one).
// On Windows, which reads both separators, the name stays exactly as typed.
std::string NativePath(const std::string& dos_name);

// A file in a folder as messages name it, for a folder text as typed and a
// file name with its leading backslash ("\Klan.dta"). On a system whose
// separator is "/", the folder's backslashes are read as "/" and folder and
// name are joined by one "/" ("/x/" or "/x\" and "\Klan.dta" give
// "/x/Klan.dta"; an empty folder text gives "/Klan.dta", the file opened).
// On Windows the folder text is followed directly by the name, as DOS
// wrote it ("C:\Zarp\" gives "C:\Zarp\\Klan.dta").
std::string MessagePath(std::string_view folder_text, std::string_view file_name);

// Reads a record file from its first record to its last. Reading is buffered;
// the file is opened read-only and never changed. A file still open when the
// reader goes, or opens another, is closed without a word: reading changed
// nothing.
//
// Only a regular file is a record file. A name that is a pipe, a device or a
// socket gives kNotRegularFile, and a folder EISDIR, both without blocking:
// opening a pipe that no one writes would wait for ever. A link is followed:
// reading through one changes nothing.
class RecordFileReader {
 public:
  RecordFileReader() = default;
  ~RecordFileReader();
  RecordFileReader(const RecordFileReader&) = delete;
  RecordFileReader& operator=(const RecordFileReader&) = delete;

  // REQUIRES record_size > 0. Opens native_path for reading. A name holding
  // a zero byte (on Windows, too, one that is not UTF-8: file_names.h) names
  // no file: ENOENT.
  IoStatus Open(const std::string& native_path, std::size_t record_size);
  bool is_open() const { return fd_ >= 0; }

  std::size_t record_size() const { return record_size_; }
  // Whole records in the file; a partial last record is not counted.
  std::int64_t RecordCount() const { return file_size_ / static_cast<std::int64_t>(record_size_); }
  // Index of the next record to be read, counting from 0.
  std::int64_t Position() const { return byte_pos_ / static_cast<std::int64_t>(record_size_); }
  // True when the byte position has reached the file length. A file ending in
  // a partial record is not at its end after its last whole record.
  bool AtEnd() const { return byte_pos_ >= file_size_; }
  // True while a whole record is left to read.
  bool HasWholeRecord() const { return Position() < RecordCount(); }
  // The permission bits of the open file, as they were when it was opened.
  unsigned permission_bits() const { return permission_bits_; }

  // REQUIRES buf.size() == record_size(). Reads exactly one record; fewer
  // bytes than a record give kShortRead and leave the position at the end.
  IoStatus ReadNext(MutableBytes buf);
  // The same read without a copy: on success record views the record's
  // record_size() bytes inside the reader's buffer, valid until the next
  // read, Open or Close. On failure record is left as it was.
  IoStatus ReadNextInPlace(Bytes& record);
  IoStatus Close();

 private:
  IoStatus Fill();

  int fd_ = -1;
  std::size_t record_size_ = 1;
  std::int64_t file_size_ = 0;
  std::int64_t byte_pos_ = 0;
  unsigned permission_bits_ = 0;
  std::vector<std::uint8_t> buffer_;
  std::size_t buffer_pos_ = 0, buffer_len_ = 0;
};

// When a writer hands its records to the operating system, chosen by its
// caller. Either way the file holds whole records only.
struct RecordWrites {
  // The most bytes one write hands over: as many whole records as fit, and
  // at least one. 0 for one write per record.
  std::size_t block_bytes = 0;

  // Every record is written as soon as it is appended: a full disk or a
  // crash leaves every record appended before.
  static constexpr RecordWrites EachRecord() { return {}; }
  // Records are gathered and written in blocks of up to `bytes` (whole
  // records): far fewer system calls, for a caller to whom a file cut short
  // by a crash is worth nothing anyway. A crash loses up to a block more.
  static constexpr RecordWrites InBlocks(std::size_t bytes = 64 * 1024) { return {bytes}; }
};

// Creates (or empties) a record file and appends whole records, handed to
// the operating system as its RecordWrites say. The file holds whole
// records only: of a write the system stores only part of (a full disk),
// the part of a record is cut off again before the failure is reported, and
// the whole records stored stay. A file that is kept is closed with Close,
// which tells how that went; one still open when the writer goes, or
// creates another, is given up on: the records gathered are still written
// as far as they go, and the file is closed without a word.
class RecordFileWriter {
 public:
  explicit RecordFileWriter(RecordWrites writes = RecordWrites::EachRecord()) : writes_(writes) {}
  ~RecordFileWriter();
  RecordFileWriter(const RecordFileWriter&) = delete;
  RecordFileWriter& operator=(const RecordFileWriter&) = delete;

  // Creates native_path, or empties the regular file of that name. Whatever
  // is refused is left exactly as it was:
  // - a name holding a zero byte (on Windows, too, one that is not UTF-8)
  //   names no file: ENOENT;
  // - a link as the last part of the name (a symbolic link, on Windows any
  //   reparse point), whether it points to a file, to something else or
  //   nowhere: kLink, and nothing is created where it points;
  // - an existing file with more than one name (a hard link: its other
  //   name may be Klan.dta or Mardo.db): kLink too, and it is not emptied;
  // - another name that is not a regular file is not opened:
  //   kNotRegularFile (EISDIR for a folder);
  // - an existing file marked read-only (no write bit for anyone) is
  //   refused whoever asks, the system's administrator too: EACCES.
  // Links in the folders of the name are followed.
  //
  // A file made here gets the read and write bits that both the umask and
  // `permitted` allow, and never a bit to run it. Its owner's write bit is
  // the umask's alone: the writer never makes a file that it would refuse
  // as marked read-only the next time. An existing file keeps its bits. On
  // Windows a file made here gets the permissions its folder passes on,
  // whatever `permitted` says.
  IoStatus Create(const std::string& native_path, unsigned permitted = kEveryPermission);
  bool is_open() const { return fd_ >= 0; }
  // Appends rec as one record: every record of a file has the same size,
  // never 0. In blocks, the records gathered are written once the block has
  // no room for another. On failure the file is cut back to the whole
  // records stored, and those gathered that were not stored are dropped.
  IoStatus Append(Bytes rec);
  // Writes the records gathered, as Append would; nothing to do for
  // EachRecord.
  IoStatus Flush();
  // Flushes, then closes. A caller that must tell a failed write from a
  // failed close calls Flush first.
  IoStatus Close();

 private:
  // Writes whole records at the file's end; on failure the file is cut back
  // to its last whole record.
  IoStatus Write(Bytes records);

  RecordWrites writes_;
  std::vector<std::uint8_t> gathered_;  // whole records not yet written
  int fd_ = -1;
  std::size_t record_size_ = 1;   // of the records appended
  std::int64_t whole_bytes_ = 0;  // the length of the records stored so far
};

}  // namespace kit
