/*
 * Builds the import window's widgets from its layout and carries requests between them and the
 * workbench. The constructor sends a Builder through WalkWindow, which makes the widgets and files
 * those needed later in maps keyed by the address of their layout entry; the WindowView methods
 * look them up by that same address. Callers must therefore pass the layout's own entries, not
 * copies: at() throws std::out_of_range for an entry the walk did not tell. Clicks and show events
 * go the other way, to the workbench, which is made last because it needs what the walk produced.
 */
#include "importer/gui/for_omv.h"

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

#include "importer/app/window_walk.h"
#include "importer/gui/document_printing.h"
#include "importer/gui/grid_model.h"
#include "importer/gui/grid_view.h"
#include "importer/gui/progress_bar.h"
#include "importer/gui/report_area.h"
#include "importer/print/window_fonts.h"
#include "importer/qt_text/legacy_text.h"

namespace kit {

namespace {

// The size is passed because a string_view need not end in a null character.
QString Text(std::string_view latin1) {
  return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}

QRect RectOf(const layout::Rect& place) {
  return {place.left, place.top, place.width, place.height};
}

QFrame* NewPanel(QWidget* parent, const layout::Panel& layout) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(Text(layout.name));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setFixedHeight(layout.height);
  return panel;
}

QLabel* NewLabel(QWidget* panel, const layout::Label& layout) {
  auto* label = new QLabel(Text(layout.caption), panel);
  label->setObjectName(Text(layout.name));
  label->setAccessibleName(Text(layout.caption));
  // No layout manages a panel's controls, so the label has to take the size of its caption itself.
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
  // A mnemonic in the label's caption then moves the focus to the edit.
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
  // With nullptr Qt goes on to its other factories, so other objects, and an ImportWindow embedded
  // in another widget, keep their usual interface.
  if (!window || !window->isWindow()) return nullptr;
  return new QAccessibleWidget(window, QAccessible::Window);
}

// The drop-down list of a combo is at least as wide as its widest item,
// whatever the width of the closed combo.
void FitListToItems(QComboBox* combo) {
  // Measures the items, so they must have been added first. A widest item of 180 pixels and a
  // frame of 1 give 180 + 2 * 1 = 182.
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
  // A combo that is not editable picks its first item as soon as one is added, so this has to
  // follow the loop. PickedIndex then gives -1 until the user picks.
  list->setCurrentIndex(-1);
  list->setGeometry(RectOf(layout.place));
  FitListToItems(list);
  label->setBuddy(list);
  return list;
}

}  // namespace

// Each part the walk tells becomes a widget: the window's and each page's
// parts stacked in a column, each panel's controls placed at their form
// pixels on it.
class ImportWindow::Builder final : public WindowBuilder {
 public:
  explicit Builder(ImportWindow& window) : window_(window) {}

