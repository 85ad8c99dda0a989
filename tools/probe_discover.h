#pragma once
// snmp_probe discover: the interface discovery of the monitor layer from the command line, printed
// as one device line and one tab-separated line per interface.

#include <iosfwd>
#include <string>

#include "monitor/discovery.h"
#include "probe_args.h"

namespace velorin::probe {

// The connection settings of a probe command line.
monitor::TSnmpSettings ProbeSettings(const TProbeArgs& args);

// "Gerät: NAME   |   Uptime: D Tage HH:MM:SS   |   DESCR" (line breaks of DESCR as blanks; the
// parts without data left out).
std::string FormatDeviceLine(const monitor::TDeviceInfo& device);

// "IFINDEX<TAB>DISPLAY NAME<TAB>DESCRIPTION<TAB>SPEED<TAB>STATUS<TAB>32|64<TAB>IP TEXT"
std::string FormatPortLine(const monitor::TPortInfo& port);

// Discovers and prints; discovery errors pass to the caller.
void RunDiscover(const TProbeArgs& args, std::ostream& out);

}  // namespace velorin::probe
