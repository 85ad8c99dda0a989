#pragma once
// What the polling thread reads for one interface and what it delivers for it each cycle.
// Plain values: a cycle's results are handed to the main thread whole.

#include <cstdint>

#include "monitor/time_stamp.h"

namespace velorin::monitor {

struct TPollTarget {
  std::int32_t IfIndex = 0;
  bool Use64 = false;  // read ifHCInOctets/ifHCOutOctets instead of the 32-bit counters
};

// An entry that was not read keeps every field zero or false except IfIndex.
struct TPollResult {
  std::int32_t IfIndex = 0;
  bool Valid = false;     // both octet counters were read
  bool ErrValid = false;  // both error counters were read (only with Valid)
  std::uint64_t InOctets = 0;
  std::uint64_t OutOctets = 0;
  std::uint64_t InErrors = 0;
  std::uint64_t OutErrors = 0;
  std::int32_t OperStatus = 0;  // 0 = not read
  std::int64_t Tick = 0;        // steady clock when the reply arrived, 100 ns ticks
  WallClockTime Time{};         // wall clock when the reply arrived
};

}  // namespace velorin::monitor
