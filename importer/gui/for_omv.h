// travin's one window (the form "ForOmv"): the Kolvander folder, one tab per
// kind of data with its grid and its import, empty and check buttons, the
// report, the help text and the progress bar. It wires the buttons to the
// imports and checks and lends them its parts (ImportHost): the report area,
// the progress bar, the database's tables and its message boxes; it holds
// no import logic of its own. What is on the screen is its own business:
// the grid of a table an operation goes through is not redrawn while the
// operation runs, and after each operation every grid shows its table anew
// and the buttons of the tabs follow their tables.
//
// The controls keep the form's names as their object names ("EdiPre",
// "ButOmvC", "GrdCus"): how users' screen readers, the tests and the tools
// meet them. The C++ names say what they are.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "dialogs.h"
#include "import_host.h"
#include "mardo_database.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QPlainTextEdit;

namespace kit {

class GridModel;
class ProgressState;
class ReportArea;

class ImportWindow final : public QWidget, public ImportTables, public MessageBoxes {
  Q_OBJECT

 public:
  // The database outlives the window; its six tables are open.
  ImportWindow(MardoDatabase& database, Dialogs& dialogs, QWidget* parent = nullptr);
  ~ImportWindow() override;

  // ImportTables: the database's tables and its unit of work.
  Table& TableOf(RecordKind kind) override;
  void BeginWork() override;
  void CommitWork() override;
  void RollBackWork() override;
  // MessageBoxes: a box over the window, with the report and the grids
  // brought up to date first (the box lets the window repaint).
  void Show(std::string_view text) override;

  // The settings as the window holds them now.
  ImportSettings Settings() const;
  // The report the operations write to; FlushReport puts the lines gathered
  // so far into the report area.
  ReportSink& report();
  void FlushReport();
  ProgressState& progress() { return *progress_; }
  const ProgressState& progress() const { return *progress_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct GridLayout;
  struct KindTabLayout;
  // The tabs of the kinds, in the order of kRecordKinds.
  static const KindTabLayout kKindTabs[];
  // The controls of a kind's tab; check is nullptr for a kind without one.
  struct KindControls {
    QPushButton* import = nullptr;
    QPushButton* empty = nullptr;
    QPushButton* check = nullptr;
    QTableView* grid = nullptr;
    GridModel* model = nullptr;
    // The changes() of its table when the grid last read it.
    std::uint64_t shown_changes = 0;
    // While an operation goes through the table: the grid is not redrawn.
    bool held = false;
  };

  void BuildWindow();
  void BuildKindTab(const KindTabLayout& layout);
  void BuildCustomerSettings(QFrame* panel);
  QWidget* BuildTab(const char* name, const char* caption, QFrame*& panel, const char* panel_name,
                    int panel_height);
  QPushButton* AddButton(QWidget* panel, const char* name, const char* caption, const QRect& place,
                         std::function<void()> handler);
  void AddGrid(QWidget* page, RecordKind kind, const GridLayout& layout);
  SqlTable& SqlTableOf(RecordKind kind);
  KindControls& ControlsOf(RecordKind kind);
  // What the operations get of the window, with the settings read when
  // they start.
  ImportHost HostWith(const ImportSettings& settings);

  // The event handlers.
  void OnFirstShown();
  void OnImportClicked(const RecordKindInfo& kind);
  void OnCheckClicked(const RecordKindInfo& kind);
  void OnEmptyClicked(RecordKind kind);
  void OnImportAllClicked();
  void OnPrintReportClicked();
  void OnPrintHelpClicked();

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
  void PrintArea(QPlainTextEdit& area);

  MardoDatabase& database_;
  Dialogs& dialogs_;
  bool activated_ = false;
  std::array<KindControls, kRecordKinds.size()> kinds_{};

  // The controls the window reads or switches to.
  QLineEdit* folder_edit_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QComboBox* where_list_ = nullptr;
  QComboBox* when_list_ = nullptr;
  QLineEdit* term_edit_ = nullptr;
  QWidget* report_page_ = nullptr;
  QPlainTextEdit* report_area_ = nullptr;
  QWidget* help_page_ = nullptr;
  QPlainTextEdit* help_area_ = nullptr;

  std::unique_ptr<ProgressState> progress_;
  std::unique_ptr<ReportArea> report_;
};

// A control of the window by its object name ("EdiPre", "ButOmvC", "DasCus"):
// how tests, the headless tools and the benchmark reach what a user sees.
// Never nullptr: throws std::logic_error when the window has no such control.
template <class Control>
Control* ControlOf(const ImportWindow& window, const char* name) {
  auto* control = window.findChild<Control*>(QString::fromLatin1(name));
  if (!control) throw std::logic_error(std::string("the window has no control ") + name);
  return control;
}

}  // namespace kit
