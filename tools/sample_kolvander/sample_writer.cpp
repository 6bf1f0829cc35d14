/*
 * Writes four data files of invented articles, customers, settlements and rounds into one folder,
 * each starting with a dummy record 0 so that the real records count from 1. Each writer fills a
 * record struct from random draws, encodes it into a buffer reused for the whole file and appends
 * that buffer through OutputFile. One Random runs through the writers in turn, so an added,
 * dropped or reordered draw can change the bytes of everything after it, later files included.
 * Customers have to be written before settlements and rounds, because they fill the list of blank
 * customer numbers that both of those read.
 */
#include "tools/sample_kolvander/sample_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "prep/legacy_afre.h"
#include "prep/legacy_arti.h"
#include "prep/legacy_klan.h"
#include "prep/legacy_rond.h"
#include "tools/sample_kolvander/sample_data.h"
#include "transfer/file_names.h"
#include "transfer/record_kind_rows.h"

namespace kit::sample {

namespace {

// Whole records through a large stdio buffer: the sample is written in one
// sweep, so there is nothing to gain from writing each record at once.
class OutputFile {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) {
#ifdef _WIN32
    // A name the kit holds is UTF-8 on Windows, which fopen would read in the
    // ANSI code page.
    file_ = ::_wfopen(FileSystemPath(path_).c_str(), L"wb");
#else
    file_ = std::fopen(path_.c_str(), "wb");
#endif
    if (file_ == nullptr) Fail();
    // The buffer (1 << 20 = 1,048,576 bytes, allocated by the library) has to be set before the
    // first read or write on the stream.
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  }
  // Still has a file to close only when an exception left the writer before Close. An error is
  // ignored here, so the normal path must end with Close to learn of it.
  ~OutputFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  // A copy would hold the same FILE pointer and close it a second time.
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(Bytes record) {
    if (std::fwrite(record.data(), 1, record.size(), file_) != record.size()) Fail();
  }
  // Flushes what is still buffered, so a full disk may show up only here and not in Write. The
  // pointer is cleared before the check because fclose ends the stream even when it fails; the
  // destructor must not close it again.
  void Close() {
    const int rc = std::fclose(file_);
    file_ = nullptr;
    if (rc != 0) Fail();
  }

 private:
  // Reads errno, so it has to be called directly after the call that failed.
  [[noreturn]] void Fail() {
    throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(errno));
  }
  std::string path_;
  std::FILE* file_ = nullptr;
};

std::string Join(const std::filesystem::path& folder, const char* dos_suffix) {
  // With its backslash the suffix would count as a rooted path on Windows and replace the folder
  // instead of extending it.
  return FileNameText(folder / (dos_suffix + 1));  // the suffix begins with a backslash
}

std::string PatternFor(Random& random, char form) {
  switch (form) {
    case 'D':
      return DailyPattern(random);
    case 'W':
      return WeeklyPattern(random);
    case 'M':
      return MonthlyPattern(random);
    // Form 'P' lands here, as would a letter the other cases do not list.
    default:
      return PeriodicPattern(random);
  }
}

constexpr std::array<const char*, 10> kRemarks = {"Sleutel onder de mat",
                                                  "Niet bellen na 20u",
                                                  "Krant in brievenbus achteraan",
                                                  "Hond in de tuin!",
                                                  "Betaalt bij de winkel",
                                                  "Op vakantie: bij de buren afgeven",
                                                  "Achterdeur via de garage",
                                                  "Gaat per kwartaal betalen, zie afrekening",
                                                  "Tweede bus rechts",
                                                  "Geen reclame"};

constexpr std::array<const char*, 6> kTitles = {"Dhr.", "Mevr.", "Fam.", "Mej.", "Dr.", ""};

