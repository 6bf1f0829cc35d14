// Manual pages from --help: what roff would misread is escaped, and every
// part of the help lands in its section.
#include "tools/man_page/man_page.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kit::man_page {
namespace {

constexpr char kVersion[] =
    "sample-tool (Kolvander-Mardo kit) 1.2.3\n"
    "Copyright (C) 2026 the makers of sample-tool\n"
    "License: sample-licence. Use it well.\n";

// Includes the program itself, which must not turn up in its own SEE ALSO.
const std::vector<std::string> kKitPrograms = {"other-tool", "sample-tool", "third-tool"};

// Packs the awkward layouts into one help text: a usage folded over two lines, a paragraph broken
// in mid-sentence, numbered choices indented no deeper than the options they belong to, choices
// set deeper, and a line that starts with a dot.
constexpr char kHelp[] =
    "Usage: sample-tool [--fast] [--level N]\n"
    "                   FOLDER\n"
    "\n"
    "Writes a sample. It also\n"
    "reads one.\n"
    "\n"
    "A second paragraph.\n"
    "\n"
    "Options:\n"
    "  --fast      skip the check\n"
    "  --level N   one of:\n"
    "  1 Low\n"
    "  2 High\n"
    "  --odd       the text goes on\n"
    "              .on a line with a dot and a \\ backslash\n"
    "  --kind K    one of, each under the text:\n"
    "                1 Plain\n"
    "                2 Fancy\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  2  wrong arguments\n";

// To roff, a line starting with a dot is a request, so \& goes in front of it; a backslash becomes
// \e and a hyphen \-. The date and the kit's name in the .TH line keep plain hyphens. Choices such
// as "1 Low" get .br and stay under their option, where a .TP would make them entries of their
// own.
TEST(ManPage, EveryPartOfTheHelpLandsInItsSectionWithWhatRoffMisreadsEscaped) {
  // The date is passed in, so the page does not depend on the day the test runs.
  const std::string page = ManPage("sample-tool", kHelp, kVersion, "2026-12-23", kKitPrograms);
  EXPECT_EQ(page,
            ".TH SAMPLE-TOOL 1 \"2026-12-23\" \"sample\\-tool 1.2.3\" \"Kolvander-Mardo kit\"\n"
            ".SH NAME\n"
            "sample\\-tool \\- writes a sample\n"
            ".SH SYNOPSIS\n"
            ".B sample\\-tool\n"
            "[\\-\\-fast] [\\-\\-level N] FOLDER\n"
            ".SH DESCRIPTION\n"
            "Writes a sample. It also reads one.\n"
            ".PP\n"
            "A second paragraph.\n"
            ".SH \"OPTIONS\"\n"
            ".TP\n.B \\-\\-fast\nskip the check\n"
            ".TP\n.B \\-\\-level N\none of:\n"
            ".br\n1 Low\n"
            ".br\n2 High\n"
            ".TP\n.B \\-\\-odd\nthe text goes on\n"
            "\\&.on a line with a dot and a \\e backslash\n"
            ".TP\n.B \\-\\-kind K\none of, each under the text:\n"
            ".br\n1 Plain\n"
            ".br\n2 Fancy\n"
            ".SH \"EXIT STATUS\"\n"
            ".TP\n.B 0\ndone\n"
            ".TP\n.B 2\nwrong arguments\n"
            ".SH COPYRIGHT\n"
            "Copyright (C) 2026 the makers of sample\\-tool\n"
            ".br\n"
            "License: sample\\-licence. Use it well.\n"
            ".SH \"SEE ALSO\"\n"
            ".BR other\\-tool (1),\n"
            ".BR third\\-tool (1)\n");
}

// The sections after the exit statuses, each as the page renders it between
// its heading and the COPYRIGHT.
struct SectionCase {
  // Also becomes the last part of the test's name, so it must be unique and made of letters,
  // digits or underscores.
  const char* name;
  // Put after a fixed usage and a one-line description, so it starts with its own heading.
  const char* help_section;
  const char* page_section;
};

// googletest finds this by the type's namespace. Without it, a failing case would be printed as
// the raw bytes of its three pointers.
void PrintTo(const SectionCase& section_case, std::ostream* out) { *out << section_case.name; }

class ManPageSection : public testing::TestWithParam<SectionCase> {};

TEST_P(ManPageSection, LandsUnderItsHeadingWithEachEntryTagged) {
  const std::string help =
      std::string("Usage: sample-tool\n\nWrites a sample.\n\n") + GetParam().help_section;
  const std::string page = ManPage("sample-tool", help, kVersion, "2026-12-23", kKitPrograms);
  const std::size_t begin = page.find(".SH DESCRIPTION\nWrites a sample.\n");
  const std::size_t end = page.find(".SH COPYRIGHT\n");
  // Checked before use, because npos plus a length would wrap round to a small, plausible
  // position.
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::size_t section = begin + std::string(".SH DESCRIPTION\nWrites a sample.\n").size();
  EXPECT_EQ(page.substr(section, end - section), GetParam().page_section);
}

// Two or more blanks part an entry's tag from its text, so "In.dta, Other.dta" and "cd ~/shop &&
// sample-tool" stay whole. An entry without text on its own line takes it from the deeper lines
// below, joined without .br. The last case puts three sections in a row to show that each ends
// where the next begins.
INSTANTIATE_TEST_SUITE_P(
    ManPage, ManPageSection,
    testing::Values(SectionCase{"Files",
                                "Files:\n"
                                "  FOLDER/Out.dta  the file it writes\n"
                                "  In.dta, Other.dta\n"
                                "        the files it reads; only read\n",
                                ".SH \"FILES\"\n"
                                ".TP\n.B FOLDER/Out.dta\nthe file it writes\n"
                                ".TP\n.B In.dta, Other.dta\nthe files it reads; only read\n"},
                    SectionCase{"Examples",
                                "Examples:\n"
                                "  sample-tool --fast ~/shop   writes ~/shop quickly\n"
                                "  cd ~/shop && sample-tool\n"
                                "        writes the current folder, with\n"
                                "        every check\n",
                                ".SH \"EXAMPLES\"\n"
                                ".TP\n.B sample\\-tool \\-\\-fast ~/shop\nwrites ~/shop quickly\n"
                                ".TP\n.B cd ~/shop && sample\\-tool\n"
                                "writes the current folder, with\nevery check\n"},
                    SectionCase{"ExitStatusFilesAndExamplesInTurn",
                                "Exit status:\n  0  done\n\nFiles:\n  Out.dta  written\n\n"
                                "Examples:\n  sample-tool  writes Out.dta\n",
                                ".SH \"EXIT STATUS\"\n.TP\n.B 0\ndone\n"
                                ".SH \"FILES\"\n.TP\n.B Out.dta\nwritten\n"
                                ".SH \"EXAMPLES\"\n.TP\n.B sample\\-tool\nwrites Out.dta\n"}),
    [](const testing::TestParamInfo<SectionCase>& info) { return info.param.name; });

// With the program as the sole name in the list there is nothing to refer to, and the heading must
// go too, not stand above an empty section.
TEST(ManPage, SeeAlsoIsLeftOutForAProgramWithoutOthers) {
  const std::vector<std::string> alone = {"sample-tool"};
  const std::string page = ManPage("sample-tool", kHelp, kVersion, "2026-12-23", alone);
  EXPECT_EQ(page.find("SEE ALSO"), std::string::npos);
}

}  // namespace
}  // namespace kit::man_page
