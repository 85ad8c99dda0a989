#pragma once
// The background half of a description change: write the interface's ifAlias with a SET and read
// it back. Blocks (one or more SNMP exchanges) and touches no user interface; runs on a pool thread.

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

#include "monitor/snmp_settings.h"
#include "snmp/cancel_signal.h"

namespace velorin::app {

struct TRenameOutcome {
  std::string Read;  // the description the device reports afterwards (the written one when unread)
  QString Err;       // empty exactly when the write succeeded
};

// "1.3.6.1.2.1.31.1.1.1.18." and the interface index.
std::string IfAliasOid(std::int32_t IfIdx);

// Writes `NewAlias` with a fresh client made from `S` (for v1/v2c with the write community
// `WComm`), then reads the value back with the read community. Every failure, making the client
// included, ends in a non-empty Err (FriendlyRenameError); a failed read-back is not a failure.
// Raising `cancel` ends the exchange under way: that alone leaves as snmp::ECancelled, since
// whoever raised it wants no outcome.
TRenameOutcome ChangeInterfaceAlias(const monitor::TSnmpSettings& S, const std::string& WComm, std::int32_t IfIdx,
                                    const std::string& NewAlias,
                                    std::shared_ptr<const snmp::TCancelSignal> cancel = {});

}  // namespace velorin::app
