/*
 * Writes each kind of record into a fixed-size byte buffer, decodes the buffer and compares the
 * fields. A round trip alone would pass if encoder and decoder shared the same mistake, so several
 * tests also look at raw bytes at fixed offsets. The last three tests cover what a length byte
 * before the characters brings with it: leftovers of an earlier text, lengths beyond the room, and
 * bytes that are not printable.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "transfer/win_abon.h"
#include "transfer/win_afrek.h"
#include "transfer/win_artik.h"
#include "transfer/win_klant.h"
#include "transfer/win_ronde.h"

namespace kit {
namespace {

template <std::size_t N>
using Buffer = std::array<std::uint8_t, N>;

TEST(TransferRecords, CustomerRoundTripsAndKeepsGapBytesZero) {
  winklant::Record r;
  r.name = "Janssens";
  r.street = "Kerkstraat 12";
  r.town = "Gent";
  r.phone = "09 123 45 67";
  r.spare1 = "line6";
  r.spare2 = "line7";
  r.note = "note";
  r.remark = std::string(30, 'R');
  r.title = "Mevrouw";
  r.bank_no = "000-0000001-01";
  // Above 32767, so a signed 16-bit field would bring it back negative.
  r.billed_to = 36158;
  r.language = 'N';
  Buffer<winklant::kRecordSize> buf{};
  winklant::EncodeInto(r, buf);
  auto back = winklant::Decode(buf);
  EXPECT_EQ(back.name, r.name);
  EXPECT_EQ(back.street, r.street);
  EXPECT_EQ(back.town, r.town);
  EXPECT_EQ(back.phone, r.phone);
  EXPECT_EQ(back.spare1, r.spare1);
  EXPECT_EQ(back.spare2, r.spare2);
  EXPECT_EQ(back.note, r.note);
  EXPECT_EQ(back.remark, r.remark);
  EXPECT_EQ(back.title, r.title);
  EXPECT_EQ(back.bank_no, r.bank_no);
  EXPECT_EQ(back.billed_to, 36158);
  EXPECT_EQ(back.language, 'N');
  EXPECT_EQ(buf[276], 0x3E);  // 36158 = 0x8D3E, little-endian
  EXPECT_EQ(buf[277], 0x8D);
  // The OR is zero exactly when the three bytes are all zero.
  EXPECT_EQ(buf[281] | buf[282] | buf[283], 0);
}

TEST(TransferRecords, SubscriptionSlotsRoundTripAtTheirOffsets) {
  winabon::Record r;
  r.cus_no = 42;
  for (int k = 0; k < winabon::kSlots; ++k) {
    auto& s = r.slots[k];
    // The values differ per field and per slot, so a mix-up of either shows: for k = 18,
    // hol1_begin is 100018 and hol2_end is 400018.
    s.par_no = -k;
    s.hol1_begin = 100000 + k;
    s.hol1_end = 200000 + k;
    s.hol2_begin = 300000 + k;
    s.hol2_end = 400000 + k;
    s.once = -1 - k;
    s.pattern = "D" + std::to_string(k);
  }
  Buffer<winabon::kRecordSize> buf{};
  winabon::EncodeInto(r, buf);
  // Fields lie in arrays, not slot by slot: nineteen four-byte values from 384 end at 460, where
  // the patterns begin, twelve bytes each.
  EXPECT_EQ(GetI32(buf, 384 + 4 * 18), -19);  // Once of slot 19
  EXPECT_EQ(buf[460 + 12 * 18], 3);           // length byte of Pattern 19 ("D18")
  auto back = winabon::Decode(buf);
  EXPECT_EQ(back.cus_no, 42);
  for (int k = 0; k < winabon::kSlots; ++k) {
    EXPECT_EQ(back.slots[k].par_no, -k);
    EXPECT_EQ(back.slots[k].hol1_begin, 100000 + k);
    EXPECT_EQ(back.slots[k].hol1_end, 200000 + k);
    EXPECT_EQ(back.slots[k].hol2_begin, 300000 + k);
    EXPECT_EQ(back.slots[k].hol2_end, 400000 + k);
    EXPECT_EQ(back.slots[k].once, -1 - k);
    EXPECT_EQ(back.slots[k].pattern, "D" + std::to_string(k));
  }
}

TEST(TransferRecords, PartRoundTripsWithDoublesAndZeroGapByte) {
  winartik::Record r;
  r.name = "De Standaard";
  r.price = 1.25;
  // Negative zero equals 0.0 under ==, so its sign is checked with signbit below.
  r.new_price = -0.0;
  r.vat = 255;
  r.pattern = "P14 010399";
  r.from = 10599;
  r.not_from = 150798;
  r.not_until = -5;
  r.on_holidays = 36161;
  for (int i = 0; i < winartik::kSpares; ++i) r.spare[i] = i * 1000;
  Buffer<winartik::kRecordSize> buf{};
  winartik::EncodeInto(r, buf);
  // This gap byte puts the following double at offset 32, a multiple of eight.
  EXPECT_EQ(buf[31], 0);
  EXPECT_EQ(GetU64(buf, 32), 0x3FF4000000000000u);  // 1.25
  auto back = winartik::Decode(buf);
  EXPECT_EQ(back.name, r.name);
  EXPECT_EQ(back.price, 1.25);
  EXPECT_TRUE(std::signbit(back.new_price));
  EXPECT_EQ(back.vat, 255);
  EXPECT_EQ(back.pattern, r.pattern);
  EXPECT_EQ(back.from, 10599);
  EXPECT_EQ(back.not_from, 150798);
  EXPECT_EQ(back.not_until, -5);
  EXPECT_EQ(back.on_holidays, 36161);
  EXPECT_EQ(back.spare, r.spare);
}

TEST(TransferRecords, BillKeepsBillNoAndInvoiceNoInTheirOwnFields) {
  // Filled by position: 11 is invoice_no and 22 is bill_no, so reordering the struct's fields
  // would change what this sets.
  winafrek::Record r{7, 150398, -1200, 1000, 50398, 11, 22, "spare", "010199310199"};
  Buffer<winafrek::kRecordSize> buf{};
  winafrek::EncodeInto(r, buf);
  EXPECT_EQ(GetI32(buf, 20), 11);  // InvoiceNo comes before BillNo
  EXPECT_EQ(GetI32(buf, 24), 22);
  auto back = winafrek::Decode(buf);
  EXPECT_EQ(back.cus_no, 7);
  EXPECT_EQ(back.date, 150398);
  EXPECT_EQ(back.total, -1200);
  EXPECT_EQ(back.paid, 1000);
  EXPECT_EQ(back.on, 50398);
  EXPECT_EQ(back.invoice_no, 11);
  EXPECT_EQ(back.bill_no, 22);
  EXPECT_EQ(back.spare, "spare");
  EXPECT_EQ(back.period, "010199310199");
}

TEST(TransferRecords, RoundRoundTrips) {
  Buffer<winronde::kRecordSize> buf{};
  // 65535 must be widened without its sign: its upper two bytes are 0, where a sign-extended
  // 16-bit value would give FF FF.
  winronde::EncodeInto({3, 65535}, buf);
  EXPECT_EQ(buf, (Buffer<8>{3, 0, 0, 0, 0xFF, 0xFF, 0, 0}));
  auto back = winronde::Decode(buf);
  EXPECT_EQ(back.round, 3);
  EXPECT_EQ(back.cus_no, 65535);
}

TEST(TransferRecords, ShorterTextLeavesTheEarlierRecordsCharactersBehindIt) {
  Buffer<winartik::kRecordSize> buf{};  // one buffer for the whole file, zero-filled once
  winartik::Record r;
  r.name = "ABCDE";
  winartik::EncodeInto(r, buf);
  // Overwrites the length byte and two characters; C, D and E stay at bytes 3 to 5, and the length
  // 2 keeps Decode from reading them.
  r.name = "XY";
  winartik::EncodeInto(r, buf);
  EXPECT_EQ((Buffer<8>{buf[0], buf[1], buf[2], buf[3], buf[4], buf[5], buf[6], buf[7]}),
            (Buffer<8>{0x02, 0x58, 0x59, 0x43, 0x44, 0x45, 0x00, 0x00}));
  EXPECT_EQ(winartik::Decode(buf).name, "XY");
}

TEST(TransferRecords, LengthByteBeyondTheRoomReadsTheWholeRoomOnly) {
  Buffer<winklant::kRecordSize> buf{};
  // Filled with a visible character, so that reading past the 30 bytes of the name or the 14 of
  // the bank number would give a longer text.
  buf.fill('x');
  buf[winklant::kName] = 255;
  buf[winklant::kBankNo] = 200;
  auto r = winklant::Decode(buf);
  EXPECT_EQ(r.name, std::string(30, 'x'));
  EXPECT_EQ(r.bank_no, std::string(14, 'x'));
}

TEST(TransferRecords, AllBytesRoundTripInTexts) {
  std::string all;
  // Gives 15, 23 and so on up to 239, past 127 from c = 16 on, and fills the name's 30 bytes. The
  // zero put first would end the text at once if it were handled as a C string.
  for (int c = 0; c < 30; ++c) all.push_back(static_cast<char>(c * 8 + 7));
  all[0] = '\0';
  winklant::Record r;
  r.name = all;
  Buffer<winklant::kRecordSize> buf{};
  winklant::EncodeInto(r, buf);
  EXPECT_EQ(winklant::Decode(buf).name, all);
}

}  // namespace
}  // namespace kit
