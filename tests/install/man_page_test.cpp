// Manual pages from --help: what roff would misread is escaped, and every
// part of the help lands in its section.
#include "man_page.h"

#include <gtest/gtest.h>

namespace kit::man_page {
namespace {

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

TEST(ManPage, EveryPartOfTheHelpLandsInItsSectionWithWhatRoffMisreadsEscaped) {
  const std::string page = ManPage("sample-tool", kHelp,
                                   "sample-tool (Kolvander-Mardo kit) 1.2.3\n"
                                   "Copyright (C) 2026 the makers of sample-tool\n"
                                   "License: sample-licence. Use it well.\n");
  EXPECT_EQ(page,
            ".TH SAMPLE-TOOL 1 \"\" \"sample\\-tool 1.2.3\" \"Kolvander-Mardo kit\"\n"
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
            "License: sample\\-licence. Use it well.\n");
}

}  // namespace
}  // namespace kit::man_page
