/*
 * Picks a unit by thresholds, divides the value by it and formats the result with a FormatFloat
 * pattern and the settings' decimal separator. The overloads without settings use
 * CurrentFormatSettings. Status and uptime texts are built directly.
 */
#include "monitor/display_format.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <string_view>

namespace velorin::monitor {
namespace {

struct Unit {
  double Factor;
  std::string_view Pattern;
  std::string_view Text;
};

std::string WithUnit(double value, const Unit& unit, const FormatSettings& settings) {
  return FormatFloat(unit.Pattern, value / unit.Factor, settings.DecimalSeparator) +
         std::string(unit.Text);
}

}  // namespace

std::string FormatBps(double bitsPerSecond, const FormatSettings& settings) {
  static constexpr std::array<Unit, 3> kUnits = {{
      {1e9, "0.00", " Gbit/s"},
      {1e6, "0.00", " Mbit/s"},
      {1e3, "0.0", " kbit/s"},
  }};
  // The largest unit is tried first, and values below 1000, including negative ones and NaN, fall
  // through to plain bit/s.
  for (const Unit& unit : kUnits) {
    if (bitsPerSecond >= unit.Factor) return WithUnit(bitsPerSecond, unit, settings);
  }
  return WithUnit(bitsPerSecond, {1.0, "0", " bit/s"}, settings);
}

std::string FormatBps(double bitsPerSecond) {
  return FormatBps(bitsPerSecond, CurrentFormatSettings());
}

std::string FormatSpeed(std::uint64_t bitsPerSecond, const FormatSettings& settings) {
  if (bitsPerSecond == 0) return "-";
  const double value = static_cast<double>(bitsPerSecond);
  // Thresholds are compared on the integer, and values below a million use kbit/s, so 500 becomes
  // 0.5 before formatting.
  if (bitsPerSecond >= 1'000'000'000u) return WithUnit(value, {1e9, "0.##", " Gbit/s"}, settings);
  if (bitsPerSecond >= 1'000'000u) return WithUnit(value, {1e6, "0.##", " Mbit/s"}, settings);
  return WithUnit(value, {1e3, "0.##", " kbit/s"}, settings);
}

std::string FormatSpeed(std::uint64_t bitsPerSecond) {
  return FormatSpeed(bitsPerSecond, CurrentFormatSettings());
}

std::string OperStatusText(int status) {
  static constexpr std::array<std::string_view, 7> kNames = {
      "up", "down", "testing", "unknown", "dormant", "notPresent", "lowerLayerDown"};
  // ifOperStatus starts at 1, so status 1 maps to kNames[0] ("up") and 7 to "lowerLayerDown".
  if (status < 1 || status > static_cast<int>(kNames.size())) return "?";
  return std::string(kNames[static_cast<std::size_t>(status - 1)]);
}

std::string FormatUptime(std::uint64_t hundredths) {
  const std::uint64_t s = hundredths / 100;
  // The day count is unsigned 64-bit: any input gives its true number of days.
  std::array<char, 64> buffer{};
  // For example, 9000000 hundredths is 90000 s: 1 day with 3600 s left, printed as "1 Tage
  // 01:00:00".
  const int n = std::snprintf(buffer.data(), buffer.size(), "%" PRIu64 " Tage %02u:%02u:%02u",
                              s / 86400, static_cast<unsigned>(s % 86400 / 3600),
                              static_cast<unsigned>(s % 3600 / 60), static_cast<unsigned>(s % 60));
  // The 64-byte buffer fits a 20-digit day count plus the rest of the text.
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace velorin::monitor
