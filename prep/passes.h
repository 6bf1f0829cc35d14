// plinda's passes, one per kind of record, run in their order by the
// preparation run: for each pass its texts, its legacy file and its transfer
// file (the kind's row, record_kind_rows.h), the order of the steps before
// its loop, and the conversion of one legacy record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "transfer/byte_codec.h"
#include "transfer/record_file.h"
#include "transfer/record_kind_rows.h"

namespace kit::prep {

// A transfer file being written, with the name its error messages give and
// the pass's record buffer. The buffer is zero-filled when the file is
// created and never cleared: the bytes no record writes stay zero, and the
// characters behind a shorter text keep what an earlier record left there.
class TransferOutput {
 public:
  // The file's records are handed to the system as writes says.
  explicit TransferOutput(RecordWrites writes) : file_(writes) {}

  // Each throws FileFailure (a RunTimeError) when the file operation fails.
  // The file at path is named in those messages as shown_name. A file that
  // Create makes gets no permission bit beyond permitted
  // (RecordFileWriter::Create).
  void Create(const std::string& path, std::string shown_name, std::size_t record_size,
              unsigned permitted);
  // Encodes r into the buffer with encode and appends the buffer. A record
  // that is gathered for a block fails, if it does, at a later Append or at
  // Close, as a write.
  template <class Record>
  void Append(void (*encode)(const Record&, MutableBytes), const Record& r) {
    encode(r, buffer_);
    AppendBuffer();
  }
  void Close();
  // The records appended so far.
  std::int64_t written() const { return written_; }

 private:
  void AppendBuffer();

  RecordFileWriter file_;
  std::string shown_name_;
  std::vector<std::uint8_t> buffer_;
  std::int64_t written_ = 0;
};

// The transfer records of legacy record number record_no: none, one, or
// (a round) one per member.
using ConvertRecord = void (*)(Bytes legacy_record, std::int32_t record_no, TransferOutput& out);

// What a pass does before its loop, each once, in the order the pass lists.
enum class Step {
  kOpenLegacy,      // a legacy file that cannot be opened ends the run ("not found")
  kCreateTransfer,  // create or truncate
  kShowProgress,    // the progress text, then the counter's place behind it
  kPause,           // kPauseMilliseconds
  kSkipRecordZero,  // read record 0 (if any) and drop it: it holds no Bill or Round
};

class Steps {
 public:
  constexpr Steps(std::initializer_list<Step> steps) {
    for (const Step step : steps) steps_[size_++] = step;
  }
  constexpr const Step* begin() const { return steps_.data(); }
  constexpr const Step* end() const { return steps_.data() + size_; }
  // Whether step a comes before step b (REQUIRES both are listed).
  constexpr bool Before(Step a, Step b) const {
    for (const Step step : *this) {
      if (step == a) return true;
      if (step == b) return false;
    }
    return false;
  }

 private:
  std::array<Step, 5> steps_{};
  std::size_t size_ = 0;
};

struct Pass {
  const char* title;
  const char* source;
  const char* progress;
  const char* legacy_suffix;  // the file name behind the folder, with its backslash
  std::size_t legacy_record_size;
  const char* transfer_suffix;
  std::size_t transfer_record_size;
  Steps opening;  // the files are closed in the order they were opened
  ConvertRecord convert;
};

extern const std::array<Pass, kKindCount> kPasses;

}  // namespace kit::prep
