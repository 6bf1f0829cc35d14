// The customer settings of the tab "Klanten" that every imported customer
// gets: "Waar", "Wanneer" and "Termijn". Both the automatic import and the
// customer import test them before they start.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "importer/core/import_settings.h"

namespace kit {

// A setting as it is read: without the blanks around it.
std::string_view WithoutBlanksAround(std::string_view text);

// "Termijn" read as a whole number: blanks around it, an optional sign,
// decimal digits, within 32 bits. Anything else gives nothing.
std::optional<std::int32_t> TermFromText(std::string_view text);

// What keeps the settings from being used; each caller words the first case
// its own way.
enum class CustomerSettingsProblem {
  kNone,
  kNotFilledIn,   // "Waar", "Wanneer" or "Termijn" is empty
  kTermNotWhole,  // texts::kTermNotWhole
};
[[nodiscard]] CustomerSettingsProblem CheckCustomerSettings(const ImportSettings& settings);

// The settings with "Waar" and "Wanneer" given as item numbers, counting
// from 1 (texts::kWhereItems, texts::kWhenItems); a number that names no
// item (0: nothing picked) leaves its text empty, which CheckCustomerSettings
// refuses as not filled in.
[[nodiscard]] ImportSettings SettingsFromItems(Cp850Text folder_text, std::string folder_path,
                                               int where_no, int when_no, Cp850Text term_text);

}  // namespace kit
