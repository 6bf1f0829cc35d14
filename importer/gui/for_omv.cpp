#include "for_omv.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include <vector>

#include "grid_model.h"
#include "help_text.h"
#include "imports.h"
#include "legacy_text.h"
#include "operation.h"
#include "printing.h"
#include "progress_state.h"
#include "report_area.h"
#include "sql_values.h"
#include "window_fonts.h"
#include "workflow.h"

namespace kit {

namespace {

constexpr int kClientWidth = 726;
constexpr int kClientHeight = 516;
constexpr int kTopPanelHeight = 41;
constexpr int kProgressBarHeight = 13;
constexpr int kActivatedLeft = 5;
constexpr int kActivatedTop = 5;

const char* const kWhereItems[] = {"Bank", "Domiciliering", "Thuis", "Winkel"};
const char* const kWhenItems[] = {"7 dagen",          "14 dagen",       "21 dagen",
                                  "28 dagen",         "Maand",          "Einde maand",
                                  "Twee maanden",     "Einde pare maanden", "Trimester",
                                  "Einde  Trimester", "Semester",       "Einde semester",
                                  "Jaar",             "Einde jaar"};

QString Text(const char* latin1) { return QString::fromLatin1(latin1); }

QFrame* NewPanel(QWidget* parent, const char* name, int height) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(Text(name));
  panel->setAccessibleName(Text(name));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setFixedHeight(height);
  return panel;
}

QLabel* NewLabel(QWidget* panel, const char* name, const char* caption, int left, int top) {
  auto* label = new QLabel(Text(caption), panel);
  label->setObjectName(Text(name));
  label->setAccessibleName(Text(caption));
  label->adjustSize();
  label->move(left, top);
  return label;
}

void AlwaysShowScrollBars(QTextEdit* area) {
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->setLineWrapMode(QTextEdit::NoWrap);
}

std::string Bytes(const QString& text) { return LegacyBytes(text); }

// A plain top-level QWidget reaches screen readers as a filler; the window
// is announced as a window, named by its title.
QAccessibleInterface* WindowAccessible(const QString&, QObject* object) {
  auto* window = qobject_cast<TForOmv*>(object);
  if (!window || !window->isWindow()) return nullptr;
  return new QAccessibleWidget(window, QAccessible::Window);
}

// The drop-down list of a combo is at least as wide as its widest item,
// whatever the width of the closed combo.
void FitListToItems(QComboBox* combo) {
  combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) +
                                 2 * combo->view()->frameWidth());
}

}  // namespace

// One grid: its name, its data source, its table and the columns it shows.
struct TForOmv::GridLayout {
  const char* name;
  const char* source_name;
  const char* table;
  std::vector<const char*> columns;  // empty: every column but the key
  std::vector<std::pair<const char*, int>> widths;
  std::set<std::string> money_columns;
  GridModel* TForOmv::*model;
};

TForOmv::TForOmv(MardoDatabase& database, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), database_(database), dialogs_(dialogs) {
  BuildWindow();
  for (ImportTab tab : {ImportTab::kCustomers, ImportTab::kArticles, ImportTab::kSubscriptions,
                        ImportTab::kBills, ImportTab::kRounds}) {
    TableOfTab(tab).SetDisplayHook([this, tab](bool suspended) { ShowTable(tab, suspended); });
    shown_changes_[static_cast<std::size_t>(tab)] = TableOfTab(tab).changes();  // just read
  }
}

TForOmv::~TForOmv() {
  // The tables outlive the window: they must not call back into it.
  for (const auto& table : database_.tables()) table->SetDisplayHook(nullptr);
}