// Articles: record 0 is a dummy, one record in the middle was deleted.
std::int64_t WriteParts(const std::filesystem::path& folder, Random& random) {
  OutputFile out(Join(folder, LegacyFileOf(RecordKind::kParts)));
  std::array<std::uint8_t, arti::kRecordSize> buffer{};
  arti::Record dummy;
  arti::EncodeInto(dummy, buffer);
  out.Write(buffer);
  // 36 / 2 = 18, so kParts[18] is left out, which is record 19 behind the dummy. An empty record
  // is still written in its place, so the numbers of the articles after it do not shift.
  const std::size_t deleted = kParts.size() / 2;
  for (std::size_t i = 0; i < kParts.size(); ++i) {
    const PartKind& kind = kParts[i];
    arti::Record a;
    if (i != deleted) {
      a.name = kind.name;
      a.price = kind.price_francs + (random.Percent(20) ? 0.5 : 0.0);
      a.pattern = PatternFor(random, kind.form);
      // The second draw happens only when the first fails: 85% get 6, and the other 15% split
      // evenly into 7.5% with 21 and 7.5% with 0.
      a.vat = static_cast<std::uint8_t>(random.Percent(85) ? 6 : random.Percent(50) ? 21 : 0);
      a.on_holidays = random.Percent(30) ? 1 : 0;
      if (random.Percent(35)) {
        a.new_price = a.price + random.Between(1, 10);
        // Most coming prices hold from a date; some lack it (the check empties them).
        if (random.Percent(80)) a.from = RandomDate(random, 99, 99).ddmmyy();
      } else if (random.Percent(5)) {
        a.from = RandomDate(random, 98, 99).ddmmyy();  // a From without a new price
      }
      if (random.Percent(20)) {
        const Date from = RandomDate(random, 98, 99);
        a.not_from = from.ddmmyy();
        // Mostly a period, sometimes only its start (the check removes it).
        if (random.Percent(85)) a.not_until = AddDays(from, random.Between(7, 60)).ddmmyy();
      }
      // The right side of an assignment is evaluated first (since C++17), so the amount is drawn
      // before the index. Splitting the line the other way round would change the sample for a
      // given seed.
      if (random.Percent(15)) a.spare[random.Below(arti::kSpares)] = random.Between(1, 500);
    }
    arti::EncodeInto(a, buffer);
    out.Write(buffer);
  }
  out.Close();
  // Counts the deleted article but not the dummy: 36 for the 37 records written.
  return static_cast<std::int64_t>(kParts.size());
}

void FillSubscriptions(Random& random, klan::Record& c) {
  int count;
  // The bounds add up: 10% have no subscription, 40% one, 25% two, 20% three to five, 4% six to
  // eighteen and 1% fill every slot.
  const int roll = random.Below(100);
  if (roll < 10)
    count = 0;
  else if (roll < 50)
    count = 1;
  else if (roll < 75)
    count = 2;
  else if (roll < 95)
    count = random.Between(3, 5);
  else if (roll < 99)
    count = random.Between(6, 18);
  else
    count = klan::kSlots;
  // n counts subscriptions and k the slots they go to; a gap moves only k. The loop also stops
  // when the slots run out, so gaps can cost subscriptions: with 19 slots, 18 wanted and two gaps,
  // 17 are stored.
  int k = 0;
  for (int n = 0; n < count && k < klan::kSlots; ++n, ++k) {
    if (random.Percent(5) && k + 1 < klan::kSlots && count < klan::kSlots)
      ++k;  // a gap left by a stop
    klan::Slot& s = c.slots[k];
    // An article number is a record number in the articles file, so article 1 is kParts[0]. The
    // deleted article can be drawn too, which gives subscriptions to an article whose record is
    // empty.
    const int article = random.Between(1, static_cast<int>(kParts.size()));
    s.par_no = static_cast<std::int16_t>(article);
    s.pattern = PatternFor(random, kParts[static_cast<std::size_t>(article - 1)].form);
    if (random.Percent(20)) {
      const Date begin = RandomDate(random, 98, 99);
      // Only the stored begin is replaced. The end is still reckoned from the valid date drawn
      // above, so it stays a real date.
      s.hol1_begin = random.Percent(4) ? random.Pick(kInvalidHolidayBegins) : begin.ddmmyy();
      s.hol1_end = AddDays(begin, random.Between(5, 25)).ddmmyy();
    }
    if (random.Percent(8)) {
      const Date begin = RandomDate(random, 98, 99);
      s.hol2_begin = begin.ddmmyy();
      // One in ten second holidays keeps its begin without an end.
      if (random.Percent(90)) s.hol2_end = AddDays(begin, random.Between(3, 20)).ddmmyy();
    }
    if (random.Percent(3)) s.once = RandomDate(random, 98, 99).ddmmyy();
  }
}

