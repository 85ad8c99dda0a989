#pragma once
// A pretend SNMP device for the polling code: answers GETs of interface objects the way an agent
// would, from a fixed rule, and records every request. The hook runs before each answer and may
// throw (a time-out, an error status) or block (a slow device).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "monitor/poll_requester.h"

namespace velorin::monitor::test {

class ScriptedDevice {
 public:
  // Interfaces the device does not have. With errorStatusForMissing (a version-1 agent) a GET naming
  // one fails with noSuchName and the index of its first such binding; otherwise (version 2c)
  // their bindings are noSuchInstance.
  std::set<std::int32_t> missingIfIndexes;
  bool errorStatusForMissing = true;
  // Whole OIDs answered with noSuchInstance.
  std::set<std::string> absentOids;
  // Replies carry one binding more than asked for.
  bool extraBinding = false;
  // Called with the request's number (from 0) and OIDs before the answer is built.
  std::function<void(std::size_t request, const std::vector<std::string>& oids)> hook;

  // The values the device reports.
  static std::uint64_t InOctets(std::int32_t ifIndex) { return 1000u * static_cast<std::uint64_t>(ifIndex) + 10u; }
  static std::uint64_t OutOctets(std::int32_t ifIndex) { return 1000u * static_cast<std::uint64_t>(ifIndex) + 20u; }
  static std::uint64_t InErrors(std::int32_t ifIndex) { return static_cast<std::uint64_t>(ifIndex) + 3u; }
  static std::uint64_t OutErrors(std::int32_t ifIndex) { return static_cast<std::uint64_t>(ifIndex) + 4u; }
  static std::int32_t OperStatus(std::int32_t ifIndex) { return ifIndex % 7 + 1; }

  std::vector<snmp::TSnmpVarBind> Answer(const std::vector<std::string>& oids);

  // Thread-safe: the OIDs of every request so far, in order.
  std::vector<std::vector<std::string>> Requests() const;
  std::size_t RequestCount() const;
  // Number of OIDs in each request so far.
  std::vector<std::size_t> RequestSizes() const;

  // A factory for TPollThread whose requesters all talk to this device; counts what it made.
  TPollRequesterFactory Factory();
  int RequestersMade() const;

 private:
  snmp::TSnmpVarBind Binding(const std::string& oid) const;

  mutable std::mutex FMutex;
  std::vector<std::vector<std::string>> FRequests;
  int FRequestersMade = 0;
};

// A requester of its own device.
class ScriptedRequester final : public IPollRequester {
 public:
  explicit ScriptedRequester(ScriptedDevice& device) : FDevice(device) {}
  std::vector<snmp::TSnmpVarBind> Get(const std::vector<std::string>& Oids) override { return FDevice.Answer(Oids); }

 private:
  ScriptedDevice& FDevice;
};

}  // namespace velorin::monitor::test
