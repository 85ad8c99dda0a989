#pragma once
// One interface of the monitored device and one row of the interface grid: its identity from
// discovery, and the rates and statistics derived from successive poll readings.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/poll_types.h"
#include "monitor/traffic_history.h"

namespace velorin::monitor {

class TPortInfo {
 public:
  // Identity, filled by discovery.
  std::int32_t IfIndex = 0;
  std::string Descr;
  std::string Name;   // empty when the device gives none
  std::string Alias;  // empty when the device gives none
  std::uint64_t SpeedBps = 0;      // 0 when the device reports none
  std::int32_t AdminStatus = 0;    // 0 = not read
  std::int32_t OperStatus = 0;     // 0 = never read
  bool Use64 = false;              // 64-bit octet counters (and their wrap rule)
  std::vector<std::string> IpAddresses;  // in the order added, no two equal ignoring ASCII case

  // Statistics, changed by ApplyResult and ResetStats.
  double InBps = 0.0;
  double OutBps = 0.0;
  std::uint64_t InErrDelta = 0;  // error increase over the last sample with valid error counters
  std::uint64_t OutErrDelta = 0;
  double PeakIn = 0.0;
  double PeakOut = 0.0;
  double SumIn = 0.0;
  double SumOut = 0.0;
  std::int64_t SampleCount = 0;
  TrafficHistory History;  // newest samples, oldest first, at most HistoryLimit() after each sample

  // Name when set, else Descr.
  std::string DisplayName() const;
  // Alias when set; else Descr when it differs from DisplayName (ASCII case ignored); else "".
  std::string Description() const;

  // Appends the address text unless an equal one (ASCII case ignored) is present.
  void AddIp(std::string_view ip);
  // The addresses joined by ", ".
  std::string IpText() const;
  // "4 010.001.002.003" for the first IPv4 address, else "6 " and the first address, else "".
  std::string IpSortKey() const;

  // Utilisation in percent of SpeedBps, not clamped; 0 without a speed.
  double InPct() const;
  double OutPct() const;
  // Mean over the samples (not weighted by time); 0 without samples.
  double AvgIn() const;
  double AvgOut() const;

  // Applies one poll reading: the first valid reading primes the port, each later valid reading
  // more than 0.05 s newer whose octet counters did not run backwards yields one rate sample.
  // An invalid reading changes nothing.
  void ApplyResult(const TPollResult& r);
  // Forgets the stored reading, so the next one only primes; statistics stay.
  void ResetCounters();
  // Clears rates, error increases, peaks, sums, sample count and history; stays primed.
  void ResetStats();

 private:
  void MakeSample(const TPollResult& r);
  void TakeErrorDeltas(const TPollResult& r);
  void AddSample(const TPollResult& r, double inBps, double outBps);
  void StoreReading(const TPollResult& r);

  bool FHasPrev = false;
  bool FPrevErrValid = false;
  std::uint64_t FPrevIn = 0;
  std::uint64_t FPrevOut = 0;
  std::uint64_t FPrevInErr = 0;
  std::uint64_t FPrevOutErr = 0;
  std::int64_t FPrevTick = 0;
};

}  // namespace velorin::monitor
