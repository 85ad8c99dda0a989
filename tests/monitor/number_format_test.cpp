/*
 * Checks FormatFloat, which writes a double after one of a few fixed patterns, and FormatDecimal,
 * which takes its decimal counts directly, with cases for rounding, padding, separators and
 * failures. Rounding works on the value as stored in binary, and halves go away from zero. The
 * separator comes from the argument, or else from the process-wide settings that
 * ScopedFormatSettings replaces for one block.
 */
#include "monitor/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "format_settings_guard.h"

namespace velorin::monitor {
namespace {

struct PatternCase {
  const char* pattern;
  double value;
  const char* expected;  // with "," as decimal separator
};

// "0.00" pads to exactly two decimals. "0.##" allows up to two and drops trailing zeros after
// rounding: 0.105 becomes 0.10 and then "0,1". "0.0#" keeps at least one decimal. A result that
// rounds to zero loses its minus sign.
TEST(NumberFormat, PatternsRoundAndPadAsDisplayTextsExpect) {
  const std::vector<PatternCase> cases = {
      {"0", 0.0, "0"},
      {"0", 999.4, "999"},
      {"0", 999.6, "1000"},
      {"0", 2.5, "3"},          // exact half: away from zero, not to even
      {"0", 3.5, "4"},
      {"0", -2.5, "-3"},
      {"0", -0.3, "0"},         // no "-0"
      {"0", 1e21, "1000000000000000000000"},  // fixed notation, no grouping
      {"0.0", 1.5, "1,5"},
      {"0.0", 1.25, "1,3"},     // 1.25 is exact in binary: a true half
      {"0.0", 1.0, "1,0"},
      {"0.0", 999.96, "1000,0"},
      {"0.00", 0.125, "0,13"},
      {"0.00", 0.375, "0,38"},
      {"0.00", 1.005, "1,00"},  // stored below the half: rounds down
      {"0.00", 2.675, "2,67"},  // likewise
      {"0.00", 0.115, "0,12"},  // stored above the half: rounds up
      {"0.00", -0.001, "0,00"},
      {"0.00", 12.3456, "12,35"},
      {"0.##", 2.5, "2,5"},
      {"0.##", 2.0, "2"},
      {"0.##", 0.5, "0,5"},
      {"0.##", 100.0, "100"},   // zeros before the point stay
      {"0.##", 999.999999, "1000"},
      {"0.##", 1.544, "1,54"},
      {"0.##", 0.001, "0"},
      {"0.##", 0.105, "0,1"},   // 0.105 is stored below the half, then the trailing zero goes
      {"0.0#", 3.0, "3,0"},
      {"0.0#", 3.14159, "3,14"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat(c.pattern, c.value, ","), c.expected) << c.pattern << " " << c.value;
  }
}

// Without a separator argument, the one set by the guard in force is used. With an argument, any
// string can be used, including a two-byte UTF-8 sequence.
TEST(NumberFormat, SeparatorIsTheOneInForceAndMayBeMultiByte) {
  {
    testing::ScopedFormatSettings german(",");
    EXPECT_EQ(FormatFloat("0.00", 1234.5), "1234,50");
  }
  {
    testing::ScopedFormatSettings english(".");
    EXPECT_EQ(FormatFloat("0.00", 1234.5), "1234.50");
  }
  // The literal is split so that the hex escape does not take the following "5" as one more hex
  // digit.
  EXPECT_EQ(FormatFloat("0.0", 0.5, "\xD9\xAB"), "0\xD9\xAB" "5");  // U+066B, Arabic
}

// Empty separators are stored as "." and ":", so CurrentFormatSettings already reports the
// replacements.
TEST(NumberFormat, EmptySeparatorsFallBackToInvariantOnes) {
  testing::ScopedFormatSettings empty("", "");
  EXPECT_EQ(CurrentFormatSettings().DecimalSeparator, ".");
  EXPECT_EQ(CurrentFormatSettings().TimeSeparator, ":");
  EXPECT_EQ(FormatFloat("0.0", 1.5), "1.5");
}

// Infinities and NaN come out as plain words, with no separator and no padding from the pattern.
TEST(NumberFormat, NonFiniteValuesDoNotBreakTheText) {
  EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::infinity(), ","), "inf");
  EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity(), ","), "-inf");
  EXPECT_EQ(FormatFloat("0.##", std::numeric_limits<double>::quiet_NaN(), ","), "nan");
}

// Patterns are taken only as the known forms: "0", "0." followed by zeros, and then "#"
// characters. A comma, a lone point, "#" before "0", two leading zeros and more decimals than
// allowed all throw invalid_argument.
TEST(NumberFormat, UnknownPatternsAreRejected) {
  for (const char* pattern : {"", "#", "0.", "0,00", "0.#0", "00", "0.0000000000000000"}) {
    EXPECT_THROW(FormatFloat(pattern, 1.0, "."), std::invalid_argument) << pattern;
  }
  // A first count above the second, or a negative count, throws as well.
  EXPECT_THROW(FormatDecimal(1.0, 2, 1, "."), std::invalid_argument);
  EXPECT_THROW(FormatDecimal(1.0, -1, 1, "."), std::invalid_argument);
}

// The largest double has 309 integer digits, so with a sign, a separator and kMaxDecimals decimals
// the text reaches its longest possible size.
TEST(NumberFormat, LargestValuesFitTheBuffer) {
  const std::string text =
      FormatDecimal(-std::numeric_limits<double>::max(), kMaxDecimals, kMaxDecimals, ".");
  EXPECT_EQ(text.size(), 1 + 309 + 1 + static_cast<std::size_t>(kMaxDecimals));
  EXPECT_EQ(text.substr(0, 5), "-1797");
}

}  // namespace
}  // namespace velorin::monitor
