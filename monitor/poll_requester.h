#pragma once
// The one SNMP operation the polling thread needs, behind a small interface so tests can script the
// device's answers. In the program it is a TSnmpClient made by CreateClient.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monitor/snmp_settings.h"
#include "snmp/var_bind.h"

namespace velorin::monitor {

class IPollRequester {
 public:
  virtual ~IPollRequester() = default;
  // A GET of the given OIDs: the reply's bindings in the order received. Raises the ESnmpError
  // family and transport errors exactly as TSnmpClient::Get does.
  virtual std::vector<snmp::TSnmpVarBind> Get(const std::vector<std::string>& Oids) = 0;
};

// Makes the requester a polling thread keeps for its whole life (and with it the learned SNMPv3
// engine state). Called on the polling thread.
using TPollRequesterFactory = std::function<std::unique_ptr<IPollRequester>(const TSnmpSettings&)>;

// The program's requester: a client from CreateClient, cancelled by `cancel` when given.
std::unique_ptr<IPollRequester> CreateClientRequester(const TSnmpSettings& settings,
                                                      std::shared_ptr<const snmp::TCancelSignal> cancel = {});

}  // namespace velorin::monitor
