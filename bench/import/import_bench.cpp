// import_bench: the whole migration, timed, at several shop sizes.
//
//   import_bench PLINDA KOLVANDER_SAMPLE [--reps N] [--sizes 1000,10000,50000,200000]
//                [--opening-rows 1000000]
//   ninja bench_import                      (from the build folder; make bench)
//
// For each size (customers of a sample Kolvander folder, seed 1):
//   1. kolvander-sample writes the folder;
//   2. plinda runs on it (the folder answered on standard input, standard
//      output to /dev/null), fastest of N runs; its time is also shown
//      without its two fixed 500 ms pauses;
//   3. in a fresh process (so that its peak memory is its own), travin's
//      real window runs headless (Qt's offscreen platform) with the boxes
//      answered by the benchmark and its grids attached:
//      - the automatic import ("Alle bestanden importeren") in a fresh Mardo
//        folder with an empty Mardo.db, N runs (5 unless told), each in a new
//        folder and window: the automatic import total, click to idle window;
//      - the peak memory of that process (ru_maxrss) after the first run;
//      - the syncs (fsync, fdatasync) SQLite asks for during that import,
//        counted by a shim over SQLite's default VFS;
//      - the floor: the rows that import produced, read back, inserted into
//        another empty Mardo.db with one prepared INSERT per table in one
//        BEGIN IMMEDIATE transaction through SQLite's C API (the strict
//        floor, c_api_floor.h), each run right after one of the automatic
//        import's: import, floor, import, floor, ...;
//      - the CPU time (user + system) of the automatic import and of the
//        floor's timed part: the time either waits for the disk is not in it
//        (the import commits five transactions, the floor one);
//      - the ratio of the import's time to that of the floor run right after
//        it, turn by turn (the same for their CPU times). The speed of a
//        shared machine drifts within seconds; the fastest import and the
//        fastest floor may come from turns far apart, the two of one turn
//        share its speed. Each of these figures is given as the least, the
//        median and the most of its N turns;
//      - the split: in another fresh Mardo folder, the five import buttons
//        clicked in the automatic import's order, then the three check
//        buttons, each timed (fastest of N runs). The customer, article and
//        subscription imports end with their checks (into an empty table,
//        the customer and subscription checks test each row as it is
//        stored); a check button walks the table (it finds nothing left to
//        repair, has a transaction of its own and, as its button does,
//        shows the tab "Automatic").
// The same for a folder of 1 customer gives the automatic import's fixed
// cost (five transactions, the grids shown anew, the report laid out).
// Then the window is opened on a Mardo.db of 1,000,000 customers: the time
// until it is shown (database opened, every grid's rows counted), the time to
// show the "Klanten" grid, the time to scroll that grid to its end (until its
// last row is read and painted), how long another program (a plain SQLite
// client with a connection of its own) then takes to insert and commit a
// customer (the grid holds no read open), and how many rows the grid holds in
// memory (never all).
//
// Targets, for the sizes from 10,000 customers on (below that the fixed cost
// of an import weighs in each customer's time): the automatic import within
// 1.5 x the C-API floor (the median ratio within a turn); its time per
// customer at the largest size within 1.1 x that at the smallest of them; the
// grid on 1,000,000 rows scrolled to its end within 1 s.
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/import/bench_connection.h"
#include "bench/import/c_api_floor.h"
#include "bench/import/child_runs.h"
#include "bench/import/imported_rows.h"
#include "bench/import/window_runs.h"
#include "importer/core/mardo_schema.h"
#include "importer/db/sql_values.h"
#include "importer/db/sqlite_statement.h"
#include "importer/gui/grid_model.h"

namespace fs = std::filesystem;

