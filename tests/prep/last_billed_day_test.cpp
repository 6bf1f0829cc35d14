// LastBilledDay against the rule it implements, one day at a time: the last
// day below 36159 whose DaySlots value is above zero, no further back than
// 33996, and 33996 when there is none.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "prep/legacy_klan.h"
#include "prep/record_conversion.h"

namespace kit::prep {
namespace {

std::int32_t DayByDay(Bytes rec) {
  std::int32_t day = klan::kLastDay;
  do {
    --day;
  } while (klan::GetDaySlot(rec, day) <= 0 && day != klan::kFirstDay);
  return day;
}

TEST(LastBilledDay, IsTheSameAsTheDayByDayScanForEachSinglePositiveDay) {
  std::vector<std::uint8_t> rec(klan::kRecordSize, 0);
  EXPECT_EQ(LastBilledDay(rec), klan::kFirstDay);
  for (std::int32_t day = klan::kFirstDay; day <= klan::kLastDay; ++day) {
    klan::PutDaySlot(rec, day, 1);
    ASSERT_EQ(LastBilledDay(rec), DayByDay(rec)) << "day " << day;
    klan::PutDaySlot(rec, day, 0);
  }
}

TEST(LastBilledDay, SkipsZeroNegativeAndTheLastDay) {
  std::vector<std::uint8_t> rec(klan::kRecordSize, 0);
  for (std::int32_t day = klan::kFirstDay; day <= klan::kLastDay; ++day)
    klan::PutDaySlot(rec, day, day % 3 == 0 ? 0 : -1 - day);  // never above zero
  klan::PutDaySlot(rec, klan::kLastDay, 5);
  EXPECT_EQ(LastBilledDay(rec), klan::kFirstDay);
  klan::PutDaySlot(rec, klan::kFirstDay, 5);
  EXPECT_EQ(LastBilledDay(rec), klan::kFirstDay);
  klan::PutDaySlot(rec, klan::kFirstDay + 1, 0x7fffffff);
  EXPECT_EQ(LastBilledDay(rec), klan::kFirstDay + 1);
  klan::PutDaySlot(rec, 35000, 0x100);  // only a higher byte set
  EXPECT_EQ(LastBilledDay(rec), 35000);
}

TEST(LastBilledDay, IsTheSameAsTheDayByDayScanOnRandomDaySlots) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> rec(klan::kRecordSize, 0);
  for (int round = 0; round < 2000; ++round) {
    for (std::int32_t day = klan::kFirstDay; day <= klan::kLastDay; ++day)
      klan::PutDaySlot(rec, day, 0);
    const int values = static_cast<int>(random() % 6);
    for (int i = 0; i < values; ++i) {
      const auto day = static_cast<std::int32_t>(klan::kFirstDay + random() % klan::kDays);
      klan::PutDaySlot(rec, day, static_cast<std::int32_t>(random()));
    }
    ASSERT_EQ(LastBilledDay(rec), DayByDay(rec)) << "round " << round;
  }
}

}  // namespace
}  // namespace kit::prep
