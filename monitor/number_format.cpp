#include "monitor/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace velorin::monitor {
namespace {

std::mutex g_settingsMutex;
FormatSettings g_settings;  // guarded by g_settingsMutex

// An exact tie at `decimals` digits is a value whose lowest terms are odd / 2^(decimals + 1):
// only then is value * 10^decimals an odd multiple of one half. ldexp scales exactly.
bool IsExactTie(double value, int decimals) {
  const double scaled = std::ldexp(std::fabs(value), decimals + 1);
  return std::floor(scaled) == scaled && std::fmod(scaled, 2.0) == 1.0;
}

// to_chars rounds an exact tie to even; nudging the value one ulp outwards makes it round away
// from zero without touching any value that is not a tie.
double AwayFromZeroOnTie(double value, int decimals) {
  if (!std::isfinite(value) || !IsExactTie(value, decimals)) return value;
  return std::nextafter(value, std::copysign(std::numeric_limits<double>::infinity(), value));
}

// "-0.00" and the like: a negative value that rounds to zero is shown as zero.
void DropSignOfZero(std::string& digits) {
  if (digits.empty() || digits.front() != '-') return;
  if (digits.find_first_not_of("0.", 1) == std::string::npos) digits.erase(0, 1);
}

void DropOptionalZeros(std::string& digits, std::size_t optional) {
  const std::size_t point = digits.find('.');
  if (point == std::string::npos) return;
  while (optional > 0 && digits.back() == '0') {
    digits.pop_back();
    --optional;
  }
  if (digits.size() == point + 1) digits.pop_back();
}

std::string ReplacePoint(std::string digits, std::string_view separator) {
  const std::size_t point = digits.find('.');
  if (point != std::string::npos) digits.replace(point, 1, separator);
  return digits;
}

// Largest double has 309 integer digits; plus sign, point and the decimals.
constexpr std::size_t kBufferSize = 330 + kMaxDecimals;

std::string FixedDigits(double value, int decimals) {
  std::array<char, kBufferSize> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                    AwayFromZeroOnTie(value, decimals),
                                    std::chars_format::fixed, decimals);
  return std::string(buffer.data(), result.ptr);
}

struct PatternDecimals {
  int Min = 0;
  int Max = 0;
};

PatternDecimals ParsePattern(std::string_view pattern) {
  const auto invalid = [&] {
    return std::invalid_argument("number pattern not supported: " + std::string(pattern));
  };
  if (pattern.empty() || pattern.front() != '0') throw invalid();
  PatternDecimals d;
  if (pattern.size() == 1) return d;
  if (pattern[1] != '.' || pattern.size() == 2) throw invalid();
  std::size_t i = 2;
  for (; i < pattern.size() && pattern[i] == '0'; ++i) ++d.Min;
  d.Max = d.Min;
  for (; i < pattern.size() && pattern[i] == '#'; ++i) ++d.Max;
  if (i != pattern.size() || d.Max > kMaxDecimals) throw invalid();
  return d;
}

}  // namespace

FormatSettings CurrentFormatSettings() {
  std::lock_guard lock(g_settingsMutex);
  return g_settings;
}

void SetFormatSettings(FormatSettings settings) {
  const FormatSettings invariant;
  if (settings.DecimalSeparator.empty()) settings.DecimalSeparator = invariant.DecimalSeparator;
  if (settings.TimeSeparator.empty()) settings.TimeSeparator = invariant.TimeSeparator;
  std::lock_guard lock(g_settingsMutex);
  g_settings = std::move(settings);
}

std::string FormatDecimal(double value, int minDecimals, int maxDecimals,
                          std::string_view decimalSeparator) {
  if (minDecimals < 0 || maxDecimals < minDecimals || maxDecimals > kMaxDecimals)
    throw std::invalid_argument("decimal count out of range");
  std::string digits = FixedDigits(value, maxDecimals);
  if (!std::isfinite(value)) return digits;
  DropSignOfZero(digits);
  DropOptionalZeros(digits, static_cast<std::size_t>(maxDecimals - minDecimals));
  return ReplacePoint(std::move(digits), decimalSeparator);
}

std::string FormatFloat(std::string_view pattern, double value, std::string_view decimalSeparator) {
  const PatternDecimals d = ParsePattern(pattern);
  return FormatDecimal(value, d.Min, d.Max, decimalSeparator);
}

std::string FormatFloat(std::string_view pattern, double value) {
  return FormatFloat(pattern, value, CurrentFormatSettings().DecimalSeparator);
}

}  // namespace velorin::monitor
