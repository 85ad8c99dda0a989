#pragma once
// Interface discovery: the device's system group, its interfaces from ifTable and ifXTable and
// their IP addresses, read in one blocking sequence of requests on the caller's thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "monitor/port_info.h"
#include "monitor/snmp_settings.h"

namespace velorin::monitor {

struct TDeviceInfo {
  std::string SysName;            // empty when not read
  std::string SysDescr;           // empty when not read
  std::uint64_t UptimeTicks = 0;  // sysUpTime in hundredths of a second; 0 when not read
};

// The discovered interfaces; the list owns its ports.
using TPortList = std::vector<std::unique_ptr<TPortInfo>>;

// Raised (as an ESnmpError with status 0) when the agent lists no interface.
inline constexpr const char* kNoInterfacesText =
    "Das Gerät liefert keine Interfaces (ifTable leer oder nicht freigegeben).";

// A non-empty list sorted by ascending IfIndex, read with a client of its own. device is cleared
// first and filled from the system group. Raises when ifTable cannot be read or is empty, on a
// time-out, on an authentication failure and on a transport error (EUdpError); every other
// ESnmpError of an optional read (system group, later columns, address tables) leaves that data
// empty. After a failure device may hold partial data and is to be ignored. Once `cancel` (when
// given) is raised, the request under way ends and discovery with it, raising snmp::ECancelled.
TPortList DiscoverInterfaces(const TSnmpSettings& settings, TDeviceInfo& device,
                             std::shared_ptr<const snmp::TCancelSignal> cancel = {});

}  // namespace velorin::monitor