void TForOmv::BuildWindow() {
  static const bool accessible_installed = [] {
    QAccessible::installFactory(&WindowAccessible);
    return true;
  }();
  (void)accessible_installed;
  setObjectName(QStringLiteral("ForOmv"));
  setAccessibleName(QStringLiteral("Kolvander/Mardo"));
  setWindowTitle(QStringLiteral("Kolvander/Mardo"));
  setFont(WindowFont());
  resize(kClientWidth, kClientHeight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel7 = NewPanel(this, "Panel7", kTopPanelHeight);
  LabPre = NewLabel(Panel7, "LabPre", "Map van Kolvander?", 4, 3);
  EdiPre = new QLineEdit(QStringLiteral("C:\\Zarp\\"), Panel7);
  EdiPre->setObjectName(QStringLiteral("EdiPre"));
  EdiPre->setAccessibleName(LabPre->text());
  EdiPre->setGeometry(4, 16, 167, 21);
  LabPre->setBuddy(EdiPre);
  layout->addWidget(Panel7);

  PacOmv = new QTabWidget(this);
  PacOmv->setObjectName(QStringLiteral("PacOmv"));
  PacOmv->setAccessibleName(QStringLiteral("PacOmv"));
  layout->addWidget(PacOmv, 1);

  PbaAlg = new QProgressBar(this);
  PbaAlg->setObjectName(QStringLiteral("PbaAlg"));
  PbaAlg->setAccessibleName(QStringLiteral("Voortgang"));
  PbaAlg->setFixedHeight(kProgressBarHeight);
  PbaAlg->setTextVisible(false);
  progress_ = std::make_unique<ProgressState>(*PbaAlg);
  layout->addWidget(PbaAlg);

  // "Klanten": the customer settings, the buttons and the grid.
  TasCus = BuildTab("TasCus", "Klanten", Panel6, "Panel6", 40);
  LanWer = NewLabel(Panel6, "LanWer", "Waar", 11, 4);
  CobWer = new QComboBox(Panel6);
  CobWer->setObjectName(QStringLiteral("CobWer"));
  CobWer->setAccessibleName(LanWer->text());
  CobWer->setEditable(false);
  for (const char* item : kWhereItems) CobWer->addItem(Text(item));
  CobWer->setCurrentIndex(-1);
  CobWer->setGeometry(9, 16, 78, 21);
  FitListToItems(CobWer);
  LanWer->setBuddy(CobWer);
  LabWen = NewLabel(Panel6, "LabWen", "Wanneer", 103, 4);
  CobWen = new QComboBox(Panel6);
  CobWen->setObjectName(QStringLiteral("CobWen"));
  CobWen->setAccessibleName(LabWen->text());
  CobWen->setEditable(false);
  for (const char* item : kWhenItems) CobWen->addItem(Text(item));
  CobWen->setCurrentIndex(-1);
  CobWen->setGeometry(100, 16, 82, 21);
  FitListToItems(CobWen);
  LabWen->setBuddy(CobWen);
  LabTer = NewLabel(Panel6, "LabTer", "Termijn", 192, 0);
  EdiTer = new QLineEdit(QStringLiteral("14"), Panel6);
  EdiTer->setObjectName(QStringLiteral("EdiTer"));
  EdiTer->setAccessibleName(LabTer->text());
  EdiTer->setGeometry(191, 15, 40, 21);
  LabTer->setBuddy(EdiTer);
  ButOmvC = AddButton(Panel6, "ButOmvC", "Importeren en Testen", 237, 13, 118, 25, &TForOmv::ButOmvCClick);
  ButEmpC = AddButton(Panel6, "ButEmpC", "Ledigen", 366, 13, 51, 25, &TForOmv::ButEmpCClick);
  ButTesC = AddButton(Panel6, "ButTesC", "Test en rappoteer", 430, 13, 97, 25, &TForOmv::ButTesCClick);
  GrdCus = AddGrid(TasCus, {"GrdCus", "DasCus", "Customers",
                            {"IdNo", "Name", "Street", "Town", "WhereNo", "WhenNo", "BilledTo",
                             "Phone", "BankNo", "Title", "Term", "VatNo", "Note", "Language",
                             "Remark", "Extra"},
                            {}, {}, &TForOmv::DasCus});

  TasPar = BuildTab("TasPar", "Artikels", Panel1, "Panel1", 41);
  ButOmvP = AddButton(Panel1, "ButOmvP", "Importeren en testen", 13, 8, 109, 25, &TForOmv::ButOmvPClick);
  ButEmpP = AddButton(Panel1, "ButEmpP", "Ledigen", 131, 8, 51, 25, &TForOmv::ButEmpPClick);
  ButTesP = AddButton(Panel1, "ButTesP", "Test en rapporteer", 189, 9, 95, 23, &TForOmv::ButTesPClick);
  GrdPar = AddGrid(TasPar, {"GrdPar", "DasPar", "Parts",
                            {"IdNo", "Name", "Price", "NewPrice", "From", "Week", "Month", "NotFrom",
                             "NotUntil", "OnHolidays", "Vat"},
                            {}, {"Price", "NewPrice"}, &TForOmv::DasPar});

  TasSub = BuildTab("TasSub", "Abonnementen", Panel3, "Panel3", 41);
  ButOmvS = AddButton(Panel3, "ButOmvS", "Importeren en testen", 8, 8, 105, 25, &TForOmv::ButOmvSClick);
  ButEmpS = AddButton(Panel3, "ButEmpS", "Ledigen", 123, 9, 61, 25, &TForOmv::ButEmpSClick);
  ButTesS = AddButton(Panel3, "ButTesS", "Test en rapporteer", 195, 9, 101, 25, &TForOmv::ButTesSClick);
  GrdSub = AddGrid(TasSub, {"GrdSub", "DasSub", "Subscriptions",
                            {"IdNo", "CusNo", "ParNo", "Week", "Month", "Hol1Begin", "Hol1End",
                             "Hol2Begin", "Hol2End", "Once"},
                            {}, {}, &TForOmv::DasSub});

  TasBil = BuildTab("TasBil", "Afrekeningen", Panel2, "Panel2", 41);
  ButOmvB = AddButton(Panel2, "ButOmvB", "Importeren", 12, 8, 68, 25, &TForOmv::ButOmvBClick);
  ButEmpB = AddButton(Panel2, "ButEmpB", "Ledigen", 104, 8, 49, 25, &TForOmv::ButEmpBClick);
  GrdAfr = AddGrid(TasBil, {"GrdAfr", "DasBil", "Bills",
                            {"IdNo", "BillNo", "CusNo", "From", "Until", "Date", "Total", "Paid",
                             "On", "Vat", "InvoiceNo"},
                            {{"From", 67}, {"Date", 59}, {"On", 56}, {"Vat", 23}}, {},
                            &TForOmv::DasBil});

  TasRou = BuildTab("TasRou", "Ronden", Panel4, "Panel4", 41);
  ButOmvR = AddButton(Panel4, "ButOmvR", "Importeren", 13, 8, 68, 25, &TForOmv::ButOmvRClick);
  ButEmpR = AddButton(Panel4, "ButEmpR", "Ledigen", 99, 8, 53, 25, &TForOmv::ButEmpRClick);
  GrdRon = AddGrid(TasRou, {"GrdRon", "DasRou", "Rounds", {"IdNo", "CusNo", "RoundNo"}, {}, {},
                            &TForOmv::DasRou});

  // "Automatic": the automatic import, the report and its printing.
  TasAut = BuildTab("TasAut", "Automatic", Panel8, "Panel8", 53);
  ButAut = AddButton(Panel8, "ButAut", "Alle bestanden importeren", 12, 8, 139, 25, &TForOmv::ButAutClick);
  ButPri = AddButton(Panel8, "ButPri", "Afdrukken", 312, 8, 75, 25, &TForOmv::ButPriClick);
  RicAut = new QTextEdit(TasAut);
  RicAut->setObjectName(QStringLiteral("RicAut"));
  RicAut->setAccessibleName(QStringLiteral("Automatic"));
  RicAut->setFont(ReportFont());
  AlwaysShowScrollBars(RicAut);
  // The report only grows; undoing would take lines of it away again.
  RicAut->setUndoRedoEnabled(false);
  TasAut->layout()->addWidget(RicAut);
  report_ = std::make_unique<ReportArea>(*RicAut);

  // "Help": the fixed help text and its printing.
  Help = BuildTab("Help", "Help", HelpPanel, "", 50);
  ButPriH = AddButton(HelpPanel, "ButPriH", "Afdrukken", 272, 16, 75, 25, &TForOmv::ButPriHClick);
  RicHel = new QTextEdit(Help);
  RicHel->setObjectName(QStringLiteral("RicHel"));
  RicHel->setAccessibleName(QStringLiteral("Help"));
  AlwaysShowScrollBars(RicHel);
  QStringList help;
  for (const char* line : HelpLines()) help << Text(line);
  RicHel->setPlainText(help.join(u'\n'));
  Help->layout()->addWidget(RicHel);

  PacOmv->setCurrentWidget(Help);
}

QWidget* TForOmv::BuildTab(const char* name, const char* caption, QFrame*& panel,
                           const char* panel_name, int panel_height) {
  auto* page = new QWidget;
  page->setObjectName(Text(name));
  page->setAccessibleName(Text(caption));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  panel = NewPanel(page, panel_name, panel_height);
  if (*panel_name == '\0') panel->setAccessibleName(Text(caption));
  layout->addWidget(panel);
  PacOmv->addTab(page, Text(caption));
  return page;
}

QPushButton* TForOmv::AddButton(QWidget* panel, const char* name, const char* caption, int left,
                                int top, int width, int height, void (TForOmv::*handler)()) {
  auto* button = new QPushButton(Text(caption), panel);
  button->setObjectName(Text(name));
  button->setAccessibleName(Text(caption));
  button->setGeometry(left, top, width, height);
  connect(button, &QPushButton::clicked, this, handler);
  return button;
}

QTableView* TForOmv::AddGrid(QWidget* page, const GridLayout& layout) {
  SqlTable& table = database_.table(layout.table);
  auto* model = new GridModel(database_.connection(), table.def(), this);
  model->setObjectName(Text(layout.source_name));
  model->SetMoneyColumns(layout.money_columns);
  model->SetErrorHandler([this](const QString& message) { dialogs_.Message(this, message); });
  this->*layout.model = model;

  auto* grid = new QTableView(page);
  grid->setObjectName(Text(layout.name));
  grid->setAccessibleName(page->accessibleName());
  // Set before the model: the rows then start at this height, rather than
  // each of a large table's rows being resized one by one afterwards.
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  grid->setModel(model);
  QHeaderView* header = grid->horizontalHeader();
  // The grid's columns in its own order; the key and every other column of
  // the table stay hidden.
  for (int column = 0; column < model->columnCount(); ++column) grid->setColumnHidden(column, true);
  int visual = 0;
  for (const char* name : layout.columns) {
    const int column = model->ColumnOf(name);
    if (column < 0) continue;
    grid->setColumnHidden(column, false);
    header->moveSection(header->visualIndex(column), visual++);
  }
  // Narrow columns (Vat, 23) are narrower than the header's usual minimum.
  header->setMinimumSectionSize(10);
  for (const auto& [name, width] : layout.widths) grid->setColumnWidth(model->ColumnOf(name), width);
  page->layout()->addWidget(grid);
  return grid;
}

SqlTable& TForOmv::TableOfTab(ImportTab tab) { return database_.table(TableNameOf(tab)); }

GridModel* TForOmv::GridOfTab(ImportTab tab) {
  switch (tab) {
    case ImportTab::kCustomers:
      return DasCus;
    case ImportTab::kArticles:
      return DasPar;
    case ImportTab::kSubscriptions:
      return DasSub;
    case ImportTab::kBills:
      return DasBil;
    case ImportTab::kRounds:
      break;
  }
  return DasRou;
}

static QTableView* GridView(TForOmv& window, ImportTab tab) {
  switch (tab) {
    case ImportTab::kCustomers:
      return window.GrdCus;
    case ImportTab::kArticles:
      return window.GrdPar;
    case ImportTab::kSubscriptions:
      return window.GrdSub;
    case ImportTab::kBills:
      return window.GrdAfr;
    case ImportTab::kRounds:
      break;
  }
  return window.GrdRon;
}

void TForOmv::ShowTable(ImportTab tab, bool suspended) {
  QTableView* grid = GridView(*this, tab);
  if (suspended) {
    grid->setUpdatesEnabled(false);
    return;
  }
  // Read anew only what changed since the grid last read it: every
  // operation ends by showing all five grids, and reading one costs more
  // than a small import.
  const std::uint64_t changes = TableOfTab(tab).changes();
  std::uint64_t& shown = shown_changes_[static_cast<std::size_t>(tab)];
  if (changes != shown) {
    GridOfTab(tab)->Refresh();
    shown = changes;
  }
  grid->setUpdatesEnabled(true);
}

// --- ImportHost -------------------------------------------------------------

void TForOmv::AddReportLine(std::string_view line) { report_->AddLine(line); }
void TForOmv::FlushReport() { report_->Flush(); }

void TForOmv::SetProgressMinimum(int value) { progress_->SetMinimum(value); }
void TForOmv::SetProgressMaximum(int value) { progress_->SetMaximum(value); }
void TForOmv::SetProgressPosition(int value) { progress_->SetPosition(value); }
void TForOmv::StepProgress() { progress_->Step(); }

std::string TForOmv::FolderText() { return Bytes(EdiPre->text()); }
std::string TForOmv::FolderPath() { return QFile::encodeName(EdiPre->text()).toStdString(); }
std::string TForOmv::WhereText() { return CobWer->currentIndex() < 0 ? std::string() : Bytes(CobWer->currentText()); }
int TForOmv::WhereNo() { return CobWer->currentIndex() + 1; }
std::string TForOmv::WhenText() { return CobWen->currentIndex() < 0 ? std::string() : Bytes(CobWen->currentText()); }
int TForOmv::WhenNo() { return CobWen->currentIndex() + 1; }
std::string TForOmv::TermText() { return Bytes(EdiTer->text()); }

Table& TForOmv::Customers() { return TableOfTab(ImportTab::kCustomers); }
Table& TForOmv::Parts() { return TableOfTab(ImportTab::kArticles); }
Table& TForOmv::Subscriptions() { return TableOfTab(ImportTab::kSubscriptions); }
Table& TForOmv::Bills() { return TableOfTab(ImportTab::kBills); }
Table& TForOmv::Rounds() { return TableOfTab(ImportTab::kRounds); }

void TForOmv::ShowMessage(std::string_view text) {
  // The box lets the window repaint: the report must be complete by then.
  FlushReport();
  dialogs_.Message(this, LegacyText(text));
}

void TForOmv::RefreshButtons(ImportTab tab) {
  const bool filled = TableOfTab(tab).RowCount() > 0;
  auto set = [filled](QPushButton* import, QPushButton* empty, QPushButton* check) {
    import->setEnabled(!filled);
    empty->setEnabled(filled);
    if (check) check->setEnabled(filled);
  };
  switch (tab) {
    case ImportTab::kCustomers:
      return set(ButOmvC, ButEmpC, ButTesC);
    case ImportTab::kArticles:
      return set(ButOmvP, ButEmpP, ButTesP);
    case ImportTab::kSubscriptions:
      return set(ButOmvS, ButEmpS, ButTesS);
    case ImportTab::kBills:
      return set(ButOmvB, ButEmpB, nullptr);
    case ImportTab::kRounds:
      return set(ButOmvR, ButEmpR, nullptr);
  }
}

void TForOmv::BeginWork() { database_.BeginWork(); }
void TForOmv::CommitWork() { database_.CommitWork(); }
void TForOmv::RollBackWork() { database_.RollBackWork(); }

// --- Event handlers ---------------------------------------------------------

void TForOmv::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window becomes the program's active form once, when it first shows;
  // the boxes it opens later give it the focus back without a new activation.
  if (!activated_) {
    activated_ = true;
    FormActivate();
  }
}

