/*
 * Draws the single values of a sample record: names, addresses, phone and bank numbers, dates and
 * delivery pattern texts. The functions keep no state of their own; what they share is the
 * caller's Random, which each draw moves on. Adding, dropping or moving a draw therefore changes
 * the values that follow it for the same seed. Phone needs the town drawn before it, and dates
 * carry a two-digit year of the 1900s.
 */
#include "tools/sample_kolvander/sample_data.h"

#include <cstdio>

namespace kit::sample {

namespace {

constexpr std::array<const char*, 40> kSurnames = {
    "Peeters",        "Janssens",  "Maes",         "Jacobs",    "Mertens",      "Willems",
    "Claes",          "Goossens",  "Wouters",      "De Smet",   "Dubois",       "Vermeulen",
    "Van den Broeck", "De Clercq", "Hermans",      "Aerts",     "Pauwels",      "Van Damme",
    "Verstraete",     "De Backer", "Smets",        "Desmet",    "Van de Velde", "Coppens",
    "Lambrechts",     "Stevens",   "Vandenberghe", "Verhoeven", "De Vos",       "Martens",
    "Claeys",         "Devos",     "Van Hecke",    "D'Hondt",   "Vanhoutte",    "Bogaert",
    "Van Acker",      "Cools",     "Leclercq",     "Verbruggen"};

// The accented letters are single bytes above 0x7F, not UTF-8, so code that prints or compares
// these names must not take them for UTF-8.
constexpr std::array<const char*, 36> kFirstNames = {
    "Jan",     "Piet",      "Marleen", "An",       "Els",          "Koen",        "Wim",   "Bart",
    "Griet",   "Lieve",     "Jozef",   "Maria",    "Frans",        "Karel",       "Mieke", "Hilde",
    "Dirk",    "Luc",       "Rita",    "Geert",    "Annick",       "Sofie",       "Tom",   "Nele",
    "Ren\x82", "Dani\x89l", "No\x89l", "Jos\x82",  "H\x82l\x8ane", "Fran\x87ois", "Gust",  "Staf",
    "Rosa",    "Jeanne",    "Marcel",  "Godelieve"};

constexpr std::array<const char*, 24> kStreets = {
    "Kerkstraat",     "Stationsstraat", "Dorpsstraat", "Molenstraat",  "Nieuwstraat",
    "Schoolstraat",   "Kapelstraat",    "Beekstraat",  "Veldstraat",   "Lindenlaan",
    "Grote Markt",    "Kouter",         "Steenweg",    "Kasteeldreef", "Hoogstraat",
    "Brugsesteenweg", "Meersstraat",    "Akkerstraat", "Ringlaan",     "Sint-Jansplein",
    "Pastorijstraat", "Bosstraat",      "Zandstraat",  "Leopoldlaan"};

// Each town begins with its postal code, whose first digit Phone reads. One literal is split in
// two because a hex escape takes in all hex digits that follow: joined, the e after \x82 would
// become part of the escape.
constexpr std::array<const char*, 20> kTowns = {"2000 Antwerpen",
                                                "9000 Gent",
                                                "8000 Brugge",
                                                "3000 Leuven",
                                                "2800 Mechelen",
                                                "9300 Aalst",
                                                "8500 Kortrijk",
                                                "3500 Hasselt",
                                                "2300 Turnhout",
                                                "9100 Sint-Niklaas",
                                                "8400 Oostende",
                                                "4032 Ch\x88n\x82"
                                                "e",
                                                "9200 Dendermonde",
                                                "3200 Aarschot",
                                                "2500 Lier",
                                                "8800 Roeselare",
                                                "9400 Ninove",
                                                "2440 Geel",
                                                "4000 Li\x8Age",
                                                "8900 Ieper"};

constexpr std::array<const char*, 8> kDailyPatterns = {
    "D1111110", "D1111120", "D1111111", "D0000010", "D1000000", "D0000011", "D1010100", "D0111110"};

}  // namespace

// month must be 1 to 12, as it indexes the table. For yy from 0 to 99 the test by 4 is enough,
// since 1900 is the one century year in that range: February has 29 days for yy 96 and 28 for yy
// 0.
int DaysInMonth(int month, int yy) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = yy % 4 == 0 && yy != 0;  // 1900 is no leap year
  return month == 2 && leap ? 29 : kDays[month - 1];
}

Date RandomDate(Random& random, int first_yy, int last_yy) {
  Date d{};
  d.yy = random.Between(first_yy, last_yy);
  d.month = random.Between(1, 12);
  // Drawn last, because the highest day depends on the month and the year: up to 29 for February
  // 96, up to 28 for February 97.
  d.day = random.Between(1, DaysInMonth(d.month, d.yy));
  return d;
}

