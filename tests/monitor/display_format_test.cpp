/*
 * Checks the display texts for rates, interface speeds, operational states and uptimes against
 * fixed examples. Each text is built once with explicit settings for a comma and once for a point
 * as decimal separator or, where no settings are passed, with the process-wide ones set through
 * ScopedFormatSettings. FormatBps keeps a fixed number of decimals per unit, FormatSpeed drops
 * trailing zeros, and FormatUptime writes days and a clock time from hundredths of a second.
 */
#include "monitor/display_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "format_settings_guard.h"

namespace velorin::monitor {
namespace {

// Decimal separator first, time separator second, the same order in which ScopedFormatSettings
// passes them to SetFormatSettings.
const FormatSettings kGerman{",", ":"};
const FormatSettings kEnglish{".", ":"};

struct BpsCase {
  double bps;
  const char* german;
  const char* english;
};

// The unit is chosen from the raw value and only then rounded, so 999.6 stays in bit/s as "1000",
// and 999'999 stays in kbit/s as 999.999, rounded to "1000,0". bit/s shows no decimals, kbit/s
// one, Mbit/s and Gbit/s two: 12'345'678 is 12.345678 Mbit/s, shown as "12,35".
TEST(DisplayFormat, BpsPicksTheUnitOnTheUnroundedValue) {
  const std::vector<BpsCase> cases = {
      {0.0, "0 bit/s", "0 bit/s"},
      {2.5, "3 bit/s", "3 bit/s"},
      {999.4, "999 bit/s", "999 bit/s"},
      {999.6, "1000 bit/s", "1000 bit/s"},  // below the threshold, rounded up in the small unit
      {1000.0, "1,0 kbit/s", "1.0 kbit/s"},
      {1250.0, "1,3 kbit/s", "1.3 kbit/s"},
      {1500.0, "1,5 kbit/s", "1.5 kbit/s"},
      {999'999.0, "1000,0 kbit/s", "1000.0 kbit/s"},
      {1'000'000.0, "1,00 Mbit/s", "1.00 Mbit/s"},
      {12'345'678.0, "12,35 Mbit/s", "12.35 Mbit/s"},
      {999'999'999.0, "1000,00 Mbit/s", "1000.00 Mbit/s"},
      {1e9, "1,00 Gbit/s", "1.00 Gbit/s"},
      {1.5e11, "150,00 Gbit/s", "150.00 Gbit/s"},
  };
  for (const auto& c : cases) {
    // The value is streamed after a failure so that the failing case can be told apart in the
    // loop.
    EXPECT_EQ(FormatBps(c.bps, kGerman), c.german) << c.bps;
    EXPECT_EQ(FormatBps(c.bps, kEnglish), c.english) << c.bps;
  }
}

struct SpeedCase {
  std::uint64_t speed;
  const char* german;
  const char* english;
};

// Speeds pass through the same unit steps but drop trailing decimal zeros, and a speed of zero is
// shown as "-". The largest uint64 is 18446744073.709... Gbit/s, rounded to two decimals.
// 1'125'000'000 is 1.125 Gbit/s, a half that rounds away from zero to "1,13".
TEST(DisplayFormat, SpeedDropsTrailingZeros) {
  const std::vector<SpeedCase> cases = {
      {0, "-", "-"},
      {1, "0 kbit/s", "0 kbit/s"},
      {500, "0,5 kbit/s", "0.5 kbit/s"},
      {64'000, "64 kbit/s", "64 kbit/s"},
      {999'999, "1000 kbit/s", "1000 kbit/s"},
      {1'544'000, "1,54 Mbit/s", "1.54 Mbit/s"},
      {100'000'000, "100 Mbit/s", "100 Mbit/s"},
      {999'999'999, "1000 Mbit/s", "1000 Mbit/s"},
      {1'000'000'000, "1 Gbit/s", "1 Gbit/s"},
      {2'500'000'000, "2,5 Gbit/s", "2.5 Gbit/s"},
      {1'125'000'000, "1,13 Gbit/s", "1.13 Gbit/s"},  // exact half
      {std::numeric_limits<std::uint64_t>::max(), "18446744073,71 Gbit/s",
       "18446744073.71 Gbit/s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatSpeed(c.speed, kGerman), c.german) << c.speed;
    EXPECT_EQ(FormatSpeed(c.speed, kEnglish), c.english) << c.speed;
  }
}

// english is built after german and destroyed first, so each guard restores the settings that were
// in force when it was made.
TEST(DisplayFormat, TextsWithoutSettingsFollowTheProcessWideOnes) {
  testing::ScopedFormatSettings german(",");
  EXPECT_EQ(FormatBps(1500.0), "1,5 kbit/s");
  EXPECT_EQ(FormatSpeed(2'500'000'000), "2,5 Gbit/s");
  testing::ScopedFormatSettings english(".");
  EXPECT_EQ(FormatBps(1500.0), "1.5 kbit/s");
  EXPECT_EQ(FormatSpeed(2'500'000'000), "2.5 Gbit/s");
}

// Only the values 1 to 7 have names; zero, negatives, the int minimum and anything above 7 give
// "?".
TEST(DisplayFormat, OperStatusNames) {
  const std::vector<std::pair<int, const char*>> cases = {
      {1, "up"},      {2, "down"},       {3, "testing"},        {4, "unknown"},
      {5, "dormant"}, {6, "notPresent"}, {7, "lowerLayerDown"}, {0, "?"},
      {8, "?"},       {-1, "?"},         {std::numeric_limits<int>::min(), "?"},
  };
  for (const auto& [status, text] : cases) EXPECT_EQ(OperStatusText(status), text) << status;
}

// Ticks are hundredths of a second, cut to whole seconds. For example, 4'294'967'295 is 42'949'672
// s, which is 497 days plus 8'872 s, that is 02:27:52.
TEST(DisplayFormat, Uptime) {
  const std::vector<std::pair<std::uint64_t, const char*>> cases = {
      {0, "0 Tage 00:00:00"},
      {99, "0 Tage 00:00:00"},  // hundredths dropped, not rounded
      {359'999, "0 Tage 00:59:59"},
      {8'640'099, "1 Tage 00:00:00"},
      {8'640'100, "1 Tage 00:00:01"},
      {4'294'967'295, "497 Tage 02:27:52"},  // largest TimeTicks value
      // The day count keeps its true value beyond 32 bits instead of going negative.
      {std::numeric_limits<std::uint64_t>::max(), "2135039823346 Tage 00:18:36"},
  };
  for (const auto& [ticks, text] : cases) EXPECT_EQ(FormatUptime(ticks), text) << ticks;
}

// The time separator is "." here, yet the clock part keeps ":", so the uptime text follows neither
// process-wide separator.
TEST(DisplayFormat, UptimeIgnoresTheDecimalSeparator) {
  testing::ScopedFormatSettings odd(",", ".");
  EXPECT_EQ(FormatUptime(8'640'100), "1 Tage 00:00:01");
}

}  // namespace
}  // namespace velorin::monitor
