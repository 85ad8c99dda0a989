// End-to-end SNMPv3 requests: sequential GETs of 40 objects at authPriv (SHA-256, AES-128) against
// one Net-SNMP agent, with our client and with Net-SNMP's own library (libnetsnmp, the code behind
// snmpget) in the same run. Both sessions are established first (engine discovered, keys derived),
// so each iteration is one request: build, encrypt, authenticate, send, wait for the agent,
// verify, decrypt, decode.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "best_time_reporter.h"
#include "netsnmp_session.h"
#include "snmp/client.h"
#include "snmpd_fixture.h"

namespace {

using velorin::snmp::TSnmpClient;
using velorin::bench::NetSnmpOids;
using velorin::bench::TNetSnmpOid;
using velorin::bench::TNetSnmpSession;
using velorin::test::SnmpdFixture;

constexpr std::size_t kObjects = 40;
const std::string kUserAuth = "SHA-256";
const std::string kUserPriv = "AES";

std::unique_ptr<TSnmpClient> OurClient(const SnmpdFixture& agent) {
  auto client = std::make_unique<TSnmpClient>();
  client->SetHost(agent.Host());
  client->SetPort(agent.Port());
  client->SetVersion(velorin::snmp::snmpV3);
  client->SetTimeout(5000);
  client->SetRetries(1);
  client->SetUserName(velorin::test::UserNameFor(kUserAuth, kUserPriv));
  client->SetAuthProtocol(velorin::snmp::authSHA256);
  client->SetAuthPassword(velorin::test::kAuthPassword);
  client->SetPrivProtocol(velorin::snmp::privAES128);
  client->SetPrivPassword(velorin::test::kPrivPassword);
  return client;
}

// The first 40 objects of the interface table, then of the system group.
std::vector<std::string> FortyObjects(TSnmpClient& client) {
  std::vector<std::string> oids;
  for (const char* root : {"1.3.6.1.2.1.2.2", "1.3.6.1.2.1.1"})
    for (const auto& bind : client.Walk(root))
      if (oids.size() < kObjects) oids.push_back(bind.Oid);
  if (oids.size() < kObjects) throw std::runtime_error("the agent has fewer than 40 objects to read");
  return oids;
}

void Ku(const char* password, netsnmp_session& s, u_char* key, size_t& keyLength) {
  keyLength = USM_AUTH_KU_LEN;
  if (generate_Ku(s.securityAuthProto, s.securityAuthProtoLen, reinterpret_cast<const u_char*>(password),
                  std::strlen(password), key, &keyLength) != SNMPERR_SUCCESS)
    throw std::runtime_error("generate_Ku failed");
}

// A Net-SNMP single session (snmp_sess_*) with the same user and protocols.
TNetSnmpSession NetSnmpV3Session(const SnmpdFixture& agent) {
  netsnmp_session s;
  snmp_sess_init(&s);
  std::string peer = agent.Target();
  std::string user = velorin::test::UserNameFor(kUserAuth, kUserPriv);
  s.peername = peer.data();
  s.version = SNMP_VERSION_3;
  s.securityName = user.data();
  s.securityNameLen = user.size();
  s.securityLevel = SNMP_SEC_LEVEL_AUTHPRIV;
  s.securityAuthProto = usmHMAC192SHA256AuthProtocol;
  s.securityAuthProtoLen = OID_LENGTH(usmHMAC192SHA256AuthProtocol);
  s.securityPrivProto = usmAESPrivProtocol;
  s.securityPrivProtoLen = OID_LENGTH(usmAESPrivProtocol);
  s.timeout = 5'000'000;  // microseconds
  s.retries = 1;
  Ku(velorin::test::kAuthPassword, s, s.securityAuthKey, s.securityAuthKeyLen);
  Ku(velorin::test::kPrivPassword, s, s.securityPrivKey, s.securityPrivKeyLen);
  return TNetSnmpSession(s);
}

struct TSetup {
  TSnmpClient* Ours;
  TNetSnmpSession* NetSnmp;
  std::vector<std::string> Oids;
  std::vector<TNetSnmpOid> NetSnmpOids;
};

void Velorin(benchmark::State& state, TSetup* setup) {
  for (auto _ : state) benchmark::DoNotOptimize(setup->Ours->Get(setup->Oids));
}

void NetSnmp(benchmark::State& state, TSetup* setup) {
  for (auto _ : state) setup->NetSnmp->Get(setup->NetSnmpOids);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const velorin::bench::TNetSnmpLibrary library("velorin_bench");

  velorin::test::SnmpdOptions options;
  options.users = {velorin::test::MakeUser(kUserAuth, kUserPriv)};
  SnmpdFixture agent(options);  // started on this thread, which it belongs to

  auto ours = OurClient(agent);
  TNetSnmpSession netSnmp = NetSnmpV3Session(agent);
  TSetup setup{ours.get(), &netSnmp, FortyObjects(*ours), {}};
  setup.NetSnmpOids = NetSnmpOids(setup.Oids);
  ours->Get(setup.Oids);  // both established before timing
  netSnmp.Get(setup.NetSnmpOids);

  benchmark::RegisterBenchmark("V3Get40/Velorin", Velorin, &setup)->Unit(benchmark::kMicrosecond)->UseRealTime();
  benchmark::RegisterBenchmark("V3Get40/NetSnmp", NetSnmp, &setup)->Unit(benchmark::kMicrosecond)->UseRealTime();
  velorin::bench::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  if (const auto ratio = reporter.Ratio("V3Get40/Velorin", "V3Get40/NetSnmp"))
    std::printf("\nSNMPv3 GET of 40 objects, authPriv SHA-256/AES-128, Velorin / Net-SNMP library (best wall time): %.2f\n",
                *ratio);
  if (const auto ratio = reporter.MedianCpuRatio("V3Get40/Velorin", "V3Get40/NetSnmp"))
    std::printf("SNMPv3 GET of 40 objects, authPriv SHA-256/AES-128, Velorin / Net-SNMP library (median CPU time): %.2f\n",
                *ratio);
  benchmark::Shutdown();
  return 0;
}
