// travin's window (the form "ForOmv") as the native window's control
// descriptions (controls.h), made from the window's layout
// (window_layout.h): every control there, in the order the page control
// needs, with a control ID of its own. The IDs follow from the layout's
// order alone, so that another program (the tests) finds a control by its
// object name through ControlId. A tab page's panel is the control right
// after its page (kPanelAfterPage). The form's client area is the layout's;
// the page control fills what the folder panel and the progress bar leave.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "controls.h"

namespace kit::travin {

inline constexpr int kPanelAfterPage = 1;

class FormTable {
 public:
  FormTable();
  FormTable(const FormTable&) = delete;
  FormTable& operator=(const FormTable&) = delete;

  const std::vector<win32::ControlDescription>& controls() const { return controls_; }
  // The layout's font, which every control has unless its description names
  // another (CreateControls).
  win32::FontDescription font() const { return font_; }
  // The control ID of the control of that object name; 0 when there is none.
  int IdOf(std::string_view name) const;

 private:
  int Add(int parent_id, win32::ControlKind kind, std::string_view name, std::string_view caption,
          win32::FormRect rect, win32::FontDescription font = {});

  // The texts the descriptions point into; a deque keeps them in place.
  std::deque<std::wstring> texts_;
  std::vector<win32::ControlDescription> controls_;
  win32::FontDescription font_;
};

// The form's table, made once.
const FormTable& TheFormTable();

// The control ID of an object name of the layout ("ButOmvC"); 0 if none.
inline int ControlId(std::string_view name) { return TheFormTable().IdOf(name); }

}  // namespace kit::travin