void TForOmv::FormActivate() {
  // Dates are always written and read as "dd/mm/yyyy" (FormatDate and
  // ParseDateText); there is no format of the run time to set.
  move(kActivatedLeft, kActivatedTop);
  for (ImportTab tab : {ImportTab::kSubscriptions, ImportTab::kCustomers, ImportTab::kBills,
                        ImportTab::kRounds, ImportTab::kArticles})
    RefreshButtons(tab);
}

void TForOmv::EndOperation() {
  FlushReport();
  // The grids show their tables again, once: an operation that stopped on an
  // error may have left a display suspended, and the round import, which
  // suspends nothing, is shown here at its end (no input is handled while it
  // runs, so the grid is never seen half-way).
  for (ImportTab tab : {ImportTab::kCustomers, ImportTab::kArticles, ImportTab::kSubscriptions,
                        ImportTab::kBills, ImportTab::kRounds}) {
    SqlTable& table = TableOfTab(tab);
    if (table.display_suspended())
      table.EndDisplaySuspension();
    else
      ShowTable(tab, false);
  }
}

void TForOmv::RunFromButton(const std::function<void(ImportHost&)>& operation) {
  RunOperation(*this, operation);
  EndOperation();
}

void TForOmv::EmptyFromButton(ImportTab tab) {
  if (!dialogs_.Confirm(this, QStringLiteral("Confirm"), QStringLiteral("Bestand ledigen"))) return;
  EmptyTable(*this, tab);
  EndOperation();
}

