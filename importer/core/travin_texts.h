// travin's texts in its report and its message boxes, also shown by
// mardo-migrate: the shop's own, kept byte for byte as the users of the
// original program have always seen them, misspellings, doubled and
// trailing blanks included. Do not correct them; the comment beside a text
// marks what is deliberately so. Every text is written here once.
//
// The window's captions stand with their places and sizes in its layout
// table (importer/app/window_layout.cpp), the help text in
// importer/app/help_text.cpp, and each kind's titles in kRecordKinds
// (record_kinds.h).
#pragma once

#include <array>
#include <string_view>

namespace kit::texts {

// The items of the two pick lists, in their order: an item's number is its
// position, counting from 1.
// "Waar": where the customers pay.
inline constexpr std::array<std::string_view, 4> kWhereItems = {"Bank", "Domiciliering", "Thuis",
                                                                "Winkel"};
// "Wanneer": their settlement pattern.
inline constexpr std::array<std::string_view, 14> kWhenItems = {
    "7 dagen",   "14 dagen",         "21 dagen",     "28 dagen",
    "Maand",     "Einde maand",      "Twee maanden", "Einde pare maanden",
    "Trimester", "Einde  Trimester", "Semester",     "Einde semester",  // two blanks on purpose
    "Jaar",      "Einde jaar"};

// The customer settings not filled in: the automatic import's message is
// the first line, a line break, and the second (the window breaks it "\n\r",
// a terminal "\n"); the customer import's report line is the third.
inline constexpr std::string_view kSettingsNotFilledIn =
    "[Waar], [Wanneer] of [Termijn] in Klanten niet ingevuld";
inline constexpr std::string_view kFillInAndStartAgain = "Invullen en herbeginnen";
inline constexpr std::string_view kSettingsNotFilledInLine =
    "[Waar], [Wanneer] of [Termijn] niet ingevuld";
inline constexpr std::string_view kTermNotWhole = "[Termijn] is geen geheel getal";

// The confirmation before a table is emptied: its title and its question.
inline constexpr std::string_view kConfirmTitle = "Confirm";
inline constexpr std::string_view kEmptyTableQuestion = "Bestand ledigen";

// The document title of every printout of the report or the help text.
inline constexpr std::string_view kPrintTitle = "Zichzelf";

// A transfer file that cannot be opened: the path, then these two lines.
inline constexpr std::string_view kFileNotFound =
    " niet te vinden! Is de Map correct ingevuld?\r\n"
    "Werd het programma plinda.exe vooraf uitgevoerd?";

// The count line after an import: the row count, a blank, the kind's title,
// then this.
inline constexpr std::string_view kImported = " geimporteerd";  // without its diaeresis

// The checks.
inline constexpr std::string_view kNoErrorsFound = "Geen fouten ontdekt";        // customers
inline constexpr std::string_view kNoErrorsFoundParts = "Geen fouten gevonden";  // parts
// A customer's bank number: IdNo, this, the number, the second part.
inline constexpr std::string_view kBankNumberWrong = " BankNummer Fout ";
inline constexpr std::string_view kAndCleared = " en gewist";

// The part check.
inline constexpr std::string_view kPartWeekAndMonthEmpty =
    "[Week] en [Maand] waren beiden leeg!, [Week] geladen met 1";  // "beiden" on purpose
inline constexpr std::string_view kPartWeekBadCharacter =
    "Niet toegelaten karakter in [Week], [Week] geladen met 1";
inline constexpr std::string_view kNotFromAfterNotUntil =
    "[NietVan] was later dan [NietTot]!, beiden leeg gemaakt";
inline constexpr std::string_view kNewPriceWithoutFrom =
    "[Niewepriis] ingevuld maar [Vanaf] niet!, [Nieuwe prijs]leeggemaakt";  // "Niewepriis", no
                                                                            // blank
inline constexpr std::string_view kFromWithoutNewPrice =
    "[Nieweprijs] niet ingevuld maar [Vanaf] wel! [Vanaf] leeggemaakt";  // "Nieweprijs" on purpose

// The part import: a price or new price in WinArtik.dta that is no finite
// number (NaN or an infinity). Our own texts, not the shop's: the price is
// stored as 0, the new price left empty, as a new price of 0 is.
inline constexpr std::string_view kPriceNotANumber =
    "[Prijs] was geen geldig getal!, [Prijs] geladen met 0";
inline constexpr std::string_view kNewPriceNotANumber =
    "[Nieuwe prijs] was geen geldig getal!, [Nieuwe prijs] leeggemaakt";

// travin's own messages, not the shop's.
// A kind's import clicked while its table showed empty, which another
// program filled before the import began: nothing is imported.
inline constexpr std::string_view kTableFilledMeanwhile =
    "Een ander programma heeft intussen rijen in deze tabel van Mardo.db gezet: ze is niet meer "
    "leeg.\r\nEr is niets geimporteerd.";
// A printout that the printer did not take.
inline constexpr std::string_view kPrintFailed =
    "Het afdrukken is mislukt.\r\nKijk de printer na en probeer opnieuw.";

// The subscription check.
inline constexpr std::string_view kMonthBadCharacter =
    "Ongeldige karakter in [Maand]!, verwijderd";  // "Ongeldige" on purpose
inline constexpr std::string_view kWeekBadDate = "Datum in [Week] ongeldig!, verwijderd";
inline constexpr std::string_view kWeekBadCharacter =
    "Ongeldig karakter in [Week]!, vervangen door 1";
inline constexpr std::string_view kSubscriptionWeekAndMonthEmpty =
    "[Week] en [Maand] waren beiden leeg!, [Week] geladen met 1 ";  // the blank at the end too
inline constexpr std::string_view kHoliday1Reversed =
    "Vac1Begin was later dan Vac1Einde!, beiden verwijderd";
inline constexpr std::string_view kHoliday2Reversed =
    "Vac2Begin was later dan Vac2Einde!, beiden verwijderd";

// A date replaced in an import: the column's word, this, the line number.
inline constexpr std::string_view kReplacedOnLine = " vervangen op lijn ";
inline constexpr std::string_view kHoliday1BeginWord = "[Hol1Begin]";
inline constexpr std::string_view kDateWord = "[Datum]";
inline constexpr std::string_view kOnWord = "[Op]";
inline constexpr std::string_view kFromWord = "[Vanaf]";
inline constexpr std::string_view kUntilWord = "[Tot]";

// A pattern translated: IdNo, two blanks, the digits, this, the week, then
// the last part.
inline constexpr std::string_view kTranslatedTo = " vertaald tot ";
inline constexpr std::string_view kAdjustIfNeeded = " eventueel aanpassen";

}  // namespace kit::texts
