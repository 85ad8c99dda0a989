#pragma once
// The seventeen columns of the interface grid: header caption and initial width, in display order.

#include <array>

namespace velorin::app {

struct TGridColumn {
  const char* Caption;  // UTF-8
  float Width;          // device-independent pixels
};

// Column indices, in the order of GridColumns.
enum TGridCol : int {
  colIdx,
  colName,
  colDescription,
  colIpAddresses,
  colStatus,
  colSpeed,
  colIn,
  colOut,
  colInPct,
  colOutPct,
  colPeakIn,
  colPeakOut,
  colAvgIn,
  colAvgOut,
  colErrIn,
  colErrOut,
  colCounter,
};

inline constexpr int kGridColumnCount = 17;

inline constexpr std::array<TGridColumn, kGridColumnCount> GridColumns = {{
    {"Idx", 50},
    {"Name", 130},
    {"Beschreibung", 190},
    {"IP-Adressen", 200},
    {"Status", 70},
    {"Speed", 85},
    {"In", 115},
    {"Out", 115},
    {"In %", 80},
    {"Out %", 80},
    {"Peak In", 115},
    {"Peak Out", 115},
    {"\u00D8 In", 115},
    {"\u00D8 Out", 115},
    {"Fehler In", 70},
    {"Fehler Out", 75},
    {"Z\u00E4hler", 60},
}};

constexpr bool IsGridColumn(int col) { return col >= 0 && col < kGridColumnCount; }

}  // namespace velorin::app
