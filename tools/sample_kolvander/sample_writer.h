// Writes a plausible Kolvander folder: Klan.dta, Arti.dta, Afre99.dta and
// Rond.dta, the same bytes for the same seed and customer count.
//
// What the sample holds, so that the preparation run and the import meet
// the data they meet in a real shop: record 0 of each file a dummy; blank
// (deleted) customers; texts with leftovers behind them; bank numbers that
// are mostly valid, some wrong, some empty; up to 19 subscriptions per
// customer in every pattern form; holiday dates as DDMMYY numbers, a few of
// them invalid in Hol1Begin only; articles with six-byte real prices, new
// prices with and without a From date, and not-delivered periods;
// settlements with both period notations and some totals 0; rounds with and
// without names.
//
// It never writes a date that ends the import: articles' From, NotFrom and
// NotUntil and the dates of P patterns are valid, as are subscriptions'
// Hol1End, Hol2Begin, Hol2End and Once (or 0).
#pragma once

#include <cstdint>
#include <string>

namespace kit::sample {

struct SampleCounts {
  std::int64_t customers = 0;  // records of Klan.dta after record 0
  std::int64_t articles = 0;   // records of Arti.dta after record 0
  std::int64_t settlements = 0;
  std::int64_t rounds = 0;
};

// Creates folder and its missing parents if needed (MakeFolder). Throws
// std::runtime_error naming the folder or file and the reason when it cannot
// be made or written.
SampleCounts WriteSampleFolder(const std::string& folder, std::int64_t customers,
                               std::uint64_t seed);

}  // namespace kit::sample
