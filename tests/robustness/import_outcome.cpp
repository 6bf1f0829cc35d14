/*
 * Judges one run of the automatic import purely from what it leaves on the fake host: its
 * messages, its report lines and its table rows. The judge notes the state before the run, parses
 * the added report into blocks, and then looks for a combination of ends of the five imports that
 * accounts for both messages and heads. The hosts it starts from get their rows from a sample
 * folder that plinda prepares once; that preparation lives in one static state, is started on
 * demand and is waited for by whoever needs it first.
 */
#include "tests/robustness/import_outcome.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <sstream>

#include "importer/core/report_lines.h"
#include "importer/core/workflow.h"
#include "tests/robustness/plinda_runs.h"
#include "tools/sample_kolvander/sample_writer.h"

namespace kit::robustness {

namespace {

using testing::FakeHost;
using testing::TransferName;
using Rows = std::vector<std::vector<FieldValue>>;

// A text shorter than head compares unequal; position 0 is valid even for an empty text, so
// compare cannot throw.
bool StartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}
bool EndsWith(const std::string& text, const std::string& tail) {
  // The size test must come first, because the unsigned subtraction would wrap for a text shorter
  // than tail.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string MissingFileMessage(const fs::path& folder, const RecordKindInfo& kind) {
  return folder.string() + "/" + TransferName(kind) +
         " niet te vinden! Is de Map correct ingevuld?\r\n"
         "Werd het programma plinda.exe vooraf uitgevoerd?";
}

// Why an import may stop: a date it cannot read (articles and
// subscriptions have dates without a substitute), or a read error.
bool IsStopMessage(const std::string& message, const fs::path& folder, std::size_t step) {
  // The literals are positions in kRecordKinds, so reordering that array would give the date
  // exception to other kinds.
  const bool converts_dates = step == 1 || step == 2;
  if (converts_dates && StartsWith(message, "'") && EndsWith(message, "' is not a valid date"))
    return true;
  // Only the part up to the colon is fixed; the reason after it may be anything.
  return StartsWith(message, std::string("Read error in ") + folder.string() + "/" +
                                 TransferName(kRecordKinds[step]) + ": ");
}

// Values equal as stored: a real compares by its bits, so that NaN equals NaN.
bool SameValue(const FieldValue& a, const FieldValue& b) {
  // Both must hold the same alternative, otherwise std::get<double>(b) below would throw.
  if (a.index() != b.index()) return false;
  if (auto* x = std::get_if<double>(&a)) {
    // The bit comparison is also stricter than ==: 0.0 and -0.0 count as different.
    return std::bit_cast<std::uint64_t>(*x) == std::bit_cast<std::uint64_t>(std::get<double>(b));
  }
  return a == b;
}

// Serves failure messages only. The quotes around strings make an empty one visible and tell the
// text "5" from the number 5.
std::string Show(const FieldValue& v) {
  std::ostringstream out;
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Null>)
          out << "Null";
        else if constexpr (std::is_same_v<T, Date>)
          out << "day " << x.day;
        else if constexpr (std::is_same_v<T, std::string>)
          out << '"' << x << '"';
        else
          out << x;
      },
      v);
  return out.str();
}

// Earlier rows must form the unchanged start of the table; rows added behind them are allowed. The
// size assertions guard the indexing, and a failed one leaves only this function, so the caller
// goes on to the next table.
void ExpectEarlierRowsKept(const Rows& before, const MemoryTable& table) {
  const Rows& after = table.rows();
  ASSERT_GE(after.size(), before.size()) << "rows of table " << table.name() << " were lost";
  for (std::size_t r = 0; r < before.size(); ++r) {
    ASSERT_EQ(after[r].size(), before[r].size());
    for (std::size_t c = 0; c < before[r].size(); ++c)
      EXPECT_TRUE(SameValue(after[r][c], before[r][c]))
          << table.name() << " row " << r << " column " << c << ": " << Show(before[r][c])
          << " became " << Show(after[r][c]);
  }
}

// kMissing means that the transfer file was not there and the run went on; kStopped ends the run,
// so each step after it is kNotRun.
enum class StepEnd { kDone, kMissing, kStopped, kNotRun };

