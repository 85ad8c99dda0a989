/*
 * Turns the snmp_probe command line into a TProbeArgs and runs it. ParseProbeArgs walks the
 * arguments once and collects every word not starting with '-' as a positional. Long options go to
 * ApplyLongOption, and short ones, with the value attached or given next, go to ApplyOption. After
 * the loop, ApplySecurityLevel reconciles -l with -a and -x, and then the command, target and OIDs
 * are checked. RunProbe turns an EProbeUsage from parsing into exit 2 with the usage text. It
 * hands discover and poll to their own runners and otherwise drives a TSnmpClient for get or walk;
 * any std::exception then becomes exit 1 with its message.
 */
#include "probe_args.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <ostream>

#include "probe_discover.h"
#include "probe_poll.h"

namespace velorin::probe {
namespace {

// Accepts only a whole decimal number that from_chars consumes to the last character. "5x", "1.5"
// and "" fail, as does a value outside int32 (ec is set) or below min. For example, "-5" parses
// but is refused when min is 0.
std::int32_t ParseInt(const std::string& option, const std::string& text, std::int32_t min) {
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min)
    throw EProbeUsage("invalid value for " + option + ": \"" + text + "\"");
  return value;
}

// Only these three exact spellings are accepted, so "2" for v2c is a usage error.
snmp::TSnmpVersion ParseVersion(const std::string& text) {
  if (text == "1") return snmp::snmpV1;
  if (text == "2c") return snmp::snmpV2c;
  if (text == "3") return snmp::snmpV3;
  throw EProbeUsage("invalid version \"" + text + "\" (1, 2c or 3)");
}

// Exact, case-sensitive lookup in one of the name tables below; an unknown name becomes a usage
// error that names the option.
template <typename T>
T Lookup(const std::map<std::string, T>& names, const std::string& option, const std::string& text) {
  const auto it = names.find(text);
  if (it == names.end()) throw EProbeUsage("invalid value for " + option + ": \"" + text + "\"");
  return it->second;
}

const std::map<std::string, snmp::TSnmpAuthProtocol> kAuthNames = {
    {"MD5", snmp::authMD5},       {"SHA", snmp::authSHA1},       {"SHA-224", snmp::authSHA224},
    {"SHA-256", snmp::authSHA256}, {"SHA-384", snmp::authSHA384}, {"SHA-512", snmp::authSHA512}};

const std::map<std::string, snmp::TSnmpPrivProtocol> kPrivNames = {
    {"DES", snmp::privDES},           {"AES", snmp::privAES128},         {"AES-192", snmp::privAES192},
    {"AES-256", snmp::privAES256},    {"AES-192-C", snmp::privAES192C}, {"AES-256-C", snmp::privAES256C}};

// levelFromProtocols has no name here, so it cannot be chosen with -l; it is only the value left
// when -l is absent.
const std::map<std::string, TProbeSecLevel> kLevelNames = {
    {"noAuthNoPriv", levelNoAuthNoPriv}, {"authNoPriv", levelAuthNoPriv}, {"authPriv", levelAuthPriv}};

// -l settles the level as Net-SNMP does: protocols above it are dropped, the ones it needs must be given.
void ApplySecurityLevel(TProbeArgs& a) {
  // Without -l the protocols stay as -a and -x set them.
  if (a.SecurityLevel == levelFromProtocols) return;
  // Protocols above the level are dropped before the checks. So "-l noAuthNoPriv -a SHA" passes
  // with no protocols, while "-l authPriv -a SHA" without -x is refused.
  if (a.SecurityLevel == levelNoAuthNoPriv) a.AuthProtocol = snmp::authNone;
  if (a.SecurityLevel != levelAuthPriv) a.PrivProtocol = snmp::privNone;
  if (a.SecurityLevel != levelNoAuthNoPriv && a.AuthProtocol == snmp::authNone)
    throw EProbeUsage("-l authNoPriv and -l authPriv need -a");
  if (a.SecurityLevel == levelAuthPriv && a.PrivProtocol == snmp::privNone) throw EProbeUsage("-l authPriv needs -x");
}

// Applies one option with its value.
void ApplyOption(TProbeArgs& a, const std::string& option, const std::string& value) {
  // Each option overwrites the field, so when one is repeated the later one wins. Timeout and
  // retries may be 0, but max-repetitions must be at least 1.
  if (option == "-v") a.Version = ParseVersion(value);
  else if (option == "-c") a.Community = value;
  else if (option == "-t") a.TimeoutMs = ParseInt(option, value, 0);
  else if (option == "-r") a.Retries = ParseInt(option, value, 0);
  else if (option == "-Cr") a.MaxRepetitions = ParseInt(option, value, 1);
  else if (option == "-u") a.UserName = value;
  else if (option == "-l") a.SecurityLevel = Lookup(kLevelNames, option, value);
  else if (option == "-a") a.AuthProtocol = Lookup(kAuthNames, option, value);
  else if (option == "-A") a.AuthPassword = value;
  else if (option == "-x") a.PrivProtocol = Lookup(kPrivNames, option, value);
  else if (option == "-X") a.PrivPassword = value;
  else if (option == "-n") a.ContextName = value;
  else throw EProbeUsage("unknown option " + option);
}

// "--interval S", "--interval=S", "--cycles N", "--cycles=N" at args[i]; moves i past the value.
void ApplyLongOption(TProbeArgs& a, const std::vector<std::string>& args, std::size_t& i) {
  // The option name is everything before the first '='. For example, "--cycles=7" gives "--cycles"
  // and "7", and "--interval=1.5" then fails in ParseInt.
  const std::string& arg = args[i];
  const std::size_t equals = arg.find('=');
  const std::string option = arg.substr(0, equals);
  std::string value;
  if (equals != std::string::npos) {
    value = arg.substr(equals + 1);
  } else {
    // Advances the caller's index, so its loop resumes after the value; the next argument is taken
    // verbatim even if it starts with '-'.
    if (++i == args.size()) throw EProbeUsage("missing value for " + option);
    value = args[i];
  }
  if (option == "--interval") {
    a.IntervalS = ParseInt(option, value, 1);
    // Caps the interval at one day, in seconds; "86401" is refused.
    if (a.IntervalS > 86400) throw EProbeUsage("invalid value for " + option + ": \"" + value + "\"");
  } else if (option == "--cycles") {
    a.Cycles = ParseInt(option, value, 1);
  } else {
    throw EProbeUsage("unknown option " + option);
  }
}

// The option name of an argument: "-Cr" for "-Cr25", "-c" for "-cpublic".
std::string OptionName(const std::string& arg) { return arg.rfind("-C", 0) == 0 ? arg.substr(0, 3) : arg.substr(0, 2); }

}  // namespace