  void SetUpWindow(const layout::Window& form) override {
    // A static local, so that further windows do not install the factory again. It comes before
    // the window's accessible name is set, because Qt keeps the interface it has once made for an
    // object.
    static const bool accessible_installed = [] {
      QAccessible::installFactory(&WindowAccessible);
      return true;
    }();
    (void)accessible_installed;
    window_.setObjectName(Text(form.name));
    window_.setAccessibleName(Text(form.caption));
    window_.setWindowTitle(Text(form.caption));
    // Set before any control exists: labels and pick lists are measured as they are made, with the
    // font they inherit from here.
    window_.setFont(FontOf(form.font.family, form.font.point_size));
    window_.resize(form.client_width, form.client_height);
    // Both start as the window's column. AddPage moves column_ to the new page, while
    // window_column_ stays, so that the tabs and the progress bar still land in the window.
    window_column_ = column_ = NewColumn(&window_);
  }
  void AddPanel(const layout::Panel& panel, std::string_view accessible_name) override {
    // Panels told before the first page go on the window, later ones on the page told last. The
    // controls that follow go on this panel, so a panel must be told before its controls.
    panel_ = NewPanel(page_ != nullptr ? page_ : &window_, panel);
    panel_->setAccessibleName(Text(accessible_name));
    column_->addWidget(panel_);
  }
  void AddField(const layout::Edit& edit) override {
    window_.fields_[&edit] = NewEdit(panel_, edit);
  }
  void AddPickList(const layout::PickList& list) override {
    window_.pick_lists_[&list] = NewPickList(panel_, list);
  }
  void AddButton(const layout::Button& button) override {
    QPushButton* made = NewButton(panel_, button);
    // The lambda captures the window, not the builder, which is gone once the constructor ends. It
    // reads workbench_ at the click, since that is still null during the walk. The layout entry is
    // held by reference and must outlive the window.
    ImportWindow& window = window_;
    QObject::connect(made, &QPushButton::clicked, &window,
                     [&window, &button] { window.workbench_->OnClicked(button); });
    window_.buttons_[&button] = made;
  }
  void AddPageControl(const char* name) override {
    window_.tabs_ = new QTabWidget(&window_);
    window_.tabs_->setObjectName(Text(name));
    window_.tabs_->setAccessibleName(Text(name));
    // The stretch of 1 gives the tabs the height that the panels and the progress bar, both of
    // fixed height, leave over.
    window_column_->addWidget(window_.tabs_, 1);
  }
  void AddPage(const layout::Page& page, std::string_view caption) override {
    page_ = new QWidget;
    page_->setObjectName(Text(page.name));
    page_->setAccessibleName(Text(caption));
    column_ = NewColumn(page_);
    // The tab widget becomes the page's parent and owner here. This comes before the page's
    // controls are made, so they inherit the window's font. The page control must have been told
    // already.
    window_.tabs_->addTab(page_, Text(caption));
    window_.pages_[&page] = page_;
  }
  void AddGrid(RecordKind kind, const layout::Grid& grid) override {
    window_.AddGrid(page_, kind, grid);
  }
  void AddTextArea(const layout::TextTab& tab, const layout::Font& font,
                   std::span<const char* const> lines) override {
    auto* area = new QPlainTextEdit(page_);
    area->setObjectName(Text(tab.area_name));
    area->setAccessibleName(Text(tab.caption));
    area->setFont(FontOf(font.family, font.point_size));
    AlwaysShowScrollBars(area);
    QStringList text;
    for (const char* line : lines) text << Text(line);
    // Line breaks stand between the lines and not after the last: three lines give two breaks, and
    // no lines give an empty area.
    area->setPlainText(text.join(u'\n'));
    column_->addWidget(area);
    window_.text_areas_[&tab] = area;
  }
  void AddProgressBar(const char* name, const char* accessible_name, int height) override {
    auto* bar = new QProgressBar(&window_);
    bar->setObjectName(Text(name));
    bar->setAccessibleName(Text(accessible_name));
    bar->setFixedHeight(height);
    bar->setTextVisible(false);
    window_column_->addWidget(bar);
    window_.progress_bar_ = std::make_unique<QtProgressBar>(*bar);
  }
  void ShowAtStart(const layout::Page& page) override {
    window_.tabs_->setCurrentWidget(window_.pages_.at(&page));
  }

 private:
  // A column of widgets that fills its parent, without margins.
  static QVBoxLayout* NewColumn(QWidget* parent) {
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
  }

  ImportWindow& window_;
  QVBoxLayout* column_ = nullptr;         // where the next panel, grid or area goes
  QVBoxLayout* window_column_ = nullptr;  // the window's own
  QWidget* page_ = nullptr;               // the page told last
  QFrame* panel_ = nullptr;               // the panel told last
};

ImportWindow::ImportWindow(MardoDatabase& database, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), database_(database), dialogs_(dialogs), grids_(database) {
  // A child of the window, for findChild; a member, so that it goes first.
  grid_models_.setParent(this);
  Builder builder(*this);
  WalkWindow(builder);
  report_area_ = std::make_unique<ReportArea>(*text_areas_.at(&layout::TheWindow().report_tab));
  // Dereferences progress_bar_, so the walk must have told a progress bar by now, as it must have
  // told the report tab for the line above.
  workbench_ = std::make_unique<Workbench>(database_, grids_, *this, *report_area_, *progress_bar_);
}

