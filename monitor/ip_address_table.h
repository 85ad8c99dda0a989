#pragma once
// The interfaces' IP addresses from the agent's two address tables: ipAddrTable (IPv4 with masks)
// and ipAddressTable (IPv6, and IPv4 only when the first table gave none).

#include <cstdint>
#include <unordered_map>

#include "monitor/port_info.h"
#include "snmp/client.h"

namespace velorin::monitor {

// Discovery's ports by ifIndex; it does not own them.
using TPortIndexMap = std::unordered_map<std::int32_t, TPortInfo*>;

// Adds every address of a known port with AddIp, "/prefix" appended where the tables give one:
// first the ipAddrTable rows, then the ipAddressTable rows. Rows of unknown interfaces are
// skipped; a table the agent refuses counts as empty. Time-outs, authentication failures and
// transport errors pass to the caller.
void MergeIpAddresses(snmp::TSnmpClient& client, const TPortIndexMap& ports);

}  // namespace velorin::monitor
