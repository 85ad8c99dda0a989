#pragma once
// Ports for the grid and chart tests, built field by field (the statistics fields are public,
// so a test states exactly the figures a row or chart shows).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/grid/util_color.h"
#include "monitor/port_info.h"
#include "monitor/traffic_history.h"

namespace velorin::app::testing {

using TPortList = std::vector<std::unique_ptr<monitor::TPortInfo>>;

struct PortSpec {
  std::int32_t IfIndex = 0;
  std::string Name{};
  std::string Descr{};
  std::string Alias{};
  std::vector<std::string> Ips{};
  std::int32_t OperStatus = 1;
  std::uint64_t SpeedBps = 0;
};

inline std::unique_ptr<monitor::TPortInfo> MakePort(const PortSpec& fields) {
  auto port = std::make_unique<monitor::TPortInfo>();
  port->IfIndex = fields.IfIndex;
  port->Name = fields.Name;
  port->Descr = fields.Descr;
  port->Alias = fields.Alias;
  for (const std::string& ip : fields.Ips) port->AddIp(ip);
  port->OperStatus = fields.OperStatus;
  port->SpeedBps = fields.SpeedBps;
  return port;
}

inline TPortList MakePorts(const std::vector<PortSpec>& fieldList) {
  TPortList ports;
  for (const PortSpec& fields : fieldList) ports.push_back(MakePort(fields));
  return ports;
}

// Current rates as if one sample had been taken (peaks, sums and count follow).
inline void SetRates(monitor::TPortInfo& port, double inBps, double outBps) {
  port.InBps = inBps;
  port.OutBps = outBps;
  port.PeakIn = std::max(port.PeakIn, inBps);
  port.PeakOut = std::max(port.PeakOut, outBps);
  port.SumIn += inBps;
  port.SumOut += outBps;
  port.SampleCount += 1;
}

// `count` history samples one second apart with the given rates.
inline void FillHistory(monitor::TPortInfo& port, int count, double inBps, double outBps,
                        monitor::WallClockTime start = monitor::WallClockTime{}) {
  for (int i = 0; i < count; ++i)
    port.History.Append({start + std::chrono::seconds(i), inBps, outBps}, 1'000'000);
}

inline std::vector<std::int32_t> IndicesOf(const std::vector<monitor::TPortInfo*>& ports) {
  std::vector<std::int32_t> indices;
  for (const monitor::TPortInfo* port : ports) indices.push_back(port->IfIndex);
  return indices;
}

// Sets the utilisation thresholds for one test and restores them afterwards.
class ScopedUtilThresholds {
 public:
  ScopedUtilThresholds(int warn, int alarm) : savedWarn_(UtilWarnPct()), savedAlarm_(UtilAlarmPct()) {
    SetUtilWarnPct(warn);
    SetUtilAlarmPct(alarm);
  }
  ~ScopedUtilThresholds() {
    SetUtilWarnPct(savedWarn_);
    SetUtilAlarmPct(savedAlarm_);
  }
  ScopedUtilThresholds(const ScopedUtilThresholds&) = delete;
  ScopedUtilThresholds& operator=(const ScopedUtilThresholds&) = delete;

 private:
  int savedWarn_;
  int savedAlarm_;
};

}  // namespace velorin::app::testing
