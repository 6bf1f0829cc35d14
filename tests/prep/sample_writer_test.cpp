// The sample-data writer: the same folder for the same seed, and nothing in
// it that would stop the import with a date error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "prep/record_conversion.h"
#include "tests/prep/legacy_bytes.h"
#include "tests/prep/test_support.h"

namespace kit::prep::testing {
namespace {

namespace fs = std::filesystem;

// Both paths are macros that the build must define. The tests start these programs as child
// processes and judge them by exit code, output and files.
const std::string kSampleWriter = SAMPLE_WRITER_PATH;
const std::string kPlinda = PLINDA_PATH;

bool IsCalendarDate(int day, int month, int yy) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked first because month - 1 indexes kDays below.
  if (month < 1 || month > 12 || day < 1) return false;
  // Year 0 is 1900, which was no leap year although 0 % 4 is 0: 290200 is refused, 290296 is
  // accepted.
  const bool leap = yy % 4 == 0 && yy != 0;  // years are 19yy
  return day <= (month == 2 && leap ? 29 : kDays[month - 1]);
}

// A DDMMYY number that the import reads as a date: five or six digits
// forming a real day of the 1900s.
bool IsValidDdmmyy(std::int32_t n) {
  // Five digits are a day below 10 whose leading zero is lost in the number: 10299 splits into day
  // 1, month 2, year 99. Below 10000 the day would be 0.
  if (n < 10000 || n > 999999) return false;
  return IsCalendarDate(n / 10000, n / 100 % 100, n % 100);
}

// Zero and negative numbers count as no date, so a positive number must be a real day.
bool NoDateOrValid(std::int32_t n) { return n <= 0 || IsValidDdmmyy(n); }

// The date of a P pattern: six digits after the first number.
bool PeriodicDateValid(const std::string& pattern) {
  std::string digits_after;
  // Index 0 is the letter. The two loops step over the spaces and the first number, so that its
  // digits do not join those of the date: "P 14 010299" leaves 010299.
  std::size_t i = 1;
  while (i < pattern.size() && pattern[i] == ' ') ++i;
  while (i < pattern.size() && pattern[i] != ' ') ++i;
  for (; i < pattern.size(); ++i)
    if (pattern[i] >= '0' && pattern[i] <= '9') digits_after += pattern[i];
  if (digits_after.size() != 6) return true;  // no date in it
  // stoi reads decimal and drops a leading zero, so 010299 becomes 10299, the five-digit form that
  // IsValidDdmmyy accepts.
  return IsValidDdmmyy(std::stoi(digits_after));
}

// Drops everything but digits, then wants ten digits and two check digits that equal the ten
// modulo 97. A remainder of 0 may be written as 97: 0000000100 goes with 03, and 0000000097 with
// 97.
bool BankNumberValid(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.size() != 12) return false;
  // Ten digits can exceed a 32-bit int, hence stoll.
  const long long first_ten = std::stoll(digits.substr(0, 10));
  int check = std::stoi(digits.substr(10, 2));
  if (check == 97) check = 0;
  return first_ten % 97 == check;
}

// Cuts a file into records of size bytes and decodes them in file order, so that an index in the
// result is the record number. A partial record at the end fails the expectation and is left out
// of the result.
template <typename Record>
std::vector<Record> DecodeAll(const std::string& path, std::size_t size, Record (*decode)(Bytes)) {
  const ByteVector bytes = ReadWholeFile(path);
  EXPECT_EQ(bytes.size() % size, 0u) << path;
  std::vector<Record> records;
  for (std::size_t at = 0; at + size <= bytes.size(); at += size)
    records.push_back(decode(Bytes(bytes).subspan(at, size)));
  return records;
}

// The tests of this suite share one folder, written once with 2000 customers and seed 42. The
// plinda test adds its output files there, while the others read just the files of the sample
// writer, so the order of the tests does not matter.
class SampleWriterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Held by pointer so that the folder is made when the suite starts and removed from disk by
    // the delete when it ends.
    folder_ = new ScratchFolder("sample");
    const ProcessResult run =
        RunProgram(kSampleWriter, {folder_->path().string(), "2000", "42"}, "");
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
  static void TearDownTestSuite() { delete folder_; }
  static ScratchFolder* folder_;
};

ScratchFolder* SampleWriterTest::folder_ = nullptr;

