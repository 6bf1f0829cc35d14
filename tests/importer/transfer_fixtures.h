// Helpers for the import tests: transfer records encoded the way the
// preparation run writes them, and a host that watches display suspension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fake_host.h"
#include "win_abon.h"
#include "win_afrek.h"
#include "win_artik.h"
#include "win_klant.h"
#include "win_ronde.h"

namespace kit::testing {

inline std::size_t RecordSizeOf(const winklant::Record&) { return winklant::kRecordSize; }
inline std::size_t RecordSizeOf(const winabon::Record&) { return winabon::kRecordSize; }
inline std::size_t RecordSizeOf(const winartik::Record&) { return winartik::kRecordSize; }
inline std::size_t RecordSizeOf(const winafrek::Record&) { return winafrek::kRecordSize; }
inline std::size_t RecordSizeOf(const winronde::Record&) { return winronde::kRecordSize; }

// The bytes of each record, ready for TempFolder::WriteFile. Every record is
// encoded into the same buffer, so the room behind a short text keeps what an
// earlier record left there, as in the files the preparation run writes.
template <typename Record>
std::vector<std::vector<std::uint8_t>> TransferRecords(const std::vector<Record>& records) {
  std::vector<std::vector<std::uint8_t>> out;
  if (records.empty()) return out;
  std::vector<std::uint8_t> buffer(RecordSizeOf(records.front()), 0);
  for (const Record& r : records) {
    EncodeInto(r, buffer);  // found by the record's namespace
    out.push_back(buffer);
  }
  return out;
}

}  // namespace kit::testing
