/*
 * Drives a program from outside through window messages: starts it, finds its windows, reads their
 * contents and imitates clicks and typing. Questions are sent with a time limit, so a hung program
 * cannot block the caller for good. Actions that may open a box or run a loop are posted, and
 * WaitUntil then polls for their effect. For messages that carry pointers the system does not
 * translate, RemoteMemory provides a buffer inside the other process.
 */
#include "tests/win32/driver.h"

#include <commctrl.h>

#include <stdexcept>
#include <thread>

namespace kit::win32::driver {
namespace {

// A program that does not answer a sent message within this time is hung.
constexpr UINT kAnswerMilliseconds = 5000;
// The static control in which a message box shows its text.
constexpr int kBoxTextId = 0xFFFF;
// Counted in characters, with the closing zero among them; longer cell texts are cut off.
constexpr int kCellCharacters = 1024;

// Gives 0 when the window does not answer in time, which a caller cannot tell from a real answer
// of 0.
LRESULT Send(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, kAnswerMilliseconds,
                      &result);
  return static_cast<LRESULT>(result);
}

// Memory inside the process of a window, for messages whose pointers the
// system does not carry across: the program reads and writes it as its own.
class RemoteMemory {
 public:
  // Throws when the process cannot be opened or gives no memory, so an object that exists has both
  // a handle and an address.
  RemoteMemory(HWND window, std::size_t size) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    process_ =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
    if (process_ != nullptr) {
      address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    // Both failures end up here. The destructor does not run for a constructor that throws, so the
    // handle is closed by hand.
    if (address_ == nullptr) {
      if (process_ != nullptr) CloseHandle(process_);
      throw std::runtime_error("no memory in the process of the window");
    }
  }
  ~RemoteMemory() {
    // MEM_RELEASE requires a size of 0 and frees the whole allocation.
    VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    CloseHandle(process_);
  }
  // A copy would free the same memory and close the same handle twice.
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  // The address, as the other process sees it, of the byte at `offset`.
  void* At(std::size_t offset) const { return static_cast<char*>(address_) + offset; }
  LPARAM Param(std::size_t offset = 0) const { return reinterpret_cast<LPARAM>(At(offset)); }

  bool Write(std::size_t offset, const void* bytes, std::size_t size) const {
    return WriteProcessMemory(process_, At(offset), bytes, size, nullptr) != FALSE;
  }
  bool Read(std::size_t offset, void* bytes, std::size_t size) const {
    return ReadProcessMemory(process_, At(offset), bytes, size, nullptr) != FALSE;
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
};

// Lets an item structure point into a text buffer placed right after it,
// and reads that text back.
template <typename Item>
std::wstring RemoteItemText(HWND window, UINT message, WPARAM wparam, Item item) {
  // One block holds the structure at offset 0 and its text buffer from sizeof(Item) on.
  RemoteMemory memory(window, sizeof(Item) + kCellCharacters * sizeof(wchar_t));
  // An address in the other process: it must not be followed here, just passed on in the
  // structure.
  item.pszText = static_cast<wchar_t*>(memory.At(sizeof(Item)));
  item.cchTextMax = kCellCharacters;
  // Zeros go in first, so a message that writes nothing reads back as an empty text.
  const std::wstring empty(kCellCharacters, L'\0');
  if (!memory.Write(0, &item, sizeof item) ||
      !memory.Write(sizeof(Item), empty.data(), empty.size() * sizeof(wchar_t))) {
    return {};
  }
  Send(window, message, wparam, memory.Param());
  std::wstring text(kCellCharacters, L'\0');
  if (!memory.Read(sizeof(Item), text.data(), text.size() * sizeof(wchar_t))) return {};
  text.resize(text.find(L'\0'));
  return text;
}

}  // namespace

// Tests the condition at least once, even with no patience at all, and then about every 20
// milliseconds. The time limit is looked at between tests, so a slow condition can run past it.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

Program::Program(const std::filesystem::path& executable,
                 const std::filesystem::path& working_folder, std::wstring_view arguments) {
  // The quotes keep a path with blanks together as one argument. The arguments are appended as
  // given, so the caller quotes them where needed.
  std::wstring command_line = L"\"" + executable.wstring() + L"\"";
  if (!arguments.empty()) command_line += L" " + std::wstring(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into its command line, so it gets the string's own buffer and not a
  // constant.
  if (!CreateProcessW(executable.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      working_folder.c_str(), &startup, &started)) {
    throw std::runtime_error("cannot start " + executable.string());
  }
  // The process handle is enough for waiting and ending; the thread's would otherwise stay open.
  CloseHandle(started.hThread);
  process_ = started.hProcess;
  id_ = started.dwProcessId;
}

Program::~Program() {
  // A wait of 0 just asks whether the program still runs. Ending it is not immediate, so the
  // second wait gives it time to go, and with it its hold on its working folder.
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, kAnswerMilliseconds);
  }
  CloseHandle(process_);
}

