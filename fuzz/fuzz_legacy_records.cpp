// Any bytes as a record of each legacy file, through its decoding and its
// conversion to a transfer record: a defined record every time, whose texts
// never exceed their transfer fields.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "prep/record_conversion.h"
#include "prep/six_byte_real.h"

namespace {

// The input, cut or zero-padded to one record of the given size.
std::vector<std::uint8_t> AsRecord(const std::uint8_t* data, std::size_t size,
                                   std::size_t record_size) {
  std::vector<std::uint8_t> rec(record_size, 0);
  std::memcpy(rec.data(), data, size < record_size ? size : record_size);
  return rec;
}

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kit;

  auto klan_rec = AsRecord(data, size, klan::kRecordSize);
  klan::Record customer = klan::Decode(klan_rec);
  std::array<std::uint8_t, winklant::kRecordSize> klant{};
  winklant::EncodeInto(prep::CustomerTransfer(customer, prep::LastBilledDay(klan_rec)), klant);
  winklant::Record back = winklant::Decode(klant);
  Require(back.remark.size() <= 30 && back.bank_no.size() <= 14);
  Require(back.billed_to >= 33996 && back.billed_to <= 36158);
  std::array<std::uint8_t, winabon::kRecordSize> abon{};
  if (prep::SubscriptionsTransferred(customer))
    winabon::EncodeInto(prep::SubscriptionTransfer(customer, 1), abon);

  auto arti_rec = AsRecord(data, size, arti::kRecordSize);
  std::array<std::uint8_t, winartik::kRecordSize> artik{};
  winartik::EncodeInto(prep::PartTransfer(arti::Decode(arti_rec)), artik);
  Require(artik[31] == 0);

  auto afre_rec = AsRecord(data, size, afre::kRecordSize);
  afre::Record bill = afre::Decode(afre_rec);
  std::array<std::uint8_t, winafrek::kRecordSize> afrek{};
  if (prep::BillTransferred(bill)) winafrek::EncodeInto(prep::BillTransfer(bill), afrek);

  auto rond_rec = AsRecord(data, size, rond::kRecordSize);
  (void)prep::RoundTransferred(rond::Decode(rond_rec));

  if (size >= kSixByteRealSize) {
    std::array<std::uint8_t, kSixByteRealSize> real{};
    std::memcpy(real.data(), data, real.size());
    double d = SixByteRealToDouble(real);
    Require(std::isfinite(d));
    if (real[0] == 0) Require(d == 0.0 && !std::signbit(d));
  }
  return 0;
}
