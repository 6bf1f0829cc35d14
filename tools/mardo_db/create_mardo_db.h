// Creating an empty Mardo database (Mardo.db) from the kit's schema.
#pragma once

#include <filesystem>
#include <string>

namespace kit {

enum class ExistingDatabase { kKeep, kReplace };
enum class MissingFolder { kRefuse, kCreate };

// Creates folder/Mardo.db with the six empty tables of MardoSchemaSql().
// An existing Mardo.db is left alone (an error) unless replacing is asked
// for; a replaced database is swapped in whole only once the new one is
// complete. A missing folder is an error, or is made with its missing
// parents (MakeFolder). Returns an empty text, or the reason it failed,
// naming the path as the platform writes it (PathText).
[[nodiscard]] std::string CreateMardoDatabase(const std::filesystem::path& folder,
                                              ExistingDatabase existing,
                                              MissingFolder missing = MissingFolder::kRefuse);

// folder/Mardo.db as the messages name it: the platform's separators only
// ("mardo/Mardo.db", on Windows "C:\Mardo\Mardo.db").
std::string MardoDbPathText(const std::filesystem::path& folder);

}  // namespace kit