// The heads that the imports write, in order, for the given ends.
std::vector<std::pair<ReportBlock::Kind, std::string>> ExpectedHeads(
    const std::array<StepEnd, 5>& ends) {
  using K = ReportBlock::Kind;
  std::vector<std::pair<K, std::string>> heads;
  auto add = [&](K kind, std::size_t step) {
    heads.emplace_back(kind, kRecordKinds[step].report_title);
  };
  for (std::size_t step = 0; step < ends.size(); ++step) {
    const StepEnd end = ends[step];
    if (end == StepEnd::kNotRun) break;
    switch (kRecordKinds[step].kind) {
      case RecordKind::kCustomers:  // count line, then the check
      case RecordKind::kParts:
        // A missing file and a stop look the same here: neither leaves a head.
        if (end == StepEnd::kDone) {
          add(K::kCount, step);
          add(K::kCheck, step);
        }
        break;
      case RecordKind::kSubscriptions:  // the import's check head, the check's, the count line
        // Done gives check, check, count; missing gives check, count; stopped gives the first
        // check head alone.
        add(K::kCheck, step);
        if (end == StepEnd::kDone) add(K::kCheck, step);
        if (end != StepEnd::kStopped) add(K::kCount, step);
        break;
      case RecordKind::kBills:  // section head, count line
      case RecordKind::kRounds:
        // The section head is expected even when the file is missing or the import stops; only the
        // count line depends on the end.
        add(K::kSection, step);
        if (end == StepEnd::kDone) add(K::kCount, step);
        break;
    }
  }
  return heads;
}

// The brackets make the lead lines "" and " " distinguishable in the output.
std::string Listing(const char* what, const std::vector<std::string>& lines) {
  std::string text = std::string(what) + ":\n";
  for (const std::string& line : lines) text += "  [" + line + "]\n";
  return text;
}

}  // namespace

bool IsRefusedValueMessage(const std::string& message) {
  if (!StartsWith(message, "Mardo.db weigert de waarde voor het veld ")) return false;
  const std::size_t lead_end = message.find("\r\n'");
  if (lead_end == std::string::npos) return false;
  for (const char* kind : {"integer", "real", "date"}) {
    const std::string middle = std::string("' is not a valid ") + kind + " value for field ";
    // The search runs from the back because the refused value may itself contain this phrase; the
    // size test then demands a field name after the last one.
    const std::size_t at = message.rfind(middle);
    if (at != std::string::npos && at + middle.size() < message.size()) return true;
  }
  return false;
}

// Stops at the first malformed line, so after an error blocks holds just the blocks completed
// before it.
std::string ParseReport(const std::vector<std::string>& lines, std::vector<ReportBlock>& blocks) {
  using K = ReportBlock::Kind;
  blocks.clear();
  std::size_t i = 0;
  auto at = [&](std::size_t n) { return "line " + std::to_string(n) + " [" + lines[n] + "]"; };
  while (i < lines.size()) {
    const std::string& lead = lines[i];
    if (lead != "" && lead != " ") return at(i) + " lies outside any section";
    // The increment moves i from the lead line to the head, which must exist before it is read.
    if (++i == lines.size()) return "the report ends in a lead line";
    ReportBlock block;
    const std::string& first = lines[i];
    const std::size_t blank = first.find(' ');
    const std::string digits = first.substr(0, blank);
    // Example: "12 X geimporteerd" has its first blank at 2, so digits is "12", and the title is
    // what lies between that blank and the tail, "X".
    const bool is_count = blank != std::string::npos && !digits.empty() &&
                          digits.find_first_not_of("0123456789") == std::string::npos &&
                          EndsWith(first, " geimporteerd");
    if (is_count) {
      block.kind = K::kCount;
      block.title =
          first.substr(blank + 1, first.size() - blank - 1 - std::strlen(" geimporteerd"));
      block.count = std::stoll(digits);
      const RecordKindInfo* kind = KindTitled(block.title);
      if (!kind) return at(i) + " counts no kind";
      // A count block takes no body, so the line after it has to be a lead line again.
      if (lead != kind->count_lead_line) return at(i) + ": wrong lead line before this count line";
      ++i;
    } else {
      block.title = first;
      ++i;
      auto followed_by = [&](std::string_view header, const std::string& rule) {
        return i + 1 < lines.size() && lines[i] == header && lines[i + 1] == rule;
      };
      const RecordKindInfo* kind = KindTitled(first);
      if (!kind) return at(i - 1) + " is no head";
      // The same title opens a check or a plain section; whether the kind has a check decides
      // which, and a check must also show its column head and rule.
      if (kind->check) {
        if (!followed_by(kind->check_column_head, std::string(kind->check_rule_length, '-')))
          return at(i - 1) + " lacks its column head";
        block.kind = K::kCheck;
        i += 2;
      } else {
        block.kind = K::kSection;
      }
      // The body runs to the next lead line, so a blank line within a section would be read as the
      // start of a new block.
      while (i < lines.size() && lines[i] != "" && lines[i] != " ")
        block.body.push_back(lines[i++]);
    }
    for (const char* clean : {"Geen fouten ontdekt", "Geen fouten gevonden"}) {
      const auto found = std::find(block.body.begin(), block.body.end(), clean);
      if (found != block.body.end() && block.body.size() != 1)
        return block.title + ": \"" + clean + "\" beside findings";
    }
    // The subscription check writes no clean line.
    if (block.kind == K::kCheck && block.title != kSubscriptionsTitle && block.body.empty())
      return block.title + ": a check that wrote neither findings nor its clean line";
    blocks.push_back(std::move(block));
  }
  return "";
}

