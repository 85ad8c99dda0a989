#pragma once
// Display texts of bit rates, interface speeds, interface status and device uptime, shared by the
// grid, the chart and the device line. Numbers use the decimal separator of FormatSettings.

#include <cstdint>
#include <string>

#include "monitor/number_format.h"

namespace velorin::monitor {

// "0 bit/s", "1,5 kbit/s", "12,34 Mbit/s", "1,00 Gbit/s". The unit is chosen on the unrounded
// value, so 999.6 bit/s reads "1000 bit/s".
std::string FormatBps(double bitsPerSecond);
std::string FormatBps(double bitsPerSecond, const FormatSettings& settings);

// "-" for 0, else up to two decimals: "100 Mbit/s", "2,5 Gbit/s", "0,5 kbit/s".
std::string FormatSpeed(std::uint64_t bitsPerSecond);
std::string FormatSpeed(std::uint64_t bitsPerSecond, const FormatSettings& settings);

// ifOperStatus name ("up", "down", ... "lowerLayerDown"); "?" for anything else.
std::string OperStatusText(int status);

// "D Tage HH:MM:SS" from hundredths of a second; the hundredths are dropped.
std::string FormatUptime(std::uint64_t hundredths);

}  // namespace velorin::monitor
