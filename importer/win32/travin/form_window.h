// travin's one window (the form "ForOmv") in Win32: its controls made from
// the layout (form_table.h), and what the workbench (workbench.h) asks of
// them (WindowView), its report area (ReportView) and its progress bar
// (ProgressBar). Clicks and the first showing go to the workbench, which
// holds what the window does; the window only draws.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "controls.h"
#include "grid_presenter.h"
#include "progress_state.h"
#include "record_kinds.h"
#include "report_buffer.h"
#include "table_grid.h"
#include "window_view.h"
#include "workbench.h"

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
  void SetButtonEnabled(const char* button, bool enabled) override;
  void ShowTab(const char* page) override;
  std::string FieldText(const char* edit) const override;
  std::string FieldPath(const char* edit) const override;
  int PickedIndex(const char* list) const override;
  void ShowMessage(std::string_view text) override;
  bool Confirm(std::string_view title, std::string_view question) override;
  bool PrintArea(const char* area, std::string_view title) override;
  // ReportView.
  void AppendLines(std::string_view lines) override;
  // ProgressBar.
  void Show(int minimum, int maximum, int value) override;
  bool PaintNow() override;

 private:
  static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);
  HWND Control(const char* name) const;
  // Stretches each tab page's panel and area to the page the system made.
  void FitPages();
  void FillPickLists();
  void MakeGrids();
  void ConnectButtons();

  MardoDatabase& database_;
  KindGrids grids_;
  win32::Fonts fonts_;
  HWND form_ = nullptr;
  std::vector<std::unique_ptr<TableGrid>> grid_views_;
  std::map<int, std::function<void()>> clicks_;  // by control ID
  std::unique_ptr<Workbench> workbench_;
};

}  // namespace kit::travin