// Defined here, where the types held by the unique_ptrs are complete. Members go in reverse order:
// the workbench before the report area and progress bar it was given, and the grid models before
// grids_, whose presenters they detach from. The remaining child widgets go last, with QWidget.
ImportWindow::~ImportWindow() = default;

void ImportWindow::AddGrid(QWidget* page, RecordKind kind, const layout::Grid& layout) {
  auto* grid = new GridView(page);
  grid->setObjectName(Text(layout.name));
  grid->setAccessibleName(page->accessibleName());
  // Owned by grid_models_ rather than by the grid, so that the model is gone before its presenter.
  auto* model = new GridModel(grids_.Of(kind), &grid_models_);
  model->setObjectName(Text(layout.source_name));
  model->SetView(grid);
  // The lambda's kind is that of the message and hides the record kind.
  model->SetMessageHandler(
      [this](MessageKind kind, const QString& message) { dialogs_.Message(this, kind, message); });
  // Set before the model: the rows then start at this height, rather than
  // each of a large table's rows being resized one by one afterwards.
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  QHeaderView* header = grid->horizontalHeader();
  // Narrow columns (Vat, 23) are narrower than the header's usual minimum.
  header->setMinimumSectionSize(10);
  header->setDefaultSectionSize(layout::kColumnWidth);
  grid->setModel(model);
  const auto& columns = grids_.Of(kind).columns();
  // Has to follow setModel: until then the header has no columns, and setting a width would do
  // nothing.
  for (std::size_t column = 0; column < columns.size(); ++column)
    grid->setColumnWidth(static_cast<int>(column), columns[column].width);
  page->layout()->addWidget(grid);
}

// --- WindowView -------------------------------------------------------------

void ImportWindow::MoveTo(int left, int top) { move(left, top); }

void ImportWindow::SetButtonEnabled(const layout::Button& button, bool enabled) {
  buttons_.at(&button)->setEnabled(enabled);
}

void ImportWindow::ShowTab(const layout::Page& page) { tabs_->setCurrentWidget(pages_.at(&page)); }

Cp850Text ImportWindow::FieldText(const layout::Edit& edit) const {
  return Cp850Text(LegacyBytes(fields_.at(&edit)->text()));
}

// Encoded as the file system's names are, unlike FieldText, so that the bytes name the file the
// user typed.
std::string ImportWindow::FieldPath(const layout::Edit& edit) const {
  return QFile::encodeName(fields_.at(&edit)->text()).toStdString();
}

// Gives -1 while nothing is picked.
int ImportWindow::PickedIndex(const layout::PickList& list) const {
  return pick_lists_.at(&list)->currentIndex();
}

void ImportWindow::ShowMessage(MessageKind kind, const Utf8String& text) {
  dialogs_.Message(this, kind, QtText(text));
}

bool ImportWindow::Confirm(const Cp850Text& title, const Cp850Text& question) {
  return dialogs_.Confirm(this, QtText(title), QtText(question));
}

bool ImportWindow::PrintArea(const layout::TextTab& area, const Cp850Text& title) {
  QPrinter printer(QPrinter::HighResolution);
  // Choosing no printer is not a failure: false is kept for a job the printer did not take.
  if (!dialogs_.ChoosePrinter(this, printer)) return true;
  return PrintDocument(*text_areas_.at(&area)->document(), printer, QtText(title));
}

void ImportWindow::showEvent(QShowEvent* event) {
  // Qt sends this event at each showing, also when a minimised window is restored, and each one is
  // passed on. Telling the first from later ones is left to the workbench.
  QWidget::showEvent(event);
  workbench_->OnShown();
}

}  // namespace kit
