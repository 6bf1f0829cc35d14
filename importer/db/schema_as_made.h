// Whether a table in Mardo.db is exactly as the kit's schema makes it: the
// same CREATE statement (so the same declared types: a text column of
// another type may store "007" as the number 7) and nothing else attached
// (a trigger may change a row as it is stored, a constraint may replace a
// value). Only then does a row read back as it was stored.
#pragma once

#include <string_view>

namespace kit {

class SqliteConnection;

// False too when the schema cannot be read.
bool IsAsTheSchemaMakesIt(SqliteConnection& connection, std::string_view table);

}  // namespace kit