// Port is written only when the target names one, so the caller presets the default (161 in
// ParseProbeArgs' TProbeArgs). Three forms are handled: "[host]" with an optional ":port", a
// bracketless target with two or more colons taken as an IPv6 host without a port, and otherwise
// at most one colon splitting host from port.
void SplitHostPort(const std::string& target, std::string& host, std::uint16_t& port) {
  std::string portText;
  bool hasPort = false;
  if (!target.empty() && target.front() == '[') {
    const std::size_t close = target.find(']');
    if (close == std::string::npos) throw EProbeUsage("missing ']' in \"" + target + "\"");
    host = target.substr(1, close - 1);
    const std::string rest = target.substr(close + 1);
    if (!rest.empty()) {
      // Anything after ']' must start with ':'; "[::1]x" is refused, and "[::1]:" gives an empty
      // port text that ParseInt refuses.
      if (rest.front() != ':') throw EProbeUsage("invalid target \"" + target + "\"");
      hasPort = true;
      portText = rest.substr(1);
    }
  } else if (target.find(':') != target.rfind(':')) {
    host = target;  // a bare IPv6 literal: no port
  } else {
    const std::size_t colon = target.find(':');
    host = target.substr(0, colon);
    if (colon != std::string::npos) {
      hasPort = true;
      portText = target.substr(colon + 1);
    }
  }
  // Catches ":161" and "[]", and also the empty target.
  if (host.empty()) throw EProbeUsage("missing host in \"" + target + "\"");
  if (hasPort) {
    // Keeps the port within 1..65535: ParseInt rejects 0 and negatives, and the next check rejects
    // values such as 70000.
    const std::int32_t value = ParseInt("the port", portText, 1);
    if (value > 65535) throw EProbeUsage("invalid value for the port: \"" + portText + "\"");
    port = static_cast<std::uint16_t>(value);
  }
}

TProbeArgs ParseProbeArgs(const std::vector<std::string>& args) {
  TProbeArgs a;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help short-circuits at any position and returns default arguments without validating
    // anything else; {"get", "--help"} therefore yields cmdHelp even without a target.
    if (arg == "--help" || arg == "-h") return TProbeArgs{};
    // A lone "-" and every word not starting with '-' are positional, whether they come before or
    // after the options.
    if (arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (arg.rfind("--", 0) == 0) {
      ApplyLongOption(a, args, i);
      continue;
    }
    // Short option names are two characters, or three for "-C…". The rest of the word is the
    // value, and if nothing remains the next argument is taken, so "get sw1 1.3 -c" fails for want
    // of a value.
    const std::string option = OptionName(arg);
    std::string value = arg.substr(option.size());
    if (value.empty()) {
      if (++i == args.size()) throw EProbeUsage("missing value for " + option);
      value = args[i];
    }
    ApplyOption(a, option, value);
  }
  // Runs only after every option is read, so -l, -a and -x may appear in any order.
  ApplySecurityLevel(a);
  if (positional.empty()) throw EProbeUsage("missing command (get, walk, discover or poll)");
  if (positional[0] == "get") a.Command = cmdGet;
  else if (positional[0] == "walk") a.Command = cmdWalk;
  else if (positional[0] == "discover") a.Command = cmdDiscover;
  else if (positional[0] == "poll") a.Command = cmdPoll;
  else throw EProbeUsage("unknown command \"" + positional[0] + "\"");
  // The first positional is the command, the second the target, and every further one is an OID.
  if (positional.size() < 2) throw EProbeUsage("missing HOST[:PORT]");
  SplitHostPort(positional[1], a.Host, a.Port);
  a.Oids.assign(positional.begin() + 2, positional.end());
  // discover and poll take no OID; get needs at least one, and walk exactly one.
  if (a.Command == cmdDiscover || a.Command == cmdPoll) {
    if (!a.Oids.empty()) throw EProbeUsage(positional[0] + " takes no OID");
    return a;
  }
  if (a.Oids.empty()) throw EProbeUsage("missing OID");
  if (a.Command == cmdWalk && a.Oids.size() != 1) throw EProbeUsage("walk takes exactly one OID");
  return a;
}

