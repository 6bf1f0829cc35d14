#include "prep/preparation_run.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "prep/passes.h"
#include "prep/plinda_texts.h"
#include "prep/run_time_error.h"
#include "transfer/record_file.h"

namespace kit::prep {

namespace {

// A legacy file that cannot be opened ends the run with its message.
struct LegacyFileMissing {
  std::string message;
};

// A legacy file being read, with the name its error messages give.
struct LegacyFile {
  RecordFileReader file;
  std::string shown_name;
};

class PreparationRun {
 public:
  PreparationRun(Console& console, RecordWrites writes) : console_(console), writes_(writes) {}

  int Run();
  // The five passes on folder, without the dialogue around them; the
  // transfer files go into transfer_folder.
  ConversionEnd Convert(const std::string& folder, const std::string& transfer_folder);

 private:
  int RunUntilEnd();
  void WriteLine(std::string_view text) {
    console_.Write(text);
    console_.WriteLineEnd();
  }
  // A folder text followed directly by the suffix, which begins with a
  // backslash, in the host's form. Not cut to any length.
  static std::string PathOf(const std::string& folder, const char* suffix) {
    return NativePath(folder + suffix);
  }

  void RunPass(const Pass& pass);
  void OpenLegacy(LegacyFile& legacy, const Pass& pass);
  unsigned LegacyPermissionBits(const LegacyFile& legacy, const Pass& pass) const;
  // The next record of legacy, valid until the next read of that file.
  Bytes ReadRecord(LegacyFile& legacy);
  void Close(LegacyFile& legacy);
  void ShowCounter(const LegacyFile& legacy);

