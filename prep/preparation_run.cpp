#include "preparation_run.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "record_conversion.h"
#include "record_file.h"
#include "run_time_error.h"

namespace kit::prep {

namespace {

// A legacy file that cannot be opened ends the run with its message.
struct LegacyFileMissing {
  const char* message;
};

// One buffer per transfer record kind for the whole run, zero-filled at the
// start and never cleared: the bytes a pass never writes stay zero, and the
// characters behind a shorter text keep what an earlier record left there.
// A legacy record is decoded where it was read, in its reader's buffer.
struct RunBuffers {
  std::array<std::uint8_t, winklant::kRecordSize> winklant{};
  std::array<std::uint8_t, winabon::kRecordSize> winabon{};
  std::array<std::uint8_t, winartik::kRecordSize> winartik{};
  std::array<std::uint8_t, winafrek::kRecordSize> winafrek{};
  std::array<std::uint8_t, winronde::kRecordSize> winronde{};
};

// A file of the run with the name its error messages give: a legacy file is
// read, a transfer file written.
struct LegacyFile {
  RecordFileReader file;
  std::string path;
};

struct TransferOutput {
  RecordFileWriter file;
  std::string path;
};

class PreparationRun {
 public:
  explicit PreparationRun(Console& console)
      : console_(console), buffers_(std::make_unique<RunBuffers>()) {}

  int Run();
  // The five passes on folder, without the dialogue around them.
  ConversionEnd Convert(const std::string& folder);

 private:
  int RunUntilEnd();
  void WriteLine(std::string_view text) {
    console_.Write(text);
    console_.WriteLineEnd();
  }
  // The folder text followed directly by the suffix, which begins with a
  // backslash, in the host's form. Not cut to any length.
  std::string PathOf(const char* suffix) const { return NativePath(folder_ + suffix); }

  void OpenLegacy(LegacyFile& legacy, const char* suffix, std::size_t record_size,
                  const char* missing_message);
  void CreateTransfer(TransferOutput& transfer, const char* suffix);
  // The next record of legacy, valid until the next read of that file.
  Bytes ReadRecord(LegacyFile& legacy);
  void WriteRecord(TransferOutput& transfer, Bytes buffer);
  void Close(LegacyFile& legacy);
  void Close(TransferOutput& transfer);
  void ShowCounter(const LegacyFile& legacy);
  void StartCounter(const char* progress_text);
  void EndPass();

  void CustomersPass();
  void SubscriptionsPass();
  void ArticlesPass();
  void SettlementsPass();
  void RoundsPass();

  Console& console_;
  std::unique_ptr<RunBuffers> buffers_;
  std::string folder_;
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
  WriteLine("Enkel voor gebuik met Kolvander v2.4x!");
  WriteLine("Gegevens uit Kolvander behandelen zodat ze");
  WriteLine("kunnen geimporteerd worden in Mardo voor Windows");
  WriteLine("");
  WriteLine("Druk op CRTL+Break om te onderbreken of");
  WriteLine("geef het path op waar Kolvander zich bevindt (bijv. C:\\ZARP\\) ");
  std::optional<std::string> folder = console_.ReadLine();
  console_.WriteLineEnd();
  // The input ended before a folder was typed: nothing to work on, and no
  // guess at one.
  if (!folder) return kExitBreak;

