// The start of travin, before its window: Mardo's database in the folder it
// runs in, or in the folder the user picks first, and what the user is told
// when that fails. Every window's main starts so, by the same rules.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "importer/app/message_kind.h"
#include "importer/core/text_types.h"
#include "importer/db/mardo_database.h"

namespace kit {

// Opens Mardo.db in folder. When that fails, tells tell the reason (the
// message box's text) and returns nothing: the program then ends without
// its window.
std::unique_ptr<MardoDatabase> OpenMardoOrTell(const std::filesystem::path& folder,
                                               const std::function<void(const Utf8String&)>& tell,
                                               const MardoOptions& options = {});

// The kind of every message box of the start: what it tells is why Mardo's
// database is not open.
inline constexpr MessageKind kStartMessageKind = MessageKind::kWarning;

// The title of the folder dialog that asks for the Mardo folder first.
inline constexpr std::string_view kMardoFolderTitle = "Map van Mardo";

// The message when the folder chosen there holds no Mardo.db; the dialog
// then asks again.
inline constexpr std::string_view kNoMardoDbChooseAgain =
    "In deze map staat geen Mardo.db. Kies de map van Mardo.";

// The message when the folder chosen there cannot be made the working
// folder.
Utf8String FolderNotOpenedMessage(const Utf8String& folder);

// A folder picked in the folder dialog: as the file system names it, and
// as a message shows it.
struct ChosenFolder {
  std::filesystem::path path;
  Utf8String shown;
};

// What the start from a chosen folder needs of the window system.
struct MardoFolderChoice {
  // Shows the folder dialog titled kMardoFolderTitle; nothing when it is
  // cancelled.
  std::function<std::optional<ChosenFolder>()> ask;
  // Makes the folder the working folder; false when it cannot be.
  std::function<bool(const std::filesystem::path&)> enter;
  // Shows a message box and returns once it is answered.
  std::function<void(const Utf8String&)> tell;
};

// The database, or nothing and the exit code the program ends with.
struct [[nodiscard]] MardoStart {
  std::unique_ptr<MardoDatabase> database;
  int exit_code = 0;
};

// The start from the desktop menu: asks for a folder, makes it the working
// folder and opens Mardo.db there, so that the program then runs as if
// started there. A folder without Mardo.db is told kNoMardoDbChooseAgain
// and the dialog asks again, until a folder with one is chosen. A cancelled
// dialog ends the program with exit code 0; a folder that cannot be made
// the working folder, or a Mardo.db that cannot be opened, is told why and
// ends it with exit code 1.
MardoStart OpenChosenMardoOrTell(const MardoFolderChoice& choice, const MardoOptions& options = {});

// Whether folder is program_folder, the folder that holds the program: the
// same folder as the file system tells, however each is spelled (letter
// case, a short name, a separator at the end, a link). False when either
// cannot be looked at.
bool IsProgramFolder(const std::filesystem::path& folder,
                     const std::filesystem::path& program_folder);

// The plain start, in the working folder (folder): Mardo.db there. When
// that folder holds none and is the program's own folder, as a double-click
// on the program in its unzipped or installed folder starts it, the start
// goes on as from the desktop menu (OpenChosenMardoOrTell). In any other
// folder, and for any other failure, tell is told why and the program ends
// with exit code 1.
MardoStart OpenWorkingMardoOrTell(const std::filesystem::path& folder,
                                  const std::filesystem::path& program_folder,
                                  const MardoFolderChoice& choice,
                                  const MardoOptions& options = {});

}  // namespace kit
