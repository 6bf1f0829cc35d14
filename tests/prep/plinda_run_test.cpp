// Runs the real plinda on small Kolvander folders, answering its prompt on
// standard input, and compares the five transfer files byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "prep/preparation_run.h"
#include "prep/run_time_error.h"
#include "tests/prep/legacy_bytes.h"
#include "tests/prep/test_support.h"
#include "transfer/win_abon.h"
#include "transfer/win_afrek.h"
#include "transfer/win_artik.h"
#include "transfer/win_klant.h"
#include "transfer/win_ronde.h"

namespace kit::prep::testing {
namespace {

namespace fs = std::filesystem;

// The build has to define PLINDA_PATH; the tests start that program as a process of its own.
const std::string kPlinda = PLINDA_PATH;

using ExpectedWinKlant =
    ExpectedTransferFile<winklant::Record, winklant::kRecordSize, &winklant::EncodeInto>;
using ExpectedWinAbon =
    ExpectedTransferFile<winabon::Record, winabon::kRecordSize, &winabon::EncodeInto>;
using ExpectedWinArtik =
    ExpectedTransferFile<winartik::Record, winartik::kRecordSize, &winartik::EncodeInto>;
using ExpectedWinAfrek =
    ExpectedTransferFile<winafrek::Record, winafrek::kRecordSize, &winafrek::EncodeInto>;
using ExpectedWinRonde =
    ExpectedTransferFile<winronde::Record, winronde::kRecordSize, &winronde::EncodeInto>;

// The whole text shown before the folder is read: a run whose input ends at once must print
// exactly this and no more.
const char* const kDialogue =
    "Enkel voor gebuik met Kolvander v2.4x!\n"
    "Gegevens uit Kolvander behandelen zodat ze\n"
    "kunnen geimporteerd worden in Mardo voor Windows\n"
    "\n"
    "Druk op CRTL+Break om te onderbreken of\n"
    "geef het path op waar Kolvander zich bevindt (bijv. C:\\ZARP\\) \n"
    "\n";

// In the order of the passes. An index into this array also selects the record size, the expected
// bytes and, in the cases below, the pass at which a run stops.
const char* const kTransferNames[] = {"WinKlant.dta", "WinAbon.dta", "WinArtik.dta", "WinAfrek.dta",
                                      "WinRonde.dta"};
const std::size_t kTransferSizes[] = {winklant::kRecordSize, winabon::kRecordSize,
                                      winartik::kRecordSize, winafrek::kRecordSize,
                                      winronde::kRecordSize};

// A customer record with the given DaySlots values.
ByteVector KlanBytesWithDays(const klan::Record& customer,
                             std::initializer_list<std::pair<std::int32_t, std::int32_t>> days) {
  // Days that are not listed keep the zero from KlanBytes, which counts as not billed.
  ByteVector bytes = KlanBytes(customer);
  for (const auto& [day, value] : days) klan::PutDaySlot(bytes, day, value);
  return bytes;
}

// Overwrites bytes of an encoded record, for stored forms that the test wants bit by bit. The copy
// doesn't lengthen the record, so offset and bytes must lie within it.
void PutBytes(ByteVector& record, std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Writes the four legacy files of the main fixture and knows the transfer
// files that a run must make of them.
struct MainFixture {
  // Writes the input and builds the expectation side by side. The folder isn't kept, so the checks
  // take it again, and it may be another one than the legacy files were written to.
  explicit MainFixture(const ScratchFolder& folder) {
    WriteCustomers(folder);
    WriteParts(folder);
    WriteBills(folder);
    WriteRounds(folder);
  }

  // Each of the nine records gets a WinKlant record, but only those whose name passes the name
  // test get a WinAbon record: 0, 1, 3, 4, 5 and 7. The order of the Add calls must follow the
  // order of the records, because the expected bytes of one record show through in the next.
  void WriteCustomers(const ScratchFolder& folder) {
    std::vector<ByteVector> records;
    klan::Record c;  // 0: record 0 is a customer like any other
    c.name = "ABCDE";
    c.street = "Kerkstraat 1";
    c.town = "9000 Gent";
    c.phone = "09/223 45 67";
    c.line6 = "zes";
    c.line7 = "zeven";
    c.note = "bel eerst";
    // The two remark parts lose the blanks at their ends and are then joined: "AB  " and "CD "
    // give "ABCD".
    c.remark_text = "AB  ";
    c.line2 = "CD ";
    c.title = "Mevr. Dr. ir";
    c.bank_no = "000-0000001-01XXXX";  // 18 characters stored, 14 read
    c.language = 'N';
    c.slots[0] = {-2, 310299, 150399, 10799, 310799, 50198, "D1111110"};
    // The last slot, with the largest number that fits in two signed bytes; slot 1 of the next
    // customer takes the smallest.
    c.slots[18] = {32767, 0, 0, 0, 0, -1, "P14 010399"};
    records.push_back(KlanBytes(c));
    // No day of this customer has a value, so the last billed day falls back to 33996.
    klan.Add({"ABCDE", "Kerkstraat 1", "9000 Gent", "09/223 45 67", "zes", "zeven", "bel eerst",
              "ABCD", "Mevr. Dr. ir", "000-0000001-01", 33996, 'N'});
    abon.Add(Subscriptions(0, c));

    c = {};  // 1: shorter texts leave the characters of record 0 behind them
    c.name = "XY";
    // 25 characters here and 10 in line2 make 35, of which the remark keeps 30: the second part is
    // cut after "01234".
    c.remark_text = "abcdefghijklmnopqrstuvwxy";
    c.line2 = "0123456789";
    c.slots[0] = {7, 0, 0, 0, 0, 0, "W5"};
    // These 11 characters fill the room of a pattern. The length byte is raised to 15 below, while
    // the expected record still holds just the 11.
    c.slots[1] = {-32768, 0, 0, 0, 0, 0, "M 1 15abcde"};
    records.push_back(KlanBytesWithDays(c, {{36159, 5}}));     // never examined
    records.back()[klan::kPattern + klan::kPatternSize] = 15;  // announces more than its room
    klan.Add({"XY", "", "", "", "", "", "", "abcdefghijklmnopqrstuvwxy01234", "", "", 33996, 0});
    abon.Add(Subscriptions(1, c));

    c = {};  // 2: 25 blanks do not pass the name test
    c.name = std::string(25, ' ');
    // 36158 is the latest day that the search looks at, so a value there must be found.
    records.push_back(KlanBytesWithDays(c, {{36158, 1}}));
    // No abon.Add follows: the name test keeps this customer out of WinAbon but not out of
    // WinKlant.
    klan.Add({c.name, "", "", "", "", "", "", "", "", "", 36158, 0});

    c = {};  // 3: 26 blanks do
    c.name = std::string(26, ' ');
    // -5 on a later day: the comparison is signed.
    records.push_back(KlanBytesWithDays(c, {{34000, 3}, {35000, 9}, {36000, -5}}));
    // 35000 wins over 34000 because it is later, not because 9 is more than 3. Read as unsigned,
    // the -5 would count as positive and give 36000.
    klan.Add({c.name, "", "", "", "", "", "", "", "", "", 35000, 0});
    abon.Add(Subscriptions(3, c));

    c = {};  // 4: a leading blank; only blanks are trimmed from the remark parts
    c.name = " A";
    // The tab stays, and so does the blank before Y, since only the blanks at the end of each part
    // go: the result is "X\t Y".
    c.remark_text = "X\t";
    c.line2 = " Y  ";
    // The first day is the answer here because it has a value, though the result looks the same as
    // for a customer without one.
    records.push_back(KlanBytesWithDays(c, {{33996, 7}}));
    klan.Add({" A", "", "", "", "", "", "", "X\t Y", "", "", 33996, 0});
    abon.Add(Subscriptions(4, c));

    c = {};  // 5: characters above 127 compare as unsigned bytes
    // 0x82 is 130 and so comes after the blank (32); as a signed char it would be -126 and the
    // name would fail.
    c.name = "\x82lise";
    records.push_back(KlanBytes(c));
    klan.Add({c.name, "", "", "", "", "", "", "", "", "", 33996, 0});
    abon.Add(Subscriptions(5, c));

    c = {};  // 6: a first character below the blank fails
    // The literal is split because A, B and C are hex digits and would otherwise be read as part
    // of the \x escape.
    c.name =
        "\x1f"
        "ABC";
    c.remark_text = std::string(61, 'r');
    records.push_back(KlanBytes(c));
    klan.Add({c.name, "", "", "", "", "", "", std::string(30, 'r'), "", "", 33996, 0});

    c = {};  // 7: a name length byte above the room is cut to 30
    c.name = std::string(30, 'Z');
    records.push_back(KlanBytes(c));
    // Set after encoding: the characters stay the 30 that were written, and only their announced
    // number is wrong.
    records.back()[klan::kName] = 40;
    klan.Add({c.name, "", "", "", "", "", "", "", "", "", 33996, 0});
    abon.Add(Subscriptions(7, c));

    c = {};  // 8: an empty name
    // The empty name fails the name test, so this record too ends up in WinKlant only.
    records.push_back(KlanBytes(c));
    klan.Add({"", "", "", "", "", "", "", "", "", "", 33996, 0});
    WriteWholeFile(folder.File("Klan.dta"), Concatenate(records));
  }

  // The WinAbon record expected for customer c. cus_no is the index of the record in Klan.dta, not
  // a count of those written, so the numbers skip the customers left out.
  static winabon::Record Subscriptions(std::int32_t cus_no, const klan::Record& c) {
    winabon::Record r;
    r.cus_no = cus_no;
    for (int k = 0; k < winabon::kSlots; ++k) {
      const klan::Slot& s = c.slots[k];
      r.slots[k] = {s.par_no,   s.hol1_begin, s.hol1_end, s.hol2_begin,
                    s.hol2_end, s.once,       s.pattern};
    }
    return r;
  }

  // Parts aren't filtered: the three records, one with an empty name, come out as three. The
  // prices are set as raw bytes where the test is about the limits of the six-byte real.
  void WriteParts(const ScratchFolder& folder) {
    std::vector<ByteVector> records;
    arti::Record a;
    a.name = "ABCDE";
    a.price = 1.0;
    a.vat = 255;
    a.pattern = "D1111110";
    a.from = 10199;
    a.not_from = 10799;
    a.not_until = 310799;
    a.on_holidays = 1;
    // Different values in the spares, so that an exchange of two of them shows.
    for (int i = 0; i < arti::kSpares; ++i) a.spare[i] = i + 1;
    records.push_back(ArtiBytes(a));
    PutBytes(records.back(), arti::kPrice, {0x81, 0, 0, 0, 0, 0});
    // An exponent byte of 0 means zero whatever the other bytes hold, even with the sign bit set;
    // the expected new price is plain 0.0.
    PutBytes(records.back(), arti::kNewPrice, {0x00, 0xff, 0xff, 0xff, 0xff, 0xff});
    winartik::Record w{"ABCDE", 1.0, 0.0, 255, "D1111110", 10199, 10799, 310799, 1, a.spare};
    artik.Add(w);

    a = {};
    a.name = "XY";
    a.price = -32.5;
    a.pattern = "W5";
    a.vat = 6;
    records.push_back(ArtiBytes(a));
    // The largest value of the format: 0xff - 129 gives the exponent 126, the 39 mantissa bits are
    // all set, and 0x7f leaves the sign bit clear.
    PutBytes(records.back(), arti::kNewPrice, {0xff, 0xff, 0xff, 0xff, 0xff, 0x7f});
    artik.Add({"XY", -32.5, std::ldexp(2.0 - std::ldexp(1.0, -39), 126), 6, "W5", 0, 0, 0, 0, {}});

    a = {};  // an empty name is transferred too
    records.push_back(ArtiBytes(a));
    // The smallest value above zero: exponent byte 1 gives 2 to the power 1 - 129 = -128, with an
    // empty mantissa.
    PutBytes(records.back(), arti::kPrice, {0x01, 0, 0, 0, 0, 0});
    // Only the lowest mantissa bit is set, worth 2 to the power -39. The expected double must hold
    // it exactly, so a conversion through float would fail.
    PutBytes(records.back(), arti::kNewPrice, {0x81, 0x01, 0, 0, 0, 0});
    artik.Add({"", std::ldexp(1.0, -128), 1.0 + std::ldexp(1.0, -39), 0, "", 0, 0, 0, 0, {}});
    WriteWholeFile(folder.File("Arti.dta"), Concatenate(records));
  }

  // Two of the four bills are left out: record 0 in spite of its total of 999, and record 1
  // because its total is 0. A negative total, as in record 2, does pass.
  void WriteBills(const ScratchFolder& folder) {
    std::vector<ByteVector> records;
    records.push_back(AfreBytes({1, 10199, 999, 0, 0, 1, 1, "nul", "010199310199"}));
    records.push_back(AfreBytes({2, 10199, 0, 0, 0, 2, 2, "", ""}));  // total 0
    records.push_back(AfreBytes({3, 150398, -150, 0, 0, 11, 22, "kwartaal", "01/01/99-31/01/99"}));
    records.push_back(AfreBytes({5, 10199, 1250, 1250, 150199, 12, 23, "", "010199310199"}));
    WriteWholeFile(folder.File("Afre99.dta"), Concatenate(records));
    // The legacy record has the bill number before the invoice number and the transfer record has
    // them the other way round, so 11 and 22 change places. The period is cut to its first 15
    // characters.
    afrek.Add(
        {3, 150398, -150, 0, 0, /*invoice_no=*/22, /*bill_no=*/11, "kwartaal", "01/01/99-31/01/"});
    // Twelve characters fit whole, and the three left over from the period before stay behind them
    // in the expected bytes.
    afrek.Add({5, 10199, 1250, 1250, 150199, 23, 12, "", "010199310199"});
  }

  // One transfer record is expected for each member that isn't 0, made of the index of the round's
  // record and the member. Rounds that are left out still use up their index, so the numbers
  // written are 1, 3 and 6.
  void WriteRounds(const ScratchFolder& folder) {
    std::vector<ByteVector> records;
    rond::Record r;
    r.round_name = "Ronde nul";
    // This member would show up as round 0 if record 0 were taken for a round.
    r.members[0] = 1;
    records.push_back(RondBytes(r));  // 0: never a round

    r = {};
    r.round_name = "Centrum";
    r.members[0] = 5;
    // The place between stays 0: an empty place must be skipped without ending the search, or
    // 65535 and the 7 in the last place would be lost.
    r.members[2] = 65535;
    r.members[999] = 7;
    records.push_back(RondBytes(r));
    ronde.Add({1, 5}).Add({1, 65535}).Add({1, 7});

    r = {};
    r.round_name = std::string(14, ' ');  // blank: members are not transferred
    r.members[0] = 4;
    records.push_back(RondBytes(r));

    r = {};
    r.round_name = std::string(20, ' ');  // 14 blanks looked at, but longer than 14
    r.members[0] = 3;
    records.push_back(RondBytes(r));
    ronde.Add({3, 3});

    r = {};
    r.members[0] = 6;  // empty name
    records.push_back(RondBytes(r));

    r = {};
    // The first character lies below the blank, so the name fails although letters follow.
    r.round_name = "\x01Noord";
    r.members[0] = 6;
    records.push_back(RondBytes(r));

    r = {};
    r.round_name = "Wijk Noord";
    // The same member twice: both are expected, as duplicates aren't removed.
    r.members[10] = 2;
    r.members[11] = 2;
    records.push_back(RondBytes(r));
    ronde.Add({6, 2}).Add({6, 2});
    WriteWholeFile(folder.File("Rond.dta"), Concatenate(records));
  }

  // The counters show the index of the last record, not the number of records: nine customers give
  // 8/8, three parts 2/2, four bills 3/3 and seven rounds 6/6. Records left out are counted too.
  // The spelling is compared letter for letter, so it must not be corrected here alone.
  std::string Stdout(const std::string& counters_tail = "Einde.  Sluit het venster") const {
    return std::string(kDialogue) +
           "Klanten omvormen naar WinKlant.pas\nKlan.dta > Winklant.dta\n"
           "Klanten worden aangepast:     8/8\n\n"
           "Abonnement uit Klanten omvormen naar WinAbon\nKlan.dta > WinAbon.dta\n"
           "Abonementen worden aangepast:     8/8\n\n"
           "Artikels omvormen naar WinArtik\nArti.dta > WinArtik.dta\n"
           "Artikels worden aangepast:     2/2\n\n"
           "Afrekeningen omvormen naam WinAfrek\nAfre99.dta > WinAfrek.dta\n"
           "Afrekeningen worden aangepast:     3/3\n\n"
           "Ronden omvormen naam WinRonde\nRond.dta > WinRonde.dta\n"
           "Ronden worden aangepast:     6/6\n\n" +
           counters_tail;
  }

  // transfer_file is an index in the order of kTransferNames, from 0 to 4, and isn't checked. The
  // reference points into the fixture, so the fixture has to outlive it.
  const ByteVector& Expected(int transfer_file) const {
    const ByteVector* files[] = {&klan.bytes(), &abon.bytes(), &artik.bytes(), &afrek.bytes(),
                                 &ronde.bytes()};
    return *files[transfer_file];
  }

  // The empty text stands for "no difference"; otherwise the failure shows what FirstDifference
  // found, followed by the name of the file.
  void ExpectTransferFile(const ScratchFolder& folder, int transfer_file) const {
    EXPECT_EQ(FirstDifference(ReadWholeFile(folder.File(kTransferNames[transfer_file])),
                              Expected(transfer_file), kTransferSizes[transfer_file]),
              "")
        << kTransferNames[transfer_file];
  }

  void ExpectTransferFiles(const ScratchFolder& folder) const {
    for (int i = 0; i < 5; ++i) ExpectTransferFile(folder, i);
  }

  // Filled by the Write methods while the legacy files are made. A member named klan doesn't hide
  // the namespace klan in the methods above: before "::" only namespaces and types are looked up.
  ExpectedWinKlant klan;
  ExpectedWinAbon abon;
  ExpectedWinArtik artik;
  ExpectedWinAfrek afrek;
  ExpectedWinRonde ronde;
};

// The complete run: exit code, both output streams and the five files are compared in full, where
// the tests below look at one matter each.
TEST(PlindaRun, WritesEveryFieldOfTheFiveTransferFilesAndShowsTheDialogue) {
  ScratchFolder folder("main");
  const MainFixture fixture(folder);
  // Typed with a separator at its end: the names then hold two in a row.
  const ProcessResult run = RunProgram(kPlinda, {}, folder.path().string() + "/\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, fixture.Stdout());
  EXPECT_EQ(run.err, "");
  fixture.ExpectTransferFiles(folder);
}

TEST(PlindaRun, LeavesTheCharactersOfEarlierRecordsBehindShorterTexts) {
  ScratchFolder folder("leftovers");
  const MainFixture fixture(folder);
  ASSERT_EQ(RunProgram(kPlinda, {}, folder.path().string() + "\n").exit_code, 0);
  const ByteVector artik = ReadWholeFile(folder.File("WinArtik.dta"));
  // A WinArtik record takes 144 bytes, so this is the start of the second one. Its name "XY" has
  // length 2 and covers only the A and B of "ABCDE", which leaves C, D and E in place.
  const ByteVector record1_start(artik.begin() + 144, artik.begin() + 152);
  EXPECT_EQ(record1_start, (ByteVector{0x02, 'X', 'Y', 'C', 'D', 'E', 0x00, 0x00}));
  const ByteVector klant = ReadWholeFile(folder.File("WinKlant.dta"));
  // These three bytes must be zero in each record: leftovers are expected from earlier texts, but
  // not here.
  for (std::size_t rec = 0; rec < klant.size(); rec += winklant::kRecordSize) {
    EXPECT_EQ(klant[rec + 281], 0);
    EXPECT_EQ(klant[rec + 282], 0);
    EXPECT_EQ(klant[rec + 283], 0);
  }
  for (std::size_t rec = 0; rec < artik.size(); rec += winartik::kRecordSize)
    EXPECT_EQ(artik[rec + 31], 0);
  // Exponent byte 0 with the sign bit set still gives +0.0: eight zero bytes.
  EXPECT_EQ(ByteVector(artik.begin() + 40, artik.begin() + 48), ByteVector(8, 0));
}

// The second run finds the five files of the first and must replace them; adding to them would
// double their size.
TEST(PlindaRun, ASecondRunInTheSameFolderLeavesTheSameFiles) {
  ScratchFolder folder("twice");
  const MainFixture fixture(folder);
  ASSERT_EQ(RunProgram(kPlinda, {}, folder.path().string() + "\n").exit_code, 0);
  ASSERT_EQ(RunProgram(kPlinda, {}, folder.path().string() + "\n").exit_code, 0);
  fixture.ExpectTransferFiles(folder);
}

TEST(PlindaRun, ReadsLegacyFilesThatAreMarkedReadOnly) {
  // The system's administrator can read files whatever their mode, so the test proves something
  // only as another user. Where no such child can be started it is skipped with the reason.
  if (const std::string why = WhyNoUnprivilegedChild(); !why.empty()) GTEST_SKIP() << why;
  ScratchFolder folder("readonly");
  const MainFixture fixture(folder);
  for (const char* name : {"Klan.dta", "Arti.dta", "Afre99.dta", "Rond.dta"})
    fs::permissions(folder.File(name),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ProcessResult run =
      RunProgram(kPlinda, {}, folder.path().string() + "\n", /*run_as_nobody=*/true);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  fixture.ExpectTransferFiles(folder);
}

// Kolvander's files are only read: each may be a link to the file, here in
// another folder, and the run converts them as if they stood there.
TEST(PlindaRun, ReadsLegacyFilesThroughLinks) {
  // The legacy files and their links lie in different folders, to tell where the output goes: it
  // must appear beside the links, in the folder that was typed.
  ScratchFolder real("legacy_real"), linked("legacy_linked");
  const MainFixture fixture(real);
  for (const char* name : {"Klan.dta", "Arti.dta", "Afre99.dta", "Rond.dta"})
    fs::create_symlink(real.File(name), linked.File(name));
  const ProcessResult run = RunProgram(kPlinda, {}, linked.path().string() + "\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  fixture.ExpectTransferFiles(linked);
}

// The permission bits of the file at path.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// A transfer file that plinda makes is no more readable than the legacy file
// its records come from, whichever of the two its pass opens first; the
// umask takes its share and no file gets a bit to run it. Its owner may
// write it, though its legacy file is marked read-only: the next run
// rewrites it. One that exists keeps its bits, more readable though they are.
TEST(PlindaRun, MakesEachTransferFileNoMoreReadableThanItsLegacyFile) {
  ScratchFolder folder("modes");
  const MainFixture fixture(folder);
  const struct {
    const char* name;
    unsigned mode;
  } kLegacyFiles[] = {
      {"Klan.dta", 0640}, {"Arti.dta", 0444}, {"Afre99.dta", 0606}, {"Rond.dta", 0701}};
  for (const auto& legacy : kLegacyFiles)
    ASSERT_EQ(::chmod(folder.File(legacy.name).c_str(), legacy.mode), 0) << legacy.name;
  const auto run_under_umask_022 = [&folder] {
    const mode_t saved = ::umask(022);
    const ProcessResult run = RunProgram(kPlinda, {}, folder.path().string() + "\n");
    ::umask(saved);
    EXPECT_EQ(run.exit_code, 0) << run.err;
  };

  run_under_umask_022();
  const unsigned kTransferModes[] = {0640, 0640, 0644, 0604, 0600};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(ModeOf(folder.File(kTransferNames[i])), kTransferModes[i]) << kTransferNames[i];

  ASSERT_EQ(::chmod(folder.File("WinAbon.dta").c_str(), 0644), 0);
  run_under_umask_022();
  EXPECT_EQ(ModeOf(folder.File("WinAbon.dta")), 0644u);
  fixture.ExpectTransferFiles(folder);
}

// The build may lie in a folder that only its owner may enter (a clone under
// /root): a run as nobody starts the program all the same.
TEST(PlindaRun, RunsAsNobodyWhenTheProgramLiesInAFolderOnlyItsOwnerMayEnter) {
  if (const std::string why = WhyNoUnprivilegedChild(); !why.empty()) GTEST_SKIP() << why;
  // Only the owner may enter, so the user nobody could not reach the program by its path.
  ScratchFolder closed("closed", fs::perms::owner_all);
  const std::string program = closed.File("plinda");
  fs::copy_file(kPlinda, program);
  // No input at all: the run ends at the prompt, and this exit code can come only from a program
  // that did start.
  const ProcessResult run = RunProgram(program, {}, "", /*run_as_nobody=*/true);
  EXPECT_EQ(run.exit_code, kExitBreak) << run.err;  // started, and met the end of its input
}

TEST(PlindaRun, UsesFolderNamesLongerThanSeventyNineCharactersWhole) {
  ScratchFolder base("long");
  // Two names of 60 characters each put the path beyond 79 wherever the scratch folder lies.
  const std::string typed = (base.path() / std::string(60, 'k') / std::string(60, 'v')).string();
  fs::create_directories(typed);
  // Guards the test itself: with a shorter path it would pass without trying anything.
  ASSERT_GT(typed.size() + std::string("\\WinKlant.dta").size(), 79u);
  // One empty customer and one empty part are enough, since both are transferred in spite of their
  // empty names and so give files of a known size.
  WriteWholeFile(typed + "/Klan.dta", KlanBytes({}));
  WriteWholeFile(typed + "/Arti.dta", ArtiBytes({}));
  WriteWholeFile(typed + "/Afre99.dta", {});
  WriteWholeFile(typed + "/Rond.dta", {});
  const ProcessResult run = RunProgram(kPlinda, {}, typed + "\n");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(fs::file_size(typed + "/WinKlant.dta"), winklant::kRecordSize);
  EXPECT_EQ(fs::file_size(typed + "/WinArtik.dta"), winartik::kRecordSize);
}

// Three files are empty, and Afre99.dta holds only record 0, which isn't a bill. The progress
// lines then end without a counter.
TEST(PlindaRun, LegacyFilesWithNoRecordForTheLoopGiveEmptyTransferFiles) {
  ScratchFolder folder("empty");
  WriteWholeFile(folder.File("Klan.dta"), {});
  WriteWholeFile(folder.File("Arti.dta"), {});
  WriteWholeFile(folder.File("Afre99.dta"), AfreBytes({1, 2, 3, 4, 5, 6, 7, "", ""}));
  WriteWholeFile(folder.File("Rond.dta"), {});
  const ProcessResult run = RunProgram(kPlinda, {}, folder.path().string() + "\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, std::string(kDialogue) +
                         "Klanten omvormen naar WinKlant.pas\nKlan.dta > Winklant.dta\n"
                         "Klanten worden aangepast:\n\n"
                         "Abonnement uit Klanten omvormen naar WinAbon\nKlan.dta > WinAbon.dta\n"
                         "Abonementen worden aangepast:\n\n"
                         "Artikels omvormen naar WinArtik\nArti.dta > WinArtik.dta\n"
                         "Artikels worden aangepast:\n\n"
                         "Afrekeningen omvormen naam WinAfrek\nAfre99.dta > WinAfrek.dta\n"
                         "Afrekeningen worden aangepast:\n\n"
                         "Ronden omvormen naam WinRonde\nRond.dta > WinRonde.dta\n"
                         "Ronden worden aangepast:\n\n"
                         "Einde.  Sluit het venster");
  // The transfer files must exist all the same, with no bytes in them.
  for (const char* name : kTransferNames) EXPECT_EQ(fs::file_size(folder.File(name)), 0u) << name;
}

// The "not found" end, per legacy file: the message after the file's path,
// "Druk op Enter", a wait for Enter, exit code 2; the files of the finished
// passes complete, the later ones untouched.
struct NotFoundCase {
  const char* missing;
  // Also the index of the first transfer file that must still have its old bytes.
  int passes_done;  // transfer files written before the missing file was met
};

class PlindaNotFound : public ::testing::TestWithParam<NotFoundCase> {};

TEST_P(PlindaNotFound, EndsWithTheFilesMessageAndKeepsWhatWasWritten) {
  const NotFoundCase& c = GetParam();
  ScratchFolder folder("notfound");
  const MainFixture fixture(folder);
  fs::remove(folder.File(c.missing));
  // Old contents in the five files tell an untouched file from one that was opened and emptied.
  const ByteVector stale{'o', 'u', 'd'};
  for (const char* name : kTransferNames) WriteWholeFile(folder.File(name), stale);

  const std::string typed = folder.path().string();
  // The child is kept running here, because the test has to see the message before it sends Enter;
  // input given all at once wouldn't show that the program waits.
  ChildProcess child(kPlinda, {});
  child.WriteInput(typed + "\n");
  const std::string tail = folder.File(c.missing) + "  Niet te vinden\r\nDruk op Enter\n";
  ASSERT_TRUE(child.WaitForOutput(tail));
  child.WriteInput("\n");
  const ProcessResult run = child.Finish();
  EXPECT_EQ(run.exit_code, kExitNotFound);
  // Checked first because the subtraction below is unsigned and would wrap round on a shorter
  // output.
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);

  for (int i = 0; i < 5; ++i) {
    if (i < c.passes_done)
      fixture.ExpectTransferFile(folder, i);
    else
      EXPECT_EQ(ReadWholeFile(folder.File(kTransferNames[i])), stale) << kTransferNames[i];
  }
}

// Klan.dta feeds the first two passes, so a missing Arti.dta is met only after two files are
// complete; from there on each legacy file stands for one pass.
INSTANTIATE_TEST_SUITE_P(EachLegacyFile, PlindaNotFound,
                         ::testing::Values(NotFoundCase{"Klan.dta", 0}, NotFoundCase{"Arti.dta", 2},
                                           NotFoundCase{"Afre99.dta", 3},
                                           NotFoundCase{"Rond.dta", 4}),
                         [](const ::testing::TestParamInfo<NotFoundCase>& info) {
                           const std::string file = info.param.missing;
                           // A test name may not hold a dot, so "Klan.dta" becomes "Klan".
                           return file.substr(0, file.find('.'));
                         });

TEST(PlindaRun, AMissingRondDtaIsReportedOnTheProgressLine) {
  ScratchFolder folder("norond");
  const MainFixture fixture(folder);
  fs::remove(folder.File("Rond.dta"));
  const std::string typed = folder.path().string();
  // The second line end is the Enter that the message waits for, given in advance.
  const ProcessResult run = RunProgram(kPlinda, {}, typed + "\n\n");
  EXPECT_EQ(run.exit_code, kExitNotFound);
  // The path follows the progress text at once, with no line break or blank between them.
  EXPECT_NE(run.out.find("Ronden worden aangepast:" + typed +
                         "/Rond.dta  Niet te vinden\r\nDruk op Enter\n"),
            std::string::npos)
      << run.out;
  // The legacy file must be found before the transfer file is created, so a missing one leaves no
  // empty WinRonde.dta.
  EXPECT_FALSE(fs::exists(folder.File("WinRonde.dta")));
}

// Run-time errors: the report names the number, the file and the reason;
// the exit code is the number.
TEST(PlindaRunTimeError, APartialLastRecordStopsTheRunWithError100) {
  ScratchFolder folder("partial");
  const MainFixture fixture(folder);
  ByteVector klan = ReadWholeFile(folder.File("Klan.dta"));
  // Two whole records and 100 bytes of a third: 2 * 9775 + 100 = 19650 bytes.
  klan.resize(2 * klan::kRecordSize + 100);
  WriteWholeFile(folder.File("Klan.dta"), klan);
  const ProcessResult run = RunProgram(kPlinda, {}, folder.path().string() + "\n");
  EXPECT_EQ(run.exit_code, 100);
  EXPECT_EQ(run.err, "Runtime error 100: short read in " + folder.path().string() +
                         "/Klan.dta: the file ends in a partial record\n");
  // The records written before the failing read stay.
  EXPECT_EQ(fs::file_size(folder.File("WinKlant.dta")), 2 * winklant::kRecordSize);
  // The last index comes from the whole records only, so two of them give 1, while the counter has
  // already reached record 2, whose read fails.
  EXPECT_NE(run.out.find("Klanten worden aangepast:     2/1\n"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(folder.File("WinAbon.dta")));
}

TEST(PlindaRunTimeError, APartialRecordZeroOfAfre99StopsTheRunWithError100) {
  ScratchFolder folder("partial0");
  const MainFixture fixture(folder);
  // 50 bytes are less than the 115 of one record. Record 0 is no bill, but it is still read, so
  // its being cut short stops the run.
  WriteWholeFile(folder.File("Afre99.dta"), ByteVector(50, 1));
  const ProcessResult run = RunProgram(kPlinda, {}, folder.path().string() + "\n");
  EXPECT_EQ(run.exit_code, 100);
  EXPECT_NE(run.err.find("/Afre99.dta: the file ends in a partial record"), std::string::npos);
  // By then the transfer file has been created, and nothing has been written to it.
  EXPECT_EQ(fs::file_size(folder.File("WinAfrek.dta")), 0u);
}

// A transfer file marked read-only (mode 0444) is not written, whoever runs
// plinda (the system's administrator too, which the tests usually are): the
// run stops at its pass with error 5 and the file keeps its bytes. The
// passes before are complete, the later ones create nothing.
struct ReadOnlyCase {
  const char* name;
  // Index into kTransferNames. Files before it must be complete, those after it absent.
  int transfer_file;
  bool run_as_nobody;
};

class PlindaReadOnlyTransferFile : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(PlindaReadOnlyTransferFile, StopsTheRunWithError5AndKeepsItsBytes) {
  const ReadOnlyCase& c = GetParam();
  if (c.run_as_nobody) {
    if (const std::string why = WhyNoUnprivilegedChild(); !why.empty()) GTEST_SKIP() << why;
  }
  ScratchFolder folder("readonly_transfer");
  const MainFixture fixture(folder);
  const std::string marked = folder.File(kTransferNames[c.transfer_file]);
  // With a zero byte, a 26 and a CR LF among them, so that reading or writing the file as text, or
  // cutting it at such a byte, would show.
  const ByteVector earlier{'o', 'u', 'd', 0, 26, '\r', '\n'};
  WriteWholeFile(marked, earlier);
  fs::permissions(marked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  const ProcessResult run = RunProgram(kPlinda, {}, folder.path().string() + "\n", c.run_as_nobody);
  EXPECT_EQ(run.exit_code, kErrorAccessDenied);
  EXPECT_EQ(run.err, "Runtime error 5: cannot create " + marked +
                         ": access denied (the file or its folder is read-only or not yours)\n");
  EXPECT_EQ(ReadWholeFile(marked), earlier);
  for (int i = 0; i < 5; ++i) {
    if (i < c.transfer_file) {
      fixture.ExpectTransferFile(folder, i);
    } else if (i > c.transfer_file) {
      EXPECT_FALSE(fs::exists(folder.File(kTransferNames[i]))) << kTransferNames[i];
    }
  }
}

// The first case runs as whoever started the tests, the second as nobody, and each stops at a
// different pass. The second is skipped where no such child can be started.
INSTANTIATE_TEST_SUITE_P(Users, PlindaReadOnlyTransferFile,
                         ::testing::Values(ReadOnlyCase{"WinKlantForTheUserOfTheTests", 0, false},
                                           ReadOnlyCase{"WinArtikForNobody", 2, true}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) {
                           return info.param.name;
                         });

// A link is no transfer file, even to a device: it is not followed, and the
// run stops as when the file cannot be created. (Links to files, and
// dangling ones: tests/e2e; a full disk: tests/robustness.)
TEST(PlindaRunTimeError, ATransferFileThatIsALinkToADeviceStopsTheRunWithError5) {
  ScratchFolder folder("device");
  const MainFixture fixture(folder);
  // /dev/full can be opened but refuses each write for lack of space. Error 5 with this message
  // therefore shows that the link was refused before anything was written through it.
  fs::create_symlink("/dev/full", folder.File("WinAfrek.dta"));
  const ProcessResult run = RunProgram(kPlinda, {}, folder.path().string() + "\n");
  EXPECT_EQ(run.exit_code, 5);
  EXPECT_EQ(run.err, "Runtime error 5: cannot create " + folder.path().string() +
                         "/WinAfrek.dta: it is a link, not a file\n");
  // The link itself must stay as it was, not be replaced by a file.
  EXPECT_EQ(fs::read_symlink(folder.File("WinAfrek.dta")), "/dev/full");
}

// A transfer file with a second name is refused as a link is: here
// WinKlant.dta is another name of Klan.dta, which the run would otherwise
// empty. The run stops before anything is written, so every file keeps its
// bytes.
TEST(PlindaRunTimeError, ATransferFileWithASecondNameStopsTheRunWithError5) {
  ScratchFolder folder("hard_link");
  const MainFixture fixture(folder);
  for (const char* name : kTransferNames) WriteWholeFile(folder.File(name), {'o', 'u', 'd'});
  fs::remove(folder.File("WinKlant.dta"));
  fs::create_hard_link(folder.File("Klan.dta"), folder.File("WinKlant.dta"));
  const auto folder_bytes = [&folder] {
    std::map<std::string, ByteVector> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
      files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
    return files;
  };
  const std::map<std::string, ByteVector> before = folder_bytes();

  const ProcessResult run = RunProgram(kPlinda, {}, folder.path().string() + "\n");
  EXPECT_EQ(run.exit_code, kErrorAccessDenied);
  EXPECT_EQ(run.err, "Runtime error 5: cannot create " + folder.File("WinKlant.dta") +
                         ": it is a link, not a file\n");
  EXPECT_EQ(folder_bytes(), before);
  EXPECT_TRUE(fs::equivalent(folder.File("Klan.dta"), folder.File("WinKlant.dta")));
}

// The line typed at the prompt, as the run uses it: shown here through the
// "not found" message, which begins with the folder text joined to the
// file's name by one "/", its backslashes read as "/".
struct PromptCase {
  const char* name;
  // What standard input holds, with the line end where there is one; the run gets nothing after
  // it.
  std::string input;
  std::string shown_path;
};

class PlindaPrompt : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PlindaPrompt, KeepsTheFolderTextAsTyped) {
  const PromptCase& c = GetParam();
  // The input ends after the folder, so the wait for Enter meets the end of input, and the exit
  // code must still be the one for a file not found.
  const ProcessResult run = RunProgram(kPlinda, {}, c.input);
  EXPECT_EQ(run.exit_code, kExitNotFound);
  const std::string tail = c.shown_path + "  Niet te vinden\r\nDruk op Enter\n";
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
}

// A blank at the end belongs to the folder, but a carriage return before the line feed doesn't. Of
// 300 characters 255 are kept. A separator already typed isn't doubled: "C:\ZARP\" becomes
// "C:/ZARP/" and the file's name follows directly.
INSTANTIATE_TEST_SUITE_P(
    Lines, PlindaPrompt,
    ::testing::Values(PromptCase{"Plain", "geen/map \n", "geen/map /Klan.dta"},
                      PromptCase{"WithoutLineEndAtEndOfInput", "geen/map", "geen/map/Klan.dta"},
                      PromptCase{"EndingInCarriageReturnAndLineFeed", "geen/map\r\n",
                                 "geen/map/Klan.dta"},
                      PromptCase{"Empty", "\n", "/Klan.dta"},
                      PromptCase{"LongerThan255", std::string(300, 'a') + "\n",
                                 std::string(255, 'a') + "/Klan.dta"},
                      PromptCase{"EndingInSlash", "geen/map/\n", "geen/map/Klan.dta"},
                      PromptCase{"DosStyle", "C:\\ZARP\\\n", "C:/ZARP/Klan.dta"}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return info.param.name; });

// The end of input at the prompt gives the same exit code as the break key, but no "^C": the
// output is the dialogue alone.
TEST(PlindaPrompt, EndOfInputBeforeAnyFolderEndsTheRunWithoutTouchingFiles) {
  const ProcessResult run = RunProgram(kPlinda, {}, "");
  EXPECT_EQ(run.exit_code, 255);
  EXPECT_EQ(run.out, kDialogue);
}

// The break key: "^C", exit code 255, at the prompt and during a pass.
struct BreakCase {
  const char* name;
  // False leaves the program waiting at its prompt, so the signal meets it while it reads.
  bool type_folder;
  const char* wait_for;
};

class PlindaBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(PlindaBreak, ShowsCaretCAndExitsWith255) {
  const BreakCase& c = GetParam();
  ScratchFolder folder("break");
  const MainFixture fixture(folder);
  ChildProcess child(kPlinda, {});
  if (c.type_folder) child.WriteInput(folder.path().string() + "\n");
  // Signalling before this text has appeared could hit the program while it is still starting, and
  // the case would no longer test the moment it is named after.
  ASSERT_TRUE(child.WaitForOutput(c.wait_for));
  child.Signal(SIGINT);
  const ProcessResult run = child.Finish();
  EXPECT_EQ(run.exit_code, 255);
  ASSERT_GE(run.out.size(), 3u);
  EXPECT_EQ(run.out.substr(run.out.size() - 3), "^C\n");
  // Pass 2 would create this file, so its absence shows that the break ended the run and not just
  // the pass.
  EXPECT_FALSE(fs::exists(folder.File("WinAbon.dta")));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, PlindaBreak,
    ::testing::Values(BreakCase{"AtThePrompt", false, "(bijv. C:\\ZARP\\) \n"},
                      BreakCase{"DuringThePauseOfPass1", true, "Klanten worden aangepast:"}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kit::prep::testing
