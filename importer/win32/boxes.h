// The system's standard boxes, modal to their owner window: a message, a
// Yes/No question and the choice of a folder. Enter answers with the default
// button, Escape with OK, No or Cancel.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "importer/app/message_kind.h"

namespace kit::win32 {

// A message box: the icon of its kind, the text, an OK button.
void ShowMessage(HWND owner, MessageKind kind, std::wstring_view title, std::wstring_view text);

// A confirmation box: question icon, Yes and No. True for Yes.
bool Confirm(HWND owner, std::wstring_view title, std::wstring_view text);

// The system's folder dialog, opened at `start_folder` when it exists. The
// folder picked, or nothing when the user cancels or the dialog cannot be
// shown (it needs COM on this thread, UiThread).
std::optional<std::wstring> ChooseFolder(HWND owner, std::wstring_view title,
                                         std::wstring_view start_folder);

}  // namespace kit::win32
