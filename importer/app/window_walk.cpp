#include "importer/app/window_walk.h"

#include "importer/app/help_text.h"

namespace kit {

namespace {

// A tab page and the panel along its top; an unnamed panel is announced by
// its tab's caption.
void AddPageWithPanel(WindowBuilder& builder, const layout::Page& page, std::string_view caption) {
  builder.AddPage(page, caption);
  const bool named = *page.panel.name != '\0';
  builder.AddPanel(page.panel, named ? std::string_view(page.panel.name) : caption);
}

// A kind's tab: its import, its emptying and, when the kind has one, its
// check, then its grid. "Klanten" also holds the three settings every
// imported customer gets, before its buttons.
void AddKindTab(WindowBuilder& builder, const layout::Window& form, const layout::KindTab& tab) {
  const RecordKindInfo& info = InfoOf(tab.kind);
  AddPageWithPanel(builder, tab.page, info.tab_caption);
  if (tab.kind == RecordKind::kCustomers) {
    builder.AddPickList(form.where);
    builder.AddPickList(form.when);
    builder.AddField(form.term);
  }
  builder.AddButton(tab.import);
  builder.AddButton(tab.empty);
  if (info.check) builder.AddButton(tab.check);
  builder.AddGrid(tab.kind, tab.grid);
}

}  // namespace

void WalkWindow(WindowBuilder& builder) {
  const layout::Window& form = layout::TheWindow();
  builder.SetUpWindow(form);
  builder.AddPanel(form.folder_panel, form.folder_panel.name);
  builder.AddField(form.folder);

  builder.AddPageControl(form.tabs_name);
  for (const layout::KindTab& tab : form.kind_tabs) AddKindTab(builder, form, tab);
  // "Automatic": the automatic import, the report and its printing.
  const layout::TextTab& report = form.report_tab;
  AddPageWithPanel(builder, report.page, report.caption);
  builder.AddButton(form.import_all);
  builder.AddButton(report.print);
  builder.AddTextArea(report, form.report_font, {});
  // "Help": the fixed help text and its printing.
  const layout::TextTab& help = form.help_tab;
  AddPageWithPanel(builder, help.page, help.caption);
  builder.AddButton(help.print);
  builder.AddTextArea(help, form.font, HelpLines());

  builder.AddProgressBar(form.progress_bar_name, form.progress_bar_accessible_name,
                         form.progress_bar_height);
  builder.ShowAtStart(help.page);
}

}  // namespace kit
