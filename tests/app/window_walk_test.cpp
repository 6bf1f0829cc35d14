// The one walk of the window's layout that both windows are built by: the
// order their page controls rely on (a page's parts between it and the next
// page, its panel first, its grid or area last), every part once, and every
// button bound to an operation.
#include "importer/app/window_walk.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "importer/app/workbench.h"
#include "tests/app/told_walk.h"

namespace kit {
namespace {

using testing::ToldPart;
using testing::ToldWalk;

std::vector<std::string> WhatOf(std::span<const ToldPart> parts) {
  std::vector<std::string> what;
  for (const ToldPart& part : parts) what.push_back(part.what);
  return what;
}

TEST(WindowWalk, TellsThePagesInTheTabsOrderEachWithItsPanelFirstAndItsGridOrAreaLast) {
  const layout::Window& form = layout::TheWindow();
  const std::vector<ToldPart> parts = ToldWalk().parts;
  std::vector<std::size_t> page_starts;
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (parts[i].what == "page") page_starts.push_back(i);
  ASSERT_EQ(page_starts.size(), form.kind_tabs.size() + 2);

  // Around the pages: the window and its top panel, the progress bar and
  // the page shown first.
  EXPECT_EQ(WhatOf(std::span(parts).first(page_starts.front())),
            (std::vector<std::string>{"window", "panel", "field", "page control"}));
  EXPECT_EQ(parts[1].entry, &form.folder_panel);
  EXPECT_EQ(parts[2].entry, &form.folder);
  ASSERT_GE(parts.size(), 2u);
  EXPECT_EQ(WhatOf(std::span(parts).last(2)), (std::vector<std::string>{"progress bar", "start"}));
  EXPECT_EQ(parts.back().entry, &form.help_tab.page);

  // The kinds' tabs in the order of kRecordKinds, then "Automatic", then "Help".
  struct Tab {
    const layout::Page* page;
    const void* filler;  // its grid or text area
  };
  std::vector<Tab> tabs;
  for (const RecordKindInfo& info : kRecordKinds) {
    const layout::KindTab& tab = layout::TabOf(info.kind);
    tabs.push_back({&tab.page, &tab.grid});
  }
  for (const layout::TextTab* tab : {&form.report_tab, &form.help_tab})
    tabs.push_back({&tab->page, tab});
  page_starts.push_back(parts.size() - 2);
  for (std::size_t t = 0; t < tabs.size(); ++t) {
    const std::span<const ToldPart> page =
        std::span(parts).subspan(page_starts[t], page_starts[t + 1] - page_starts[t]);
    SCOPED_TRACE(page.front().name);
    ASSERT_GE(page.size(), 3u);
    EXPECT_EQ(page.front().entry, tabs[t].page);
    EXPECT_EQ(page[1].what, "panel");
    EXPECT_EQ(page[1].entry, &tabs[t].page->panel);
    EXPECT_TRUE(page.back().what == "grid" || page.back().what == "text area");
    EXPECT_EQ(page.back().entry, tabs[t].filler);
    std::set<const void*> on_panel;
    for (const ToldPart& part : page.subspan(2, page.size() - 3)) {
      EXPECT_TRUE(part.what == "field" || part.what == "pick list" || part.what == "button")
          << part.what << " " << part.name;
      on_panel.insert(part.entry);
    }
    // The settings every imported customer gets are on the tab "Klanten".
    const bool customers = tabs[t].page == &layout::TabOf(RecordKind::kCustomers).page;
    for (const void* setting :
         {static_cast<const void*>(&form.where), static_cast<const void*>(&form.when),
          static_cast<const void*>(&form.term)})
      EXPECT_EQ(on_panel.count(setting), customers ? 1u : 0u);
  }
}

TEST(WindowWalk, TellsEveryPartOnceEachButtonNamedAndBoundToAnOperation) {
  const ToldWalk walk;
  // A text tab's entry is also where its page's is: an entry is told once
  // as each kind of part.
  std::set<std::pair<std::string, const void*>> entries;
  std::set<std::string> names;
  for (const ToldPart& part : walk.parts) {
    if (part.entry != nullptr && part.what != "start") {
      EXPECT_TRUE(entries.insert({part.what, part.entry}).second) << part.what << " " << part.name;
    }
    if (!part.name.empty() && part.what != "start") {
      EXPECT_TRUE(names.insert(part.name).second) << part.name << " told twice";
    }
  }
  ASSERT_FALSE(walk.Buttons().empty());
  for (const layout::Button* button : walk.Buttons()) {
    ASSERT_NE(button->name, nullptr);
    EXPECT_TRUE(ActionOf(*button)) << button->name << " starts nothing";
  }
  // A kind without a check has no check button on its tab.
  for (const layout::KindTab& tab : layout::TheWindow().kind_tabs) {
    const std::vector<const layout::Button*> buttons = walk.Buttons();
    const bool told = std::find(buttons.begin(), buttons.end(), &tab.check) != buttons.end();
    EXPECT_EQ(told, InfoOf(tab.kind).check != nullptr) << InfoOf(tab.kind).tab_caption;
  }
  const layout::Button stranger{"ButVreemd", "Vreemd", {0, 0, 10, 10}};
  EXPECT_FALSE(ActionOf(stranger));
}

}  // namespace
}  // namespace kit
