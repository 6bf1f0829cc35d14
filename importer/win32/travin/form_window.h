// travin's one window (the form "ForOmv") in Win32: its controls made from
// the descriptions the walk of the layout gave (form_table.h), and what the
// workbench (workbench.h) asks of them (WindowView), its report area
// (ReportView) and its progress bar (ProgressBar). Clicks and the first
// showing go to the workbench, which holds what the window does; the window
// only draws.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "importer/app/grid_presenter.h"
#include "importer/app/progress_state.h"
#include "importer/app/report_buffer.h"
#include "importer/app/window_view.h"
#include "importer/app/workbench.h"
#include "importer/core/record_kinds.h"
#include "importer/win32/controls.h"
#include "importer/win32/travin/form_table.h"
#include "importer/win32/travin/table_grid.h"

namespace kit::travin {

class FormWindow final : public WindowView, public ReportView, public ProgressBar {
 public:
  // The database outlives the window; its six tables are open.
  explicit FormWindow(MardoDatabase& database);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // Makes the window and its controls; false when the system refuses.
  bool Create();
  // Shows the window and delivers its messages until it is closed; the
  // exit code.
  int Run();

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
  // ReportView.
  void AppendLines(const Cp850Text& lines) override;
  // ProgressBar.
  void Show(int minimum, int maximum, int value) override;
  bool PaintNow() override;

 private:
  static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);
  HWND Control(const char* name) const;
  // The control the walk made of a layout's entry (FormTable::IdOf).
  template <class Entry>
  HWND ControlOf(const Entry& entry) const {
    return win32::FindControl(form_, TheFormTable().IdOf(entry));
  }
  // Stretches each tab page's panel and grid or area to the page the
  // system made.
  void FitPages();
  void MakeGrids();

  MardoDatabase& database_;
  KindGrids grids_;
  win32::Fonts fonts_;
  HWND form_ = nullptr;
  std::vector<std::unique_ptr<TableGrid>> grid_views_;
  std::unique_ptr<Workbench> workbench_;
};

}  // namespace kit::travin
