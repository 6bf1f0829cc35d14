// travin's one window (the form "ForOmv"), in Qt: its widgets built from
// the window's layout (window_layout.h), and what the workbench
// (workbench.h) asks of them (WindowView). Its buttons' clicks and its
// first showing go to the workbench, which holds what the window does; the
// window only draws.
#pragma once

#include <QWidget>
#include <memory>
#include <stdexcept>
#include <string>

#include "dialogs.h"
#include "grid_presenter.h"
#include "window_layout.h"
#include "window_view.h"
#include "workbench.h"

class QFrame;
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
  void SetButtonEnabled(const char* button, bool enabled) override;
  void ShowTab(const char* page) override;
  std::string FieldText(const char* edit) const override;
  std::string FieldPath(const char* edit) const override;
  int PickedIndex(const char* list) const override;
  void ShowMessage(std::string_view text) override;
  bool Confirm(std::string_view title, std::string_view question) override;
  bool PrintArea(const char* area, std::string_view title) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildWindow();
  void BuildKindTab(const layout::KindTab& tab);
  void BuildCustomerSettings(QFrame* panel);
  QWidget* BuildTab(const char* name, const char* caption, const layout::Panel& panel_layout,
                    QFrame*& panel);
  QPlainTextEdit* AddTextArea(QWidget* page, const layout::TextTab& tab);
  QPushButton* AddButton(QWidget* panel, const layout::Button& layout,
                         void (Workbench::*handler)());
  QPushButton* AddButton(QWidget* panel, const layout::Button& layout, RecordKind kind,
                         void (Workbench::*handler)(RecordKind));
  void AddGrid(QWidget* page, RecordKind kind, const layout::Grid& layout);

  MardoDatabase& database_;
  Dialogs& dialogs_;
  KindGrids grids_;
  // The grids' models, which go before their presenters.
  QObject grid_models_;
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
