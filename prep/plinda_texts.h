// plinda's texts on the screen: the shop's own, kept byte for byte as
// Kolvander's users have always seen them, misspellings, doubled blanks and
// trailing blanks included. Do not correct them; the comment beside a text
// marks what is deliberately so. Every text is written here once.
#pragma once

namespace kit::prep::texts {

// The dialogue before the passes.
inline constexpr const char* kIntro[] = {
    "Enkel voor gebuik met Kolvander v2.4x!",  // "gebuik" (for "gebruik") on purpose
    "Gegevens uit Kolvander behandelen zodat ze",
    "kunnen geimporteerd worden in Mardo voor Windows",  // "geimporteerd" without its diaeresis
    "",
    "Druk op CRTL+Break om te onderbreken of",  // "CRTL" (for "CTRL") on purpose
    "geef het path op waar Kolvander zich bevindt (bijv. C:\\ZARP\\) ",  // the blank at the end too
};

// The ends of the run.
inline constexpr const char* kPressEnter = "Druk op Enter";
inline constexpr const char* kEnd = "Einde.  Sluit het venster";  // two blanks after "Einde."

// The kit's own, not Kolvander's: on a console of plinda's own, which
// closes when plinda ends (a double-click opens one), the last text is
// followed by this on a line of its own, and plinda waits for Enter.
inline constexpr const char* kPressEnterToClose = "Druk op Enter om het venster te sluiten";

// The shape of the break key on the screen, as the DOS console echoes it.
inline constexpr const char* kBreakEcho = "^C";

// Each pass's title line, source line and progress text are its kind's
// (record_kind_rows.h).

// A legacy file that cannot be opened: shown behind its path, the folder
// text joined to the file's name (MessagePath: "C:\ZARP\\Klan.dta  Niet te
// vinden" on Windows for the folder typed as "C:\ZARP\"). Two blanks
// before "Niet".
inline constexpr const char* kNotFound = "  Niet te vinden";

}  // namespace kit::prep::texts