TEST_F(SampleWriterTest, WritesTheSameFolderForTheSameSeedAndAnotherForAnother) {
  ScratchFolder again("sample_again"), other("sample_other");
  ASSERT_EQ(RunProgram(kSampleWriter, {again.path().string(), "2000", "42"}, "").exit_code, 0);
  ASSERT_EQ(RunProgram(kSampleWriter, {other.path().string(), "2000", "43"}, "").exit_code, 0);
  for (const char* name : {"Klan.dta", "Arti.dta", "Afre99.dta", "Rond.dta"}) {
    EXPECT_EQ(ReadWholeFile(folder_->File(name)), ReadWholeFile(again.File(name))) << name;
  }
  // One differing file is enough to show that the seed has an effect.
  EXPECT_NE(ReadWholeFile(folder_->File("Klan.dta")), ReadWholeFile(other.File("Klan.dta")));
}

TEST_F(SampleWriterTest, HoldsOnlyDatesThatTheImportCanReadWhereItWouldStop) {
  for (const arti::Record& a :
       DecodeAll(folder_->File("Arti.dta"), arti::kRecordSize, &arti::Decode)) {
    EXPECT_TRUE(NoDateOrValid(a.from)) << a.name << " " << a.from;
    EXPECT_TRUE(NoDateOrValid(a.not_from)) << a.name << " " << a.not_from;
    EXPECT_TRUE(NoDateOrValid(a.not_until)) << a.name << " " << a.not_until;
    if (!a.pattern.empty() && a.pattern[0] == 'P') {
      EXPECT_TRUE(PeriodicDateValid(a.pattern)) << a.pattern;
    }
    if (!a.pattern.empty() && a.pattern[0] == 'W') {
      // An ASSERT, because the next line reads the second character.
      ASSERT_GE(a.pattern.size(), 2u);
      EXPECT_TRUE(a.pattern[1] >= '1' && a.pattern[1] <= '7') << a.pattern;
    }
  }
  // Hol1Begin is the one slot date that may be invalid here. Bad values are counted, not refused,
  // because the sample must hold at least one to exercise their replacement.
  int invalid_hol1_begin = 0;
  for (const klan::Record& c :
       DecodeAll(folder_->File("Klan.dta"), klan::kRecordSize, &klan::Decode)) {
    for (const klan::Slot& s : c.slots) {
      EXPECT_TRUE(NoDateOrValid(s.hol1_end)) << s.hol1_end;
      EXPECT_TRUE(NoDateOrValid(s.hol2_begin)) << s.hol2_begin;
      EXPECT_TRUE(NoDateOrValid(s.hol2_end)) << s.hol2_end;
      EXPECT_TRUE(NoDateOrValid(s.once)) << s.once;
      if (!NoDateOrValid(s.hol1_begin)) ++invalid_hol1_begin;
      if (!s.pattern.empty() && s.pattern[0] == 'P') {
        EXPECT_TRUE(PeriodicDateValid(s.pattern)) << s.pattern;
      }
    }
  }
  EXPECT_GT(invalid_hol1_begin, 0) << "the replacement of Hol1Begin is never met";
}

