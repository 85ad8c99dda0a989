#pragma once
// Polling a real Net-SNMP agent in tests: settings for a fixture's agent, its interfaces as poll
// targets, and a measurement run for a number of cycles with the test as the main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "monitor/main_thread_queue.h"
#include "monitor/mib_oids.h"
#include "monitor/poll_thread.h"
#include "monitor/snmp_settings.h"
#include "queue_pump.h"
#include "snmp/ber.h"
#include "snmpd_fixture.h"

namespace velorin::monitor::test {

inline TSnmpSettings AgentSettings(const velorin::test::SnmpdFixture& agent, snmp::TSnmpVersion version,
                                   std::int32_t timeoutMs = 10000, std::int32_t retries = 1) {
  TSnmpSettings s;
  s.Host = agent.Host();
  s.Port = agent.Port();
  s.Community = "public";
  s.Version = version;
  s.TimeoutMs = timeoutMs;
  s.Retries = retries;
  return s;
}

struct TAgentInterface {
  std::string Name;  // ifDescr
  TPollTarget Target;
};

// Every interface the agent lists, in ifIndex order; Use64 where ifHCInOctets is a Counter64
// (never with version 1).
inline std::vector<TAgentInterface> AgentInterfaces(const TSnmpSettings& settings) {
  const auto client = CreateClient(settings);
  std::map<std::int32_t, TAgentInterface> byIndex;
  for (const snmp::TSnmpVarBind& b : client->Walk(kIfDescr)) {
    const auto index = static_cast<std::int32_t>(std::stol(b.Oid.substr(b.Oid.rfind('.') + 1)));
    byIndex[index] = {b.StrValue, {index, false}};
  }
  if (settings.Version != snmp::snmpV1) {
    for (const snmp::TSnmpVarBind& b : client->Walk(kIfHCInOctets)) {
      const auto index = static_cast<std::int32_t>(std::stol(b.Oid.substr(b.Oid.rfind('.') + 1)));
      if (b.ValueType == snmp::TagCounter64 && byIndex.count(index) != 0) byIndex[index].Target.Use64 = true;
    }
  }
  std::vector<TAgentInterface> out;
  for (auto& [index, entry] : byIndex) out.push_back(entry);
  return out;
}

struct TPollRun {
  std::vector<std::vector<TPollResult>> results;
  std::vector<std::string> errors;
  std::chrono::steady_clock::duration firstDelivery{};  // from the thread's creation
};

// A measurement of `cycles` deliveries (the thread is freed before it returns).
inline TPollRun PollAgent(const TSnmpSettings& settings, const std::vector<TPollTarget>& targets, int cycles,
                          std::int32_t intervalMs = 60000) {
  TPollRun run;
  MainThreadQueue queue;
  const auto start = std::chrono::steady_clock::now();
  TPollDataEvent receive = [&run, start](std::vector<TPollResult> r, const std::string& error) {
    if (run.results.empty()) run.firstDelivery = std::chrono::steady_clock::now() - start;
    run.results.push_back(std::move(r));
    run.errors.push_back(error);
  };
  TPollThread thread(settings, targets, intervalMs, receive, queue);
  PumpUntil(queue, [&] { return static_cast<int>(run.results.size()) >= cycles; }, std::chrono::seconds(60));
  return run;
}

}  // namespace velorin::monitor::test
