// Kolvander's delivery patterns and DDMMYY date numbers, in their article and
// subscription variants.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "field_value.h"

namespace kit {

enum class PatternVariant { kArticle, kSubscription };

// What a pattern gives. A column without a value is left as the row has it.
// The caller sets Month before Week when both are set.
struct PatternTranslation {
  std::optional<std::string> week;
  std::optional<std::string> month;
  std::optional<std::string> translation_line;  // subscription variant only
};

// id_no is the IdNo of the row being filled (subscription variant: used in the
// translation line). The article variant of a P pattern converts its date and
// throws DateConversionError when it is no valid date.
PatternTranslation TranslatePattern(std::string_view pattern, PatternVariant variant,
                                    std::int64_t id_no);

// A DDMMYY number (day * 10000 + month * 100 + two-digit year, read as 19yy):
// no date for 0 or below (and, in the subscription variant, for a number that
// is not of 5 or 6 digits); otherwise the date, or DateConversionError.
std::optional<Date> DateFromDdmmyy(std::int32_t number, PatternVariant variant);

}  // namespace kit
