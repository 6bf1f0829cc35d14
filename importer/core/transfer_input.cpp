#include "importer/core/transfer_input.h"

#include <cstring>

#include "importer/core/operation_error.h"
#include "importer/core/progress_range.h"
#include "importer/core/travin_texts.h"

namespace kit {

std::string TransferPath(std::string_view folder_text, std::string_view file_name) {
  return std::string(folder_text) + std::string(file_name);
}

Cp850Text MissingFileMessage(std::string_view path) {
  return Cp850Text(std::string(path) + std::string(texts::kFileNotFound));
}

bool TransferFile::Open(const ImportHost& host, std::string_view file_name,
                        std::size_t record_size) {
  path_ = MessagePath(host.settings.folder_text.bytes(), file_name);
  buffer_.assign(record_size, 0);
  progress_ = &host.progress;
  file_name_ = file_name;
  if (reader_.Open(NativePath(TransferPath(host.settings.folder_path, file_name)), record_size)
          .ok()) {
    progress_->TransferFileAt(file_name_, 0, RecordCount());
    return true;
  }
  progress_->TransferFileAt(file_name_, 0, -1);
  host.messages.Show(MissingFileMessage(path_));
  return false;
}

int TransferFile::ProgressMaximum() const { return ProgressMaximumFor(RecordCount()); }

Bytes TransferFile::ReadNext() {
  IoStatus st = reader_.ReadNext(buffer_);
  if (!st.ok()) ThrowReadError(st);
  // The position is already past the record just read: after the first of three this reports 1 of
  // 3.
  progress_->TransferFileAt(file_name_, reader_.Position(), RecordCount());
  return buffer_;
}

void TransferFile::Close() {
  const bool partial_record_left = reader_.is_open() && !reader_.AtEnd();
  // The file was only read: whatever its close says, every record read
  // stays as it was read.
  static_cast<void>(reader_.Close());
  if (partial_record_left) ThrowReadError({IoStatus::Kind::kShortRead, 0});
}

void TransferFile::ThrowReadError(const IoStatus& status) const {
  // The path is legacy text, as typed; the system's reason is in the
  // locale's own encoding (UTF-8), so it is not decoded again.
  const Utf8String where(Cp850Text("Read error in " + path_ + ": "));
  const std::string reason = status.kind == IoStatus::Kind::kShortRead
                                 ? "the file ends in a partial record"
                                 : std::strerror(status.os_error);
  throw OperationError(Utf8String(where.utf8() + reason));
}

}  // namespace kit
