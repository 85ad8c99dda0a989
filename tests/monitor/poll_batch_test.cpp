// One poll cycle against a scripted device, without a thread: batching, the re-reading after an
// error status, and how each kind of failure is weighed.
#include "monitor/poll_batch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "monitor/error_text.h"
#include "scripted_device.h"
#include "snmp/snmp_error.h"
#include "snmp/udp_transport.h"

namespace velorin::monitor {
namespace {

using test::ScriptedDevice;
using test::ScriptedRequester;

// Consecutive ifIndexes from firstIfIndex, all with the same counter width.
std::vector<TPollTarget> Targets(int count, bool use64 = true, std::int32_t firstIfIndex = 1) {
  std::vector<TPollTarget> targets;
  for (int i = 0; i < count; ++i) targets.push_back({firstIfIndex + i, use64});
  return targets;
}

struct TCycle {
  std::vector<TPollResult> results;
  std::string error;
};

// The results start as EmptyPollResults gives them, PollCycle fills them in place, and its
// returned text stays empty when the cycle reported no error.
TCycle RunCycle(ScriptedDevice& device, const std::vector<TPollTarget>& targets,
                const std::function<bool()>& stop = [] { return false; }) {
  ScriptedRequester requester(device);
  TCycle cycle{EmptyPollResults(targets), {}};
  cycle.error = PollCycle(requester, targets, cycle.results, stop);
  return cycle;
}

std::vector<bool> ValidFlags(const std::vector<TPollResult>& results) {
  std::vector<bool> flags;
  for (const TPollResult& r : results) flags.push_back(r.Valid);
  return flags;
}

// A read target carries exactly the device's values for its ifIndex and a nonzero Tick.
void ExpectRead(const TPollResult& r) {
  EXPECT_TRUE(r.Valid) << "ifIndex " << r.IfIndex;
  EXPECT_TRUE(r.ErrValid) << "ifIndex " << r.IfIndex;
  EXPECT_EQ(r.InOctets, ScriptedDevice::InOctets(r.IfIndex));
  EXPECT_EQ(r.OutOctets, ScriptedDevice::OutOctets(r.IfIndex));
  EXPECT_EQ(r.InErrors, ScriptedDevice::InErrors(r.IfIndex));
  EXPECT_EQ(r.OutErrors, ScriptedDevice::OutErrors(r.IfIndex));
  EXPECT_EQ(r.OperStatus, ScriptedDevice::OperStatus(r.IfIndex));
  EXPECT_NE(r.Tick, 0);
}

// Unread means every field still equals a default TPollResult with only IfIndex set, the state
// EmptyPollResults leaves.
void ExpectUnread(const TPollResult& r, std::int32_t ifIndex) {
  TPollResult unread;
  unread.IfIndex = ifIndex;
  EXPECT_EQ(r.IfIndex, unread.IfIndex);
  EXPECT_EQ(r.Valid, unread.Valid);
  EXPECT_EQ(r.ErrValid, unread.ErrValid);
  EXPECT_EQ(r.InOctets, unread.InOctets);
  EXPECT_EQ(r.OutOctets, unread.OutOctets);
  EXPECT_EQ(r.InErrors, unread.InErrors);
  EXPECT_EQ(r.OutErrors, unread.OutErrors);
  EXPECT_EQ(r.OperStatus, unread.OperStatus);
  EXPECT_EQ(r.Tick, unread.Tick);
  EXPECT_EQ(r.Time, unread.Time);
}

// Each target gets five objects: in octets, out octets, in errors, out errors and operational
// status. 64-bit targets read the IF-MIB high-capacity octet counters, and 32-bit targets read
// ifInOctets and ifOutOctets. The ifIndex is appended in full, even at the int32 maximum.
TEST(PollOidsTest, FiveObjectsPerTargetInFixedOrder) {
  EXPECT_EQ(PollOids({7, true}),
            (std::vector<std::string>{"1.3.6.1.2.1.31.1.1.1.6.7", "1.3.6.1.2.1.31.1.1.1.10.7", "1.3.6.1.2.1.2.2.1.14.7",
                                      "1.3.6.1.2.1.2.2.1.20.7", "1.3.6.1.2.1.2.2.1.8.7"}));
  EXPECT_EQ(PollOids({2147483647, false}),
            (std::vector<std::string>{"1.3.6.1.2.1.2.2.1.10.2147483647", "1.3.6.1.2.1.2.2.1.16.2147483647",
                                      "1.3.6.1.2.1.2.2.1.14.2147483647", "1.3.6.1.2.1.2.2.1.20.2147483647",
                                      "1.3.6.1.2.1.2.2.1.8.2147483647"}));
}

// Eight targets (40 OIDs) go into one request. For example, 20 targets give 8+8+4 targets, sent as
// 40, 40 and 20 OIDs, and zero targets send nothing.
TEST(PollCycleTest, ReadsInBatchesOfEightInTargetOrder) {
  struct TCase {
    int targets;
    std::vector<std::size_t> requestSizes;
  };
  for (const TCase& c : std::vector<TCase>{{20, {40, 40, 20}}, {9, {40, 5}}, {8, {40}}, {1, {5}}, {0, {}}}) {
    SCOPED_TRACE(c.targets);
    ScriptedDevice device;
    // Even counts (20, 8, 0) use 64-bit counters and odd counts (9, 1) 32-bit ones, so both OID
    // sets are covered.
    const std::vector<TPollTarget> targets = Targets(c.targets, c.targets % 2 == 0, 11);
    const TCycle cycle = RunCycle(device, targets);
    EXPECT_EQ(device.RequestSizes(), c.requestSizes);
    EXPECT_EQ(cycle.error, "");
    ASSERT_EQ(cycle.results.size(), targets.size());
    for (std::size_t k = 0; k < targets.size(); ++k) {
      EXPECT_EQ(cycle.results[k].IfIndex, targets[k].IfIndex);
      ExpectRead(cycle.results[k]);
    }
    // Each batch's OIDs are its targets' own, in order.
    std::vector<std::string> sent;
    for (const auto& request : device.Requests()) sent.insert(sent.end(), request.begin(), request.end());
    std::vector<std::string> expected;
    for (const TPollTarget& t : targets) {
      const auto oids = PollOids(t);
      expected.insert(expected.end(), oids.begin(), oids.end());
    }
    EXPECT_EQ(sent, expected);
  }
}

// The 2 ms pause in each request makes the second batch's Tick later, while the first eight
// targets share the stamps of their single reply.
TEST(PollCycleTest, OneBatchSharesItsTimeStampsAndTheNextBatchHasItsOwn) {
  ScriptedDevice device;
  device.hook = [](std::size_t, const std::vector<std::string>&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  };
  const TCycle cycle = RunCycle(device, Targets(9));
  for (std::size_t k = 1; k < 8; ++k) {
    EXPECT_EQ(cycle.results[k].Tick, cycle.results[0].Tick);
    EXPECT_EQ(cycle.results[k].Time, cycle.results[0].Time);
  }
  EXPECT_GT(cycle.results[8].Tick, cycle.results[0].Tick);
}

// The missing ifIndex 3 makes the 40-OID request fail with an error status, so each of the eight
// targets is asked alone. That gives 8 more requests of 5, and only target 3 stays unread.
TEST(PollCycleTest, ErrorStatusInABatchRereadsItOneByOne) {
  ScriptedDevice device;
  device.missingIfIndexes = {3};
  const TCycle cycle = RunCycle(device, Targets(8));
  EXPECT_EQ(device.RequestSizes(), (std::vector<std::size_t>{40, 5, 5, 5, 5, 5, 5, 5, 5}));
  EXPECT_EQ(cycle.error, "") << "a target missing on its own is no error of the cycle";
  ExpectUnread(cycle.results[2], 3);
  for (std::size_t k : {0, 1, 3, 4, 5, 6, 7}) ExpectRead(cycle.results[k]);
}

// Nine targets put ifIndex 9 alone in the second batch, where an error status cannot be narrowed
// down further, so it is not re-read and its text becomes the cycle's error.
TEST(PollCycleTest, ErrorStatusForASingleTargetBatchIsTheCyclesError) {
  ScriptedDevice device;
  device.missingIfIndexes = {9};
  const TCycle cycle = RunCycle(device, Targets(9));
  EXPECT_EQ(device.RequestSizes(), (std::vector<std::size_t>{40, 5}));
  EXPECT_EQ(cycle.error, snmp::ESnmpError::CreateStatus(2, 1).what());
  ExpectUnread(cycle.results[8], 9);
  for (std::size_t k = 0; k < 8; ++k) ExpectRead(cycle.results[k]);
}

// Absent objects are answered inside a normal reply, so there is one request and no re-read. A
// target is marked invalid only when one of its own octet counters is missing.
TEST(PollCycleTest, NoSuchInstanceLeavesOnlyThatTargetUnread) {
  ScriptedDevice device;
  device.absentOids = {"1.3.6.1.2.1.31.1.1.1.6.2", "1.3.6.1.2.1.31.1.1.1.10.5"};
  const TCycle cycle = RunCycle(device, Targets(5, true));
  EXPECT_EQ(device.RequestCount(), 1u);
  EXPECT_EQ(cycle.error, "");
  EXPECT_EQ(ValidFlags(cycle.results), (std::vector<bool>{true, false, true, true, false}));
  ExpectUnread(cycle.results[1], 2);
}

// A missing error counter clears ErrValid and leaves that counter at 0, while the other error
// counter is still read. A missing status leaves OperStatus at 0 but keeps ErrValid.
TEST(PollCycleTest, MissingErrorOrStatusObjectsStillReadTheCounters) {
  ScriptedDevice device;
  device.absentOids = {"1.3.6.1.2.1.2.2.1.14.1", "1.3.6.1.2.1.2.2.1.20.2", "1.3.6.1.2.1.2.2.1.8.3"};
  const TCycle cycle = RunCycle(device, Targets(3, false));
  for (const TPollResult& r : cycle.results) {
    EXPECT_TRUE(r.Valid);
    EXPECT_EQ(r.InOctets, ScriptedDevice::InOctets(r.IfIndex));
  }
  EXPECT_FALSE(cycle.results[0].ErrValid);
  EXPECT_EQ(cycle.results[0].InErrors, 0u);
  EXPECT_EQ(cycle.results[0].OutErrors, ScriptedDevice::OutErrors(1));
  EXPECT_FALSE(cycle.results[1].ErrValid);
  EXPECT_EQ(cycle.results[1].OperStatus, ScriptedDevice::OperStatus(2));
  EXPECT_TRUE(cycle.results[2].ErrValid);
  EXPECT_EQ(cycle.results[2].OperStatus, 0);
}

// A reply whose binding count differs from the request cannot be matched to targets. Each of the
// 10 targets' two batches is dropped without a re-read or an error, so there are still only two
// requests.
TEST(PollCycleTest, ReplyOfAnotherLengthLeavesTheBatchUnreadWithoutError) {
  ScriptedDevice device;
  device.extraBinding = true;
  const TCycle cycle = RunCycle(device, Targets(10));
  EXPECT_EQ(device.RequestCount(), 2u);
  EXPECT_EQ(cycle.error, "");
  for (const TPollResult& r : cycle.results) ExpectUnread(r, r.IfIndex);
}

// What one failing request does to the cycle: the request that fails, what it throws, which
// requests the cycle makes in all, which targets end up read, and the error text.
struct TFailureCase {
  const char* name;
  // The zero-based count of requests the device has seen when the hook raises.
  std::size_t failingRequest;
  std::function<void()> raise;
  std::vector<std::size_t> requestSizes;
  std::vector<bool> valid;
  std::string error;
};

// A time-out ends the whole cycle. Authentication, transport and other failures leave only their
// batch unread and go on with the next. Messages that are empty, and throws that are not
// std::exception, are reported as kUnknownErrorText.
TEST(PollCycleTest, FailuresOfARequest) {
  const snmp::ESnmpTimeout timeout("Zeitüberschreitung");
  const snmp::ESnmpAuthError auth("Authentifizierung fehlgeschlagen");
  const std::vector<bool> none(20, false);
  std::vector<bool> allButFirstBatch(20, true);
  for (int k = 0; k < 8; ++k) allButFirstBatch[k] = false;
  std::vector<bool> rereadThenAuth(20, true);  // batch 1 re-read: targets 1-2 read, 3 fails, 4-8 skipped
  for (int k = 2; k < 8; ++k) rereadThenAuth[k] = false;
  std::vector<bool> lastBatchUnread(20, true);
  // With 20 targets, the third batch holds targets 17 to 20.
  for (int k = 16; k < 20; ++k) lastBatchUnread[k] = false;
  std::vector<bool> rereadThenTimeout(20, false);
  // A time-out on request 3 (the third single re-read) comes after targets 1 and 2 were read one
  // by one, and nothing after it is sent.
  rereadThenTimeout[0] = rereadThenTimeout[1] = true;

  const std::vector<TFailureCase> cases = {
      {"time-out stops the cycle", 0, [&] { throw timeout; }, {40}, none, timeout.what()},
      {"time-out in the last batch", 2, [&] { throw timeout; }, {40, 40, 20}, lastBatchUnread, timeout.what()},
      {"authentication failure skips one batch", 0, [&] { throw auth; }, {40, 40, 20}, allButFirstBatch, auth.what()},
      {"transport error skips one batch", 0, [] { throw snmp::EUdpError("Netzwerk nicht erreichbar"); },
       {40, 40, 20}, allButFirstBatch, "Netzwerk nicht erreichbar"},
      {"other exception skips one batch", 0, [] { throw std::logic_error("kaputt"); }, {40, 40, 20},
       allButFirstBatch, "kaputt"},
      {"exception without message still reports", 0, [] { throw std::runtime_error(""); }, {40, 40, 20},
       allButFirstBatch, kUnknownErrorText},
      {"exception outside std::exception", 0, [] { throw 42; }, {40, 40, 20}, allButFirstBatch, kUnknownErrorText},
      {"SNMP error with an empty text", 0, [] { throw snmp::ESnmpError(""); }, {40, 40, 20},
       allButFirstBatch, kUnknownErrorText},
      {"authentication failure while re-reading", 3, [&] { throw auth; },
       {40, 5, 5, 5, 40, 20}, rereadThenAuth, auth.what()},
      {"time-out while re-reading", 3, [&] { throw timeout; }, {40, 5, 5, 5}, rereadThenTimeout, timeout.what()},
  };
  for (const TFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDevice device;
    // The two re-read cases use request 3, which falls inside the one-by-one re-read that the
    // error status on request 0 starts.
    const bool rereading = c.failingRequest == 3;
    device.hook = [&](std::size_t request, const std::vector<std::string>&) {
      if (rereading && request == 0) throw snmp::ESnmpError::CreateStatus(5, 1);  // genErr: re-read batch 1
      if (request == c.failingRequest) c.raise();
    };
    const TCycle cycle = RunCycle(device, Targets(20));
    EXPECT_EQ(device.RequestSizes(), c.requestSizes);
    EXPECT_EQ(ValidFlags(cycle.results), c.valid);
    EXPECT_EQ(cycle.error, c.error);
  }
}

// The stop check runs only between batches, so the first request finishes. Stopping is not an
// error, and the other 12 targets simply stay unread.
TEST(PollCycleTest, StopsBetweenBatchesWhenAsked) {
  ScriptedDevice device;
  const TCycle cycle = RunCycle(device, Targets(20), [&device] { return device.RequestCount() >= 1; });
  EXPECT_EQ(device.RequestSizes(), (std::vector<std::size_t>{40}));
  EXPECT_EQ(cycle.error, "");
}

// The program's requester sends OIDs encoded once per plan; OIDs that do not encode fail their
// batch with the client's own error, before anything is sent.
TEST(PollCycleTest, AnIndexWithoutAValidOidIsTheBatchsErrorWithTheProgramsRequester) {
  // Nothing is sent, so the address only has to be a well-formed one.
  TSnmpSettings settings;
  settings.Host = "127.0.0.1";
  settings.Port = 9;
  settings.Version = snmp::snmpV2c;
  settings.TimeoutMs = 5000;
  // Negative indexes give OID text that cannot be encoded, such as the one ending in ".-1".
  const std::vector<TPollTarget> targets{{-1, true}, {-2, false}};
  const TPollPlan plan(targets);
  std::vector<TPollResult> results = EmptyPollResults(targets);
  // Both targets share one batch, so the first OID that does not encode leaves both of them
  // unread.
  const std::string error = PollCycle(*CreateClientRequester(settings), plan, results, [] { return false; });
  EXPECT_EQ(error, "Ungültige OID: \"1.3.6.1.2.1.31.1.1.1.6.-1\"");
  EXPECT_EQ(ValidFlags(results), (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace velorin::monitor
