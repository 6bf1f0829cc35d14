// The round import (WinRonde.dta into Rounds). Each round gets its own block
// of identifiers: the n-th member of round r is (r + 1) * 1000000 + 10 * n.
#include <array>
#include <cstdint>

#include "importer/core/imports.h"
#include "importer/core/report_lines.h"
#include "importer/core/transfer_input.h"
#include "transfer/win_ronde.h"

namespace kit {

namespace {

constexpr std::int32_t kFirstRound = 1;
constexpr std::int32_t kLastRound = 20;
constexpr std::int64_t kRoundBlock = 1000000;
constexpr std::int64_t kMemberGap = 10;

}  // namespace

// The grid follows every appended row: this import does not suspend the display.
void ImportRounds(const ImportHost& host) {
  AddSectionHead(host.report, kRoundsTitle);

  TransferFile file;
  if (!file.Open(host, winronde::kFileName, winronde::kRecordSize)) return;

  Table& rounds = host.tables.TableOf(RecordKind::kRounds);
  // An empty file sets the minimum above the maximum; the bar accepts it.
  host.progress.SetMaximum(file.ProgressMaximum());
  host.progress.SetMinimum(1);
  host.progress.SetPosition(0);

  // Per round, the last member offset given out in this run.
  std::array<std::int64_t, kLastRound + 1> counters{};

  const Field id_no = rounds.FieldOf("IdNo"), cus_no = rounds.FieldOf("CusNo"),
              round_no_field = rounds.FieldOf("RoundNo");
  while (file.HasRecord()) {
    const winronde::Record r = winronde::Decode(file.ReadNext());
    if (r.cus_no <= 0) continue;
    if (r.round < kFirstRound || r.round > kLastRound) continue;

    rounds.Append();
    host.progress.Step();
    std::int64_t& counter = counters[static_cast<std::size_t>(r.round)];
    counter += kMemberGap;
    const std::int64_t round_no = std::int64_t{r.round} + 1;  // Kolvander's round 1 is Mardo's 2
    rounds.SetField(id_no, round_no * kRoundBlock + counter);
    rounds.SetField(cus_no, std::int64_t{r.cus_no});
    rounds.SetField(round_no_field, round_no);
  }
  rounds.Post();
  file.Close();

  AddCountLine(host.report, rounds.RowCount(), kRoundsTitle, " ");
}

}  // namespace kit
