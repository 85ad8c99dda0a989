#pragma once
// The connection settings handed from the main window to discovery, polling and the description
// change, and the one place that turns them into a client.

#include <cstdint>
#include <memory>
#include <string>

#include "snmp/cancel_signal.h"
#include "snmp/client.h"
#include "snmp/usm_crypto.h"

namespace velorin::monitor {

// A plain value record: copied whole wherever it is handed on; nothing here validates or defaults
// it (the main window fills every field), so a new record is all zeros and empty texts.
struct TSnmpSettings {
  std::string Host;
  std::uint16_t Port = 0;
  std::string Community;
  snmp::TSnmpVersion Version = snmp::snmpV1;
  std::int32_t TimeoutMs = 0;
  std::int32_t Retries = 0;
  std::string UserName;
  snmp::TSnmpAuthProtocol AuthProtocol = snmp::authNone;
  std::string AuthPassword;
  snmp::TSnmpPrivProtocol PrivProtocol = snmp::privNone;
  std::string PrivPassword;
  std::string ContextName;
  std::int32_t MaxRepetitions = 0;  // 0 or less keeps the client's own default
};

// A fresh client (no learned engine state) with every field of the record set; MaxRepetitions
// only when greater than 0. Its requests end with ECancelled once `cancel` (when given) is raised.
// Sends nothing.
std::unique_ptr<snmp::TSnmpClient> CreateClient(const TSnmpSettings& settings,
                                                std::shared_ptr<const snmp::TCancelSignal> cancel = {});

}  // namespace velorin::monitor
