// ForOmv, travin's one window: the Kolvander folder, one tab per kind of
// data with its grid and its import, empty and check buttons, the report,
// the help text and the progress bar. It wires the buttons to the imports
// and checks and gives them what they use of it (ImportHost); it holds no
// import logic of its own.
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

class TForOmv final : public QWidget, public ImportHost {
  Q_OBJECT

 public:
  // The database outlives the window; its six tables are open.
  TForOmv(MardoDatabase& database, Dialogs& dialogs, QWidget* parent = nullptr);
  ~TForOmv() override;

  // ImportHost: what the imports and checks use of the window.
  void AddReportLine(std::string_view line) override;
  void SetProgressMinimum(int value) override;
  void SetProgressMaximum(int value) override;
  void SetProgressPosition(int value) override;
  void StepProgress() override;
  std::string FolderText() override;
  std::string FolderPath() override;
  std::string WhereText() override;
  int WhereNo() override;
  std::string WhenText() override;
  int WhenNo() override;
  std::string TermText() override;
  Table& TableOf(RecordKind kind) override;
  void ShowMessage(std::string_view text) override;
  void RefreshButtons(RecordKind kind) override;
  void BeginWork() override;
  void CommitWork() override;
  void RollBackWork() override;

  // Puts the report lines gathered so far into RicAut.
  void FlushReport();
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

  // The event handlers.
  void FormActivate();
  void ButAutClick();
  void ButPriClick();
  void ButPriHClick();

  // Runs an import or check from a button and brings the window up to date
  // afterwards: the report shown, every grid showing its table again.
  void RunFromButton(const std::function<void(ImportHost&)>& operation);
  void EndOperation();
  void EmptyFromButton(RecordKind kind);
  void PrintArea(QPlainTextEdit& area);
  void ShowTable(RecordKind kind, bool suspended);

  MardoDatabase& database_;
  Dialogs& dialogs_;
  bool activated_ = false;
  std::array<KindControls, kRecordKinds.size()> kinds_{};

  // The controls the window reads or switches to, by their names in it.
  QLineEdit* EdiPre = nullptr;
  QTabWidget* PacOmv = nullptr;
  QComboBox* CobWer = nullptr;
  QComboBox* CobWen = nullptr;
  QLineEdit* EdiTer = nullptr;
  QWidget* TasAut = nullptr;
  QPlainTextEdit* RicAut = nullptr;
  QWidget* Help = nullptr;
  QPlainTextEdit* RicHel = nullptr;

  std::unique_ptr<ProgressState> progress_;
  std::unique_ptr<ReportArea> report_;
};

// A control of the window by its object name ("EdiPre", "ButOmvC", "DasCus"):
// how tests, the headless tools and the benchmark reach what a user sees.
// Never nullptr: throws std::logic_error when the window has no such control.
template <class Control>
Control* ControlOf(const TForOmv& window, const char* name) {
  auto* control = window.findChild<Control*>(QString::fromLatin1(name));
  if (!control) throw std::logic_error(std::string("the window has no control ") + name);
  return control;
}

}  // namespace kit
