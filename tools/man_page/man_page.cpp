/*
 * Builds the page in one pass over the help text, followed by the version text. ManPage carries a
 * single line index through the usage, the description and the sections, so these blocks must stay
 * in that order: each starts where the one before stopped. Text from both outputs goes through
 * Escaped as it joins the page, after any splitting or trimming, since the escapes would shift the
 * columns.
 */
#include "tools/man_page/man_page.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace kit::man_page {

namespace {

// A newline at the end adds no empty line, but empty lines in between are kept, as they separate
// paragraphs.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts leading blanks only, not tabs; a line of nothing but blanks gives its full length.
std::size_t Indent(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? line.size() : first;
}

std::string Trimmed(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// Text as roff reads it literally: backslashes and minus signs escaped, and a
// line that would start with a control character guarded.
std::string Escaped(std::string_view text) {
  std::string out;
  if (!text.empty() && (text[0] == '.' || text[0] == '\'')) out += "\\&";
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  return out;
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold in UTF-8 text.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The first sentence of the description, as the one-line summary of NAME:
// up to the first ". " or ":" (or the end), its first letter in lower case.
std::string Summary(std::string paragraph) {
  // npos is the largest value, so the minimum picks whichever mark is found, and npos only when
  // neither is. "Copies files: fast. Then stops." is cut at 12 and becomes "copies files".
  const std::size_t end = std::min(paragraph.find(". "), paragraph.find(':'));
  if (end != std::string::npos) paragraph.resize(end);
  // A sentence that ends the paragraph has no blank after its full stop, so the stop is still
  // there.
  if (!paragraph.empty() && paragraph.back() == '.') paragraph.pop_back();
  if (!paragraph.empty())
    paragraph[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(paragraph[0])));
  return paragraph;
}

}  // namespace

std::string ManPage(std::string_view program, std::string_view help, std::string_view version,
                    std::string_view date, std::span<const std::string> kit_programs) {
  const std::vector<std::string> lines = Lines(help);
  std::size_t i = 0;

  std::string synopsis;
  const std::string usage = "Usage: ";
  if (i < lines.size() && lines[i].rfind(usage, 0) == 0) {
    synopsis = lines[i++].substr(usage.size());
    // Indented lines continue the usage; a blank or unindented line ends it.
    while (i < lines.size() && !Trimmed(lines[i]).empty() && Indent(lines[i]) > 0)
      synopsis += ' ' + Trimmed(lines[i++]);
  }
  // The usage starts with the program's name, which is dropped here because SYNOPSIS sets it in
  // bold itself: "NAME [--replace] FOLDER" leaves "[--replace] FOLDER".
  const std::size_t name_end = synopsis.find(' ');
  const std::string synopsis_options =
      name_end == std::string::npos ? std::string() : synopsis.substr(name_end + 1);

  // The description: paragraphs up to the first heading.
  std::vector<std::string> paragraphs;
  // An empty line has indent 0 too, so it must be ruled out before back() is called.
  auto is_heading = [](const std::string& line) {
    return Indent(line) == 0 && !line.empty() && line.back() == ':';
  };
  bool in_paragraph = false;
  for (; i < lines.size() && !is_heading(lines[i]); ++i) {
    const std::string text = Trimmed(lines[i]);
    if (text.empty()) {
      in_paragraph = false;
    } else if (in_paragraph) {
      paragraphs.back() += ' ' + text;
    } else {
      paragraphs.push_back(text);
      in_paragraph = true;
    }
  }

  const std::vector<std::string> version_lines = Lines(version);
  const std::string version_line =
      version_lines.empty() ? std::string() : Trimmed(version_lines.front());
  // With no blank in the line, npos + 1 wraps to 0 and the whole line is the version; "NAME 1.2"
  // gives "1.2".
  const std::string version_number = version_line.substr(version_line.find_last_of(' ') + 1);

  const std::string name(program);
  std::string page = ".TH " + Upper(name) + " 1 \"" + std::string(date) + "\" \"" + Escaped(name) +
                     " " + Escaped(version_number) + "\" \"Kolvander-Mardo kit\"\n";
  page += ".SH NAME\n" + Escaped(name) + " \\- " +
          Escaped(paragraphs.empty() ? std::string() : Summary(paragraphs[0])) + "\n";
  page += ".SH SYNOPSIS\n.B " + Escaped(name) + "\n" + Escaped(synopsis_options) + "\n";
  page += ".SH DESCRIPTION\n";
  for (std::size_t p = 0; p < paragraphs.size(); ++p)
    page += (p == 0 ? "" : ".PP\n") + Escaped(paragraphs[p]) + "\n";

  // The sections: entries become tagged paragraphs. A line indented deeper
  // than its entry's text (a list under an option) stays a line of its own.
  bool options_section = false;
  // The column where the current entry's text starts, or npos while there is none to compare with.
  std::size_t entry_text_column = std::string::npos;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string text = Trimmed(line);
    if (text.empty()) continue;
    if (is_heading(line)) {
      const std::string heading = Upper(line.substr(0, line.size() - 1));
      page += ".SH \"" + Escaped(heading) + "\"\n";
      options_section = heading == "OPTIONS";
      continue;
    }
    const std::size_t gap = text.find("  ");
    // Under Options, a line at two blanks without a leading "-" is no entry and falls through to
    // the .br branch below. Unindented lines pass this test as well, so the check for indent 0 has
    // to come first.
    const bool entry = Indent(line) <= 2 && (!options_section || text[0] == '-');
    if (Indent(line) == 0) {
      page += ".PP\n" + Escaped(text) + "\n";
    } else if (entry) {
      const std::string tag = gap == std::string::npos ? text : text.substr(0, gap);
      page += ".TP\n.B " + Escaped(tag) + "\n";
      // Without this reset, an entry that has no text on its line would keep the column of the one
      // before.
      entry_text_column = std::string::npos;
      if (gap != std::string::npos) {
        page += Escaped(Trimmed(text.substr(gap))) + "\n";
        // In "  --replace   replace it" the indent is 2 and the gap 9, so the search starts at 11
        // and finds column 14. A following line at 14 runs on in the text; one at 16 gets a line
        // of its own.
        entry_text_column = line.find_first_not_of(' ', Indent(line) + gap);
      }
    } else if (Indent(line) <= 2 ||
               (entry_text_column != std::string::npos && Indent(line) > entry_text_column)) {
      page += ".br\n" + Escaped(text) + "\n";
    } else {
      page += Escaped(text) + "\n";
    }
  }

  std::string copyright;
  // Starts at 1, as the first line has given the version.
  for (std::size_t v = 1; v < version_lines.size(); ++v) {
    const std::string text = Trimmed(version_lines[v]);
    if (!text.empty()) copyright += (copyright.empty() ? "" : ".br\n") + Escaped(text) + "\n";
  }
  if (!copyright.empty()) page += ".SH COPYRIGHT\n" + copyright;

  // Collected before writing, so that the heading is left out when there are none and the last one
  // gets no comma.
  std::vector<std::string> others;
  for (const std::string& other : kit_programs)
    if (other != name) others.push_back(".BR " + Escaped(other) + " (1)");
  if (!others.empty()) page += ".SH \"SEE ALSO\"\n";
  for (std::size_t o = 0; o < others.size(); ++o)
    page += others[o] + (o + 1 < others.size() ? ",\n" : "\n");
  return page;
}

}  // namespace kit::man_page
