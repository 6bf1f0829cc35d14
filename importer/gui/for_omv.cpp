#include "for_omv.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <vector>

#include "customer_settings.h"
#include "grid_model.h"
#include "help_text.h"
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

void AlwaysShowScrollBars(QPlainTextEdit* area) {
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->setLineWrapMode(QPlainTextEdit::NoWrap);
}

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

// A pick list under its label, starting with nothing picked.
template <std::size_t kItems>
QComboBox* NewPickList(QWidget* panel, const char* name, QLabel* label,
                       const std::array<std::string_view, kItems>& items, const QRect& place) {
  auto* list = new QComboBox(panel);
  list->setObjectName(Text(name));
  list->setAccessibleName(label->text());
  list->setEditable(false);
  for (std::string_view item : items) list->addItem(LegacyText(item));
  list->setCurrentIndex(-1);
  list->setGeometry(place);
  FitListToItems(list);
  label->setBuddy(list);
  return list;
}

struct ButtonPlace {
  const char* name;
  const char* caption;
  QRect place;
};

}  // namespace

// One grid: its name, its data source and the columns it shows.
struct TForOmv::GridLayout {
  const char* name;
  const char* source_name;
  std::vector<const char*> columns;  // empty: every column but the key
  std::vector<std::pair<const char*, int>> widths;
  std::set<std::string> money_columns;
};

// A kind's tab: its page, its panel of buttons and its grid. Its caption
// and what its buttons run come from the kind's row in kRecordKinds.
struct TForOmv::KindTabLayout {
  RecordKind kind;
  const char* page_name;
  const char* panel_name;
  int panel_height;
  ButtonPlace import, empty;
  ButtonPlace check;  // used when the kind has a check
  GridLayout grid;
};

const TForOmv::KindTabLayout TForOmv::kKindTabs[] = {
    {RecordKind::kCustomers,
     "TasCus",
     "Panel6",
     40,
     {"ButOmvC", "Importeren en Testen", {237, 13, 118, 25}},
     {"ButEmpC", "Ledigen", {366, 13, 51, 25}},
     {"ButTesC", "Test en rappoteer", {430, 13, 97, 25}},
     {"GrdCus",
      "DasCus",
      {"IdNo", "Name", "Street", "Town", "WhereNo", "WhenNo", "BilledTo", "Phone", "BankNo",
       "Title", "Term", "VatNo", "Note", "Language", "Remark", "Extra"},
      {},
      {}}},
    {RecordKind::kArticles,
     "TasPar",
     "Panel1",
     41,
     {"ButOmvP", "Importeren en testen", {13, 8, 109, 25}},
     {"ButEmpP", "Ledigen", {131, 8, 51, 25}},
     {"ButTesP", "Test en rapporteer", {189, 9, 95, 23}},
     {"GrdPar",
      "DasPar",
      {"IdNo", "Name", "Price", "NewPrice", "From", "Week", "Month", "NotFrom", "NotUntil",
       "OnHolidays", "Vat"},
      {},
      {"Price", "NewPrice"}}},
    {RecordKind::kSubscriptions,
     "TasSub",
     "Panel3",
     41,
     {"ButOmvS", "Importeren en testen", {8, 8, 105, 25}},
     {"ButEmpS", "Ledigen", {123, 9, 61, 25}},
     {"ButTesS", "Test en rapporteer", {195, 9, 101, 25}},
     {"GrdSub",
      "DasSub",
      {"IdNo", "CusNo", "ParNo", "Week", "Month", "Hol1Begin", "Hol1End", "Hol2Begin", "Hol2End",
       "Once"},
      {},
      {}}},
    {RecordKind::kBills,
     "TasBil",
     "Panel2",
     41,
     {"ButOmvB", "Importeren", {12, 8, 68, 25}},
     {"ButEmpB", "Ledigen", {104, 8, 49, 25}},
     {},
     {"GrdAfr",
      "DasBil",
      {"IdNo", "BillNo", "CusNo", "From", "Until", "Date", "Total", "Paid", "On", "Vat",
       "InvoiceNo"},
      {{"From", 67}, {"Date", 59}, {"On", 56}, {"Vat", 23}},
      {}}},
    {RecordKind::kRounds,
     "TasRou",
     "Panel4",
     41,
     {"ButOmvR", "Importeren", {13, 8, 68, 25}},
     {"ButEmpR", "Ledigen", {99, 8, 53, 25}},
     {},
     {"GrdRon", "DasRou", {"IdNo", "CusNo", "RoundNo"}, {}, {}}},
};

