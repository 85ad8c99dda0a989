#pragma once
// snmp_probe poll: discovers the device's interfaces, then runs the monitor's polling thread for a
// number of cycles and prints, per cycle, the time its requests took and each interface's rates.
// The first cycle only primes the counters, so rates appear from the second one on.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "monitor/port_info.h"
#include "probe_args.h"

namespace velorin::probe {

// "cycle N: D ms" and, after an error, "   error: TEXT".
std::string FormatCycleLine(int cycle, std::int64_t requestMs, const std::string& error);

// "IFINDEX<TAB>DISPLAY NAME<TAB>IN RATE<TAB>OUT RATE<TAB>STATUS", rates as FormatBps gives them.
std::string FormatRateLine(const monitor::TPortInfo& port);

// Discovers, polls and prints; discovery errors pass to the caller, polling errors are printed
// with their cycle.
void RunPoll(const TProbeArgs& args, std::ostream& out);

}  // namespace velorin::probe
