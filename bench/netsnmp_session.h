#pragma once
// Net-SNMP's C library (libnetsnmp, the code behind snmpget) as the reference the end-to-end
// benchmarks measure our client against: the library set up for a benchmark process, one single
// session (snmp_sess_*) and its synchronous GET.

// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
// clang-format on

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "snmp/oid.h"
#include "temp_dir.h"

namespace velorin::bench {

using TNetSnmpOid = std::vector<oid>;

// The library for the life of a benchmark's main(): it reads no configuration or MIB files and
// keeps its state in a private place.
class TNetSnmpLibrary {
 public:
  explicit TNetSnmpLibrary(const char* appName) : FAppName(appName), FDir("velorin-netsnmp") {
    ::setenv("MIBS", "", 1);
    ::setenv("SNMPCONFPATH", FDir.Path().c_str(), 1);
    ::setenv("SNMP_PERSISTENT_DIR", FDir.Path().c_str(), 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    init_snmp(FAppName);
  }
  ~TNetSnmpLibrary() { snmp_shutdown(FAppName); }
  TNetSnmpLibrary(const TNetSnmpLibrary&) = delete;
  TNetSnmpLibrary& operator=(const TNetSnmpLibrary&) = delete;

 private:
  const char* FAppName;
  velorin::test::TempDir FDir;
};

// One open single session; Get throws unless the agent answers without an error status.
class TNetSnmpSession {
 public:
  // settings: from snmp_sess_init, filled in by the caller; snmp_sess_open copies what it keeps.
  explicit TNetSnmpSession(netsnmp_session& settings) : FSession(snmp_sess_open(&settings)) {
    if (!FSession) throw std::runtime_error("snmp_sess_open failed");
  }
  ~TNetSnmpSession() { snmp_sess_close(FSession); }
  TNetSnmpSession(const TNetSnmpSession&) = delete;
  TNetSnmpSession& operator=(const TNetSnmpSession&) = delete;

  // A v2c session to target ("udp:HOST:PORT") with the given community.
  static TNetSnmpSession V2c(const std::string& target, const std::string& community, long timeoutUs, int retries) {
    netsnmp_session s;
    snmp_sess_init(&s);
    std::string peer = target;
    std::string name = community;
    s.peername = peer.data();
    s.version = SNMP_VERSION_2c;
    s.community = reinterpret_cast<u_char*>(name.data());
    s.community_len = name.size();
    s.timeout = timeoutUs;
    s.retries = retries;
    return TNetSnmpSession(s);
  }

  void Get(const std::vector<TNetSnmpOid>& oids) {
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
    for (const TNetSnmpOid& name : oids) snmp_add_null_var(pdu, name.data(), name.size());
    netsnmp_pdu* response = nullptr;
    const int status = snmp_sess_synch_response(FSession, pdu, &response);  // frees pdu
    const bool ok = status == STAT_SUCCESS && response && response->errstat == SNMP_ERR_NOERROR;
    if (response) snmp_free_pdu(response);
    if (!ok) throw std::runtime_error("Net-SNMP GET failed");
  }

 private:
  void* FSession;
};

// Dotted OIDs in the library's form.
inline std::vector<TNetSnmpOid> NetSnmpOids(const std::vector<std::string>& texts) {
  std::vector<TNetSnmpOid> out;
  out.reserve(texts.size());
  for (const std::string& text : texts) {
    TNetSnmpOid arcs;
    for (std::uint32_t arc : velorin::snmp::ParseOid(text)) arcs.push_back(arc);
    out.push_back(std::move(arcs));
  }
  return out;
}

}  // namespace velorin::bench
