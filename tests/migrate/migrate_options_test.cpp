// mardo-migrate's command line: items and numbers read alike, an option
// given twice refused, and the items listed under their option.
#include "tools/migrate/migrate_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kit::migrate {
namespace {

// One typed text tried on both item lists, since a text can name an item in one list and nothing
// in the other.
struct ItemCase {
  const char* given;
  // An empty optional expects no item: 14 is a number of the when list only, and "0" is in
  // neither.
  std::optional<int> where, when;
};

// Blanks around an item count for nothing, as around "Termijn".
const ItemCase kItemCases[] = {
    {"1", 1, 1},
    {" 1", 1, 1},
    {"4 ", 4, 4},
    {"  14  ", std::nullopt, 14},
    {" Bank ", 1, std::nullopt},
    {"winkel", 4, std::nullopt},
    {" einde  trimester ", std::nullopt, 10},
    {"Einde Trimester", std::nullopt, 10},
    {"0", std::nullopt, std::nullopt},
    {"1 4", std::nullopt, std::nullopt},
    {" ", std::nullopt, std::nullopt},
    {"Kas", std::nullopt, std::nullopt},
};

TEST(MigrateItems, AreTakenByNumberOrTextWhateverTheBlanksAroundThem) {
  for (const ItemCase& c : kItemCases) {
    EXPECT_EQ(WhereItemNo(c.given), c.where) << "'" << c.given << "'";
    EXPECT_EQ(WhenItemNo(c.given), c.when) << "'" << c.given << "'";
  }
}

TEST(MigrateCommandLine, RefusesAnOptionGivenTwice) {
  const std::vector<std::vector<std::string>> twice = {
      {"--waar", "1", "--waar", "2"},
      {"--termijn=14", "--termijn", "14"},
      {"--report", "a.txt", "--report=b.txt"},
      {"--create", "--create"},
  };
  // Taken by value, because the two names are appended to each copy while the table stays const.
  for (std::vector<std::string> args : twice) {
    // Without a '=' find gives npos and substr keeps the whole text, so "--termijn=14" and
    // "--termijn" both yield the name the error must show.
    const std::string name = args[0].substr(0, args[0].find('='));
    // With both positional names present, the repetition is the only reason left to refuse the
    // line.
    args.insert(args.end(), {"kolvander", "mardo"});
    const ParsedCommandLine parsed = ParseCommandLine(args);
    EXPECT_FALSE(parsed.options) << name;
    EXPECT_EQ(parsed.error, "option " + name + " given twice");
  }
  EXPECT_TRUE(ParseCommandLine({"--waar", "1", "--wanneer", "1", "k", "m"}).options);
}

// An empty name would be the current folder, or no file at all.
TEST(MigrateCommandLine, RefusesAnEmptyFolderOrFileName) {
  const std::vector<std::vector<std::string>> empty = {
      {"--backup-dir", "", "k", "m"},
      {"--transfer-dir=", "k", "m"},
      {"--report", "", "k", "m"},
      {"--summary", "", "k", "m"},
      {"", "m"},
      {"k", ""},
  };
  for (const std::vector<std::string>& args : empty) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    EXPECT_FALSE(parsed.options) << ::testing::PrintToString(args);
    // Only the shared part of the message is compared, so the test leaves open how it names the
    // argument.
    EXPECT_NE(parsed.error.find("needs a name, not an empty text"), std::string::npos)
        << parsed.error;
  }
}

TEST(MigrateHelp, ListsTheItemsUnderTheirOption) {
  const std::string help = HelpText();
  EXPECT_NE(help.find("  --waar ITEM       where customers pay: its number or its text\n"
                      "                      1 Bank\n"),
            std::string::npos)
      << help;
  // The text starts at a line break and runs into the next option, which proves that 14 is the
  // last item listed before --termijn.
  EXPECT_NE(help.find("\n                      14 Einde jaar\n  --termijn DAYS"), std::string::npos)
      << help;
}

}  // namespace
}  // namespace kit::migrate