// Prints the value type as two uppercase hex digits, for example 4 → "0x04" and 0x80 → "0x80",
// followed by the client's text form of the value.
std::string FormatBinding(const snmp::TSnmpVarBind& bind) {
  char tag[8];
  std::snprintf(tag, sizeof tag, "0x%.2X", bind.ValueType);
  return bind.Oid + " = " + tag + ": " + bind.StrValue;
}

const char* ProbeUsage() {
  return "usage: snmp_probe [options] get HOST[:PORT] OID...\n"
         "       snmp_probe [options] walk HOST[:PORT] OID\n"
         "       snmp_probe [options] discover HOST[:PORT]\n"
         "       snmp_probe [options] poll HOST[:PORT] [--interval S] [--cycles N]\n"
         "HOST may be a name, an IPv4 address or an IPv6 address ([::1]:161 with a port).\n"
         "options:\n"
         "  -v 1|2c|3        SNMP version (default 2c)\n"
         "  -c COMMUNITY     community of v1/v2c (default public)\n"
         "  -t MS            time-out per attempt in milliseconds (default 2000)\n"
         "  -r N             retries after the first attempt (default 1)\n"
         "  -Cr N            max-repetitions of the GETBULK requests of a v2c/v3 walk (default 25)\n"
         "  -u USER          v3 user\n"
         "  -l noAuthNoPriv|authNoPriv|authPriv   v3 security level (default: what -a and -x give)\n"
         "  -a MD5|SHA|SHA-224|SHA-256|SHA-384|SHA-512   v3 authentication protocol\n"
         "  -A PASS          v3 authentication password\n"
         "  -x DES|AES|AES-192|AES-256|AES-192-C|AES-256-C   v3 privacy protocol\n"
         "  -X PASS          v3 privacy password\n"
         "  -n CONTEXT       v3 context name\n"
         "  --interval S     poll: seconds between cycles (default 1)\n"
         "  --cycles N       poll: cycles to print (default 3)\n"
         "  --help           this text\n"
         "Each binding is printed as: OID = 0xTAG: value\n"
         "discover prints the device line, then per interface (sorted by ifIndex), tab-separated:\n"
         "  ifIndex, name, description, speed, status, 32|64 (counter width), IP addresses\n"
         "poll discovers, then prints per cycle \"cycle N: D ms\" (the time its requests took) and from the\n"
         "second cycle on, per interface, tab-separated: ifIndex, name, in rate, out rate, status\n";
}

// Exit codes are 2 for a usage error (message plus usage on err), 0 for success or help (help goes
// to out), and 1 for any failure while running, with its message on err. Parsing has its own try
// block, so only parse errors produce 2.
int RunProbe(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  TProbeArgs a;
  try {
    a = ParseProbeArgs(args);
  } catch (const EProbeUsage& e) {
    err << "snmp_probe: " << e.what() << "\n" << ProbeUsage();
    return 2;
  }
  if (a.Command == cmdHelp) {
    out << ProbeUsage();
    return 0;
  }
  try {
    if (a.Command == cmdDiscover) {
      RunDiscover(a, out);
      return 0;
    }
    if (a.Command == cmdPoll) {
      RunPoll(a, out);
      return 0;
    }
    // Every parsed setting is handed to the client whatever the version. get sends all OIDs in one
    // call, and walk uses the single OID the parser allowed.
    snmp::TSnmpClient client;
    client.SetHost(a.Host);
    client.SetPort(a.Port);
    client.SetVersion(a.Version);
    client.SetCommunity(a.Community);
    client.SetTimeout(a.TimeoutMs);
    client.SetRetries(a.Retries);
    client.SetMaxRepetitions(a.MaxRepetitions);
    client.SetUserName(a.UserName);
    client.SetAuthProtocol(a.AuthProtocol);
    client.SetAuthPassword(a.AuthPassword);
    client.SetPrivProtocol(a.PrivProtocol);
    client.SetPrivPassword(a.PrivPassword);
    client.SetContextName(a.ContextName);
    const auto binds = a.Command == cmdGet ? client.Get(a.Oids) : client.Walk(a.Oids.front());
    for (const auto& b : binds) out << FormatBinding(b) << "\n";
    return 0;
  } catch (const std::exception& e) {
    err << "snmp_probe: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace velorin::probe
