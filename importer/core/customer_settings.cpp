/*
 * Reads and tests the customer settings before an import uses them, and builds them from picked
 * item numbers. An item number outside its list becomes an empty text, which the test then reports
 * as not filled in.
 */
#include "importer/core/customer_settings.h"

#include <charconv>
#include <utility>

#include "importer/core/travin_texts.h"

namespace kit {

std::string_view WithoutBlanksAround(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::optional<std::int32_t> TermFromText(std::string_view text) {
  text = WithoutBlanksAround(text);
  // std::from_chars accepts a minus sign but no plus, so a leading plus is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits followed by something else, as in "30 d", stop the reading before the end and are
  // refused, as is a value beyond 32 bits.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

CustomerSettingsProblem CheckCustomerSettings(const ImportSettings& settings) {
  if (settings.when_text.empty() || settings.where_text.empty() || settings.term_text.empty())
    return CustomerSettingsProblem::kNotFilledIn;
  // A term of blanks only is not empty above, so it ends here as not whole. ImportCustomers relies
  // on this test when it takes the term without checking again.
  if (!TermFromText(settings.term_text.bytes())) return CustomerSettingsProblem::kTermNotWhole;
  return CustomerSettingsProblem::kNone;
}

namespace {

Cp850Text ItemText(const auto& items, int no) {
  if (no < 1 || static_cast<std::size_t>(no) > items.size()) return {};
  return Cp850Text(items[static_cast<std::size_t>(no) - 1]);
}

}  // namespace

ImportSettings SettingsFromItems(Cp850Text folder_text, std::string folder_path, int where_no,
                                 int when_no, Cp850Text term_text) {
  return {std::move(folder_text),
          std::move(folder_path),
          ItemText(texts::kWhereItems, where_no),
          where_no,
          ItemText(texts::kWhenItems, when_no),
          when_no,
          std::move(term_text)};
}

}  // namespace kit
