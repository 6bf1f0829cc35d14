// The start of travin, before its window: Mardo's database in the folder it
// runs in, and what the user is told when that fails. Every window's main
// starts so.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "mardo_database.h"

namespace kit {

// Opens Mardo.db in folder. When that fails, tells tell the reason (the
// message box's text, UTF-8) and returns nothing: the program then ends
// without its window.
std::unique_ptr<MardoDatabase> OpenMardoOrTell(const std::filesystem::path& folder,
                                               const std::function<void(const std::string&)>& tell,
                                               const MardoOptions& options = {});

// The title of the folder dialog that asks for the Mardo folder first.
inline constexpr std::string_view kMardoFolderTitle = "Map van Mardo";

// The message when the folder chosen there cannot be made the working
// folder (UTF-8, as folder is).
std::string FolderNotOpenedMessage(std::string_view folder);

}  // namespace kit