namespace {

// Members are destroyed in reverse order, so the run goes before the folder it works in.
struct EarlierState {
  std::unique_ptr<ScratchFolder> folder;
  std::unique_ptr<PlindaRun> run;
  bool finished = false;
  bool prepared = false;
};

EarlierState& Earlier() {
  static EarlierState state;
  return state;
}

void StartEarlierPreparation() {
  EarlierState& s = Earlier();
  // The folder doubles as the mark that the preparation has been started.
  if (s.folder) return;
  s.folder = std::make_unique<ScratchFolder>("earlier");
  sample::WriteSampleFolder(s.folder->path().string(), 12, 2024);
  s.run = std::make_unique<PlindaRun>(s.folder->path());
}

// Waits for the preparation; false (and a failure, once) when it failed.
bool FinishEarlierPreparation() {
  StartEarlierPreparation();
  EarlierState& s = Earlier();
  // Finish is called once; later callers get the stored result, without a second failure being
  // recorded.
  if (!s.finished) {
    const PlindaRun::Result run = s.run->Finish();
    s.finished = true;
    s.prepared = !run.timed_out && run.exit_code == 0;
    EXPECT_TRUE(s.prepared) << "preparing the earlier sample: exit " << run.exit_code << "\n"
                            << run.err;
  }
  return s.prepared;
}

}  // namespace

void EarlierImport::Start() { StartEarlierPreparation(); }

// Gives the path even when the preparation failed; callers learn of that through NewHost or
// ImportInto.
fs::path EarlierImport::Folder() {
  FinishEarlierPreparation();
  return Earlier().folder->path();
}

// The host must come without messages, since any message on it fails the expectation. The return
// value tells only whether the import succeeded, so a successful import that showed messages
// records a failure and still returns true.
bool EarlierImport::ImportInto(FakeHost& host) {
  if (!FinishEarlierPreparation()) return false;
  EarlierState& s = Earlier();
  host.folder = s.folder->path().string();
  host.where_no = 2;
  host.when_no = 6;
  host.term = "30";
  const bool imported = RunAutomaticImport(host);
  EXPECT_TRUE(imported && host.messages.empty())
      << Listing("messages of the earlier import", host.messages);
  return imported;
}

std::unique_ptr<FakeHost> EarlierImport::NewHost() {
  auto host = std::make_unique<FakeHost>();
  if (!ImportInto(*host)) return nullptr;
  return host;
}

