#include "open_mardo.h"

namespace kit {

std::unique_ptr<MardoDatabase> OpenMardoOrTell(const std::filesystem::path& folder,
                                               const std::function<void(const std::string&)>& tell,
                                               const MardoOptions& options) {
  std::string error;
  std::unique_ptr<MardoDatabase> database = MardoDatabase::Open(folder, &error, options);
  if (!database) tell(error);
  return database;
}

std::string FolderNotOpenedMessage(std::string_view folder) {
  return "De map " + std::string(folder) + " kan niet geopend worden";
}

}  // namespace kit
