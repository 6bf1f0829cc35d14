// The kind of a message box, which gives it its icon in every window:
// information for what was done or counted, a warning for an error or for
// what the user must mend first. The shared code that decides to show a
// message decides its kind; a window only draws it. (The confirmation
// before a table is emptied is a question of its own: WindowView::Confirm.)
#pragma once

namespace kit {

enum class MessageKind {
  kInformation,
  kWarning,
};

}  // namespace kit