HWND Program::WaitForWindow(std::wstring_view title) const {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindTopWindow(id_, nullptr, title)) != nullptr; });
  return found;
}

HWND Program::WaitForBox(std::wstring_view title) const {
  HWND found = nullptr;
  // #32770 is the system's window class for dialogs, message boxes among them.
  WaitUntil([&] { return (found = FindTopWindow(id_, L"#32770", title)) != nullptr; });
  return found;
}

// Leaves exit_code untouched when the program is still running after kPatience.
bool Program::WaitForExit(DWORD& exit_code) const {
  if (WaitForSingleObject(process_, static_cast<DWORD>(kPatience.count())) != WAIT_OBJECT_0) {
    return false;
  }
  return GetExitCodeProcess(process_, &exit_code) != FALSE;
}

// Finds a visible top-level window of the process with exactly this title; a null class accepts
// any class. The callback cannot capture anything, so what is sought and what is found travel
// through its LPARAM.
HWND FindTopWindow(DWORD process_id, const wchar_t* window_class, std::wstring_view title) {
  struct Search {
    DWORD process_id;
    const wchar_t* window_class;
    std::wstring_view title;
    HWND found = nullptr;
  } search{process_id, window_class, title};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t class_name[64] = L"";
        GetClassNameW(window, class_name, 64);
        // The title is compared last because Text sends messages: windows of other processes are
        // passed over without waiting for their answer.
        if (owner == search.process_id && IsWindowVisible(window) &&
            (search.window_class == nullptr ||
             std::wstring_view(class_name) == search.window_class) &&
            Text(window) == search.title) {
          search.found = window;
          // Ends the enumeration at the first match.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Uses messages because GetWindowTextW does not fetch the text of a control in another process.
// The system carries the buffer of WM_GETTEXT across, so no remote memory is needed.
std::wstring Text(HWND window) {
  const auto length = static_cast<std::size_t>(Send(window, WM_GETTEXTLENGTH, 0, 0));
  // Room for the closing zero, which the count returned by WM_GETTEXT leaves out.
  std::wstring text(length + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

bool IsEnabled(HWND window) { return IsWindowEnabled(window) != FALSE; }

bool IsShown(HWND window) { return IsWindowVisible(window) != FALSE; }

// A true result means that the click was posted, not that it has been handled.
bool Click(HWND button) {
  if (!IsEnabled(button)) return false;
  return PostMessageW(button, BM_CLICK, 0, 0) != FALSE;
}

void TypeText(HWND edit, std::wstring_view text) {
  // A view need not end in a zero, which WM_SETTEXT relies on.
  const std::wstring copy(text);
  Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

// CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's pick would cause is
// posted separately.
void PickComboItem(HWND combo, int index) {
  Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  PostMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

bool SelectTab(HWND tab_control, int index) {
  RECT tab{};
  {
    // The inner block frees the remote memory before the click is made.
    RemoteMemory memory(tab_control, sizeof tab);
    if (!Send(tab_control, TCM_GETITEMRECT, static_cast<WPARAM>(index), memory.Param()) ||
        !memory.Read(0, &tab, sizeof tab)) {
      return false;
    }
  }
  // A tab from (0, 0) to (60, 20) is clicked at (30, 10), in the tab control's own coordinates.
  const LPARAM middle = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  PostMessageW(tab_control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  PostMessageW(tab_control, WM_LBUTTONUP, 0, middle);
  if (!WaitUntil([&] { return Send(tab_control, TCM_GETCURSEL, 0, 0) == index; })) return false;
  // Sent messages wait until the click's own handling, which shows the page, is over.
  Send(tab_control, WM_NULL, 0, 0);
  return true;
}

int ListViewRowCount(HWND list_view) {
  return static_cast<int>(Send(list_view, LVM_GETITEMCOUNT, 0, 0));
}

// Row and column count from 0; the row goes both into the item and into wParam, where
// LVM_GETITEMTEXTW looks for it.
std::wstring ListViewCell(HWND list_view, int row, int column) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = column;
  return RemoteItemText(list_view, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), item);
}

std::wstring ListViewColumnHead(HWND list_view, int column) {
  LVCOLUMNW head{};
  head.mask = LVCF_TEXT;
  return RemoteItemText(list_view, LVM_GETCOLUMNW, static_cast<WPARAM>(column), head);
}

namespace {

// The centre of a cell as the list view's mouse messages carry it; 0 when
// the cell has no place.
LPARAM CellCentre(HWND list_view, int row, int column) {
  RemoteMemory memory(list_view, sizeof(RECT));
  RECT cell{};
  // LVM_GETSUBITEMRECT takes its input in the rectangle it fills: the column in top and the wanted
  // part in left.
  cell.top = column;
  // For column 0 the bounds are those of the whole row, whose middle may lie in another column;
  // the label keeps to the cell itself.
  cell.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
  if (!memory.Write(0, &cell, sizeof cell) ||
      Send(list_view, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), memory.Param()) == 0 ||
      !memory.Read(0, &cell, sizeof cell)) {
    return 0;
  }
  return MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
}

}  // namespace

// Returns true once the row has the focus, which is also the case at once for a row that had it
// already.
bool ClickCell(HWND list_view, int row, int column) {
  const LPARAM centre = CellCentre(list_view, row, column);
  if (centre == 0) return false;
  PostMessageW(list_view, WM_LBUTTONDOWN, MK_LBUTTON, centre);
  PostMessageW(list_view, WM_LBUTTONUP, 0, centre);
  // The press makes the row the focused one; the release is handled before
  // any timer of the program's (timers wait for an empty queue).
  return WaitUntil([&] {
    return Send(list_view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) == row;
  });
}

// Double-clicks the cell and waits for an edit field to appear inside the list view; null when the
// cell has no place or no field comes.
HWND ClickAgainToEdit(HWND list_view, int row, int column) {
  const LPARAM centre = CellCentre(list_view, row, column);
  if (centre == 0) return nullptr;
  PostMessageW(list_view, WM_LBUTTONDBLCLK, MK_LBUTTON, centre);
  PostMessageW(list_view, WM_LBUTTONUP, 0, centre);
  HWND editor = nullptr;
  WaitUntil([&] { return (editor = FindWindowExW(list_view, nullptr, L"Edit", nullptr)); });
  return editor;
}

// Selects the row first, then opens the editor, replaces its text and presses Enter. The key is
// posted, so on return the new text may not have reached the cell yet.
bool EditCell(HWND list_view, int row, int column, std::wstring_view text) {
  if (!ClickCell(list_view, row, column)) return false;
  const HWND editor = ClickAgainToEdit(list_view, row, column);
  if (editor == nullptr) return false;
  TypeText(editor, text);
  PostMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
  return true;
}

std::wstring BoxText(HWND box) { return Text(GetDlgItem(box, kBoxTextId)); }

// Posts what the box would get from a click on that button, then waits until its window is gone;
// false means it was still there when patience ran out.
bool AnswerBox(HWND box, int button) {
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
  return WaitUntil([box] { return !IsWindow(box); });
}

}  // namespace kit::win32::driver
