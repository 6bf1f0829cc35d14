// Creating an empty Mardo database (Mardo.db) from the kit's schema.
#pragma once

#include <filesystem>
#include <string>

namespace kit {

enum class ExistingDatabase { kKeep, kReplace };

// Creates folder/Mardo.db with the six empty tables of MardoSchemaSql().
// An existing Mardo.db is left alone (an error) unless replacing is asked
// for; a replaced database is swapped in whole only once the new one is
// complete. Returns an empty text, or the reason it failed.
std::string CreateMardoDatabase(const std::filesystem::path& folder, ExistingDatabase existing);

}  // namespace kit
