// The walk of the window's layout (window_walk.h) written down part by
// part, as a window's builder is told it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "importer/app/window_walk.h"

namespace kit::testing {

struct ToldPart {
  std::string what;   // "window", "panel", "field", "pick list", "button", "page control",
                      // "page", "grid", "text area", "progress bar", "start"
  const void* entry;  // the layout's entry told (nullptr for those told by name)
  std::string name;   // its object name
};

class ToldWalk final : public WindowBuilder {
 public:
  ToldWalk() { WalkWindow(*this); }

  // The buttons told, in their order.
  std::vector<const layout::Button*> Buttons() const {
    std::vector<const layout::Button*> buttons;
    for (const ToldPart& part : parts)
      if (part.what == "button") buttons.push_back(static_cast<const layout::Button*>(part.entry));
    return buttons;
  }

  std::vector<ToldPart> parts;

 private:
  void SetUpWindow(const layout::Window& window) override { Tell("window", &window, window.name); }
  void AddPanel(const layout::Panel& panel, std::string_view) override {
    Tell("panel", &panel, panel.name);
  }
  void AddField(const layout::Edit& edit) override { Tell("field", &edit, edit.name); }
  void AddPickList(const layout::PickList& list) override { Tell("pick list", &list, list.name); }
  void AddButton(const layout::Button& button) override { Tell("button", &button, button.name); }
  void AddPageControl(const char* name) override { Tell("page control", nullptr, name); }
  void AddPage(const layout::Page& page, std::string_view) override {
    Tell("page", &page, page.name);
  }
  void AddGrid(RecordKind, const layout::Grid& grid) override { Tell("grid", &grid, grid.name); }
  void AddTextArea(const layout::TextTab& tab, const layout::Font&,
                   std::span<const char* const>) override {
    Tell("text area", &tab, tab.area_name);
  }
  void AddProgressBar(const char* name, const char*, int) override {
    Tell("progress bar", nullptr, name);
  }
  void ShowAtStart(const layout::Page& page) override { Tell("start", &page, page.name); }

  void Tell(const char* what, const void* entry, const char* name) {
    parts.push_back({what, entry, name != nullptr ? name : ""});
  }
};

}  // namespace kit::testing