namespace kit::bench {
namespace {

constexpr std::uint64_t kSeed = 1;
constexpr double kPlindaPauses = 2 * 0.5;
constexpr double kFloorTarget = 1.5;
constexpr double kGrowthTarget = 1.1;
constexpr std::int64_t kTargetsFrom = 10000;  // customers
constexpr double kScrollTarget = 1.0;
// How long the other program waits for a lock on Mardo.db, as SQLite
// clients commonly do (Python's default).
constexpr int kOtherProgramWaitMs = 5000;

// Figures by name, as a worker process writes them and the table reads them.
using Figures = std::map<std::string, double>;

void WriteFigures(const Figures& figures, const fs::path& path) {
  std::ofstream out(path);
  for (const auto& [key, value] : figures) out << key << ' ' << value << '\n';
  if (!out) throw std::runtime_error(path.string() + ": cannot write the figures");
}

Figures ReadFigures(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path.string() + ": no figures (the worker failed)");
  Figures figures;
  std::string key;
  double value = 0;
  while (in >> key >> value) figures[key] = value;
  return figures;
}

long PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Keeps the fastest of several runs.
void KeepFastest(Figures& figures, const std::string& key, double seconds) {
  auto [it, inserted] = figures.emplace(key, seconds);
  if (!inserted) it->second = std::min(it->second, seconds);
}

// The middle value (of an even count, the mean of the two middle ones).
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The least, the median and the most of a figure's turns, as key_min,
// key_median and key_max.
void KeepSpread(Figures& figures, const std::string& key, const std::vector<double>& turns) {
  if (turns.empty()) return;
  const auto [least, most] = std::minmax_element(turns.begin(), turns.end());
  figures[key + "_min"] = *least;
  figures[key + "_median"] = Median(turns);
  figures[key + "_max"] = *most;
}

// --- The worker: travin's part for one sample folder -------------------------

// The window's buttons, by name, with the key of their figure.
struct ButtonStep {
  const char* key;
  const char* button;
};

const ButtonStep kImportButtons[] = {
    {"import_customers", "ButOmvC"},     {"import_parts", "ButOmvP"},
    {"import_subscriptions", "ButOmvS"}, {"import_bills", "ButOmvB"},
    {"import_rounds", "ButOmvR"},
};
const ButtonStep kCheckButtons[] = {
    {"check_customers", "ButTesC"},
    {"check_parts", "ButTesP"},
    {"check_subscriptions", "ButTesS"},
};

void RunTravinWorker(const std::string& kolvander_text, const fs::path& work, int reps,
                     const fs::path& out) {
  Figures figures;
  figures["base_kb"] = static_cast<double>(PeakKb());

  // The automatic import and its floor take turns, so that a slow spell of
  // the machine falls on both alike; the floor inserts the rows the first
  // import left.
  const fs::path first_import = work / "automatic-0";
  std::vector<TableRows> imported;
  // The import's time against that of the floor run right after it, turn by
  // turn: the two share the machine's speed of that moment.
  std::vector<double> turn_ratios, turn_cpu_ratios;
  std::vector<double> automatic_turns, automatic_cpu_turns, floor_turns, floor_cpu_turns;
  for (int rep = 0; rep < reps; ++rep) {
    double automatic = 0, automatic_cpu = 0;
    const fs::path folder = work / ("automatic-" + std::to_string(rep));
    MakeFreshMardo(folder);
    {
      BenchWindow bench(folder, kolvander_text);
      const long syncs_before = SyncCount();
      const double cpu_before = ProcessCpuSeconds();
      automatic = bench.Click(ControlOf<QPushButton>(bench.window(), "ButAut"));
      automatic_cpu = ProcessCpuSeconds() - cpu_before;
      KeepFastest(figures, "automatic", automatic);
      KeepFastest(figures, "automatic_cpu", automatic_cpu);
      figures["syncs"] = static_cast<double>(SyncCount() - syncs_before);
      if (rep == 0) {
        for (const auto& [table, count] : TableCounts(bench.database()))
          figures["rows_" + table] = static_cast<double>(count);
        figures["report_lines"] =
            ControlOf<QPlainTextEdit>(bench.window(), "RicAut")->document()->blockCount();
      }
    }
    if (rep == 0) {
      // Before the rows are read back for the floor, which holds them all.
      figures["peak_kb"] = static_cast<double>(PeakKb());
      if (figures["rows_Customers"] <= 0) throw std::runtime_error("the import gave no customers");
      BenchConnection connection(first_import);
      imported = ReadImportedRows(connection.get());
      figures["floor_rows"] = static_cast<double>(RowTotal(imported));
    }
    const fs::path floor_folder = work / ("floor-" + std::to_string(rep));
    MakeFreshMardo(floor_folder);
    const FloorTimes floor = TimeCApiBulkInsert(floor_folder, imported);
    KeepFastest(figures, "floor_cpu", floor.cpu);
    KeepFastest(figures, "floor", floor.total);
    turn_ratios.push_back(automatic / floor.total);
    turn_cpu_ratios.push_back(automatic_cpu / floor.cpu);
    automatic_turns.push_back(automatic);
    automatic_cpu_turns.push_back(automatic_cpu);
    floor_turns.push_back(floor.total);
    floor_cpu_turns.push_back(floor.cpu);
    for (std::size_t i = 0; i < imported.size(); ++i)
      KeepFastest(figures, "floor_" + imported[i].table, floor.per_table[i]);
  }
  KeepSpread(figures, "turn_ratio", turn_ratios);
  KeepSpread(figures, "turn_cpu_ratio", turn_cpu_ratios);
  KeepSpread(figures, "automatic", automatic_turns);
  KeepSpread(figures, "automatic_cpu", automatic_cpu_turns);
  KeepSpread(figures, "floor", floor_turns);
  KeepSpread(figures, "floor_cpu", floor_cpu_turns);
  imported.clear();

  for (int rep = 0; rep < reps; ++rep) {
    const fs::path folder = work / ("buttons-" + std::to_string(rep));
    MakeFreshMardo(folder);
    BenchWindow bench(folder, kolvander_text);
    for (const ButtonStep& step : kImportButtons)
      KeepFastest(figures, step.key,
                  bench.Click(ControlOf<QPushButton>(bench.window(), step.button)));
    for (const ButtonStep& step : kCheckButtons)
      KeepFastest(figures, step.key,
                  bench.Click(ControlOf<QPushButton>(bench.window(), step.button)));
  }
  WriteFigures(figures, out);
}

// --- The worker: opening the window on many rows -----------------------------

void FillCustomers(const fs::path& folder, std::int64_t rows) {
  BenchConnection connection(folder);
  SqliteStatement fill;
  if (!fill.Prepare(
          connection.get(),
          "INSERT INTO \"Customers\" (\"IdNo\", \"Name\", \"Street\", \"Town\", \"WhereNo\", "
          "\"WhenNo\", \"BilledTo\", \"Phone\", \"BankNo\", \"Term\", \"Language\") "
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
          "SELECT i, 'Klant ' || i, 'Kerkstraat ' || (i % 500), 'Gent', 1, 1, '1999-12-31', "
          "'09 123 45 67', '000-0000001-97', 14, 'N' FROM n") ||
      !fill.BindStored(1, StoredValue{rows}) || !fill.Run())
    throw std::runtime_error("filling Customers: " + fill.error().message);
}

// Another program's insert of the customer id_no into folder/Mardo.db while
// the window has it open: a plain SQLite client, with a connection of its
// own, that commits at once.
void InsertAsAnotherProgram(const fs::path& folder, std::int64_t id_no) {
  const std::string file = (folder / kMardoFileName).string();
  const std::string sql =
      "INSERT INTO \"Customers\" (\"IdNo\") VALUES (" + std::to_string(id_no) + ")";
  sqlite3* db = nullptr;
  int result = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (result == SQLITE_OK) {
    sqlite3_busy_timeout(db, kOtherProgramWaitMs);
    result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
  sqlite3_close(db);
  if (result != SQLITE_OK) throw std::runtime_error("another program's insert: " + message);
}

void RunOpeningWorker(const fs::path& work, std::int64_t rows, const fs::path& out) {
  Figures figures;
  const fs::path folder = work / "opening";
  MakeFreshMardo(folder);
  FillCustomers(folder, rows);
  const auto start = std::chrono::steady_clock::now();
  BenchWindow bench(folder, "");
  const auto shown = std::chrono::steady_clock::now();
  ImportWindow& window = bench.window();
  ControlOf<QTabWidget>(window, "PacOmv")->setCurrentWidget(ControlOf<QWidget>(window, "TasCus"));
  SettleEvents();
  const auto grid = std::chrono::steady_clock::now();
  GridModel& model = *ControlOf<GridModel>(window, "DasCus");
  ControlOf<QTableView>(window, "GrdCus")->scrollToBottom();
  SettleEvents();
  const QString last =
      model.data(model.index(model.rowCount() - 1, model.ColumnOf("IdNo"))).toString();
  const auto end = std::chrono::steady_clock::now();
  if (last != QString::number(rows))
    throw std::runtime_error("the grid's last row is not the last customer");
  InsertAsAnotherProgram(folder, rows + 1);
  const auto inserted = std::chrono::steady_clock::now();
  figures["open"] = std::chrono::duration<double>(shown - start).count();
  figures["show_grid"] = std::chrono::duration<double>(grid - shown).count();
  figures["scroll_end"] = std::chrono::duration<double>(end - grid).count();
  figures["other_insert"] = std::chrono::duration<double>(inserted - end).count();
  figures["table_rows"] = static_cast<double>(window.TableOf(RecordKind::kCustomers).RowCount());
  figures["cached_rows"] = static_cast<double>(model.CachedRowCount());
  figures["peak_kb"] = static_cast<double>(PeakKb());
  WriteFigures(figures, out);
}

// --- The parent: sample folders, plinda, the workers and the table ------------

struct Options {
  std::string plinda;
  std::string sample;
  int reps = 5;
  std::vector<std::int64_t> sizes{1000, 10000, 50000, 200000};
  std::int64_t opening_rows = 1000000;
};

bool ParseWhole(std::string_view text, std::int64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0;
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: import_bench PLINDA KOLVANDER_SAMPLE [--reps N] [--sizes A,B,...] "
               "[--opening-rows N]\n");
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::int64_t value = 0;
    if (arg == "--reps" && i + 1 < argc) {
      if (!ParseWhole(argv[++i], value)) Usage();
      options.reps = static_cast<int>(value);
    } else if (arg == "--opening-rows" && i + 1 < argc) {
      if (!ParseWhole(argv[++i], value)) Usage();
      options.opening_rows = value;
    } else if (arg == "--sizes" && i + 1 < argc) {
      options.sizes.clear();
      std::stringstream list(argv[++i]);
      for (std::string item; std::getline(list, item, ',');) {
        if (!ParseWhole(item, value)) Usage();
        options.sizes.push_back(value);
      }
      if (options.sizes.empty()) Usage();
    } else if (arg.starts_with("--")) {
      Usage();
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) Usage();
  options.plinda = fs::absolute(positional[0]).string();
  options.sample = fs::absolute(positional[1]).string();
  return options;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

std::string Grouped(std::int64_t n) {
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

struct SizeFigures {
  std::int64_t customers = 0;
  double plinda = 0;
  long plinda_peak_kb = 0;
  Figures travin;
};

// plinda_runs 1 only prepares the folder: its time is not kept.
SizeFigures MeasureSize(const Options& options, std::int64_t customers, const fs::path& scratch,
                        int plinda_runs) {
  SizeFigures result;
  result.customers = customers;
  const fs::path kolvander = scratch / ("kolvander-" + std::to_string(customers));
  std::fprintf(stderr, "== %s %s: sample folder, plinda", Grouped(customers).c_str(),
               customers == 1 ? "customer" : "customers");
  std::fflush(stderr);
  RunChild({options.sample, kolvander.string(), std::to_string(customers), std::to_string(kSeed)});

  const std::string kolvander_text = kolvander.string() + "/";
  const fs::path answer = scratch / ("answer-" + std::to_string(customers));
  std::ofstream(answer) << kolvander_text << '\n';
  result.plinda = std::numeric_limits<double>::max();
  for (int rep = 0; rep < plinda_runs; ++rep) {
    const ChildRun run = RunChild({options.plinda}, answer.string());
    result.plinda = std::min(result.plinda, run.seconds);
    result.plinda_peak_kb = std::max(result.plinda_peak_kb, run.peak_kb);
  }

  std::fprintf(stderr, ", travin\n");
  const fs::path work = scratch / ("travin-" + std::to_string(customers));
  const fs::path out = scratch / ("figures-" + std::to_string(customers));
  fs::create_directories(work);
  RunChild({SelfPath(), "--travin-worker", kolvander_text, work.string(),
            std::to_string(options.reps), out.string()},
           "", true);
  result.travin = ReadFigures(out);
  // The folders are large: keep only one size on disk at a time.
  fs::remove_all(work);
  fs::remove_all(kolvander);
  return result;
}

void PrintTable(const std::vector<SizeFigures>& sizes, const SizeFigures& fixed,
                const Figures& opening, std::int64_t opening_rows, int reps,
                const std::string& load_before, const std::string& load_after) {
  auto row = [&](const char* label, auto value_of, const char* format) {
    std::printf("  %-46s", label);
    for (const SizeFigures& s : sizes) std::printf(format, value_of(s));
    std::printf("\n");
  };
  auto seconds = [&](const char* label, const char* key) {
    row(
        label, [key](const SizeFigures& s) { return s.travin.at(key); }, " %12.4f");
  };
  // A figure of the interleaved turns: its least, median and most, a line each.
  auto spread = [&](const char* label, const std::string& key, const char* format) {
    for (const char* which : {"min", "median", "max"}) {
      const std::string line = std::string(label) + ", " + which;
      const std::string at = key + "_" + which;
      row(
          line.c_str(), [&at](const SizeFigures& s) { return s.travin.at(at); }, format);
    }
  };
  auto total = [](const SizeFigures& s) { return s.travin.at("automatic_median"); };
  auto per_customer = [&](const SizeFigures& s) {
    return total(s) / static_cast<double>(s.customers);
  };

  std::printf("\nThe whole migration: plinda, then travin's automatic import through its window\n");
  std::printf("(headless), %d runs each, the fastest shown; the import and its floor\n", reps);
  std::printf("interleaved (import, floor, import, ...), least / median / most of the turns;\n");
  std::printf("sample seed %llu; nproc %ld;\n", static_cast<unsigned long long>(kSeed),
              sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("load average before %s, after %s\n\n", load_before.c_str(), load_after.c_str());

  std::printf("  %-46s", "customers");
  for (const SizeFigures& s : sizes) std::printf(" %12s", Grouped(s.customers).c_str());
  std::printf("\n");
  row(
      "plinda s", [](const SizeFigures& s) { return s.plinda; }, " %12.4f");
  row(
      "plinda s without its 2 x 500 ms pauses",
      [](const SizeFigures& s) { return s.plinda - kPlindaPauses; }, " %12.4f");
  row(
      "plinda peak memory kB", [](const SizeFigures& s) { return s.plinda_peak_kb; }, " %12ld");
  seconds("import customers s (with its check)", "import_customers");
  seconds("import articles s (with its check)", "import_parts");
  seconds("import subscriptions s (with its check)", "import_subscriptions");
  seconds("import settlements s", "import_bills");
  seconds("import rounds s", "import_rounds");
  row(
      "sum of the five imports above s",
      [](const SizeFigures& s) {
        double sum = 0;
        for (const char* key : {"import_customers", "import_parts", "import_subscriptions",
                                "import_bills", "import_rounds"})
          sum += s.travin.at(key);
        return sum;
      },
      " %12.4f");
  seconds("check button customers s (a walk)", "check_customers");
  seconds("check button articles s (a walk)", "check_parts");
  seconds("check button subscriptions s (a walk)", "check_subscriptions");
  spread("automatic import total s", "automatic", " %12.4f");
  row(
      "rows imported (all five tables)",
      [](const SizeFigures& s) { return s.travin.at("floor_rows"); }, " %12.0f");
  spread("floor: C-API bulk insert of those rows s", "floor", " %12.4f");
  seconds("  of which Customers s", "floor_Customers");
  seconds("  of which Subscriptions s", "floor_Subscriptions");
  seconds("  of which Bills s", "floor_Bills");
  seconds("  of which Rounds s", "floor_Rounds");
  spread("import / floor within a turn", "turn_ratio", " %12.2f");
  spread("automatic import CPU s (user + system)", "automatic_cpu", " %12.4f");
  spread("floor CPU s (user + system)", "floor_cpu", " %12.4f");
  spread("CPU import / floor within a turn", "turn_cpu_ratio", " %12.2f");
  row(
      "syncs (fsync, fdatasync) per automatic import",
      [](const SizeFigures& s) { return s.travin.at("syncs"); }, " %12.0f");
  row(
      "time per customer us (median)", [&](const SizeFigures& s) { return per_customer(s) * 1e6; },
      " %12.2f");
  row(
      "report lines", [](const SizeFigures& s) { return s.travin.at("report_lines"); }, " %12.0f");
  row(
      "peak memory of the travin process kB",
      [](const SizeFigures& s) { return s.travin.at("peak_kb"); }, " %12.0f");
  row(
      "  of which before the first import kB",
      [](const SizeFigures& s) { return s.travin.at("base_kb"); }, " %12.0f");

  std::vector<SizeFigures> targeted;
  std::copy_if(sizes.begin(), sizes.end(), std::back_inserter(targeted),
               [](const SizeFigures& s) { return s.customers >= kTargetsFrom; });
  if (targeted.empty()) targeted = sizes;
  const SizeFigures& smallest = targeted.front();
  const SizeFigures& largest = targeted.back();
  const double growth = per_customer(largest) / per_customer(smallest);
  double worst_floor_ratio = 0;
  for (const SizeFigures& s : targeted)
    worst_floor_ratio = std::max(worst_floor_ratio, s.travin.at("turn_ratio_median"));
  std::printf("\n  time per customer at %s / at %s: %.2f (target <= %.1f: %s)\n",
              Grouped(largest.customers).c_str(), Grouped(smallest.customers).c_str(), growth,
              kGrowthTarget, growth <= kGrowthTarget ? "met" : "MISSED");
  std::printf(
      "  automatic import / floor within a turn (median), worst size from %s on: %.2f "
      "(target <= %.1f: %s)\n",
      Grouped(smallest.customers).c_str(), worst_floor_ratio, kFloorTarget,
      worst_floor_ratio <= kFloorTarget ? "met" : "MISSED");

  std::printf(
      "  fixed cost: the automatic import of a folder of 1 customer %.4f s, its floor %.4f s\n",
      fixed.travin.at("automatic_median"), fixed.travin.at("floor_median"));

  std::printf("\n  window opened on a Mardo.db of %s customers\n", Grouped(opening_rows).c_str());
  std::printf("    %-44s %12.4f\n", "until shown s (database opened, grids counted)",
              opening.at("open"));
  std::printf("    %-44s %12.4f\n", "showing the tab \"Klanten\" s", opening.at("show_grid"));
  std::printf("    %-44s %12.4f\n", "scrolling its grid to the end s", opening.at("scroll_end"));
  std::printf("    %-44s %12.4f\n", "another program's insert meanwhile s",
              opening.at("other_insert"));
  std::printf("    %-44s %12.0f\n", "rows the grid holds in memory", opening.at("cached_rows"));
  std::printf("    %-44s %12.0f\n", "row count the window knows", opening.at("table_rows"));
  std::printf("    %-44s %12.0f\n", "peak memory kB", opening.at("peak_kb"));
  std::printf("  scrolling to the end of %s rows: %.4f s (target < %.0f s: %s)\n",
              Grouped(opening_rows).c_str(), opening.at("scroll_end"), kScrollTarget,
              opening.at("scroll_end") < kScrollTarget ? "met" : "MISSED");
}

int RunParent(const Options& options) {
  std::string scratch_template = (fs::temp_directory_path() / "import_bench.XXXXXX").string();
  if (!mkdtemp(scratch_template.data())) throw std::runtime_error("cannot make a scratch folder");
  const fs::path scratch = scratch_template;
  struct Cleanup {
    fs::path path;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } cleanup{scratch};

  const std::string load_before = LoadAverage();
  std::vector<SizeFigures> sizes;
  for (std::int64_t customers : options.sizes)
    sizes.push_back(MeasureSize(options, customers, scratch, options.reps));
  // What every automatic import costs whatever the shop's size.
  const SizeFigures fixed = MeasureSize(options, 1, scratch, 1);

  std::fprintf(stderr, "== travin's window on %s customers\n",
               Grouped(options.opening_rows).c_str());
  const fs::path out = scratch / "figures-opening";
  RunChild({SelfPath(), "--opening-worker", scratch.string(), std::to_string(options.opening_rows),
            out.string()},
           "", true);
  const Figures opening = ReadFigures(out);
  PrintTable(sizes, fixed, opening, options.opening_rows, options.reps, load_before, LoadAverage());
  return 0;
}

// The offscreen platform's notes about itself say nothing about the run.
void DropPlatformNotes(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (message.contains(QLatin1String("propagateSizeHints")) ||
      message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
    return;
  std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The workers run travin's window: a QApplication on the offscreen platform.
int RunWorker(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(DropPlatformNotes);
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication application(qt_argc, qt_argv);
  InstallSyncCounter();
  const std::string mode = argv[1];
  std::int64_t value = 0;
  if (mode == "--travin-worker" && argc == 6 && ParseWhole(argv[4], value)) {
    RunTravinWorker(argv[2], argv[3], static_cast<int>(value), argv[5]);
    return 0;
  }
  if (mode == "--opening-worker" && argc == 5 && ParseWhole(argv[3], value)) {
    RunOpeningWorker(argv[2], value, argv[4]);
    return 0;
  }
  Usage();
}

}  // namespace
}  // namespace kit::bench

int main(int argc, char** argv) {
  try {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--travin-worker" || first == "--opening-worker")
      return kit::bench::RunWorker(argc, argv);
    return kit::bench::RunParent(kit::bench::ParseOptions(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "import_bench: %s\n", e.what());
    return 1;
  }
}
