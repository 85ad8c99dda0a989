#pragma once
// The connection key: tells whether the loaded interface list still belongs to the connection
// fields. Two settings records give the same key exactly when they name the same device the same
// way: host (ASCII letters in any case), port, version, and the community (v1, v2c) or the user,
// protocols, passwords and context (v3). Time-out, retries and bulk size do not count.
//
// The key holds a digest, never the passwords themselves, so it can sit in memory for the whole
// run and pass between threads without carrying a secret. It is still never shown, logged or
// written.

#include <string>

#include "monitor/snmp_settings.h"

namespace velorin::app {

// Lower-case hexadecimal SHA-256; never empty.
std::string ConnectionKeyDigest(const monitor::TSnmpSettings& settings);

}  // namespace velorin::app
