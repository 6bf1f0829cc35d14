// travin.exe: imports the transfer files into Mardo's database, in a native
// window. Started in the folder of Mardo; --choose-folder asks for that
// folder first, and so does a start in its own folder without Mardo.db.
// Other arguments are ignored as they always were.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "command_line/window_answer.h"
#include "importer/app/open_mardo.h"
#include "importer/app/travin_usage.h"
#include "importer/app/window_layout.h"
#include "importer/win32/boxes.h"
#include "importer/win32/travin/form_window.h"
#include "importer/win32/travin/legacy_wide.h"
#include "importer/win32/ui_thread.h"
#include "transfer/file_names.h"

namespace {

void Tell(const kit::Utf8String& text) {
  kit::win32::ShowMessage(nullptr, kit::kStartMessageKind,
                          kit::travin::Wide(kit::Cp850Text(kit::layout::kMessageCaption)),
                          kit::travin::BoxLineBreaks(kit::travin::Wide(text)));
}

// The system's folder dialog, opened at the working folder, and the
// working folder, for the start from the desktop menu.
kit::MardoFolderChoice ChoiceOfFolder() {
  return {
      .ask = []() -> std::optional<kit::ChosenFolder> {
        std::error_code ignored;
        const std::optional<std::wstring> chosen = kit::win32::ChooseFolder(
            nullptr, kit::travin::Wide(kit::Utf8String(kit::kMardoFolderTitle)),
            std::filesystem::current_path(ignored).wstring());
        if (!chosen) return std::nullopt;
        return kit::ChosenFolder{*chosen, kit::Utf8String(kit::Utf8FromWideShown(*chosen))};
      },
      .enter =
          [](const std::filesystem::path& folder) {
            return SetCurrentDirectoryW(folder.c_str()) != 0;
          },
      .tell = Tell,
  };
}

// The folder that holds travin.exe.
std::filesystem::path ProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
}

int Run(bool choose_folder) {
  kit::win32::UiThread ui_thread;
  kit::MardoStart start;
  if (choose_folder) {
    start = kit::OpenChosenMardoOrTell(ChoiceOfFolder());
  } else {
    std::error_code ignored;
    start = kit::OpenWorkingMardoOrTell(std::filesystem::current_path(ignored), ProgramFolder(),
                                        ChoiceOfFolder());
  }
  if (!start.database) return start.exit_code;
  kit::travin::FormWindow window(*start.database);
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
          cl::AnswerWithoutRunningInWindow(scan, "travin", kit::kTravinUsage))
    return *exit_code;
  return Run(!scan.flags.empty());
}
