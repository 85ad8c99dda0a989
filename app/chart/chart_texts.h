#pragma once
// The texts of the history chart (UTF-8): hints, value labels, title, legend and time axis.

#include <string>

#include "monitor/number_format.h"
#include "monitor/port_info.h"
#include "monitor/time_stamp.h"

namespace velorin::app {

inline constexpr char kChartSelectHint[] =
    "Interface in der Tabelle ausw\u00E4hlen, um den Verlauf anzuzeigen.";
inline constexpr char kChartWaitHint[] = "Warte auf Messwerte ...";

// Grid lines 0 (bottom) to 4 (top).
inline constexpr int kChartGridLines = 5;

// The value at grid line k of an axis ending at max: FormatBps(k x max / 4).
std::string ChartAxisLabel(int k, double max);

// "<name>   (Index <n>, <speed>)", then "  -  <description>" and "  -  <addresses>" when present.
std::string ChartTitle(const monitor::TPortInfo& port);

// "In: <rate>  (Peak <rate>)" and "Out: ..." with the port's current values.
std::string ChartInLegend(const monitor::TPortInfo& port);
std::string ChartOutLegend(const monitor::TPortInfo& port);

// Local time as hours, minutes and seconds, two digits each, joined by the time separator.
std::string FormatChartTime(monitor::WallClockTime time);
std::string FormatChartTime(monitor::WallClockTime time, const monitor::FormatSettings& settings);

// "<n> Messpunkte".
std::string SampleCountText(int n);

}  // namespace velorin::app
