/*
 * Builds the chart's UTF-8 strings from a port's values, using the monitor's formatters for rates,
 * speeds and the time separator.
 */
#include "app/chart/chart_texts.h"

#include <cstdio>
#include <ctime>

#include "monitor/display_format.h"

namespace velorin::app {

namespace {
constexpr char kPartSeparator[] = "  -  ";

std::string TwoDigits(int value) {
  char text[16];
  // Pads to at least two digits, so 7 becomes "07".
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}
}  // namespace

std::string ChartAxisLabel(int k, double max) { return monitor::FormatBps(k * max / 4); }

std::string ChartTitle(const monitor::TPortInfo& port) {
  std::string title = port.DisplayName() + "   (Index " + std::to_string(port.IfIndex) + ", " +
                      monitor::FormatSpeed(port.SpeedBps) + ")";
  const std::string description = port.Description();
  // Description and addresses are appended only when present, each after the same separator.
  if (!description.empty()) title += kPartSeparator + description;
  if (!port.IpAddresses.empty()) title += kPartSeparator + port.IpText();
  return title;
}

std::string ChartInLegend(const monitor::TPortInfo& port) {
  return "In: " + monitor::FormatBps(port.InBps) + "  (Peak " + monitor::FormatBps(port.PeakIn) + ")";
}

std::string ChartOutLegend(const monitor::TPortInfo& port) {
  return "Out: " + monitor::FormatBps(port.OutBps) + "  (Peak " + monitor::FormatBps(port.PeakOut) + ")";
}

std::string FormatChartTime(monitor::WallClockTime time) {
  return FormatChartTime(time, monitor::CurrentFormatSettings());
}

std::string FormatChartTime(monitor::WallClockTime time, const monitor::FormatSettings& settings) {
  // Fractions of a second are dropped before the conversion to time_t.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::floor<std::chrono::seconds>(time));
  std::tm local{};
  // When localtime_r fails, the whole time reads "?".
  if (localtime_r(&seconds, &local) == nullptr) return "?";
  const std::string& sep = settings.TimeSeparator;
  return TwoDigits(local.tm_hour) + sep + TwoDigits(local.tm_min) + sep + TwoDigits(local.tm_sec);
}

std::string SampleCountText(int n) { return std::to_string(n) + " Messpunkte"; }

}  // namespace velorin::app
