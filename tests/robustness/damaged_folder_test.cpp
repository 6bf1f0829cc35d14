// Damaged and random Kolvander folders through the real plinda, then through
// the automatic import on tables that hold an earlier import. Whatever the
// files hold, plinda ends in time with a defined exit code and says why, and
// the import succeeds or stops with one message, its report well-formed and
// the earlier rows untouched.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/robustness/import_outcome.h"
#include "tests/robustness/plinda_runs.h"
#include "tools/sample_kolvander/sample_data.h"
#include "tools/sample_kolvander/sample_writer.h"

namespace kit::robustness {
namespace {

using prep::testing::ReadWholeFile;
using prep::testing::WriteWholeFile;
using sample::Random;

constexpr std::int64_t kSampleCustomers = 8;
// The most records a random legacy file gets, per file in kLegacyFiles order.
constexpr std::array<int, 4> kMostRandomRecords = {6, 12, 20, 4};

ByteVector RandomBytes(Random& random, std::size_t count) {
  ByteVector bytes(count);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random.Next() >> 56);
  return bytes;
}

fs::path FileOf(const fs::path& folder, std::size_t legacy) {
  return folder / kLegacyFiles[legacy].name;
}

void WriteRandomRecords(const fs::path& folder, std::size_t legacy, Random& random,
                        int min_records) {
  const int records = random.Between(min_records, kMostRandomRecords[legacy]);
  WriteWholeFile(FileOf(folder, legacy), RandomBytes(random, static_cast<std::size_t>(records) *
                                                                 kLegacyFiles[legacy].record_size));
}

void WriteSample(const fs::path& folder, std::uint64_t seed) {
  sample::WriteSampleFolder(folder.string(), kSampleCustomers, seed);
}

// Sets the length byte of every short string in every record of a file.
void SetLengthBytes(const fs::path& file, std::size_t record_size,
                    const std::vector<std::size_t>& offsets, std::uint8_t length) {
  ByteVector bytes = ReadWholeFile(file);
  for (std::size_t start = 0; start + record_size <= bytes.size(); start += record_size)
    for (std::size_t offset : offsets) bytes[start + offset] = length;
  WriteWholeFile(file, bytes);
}

// --- The kinds of damage. Each writes one folder from its seed. ---

// Every file random bytes in whole records (none at all included).
void AllFilesRandomRecords(const fs::path& folder, std::uint64_t seed) {
  Random random(seed);
  for (std::size_t legacy = 0; legacy < kLegacyFiles.size(); ++legacy)
    WriteRandomRecords(folder, legacy, random, 0);
}

// A sample folder in which one file is random whole records.
void OneFileRandomRecords(const fs::path& folder, std::uint64_t seed) {
  WriteSample(folder, seed);
  Random random(seed);
  WriteRandomRecords(folder, seed % kLegacyFiles.size(), random, 2);
}

// Random bytes of random lengths: some files end in a partial record.
void RandomLengths(const fs::path& folder, std::uint64_t seed) {
  Random random(seed);
  for (std::size_t legacy = 0; legacy < kLegacyFiles.size(); ++legacy) {
    const std::size_t size = kLegacyFiles[legacy].record_size;
    std::size_t length =
        size * static_cast<std::size_t>(random.Between(0, kMostRandomRecords[legacy]));
    if (random.Percent(60))
      length += 1 + static_cast<std::size_t>(random.Below(static_cast<int>(size) - 1));
    WriteWholeFile(FileOf(folder, legacy), RandomBytes(random, length));
  }
}

// A sample folder with files cut at random places, the first always.
void TruncatedSample(const fs::path& folder, std::uint64_t seed) {
  WriteSample(folder, seed);
  Random random(seed);
  const std::size_t first = seed % kLegacyFiles.size();
  for (std::size_t legacy = 0; legacy < kLegacyFiles.size(); ++legacy) {
    if (legacy != first && !random.Percent(40)) continue;
    const fs::path file = FileOf(folder, legacy);
    const auto size = static_cast<int>(fs::file_size(file));
    fs::resize_file(file, static_cast<std::uintmax_t>(random.Below(size)));
  }
}

// A sample folder in which every short string announces 255 characters.
void LengthBytes255(const fs::path& folder, std::uint64_t seed) {
  WriteSample(folder, seed);
  std::vector<std::size_t> klan_texts = {
      klan::kName,  klan::kLine2, klan::kStreet,     klan::kTown,  klan::kPhone, klan::kLine6,
      klan::kLine7, klan::kNote,  klan::kRemarkText, klan::kTitle, klan::kBankNo};
  for (int slot = 0; slot < klan::kSlots; ++slot)
    klan_texts.push_back(klan::kPattern + klan::kPatternSize * static_cast<std::size_t>(slot));
  SetLengthBytes(folder / "Klan.dta", klan::kRecordSize, klan_texts, 255);
  SetLengthBytes(folder / "Arti.dta", arti::kRecordSize, {arti::kName, arti::kPattern}, 255);
  SetLengthBytes(folder / "Afre99.dta", afre::kRecordSize, {afre::kSpare, afre::kPeriod}, 255);
  SetLengthBytes(folder / "Rond.dta", rond::kRecordSize, {rond::kRoundName}, 255);
}

// Whole records of nothing but bytes 255.
void AllBytes255(const fs::path& folder, std::uint64_t seed) {
  Random random(seed);
  for (std::size_t legacy = 0; legacy < kLegacyFiles.size(); ++legacy) {
    const int records = random.Between(1, kMostRandomRecords[legacy]);
    WriteWholeFile(
        FileOf(folder, legacy),
        ByteVector(static_cast<std::size_t>(records) * kLegacyFiles[legacy].record_size, 255));
  }
}

void EveryFileEmpty(const fs::path& folder, std::uint64_t) {
  for (std::size_t legacy = 0; legacy < kLegacyFiles.size(); ++legacy)
    WriteWholeFile(FileOf(folder, legacy), {});
}

// A sample folder without one of its files (the seed picks which).
void OneFileMissing(const fs::path& folder, std::uint64_t seed) {
  WriteSample(folder, seed);
  fs::remove(FileOf(folder, seed % kLegacyFiles.size()));
}

// Transfer files damaged on the disk after the preparation: some cut at a
// random place, some with a random stretch of bytes overwritten.
void DamageTransferFiles(const fs::path& folder, std::uint64_t seed) {
  Random random(seed);
  for (const FileKind& kind : kPassFiles) {
    const fs::path file = folder / kind.name;
    ByteVector bytes = ReadWholeFile(file.string());
    if (bytes.empty()) continue;
    if (random.Percent(50)) {
      const auto length =
          static_cast<std::size_t>(random.Between(1, 2 * static_cast<int>(kind.record_size)));
      const auto at = static_cast<std::size_t>(random.Below(static_cast<int>(bytes.size())));
      const ByteVector noise = RandomBytes(random, length);
      for (std::size_t i = 0; i < length && at + i < bytes.size(); ++i) bytes[at + i] = noise[i];
    }
    if (random.Percent(50))
      bytes.resize(static_cast<std::size_t>(random.Below(static_cast<int>(bytes.size()))));
    WriteWholeFile(file.string(), bytes);
  }
}

struct DamageKind {
  const char* name;
  void (*write)(const fs::path& folder, std::uint64_t seed);
  std::vector<std::uint64_t> seeds;
  // Damage done to the transfer files between the preparation and the
  // import. Values in them that no table takes may then stop an import too.
  void (*damage_transfer)(const fs::path& folder, std::uint64_t seed) = nullptr;
};

void PrintTo(const DamageKind& kind, std::ostream* out) { *out << kind.name; }

class DamagedFolder : public ::testing::TestWithParam<DamageKind> {
 protected:
  static void SetUpTestSuite() { EarlierImport::Start(); }
};

TEST_P(DamagedFolder, EndsPlindaAndTheAutomaticImportInADefinedWay) {
  const DamageKind& kind = GetParam();
  struct Case {
    std::uint64_t seed;
    std::unique_ptr<ScratchFolder> folder;
    ExpectedEnd expected;
    std::unique_ptr<PlindaRun> run;
  };
  // All folders of the kind are prepared at once: each run spends most of
  // its time in the two pauses of the dialogue.
  std::vector<Case> cases;
  cases.reserve(kind.seeds.size());
  for (std::uint64_t seed : kind.seeds) {
    Case& c =
        cases.emplace_back(Case{seed, std::make_unique<ScratchFolder>(kind.name), {}, nullptr});
    kind.write(c.folder->path(), seed);
    c.expected = ExpectedEndOf(c.folder->path());
    c.run = std::make_unique<PlindaRun>(c.folder->path());
  }
  for (Case& c : cases) {
    SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(c.seed));
    const PlindaRun::Result run = c.run->Finish();
    ExpectRunEnded(run, c.expected, c.folder->path());
    if (run.timed_out) continue;
    StopMessageTest also_stops;
    if (kind.damage_transfer) {
      kind.damage_transfer(c.folder->path(), c.seed);
      also_stops = IsRefusedValueMessage;
    }
    std::unique_ptr<testing::FakeHost> host = EarlierImport::NewHost();
    ASSERT_NE(host, nullptr);
    ExpectAutomaticImportEndsCleanly(*host, c.folder->path(), also_stops);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFolder,
    ::testing::Values(
        DamageKind{"AllFilesRandomRecords", AllFilesRandomRecords, {1, 2, 3, 4, 5}},
        DamageKind{"OneFileRandomRecords", OneFileRandomRecords, {1, 2, 3, 4, 5, 6, 7, 8}},
        DamageKind{"RandomLengths", RandomLengths, {1, 2, 3, 4, 5, 6}},
        DamageKind{"TruncatedSample", TruncatedSample, {1, 2, 3, 4, 5, 6}},
        DamageKind{"LengthBytes255", LengthBytes255, {1, 2}},
        DamageKind{"AllBytes255", AllBytes255, {1, 2}},
        DamageKind{"EveryFileEmpty", EveryFileEmpty, {0}},
        DamageKind{"OneFileMissing", OneFileMissing, {0, 1, 2, 3}},
        DamageKind{"TransferFilesDamaged", WriteSample, {1, 2, 3, 4, 5, 6}, DamageTransferFiles}),
    [](const ::testing::TestParamInfo<DamageKind>& info) { return info.param.name; });

}  // namespace
}  // namespace kit::robustness
