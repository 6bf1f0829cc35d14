// The legacy layouts at the byte offsets Kolvander uses, and the decoders'
// handling of length bytes that announce more than is read.
#include <gtest/gtest.h>

#include "tests/prep/legacy_bytes.h"

namespace kit::prep::testing {
namespace {

// Raw bytes are checked before decoding, because an encoder and a decoder that shared a wrong
// offset would still read back the right values.
TEST(KlanRecord, PutsEachFieldAtItsOffsetAndReadsItBack) {
  klan::Record c;
  c.name = "Jan";
  c.remark_text = std::string(61, 'r');
  c.bank_no = "000-0000001-01ABCDEF";
  c.language = 'F';
  c.slots[0].par_no = -2;
  c.slots[18].par_no = 300;
  c.slots[18].pattern = "D1111110";
  c.slots[18].once = 150398;
  ByteVector bytes = KlanBytes(c);
  // Day values go straight into the bytes once the record is encoded. They take four bytes each,
  // so day 36159 starts at 1119 + 4 * (36159 - 33996) = 9771 and ends the record.
  klan::PutDaySlot(bytes, 33996, 11);
  klan::PutDaySlot(bytes, 36159, -7);
  ASSERT_EQ(bytes.size(), 9775u);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[248], 61);
  EXPECT_EQ(bytes[323], 20);
  EXPECT_EQ(bytes[344], 'F');
  // -2 is 0xfffe in two bytes, low byte first.
  EXPECT_EQ(bytes[346], 0xfe);
  EXPECT_EQ(bytes[347], 0xff);
  // Each slot field is an array of its own: for slot 18, par_no lies 18 * 2 bytes into its array,
  // once 18 * 4 and pattern 18 * 12.
  EXPECT_EQ(bytes[346 + 36], 0x2c);  // 300 = 0x012c
  EXPECT_EQ(bytes[346 + 37], 0x01);
  EXPECT_EQ(bytes[688 + 72], 0x7e);  // 150398 = 0x00024b7e
  EXPECT_EQ(bytes[764 + 12 * 18], 8);
  EXPECT_EQ(bytes[1119], 11);
  EXPECT_EQ(bytes[9771], 0xf9);
  EXPECT_EQ(bytes[9774], 0xff);

  const klan::Record back = klan::Decode(bytes);
  EXPECT_EQ(back.name, "Jan");
  EXPECT_EQ(back.remark_text, c.remark_text);
  EXPECT_EQ(back.bank_no, "000-0000001-01");  // 14 of the 20 characters are read
  EXPECT_EQ(back.slots[0].par_no, -2);
  EXPECT_EQ(back.slots[18].par_no, 300);
  EXPECT_EQ(back.slots[18].once, 150398);
  EXPECT_EQ(back.slots[18].pattern, "D1111110");
  EXPECT_EQ(klan::GetDaySlot(bytes, 33996), 11);
  EXPECT_EQ(klan::GetDaySlot(bytes, 36159), -7);

  // The decoders of the two passes read their fields as Decode does.
  const klan::Record customer = klan::DecodeCustomerFields(bytes);
  EXPECT_EQ(customer.name, back.name);
  EXPECT_EQ(customer.remark_text, back.remark_text);
  EXPECT_EQ(customer.bank_no, back.bank_no);
  EXPECT_EQ(customer.language, back.language);
  const klan::Record subscriptions = klan::DecodeSubscriptionFields(bytes);
  EXPECT_EQ(subscriptions.name, back.name);
  for (int k = 0; k < klan::kSlots; ++k) {
    EXPECT_EQ(subscriptions.slots[k].par_no, back.slots[k].par_no) << k;
    EXPECT_EQ(subscriptions.slots[k].once, back.slots[k].once) << k;
    EXPECT_EQ(subscriptions.slots[k].pattern, back.slots[k].pattern) << k;
  }
}

TEST(ArtiRecord, HoldsPricesAsSixByteRealsAndVatAsAnUnsignedByte) {
  arti::Record a;
  a.name = "Humo";
  a.price = 1.0;
  a.new_price = -2.0;
  a.pattern = "W4";
  a.from = 10199;
  a.spare[15] = 16;
  a.vat = 200;
  const ByteVector bytes = ArtiBytes(a);
  ASSERT_EQ(bytes.size(), 170u);
  // The first byte is the exponent, biased by 129, and the top bit of the last byte is the sign:
  // 0x81 gives 2^0 = 1.0, and 0x82 with 0x80 at the end gives -(2^1) = -2.0.
  EXPECT_EQ(ByteVector(bytes.begin() + 31, bytes.begin() + 37), (ByteVector{0x81, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ByteVector(bytes.begin() + 37, bytes.begin() + 43),
            (ByteVector{0x82, 0, 0, 0, 0, 0x80}));
  EXPECT_EQ(bytes[47], 2);
  EXPECT_EQ(bytes[59], 0xd7);  // 10199 = 0x27d7, low byte first
  EXPECT_EQ(bytes[60], 0x27);
  EXPECT_EQ(bytes[135], 16);
  EXPECT_EQ(bytes[139], 200);
  const arti::Record back = arti::Decode(bytes);
  EXPECT_EQ(back.price, 1.0);
  EXPECT_EQ(back.new_price, -2.0);
  // Read as a signed byte, 200 would come back as -56.
  EXPECT_EQ(back.vat, 200);
  EXPECT_EQ(back.spare[15], 16);
}

// The seven numbers all differ, so two swapped fields cannot pass unnoticed. The period is stored
// with its full length of 17, and the cut to 15 happens in Decode.
TEST(AfreRecord, KeepsBillNoBeforeInvoiceNoAndReadsFifteenCharactersOfThePeriod) {
  const ByteVector bytes =
      AfreBytes({1, 2, 3, 4, 5, /*bill_no=*/6, /*invoice_no=*/7, "sp", "01/01/99-31/01/99"});
  ASSERT_EQ(bytes.size(), 115u);
  EXPECT_EQ(bytes[20], 6);
  EXPECT_EQ(bytes[24], 7);
  EXPECT_EQ(bytes[52], 2);
  EXPECT_EQ(bytes[68], 17);
  const afre::Record back = afre::Decode(bytes);
  EXPECT_EQ(back.bill_no, 6);
  EXPECT_EQ(back.invoice_no, 7);
  EXPECT_EQ(back.period, "01/01/99-31/01/");
}

// The stored length, 24, is kept apart from the 14 characters read because the conversion needs
// both: a name of 14 blanks is no round, but one of 20 blanks is.
TEST(RondRecord, ReadsTheNameLengthAsStoredButOnlyFourteenCharacters) {
  rond::Record r;
  r.round_name = "Wijk Noord en Zuid samen";
  r.members[0] = 65535;
  r.members[999] = 7;
  const ByteVector bytes = RondBytes(r);
  ASSERT_EQ(bytes.size(), 2034u);
  // Members are unsigned two-byte numbers from offset 34, so member 999 is at 34 + 2 * 999 = 2032,
  // the record's last two bytes.
  EXPECT_EQ(bytes[34], 0xff);
  EXPECT_EQ(bytes[35], 0xff);
  EXPECT_EQ(bytes[2032], 7);
  const rond::Record back = rond::Decode(bytes);
  EXPECT_EQ(back.announced_length, 24);
  EXPECT_EQ(back.round_name, "Wijk Noord en ");
  EXPECT_EQ(back.members[0], 65535);
  EXPECT_EQ(back.members[999], 7);
}

}  // namespace
}  // namespace kit::prep::testing
