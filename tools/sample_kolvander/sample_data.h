// The word lists and building blocks of the sample Kolvander folder: Flemish
// names, streets and towns, bank numbers, DDMMYY dates and delivery patterns.
// Texts are in Kolvander's DOS code page (850): "\x82" is e-acute.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kit::sample {

// splitmix64: small, fast and the same on every platform, so one seed gives
// the same folder everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1. REQUIRES n > 0.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Percent(int percent) { return Below(100) < percent; }
  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(N)))];
  }

 private:
  std::uint64_t state_;
};

// Day × 10000 + month × 100 + year within the century.
constexpr std::int32_t Ddmmyy(int day, int month, int yy) { return day * 10000 + month * 100 + yy; }

// Days in the month of 19yy (1900 was no leap year).
int DaysInMonth(int month, int yy);

struct Date {
  int day, month, yy;
  std::int32_t ddmmyy() const { return Ddmmyy(day, month, yy); }
};

Date RandomDate(Random& random, int first_yy, int last_yy);
// The date `days` days later (days >= 0), staying in the 1900s.
Date AddDays(Date date, int days);

// DDMMYY numbers that are no date: what the subscription import replaces in
// Hol1Begin (and nowhere else in the sample).
inline constexpr std::array<std::int32_t, 4> kInvalidHolidayBegins = {310299, 300299, 310699,
                                                                      290298};

// "000-0000001-01": three and seven digits, then two check digits that make
// the first ten digits modulo 97 (97 standing for 0) when valid.
std::string BankNumber(Random& random, bool valid);

std::string CustomerName(Random& random);
std::string StreetAddress(Random& random);
std::string_view Town(Random& random);
std::string Phone(Random& random, std::string_view town);

// Delivery patterns in every form Kolvander knows; the dates in P patterns
// are valid.
std::string DailyPattern(Random& random);
std::string WeeklyPattern(Random& random);
std::string MonthlyPattern(Random& random);
std::string PeriodicPattern(Random& random);

struct PartKind {
  const char* name;
  int price_francs;  // price in Belgian francs
  char form;         // 'D', 'W', 'M' or 'P'
};

inline constexpr std::array<PartKind, 36> kParts = {{
    {"De Standaard", 32, 'D'},
    {"Het Nieuwsblad", 30, 'D'},
    {"Het Laatste Nieuws", 30, 'D'},
    {"Gazet van Antwerpen", 30, 'D'},
    {"Het Belang van Limburg", 30, 'D'},
    {"De Morgen", 32, 'D'},
    {"Het Volk", 30, 'D'},
    {"De Financieel-Economische Tijd", 40, 'D'},
    {"Le Soir", 32, 'D'},
    {"La Libre Belgique", 32, 'D'},
    {"Humo", 75, 'W'},
    {"Knack", 95, 'W'},
    {"Dag Allemaal", 60, 'W'},
    {"Story", 55, 'W'},
    {"Libelle", 70, 'W'},
    {"Flair", 65, 'W'},
    {"Joepie", 60, 'W'},
    {"TV Familie", 50, 'W'},
    {"Panorama", 80, 'W'},
    {"Trends", 110, 'W'},
    {"Kerk en Leven", 20, 'W'},
    {"Suske en Wiske", 45, 'W'},
    {"Kuifje", 50, 'W'},
    {"Donald Duck", 45, 'W'},
    {"Weekend Knack", 0, 'W'},
    {"Sport/Voetbalmagazine", 85, 'W'},
    {"Boer en Tuinder", 60, 'W'},
    {"Vitaya", 150, 'M'},
    {"Feeling", 140, 'M'},
    {"Goed Gevoel", 130, 'M'},
    {"Ik ga Bouwen", 180, 'M'},
    {"Autogids", 90, 'P'},
    {"T\x82l\x82 Moustique", 70, 'W'},
    {"Kampioen", 0, 'M'},
    {"P-Magazine", 85, 'W'},
    {"Het Rijk der Vrouw", 65, 'P'},
}};

}  // namespace kit::sample
