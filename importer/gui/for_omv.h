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

#include "dialogs.h"
#include "import_host.h"
#include "mardo_database.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextEdit;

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
  Table& Customers() override;
  Table& Parts() override;
  Table& Subscriptions() override;
  Table& Bills() override;
  Table& Rounds() override;
  void ShowMessage(std::string_view text) override;
  void RefreshButtons(ImportTab tab) override;
  void BeginWork() override;
  void CommitWork() override;
  void RollBackWork() override;

  // Puts the report lines gathered so far into RicAut.
  void FlushReport();
  const ProgressState& progress() const { return *progress_; }

  // The event handlers.
  void FormActivate();
  void ButOmvCClick();
  void ButEmpCClick();
  void ButTesCClick();
  void ButOmvPClick();
  void ButEmpPClick();
  void ButTesPClick();
  void ButOmvSClick();
  void ButEmpSClick();
  void ButTesSClick();
  void ButOmvBClick();
  void ButEmpBClick();
  void ButOmvRClick();
  void ButEmpRClick();
  void ButAutClick();
  void ButPriClick();
  void ButPriHClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct GridLayout;
  void BuildWindow();
  QWidget* BuildTab(const char* name, const char* caption, QFrame*& panel, const char* panel_name,
                    int panel_height);
  QPushButton* AddButton(QWidget* panel, const char* name, const char* caption, int left, int top,
                         int width, int height, void (TForOmv::*handler)());
  QTableView* AddGrid(QWidget* page, const GridLayout& layout);
  SqlTable& TableOfTab(ImportTab tab);
  GridModel* GridOfTab(ImportTab tab);

  // Runs an import or check from a button and brings the window up to date
  // afterwards: the report shown, every grid showing its table again.
  void RunFromButton(const std::function<void(ImportHost&)>& operation);
  void EndOperation();
  void EmptyFromButton(ImportTab tab);
  void PrintArea(QTextEdit& area);
  void ShowTable(ImportTab tab, bool suspended);

  MardoDatabase& database_;
  Dialogs& dialogs_;
  bool activated_ = false;
  // Per tab, the changes() of its table when its grid last read it.
  std::array<std::uint64_t, 5> shown_changes_{};

 public:
  // The controls, by their names in the window.
  QFrame* Panel7 = nullptr;
  QLabel* LabPre = nullptr;
  QLineEdit* EdiPre = nullptr;
  QTabWidget* PacOmv = nullptr;
  QProgressBar* PbaAlg = nullptr;

  QWidget* TasCus = nullptr;
  QFrame* Panel6 = nullptr;
  QLabel* LanWer = nullptr;
  QComboBox* CobWer = nullptr;
  QLabel* LabWen = nullptr;
  QComboBox* CobWen = nullptr;
  QLabel* LabTer = nullptr;
  QLineEdit* EdiTer = nullptr;
  QPushButton* ButOmvC = nullptr;
  QPushButton* ButEmpC = nullptr;
  QPushButton* ButTesC = nullptr;
  QTableView* GrdCus = nullptr;

  QWidget* TasPar = nullptr;
  QFrame* Panel1 = nullptr;
  QPushButton* ButOmvP = nullptr;
  QPushButton* ButEmpP = nullptr;
  QPushButton* ButTesP = nullptr;
  QTableView* GrdPar = nullptr;

  QWidget* TasSub = nullptr;
  QFrame* Panel3 = nullptr;
  QPushButton* ButOmvS = nullptr;
  QPushButton* ButEmpS = nullptr;
  QPushButton* ButTesS = nullptr;
  QTableView* GrdSub = nullptr;

  QWidget* TasBil = nullptr;
  QFrame* Panel2 = nullptr;
  QPushButton* ButOmvB = nullptr;
  QPushButton* ButEmpB = nullptr;
  QTableView* GrdAfr = nullptr;

  QWidget* TasRou = nullptr;
  QFrame* Panel4 = nullptr;
  QPushButton* ButOmvR = nullptr;
  QPushButton* ButEmpR = nullptr;
  QTableView* GrdRon = nullptr;

  QWidget* TasAut = nullptr;
  QFrame* Panel8 = nullptr;
  QPushButton* ButAut = nullptr;
  QPushButton* ButPri = nullptr;
  QTextEdit* RicAut = nullptr;

  QWidget* Help = nullptr;
  QFrame* HelpPanel = nullptr;
  QPushButton* ButPriH = nullptr;
  QTextEdit* RicHel = nullptr;

  // The data sources of the grids.
  GridModel* DasCus = nullptr;
  GridModel* DasPar = nullptr;
  GridModel* DasSub = nullptr;
  GridModel* DasBil = nullptr;
  GridModel* DasRou = nullptr;

 private:
  std::unique_ptr<ProgressState> progress_;
  std::unique_ptr<ReportArea> report_;
};

}  // namespace kit
