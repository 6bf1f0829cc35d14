#include "prep/record_conversion.h"

#include <bit>
#include <cstring>
#include <utility>

#include "transfer/text_order.h"

namespace kit::prep {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string JoinRemark(std::string_view remark_text, std::string_view line2) {
  std::string joined(WithoutTrailingBlanks(remark_text));
  joined += WithoutTrailingBlanks(line2);
  if (joined.size() > winklant::kTextRoom) joined.resize(winklant::kTextRoom);
  return joined;
}

namespace {

// Days looked at together by LastBilledDay's quick scan.
constexpr std::int32_t kDayBlock = 32;

// True when a DaySlots value of the kDayBlock days from `low` on is above
// zero. Without a branch per day, so that the compiler can test several
// values at once.
bool BlockHasBilledDay(Bytes klan_record, std::int32_t low) {
  std::int32_t above_zero = 0;  // all bits set once a value is above zero
  for (std::int32_t i = 0; i < kDayBlock; ++i) {
    std::int32_t value;
    if constexpr (std::endian::native == std::endian::little)
      std::memcpy(&value, klan_record.data() + klan::DaySlotOffset(low + i), sizeof value);
    else
      value = klan::GetDaySlot(klan_record, low + i);
    above_zero |= -static_cast<std::int32_t>(value > 0);
  }
  return above_zero != 0;
}

}  // namespace

std::int32_t LastBilledDay(Bytes klan_record) {
  // The days looked at are kLastDay - 1 down to kFirstDay + 1: the first of
  // them above zero is the answer, and kFirstDay stands for none. Whole
  // blocks are skipped while none of their values is above zero; the day is
  // then looked for one by one from the top of the block it must be in.
  std::int32_t high = klan::kLastDay - 1;
  while (high - kDayBlock >= klan::kFirstDay &&
         !BlockHasBilledDay(klan_record, high - kDayBlock + 1))
    high -= kDayBlock;
  for (std::int32_t day = high; day > klan::kFirstDay; --day)
    if (klan::GetDaySlot(klan_record, day) > 0) return day;
  return klan::kFirstDay;
}

bool SubscriptionsTransferred(const klan::Record& customer) {
  return SortsAfterBlanks(customer.name, customer.name.size(), kNameBlanks);
}

bool BillTransferred(const afre::Record& bill) { return bill.total != 0; }

bool RoundTransferred(const rond::Record& round) {
  return SortsAfterBlanks(round.round_name, round.announced_length, kRoundNameBlanks);
}

winklant::Record CustomerTransfer(klan::Record customer, std::int32_t last_billed_day) {
  winklant::Record out;
  out.name = std::move(customer.name);
  out.street = std::move(customer.street);
  out.town = std::move(customer.town);
  out.phone = std::move(customer.phone);
  out.spare1 = std::move(customer.line6);
  out.spare2 = std::move(customer.line7);
  out.note = std::move(customer.note);
  out.remark = JoinRemark(customer.remark_text, customer.line2);
  out.title = std::move(customer.title);
  out.bank_no = std::move(customer.bank_no);
  out.billed_to = last_billed_day;
  out.language = customer.language;
  return out;
}

winabon::Record SubscriptionTransfer(const klan::Record& customer, std::int32_t cus_no) {
  winabon::Record out;
  out.cus_no = cus_no;
  for (int k = 0; k < winabon::kSlots; ++k) {
    const klan::Slot& from = customer.slots[k];
    winabon::Slot& to = out.slots[k];
    to.par_no = from.par_no;  // widened with its sign
    to.hol1_begin = from.hol1_begin;
    to.hol1_end = from.hol1_end;
    to.hol2_begin = from.hol2_begin;
    to.hol2_end = from.hol2_end;
    to.once = from.once;
    to.pattern = from.pattern;
  }
  return out;
}

winartik::Record PartTransfer(const arti::Record& part) {
  winartik::Record out;
  out.name = part.name;
  out.price = part.price;
  out.new_price = part.new_price;
  out.vat = part.vat;  // unsigned byte, so 0 to 255
  out.pattern = part.pattern;
  out.from = part.from;
  out.not_from = part.not_from;
  out.not_until = part.not_until;
  out.on_holidays = part.on_holidays;
  out.spare = part.spare;
  return out;
}

winafrek::Record BillTransfer(const afre::Record& bill) {
  winafrek::Record out;
  out.cus_no = bill.cus_no;
  out.date = bill.date;
  out.total = bill.total;
  out.paid = bill.paid;
  out.on = bill.on;
  // The two numbers stand in the opposite order in the two records; each
  // goes to the field of its own name.
  out.invoice_no = bill.invoice_no;
  out.bill_no = bill.bill_no;
  out.spare = bill.spare;
  out.period = bill.period;
  return out;
}

}  // namespace kit::prep
