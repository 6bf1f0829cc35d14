/*
 * Passes name bytes through unconverted both ways, so a name round-trips exactly.
 */
#include "transfer/file_names.h"

namespace kit {

std::filesystem::path FileSystemPath(std::string_view text) { return std::string(text); }

std::string FileNameText(const std::filesystem::path& path) { return path.native(); }

}  // namespace kit
