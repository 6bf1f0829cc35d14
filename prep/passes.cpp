#include "passes.h"

#include <utility>

#include "legacy_afre.h"
#include "legacy_arti.h"
#include "legacy_klan.h"
#include "legacy_rond.h"
#include "plinda_texts.h"
#include "record_conversion.h"
#include "run_time_error.h"
#include "win_abon.h"
#include "win_afrek.h"
#include "win_artik.h"
#include "win_klant.h"
#include "win_ronde.h"

namespace kit::prep {

void TransferOutput::Create(const std::string& path, std::string shown_name,
                            std::size_t record_size, unsigned permitted) {
  shown_name_ = std::move(shown_name);
  buffer_.assign(record_size, 0);
  const IoStatus status = file_.Create(path, permitted);
  if (!status.ok()) throw FileFailure(FileOperation::kCreate, status, shown_name_);
}

void TransferOutput::AppendBuffer() {
  const IoStatus status = file_.Append(buffer_);
  if (!status.ok()) throw FileFailure(FileOperation::kWrite, status, shown_name_);
  ++written_;
}

void TransferOutput::Close() {
  const IoStatus status = file_.Close();
  if (!status.ok()) throw FileFailure(FileOperation::kCloseWritten, status, shown_name_);
}

namespace {

// The conversions of one legacy record, pass by pass.

void ConvertCustomer(Bytes klan_record, std::int32_t, TransferOutput& out) {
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

void ConvertRound(Bytes rond_record, std::int32_t round_no, TransferOutput& out) {
  const rond::Record round = rond::Decode(rond_record);
  if (!RoundTransferred(round)) return;
  for (const std::uint16_t member : round.members)
    if (member != 0) out.Append(&winronde::EncodeInto, winronde::Record{round_no, member});
}

using enum Step;

}  // namespace

const std::array<Pass, 5> kPasses{{
    {texts::kCustomersTitle, texts::kCustomersSource, texts::kCustomersProgress, klan::kFileName,
     klan::kRecordSize, winklant::kFileName, winklant::kRecordSize,
     Steps{kOpenLegacy, kCreateTransfer, kShowProgress, kPause}, &ConvertCustomer},
    // Klan.dta again, from its first record; WinAbon.dta is created first,
    // so it exists even when Klan.dta cannot be opened this time.
    {texts::kSubscriptionsTitle, texts::kSubscriptionsSource, texts::kSubscriptionsProgress,
     klan::kFileName, klan::kRecordSize, winabon::kFileName, winabon::kRecordSize,
     Steps{kCreateTransfer, kOpenLegacy, kShowProgress, kPause}, &ConvertSubscriptions},
    {texts::kPartsTitle, texts::kPartsSource, texts::kPartsProgress, arti::kFileName,
     arti::kRecordSize, winartik::kFileName, winartik::kRecordSize,
     Steps{kOpenLegacy, kCreateTransfer, kShowProgress}, &ConvertPart},
    {texts::kBillsTitle, texts::kBillsSource, texts::kBillsProgress, afre::kFileName,
     afre::kRecordSize, winafrek::kFileName, winafrek::kRecordSize,
     Steps{kOpenLegacy, kCreateTransfer, kShowProgress, kSkipRecordZero}, &ConvertBill},
    // The progress text comes before the open, so a missing Rond.dta is
    // reported on the progress line.
    {texts::kRoundsTitle, texts::kRoundsSource, texts::kRoundsProgress, rond::kFileName,
     rond::kRecordSize, winronde::kFileName, winronde::kRecordSize,
     Steps{kShowProgress, kOpenLegacy, kSkipRecordZero, kCreateTransfer}, &ConvertRound},
}};

}  // namespace kit::prep
