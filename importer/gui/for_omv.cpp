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
#include <set>

#include "grid_model.h"
#include "grid_view.h"
#include "help_text.h"
#include "legacy_text.h"
#include "printing.h"
#include "progress_bar.h"
#include "report_area.h"
#include "window_fonts.h"

namespace kit {

namespace {

QString Text(const char* latin1) { return QString::fromLatin1(latin1); }

QRect RectOf(const layout::Rect& place) {
  return {place.left, place.top, place.width, place.height};
}

QFrame* NewPanel(QWidget* parent, const layout::Panel& layout) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(Text(layout.name));
  panel->setAccessibleName(Text(layout.name));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setFixedHeight(layout.height);
  return panel;
}

QLabel* NewLabel(QWidget* panel, const layout::Label& layout) {
  auto* label = new QLabel(Text(layout.caption), panel);
  label->setObjectName(Text(layout.name));
  label->setAccessibleName(Text(layout.caption));
  label->adjustSize();
  label->move(layout.left, layout.top);
  return label;
}

// An edit field under its label.
QLineEdit* NewEdit(QWidget* panel, const layout::Edit& layout) {
  QLabel* label = NewLabel(panel, layout.label);
  auto* edit = new QLineEdit(Text(layout.text), panel);
  edit->setObjectName(Text(layout.name));
  edit->setAccessibleName(label->text());
  edit->setGeometry(RectOf(layout.place));
  label->setBuddy(edit);
  return edit;
}

QPushButton* NewButton(QWidget* panel, const layout::Button& layout) {
  auto* button = new QPushButton(Text(layout.caption), panel);
  button->setObjectName(Text(layout.name));
  button->setAccessibleName(Text(layout.caption));
  button->setGeometry(RectOf(layout.place));
  return button;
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
QComboBox* NewPickList(QWidget* panel, const layout::PickList& layout) {
  QLabel* label = NewLabel(panel, layout.label);
  auto* list = new QComboBox(panel);
  list->setObjectName(Text(layout.name));
  list->setAccessibleName(label->text());
  list->setEditable(false);
  for (std::string_view item : layout.items) list->addItem(LegacyText(item));
  list->setCurrentIndex(-1);
  list->setGeometry(RectOf(layout.place));
  FitListToItems(list);
  label->setBuddy(list);
  return list;
}

}  // namespace

ImportWindow::ImportWindow(MardoDatabase& database, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), database_(database), dialogs_(dialogs), grids_(database) {
  // A child of the window, for findChild; a member, so that it goes first.
  grid_models_.setParent(this);
  BuildWindow();
  const layout::Window& form = layout::TheWindow();
  report_area_ =
      std::make_unique<ReportArea>(*ControlOf<QPlainTextEdit>(*this, form.report_tab.area_name));
  progress_bar_ =
      std::make_unique<QtProgressBar>(*ControlOf<QProgressBar>(*this, form.progress_bar_name));
  workbench_ = std::make_unique<Workbench>(database_, grids_, *this, *report_area_, *progress_bar_);
}

ImportWindow::~ImportWindow() = default;

void ImportWindow::BuildWindow() {
  static const bool accessible_installed = [] {
    QAccessible::installFactory(&WindowAccessible);
    return true;
  }();
  (void)accessible_installed;
  const layout::Window& form = layout::TheWindow();
  setObjectName(Text(form.name));
  setAccessibleName(Text(form.caption));
  setWindowTitle(Text(form.caption));
  setFont(WindowFont());
  resize(form.client_width, form.client_height);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  QFrame* folder_panel = NewPanel(this, form.folder_panel);
  NewEdit(folder_panel, form.folder);
  layout->addWidget(folder_panel);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(Text(form.tabs_name));
  tabs_->setAccessibleName(Text(form.tabs_name));
  layout->addWidget(tabs_, 1);

  auto* progress_bar = new QProgressBar(this);
  progress_bar->setObjectName(Text(form.progress_bar_name));
  progress_bar->setAccessibleName(Text(form.progress_bar_accessible_name));
  progress_bar->setFixedHeight(form.progress_bar_height);
  progress_bar->setTextVisible(false);
  layout->addWidget(progress_bar);

  for (const layout::KindTab& tab : form.kind_tabs) BuildKindTab(tab);

  // "Automatic": the automatic import, the report and its printing.
  const layout::TextTab& report = form.report_tab;
  QFrame* report_panel = nullptr;
  QWidget* report_page = BuildTab(report.page_name, report.caption, report.panel, report_panel);
  AddButton(report_panel, form.import_all, &Workbench::OnImportAllClicked);
  AddButton(report_panel, report.print, &Workbench::OnPrintReportClicked);
  QPlainTextEdit* report_area = AddTextArea(report_page, report);
  report_area->setFont(ReportFont());
  // The report only grows; undoing would take lines of it away again.
  report_area->setUndoRedoEnabled(false);

  // "Help": the fixed help text and its printing.
  const layout::TextTab& help = form.help_tab;
  QFrame* help_panel = nullptr;
  QWidget* help_page = BuildTab(help.page_name, help.caption, help.panel, help_panel);
  AddButton(help_panel, help.print, &Workbench::OnPrintHelpClicked);
  QStringList help_lines;
  for (const char* line : HelpLines()) help_lines << Text(line);
  AddTextArea(help_page, help)->setPlainText(help_lines.join(u'\n'));

  tabs_->setCurrentWidget(help_page);
}

// A kind's tab: its buttons run the kind's import, empty its table and run
// its check.
void ImportWindow::BuildKindTab(const layout::KindTab& tab) {
  const RecordKindInfo& info = InfoOf(tab.kind);
  const std::string caption(info.tab_caption);
  QFrame* panel = nullptr;
  QWidget* page = BuildTab(tab.page_name, caption.c_str(), tab.panel, panel);
  if (tab.kind == RecordKind::kCustomers) BuildCustomerSettings(panel);
  AddButton(panel, tab.import, tab.kind, &Workbench::OnImportClicked);
  AddButton(panel, tab.empty, tab.kind, &Workbench::OnEmptyClicked);
  if (info.check) AddButton(panel, tab.check, tab.kind, &Workbench::OnCheckClicked);
  AddGrid(page, tab.kind, tab.grid);
}

// "Klanten" also holds the three settings every imported customer gets.
void ImportWindow::BuildCustomerSettings(QFrame* panel) {
  const layout::Window& form = layout::TheWindow();
  NewPickList(panel, form.where);
  NewPickList(panel, form.when);
  NewEdit(panel, form.term);
}

QWidget* ImportWindow::BuildTab(const char* name, const char* caption,
                                const layout::Panel& panel_layout, QFrame*& panel) {
  auto* page = new QWidget;
  page->setObjectName(Text(name));
  page->setAccessibleName(Text(caption));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  panel = NewPanel(page, panel_layout);
  if (*panel_layout.name == '\0') panel->setAccessibleName(Text(caption));
  layout->addWidget(panel);
  tabs_->addTab(page, Text(caption));
  return page;
}

QPlainTextEdit* ImportWindow::AddTextArea(QWidget* page, const layout::TextTab& tab) {
  auto* area = new QPlainTextEdit(page);
  area->setObjectName(Text(tab.area_name));
  area->setAccessibleName(Text(tab.caption));
  AlwaysShowScrollBars(area);
  page->layout()->addWidget(area);
  return area;
}

QPushButton* ImportWindow::AddButton(QWidget* panel, const layout::Button& layout,
                                     void (Workbench::*handler)()) {
  QPushButton* button = NewButton(panel, layout);
  connect(button, &QPushButton::clicked, this, [this, handler] { (*workbench_.*handler)(); });
  return button;
}

QPushButton* ImportWindow::AddButton(QWidget* panel, const layout::Button& layout, RecordKind kind,
                                     void (Workbench::*handler)(RecordKind)) {
  QPushButton* button = NewButton(panel, layout);
  connect(button, &QPushButton::clicked, this,
          [this, kind, handler] { (*workbench_.*handler)(kind); });
  return button;
}

void ImportWindow::AddGrid(QWidget* page, RecordKind kind, const layout::Grid& layout) {
  auto* grid = new GridView(page);
  grid->setObjectName(Text(layout.name));
  grid->setAccessibleName(page->accessibleName());
  auto* model = new GridModel(grids_.Of(kind), &grid_models_);
  model->setObjectName(Text(layout.source_name));
  model->SetView(grid);
  model->SetMessageHandler([this](const QString& message) { dialogs_.Message(this, message); });
  // Set before the model: the rows then start at this height, rather than
  // each of a large table's rows being resized one by one afterwards.
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  QHeaderView* header = grid->horizontalHeader();
  // Narrow columns (Vat, 23) are narrower than the header's usual minimum.
  header->setMinimumSectionSize(10);
  header->setDefaultSectionSize(layout::kColumnWidth);
  grid->setModel(model);
  const auto& columns = grids_.Of(kind).columns();
  for (std::size_t column = 0; column < columns.size(); ++column)
    grid->setColumnWidth(static_cast<int>(column), columns[column].width);
  page->layout()->addWidget(grid);
}

// --- WindowView -------------------------------------------------------------

void ImportWindow::MoveTo(int left, int top) { move(left, top); }

void ImportWindow::SetButtonEnabled(const char* button, bool enabled) {
  ControlOf<QPushButton>(*this, button)->setEnabled(enabled);
}

void ImportWindow::ShowTab(const char* page) {
  tabs_->setCurrentWidget(ControlOf<QWidget>(*this, page));
}

std::string ImportWindow::FieldText(const char* edit) const {
  return LegacyBytes(ControlOf<QLineEdit>(*this, edit)->text());
}

std::string ImportWindow::FieldPath(const char* edit) const {
  return QFile::encodeName(ControlOf<QLineEdit>(*this, edit)->text()).toStdString();
}

int ImportWindow::PickedIndex(const char* list) const {
  return ControlOf<QComboBox>(*this, list)->currentIndex();
}

void ImportWindow::ShowMessage(std::string_view text) { dialogs_.Message(this, LegacyText(text)); }

bool ImportWindow::Confirm(std::string_view title, std::string_view question) {
  return dialogs_.Confirm(this, LegacyText(title), LegacyText(question));
}

bool ImportWindow::PrintArea(const char* area, std::string_view title) {
  QPrinter printer(QPrinter::HighResolution);
  if (!dialogs_.ChoosePrinter(this, printer)) return true;
  return PrintDocument(*ControlOf<QPlainTextEdit>(*this, area)->document(), printer,
                       LegacyText(title));
}

void ImportWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  workbench_->OnShown();
}

}  // namespace kit
