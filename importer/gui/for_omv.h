// travin's one window (the form "ForOmv"), in Qt: its widgets built by the
// walk of the window's layout (window_walk.h), and what the workbench
// (workbench.h) asks of them (WindowView). Its buttons' clicks and its
// first showing go to the workbench, which holds what the window does; the
// window only draws.
#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "importer/app/grid_presenter.h"
#include "importer/app/window_layout.h"
#include "importer/app/window_view.h"
#include "importer/app/workbench.h"
#include "importer/gui/dialogs.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kit {

class QtProgressBar;
class ReportArea;

class ImportWindow final : public QWidget, public WindowView {
  Q_OBJECT

 public:
  // The database outlives the window; its six tables are open.
  ImportWindow(MardoDatabase& database, Dialogs& dialogs, QWidget* parent = nullptr);
  ~ImportWindow() override;

  Workbench& workbench() { return *workbench_; }
  // What tests and tools read of the workbench through the window.
  Table& TableOf(RecordKind kind) { return workbench_->TableOf(kind); }
  ImportSettings Settings() const { return workbench_->Settings(); }
  ReportSink& report() { return workbench_->report(); }
  void FlushReport() { workbench_->FlushReport(); }
  ProgressState& progress() { return workbench_->progress(); }

  // WindowView.
  void MoveTo(int left, int top) override;
  void SetButtonEnabled(const layout::Button& button, bool enabled) override;
  void ShowTab(const layout::Page& page) override;
  Cp850Text FieldText(const layout::Edit& edit) const override;
  std::string FieldPath(const layout::Edit& edit) const override;
  int PickedIndex(const layout::PickList& list) const override;
  void ShowMessage(MessageKind kind, const Utf8String& text) override;
  bool Confirm(const Cp850Text& title, const Cp850Text& question) override;
  bool PrintArea(const layout::TextTab& area, const Cp850Text& title) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Makes the widgets as the walk tells them (for_omv.cpp).
  class Builder;

  void AddGrid(QWidget* page, RecordKind kind, const layout::Grid& layout);

  MardoDatabase& database_;
  Dialogs& dialogs_;
  KindGrids grids_;
  // The grids' models, which go before their presenters.
  QObject grid_models_;
  // The widgets the walk made of the layout's entries.
  std::map<const layout::Button*, QPushButton*> buttons_;
  std::map<const layout::Edit*, QLineEdit*> fields_;
  std::map<const layout::PickList*, QComboBox*> pick_lists_;
  std::map<const layout::Page*, QWidget*> pages_;
  std::map<const layout::TextTab*, QPlainTextEdit*> text_areas_;
  QTabWidget* tabs_ = nullptr;
  std::unique_ptr<ReportArea> report_area_;
  std::unique_ptr<QtProgressBar> progress_bar_;
  std::unique_ptr<Workbench> workbench_;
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
