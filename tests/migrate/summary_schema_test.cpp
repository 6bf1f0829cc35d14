// The JSON summary's schema made from its template: each list once in the
// place of its placeholder, and a template that lacks one, or holds one
// twice, makes no schema.
#include "tools/migrate/summary_schema.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/migrate/finding_kinds.h"

namespace kit::migrate {
namespace {

constexpr std::string_view kEveryList = "@KIND_NAMES@\n@TABLES@\n@TRANSFER_FILES@\n@FINDING_IDS@";

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Parts and subscriptions share ids: an enum names each once.
TEST(SummarySchema, NamesEachIdTheSummaryCountsByOnce) {
  const FilledSchema filled = FillSummarySchema(kEveryList);
  ASSERT_EQ(filled.problem, "");
  const std::vector<std::string> lines = LinesOf(filled.schema);
  ASSERT_EQ(lines.size(), 4u) << filled.schema;
  const std::string& ids = lines[3];
  auto times = [&](std::string_view id) {
    const std::string quoted = "\"" + std::string(id) + "\"";
    int n = 0;
    for (std::size_t at = ids.find(quoted); at != std::string::npos; at = ids.find(quoted, at + 1))
      ++n;
    return n;
  };
  for (const FindingKind& kind : FindingKinds()) EXPECT_EQ(times(kind.id), 1) << kind.id;
  EXPECT_EQ(times(kOtherFinding), 1) << ids;
  EXPECT_EQ(ids.find('@'), std::string::npos) << ids;
}

TEST(SummarySchema, IsMadeOnlyFromATemplateWithEachPlaceholderOnce) {
  const struct {
    std::string schema_template, problem;
  } cases[] = {
      {"@KIND_NAMES@ @TRANSFER_FILES@ @FINDING_IDS@",
       "@TABLES@ is not in the template exactly once"},
      {std::string(kEveryList) + " @FINDING_IDS@",
       "@FINDING_IDS@ is not in the template exactly once"},
      {"", "@KIND_NAMES@ is not in the template exactly once"},
  };
  for (const auto& c : cases) {
    const FilledSchema filled = FillSummarySchema(c.schema_template);
    EXPECT_EQ(filled.problem, c.problem) << c.schema_template;
    EXPECT_EQ(filled.schema, "") << c.schema_template;
  }
}

}  // namespace
}  // namespace kit::migrate
