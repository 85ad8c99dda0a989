#pragma once
// Command line of snmp_probe, a small Net-SNMP-style tool that sends requests with TSnmpClient:
//   snmp_probe get  HOST[:PORT] OID...
//   snmp_probe walk HOST[:PORT] OID
//   snmp_probe discover HOST[:PORT]   (the monitor's interface discovery, see probe_discover.h)
//   snmp_probe poll HOST[:PORT] [--interval S] [--cycles N]   (the polling thread, see probe_poll.h)
// Options before or after the command: -v 1|2c|3, -c COMMUNITY, -t TIMEOUT_MS, -r RETRIES,
// -Cr MAX_REPETITIONS, -u USER, -l LEVEL, -a AUTH, -A PASS, -x PRIV, -X PASS, -n CONTEXT, --help.

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "snmp/client.h"

namespace velorin::probe {

enum TProbeCommand { cmdHelp, cmdGet, cmdWalk, cmdDiscover, cmdPoll };

// -l as Net-SNMP spells it; without it the level follows the protocols given (-a, -x).
enum TProbeSecLevel { levelFromProtocols, levelNoAuthNoPriv, levelAuthNoPriv, levelAuthPriv };

struct TProbeArgs {
  TProbeCommand Command = cmdHelp;
  std::string Host;
  std::uint16_t Port = 161;
  snmp::TSnmpVersion Version = snmp::snmpV2c;
  std::string Community = "public";
  std::int32_t TimeoutMs = 2000;
  std::int32_t Retries = 1;
  std::int32_t MaxRepetitions = 25;
  std::string UserName;
  snmp::TSnmpAuthProtocol AuthProtocol = snmp::authNone;
  std::string AuthPassword;
  snmp::TSnmpPrivProtocol PrivProtocol = snmp::privNone;
  std::string PrivPassword;
  std::string ContextName;
  TProbeSecLevel SecurityLevel = levelFromProtocols;
  std::vector<std::string> Oids;
  std::int32_t IntervalS = 1;  // poll: seconds between cycles (1..86400)
  std::int32_t Cycles = 3;     // poll: deliveries to print (at least 1)
};

// A command line that cannot be used; the text says why.
class EProbeUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// args without the program name. Raises EProbeUsage.
TProbeArgs ParseProbeArgs(const std::vector<std::string>& args);

// "HOST", "HOST:PORT", "[V6]:PORT", "[V6]" or a bare IPv6 literal. Raises EProbeUsage.
void SplitHostPort(const std::string& target, std::string& host, std::uint16_t& port);

// "OID = 0xTAG: text"
std::string FormatBinding(const snmp::TSnmpVarBind& bind);

const char* ProbeUsage();

// The whole program: 0 on success, 1 when a request fails, 2 on a usage error.
int RunProbe(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velorin::probe
