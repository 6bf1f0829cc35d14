// What travin's window does, apart from drawing its controls: the
// operations its buttons start and their order, the grids held while an
// operation goes through their table and shown again after, the buttons of
// each kind's tab following their table's rows, the settings read from the
// window when an operation starts, the report and the progress bar the
// operations write to, and the message boxes they open. A window builds
// its controls by the walk of the layout (window_walk.h), implements
// WindowView over them and forwards its events here, every click of a
// button to OnClicked; it holds no import logic and names no operation.
//
// Other programs may write Mardo.db while the window shows it. Rows are
// therefore counted anew wherever a count decides something: inside each
// operation's unit of work, before it begins, and for every kind's buttons
// after every operation, however it ended (done, stopped by an error,
// refused, its transfer file missing).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "importer/app/grid_presenter.h"
#include "importer/app/progress_state.h"
#include "importer/app/report_buffer.h"
#include "importer/app/window_layout.h"
#include "importer/app/window_view.h"
#include "importer/core/import_host.h"
#include "importer/core/record_kinds.h"
#include "importer/db/mardo_database.h"

namespace kit {

class Workbench final : public ImportTables, public MessageBoxes {
 public:
  // The database outlives the workbench, its six tables open; so do the
  // grids on its tables, the window, its report area and its progress bar.
  Workbench(MardoDatabase& database, KindGrids& grids, WindowView& window, ReportView& report_area,
            ProgressBar& progress_bar);
  Workbench(const Workbench&) = delete;
  Workbench& operator=(const Workbench&) = delete;

  // The window's events.
  // A button of the layout was clicked: the operation the button table
  // gives it (ActionOf) starts.
  void OnClicked(const layout::Button& button);
  // The window was shown. The first time, it becomes the program's active
  // form: it moves to its place and every kind's buttons follow their
  // table. The boxes it opens later give it the focus back without a new
  // activation.
  void OnShown();
  // A kind's import, into its table only while that is still empty: when
  // another program filled it since the buttons were set, nothing is
  // imported and a box says so. The shown tab stays.
  void OnImportClicked(RecordKind kind);
  // A kind's check, then the report's tab is shown.
  void OnCheckClicked(RecordKind kind);
  // After the user confirmed it: a kind's table emptied. Nothing is written
  // to the report.
  void OnEmptyClicked(RecordKind kind);
  // The five imports in a row, after the customer settings were tested;
  // each appends to its table, whatever it holds.
  void OnImportAllClicked();
  // The report or the help text printed; a printer that fails is told in
  // a box, the same in every window.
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
  void Show(const Utf8String& text) override;
  using MessageBoxes::Show;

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
  // Runs an operation on a kind's table as one unit of work, its rows
  // counted anew first and the table's grid held from redrawing meanwhile;
  // false when it stopped on an error.
  bool RunOnTable(RecordKind kind, const std::function<void(Table& table)>& operation);
  // What an import does with a table that already holds rows.
  enum class OnFilledTable { kAppend, kRefuse };
  // Runs a kind's import so; false when it stopped or was refused.
  bool RunImport(const ImportHost& host, const RecordKindInfo& kind, OnFilledTable filled);
  // After every operation started from a button: the report shown, every
  // kind's buttons following its table, every grid showing its table again.
  void EndOperation();
  // Enables or disables the buttons of a kind's tab from its table's rows,
  // counted now; false, with the buttons left as they are, when the rows
  // cannot be counted.
  bool RefreshButtons(RecordKind kind);
  // The same for every kind, not waiting for another program's lock.
  void RefreshEveryTabsButtons();
  void HoldGrid(RecordKind kind);
  // Ends the hold and shows the table anew where it changed.
  void ShowGrid(RecordKind kind);
  void PrintArea(const layout::TextTab& area);

  MardoDatabase& database_;
  KindGrids& grids_;
  WindowView& window_;
  ReportBuffer report_;
  ProgressState progress_;
  bool activated_ = false;
  std::array<KindState, kRecordKinds.size()> kinds_{};
};

// The operation a button of the layout starts on a workbench, from the one
// table of the layout's buttons; empty for a button that is none of the
// layout's.
std::function<void(Workbench&)> ActionOf(const layout::Button& button);

}  // namespace kit
