/*
 * Builds the table of passes that the preparation run walks, and holds the code that turns legacy
 * records into transfer records. For each pass the run carries out the listed steps, then hands
 * the legacy records one by one to the pass's converter, which decodes them and appends the
 * results through TransferOutput. One buffer serves a whole transfer file, so Create, which sizes
 * it, must come before the first Append. Close comes last and brings out late write errors.
 */
#include "prep/passes.h"

#include <utility>

#include "prep/legacy_afre.h"
#include "prep/legacy_arti.h"
#include "prep/legacy_klan.h"
#include "prep/legacy_rond.h"
#include "prep/record_conversion.h"
#include "prep/run_time_error.h"
#include "transfer/record_kind_rows.h"
#include "transfer/win_abon.h"
#include "transfer/win_afrek.h"
#include "transfer/win_artik.h"
#include "transfer/win_klant.h"
#include "transfer/win_ronde.h"

namespace kit::prep {

// The shown name is stored before the file is touched, since the failure report needs it.
void TransferOutput::Create(const std::string& path, std::string shown_name,
                            std::size_t record_size, unsigned permitted) {
  shown_name_ = std::move(shown_name);
  buffer_.assign(record_size, 0);
  const IoStatus status = file_.Create(path, permitted);
  if (!status.ok()) throw FileFailure(FileOperation::kCreate, status, shown_name_);
}

// The count rises only after the append has succeeded, so a record that fails here is not in it.
void TransferOutput::AppendBuffer() {
  const IoStatus status = file_.Append(buffer_);
  if (!status.ok()) throw FileFailure(FileOperation::kWrite, status, shown_name_);
  ++written_;
}

// Flushing apart from closing lets a record still held back fail as a write, not as a close.
void TransferOutput::Close() {
  const IoStatus written = file_.Flush();
  if (!written.ok()) throw FileFailure(FileOperation::kWrite, written, shown_name_);
  const IoStatus status = file_.Close();
  if (!status.ok()) throw FileFailure(FileOperation::kCloseWritten, status, shown_name_);
}

namespace {

// The conversions of one legacy record, pass by pass.

void ConvertCustomer(Bytes klan_record, std::int32_t, TransferOutput& out) {
  // No customer is dropped, so record n of Klan.dta, counted from 0, becomes record n of
  // WinKlant.dta; ConvertSubscriptions gets the same n as cus_no.
  out.Append(&winklant::EncodeInto,
             CustomerTransfer(klan::DecodeCustomerFields(klan_record), LastBilledDay(klan_record)));
}

void ConvertSubscriptions(Bytes klan_record, std::int32_t cus_no, TransferOutput& out) {
  const klan::Record customer = klan::DecodeSubscriptionFields(klan_record);
  if (SubscriptionsTransferred(customer))
    out.Append(&winabon::EncodeInto, SubscriptionTransfer(customer, cus_no));
}

void ConvertPart(Bytes arti_record, std::int32_t, TransferOutput& out) {
  out.Append(&winartik::EncodeInto, PartTransfer(arti::Decode(arti_record)));
}

void ConvertBill(Bytes afre_record, std::int32_t, TransferOutput& out) {
  const afre::Record bill = afre::Decode(afre_record);
  if (BillTransferred(bill)) out.Append(&winafrek::EncodeInto, BillTransfer(bill));
}

// Round 3 with members 12, 0 and 7 gives the records {3, 12} and {3, 7}: empty slots are passed
// over, the slot order is kept and a repeated member is written again.
void ConvertRound(Bytes rond_record, std::int32_t round_no, TransferOutput& out) {
  const rond::Record round = rond::Decode(rond_record);
  if (!RoundTransferred(round)) return;
  for (const std::uint16_t member : round.members)
    if (member != 0) out.Append(&winronde::EncodeInto, winronde::Record{round_no, member});
}

using enum Step;

// What runs for each kind's pass; its texts and files are the kind's row
// (record_kind_rows.h).
struct PassCode {
  RecordKind kind;
  std::size_t legacy_record_size;
  Steps opening;  // the files are closed in the order they were opened
  ConvertRecord convert;
};

// In the order of the kinds, as kKindRows.
constexpr PassCode kPassCode[] = {
    {RecordKind::kCustomers, klan::kRecordSize,
     Steps{kOpenLegacy, kCreateTransfer, kShowProgress, kPause}, &ConvertCustomer},
    {RecordKind::kParts, arti::kRecordSize, Steps{kOpenLegacy, kCreateTransfer, kShowProgress},
     &ConvertPart},
    // WinAbon.dta is created first, so it exists even when Klan.dta cannot be
    // opened this time.
    {RecordKind::kSubscriptions, klan::kRecordSize,
     Steps{kCreateTransfer, kOpenLegacy, kShowProgress, kPause}, &ConvertSubscriptions},
    {RecordKind::kBills, afre::kRecordSize,
     Steps{kOpenLegacy, kCreateTransfer, kShowProgress, kSkipRecordZero}, &ConvertBill},
    // The progress text comes before the open, so a missing Rond.dta is
    // reported on the progress line.
    {RecordKind::kRounds, rond::kRecordSize,
     Steps{kShowProgress, kOpenLegacy, kSkipRecordZero, kCreateTransfer}, &ConvertRound},
};
static_assert(std::size(kPassCode) == kKindCount);
// PassOf finds a kind's code by index, so a row out of order would pair one kind's files with
// another's converter.
static_assert([] {
  for (std::size_t i = 0; i < kKindCount; ++i)
    if (kPassCode[i].kind != kKindRows[i].kind) return false;
  return true;
}());

// The values follow the member order of Pass; the neighbouring texts are all plain pointers, so
// the compiler would not notice two of them swapped.
Pass PassOf(const KindRow& row) {
  const PassCode& code = kPassCode[IndexOf(row.kind)];
  return {row.pass.title,
          row.pass.source,
          row.pass.progress,
          row.pass.legacy_file,
          code.legacy_record_size,
          row.transfer_file.data(),
          row.record_size,
          code.opening,
          code.convert};
}

}  // namespace

// The running order comes from kRowsInPassOrder alone; the order of kPassCode does not affect it.
const std::array<Pass, kKindCount> kPasses = [] {
  std::array<Pass, kKindCount> passes{};
  for (std::size_t i = 0; i < kKindCount; ++i) passes[i] = PassOf(*kRowsInPassOrder[i]);
  return passes;
}();

}  // namespace kit::prep