bool ExpectAutomaticImportEndsCleanly(FakeHost& host, const fs::path& folder,
                                      const StopMessageTest& also_stops) {
  std::array<bool, 5> present{};
  std::array<Rows, 5> before;
  for (std::size_t step = 0; step < kRecordKinds.size(); ++step) {
    // A pipe or a device in a transfer file's place is no transfer file.
    present[step] = fs::is_regular_file(folder / TransferName(kRecordKinds[step]));
    // A copy, because the import changes the table itself.
    before[step] = host.table(kRecordKinds[step].kind).rows();
  }
  // Report and messages accumulate on the host, so these sizes mark where the output of this run
  // begins.
  const std::size_t first_line = host.report.size(), first_message = host.messages.size();

  host.folder = folder.string();
  const bool succeeded = RunAutomaticImport(host);

  const std::vector<std::string> lines(host.report.begin() + first_line, host.report.end());
  const std::vector<std::string> messages(host.messages.begin() + first_message,
                                          host.messages.end());
  std::vector<ReportBlock> blocks;
  const std::string malformed = ParseReport(lines, blocks);
  EXPECT_EQ(malformed, "") << Listing("report", lines);
  // Without whole blocks there are no heads to compare, so the remaining checks, including the one
  // on the earlier rows, are skipped.
  if (!malformed.empty()) return succeeded;
  std::vector<std::pair<ReportBlock::Kind, std::string>> heads;
  heads.reserve(blocks.size());
  for (const ReportBlock& b : blocks) heads.emplace_back(b.kind, b.title);

  // Which ends of the five imports explain the messages and the report.
  auto explains = [&](std::size_t stopped_at) {
    // Example: stopped_at 2 with only file 0 missing gives missing, done, stopped, not run, not
    // run, and calls for two messages: the missing-file one, then the stop. A stopped_at of 5 lies
    // past the last step and means that none stopped.
    std::array<StepEnd, 5> ends;
    std::vector<std::string> expected_messages;
    for (std::size_t step = 0; step < ends.size(); ++step) {
      if (step > stopped_at) {
        ends[step] = StepEnd::kNotRun;
      } else if (step == stopped_at) {
        ends[step] = StepEnd::kStopped;
      } else if (present[step]) {
        ends[step] = StepEnd::kDone;
      } else {
        ends[step] = StepEnd::kMissing;
        expected_messages.push_back(MissingFileMessage(folder, kRecordKinds[step]));
      }
    }
    if (stopped_at < ends.size()) {
      // A missing file cannot be the cause of a stop. The size test has to precede
      // messages.back(), which needs a non-empty list.
      if (!present[stopped_at] || messages.size() != expected_messages.size() + 1 ||
          !(IsStopMessage(messages.back(), folder, stopped_at) ||
            (also_stops && also_stops(messages.back()))))
        return false;
      // Its wording has just been accepted, so the comparison below really tests the missing-file
      // messages before it.
      expected_messages.push_back(messages.back());
    }
    return messages == expected_messages && heads == ExpectedHeads(ends);
  };
  bool explained = false;
  if (succeeded) {
    explained = explains(kRecordKinds.size());
  } else {
    // The import does not say where it stopped, so each step is tried until one fits.
    for (std::size_t step = 0; step < kRecordKinds.size() && !explained; ++step)
      explained = explains(step);
  }
  EXPECT_TRUE(explained) << "the automatic import " << (succeeded ? "succeeded" : "stopped")
                         << " in no defined way\n"
                         << Listing("messages", messages) << Listing("report", lines);

  for (const ReportBlock& b : blocks) {
    if (b.kind != ReportBlock::Kind::kCount) continue;
    for (const RecordKindInfo& kind : kRecordKinds) {
      if (b.title != kind.report_title) continue;
      // The count covers the whole table: 10 earlier rows and 3 new ones must read 13.
      EXPECT_EQ(b.count, host.table(kind.kind).RowCount()) << "count line of " << b.title;
    }
  }

  // Also after a successful import: the checks have repaired the earlier
  // rows already, and a repaired row passes its check unchanged.
  for (std::size_t step = 0; step < kRecordKinds.size(); ++step)
    ExpectEarlierRowsKept(before[step], host.table(kRecordKinds[step].kind));
  return succeeded;
}

}  // namespace kit::robustness
