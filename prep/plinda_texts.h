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

// The shape of the break key on the screen, as the DOS console echoes it.
inline constexpr const char* kBreakEcho = "^C";

// Each pass: its title line, its source line and its progress text.
inline constexpr const char* kCustomersTitle =
    "Klanten omvormen naar WinKlant.pas";  // ".pas" on purpose
inline constexpr const char* kCustomersSource =
    "Klan.dta > Winklant.dta";  // "Winklant" lower-case k
inline constexpr const char* kCustomersProgress = "Klanten worden aangepast:";

inline constexpr const char* kSubscriptionsTitle = "Abonnement uit Klanten omvormen naar WinAbon";
inline constexpr const char* kSubscriptionsSource = "Klan.dta > WinAbon.dta";
// "Abonementen" (for "Abonnementen") on purpose.
inline constexpr const char* kSubscriptionsProgress = "Abonementen worden aangepast:";

inline constexpr const char* kPartsTitle = "Artikels omvormen naar WinArtik";
inline constexpr const char* kPartsSource = "Arti.dta > WinArtik.dta";
inline constexpr const char* kPartsProgress = "Artikels worden aangepast:";

inline constexpr const char* kBillsTitle =
    "Afrekeningen omvormen naam WinAfrek";  // "naam" (for "naar")
inline constexpr const char* kBillsSource = "Afre99.dta > WinAfrek.dta";
inline constexpr const char* kBillsProgress = "Afrekeningen worden aangepast:";

inline constexpr const char* kRoundsTitle = "Ronden omvormen naam WinRonde";  // "naam" (for "naar")
inline constexpr const char* kRoundsSource = "Rond.dta > WinRonde.dta";
inline constexpr const char* kRoundsProgress = "Ronden worden aangepast:";

// A legacy file that cannot be opened: shown behind its path, the folder
// text joined to the file's name (MessagePath: "C:\ZARP\\Klan.dta  Niet te
// vinden" on Windows for the folder typed as "C:\ZARP\"). Two blanks
// before "Niet".
inline constexpr const char* kNotFound = "  Niet te vinden";

}  // namespace kit::prep::texts