void TForOmv::ButOmvCClick() { RunFromButton(ImportCustomers); }
void TForOmv::ButEmpCClick() { EmptyFromButton(ImportTab::kCustomers); }
void TForOmv::ButTesCClick() {
  RunFromButton(CheckCustomers);
  PacOmv->setCurrentWidget(TasAut);
}

void TForOmv::ButOmvPClick() { RunFromButton(ImportArticles); }
void TForOmv::ButEmpPClick() { EmptyFromButton(ImportTab::kArticles); }
void TForOmv::ButTesPClick() {
  RunFromButton(CheckArticles);
  PacOmv->setCurrentWidget(TasAut);
}

void TForOmv::ButOmvSClick() { RunFromButton(ImportSubscriptions); }
void TForOmv::ButEmpSClick() { EmptyFromButton(ImportTab::kSubscriptions); }
void TForOmv::ButTesSClick() {
  RunFromButton(CheckSubscriptions);
  PacOmv->setCurrentWidget(TasAut);
}

void TForOmv::ButOmvBClick() { RunFromButton(ImportSettlements); }
void TForOmv::ButEmpBClick() { EmptyFromButton(ImportTab::kBills); }

void TForOmv::ButOmvRClick() { RunFromButton(ImportRounds); }
void TForOmv::ButEmpRClick() { EmptyFromButton(ImportTab::kRounds); }

void TForOmv::ButAutClick() {
  RunAutomaticImport(*this);
  EndOperation();
}

void TForOmv::ButPriClick() { PrintArea(*RicAut); }
void TForOmv::ButPriHClick() { PrintArea(*RicHel); }

void TForOmv::PrintArea(QTextEdit& area) {
  FlushReport();
  QPrinter printer(QPrinter::HighResolution);
  if (!dialogs_.ChoosePrinter(this, printer)) return;
  PrintDocument(*area.document(), printer, Text(kPrintTitle));
}

}  // namespace kit
