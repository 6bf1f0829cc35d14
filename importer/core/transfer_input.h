// Reading a transfer file from the folder typed into "Map van Kolvander?".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "importer/core/import_host.h"
#include "transfer/byte_codec.h"
#include "transfer/record_file.h"

namespace kit {

// The folder text exactly as typed, followed by the file's name with its
// leading backslash ("C:\Zarp\" gives "C:\Zarp\\WinKlant.dta"): the name
// that is opened (NativePath). Messages name the file by MessagePath.
std::string TransferPath(std::string_view folder_text, std::string_view file_name);

// The message shown when a transfer file cannot be opened, path as the
// messages name it (legacy bytes).
Cp850Text MissingFileMessage(std::string_view path);

// Records are read whole. A partial last record is never passed over without
// a word: once the whole records are read, Close tells it as a read error.
// The imports post their last row before they close, so the rows of every
// whole record stay.
class TransferFile {
 public:
  // Opens file_name (e.g. "\\WinKlant.dta") in the settings' folder. When it
  // cannot be opened, shows the missing-file message and returns false.
  // Messages name the file by the folder as typed (folder_text), joined to
  // the name as the platform writes a path (MessagePath). Where the
  // import stands in the file goes to the host's progress.
  [[nodiscard]] bool Open(const ImportHost& host, std::string_view file_name,
                          std::size_t record_size);

  // Whole records in the file; a partial last record is not counted, and the
  // progress bar takes the count capped to its range.
  std::int64_t RecordCount() const { return reader_.RecordCount(); }
  int ProgressMaximum() const;
  // True while a whole record is left; an empty file has none.
  bool HasRecord() const { return reader_.HasWholeRecord(); }
  // Index of the next record, counting from 0.
  std::int64_t Position() const { return reader_.Position(); }
  // REQUIRES HasRecord(). The view lives until the next read. A read error
  // throws OperationError naming the file and the reason.
  Bytes ReadNext();
  // Closes the file. When bytes are left after its last whole record (a file
  // shorter than one record included), it was not read to its end: this then
  // throws the read error of a partial record. An empty file has no record
  // and closes without one.
  void Close();

 private:
  [[noreturn]] void ThrowReadError(const IoStatus& status) const;

  ImportProgress* progress_ = nullptr;
  std::string file_name_;
  RecordFileReader reader_;
  std::vector<std::uint8_t> buffer_;
  std::string path_;  // as the messages name it
};

}  // namespace kit