  Console& console_;
  RecordWrites writes_;  // how the transfer files are written
  std::string folder_, transfer_folder_;
  std::vector<PassFigures> passes_;
};

int PreparationRun::Run() {
  try {
    return RunUntilEnd();
  } catch (const BreakKeyPressed&) {
    return kExitBreak;
  }
}

int PreparationRun::RunUntilEnd() {
  console_.ClearScreen();
  for (const char* line : texts::kIntro) WriteLine(line);
  std::optional<std::string> folder = console_.ReadLine();
  console_.WriteLineEnd();
  // The input ended before a folder was typed: nothing to work on, and no
  // guess at one.
  if (!folder) return kExitBreak;

  const ConversionEnd end = Convert(*folder, *folder);
  switch (end.kind) {
    case ConversionEnd::Kind::kLegacyFileMissing:
      console_.Write(end.message + "\r\n" + texts::kPressEnter);
      console_.WriteLineEnd();
      console_.ReadLine();  // the end of input counts as Enter
      break;
    case ConversionEnd::Kind::kRunTimeError:
      console_.ReportRunTimeError(end.message);
      console_.WaitBeforeClosing();
      break;
    case ConversionEnd::Kind::kDone:
      console_.Write(texts::kEnd);
      console_.WaitBeforeClosing();
      break;
  }
  return end.exit_code;
}

ConversionEnd PreparationRun::Convert(const std::string& folder,
                                      const std::string& transfer_folder) {
  folder_ = folder;
  transfer_folder_ = transfer_folder;
  passes_.clear();
  try {
    for (const Pass& pass : kPasses) RunPass(pass);
  } catch (const LegacyFileMissing& missing) {
    return {ConversionEnd::Kind::kLegacyFileMissing, kExitNotFound, missing.message, passes_};
  } catch (const RunTimeError& error) {
    return {ConversionEnd::Kind::kRunTimeError, error.number(), error.what(), passes_};
  }
  return {ConversionEnd::Kind::kDone, kExitNormal, "", passes_};
}

// The loop tests for the end of its file before it reads, so a legacy file
// with no record for the loop gives an empty transfer file and the run goes
// on. A partial record is still read, and fails with error 100.
void PreparationRun::RunPass(const Pass& pass) {
  const auto started = std::chrono::steady_clock::now();
  WriteLine(pass.title);
  WriteLine(pass.source);
  LegacyFile legacy;
  TransferOutput transfer(writes_);
  for (const Step step : pass.opening) {
    switch (step) {
      case Step::kOpenLegacy:
        OpenLegacy(legacy, pass);
        break;
      case Step::kCreateTransfer:
        transfer.Create(PathOf(transfer_folder_, pass.transfer_suffix),
                        MessagePath(transfer_folder_, pass.transfer_suffix),
                        pass.transfer_record_size, LegacyPermissionBits(legacy, pass));
        break;
      case Step::kShowProgress:
        console_.Write(pass.progress);
        console_.MarkCounterPosition();
        break;
      case Step::kPause:
        console_.Pause(kPauseMilliseconds);
        break;
      case Step::kSkipRecordZero:
        if (!legacy.file.AtEnd()) ReadRecord(legacy);
        break;
    }
  }
  while (!legacy.file.AtEnd()) {
    ShowCounter(legacy);
    const Bytes record = ReadRecord(legacy);
    pass.convert(record, static_cast<std::int32_t>(legacy.file.Position() - 1), transfer);
  }
  // The file opened first is closed first.
  if (pass.opening.Before(Step::kOpenLegacy, Step::kCreateTransfer)) {
    Close(legacy);
    transfer.Close();
  } else {
    transfer.Close();
    Close(legacy);
  }
  console_.WriteLineEnd();
  console_.WriteLineEnd();
  passes_.push_back(
      {pass.legacy_suffix + 1, pass.transfer_suffix + 1, legacy.file.Position(), transfer.written(),
       std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()});
}

void PreparationRun::OpenLegacy(LegacyFile& legacy, const Pass& pass) {
  legacy.shown_name = MessagePath(folder_, pass.legacy_suffix);
  // Read-only: the legacy files are never written, so one marked read-only
  // is read like any other. Any failure to open is the "not found" end.
  if (!legacy.file.Open(PathOf(folder_, pass.legacy_suffix), pass.legacy_record_size).ok())
    throw LegacyFileMissing{legacy.shown_name + texts::kNotFound};
}

// A transfer file holds what its legacy file holds (names, bank numbers), so
// one that is made is no more readable than that file: it gets no
// permission bit the legacy file lacks (but its owner's write bit:
// RecordFileWriter::Create). The bits are those of the open legacy file,
// or, in a pass that creates its transfer file before it opens the legacy
// file, of the legacy file's name; when that cannot be looked at, only the
// owner may read and write the new file.
unsigned PreparationRun::LegacyPermissionBits(const LegacyFile& legacy, const Pass& pass) const {
  constexpr unsigned kOwnerReadAndWrite = 0600;
  if (legacy.file.is_open()) return legacy.file.permission_bits();
  return PermissionBitsOf(PathOf(folder_, pass.legacy_suffix)).value_or(kOwnerReadAndWrite);
}

Bytes PreparationRun::ReadRecord(LegacyFile& legacy) {
  Bytes record;
  const IoStatus status = legacy.file.ReadNextInPlace(record);
  if (!status.ok()) throw FileFailure(FileOperation::kRead, status, legacy.shown_name);
  return record;
}

void PreparationRun::Close(LegacyFile& legacy) {
  const IoStatus status = legacy.file.Close();
  if (!status.ok()) throw FileFailure(FileOperation::kCloseRead, status, legacy.shown_name);
}

void PreparationRun::ShowCounter(const LegacyFile& legacy) {
  console_.ShowCounter(legacy.file.Position(), legacy.file.RecordCount() - 1);
}

}  // namespace

// Every record on disk as soon as it is made: a full disk or a crash leaves
// every record converted before it.
int RunPreparation(Console& console) {
  return PreparationRun(console, RecordWrites::EachRecord()).Run();
}

ConversionEnd ConvertKolvanderFolder(Console& console, const std::string& folder,
                                     const std::string& transfer_folder, RecordWrites writes) {
  return PreparationRun(console, writes)
      .Convert(folder, transfer_folder.empty() ? folder : transfer_folder);
}

}  // namespace kit::prep