  const ConversionEnd end = Convert(*folder);
  switch (end.kind) {
    case ConversionEnd::Kind::kLegacyFileMissing:
      console_.Write(end.message + "\r\n" + "Druk op Enter");
      console_.WriteLineEnd();
      console_.ReadLine();  // the end of input counts as Enter
      break;
    case ConversionEnd::Kind::kRunTimeError:
      console_.ReportRunTimeError(end.message);
      break;
    case ConversionEnd::Kind::kDone:
      console_.Write("Einde.  Sluit het venster");
      break;
  }
  return end.exit_code;
}

ConversionEnd PreparationRun::Convert(const std::string& folder) {
  folder_ = folder;
  try {
    CustomersPass();
    SubscriptionsPass();
    ArticlesPass();
    SettlementsPass();
    RoundsPass();
  } catch (const LegacyFileMissing& missing) {
    return {ConversionEnd::Kind::kLegacyFileMissing, kExitNotFound, folder_ + missing.message};
  } catch (const RunTimeError& error) {
    return {ConversionEnd::Kind::kRunTimeError, error.number(), error.what()};
  }
  return {ConversionEnd::Kind::kDone, kExitNormal, ""};
}

void PreparationRun::OpenLegacy(LegacyFile& legacy, const char* suffix, std::size_t record_size,
                                const char* missing_message) {
  legacy.path = PathOf(suffix);
  // Read-only: the legacy files are never written, so one marked read-only
  // is read like any other. Any failure to open is the "not found" end.
  if (!legacy.file.Open(legacy.path, record_size).ok()) throw LegacyFileMissing{missing_message};
}

void PreparationRun::CreateTransfer(TransferOutput& transfer, const char* suffix) {
  transfer.path = PathOf(suffix);
  const IoStatus status = transfer.file.Create(transfer.path);
  if (!status.ok()) throw FileFailure(FileOperation::kCreate, status, transfer.path);
}

Bytes PreparationRun::ReadRecord(LegacyFile& legacy) {
  Bytes record;
  const IoStatus status = legacy.file.ReadNextInPlace(record);
  if (!status.ok()) throw FileFailure(FileOperation::kRead, status, legacy.path);
  return record;
}

void PreparationRun::WriteRecord(TransferOutput& transfer, Bytes buffer) {
  const IoStatus status = transfer.file.Append(buffer);
  if (!status.ok()) throw FileFailure(FileOperation::kWrite, status, transfer.path);
}

void PreparationRun::Close(LegacyFile& legacy) {
  const IoStatus status = legacy.file.Close();
  if (!status.ok()) throw FileFailure(FileOperation::kCloseRead, status, legacy.path);
}

void PreparationRun::Close(TransferOutput& transfer) {
  const IoStatus status = transfer.file.Close();
  if (!status.ok()) throw FileFailure(FileOperation::kCloseWritten, status, transfer.path);
}

void PreparationRun::ShowCounter(const LegacyFile& legacy) {
  console_.ShowCounter(legacy.file.Position(), legacy.file.RecordCount() - 1);
}

void PreparationRun::StartCounter(const char* progress_text) {
  console_.Write(progress_text);
  console_.MarkCounterPosition();
}

void PreparationRun::EndPass() {
  console_.WriteLineEnd();
  console_.WriteLineEnd();
}

// Each loop tests for the end of its file before it reads, so a legacy file
// with no record for the loop gives an empty transfer file and the run goes
// on. A partial record is still read, and fails with error 100.

void PreparationRun::CustomersPass() {
  WriteLine("Klanten omvormen naar WinKlant.pas");
  WriteLine("Klan.dta > Winklant.dta");
  LegacyFile klan;
  OpenLegacy(klan, klan::kFileName, klan::kRecordSize, "\\Klan.dta  Niet te vinden");
  TransferOutput winklant;
  CreateTransfer(winklant, winklant::kFileName);
  StartCounter("Klanten worden aangepast:");
  console_.Pause(kPauseMilliseconds);
  while (!klan.file.AtEnd()) {
    ShowCounter(klan);
    const Bytes record = ReadRecord(klan);
    winklant::EncodeInto(
        CustomerTransfer(klan::DecodeCustomerFields(record), LastBilledDay(record)),
        buffers_->winklant);
    WriteRecord(winklant, buffers_->winklant);
  }
  Close(klan);
  Close(winklant);
  EndPass();
}

void PreparationRun::SubscriptionsPass() {
  WriteLine("Abonnement uit Klanten omvormen naar WinAbon");
  WriteLine("Klan.dta > WinAbon.dta");
  TransferOutput winabon;
  CreateTransfer(winabon, winabon::kFileName);
  LegacyFile klan;
  OpenLegacy(klan, klan::kFileName, klan::kRecordSize, "\\Klan.dta  Niet te vinden");
  StartCounter("Abonementen worden aangepast:");
  console_.Pause(kPauseMilliseconds);
  while (!klan.file.AtEnd()) {
    ShowCounter(klan);
    const klan::Record customer = klan::DecodeSubscriptionFields(ReadRecord(klan));
    if (!SubscriptionsTransferred(customer)) continue;
    const auto cus_no = static_cast<std::int32_t>(klan.file.Position() - 1);
    winabon::EncodeInto(SubscriptionTransfer(customer, cus_no), buffers_->winabon);
    WriteRecord(winabon, buffers_->winabon);
  }
  Close(winabon);
  Close(klan);
  EndPass();
}

void PreparationRun::ArticlesPass() {
  WriteLine("Artikels omvormen naar WinArtik");
  WriteLine("Arti.dta > WinArtik.dta");
  LegacyFile arti;
  OpenLegacy(arti, arti::kFileName, arti::kRecordSize, "\\Arti.dta  Niet te vinden");
  TransferOutput winartik;
  CreateTransfer(winartik, winartik::kFileName);
  StartCounter("Artikels worden aangepast:");
  while (!arti.file.AtEnd()) {
    ShowCounter(arti);
    winartik::EncodeInto(ArticleTransfer(arti::Decode(ReadRecord(arti))), buffers_->winartik);
    WriteRecord(winartik, buffers_->winartik);
  }
  Close(arti);
  Close(winartik);
  EndPass();
}

void PreparationRun::SettlementsPass() {
  WriteLine("Afrekeningen omvormen naam WinAfrek");
  WriteLine("Afre99.dta > WinAfrek.dta");
  LegacyFile afre;
  OpenLegacy(afre, afre::kFileName, afre::kRecordSize, "\\Afre99.dta  Niet te vinden");
  TransferOutput winafrek;
  CreateTransfer(winafrek, winafrek::kFileName);
  StartCounter("Afrekeningen worden aangepast:");
  // Record 0 is no settlement.
  if (!afre.file.AtEnd()) ReadRecord(afre);
  while (!afre.file.AtEnd()) {
    ShowCounter(afre);
    const afre::Record settlement = afre::Decode(ReadRecord(afre));
    if (!SettlementTransferred(settlement)) continue;
    winafrek::EncodeInto(SettlementTransfer(settlement), buffers_->winafrek);
    WriteRecord(winafrek, buffers_->winafrek);
  }
  Close(afre);
  Close(winafrek);
  EndPass();
}

void PreparationRun::RoundsPass() {
  WriteLine("Ronden omvormen naam WinRonde");
  WriteLine("Rond.dta > WinRonde.dta");
  // Here the progress text comes before the open, so a missing Rond.dta is
  // reported on the progress line.
  StartCounter("Ronden worden aangepast:");
  LegacyFile rond;
  OpenLegacy(rond, rond::kFileName, rond::kRecordSize, "\\Rond.dta  Niet te vinden");
  // Record 0 is no round.
  if (!rond.file.AtEnd()) ReadRecord(rond);
  TransferOutput winronde;
  CreateTransfer(winronde, winronde::kFileName);
  while (!rond.file.AtEnd()) {
    ShowCounter(rond);
    const rond::Record round = rond::Decode(ReadRecord(rond));
    if (!RoundTransferred(round)) continue;
    const auto round_no = static_cast<std::int32_t>(rond.file.Position() - 1);
    for (const std::uint16_t member : round.members) {
      if (member == 0) continue;
      winronde::EncodeInto(winronde::Record{round_no, member}, buffers_->winronde);
      WriteRecord(winronde, buffers_->winronde);
    }
  }
  Close(rond);
  Close(winronde);
  EndPass();
}

}  // namespace

int RunPreparation(Console& console) { return PreparationRun(console).Run(); }

ConversionEnd ConvertKolvanderFolder(Console& console, const std::string& folder) {
  return PreparationRun(console).Convert(folder);
}

}  // namespace kit::prep