TEST_F(SampleWriterTest, HoldsTheCasesThatTheRunAndTheImportMeetInAShop) {
  const auto customers = DecodeAll(folder_->File("Klan.dta"), klan::kRecordSize, &klan::Decode);
  ASSERT_EQ(customers.size(), 2001u);  // record 0 and 2000 customers
  int blank = 0, valid_bank = 0, wrong_bank = 0, no_bank = 0, full = 0;
  std::set<std::string> forms;
  // Counting starts at 1 because record 0 is no customer. The settlements and rounds below skip
  // their record 0 in the same way.
  for (std::size_t n = 1; n < customers.size(); ++n) {
    const klan::Record& c = customers[n];
    if (!SubscriptionsTransferred(c)) ++blank;
    if (c.bank_no.empty())
      ++no_bank;
    else if (BankNumberValid(c.bank_no))
      ++valid_bank;
    else
      ++wrong_bank;
    int used = 0;
    for (const klan::Slot& s : c.slots) {
      // A par_no of 0 marks an unused slot, whose pattern is not looked at.
      if (s.par_no == 0) continue;
      ++used;
      // A D pattern keeps its letter and seven digits, so that D1111110 and D1111120 count as
      // different forms. The other patterns are cut to their letter.
      forms.insert(s.pattern.substr(0, s.pattern[0] == 'D' ? 8 : 1));
    }
    if (used == klan::kSlots) ++full;
  }
  EXPECT_GT(blank, 0);
  EXPECT_GT(full, 0);
  // Wrong numbers must occur but stay rare: with 10 wrong ones, at least 51 must be valid.
  EXPECT_GT(valid_bank, 5 * wrong_bank);
  EXPECT_GT(wrong_bank, 0);
  EXPECT_GT(no_bank, 0);
  for (const char* form : {"D1111110", "D1111120", "W", "M", "P"})
    EXPECT_EQ(forms.count(form), 1u) << form;

  const auto settlements = DecodeAll(folder_->File("Afre99.dta"), afre::kRecordSize, &afre::Decode);
  int zero_totals = 0, slashed_periods = 0;
  for (std::size_t i = 1; i < settlements.size(); ++i) {
    if (settlements[i].total == 0) ++zero_totals;
    if (settlements[i].period.find('/') != std::string::npos) ++slashed_periods;
  }
  EXPECT_GT(zero_totals, 0);
  EXPECT_GT(slashed_periods, 0);

  const auto rounds = DecodeAll(folder_->File("Rond.dta"), rond::kRecordSize, &rond::Decode);
  int named = 0, unnamed_with_members = 0;
  // Rounds are split by RoundTransferred. Among those it turns down, exactly one must still have a
  // member, which is the case of customers in a round that is not taken over.
  for (std::size_t i = 1; i < rounds.size(); ++i) {
    if (RoundTransferred(rounds[i]))
      ++named;
    else if (std::any_of(rounds[i].members.begin(), rounds[i].members.end(),
                         [](std::uint16_t m) { return m != 0; }))
      ++unnamed_with_members;
  }
  EXPECT_GT(named, 1);
  EXPECT_EQ(unnamed_with_members, 1);
  // Record 0 and 20 rounds make 21 records at most.
  EXPECT_LE(rounds.size(), 21u);  // the import takes rounds 1 to 20
}

TEST_F(SampleWriterTest, IsPreparedByPlindaToTheEnd) {
  // plinda gets no arguments here: it reads the folder from standard input, ended by a newline.
  const ProcessResult run = RunProgram(kPlinda, {}, folder_->path().string() + "\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The output has as many records as Klan.dta, so record 0 and the blank customers keep their
  // places and record numbers stay the same.
  EXPECT_EQ(fs::file_size(folder_->File("WinKlant.dta")), 2001 * winklant::kRecordSize);
  EXPECT_GT(fs::file_size(folder_->File("WinRonde.dta")), 0u);
}

// No seed is passed in this test, so it also shows that the seed may be left out.
TEST(SampleWriterFolder, IsMadeWithItsMissingParentsOrNamedWithWhyNot) {
  ScratchFolder scratch("sample_folder");
  const std::string shop = FileNameText(scratch.path() / "shops" / "new");
  const ProcessResult made = RunProgram(kSampleWriter, {shop, "3"}, "");
  EXPECT_EQ(made.exit_code, 0) << made.err;
  EXPECT_TRUE(fs::is_regular_file(scratch.path() / "shops" / "new" / "Rond.dta"));

  // A regular file stands where a parent folder is needed. This fails for root too, whom a folder
  // without write permission would not stop.
  WriteWholeFile(scratch.File("taken"), {'x'});
  const std::string under_a_file = scratch.File("taken") + "/new";
  const ProcessResult refused = RunProgram(kSampleWriter, {under_a_file, "3"}, "");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err,
            "kolvander-sample: cannot create the folder " + under_a_file + ": Not a directory\n");
}

TEST(SampleWriterArguments, AreCheckedWithAUsageErrorThatNamesTheWrongOne) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"/tmp", "many"}, "CUSTOMERS must be a whole number from 0 to 1000000: many"},
      {{"/tmp", "-1"}, "CUSTOMERS must be a whole number from 0 to 1000000: -1"},
      {{"/tmp", "1000001"}, "CUSTOMERS must be a whole number from 0 to 1000000: 1000001"},
      {{"/tmp", "5", "x"}, "SEED must be a whole number: x"},
      {{"/tmp"}, "the FOLDER and the number of CUSTOMERS are needed"},
      {{"/tmp", "5", "1", "extra"}, "too many arguments: extra"},
  };
  // Standard error is compared in full, with the hint about --help, and standard output must stay
  // empty.
  for (const Case& c : cases) {
    const ProcessResult run = RunProgram(kSampleWriter, c.args, "");
    EXPECT_EQ(run.exit_code, 1) << c.error;
    EXPECT_EQ(run.err, "kolvander-sample: " + c.error +
                           "\nTry 'kolvander-sample --help' for more information.\n");
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace kit::prep::testing
