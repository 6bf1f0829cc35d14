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
#include "travin_texts.h"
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
  auto* window = qobject_cast<ImportWindow*>(object);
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
struct ImportWindow::GridLayout {
  const char* name;
  const char* source_name;
  std::vector<const char*> columns;  // empty: every column but the key
  std::vector<std::pair<const char*, int>> widths;
  std::set<std::string> money_columns;
};

// A kind's tab: its page, its panel of buttons and its grid. Its caption
// and what its buttons run come from the kind's row in kRecordKinds.
struct ImportWindow::KindTabLayout {
  RecordKind kind;
  const char* page_name;
  const char* panel_name;
  int panel_height;
  ButtonPlace import, empty;
  ButtonPlace check;  // used when the kind has a check
  GridLayout grid;
};

const ImportWindow::KindTabLayout ImportWindow::kKindTabs[] = {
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
    {RecordKind::kParts,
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

ImportWindow::ImportWindow(MardoDatabase& database, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), database_(database), dialogs_(dialogs) {
  BuildWindow();
  for (const RecordKindInfo& info : kRecordKinds)
    ControlsOf(info.kind).shown_changes = SqlTableOf(info.kind).changes();  // just read
}

ImportWindow::~ImportWindow() = default;

void ImportWindow::BuildWindow() {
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

  QFrame* folder_panel = NewPanel(this, "Panel7", kTopPanelHeight);
  QLabel* folder_label = NewLabel(folder_panel, "LabPre", "Map van Kolvander?", 4, 3);
  folder_edit_ = new QLineEdit(QStringLiteral("C:\\Zarp\\"), folder_panel);
  folder_edit_->setObjectName(QStringLiteral("EdiPre"));
  folder_edit_->setAccessibleName(folder_label->text());
  folder_edit_->setGeometry(4, 16, 167, 21);
  folder_label->setBuddy(folder_edit_);
  layout->addWidget(folder_panel);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PacOmv"));
  tabs_->setAccessibleName(QStringLiteral("PacOmv"));
  layout->addWidget(tabs_, 1);

  auto* progress_bar = new QProgressBar(this);
  progress_bar->setObjectName(QStringLiteral("PbaAlg"));
  progress_bar->setAccessibleName(QStringLiteral("Voortgang"));
  progress_bar->setFixedHeight(kProgressBarHeight);
  progress_bar->setTextVisible(false);
  progress_ = std::make_unique<ProgressState>(*progress_bar);
  layout->addWidget(progress_bar);

  static_assert(std::size(kKindTabs) == kRecordKinds.size());
  for (std::size_t i = 0; i < kRecordKinds.size(); ++i) {
    Q_ASSERT(kKindTabs[i].kind == kRecordKinds[i].kind);
    BuildKindTab(kKindTabs[i]);
  }

  // "Automatic": the automatic import, the report and its printing.
  QFrame* report_panel = nullptr;
  report_page_ = BuildTab("TasAut", "Automatic", report_panel, "Panel8", 53);
  AddButton(report_panel, "ButAut", "Alle bestanden importeren", {12, 8, 139, 25},
            [this] { OnImportAllClicked(); });
  AddButton(report_panel, "ButPri", "Afdrukken", {312, 8, 75, 25},
            [this] { OnPrintReportClicked(); });
  report_area_ = new QPlainTextEdit(report_page_);
  report_area_->setObjectName(QStringLiteral("RicAut"));
  report_area_->setAccessibleName(QStringLiteral("Automatic"));
  report_area_->setFont(ReportFont());
  AlwaysShowScrollBars(report_area_);
  // The report only grows; undoing would take lines of it away again.
  report_area_->setUndoRedoEnabled(false);
  report_page_->layout()->addWidget(report_area_);
  report_ = std::make_unique<ReportArea>(*report_area_);

  // "Help": the fixed help text and its printing.
  QFrame* help_panel = nullptr;
  help_page_ = BuildTab("Help", "Help", help_panel, "", 50);
  AddButton(help_panel, "ButPriH", "Afdrukken", {272, 16, 75, 25},
            [this] { OnPrintHelpClicked(); });
  help_area_ = new QPlainTextEdit(help_page_);
  help_area_->setObjectName(QStringLiteral("RicHel"));
  help_area_->setAccessibleName(QStringLiteral("Help"));
  AlwaysShowScrollBars(help_area_);
  QStringList help;
  for (const char* line : HelpLines()) help << Text(line);
  help_area_->setPlainText(help.join(u'\n'));
  help_page_->layout()->addWidget(help_area_);

  tabs_->setCurrentWidget(help_page_);
}

// A kind's tab: its buttons run the kind's import, empty its table and run
// its check, which then shows the report.
void ImportWindow::BuildKindTab(const KindTabLayout& tab) {
  const RecordKindInfo& info = InfoOf(tab.kind);
  const RecordKind kind = tab.kind;
  KindControls& controls = ControlsOf(kind);
  const std::string caption(info.tab_caption);
  QFrame* panel = nullptr;
  QWidget* page = BuildTab(tab.page_name, caption.c_str(), panel, tab.panel_name, tab.panel_height);
  if (kind == RecordKind::kCustomers) BuildCustomerSettings(panel);
  controls.import = AddButton(panel, tab.import.name, tab.import.caption, tab.import.place,
                              [this, &info] { OnImportClicked(info); });
  controls.empty = AddButton(panel, tab.empty.name, tab.empty.caption, tab.empty.place,
                             [this, kind] { OnEmptyClicked(kind); });
  if (info.check) {
    controls.check = AddButton(panel, tab.check.name, tab.check.caption, tab.check.place,
                               [this, &info] { OnCheckClicked(info); });
  }
  AddGrid(page, kind, tab.grid);
}

// "Klanten" also holds the three settings every imported customer gets.
void ImportWindow::BuildCustomerSettings(QFrame* panel) {
  where_list_ = NewPickList(panel, "CobWer", NewLabel(panel, "LanWer", "Waar", 11, 4),
                            texts::kWhereItems, {9, 16, 78, 21});
  when_list_ = NewPickList(panel, "CobWen", NewLabel(panel, "LabWen", "Wanneer", 103, 4),
                           texts::kWhenItems, {100, 16, 82, 21});
  QLabel* term_label = NewLabel(panel, "LabTer", "Termijn", 192, 0);
  term_edit_ = new QLineEdit(QStringLiteral("14"), panel);
  term_edit_->setObjectName(QStringLiteral("EdiTer"));
  term_edit_->setAccessibleName(term_label->text());
  term_edit_->setGeometry(191, 15, 40, 21);
  term_label->setBuddy(term_edit_);
}

QWidget* ImportWindow::BuildTab(const char* name, const char* caption, QFrame*& panel,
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
  tabs_->addTab(page, Text(caption));
  return page;
}

QPushButton* ImportWindow::AddButton(QWidget* panel, const char* name, const char* caption,
                                     const QRect& place, std::function<void()> handler) {
  auto* button = new QPushButton(Text(caption), panel);
  button->setObjectName(Text(name));
  button->setAccessibleName(Text(caption));
  button->setGeometry(place);
  connect(button, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
  return button;
}

void ImportWindow::AddGrid(QWidget* page, RecordKind kind, const GridLayout& layout) {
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

SqlTable& ImportWindow::SqlTableOf(RecordKind kind) {
  return database_.table(InfoOf(kind).table_name);
}

ImportWindow::KindControls& ImportWindow::ControlsOf(RecordKind kind) {
  return kinds_[IndexOf(kind)];
}

void ImportWindow::HoldGrid(RecordKind kind) {
  KindControls& controls = ControlsOf(kind);
  controls.held = true;
  controls.grid->setUpdatesEnabled(false);
}

void ImportWindow::ShowGrid(RecordKind kind) {
  KindControls& controls = ControlsOf(kind);
  controls.held = false;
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

void ImportWindow::RefreshButtons(RecordKind kind) {
  const bool filled = SqlTableOf(kind).RowCount() > 0;
  KindControls& controls = ControlsOf(kind);
  controls.import->setEnabled(!filled);
  controls.empty->setEnabled(filled);
  if (controls.check) controls.check->setEnabled(filled);
}

// --- What the operations get of the window ----------------------------------

ImportHost ImportWindow::HostWith(const ImportSettings& settings) {
  return {{*report_, *progress_, *this}, settings, *this};
}

ReportSink& ImportWindow::report() { return *report_; }
void ImportWindow::FlushReport() { report_->Flush(); }

ImportSettings ImportWindow::Settings() const {
  auto picked = [](const QComboBox* list) {
    return list->currentIndex() < 0 ? std::string() : LegacyBytes(list->currentText());
  };
  return {LegacyBytes(folder_edit_->text()),
          QFile::encodeName(folder_edit_->text()).toStdString(),
          picked(where_list_),
          where_list_->currentIndex() + 1,
          picked(when_list_),
          when_list_->currentIndex() + 1,
          LegacyBytes(term_edit_->text())};
}

Table& ImportWindow::TableOf(RecordKind kind) { return SqlTableOf(kind); }

void ImportWindow::BeginWork() { database_.BeginWork(); }
void ImportWindow::CommitWork() { database_.CommitWork(); }
void ImportWindow::RollBackWork() { database_.RollBackWork(); }

void ImportWindow::Show(std::string_view text) {
  // The box lets the window repaint: the report must be complete by then,
  // and a held grid shows its table as it stands; it is held again after.
  FlushReport();
  std::vector<RecordKind> held;
  for (const RecordKindInfo& info : kRecordKinds) {
    if (!ControlsOf(info.kind).held) continue;
    held.push_back(info.kind);
    ShowGrid(info.kind);
  }
  dialogs_.Message(this, LegacyText(text));
  for (RecordKind kind : held) HoldGrid(kind);
}

// --- Event handlers ---------------------------------------------------------

void ImportWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window becomes the program's active form once, when it first shows;
  // the boxes it opens later give it the focus back without a new activation.
  if (!activated_) {
    activated_ = true;
    OnFirstShown();
  }
}

void ImportWindow::OnFirstShown() {
  // Dates are always written and read as "dd/mm/yyyy" (FormatDate and
  // ParseDateText); there is no format of the run time to set.
  move(kActivatedLeft, kActivatedTop);
  for (const RecordKindInfo& info : kRecordKinds) RefreshButtons(info.kind);
}

bool ImportWindow::RunOnTable(RecordKind kind, const std::function<void()>& operation) {
  HoldGrid(kind);
  const bool ended = RunOperation(*this, *this, operation);
  ShowGrid(kind);
  return ended;
}

bool ImportWindow::RunImport(const ImportHost& host, const RecordKindInfo& kind) {
  // An import that stopped on an error leaves its tab's buttons as they were.
  const bool ended = RunOnTable(kind.kind, [&] { kind.import(host); });
  if (ended) RefreshButtons(kind.kind);
  return ended;
}

void ImportWindow::EndOperation() {
  FlushReport();
  // No input is handled while an operation runs, so a grid is never seen
  // half-way; every grid shows its table again here, once.
  for (const RecordKindInfo& info : kRecordKinds) ShowGrid(info.kind);
}

void ImportWindow::OnImportClicked(const RecordKindInfo& kind) {
  const ImportSettings settings = Settings();
  RunImport(HostWith(settings), kind);
  EndOperation();
}

void ImportWindow::OnCheckClicked(const RecordKindInfo& kind) {
  const ImportSettings settings = Settings();
  const ImportHost host = HostWith(settings);
  RunOnTable(kind.kind, [&] { kind.check(host); });
  EndOperation();
  tabs_->setCurrentWidget(report_page_);
}

void ImportWindow::OnEmptyClicked(RecordKind kind) {
  if (!dialogs_.Confirm(this, QStringLiteral("Confirm"), QStringLiteral("Bestand ledigen"))) return;
  EmptyTable(*this, *this, kind);
  RefreshButtons(kind);
  EndOperation();
}

void ImportWindow::OnImportAllClicked() {
  const ImportSettings settings = Settings();
  const ImportHost host = HostWith(settings);
  RunAutomaticImport(settings, *this,
                     [&](const RecordKindInfo& kind) { return RunImport(host, kind); });
  EndOperation();
}

void ImportWindow::OnPrintReportClicked() { PrintArea(*report_area_); }
void ImportWindow::OnPrintHelpClicked() { PrintArea(*help_area_); }

void ImportWindow::PrintArea(QPlainTextEdit& area) {
  FlushReport();
  QPrinter printer(QPrinter::HighResolution);
  if (!dialogs_.ChoosePrinter(this, printer)) return;
  PrintDocument(*area.document(), printer, Text(kPrintTitle));
}

}  // namespace kit
