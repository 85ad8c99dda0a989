#pragma once
// Locale-aware number texts without the C locale: Qt sets LC_ALL from the environment, which would
// make printf and iostreams write a decimal comma behind our back. Every floating-point number in
// a display text (and in the CSV export) goes through here.

#include <string>
#include <string_view>

namespace velorin::monitor {

// Process-wide separators. The program fills them from the system locale at start; until then
// (and in tests that do not set them) they are the invariant "." and ":".
struct FormatSettings {
  std::string DecimalSeparator = ".";
  std::string TimeSeparator = ":";
};

// A copy of the settings in force. Safe from any thread.
FormatSettings CurrentFormatSettings();
// An empty separator falls back to the invariant one, so a number never loses its separator.
void SetFormatSettings(FormatSettings settings);

inline constexpr int kMaxDecimals = 15;

// `value` with at least minDecimals and at most maxDecimals digits after the separator
// (0 <= minDecimals <= maxDecimals <= kMaxDecimals), no digit grouping. Rounded to nearest from
// the exact binary value, an exact half away from zero (2.5 -> 3, 0.125 -> 0.13). Optional
// trailing zeros are dropped, and the separator too when no digit follows it. A result that
// rounds to zero carries no minus sign. Infinities and NaN give "inf", "-inf" and "nan".
// Throws std::invalid_argument when the decimal counts are out of range.
std::string FormatDecimal(double value, int minDecimals, int maxDecimals,
                          std::string_view decimalSeparator);

// Pattern form: "0", "0.0", "0.00", "0.##" and in general "0" optionally followed by "." with
// mandatory "0"s and then optional "#"s. Throws std::invalid_argument for any other pattern.
std::string FormatFloat(std::string_view pattern, double value, std::string_view decimalSeparator);
// Same with the decimal separator of the settings in force.
std::string FormatFloat(std::string_view pattern, double value);

}  // namespace velorin::monitor
