// What the window's buttons start, apart from the single imports: the
// automatic import and the settings it needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "import_host.h"

namespace kit {

// "Termijn" read as a whole number: blanks around it, an optional sign,
// decimal digits, within 32 bits. Anything else gives nothing.
std::optional<std::int32_t> TermFromText(std::string_view text);

// The message when "Termijn" is not a whole number.
inline constexpr std::string_view kTermNotWholeMessage = "[Termijn] is geen geheel getal";

// Runs the five imports in order (customers, articles, subscriptions,
// settlements, rounds), each as its own unit of work, after testing the three
// customer settings. An import that stops on an error ends the automatic
// import; a missing transfer file does not. Returns false when it stopped.
bool RunAutomaticImport(ImportHost& host);

// Empties a tab's table and refreshes its buttons (after the user confirmed).
void EmptyTable(ImportHost& host, ImportTab tab);

Table& TableOf(ImportHost& host, ImportTab tab);
// The name of a tab's table in Mardo's database ("Customers", "Parts", ...).
std::string_view TableNameOf(ImportTab tab);

}  // namespace kit
