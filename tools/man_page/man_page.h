// A section 1 manual page in roff, made from what a program prints for
// --help and --version, so that the options are written down only once: in
// the program itself.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kit::man_page {

// REQUIRES help in the kit's layout: a "Usage: NAME ..." line (continued on
// indented lines), a blank line, paragraphs of description whose first
// sentence says what the program does, then sections under a heading that
// ends with ":" ("Options:", "Exit status:"), their entries indented by two
// blanks with two or more blanks between an entry's name and its text, and
// deeper-indented lines continuing the text. In "Options:" an entry's name
// starts with "-"; other lines at two blanks are lines of the text before.
// version is the output of --version: the last word of its first line is the
// version, and its further lines (copyright, licence) make the COPYRIGHT
// section. date ("YYYY-MM-DD") goes into the title line; SEE ALSO names the
// kit's other programs, kit_programs in their order without program itself.
std::string ManPage(std::string_view program, std::string_view help, std::string_view version,
                    std::string_view date, std::span<const std::string> kit_programs);

}  // namespace kit::man_page
