#pragma once
// Reading an optional column: what counts as "no data" and what ends the whole discovery.

#include <string>
#include <vector>

#include "snmp/client.h"

namespace velorin::monitor {

// The subtree walk of column. An ESnmpError other than a time-out or an authentication failure
// (an error-status reply, an unexpected PDU type) gives an empty result and drops what the walk had
// read; time-outs, authentication failures and transport errors pass to the caller.
std::vector<snmp::TSnmpVarBind> TryWalk(snmp::TSnmpClient& client, const std::string& column);

}  // namespace velorin::monitor
