#include "importer/win32/boxes.h"

#include <shobjidl.h>

namespace kit::win32 {
namespace {

// Releases a COM interface when it goes.
template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;

  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  // Call this only while the pointer is still null: the callee overwrites it, and an interface
  // already held would not be released.
  Interface** Receive() { return &pointer_; }
  void** ReceiveVoid() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

}  // namespace

void ShowMessage(HWND owner, MessageKind kind, std::wstring_view title, std::wstring_view text) {
  const UINT icon = kind == MessageKind::kWarning ? MB_ICONWARNING : MB_ICONINFORMATION;
  MessageBoxW(owner, std::wstring(text).c_str(), std::wstring(title).c_str(), MB_OK | icon);
}

bool Confirm(HWND owner, std::wstring_view title, std::wstring_view text) {
  return MessageBoxW(owner, std::wstring(text).c_str(), std::wstring(title).c_str(),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::optional<std::wstring> ChooseFolder(HWND owner, std::wstring_view title,
                                         std::wstring_view start_folder) {
  ComPointer<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IFileOpenDialog, dialog.ReceiveVoid()))) {
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
  dialog->SetTitle(std::wstring(title).c_str());
  ComPointer<IShellItem> start;
  // If the start folder cannot be resolved, the dialog still opens, at a place of its own
  // choosing.
  if (SUCCEEDED(SHCreateItemFromParsingName(std::wstring(start_folder).c_str(), nullptr,
                                            IID_IShellItem, start.ReceiveVoid()))) {
    dialog->SetFolder(start.get());
  }
  ComPointer<IShellItem> picked;
  // Cancelling makes Show return a failure code, so GetResult is asked only after a real choice.
  if (FAILED(dialog->Show(owner)) || FAILED(dialog->GetResult(picked.Receive()))) {
    return std::nullopt;
  }
  wchar_t* path = nullptr;
  if (FAILED(picked->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
  // The path was allocated by COM: it is copied first and then given back with CoTaskMemFree.
  std::wstring folder(path);
  CoTaskMemFree(path);
  return folder;
}

}  // namespace kit::win32
