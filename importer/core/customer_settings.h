// The customer settings of the tab "Klanten" that every imported customer
// gets: "Waar", "Wanneer" and "Termijn". Both the automatic import and the
// customer import test them before they start.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "import_settings.h"

namespace kit {

// The items of the two pick lists, in their order: an item's number is its
// position, counting from 1.
// "Waar": where the customers pay.
inline constexpr std::array<std::string_view, 4> kWhereItems = {"Bank", "Domiciliering", "Thuis",
                                                                "Winkel"};
// "Wanneer": their settlement pattern ("Einde  Trimester" with two blanks).
inline constexpr std::array<std::string_view, 14> kWhenItems = {
    "7 dagen",   "14 dagen",         "21 dagen",     "28 dagen",
    "Maand",     "Einde maand",      "Twee maanden", "Einde pare maanden",
    "Trimester", "Einde  Trimester", "Semester",     "Einde semester",
    "Jaar",      "Einde jaar"};

// "Termijn" read as a whole number: blanks around it, an optional sign,
// decimal digits, within 32 bits. Anything else gives nothing.
std::optional<std::int32_t> TermFromText(std::string_view text);

// The message when "Termijn" is not a whole number.
inline constexpr std::string_view kTermNotWholeMessage = "[Termijn] is geen geheel getal";

// What keeps the settings from being used; each caller words the first case
// its own way.
enum class CustomerSettingsProblem {
  kNone,
  kNotFilledIn,   // "Waar", "Wanneer" or "Termijn" is empty
  kTermNotWhole,  // kTermNotWholeMessage
};
CustomerSettingsProblem CheckCustomerSettings(const ImportSettings& settings);

}  // namespace kit
