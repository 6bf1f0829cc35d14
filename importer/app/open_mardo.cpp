/*
 * Opens Mardo's database for the start and tells the user why when that fails.
 * OpenWorkingMardoOrTell tries the given folder first and goes on to OpenChosenMardoOrTell only
 * when the database is missing there and the folder is the program's own. The chosen start must
 * enter a folder before opening it, and asks again only for a missing database.
 */
#include "importer/app/open_mardo.h"

#include <system_error>

namespace kit {

std::unique_ptr<MardoDatabase> OpenMardoOrTell(const std::filesystem::path& folder,
                                               const std::function<void(const Utf8String&)>& tell,
                                               const MardoOptions& options) {
  MardoOpenError error;
  std::unique_ptr<MardoDatabase> database = MardoDatabase::Open(folder, &error, options);
  if (!database) tell(error.message);
  return database;
}

Utf8String FolderNotOpenedMessage(const Utf8String& folder) {
  return Utf8String("De map " + folder.utf8() + " kan niet geopend worden");
}

MardoStart OpenChosenMardoOrTell(const MardoFolderChoice& choice, const MardoOptions& options) {
  for (;;) {
    const std::optional<ChosenFolder> chosen = choice.ask();
    if (!chosen) return {nullptr, 0};
    // Must come before the open below, which takes its folder from current_path and not from
    // chosen.
    if (!choice.enter(chosen->path)) {
      choice.tell(FolderNotOpenedMessage(chosen->shown));
      return {nullptr, 1};
    }
    // Opened in the working folder, as a start there would: its messages
    // name the folder as the system gives it.
    std::error_code ignored;
    // Declared inside the loop, so that missing from an earlier folder cannot carry over into this
    // round.
    MardoOpenError error;
    std::unique_ptr<MardoDatabase> database =
        MardoDatabase::Open(std::filesystem::current_path(ignored), &error, options);
    if (database) return {std::move(database), 0};
    if (!error.missing) {
      choice.tell(error.message);
      return {nullptr, 1};
    }
    choice.tell(Utf8String(kNoMardoDbChooseAgain));
  }
}

namespace {

// A folder's name without the separator at its end, with which the Windows
// C run time finds no folder.
std::filesystem::path WithoutEndSeparator(const std::filesystem::path& folder) {
  // "C:\Mardo\" has an empty filename and becomes "C:\Mardo"; "C:\" has no relative path and stays
  // whole, since its separator belongs to the root.
  return folder.has_relative_path() && !folder.has_filename() ? folder.parent_path() : folder;
}

}  // namespace

bool IsProgramFolder(const std::filesystem::path& folder,
                     const std::filesystem::path& program_folder) {
  std::error_code error;
  // Given an error code, equivalent does not throw for a folder it cannot look at; error is set
  // before the right-hand side reads it.
  return std::filesystem::equivalent(WithoutEndSeparator(folder),
                                     WithoutEndSeparator(program_folder), error) &&
         !error;
}

MardoStart OpenWorkingMardoOrTell(const std::filesystem::path& folder,
                                  const std::filesystem::path& program_folder,
                                  const MardoFolderChoice& choice, const MardoOptions& options) {
  MardoOpenError error;
  std::unique_ptr<MardoDatabase> database = MardoDatabase::Open(folder, &error, options);
  if (database) return {std::move(database), 0};
  if (error.missing && IsProgramFolder(folder, program_folder))
    return OpenChosenMardoOrTell(choice, options);
  choice.tell(error.message);
  return {nullptr, 1};
}

}  // namespace kit
