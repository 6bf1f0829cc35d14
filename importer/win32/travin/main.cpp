// travin.exe: imports the transfer files into Mardo's database, in a native
// window. Started in the folder of Mardo; --choose-folder asks for that
// folder first. Other arguments are ignored as they always were.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "boxes.h"
#include "command_line.h"
#include "file_names.h"
#include "form_window.h"
#include "legacy_wide.h"
#include "open_mardo.h"
#include "travin_usage.h"
#include "ui_thread.h"
#include "window_layout.h"

namespace {

void Tell(const std::string& utf8) {
  kit::win32::ShowMessage(nullptr, kit::travin::LegacyWide(kit::layout::kMessageCaption),
                          kit::travin::BoxLineBreaks(kit::travin::Utf8Wide(utf8)));
}

int Run(bool choose_folder) {
  kit::win32::UiThread ui_thread;
  if (choose_folder) {
    std::error_code ignored;
    const std::optional<std::wstring> chosen =
        kit::win32::ChooseFolder(nullptr, kit::travin::Utf8Wide(kit::kMardoFolderTitle),
                                 std::filesystem::current_path(ignored).wstring());
    if (!chosen) return 0;
    if (!SetCurrentDirectoryW(chosen->c_str())) {
      Tell(kit::FolderNotOpenedMessage(kit::Utf8FromWideShown(*chosen)));
      return 1;
    }
  }
  std::error_code ignored;
  std::unique_ptr<kit::MardoDatabase> database =
      kit::OpenMardoOrTell(std::filesystem::current_path(ignored), Tell);
  if (!database) return 1;
  kit::travin::FormWindow window(*database);
  if (!window.Create()) return 1;
  return window.Run();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  namespace cl = kit::command_line;
  // The arguments come from the wide command line; argv is only its stand-in.
  char* no_argv[] = {nullptr, nullptr};
  const cl::Scan scan = cl::ScanArguments(cl::Utf8Arguments(1, no_argv), {"--choose-folder"});
  if (const std::optional<int> exit_code =
          cl::AnswerWithoutRunning(scan, "travin", kit::kTravinUsage))
    return *exit_code;
  return Run(!scan.flags.empty());
}
