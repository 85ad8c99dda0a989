/*
 * Walks one column, giving an empty result for SNMP errors other than time-outs and authentication
 * failures, which are rethrown.
 */
#include "monitor/try_walk.h"

namespace velorin::monitor {

std::vector<snmp::TSnmpVarBind> TryWalk(snmp::TSnmpClient& client, const std::string& column) {
  try {
    return client.Walk(column);
  } catch (const snmp::ESnmpTimeout&) {
    throw;
  } catch (const snmp::ESnmpAuthError&) {
    throw;
  } catch (const snmp::ESnmpError&) {
    return {};
  }
}

}  // namespace velorin::monitor
