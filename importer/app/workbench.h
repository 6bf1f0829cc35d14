// What travin's window does, apart from drawing its controls: the
// operations its buttons start and their order, the grids held while an
// operation goes through their table and shown again after, the buttons of
// each kind's tab following their table's rows, the settings read from the
// window when an operation starts, the report and the progress bar the
// operations write to, and the message boxes they open. A window builds
// its controls from the layout (window_layout.h), implements WindowView
// over them and forwards its events here; it holds no import logic.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "import_host.h"
#include "mardo_database.h"
#include "progress_state.h"
#include "record_kinds.h"
#include "report_buffer.h"
#include "window_view.h"

namespace kit {

class Workbench final : public ImportTables, public MessageBoxes {
 public:
  // The database outlives the workbench, its six tables open; so do the
  // window, its report area and its progress bar.
  Workbench(MardoDatabase& database, WindowView& window, ReportView& report_area,
            ProgressBar& progress_bar);
  Workbench(const Workbench&) = delete;
  Workbench& operator=(const Workbench&) = delete;

  // The window's events.
  // The window was shown. The first time, it becomes the program's active
  // form: it moves to its place and every kind's buttons follow their
  // table. The boxes it opens later give it the focus back without a new
  // activation.
  void OnShown();
  // A kind's import; when it ran to its end, its tab's buttons follow the
  // table's rows. The shown tab stays.
  void OnImportClicked(RecordKind kind);
  // A kind's check, then the report's tab is shown.
  void OnCheckClicked(RecordKind kind);
  // After the user confirmed it: a kind's table emptied, its buttons
  // following. Nothing is written to the report.
  void OnEmptyClicked(RecordKind kind);
  // The five imports in a row, after the customer settings were tested.
  void OnImportAllClicked();
  void OnPrintReportClicked();
  void OnPrintHelpClicked();

  // The settings as the window holds them now.
  ImportSettings Settings() const;
  // The report the operations write to; FlushReport puts the lines gathered
  // so far into the report area.
  ReportSink& report() { return report_; }
  void FlushReport() { report_.Flush(); }
  ProgressState& progress() { return progress_; }
  const ProgressState& progress() const { return progress_; }

  // ImportTables: the database's tables and its unit of work.
  Table& TableOf(RecordKind kind) override;
  void BeginWork() override;
  void CommitWork() override;
  void RollBackWork() override;
  // MessageBoxes: a box over the window, with the report and the held grids
  // brought up to date first (the box lets the window repaint).
  void Show(std::string_view text) override;

 private:
  struct KindState {
    // The changes() of its table when the grid last read it.
    std::uint64_t shown_changes = 0;
    // While an operation goes through the table: the grid is not redrawn.
    bool held = false;
  };

  SqlTable& SqlTableOf(RecordKind kind);
  // What the operations get of the window, with the settings read when
  // they start.
  ImportHost HostWith(const ImportSettings& settings);
  // Runs an operation on a kind's table as one unit of work, the table's
  // grid held from redrawing meanwhile; false when it stopped on an error.
  bool RunOnTable(RecordKind kind, const std::function<void()>& operation);
  // Runs a kind's import so; when it ran to its end, its tab's buttons
  // follow the table's rows.
  bool RunImport(const ImportHost& host, const RecordKindInfo& kind);
  // After every operation started from a button: the report shown, every
  // grid showing its table again.
  void EndOperation();
  // Enables or disables the buttons of a kind's tab from its table's row count.
  void RefreshButtons(RecordKind kind);
  void HoldGrid(RecordKind kind);
  // Ends the hold and shows the table anew where it changed.
  void ShowGrid(RecordKind kind);
  void PrintArea(const char* area);

  MardoDatabase& database_;
  WindowView& window_;
  ReportBuffer report_;
  ProgressState progress_;
  bool activated_ = false;
  std::array<KindState, kRecordKinds.size()> kinds_{};
};

}  // namespace kit
