#include "importer/app/workbench.h"

#include <vector>

#include "importer/app/window_layout.h"
#include "importer/core/customer_settings.h"
#include "importer/core/operation.h"
#include "importer/core/travin_texts.h"
#include "importer/core/workflow.h"

namespace kit {

namespace {

// --- The button table ---------------------------------------------------------

// What each button of a kind's tab starts, for that kind. A kind without a
// check has no check button on its tab (window_walk.cpp).
struct KindButtonAction {
  layout::Button layout::KindTab::*button;
  void (Workbench::*start)(RecordKind kind);
};

constexpr KindButtonAction kKindButtonActions[] = {
    {&layout::KindTab::import, &Workbench::OnImportClicked},
    {&layout::KindTab::empty, &Workbench::OnEmptyClicked},
    {&layout::KindTab::check, &Workbench::OnCheckClicked},
};

// What each of the window's other buttons starts.
struct WindowButtonAction {
  const layout::Button& (*button)(const layout::Window& form);
  void (Workbench::*start)();
};

constexpr WindowButtonAction kWindowButtonActions[] = {
    {[](const layout::Window& form) -> const layout::Button& { return form.import_all; },
     &Workbench::OnImportAllClicked},
    {[](const layout::Window& form) -> const layout::Button& { return form.report_tab.print; },
     &Workbench::OnPrintReportClicked},
    {[](const layout::Window& form) -> const layout::Button& { return form.help_tab.print; },
     &Workbench::OnPrintHelpClicked},
};

}  // namespace

std::function<void(Workbench&)> ActionOf(const layout::Button& button) {
  const layout::Window& form = layout::TheWindow();
  for (const layout::KindTab& tab : form.kind_tabs) {
    for (const KindButtonAction& action : kKindButtonActions) {
      if (&(tab.*action.button) != &button) continue;
      return [start = action.start, kind = tab.kind](Workbench& bench) { (bench.*start)(kind); };
    }
  }
  for (const WindowButtonAction& action : kWindowButtonActions) {
    if (&action.button(form) == &button) return action.start;
  }
  return {};
}

Workbench::Workbench(MardoDatabase& database, KindGrids& grids, WindowView& window,
                     ReportView& report_area, ProgressBar& progress_bar)
    : database_(database),
      grids_(grids),
      window_(window),
      report_(report_area),
      progress_(progress_bar) {
  // The grids have just read their tables.
  for (const RecordKindInfo& info : kRecordKinds)
    kinds_[IndexOf(info.kind)].shown_changes = SqlTableOf(info.kind).changes();
}

SqlTable& Workbench::SqlTableOf(RecordKind kind) {
  return database_.table(InfoOf(kind).table_name);
}

void Workbench::HoldGrid(RecordKind kind) {
  kinds_[IndexOf(kind)].held = true;
  grids_.Of(kind).Hold();
}

void Workbench::ShowGrid(RecordKind kind) {
  KindState& state = kinds_[IndexOf(kind)];
  state.held = false;
  // Read anew only what changed since the grid last read it: every
  // operation ends by showing all five grids, and reading one costs more
  // than a small import.
  const std::uint64_t changes = SqlTableOf(kind).changes();
  const bool changed = changes != state.shown_changes;
  state.shown_changes = changes;
  grids_.Of(kind).Show(changed);
}

bool Workbench::RefreshButtons(RecordKind kind) {
  std::int64_t rows = 0;
  try {
    // Never the count kept since the table was last counted: another program
    // may have filled or emptied it meanwhile.
    rows = SqlTableOf(kind).CountAnew();
  } catch (const TableError&) {
    // Another program keeps the rows from being read. The buttons stay as
    // they are: each operation counts the rows itself before it begins.
    return false;
  }
  const layout::KindTab& tab = layout::TabOf(kind);
  window_.SetButtonEnabled(tab.import, rows <= 0);
  window_.SetButtonEnabled(tab.empty, rows > 0);
  if (InfoOf(kind).check) window_.SetButtonEnabled(tab.check, rows > 0);
  return true;
}

void Workbench::RefreshEveryTabsButtons() {
  // Counted without waiting for another program's lock: an operation that
  // met it has waited its busy time once already, and the box it shows
  // should not wait a second time. The first table that cannot be read
  // tells that none can.
  const NoWaitForLocks no_wait(database_.connection());
  for (const RecordKindInfo& info : kRecordKinds) {
    if (!RefreshButtons(info.kind)) break;
  }
}

// --- What the operations get of the window ----------------------------------

ImportHost Workbench::HostWith(const ImportSettings& settings) {
  return {{report_, progress_, *this}, settings, *this};
}

ImportSettings Workbench::Settings() const {
  const layout::Window& form = layout::TheWindow();
  return SettingsFromItems(window_.FieldText(form.folder), window_.FieldPath(form.folder),
                           window_.PickedIndex(form.where) + 1, window_.PickedIndex(form.when) + 1,
                           window_.FieldText(form.term));
}

Table& Workbench::TableOf(RecordKind kind) { return SqlTableOf(kind); }

void Workbench::BeginWork() { database_.BeginWork(); }
void Workbench::CommitWork() { database_.CommitWork(); }
void Workbench::RollBackWork() { database_.RollBackWork(); }

void Workbench::Show(const Utf8String& text) {
  // The box lets the window repaint: the report must be complete by then,
  // and a held grid shows its table as it stands; it is held again after.
  FlushReport();
  std::vector<RecordKind> held;
  for (const RecordKindInfo& info : kRecordKinds) {
    if (!kinds_[IndexOf(info.kind)].held) continue;
    held.push_back(info.kind);
    ShowGrid(info.kind);
  }
  // What an operation tells stopped it, or must be mended before it runs.
  window_.ShowMessage(MessageKind::kWarning, text);
  for (RecordKind kind : held) HoldGrid(kind);
}

// --- The window's events ----------------------------------------------------

void Workbench::OnClicked(const layout::Button& button) {
  if (const std::function<void(Workbench&)> start = ActionOf(button)) start(*this);
}

void Workbench::OnShown() {
  if (activated_) return;
  activated_ = true;
  // Dates are always written and read as "dd/mm/yyyy" (FormatDate and
  // ParseDateText); there is no format of the run time to set.
  const layout::Window& form = layout::TheWindow();
  window_.MoveTo(form.activated_left, form.activated_top);
  for (const RecordKindInfo& info : kRecordKinds) RefreshButtons(info.kind);
}

bool Workbench::RunOnTable(RecordKind kind, const std::function<void(Table& table)>& operation) {
  HoldGrid(kind);
  const bool ended = RunOperation(*this, *this, [&] {
    SqlTable& table = SqlTableOf(kind);
    // Counted inside the unit of work, which holds the write lock: the count
    // the operation goes by stays true to its end.
    table.CountAnew();
    operation(table);
  });
  ShowGrid(kind);
  return ended;
}

bool Workbench::RunImport(const ImportHost& host, const RecordKindInfo& kind,
                          OnFilledTable filled) {
  bool refused = false;
  const bool ended = RunOnTable(kind.kind, [&](Table& table) {
    refused = filled == OnFilledTable::kRefuse && table.RowCount() > 0;
    if (!refused) kind.import(host);
  });
  // Told once the unit of work has ended: the box holds no lock meanwhile.
  if (refused) Show(Cp850Text(texts::kTableFilledMeanwhile));
  return ended && !refused;
}

void Workbench::EndOperation() {
  FlushReport();
  // However the operation ended, each tab's buttons follow its table as it
  // is now: rows stored before an error stay, and other programs may have
  // written meanwhile. Counted before the grids are shown, so that a grid
  // whose table another program changed reads it anew.
  RefreshEveryTabsButtons();
  // No input is handled while an operation runs, so a grid is never seen
  // half-way; every grid shows its table again here, once.
  for (const RecordKindInfo& info : kRecordKinds) ShowGrid(info.kind);
}

void Workbench::OnImportClicked(RecordKind kind) {
  const ImportSettings settings = Settings();
  // The button was enabled while the table showed empty; an import that
  // appended to rows another program stored since would double them.
  RunImport(HostWith(settings), InfoOf(kind), OnFilledTable::kRefuse);
  EndOperation();
}

void Workbench::OnCheckClicked(RecordKind kind) {
  const ImportSettings settings = Settings();
  const ImportHost host = HostWith(settings);
  const RecordKindInfo& info = InfoOf(kind);
  RunOnTable(kind, [&](Table&) { info.check(host); });
  EndOperation();
  window_.ShowTab(layout::TheWindow().report_tab.page);
}

void Workbench::OnEmptyClicked(RecordKind kind) {
  if (!window_.Confirm(Cp850Text(texts::kConfirmTitle), Cp850Text(texts::kEmptyTableQuestion)))
    return;
  EmptyTable(*this, *this, kind);
  EndOperation();
}

void Workbench::OnImportAllClicked() {
  const ImportSettings settings = Settings();
  const ImportHost host = HostWith(settings);
  RunAutomaticImport(settings, *this, [&](const RecordKindInfo& kind) {
    return RunImport(host, kind, OnFilledTable::kAppend);
  });
  EndOperation();
}

void Workbench::OnPrintReportClicked() { PrintArea(layout::TheWindow().report_tab); }
void Workbench::OnPrintHelpClicked() { PrintArea(layout::TheWindow().help_tab); }

void Workbench::PrintArea(const layout::TextTab& area) {
  FlushReport();
  if (!window_.PrintArea(area, Cp850Text(texts::kPrintTitle)))
    window_.ShowMessage(MessageKind::kWarning, Utf8String(Cp850Text(texts::kPrintFailed)));
}

}  // namespace kit