// Works on the raw buffer and not through klan::Record. The day slots run to the end of the record
// and are cleared first, since the buffer still holds the amounts of the customer before.
void FillDaySlots(Random& random, MutableBytes rec) {
  std::fill(rec.begin() + klan::kDaySlots, rec.end(), 0);
  const int roll = random.Below(100);
  if (roll < 8) return;  // never billed in these years
  if (roll < 10) {
    klan::PutDaySlot(rec, klan::kLastDay, random.Between(1, 500));  // a day the scan skips
    return;
  }
  std::int32_t last;
  if (roll < 20)
    last = klan::kLastDay - 1;
  else
    last = random.Between(klan::kLastDay - 400, klan::kLastDay - 1);
  const int step = random.Percent(70) ? 30 : 7;
  // Goes back 60 to 2000 days, but not before kFirstDay. Counting down from last makes sure that
  // last itself gets an amount: 60 days back in steps of 30 fills last, last - 30 and last - 60.
  const std::int32_t first = std::max(klan::kFirstDay, last - random.Between(60, 2000));
  for (std::int32_t day = last; day >= first; day -= step)
    klan::PutDaySlot(rec, day, random.Between(30, 3000));
  if (random.Percent(5))  // a credit after the last bill
    klan::PutDaySlot(rec, std::min(last + 3, klan::kLastDay), -random.Between(30, 300));
}

// Sets blank to customers + 1 entries indexed by customer number, true for each customer without a
// real name. Blank customers keep their record, so a number stays equal to the record's position,
// and they are included in the count returned.
std::int64_t WriteCustomers(const std::filesystem::path& folder, std::int64_t customers,
                            Random& random, std::vector<bool>& blank) {
  OutputFile out(Join(folder, LegacyFileOf(RecordKind::kCustomers)));
  // One buffer for every record, as Kolvander keeps it: a shorter text leaves
  // the characters of an earlier customer behind it.
  std::vector<std::uint8_t> buffer(klan::kRecordSize, 0);
  klan::Record dummy;
  klan::EncodeInto(dummy, buffer);
  out.Write(buffer);
  blank.assign(static_cast<std::size_t>(customers) + 1, false);
  blank[0] = true;
  for (std::int64_t n = 1; n <= customers; ++n) {
    // A fresh struct for each customer: anything carried over from an earlier one comes from the
    // buffer alone.
    klan::Record c;
    if (random.Percent(3)) {
      blank[static_cast<std::size_t>(n)] = true;
      // A blank customer has either an empty name or one made only of spaces, so a reader meets
      // both forms.
      if (random.Percent(30))
        c.name = std::string(static_cast<std::size_t>(random.Between(1, 25)), ' ');
    } else {
      c.name = CustomerName(random);
      c.street = StreetAddress(random);
      const std::string_view town = Town(random);
      c.town = std::string(town);
      if (random.Percent(75)) c.phone = Phone(random, town);
      if (random.Percent(10))
        c.line2 = random.Percent(50) ? "p/a " + CustomerName(random) : "bus 2 ";
      if (random.Percent(25)) {
        c.remark_text = random.Pick(kRemarks);
        // These spaces are part of the text itself, unlike the leftovers behind it.
        if (random.Percent(40))
          c.remark_text += std::string(static_cast<std::size_t>(random.Between(1, 8)), ' ');
      }
      if (random.Percent(5)) c.line6 = "Gsm 0475/" + std::to_string(random.Between(100000, 999999));
      if (random.Percent(10)) c.note = random.Percent(50) ? "Betaalt per kwartaal" : "Nieuwe klant";
      c.title = random.Pick(kTitles);
      // 80% get a valid number, 8% one made as not valid and the remaining 12% none.
      const int bank_roll = random.Below(100);
      if (bank_roll < 80)
        c.bank_no = BankNumber(random, true);
      else if (bank_roll < 88)
        c.bank_no = BankNumber(random, false);
      c.language = random.Percent(95) ? 'N' : 'F';
      FillSubscriptions(random, c);
    }
    // Runs for blank customers as well, so a deleted customer can still have billed days.
    FillDaySlots(random, buffer);
    // Bytes the preparation run does not read hold whatever Kolvander left there.
    if (random.Percent(10))
      buffer[klan::kNotRead +
             static_cast<std::size_t>(random.Below(static_cast<int>(klan::kNotReadSize)))] =
          static_cast<std::uint8_t>(random.Below(256));
    klan::EncodeInto(c, buffer);
    out.Write(buffer);
  }
  out.Close();
  return customers;
}

