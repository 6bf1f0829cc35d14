/*
 * Works out from the raw transfer files which rows an import should append. TransferRecords cuts a
 * file into fixed-size records, the decoders turn them into fields, and ExpectedFromTransferFiles
 * keeps the accepted ones in file order.
 */
#include "tests/e2e/expected_rows.h"

#include <map>

#include "transfer/win_abon.h"
#include "transfer/win_afrek.h"
#include "transfer/win_artik.h"
#include "transfer/win_klant.h"
#include "transfer/win_ronde.h"

namespace kit::e2e {

std::vector<std::vector<std::uint8_t>> TransferRecords(const ScratchFolder& folder,
                                                       const char* file_name,
                                                       std::size_t record_size) {
  // The names carry the DOS separator in front ("\WinKlant.dta").
  std::string name = file_name;
  if (!name.empty() && name.front() == '\\') name.erase(0, 1);
  const prep::testing::ByteVector bytes = prep::testing::ReadWholeFile(folder.File(name));
  std::vector<std::vector<std::uint8_t>> records;
  // An incomplete tail is dropped: 250 bytes at size 100 give two records. record_size must be
  // above 0 or the loop never advances.
  for (std::size_t at = 0; at + record_size <= bytes.size(); at += record_size)
    records.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + record_size));
  return records;
}

bool SortsAfterBlanks(const std::string& text, std::size_t width) {
  const std::string cut = text.substr(0, width);
  // The first byte that isn't a blank decides. It is read as unsigned so that bytes from 0x80 up
  // sort after a blank, while a tab sorts before it.
  for (unsigned char c : cut)
    if (c != ' ') return c > ' ';
  return false;  // blanks only: the start of the blanks, so it sorts first
}

ExpectedRows ExpectedFromTransferFiles(const ScratchFolder& kolvander) {
  ExpectedRows expected;
  // Skipped records advance the position too, so identifiers keep their gaps.
  std::int64_t position = 0;
  for (const auto& rec : TransferRecords(kolvander, winklant::kFileName, winklant::kRecordSize)) {
    const winklant::Record r = winklant::Decode(rec);
    // Name and street are judged as one text, so a street alone is enough.
    if (SortsAfterBlanks(r.name + r.street, 60)) expected.customer_ids.push_back(position);
    ++position;
  }
  position = 0;
  for (const auto& rec : TransferRecords(kolvander, winartik::kFileName, winartik::kRecordSize)) {
    if (SortsAfterBlanks(winartik::Decode(rec).name, 30)) expected.part_ids.push_back(position);
    ++position;
  }
  for (const auto& rec : TransferRecords(kolvander, winabon::kFileName, winabon::kRecordSize)) {
    const winabon::Record r = winabon::Decode(rec);
    if (r.cus_no <= 0) continue;
    for (const winabon::Slot& slot : r.slots)
      if (slot.par_no > 0) expected.subscriptions.emplace_back(r.cus_no, slot.par_no);
  }
  for (const auto& rec : TransferRecords(kolvander, winafrek::kFileName, winafrek::kRecordSize)) {
    const winafrek::Record r = winafrek::Decode(rec);
    if (r.cus_no > 0) expected.bills.push_back(r);
  }
  std::map<std::int32_t, std::int64_t> members;  // per round, 10 for each member so far
  for (const auto& rec : TransferRecords(kolvander, winronde::kFileName, winronde::kRecordSize)) {
    const winronde::Record r = winronde::Decode(rec);
    if (r.cus_no <= 0 || r.round < 1 || r.round > 20) continue;
    members[r.round] += 10;
    // The third accepted member of round 2 gets round_no 3 and identifier 3 * 1000000 + 30 =
    // 3000030.
    const std::int64_t round_no = r.round + 1;
    expected.rounds.push_back({round_no * 1000000 + members[r.round], r.cus_no, round_no});
  }
  return expected;
}

}  // namespace kit::e2e
