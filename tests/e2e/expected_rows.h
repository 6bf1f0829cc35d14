// What the transfer files lead one to expect of an automatic import, read
// with the transfer decoders alone (none of the import code).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/prep/test_support.h"
#include "transfer/win_afrek.h"

namespace kit::e2e {

using prep::testing::ScratchFolder;

// The records of a transfer file, whole records only.
std::vector<std::vector<std::uint8_t>> TransferRecords(const ScratchFolder& folder,
                                                       const char* file_name,
                                                       std::size_t record_size);

// The rows one automatic import appends, worked out from the transfer files
// alone, in the order the imports append them.
struct ExpectedRows {
  // IdNo of each customer: the positions of the records that hold one.
  std::vector<std::int64_t> customer_ids;
  // IdNo of each article: the positions of the named records.
  std::vector<std::int64_t> part_ids;
  // CusNo and ParNo of each used slot of a record with a customer.
  std::vector<std::pair<std::int64_t, std::int64_t>> subscriptions;
  // The records with a customer.
  std::vector<winafrek::Record> bills;
  // IdNo, CusNo and RoundNo of each accepted record: each round its own
  // block of identifiers, 10 apart.
  std::vector<std::array<std::int64_t, 3>> rounds;
};
ExpectedRows ExpectedFromTransferFiles(const ScratchFolder& kolvander);

// True when a text, compared with `width` blanks byte by byte (a shorter
// text that is the start of the other sorts first), sorts after them.
bool SortsAfterBlanks(const std::string& text, std::size_t width);

}  // namespace kit::e2e
