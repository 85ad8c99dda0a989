/*
 * Checks the chart's text helpers: axis labels, the title, the In and Out legends, clock times and
 * the sample count. ScopedFormatSettings fixes the decimal and time separators for its scope, so
 * each expected text holds whatever the machine's locale is.
 */
#include "app/chart/chart_texts.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/app/support/grid_test_ports.h"
#include "tests/monitor/format_settings_guard.h"

namespace velorin::app {
namespace {

using monitor::testing::ScopedFormatSettings;
using testing::MakePort;

TEST(ChartTexts, AxisLabelsFollowTheDecimalSeparator) {
  struct Case {
    double max;
    std::vector<const char*> comma;
    std::vector<const char*> point;
  };
  // Labels fall at quarter steps of the axis top; with 5000 the first step of 1250 shows as 1,3
  // kbit/s, so a label is the rounded step, not the exact one.
  const std::vector<Case> cases = {
      {1000,
       {"0 bit/s", "250 bit/s", "500 bit/s", "750 bit/s", "1,0 kbit/s"},
       {"0 bit/s", "250 bit/s", "500 bit/s", "750 bit/s", "1.0 kbit/s"}},
      {1e9,
       {"0 bit/s", "250,00 Mbit/s", "500,00 Mbit/s", "750,00 Mbit/s", "1,00 Gbit/s"},
       {"0 bit/s", "250.00 Mbit/s", "500.00 Mbit/s", "750.00 Mbit/s", "1.00 Gbit/s"}},
      {5000,
       {"0 bit/s", "1,3 kbit/s", "2,5 kbit/s", "3,8 kbit/s", "5,0 kbit/s"},
       {"0 bit/s", "1.3 kbit/s", "2.5 kbit/s", "3.8 kbit/s", "5.0 kbit/s"}},
  };
  for (const Case& c : cases) {
    for (int k = 0; k < kChartGridLines; ++k) {
      const auto i = static_cast<std::size_t>(k);
      {
        ScopedFormatSettings german(",");
        EXPECT_EQ(ChartAxisLabel(k, c.max), c.comma[i]) << c.max << " k=" << k;
      }
      ScopedFormatSettings english(".");
      EXPECT_EQ(ChartAxisLabel(k, c.max), c.point[i]) << c.max << " k=" << k;
    }
  }
}

TEST(ChartTexts, TitleAddsDescriptionAndAddressesWhenPresent) {
  ScopedFormatSettings german(",");
  // With an empty name the description stands in as the name and adds no description part.
  const auto bare = MakePort({.IfIndex = 3, .Name = "", .Descr = "eth0", .SpeedBps = 2'500'000'000});
  EXPECT_EQ(ChartTitle(*bare), "eth0   (Index 3, 2,5 Gbit/s)");

  const auto full = MakePort({.IfIndex = 10101, .Name = "Gi0/1", .Descr = "GigabitEthernet0/1",
                              .Ips = {"10.0.0.1/24", "fe80::1/64"}});
  // A speed of 0 appears as "-" in the parentheses, and the addresses follow the description,
  // joined by a comma.
  EXPECT_EQ(ChartTitle(*full), "Gi0/1   (Index 10101, -)  -  GigabitEthernet0/1  -  10.0.0.1/24, fe80::1/64");

  // With an alias set, the alias is shown and the description po1 does not appear.
  const auto aliasOnly = MakePort({.IfIndex = 4, .Name = "Po1", .Descr = "po1", .Alias = "LAG",
                                   .SpeedBps = 100'000'000});
  EXPECT_EQ(ChartTitle(*aliasOnly), "Po1   (Index 4, 100 Mbit/s)  -  LAG");
}

TEST(ChartTexts, LegendShowsCurrentAndPeakRates) {
  ScopedFormatSettings german(",");
  monitor::TPortInfo port;
  port.InBps = 1500;
  port.PeakIn = 2'000'000;
  port.OutBps = 0;
  // A peak of 999.6 is shown as 1000 bit/s, not as a kbit/s value.
  port.PeakOut = 999.6;
  EXPECT_EQ(ChartInLegend(port), "In: 1,5 kbit/s  (Peak 2,00 Mbit/s)");
  EXPECT_EQ(ChartOutLegend(port), "Out: 0 bit/s  (Peak 1000 bit/s)");
}

monitor::WallClockTime LocalTime(int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 14;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A tm_isdst of -1 lets mktime decide daylight saving time; the 999 ms added afterwards checks
  // that fractions are dropped, since rounding would carry 23:59:59 over into the next minute.
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(999);
}

TEST(ChartTexts, TimesInLocalTimeWithTheTimeSeparator) {
  EXPECT_EQ(FormatChartTime(LocalTime(9, 5, 7), {",", ":"}), "09:05:07");
  EXPECT_EQ(FormatChartTime(LocalTime(23, 59, 59), {".", "."}), "23.59.59");  // fraction dropped
  // The second argument sets the time separator, which the call without explicit separators picks
  // up.
  ScopedFormatSettings dots(",", ".");
  EXPECT_EQ(FormatChartTime(LocalTime(0, 0, 0)), "00.00.00");
}

TEST(ChartTexts, SampleCount) { EXPECT_EQ(SampleCountText(3600), "3600 Messpunkte"); }

}  // namespace
}  // namespace velorin::app
