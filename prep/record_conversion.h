// How each legacy record becomes a transfer record: the tests that decide
// whether a record is transferred and the rules that fill every field.
// Texts are copied byte for byte; a text longer than its transfer field is
// cut by the transfer encoder (length lowered to the room, that many
// characters copied).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "prep/legacy_afre.h"
#include "prep/legacy_arti.h"
#include "prep/legacy_klan.h"
#include "prep/legacy_rond.h"
#include "transfer/win_abon.h"
#include "transfer/win_afrek.h"
#include "transfer/win_artik.h"
#include "transfer/win_klant.h"
#include "transfer/win_ronde.h"

namespace kit::prep {

// Drops blanks (code 32) from the end; tabs, zero bytes and leading blanks stay.
std::string_view WithoutTrailingBlanks(std::string_view text);

// RemarkText and Line2, each without trailing blanks, joined directly; the
// first 30 characters of the result.
std::string JoinRemark(std::string_view remark_text, std::string_view line2);

// The last Kolvander day below 36159 whose DaySlots value is above zero,
// looking no further back than 33996; 33996 when there is none.
// REQUIRES klan_record.size() == klan::kRecordSize.
std::int32_t LastBilledDay(Bytes klan_record);

// Pass 2: a customer's subscriptions are transferred when its name sorts
// after 25 blanks.
inline constexpr std::size_t kNameBlanks = 25;
bool SubscriptionsTransferred(const klan::Record& customer);

// Pass 4: a Bill is transferred when its total is not 0.
bool BillTransferred(const afre::Record& bill);

// Pass 5: a round is transferred when its name, looked at on its length byte
// and at most 14 characters, sorts after 14 blanks.
inline constexpr std::size_t kRoundNameBlanks = 14;
bool RoundTransferred(const rond::Record& round);

// last_billed_day: LastBilledDay of the customer's record. The customer is
// taken by value: one passed as a temporary gives its texts over instead of
// having them copied.
winklant::Record CustomerTransfer(klan::Record customer, std::int32_t last_billed_day);
// cus_no: the index of the customer's record in Klan.dta.
winabon::Record SubscriptionTransfer(const klan::Record& customer, std::int32_t cus_no);
winartik::Record PartTransfer(const arti::Record& part);
winafrek::Record BillTransfer(const afre::Record& bill);

}  // namespace kit::prep