// Gives each customer that is not blank 0 to 3 settlements, in order of customer number. The
// result leaves out record 0.
std::int64_t WriteBills(const std::filesystem::path& folder, std::int64_t customers,
                        const std::vector<bool>& blank, Random& random) {
  OutputFile out(Join(folder, LegacyFileOf(RecordKind::kBills)));
  std::array<std::uint8_t, afre::kRecordSize> buffer{};
  afre::Record dummy;
  dummy.total = 1;  // record 0 is no settlement, whatever it holds
  dummy.period = "dummy";
  afre::EncodeInto(dummy, buffer);
  out.Write(buffer);
  std::int64_t written = 0;
  // Raised before use, so the first bill is 1001 and the first invoice 5001. Only 30% of the
  // settlements take an invoice number, so the two series drift apart.
  std::int32_t bill_no = 1000, invoice_no = 5000;
  for (std::int64_t n = 1; n <= customers; ++n) {
    if (blank[static_cast<std::size_t>(n)]) continue;
    const int bills = random.Below(4);
    for (int b = 0; b < bills; ++b) {
      afre::Record s;
      s.cus_no = static_cast<std::int32_t>(n);
      const int month = random.Between(1, 12);
      const int yy = random.Percent(70) ? 99 : 98;
      // Settlements are dated on the last day of their month: February 1999 gives 28 * 10000 + 2 *
      // 100 + 99 = 280299.
      s.date = Ddmmyy(DaysInMonth(month, yy), month, yy);
      const int total_roll = random.Below(100);
      // 5% are zero, 2% negative and 93% between 100 and 4000.
      s.total = total_roll < 5   ? 0
                : total_roll < 7 ? -random.Between(30, 500)
                                 : random.Between(100, 4000);
      if (random.Percent(70)) {
        // A settlement is paid in full, 1 to 20 days after its date, or not at all.
        s.paid = s.total;
        s.on = AddDays({DaysInMonth(month, yy), month, yy}, random.Between(1, 20)).ddmmyy();
      }
      s.bill_no = ++bill_no;
      if (random.Percent(30)) s.invoice_no = ++invoice_no;
      if (random.Percent(20)) s.spare = random.Percent(50) ? "kwartaal" : "maand";
      // February 1999 becomes 010299280299 or, with separators, 01/02/99-280299: 12 or 15
      // characters, so 24 bytes leave room for the closing zero.
      char period[24];
      if (random.Percent(60))
        std::snprintf(period, sizeof period, "01%02d%02d%02d%02d%02d", month, yy,
                      DaysInMonth(month, yy), month, yy);
      else  // with separators, within the 15 characters that plinda passes on
        std::snprintf(period, sizeof period, "01/%02d/%02d-%02d%02d%02d", month, yy,
                      DaysInMonth(month, yy), month, yy);
      s.period = period;
      afre::EncodeInto(s, buffer);
      out.Write(buffer);
      ++written;
    }
  }
  out.Close();
  return written;
}