// Moves month by month: 25 January 98 plus 10 days has 6 days left in the month, so 7 days lead to
// 1 February and the other 3 to 4 February. Zero or negative days give the date back unchanged.
Date AddDays(Date date, int days) {
  while (days > 0) {
    const int left_in_month = DaysInMonth(date.month, date.yy) - date.day;
    if (days <= left_in_month) {
      date.day += days;
      break;
    }
    // The added 1 is the step from the month's last day to the first of the next.
    days -= left_in_month + 1;
    date.day = 1;
    if (++date.month > 12) {
      date.month = 1;
      // yy stops at 99 to stay within two digits, so days counted past December 99 go on in
      // January 99.
      if (date.yy < 99) ++date.yy;
    }
  }
  return date;
}

// The last two digits are the first ten modulo 97, with 97 written for a remainder of 0. Bank 1
// with account 0 gives 10000000, remainder 76, so 001-0000000-76; the invalid form ends in 77.
std::string BankNumber(Random& random, bool valid) {
  static constexpr std::array<int, 9> kBanks = {1, 68, 290, 320, 363, 375, 401, 733, 979};
  const std::int64_t bank = random.Pick(kBanks);
  const std::int64_t account = random.Between(0, 9999999);
  // Needs 64 bits: bank 979 gives more than 9.7 thousand million.
  const std::int64_t first_ten = bank * 10000000 + account;
  int check = static_cast<int>(first_ten % 97);
  if (check == 0) check = 97;
  // Turns 1 to 96 into 2 to 97, and 97 into 1, so the result stays in the valid range but always
  // differs from the right one.
  if (!valid) check = check % 97 + 1;  // off by one: never the right remainder
  char text[16];
  std::snprintf(text, sizeof text, "%03d-%07d-%02d", static_cast<int>(bank),
                static_cast<int>(account), check);
  return text;
}

std::string CustomerName(Random& random) {
  std::string name = random.Pick(kSurnames);
  if (random.Percent(85)) {
    name += ' ';
    name += random.Pick(kFirstNames);
  }
  return name;
}

std::string StreetAddress(Random& random) {
  std::string street = random.Pick(kStreets);
  street += ' ';
  street += std::to_string(random.Between(1, 250));
  if (random.Percent(8)) street += " bus " + std::to_string(random.Between(1, 12));
  return street;
}

// The view points into a string literal, so it stays valid after the call.
std::string_view Town(Random& random) { return random.Pick(kTowns); }

std::string Phone(Random& random, std::string_view town) {
  // The zone follows the town's postal code, roughly.
  const char* zone = town[0] == '9'   ? "09"
                     : town[0] == '8' ? "050"
                     : town[0] == '3' ? "016"
                     : town[0] == '1' ? "02"
                                      : "03";
  // town must not be empty, as its first character chose the zone: "9000 Gent" gives 09, and a
  // digit without a case of its own, such as the 2 of "2000 Antwerpen", gives 03.
  char text[24];
  std::snprintf(text, sizeof text, "%s/%03d.%02d.%02d", zone, random.Between(200, 899),
                random.Between(0, 99), random.Between(0, 99));
  return text;
}

std::string DailyPattern(Random& random) { return random.Pick(kDailyPatterns); }

std::string WeeklyPattern(Random& random) { return "W" + std::to_string(random.Between(1, 7)); }

std::string MonthlyPattern(Random& random) {
  switch (random.Below(4)) {
    case 0:
      return "M 1";
    case 1:
      return "M 1 15";
    case 2:
      return "M 15";
    default:
      return "M  3 17";  // a second leading blank stays in the month
  }
}

std::string PeriodicPattern(Random& random) {
  // Drawn before the form is chosen, so the draws for the date are made even when the default case
  // leaves it out.
  const Date start = RandomDate(random, 97, 99);
  char date[8];
  // Day, month, year: 5 March 98 becomes 050398, six digits and the closing null in the eight
  // bytes.
  std::snprintf(date, sizeof date, "%02d%02d%02d", start.day, start.month, start.yy);
  switch (random.Below(4)) {
    case 0:
      return "P14 " + std::string(date);
    // The number is padded with a blank to two places, so the date begins at the same position as
    // after P14 and P28.
    case 1:
      return "P 7 " + std::string(date);
    case 2:
      return "P28 " + std::string(date);
    default:
      // The forms without a start date; here the 7 has no blank before it.
      return random.Percent(50) ? "P14" : "P7";
  }
}

}  // namespace kit::sample