TForOmv::TForOmv(MardoDatabase& database, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), database_(database), dialogs_(dialogs) {
  BuildWindow();
  for (const RecordKindInfo& info : kRecordKinds) {
    const RecordKind kind = info.kind;
    SqlTableOf(kind).SetDisplayHook([this, kind](bool suspended) { ShowTable(kind, suspended); });
    ControlsOf(kind).shown_changes = SqlTableOf(kind).changes();  // just read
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

  QFrame* Panel7 = NewPanel(this, "Panel7", kTopPanelHeight);
  QLabel* LabPre = NewLabel(Panel7, "LabPre", "Map van Kolvander?", 4, 3);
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

  auto* PbaAlg = new QProgressBar(this);
  PbaAlg->setObjectName(QStringLiteral("PbaAlg"));
  PbaAlg->setAccessibleName(QStringLiteral("Voortgang"));
  PbaAlg->setFixedHeight(kProgressBarHeight);
  PbaAlg->setTextVisible(false);
  progress_ = std::make_unique<ProgressState>(*PbaAlg);
  layout->addWidget(PbaAlg);

  static_assert(std::size(kKindTabs) == kRecordKinds.size());
  for (std::size_t i = 0; i < kRecordKinds.size(); ++i) {
    Q_ASSERT(kKindTabs[i].kind == kRecordKinds[i].kind);
    BuildKindTab(kKindTabs[i]);
  }

  // "Automatic": the automatic import, the report and its printing.
  QFrame* Panel8 = nullptr;
  TasAut = BuildTab("TasAut", "Automatic", Panel8, "Panel8", 53);
  AddButton(Panel8, "ButAut", "Alle bestanden importeren", {12, 8, 139, 25},
            [this] { ButAutClick(); });
  AddButton(Panel8, "ButPri", "Afdrukken", {312, 8, 75, 25}, [this] { ButPriClick(); });
  RicAut = new QPlainTextEdit(TasAut);
  RicAut->setObjectName(QStringLiteral("RicAut"));
  RicAut->setAccessibleName(QStringLiteral("Automatic"));
  RicAut->setFont(ReportFont());
  AlwaysShowScrollBars(RicAut);
  // The report only grows; undoing would take lines of it away again.
  RicAut->setUndoRedoEnabled(false);
  TasAut->layout()->addWidget(RicAut);
  report_ = std::make_unique<ReportArea>(*RicAut);

  // "Help": the fixed help text and its printing.
  QFrame* HelpPanel = nullptr;
  Help = BuildTab("Help", "Help", HelpPanel, "", 50);
  AddButton(HelpPanel, "ButPriH", "Afdrukken", {272, 16, 75, 25}, [this] { ButPriHClick(); });
  RicHel = new QPlainTextEdit(Help);
  RicHel->setObjectName(QStringLiteral("RicHel"));
  RicHel->setAccessibleName(QStringLiteral("Help"));
  AlwaysShowScrollBars(RicHel);
  QStringList help;
  for (const char* line : HelpLines()) help << Text(line);
  RicHel->setPlainText(help.join(u'\n'));
  Help->layout()->addWidget(RicHel);

  PacOmv->setCurrentWidget(Help);
}

// A kind's tab: its buttons run the kind's import, empty its table and run
// its check, which then shows the report.
void TForOmv::BuildKindTab(const KindTabLayout& tab) {
  const RecordKindInfo& info = InfoOf(tab.kind);
  const RecordKind kind = tab.kind;
  KindControls& controls = ControlsOf(kind);
  const std::string caption(info.tab_caption);
  QFrame* panel = nullptr;
  QWidget* page = BuildTab(tab.page_name, caption.c_str(), panel, tab.panel_name, tab.panel_height);
  if (kind == RecordKind::kCustomers) BuildCustomerSettings(panel);
  controls.import = AddButton(panel, tab.import.name, tab.import.caption, tab.import.place,
                              [this, &info] { RunFromButton(info.import); });
  controls.empty = AddButton(panel, tab.empty.name, tab.empty.caption, tab.empty.place,
                             [this, kind] { EmptyFromButton(kind); });
  if (info.check) {
    controls.check =
        AddButton(panel, tab.check.name, tab.check.caption, tab.check.place, [this, &info] {
          RunFromButton(info.check);
          PacOmv->setCurrentWidget(TasAut);
        });
  }
  AddGrid(page, kind, tab.grid);
}

// "Klanten" also holds the three settings every imported customer gets.
void TForOmv::BuildCustomerSettings(QFrame* panel) {
  CobWer = NewPickList(panel, "CobWer", NewLabel(panel, "LanWer", "Waar", 11, 4), kWhereItems,
                       {9, 16, 78, 21});
  CobWen = NewPickList(panel, "CobWen", NewLabel(panel, "LabWen", "Wanneer", 103, 4), kWhenItems,
                       {100, 16, 82, 21});
  QLabel* LabTer = NewLabel(panel, "LabTer", "Termijn", 192, 0);
  EdiTer = new QLineEdit(QStringLiteral("14"), panel);
  EdiTer->setObjectName(QStringLiteral("EdiTer"));
  EdiTer->setAccessibleName(LabTer->text());
  EdiTer->setGeometry(191, 15, 40, 21);
  LabTer->setBuddy(EdiTer);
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

QPushButton* TForOmv::AddButton(QWidget* panel, const char* name, const char* caption,
                                const QRect& place, std::function<void()> handler) {
  auto* button = new QPushButton(Text(caption), panel);
  button->setObjectName(Text(name));
  button->setAccessibleName(Text(caption));
  button->setGeometry(place);
  connect(button, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
  return button;
}

void TForOmv::AddGrid(QWidget* page, RecordKind kind, const GridLayout& layout) {
  auto* model = new GridModel(database_.connection(), SqlTableOf(kind).def(), this);
  model->setObjectName(Text(layout.source_name));
  model->SetMoneyColumns(layout.money_columns);
  model->SetErrorHandler([this](const QString& message) { dialogs_.Message(this, message); });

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
  for (const auto& [name, width] : layout.widths)
    grid->setColumnWidth(model->ColumnOf(name), width);
  page->layout()->addWidget(grid);
  ControlsOf(kind).grid = grid;
  ControlsOf(kind).model = model;
}

SqlTable& TForOmv::SqlTableOf(RecordKind kind) { return database_.table(InfoOf(kind).table_name); }

TForOmv::KindControls& TForOmv::ControlsOf(RecordKind kind) { return kinds_[IndexOf(kind)]; }

void TForOmv::ShowTable(RecordKind kind, bool suspended) {
  KindControls& controls = ControlsOf(kind);
  if (suspended) {
    controls.grid->setUpdatesEnabled(false);
    return;
  }
  // Read anew only what changed since the grid last read it: every
  // operation ends by showing all five grids, and reading one costs more
  // than a small import.
  const std::uint64_t changes = SqlTableOf(kind).changes();
  if (changes != controls.shown_changes) {
    controls.model->Refresh();
    controls.shown_changes = changes;
  }
  controls.grid->setUpdatesEnabled(true);
}

// --- ImportHost -------------------------------------------------------------

void TForOmv::AddReportLine(std::string_view line) { report_->AddLine(line); }
void TForOmv::FlushReport() { report_->Flush(); }

void TForOmv::SetProgressMinimum(int value) { progress_->SetMinimum(value); }
void TForOmv::SetProgressMaximum(int value) { progress_->SetMaximum(value); }
void TForOmv::SetProgressPosition(int value) { progress_->SetPosition(value); }
void TForOmv::StepProgress() { progress_->Step(); }

std::string TForOmv::FolderText() { return LegacyBytes(EdiPre->text()); }
std::string TForOmv::FolderPath() { return QFile::encodeName(EdiPre->text()).toStdString(); }
std::string TForOmv::WhereText() {
  return CobWer->currentIndex() < 0 ? std::string() : LegacyBytes(CobWer->currentText());
}
int TForOmv::WhereNo() { return CobWer->currentIndex() + 1; }
std::string TForOmv::WhenText() {
  return CobWen->currentIndex() < 0 ? std::string() : LegacyBytes(CobWen->currentText());
}
int TForOmv::WhenNo() { return CobWen->currentIndex() + 1; }
std::string TForOmv::TermText() { return LegacyBytes(EdiTer->text()); }

Table& TForOmv::TableOf(RecordKind kind) { return SqlTableOf(kind); }

void TForOmv::ShowMessage(std::string_view text) {
  // The box lets the window repaint: the report must be complete by then.
  FlushReport();
  dialogs_.Message(this, LegacyText(text));
}

void TForOmv::RefreshButtons(RecordKind kind) {
  const bool filled = SqlTableOf(kind).RowCount() > 0;
  KindControls& controls = ControlsOf(kind);
  controls.import->setEnabled(!filled);
  controls.empty->setEnabled(filled);
  if (controls.check) controls.check->setEnabled(filled);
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
  for (const RecordKindInfo& info : kRecordKinds) RefreshButtons(info.kind);
}

void TForOmv::EndOperation() {
  FlushReport();
  // The grids show their tables again, once: an operation that stopped on an
  // error may have left a display suspended, and the round import, which
  // suspends nothing, is shown here at its end (no input is handled while it
  // runs, so the grid is never seen half-way).
  for (const RecordKindInfo& info : kRecordKinds) {
    SqlTable& table = SqlTableOf(info.kind);
    if (table.display_suspended())
      table.EndDisplaySuspension();
    else
      ShowTable(info.kind, false);
  }
}

void TForOmv::RunFromButton(const std::function<void(ImportHost&)>& operation) {
  RunOperation(*this, operation);
  EndOperation();
}

void TForOmv::EmptyFromButton(RecordKind kind) {
  if (!dialogs_.Confirm(this, QStringLiteral("Confirm"), QStringLiteral("Bestand ledigen"))) return;
  EmptyTable(*this, kind);
  EndOperation();
}

void TForOmv::ButAutClick() {
  RunAutomaticImport(*this);
  EndOperation();
}

void TForOmv::ButPriClick() { PrintArea(*RicAut); }
void TForOmv::ButPriHClick() { PrintArea(*RicHel); }

void TForOmv::PrintArea(QPlainTextEdit& area) {
  FlushReport();
  QPrinter printer(QPrinter::HighResolution);
  if (!dialogs_.ChoosePrinter(this, printer)) return;
  PrintDocument(*area.document(), printer, Text(kPrintTitle));
}

}  // namespace kit