// WriteRounds indexes this with r - 1, so it needs at least as many names as the upper limit of 20
// rounds there.
constexpr std::array<const char*, 20> kRoundNames = {
    "Centrum",   "Wijk Noord", "Wijk Zuid",   "Dorp",      "Stationswijk", "Kouter",   "Heide",
    "Molenwijk", "Ronde 9",    "Kerkwijk",    "Industrie", "Zandberg",     "Veldkant", "Bos",
    "Ronde 15",  "Markt",      "Nieuwe wijk", "Buiten",    "Zaterdag",     "Reserve"};

// Deals out the customers that are not blank in ascending order. next carries on from one round to
// the following one and never goes back, so a customer is in at most one round.
std::int64_t WriteRounds(const std::filesystem::path& folder, std::int64_t customers,
                         const std::vector<bool>& blank, Random& random) {
  OutputFile out(Join(folder, LegacyFileOf(RecordKind::kRounds)));
  std::array<std::uint8_t, rond::kRecordSize> buffer{};
  rond::Record dummy;
  dummy.round_name = "Dummy";
  dummy.members[0] = 1;  // record 0 is no round, whatever it holds
  rond::EncodeInto(dummy, buffer);
  out.Write(buffer);
  // 2100 customers give 2100 / 700 + 2 = 5 rounds; from 12,600 customers on it stays at 20. With
  // only 3 rounds unnamed is 0, which matches no round, so all of them keep a name.
  const int rounds = static_cast<int>(std::clamp<std::int64_t>(customers / 700 + 2, 3, 20));
  // One round was given up: no name, but its members are still there.
  const int unnamed = rounds >= 4 ? 3 : 0;
  std::int64_t next = 1;
  // Members are stored as 16-bit numbers, so customers above 65535 are put in no round.
  const std::int64_t last_member = std::min<std::int64_t>(customers, 65535);
  for (int r = 1; r <= rounds; ++r) {
    rond::Record round;
    round.round_name =
        r == unnamed ? (random.Percent(50) ? "" : "              ") : kRoundNames[r - 1];
    // An even share rounded up, plus up to 20 slots to make up for those left empty: 2100
    // customers over 5 rounds give 420 to 440, if kMemberSlots allows it. Customers still left
    // after the last round stay without one.
    const int wanted = static_cast<int>(std::min<std::int64_t>(
        rond::kMemberSlots, (last_member + rounds - 1) / rounds + random.Between(0, 20)));
    for (int k = 0; k < wanted && next <= last_member; ++k) {
      // Uses up slot k without moving next, so the customer goes to a later slot.
      if (random.Percent(3)) continue;  // a slot left empty
      while (next <= last_member && blank[static_cast<std::size_t>(next)]) ++next;
      // The search for a customer that is not blank can run past the last one. Without this check
      // a number with no customer would be stored, and 65536 would wrap to 0.
      if (next > last_member) break;
      round.members[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(next++);
    }
    rond::EncodeInto(round, buffer);
    out.Write(buffer);
  }
  out.Close();
  return rounds;
}

}  // namespace

SampleCounts WriteSampleFolder(const std::string& folder_name, std::int64_t customers,
                               std::uint64_t seed) {
  const std::filesystem::path folder = FileSystemPath(folder_name);
  // MakeFolder returns the reason for a failure, and an empty text when the folder is there.
  if (const std::string reason = MakeFolder(folder); !reason.empty())
    throw std::runtime_error("cannot create the folder " + folder_name + ": " + reason);
  Random random(seed);
  SampleCounts counts;
  // Filled by WriteCustomers and read by the two writers after it, which index it up to the same
  // customer count.
  std::vector<bool> blank;
  counts.articles = WriteParts(folder, random);
  counts.customers = WriteCustomers(folder, customers, random, blank);
  counts.settlements = WriteBills(folder, customers, blank, random);
  counts.rounds = WriteRounds(folder, customers, blank, random);
  return counts;
}

}  // namespace kit::sample
