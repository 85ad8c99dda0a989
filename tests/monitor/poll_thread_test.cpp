// The polling thread against a scripted device, with the test playing the main thread's queue.
#include "monitor/poll_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "monitor/error_text.h"
#include "queue_pump.h"
#include "scripted_device.h"
#include "snmp/snmp_error.h"

namespace velorin::monitor {
namespace {

using namespace std::chrono_literals;
using test::PumpUntil;
using test::ScriptedDevice;
using test::WaitUntil;

// One minute between cycles, so a test sees only the first cycle before it terminates or destroys
// the thread.
constexpr std::int32_t kLongIntervalMs = 60000;

// Targets get ifIndexes 1..count, and the second field alternates starting with true for ifIndex
// 1, so both kinds of target are polled.
std::vector<TPollTarget> Targets(int count) {
  std::vector<TPollTarget> targets;
  for (int i = 0; i < count; ++i) targets.push_back({i + 1, i % 2 == 0});
  return targets;
}

// What the main thread received.
struct TDeliveries {
  // One entry per delivered cycle, in arrival order; errors[k] belongs to results[k].
  std::vector<std::vector<TPollResult>> results;
  std::vector<std::string> errors;

  // The lambda captures this, so the TDeliveries must outlive the thread and every delivery still
  // queued; it runs only when the test pumps the queue.
  TPollDataEvent Receiver() {
    return [this](std::vector<TPollResult> r, const std::string& error) {
      results.push_back(std::move(r));
      errors.push_back(error);
    };
  }
  std::size_t Count() const { return results.size(); }
};

// A device that holds one request until released, to act while the thread is inside it.
class Gate {
 public:
  // Called from the device hook on the polling thread: it marks the request as entered, wakes
  // WaitEntered and blocks until Open.
  void Hold() {
    std::unique_lock lock(FMutex);
    FEntered = true;
    FChanged.notify_all();
    FChanged.wait(lock, [this] { return FOpen; });
  }
  // Returns false after 30 s without a Hold, so an ASSERT fails instead of the test hanging.
  bool WaitEntered() {
    std::unique_lock lock(FMutex);
    return FChanged.wait_for(lock, 30s, [this] { return FEntered; });
  }
  void Open() {
    const std::lock_guard lock(FMutex);
    FOpen = true;
    FChanged.notify_all();
  }

 private:
  std::mutex FMutex;
  std::condition_variable FChanged;
  bool FEntered = false;
  bool FOpen = false;
};

// Values below 500, negatives included, become 500; larger ones are kept.
TEST(PollIntervalTest, RaisedToHalfASecond) {
  EXPECT_EQ(PollIntervalMs(200), 500);
  EXPECT_EQ(PollIntervalMs(-1), 500);
  EXPECT_EQ(PollIntervalMs(500), 500);
  EXPECT_EQ(PollIntervalMs(1000), 1000);
}

// The wait is interval minus elapsed, but never below 50: 5000 - 1200 = 3800, 5000 - 4980 = 20
// becomes 50, an overrun of 9000 gives 50, and 500 - 449 = 51 stays just above the floor.
TEST(PollIntervalTest, WaitsForTheRestOfTheIntervalButAtLeastFiftyMs) {
  struct TCase {
    std::int32_t interval;
    std::int64_t elapsed;
    std::int32_t wait;
  };
  for (const TCase& c : std::vector<TCase>{
           {5000, 0, 5000}, {5000, 1200, 3800}, {5000, 4950, 50}, {5000, 4980, 50}, {5000, 9000, 50}, {500, 449, 51}}) {
    EXPECT_EQ(PollWaitMs(c.interval, c.elapsed), c.wait) << c.interval << " " << c.elapsed;
  }
}

// Each target costs five OIDs, so batches of 8, 8 and 4 targets send 40, 40 and 20 OIDs; the block
// destroys the thread before the device's record is checked.
TEST(PollThreadTest, ACycleReadsTwentyTargetsInBatchesOfEightEightAndFour) {
  ScriptedDevice device;
  MainThreadQueue queue;
  TDeliveries got;
  const std::vector<TPollTarget> targets = Targets(20);
  {
    TPollThread thread({}, targets, kLongIntervalMs, got.Receiver(), queue, device.Factory());
    ASSERT_TRUE(PumpUntil(queue, [&] { return got.Count() == 1; }));
  }
  EXPECT_EQ(device.RequestSizes(), (std::vector<std::size_t>{40, 40, 20}));
  EXPECT_EQ(got.errors[0], "");
  ASSERT_EQ(got.results[0].size(), 20u);
  for (std::size_t k = 0; k < 20; ++k) {
    EXPECT_EQ(got.results[0][k].IfIndex, targets[k].IfIndex);
    EXPECT_TRUE(got.results[0][k].Valid);
    EXPECT_EQ(got.results[0][k].InOctets, ScriptedDevice::InOctets(targets[k].IfIndex));
  }
}

// Interval 100 is raised to 500; three targets fit one batch, so requests equal cycles, and
// differing ticks show the second and third cycles were not reused readings.
TEST(PollThreadTest, KeepsOneRequesterAndReadsEveryCycleAfresh) {
  ScriptedDevice device;
  MainThreadQueue queue;
  TDeliveries got;
  {
    TPollThread thread({}, Targets(3), 100, got.Receiver(), queue, device.Factory());
    ASSERT_TRUE(PumpUntil(queue, [&] { return got.Count() == 3; }));
  }
  EXPECT_EQ(device.RequestersMade(), 1);
  EXPECT_EQ(device.RequestCount(), got.Count());
  EXPECT_NE(got.results[1][0].Tick, got.results[2][0].Tick);
}

// The thread copied the targets at construction, so changing or clearing the caller's vector
// afterwards does not reach the poll.
TEST(PollThreadTest, WorksOnItsOwnCopyOfTheTargets) {
  ScriptedDevice device;
  MainThreadQueue queue;
  TDeliveries got;
  std::vector<TPollTarget> targets = Targets(2);
  TPollThread thread({}, targets, kLongIntervalMs, got.Receiver(), queue, device.Factory());
  targets[0].IfIndex = 99;
  targets.clear();
  ASSERT_TRUE(PumpUntil(queue, [&] { return got.Count() == 1; }));
  ASSERT_EQ(got.results[0].size(), 2u);
  EXPECT_EQ(got.results[0][0].IfIndex, 1);
}

// The hook stamps each request; the gap between two cycle starts is the whole interval because the
// wait covers only its rest, and 450 ms leaves slack below 500.
TEST(PollThreadTest, AnIntervalBelowTheFloorIsRaised) {
  ScriptedDevice device;
  std::mutex mutex;
  std::vector<std::chrono::steady_clock::time_point> asked;
  device.hook = [&](std::size_t, const std::vector<std::string>&) {
    const std::lock_guard lock(mutex);
    asked.push_back(std::chrono::steady_clock::now());
  };
  MainThreadQueue queue;
  TDeliveries got;
  {
    TPollThread thread({}, Targets(1), 100, got.Receiver(), queue, device.Factory());
    EXPECT_EQ(thread.IntervalMs(), 500);
    ASSERT_TRUE(PumpUntil(queue, [&] { return got.Count() >= 2; }));
  }
  // A lower bound only: a wait never ends early, however slow the machine.
  EXPECT_GE(asked[1] - asked[0], 450ms);
}

// Twenty targets take three requests in the first cycle; three requests after termination and one
// delivery after RunPending show no second cycle started.
TEST(PollThreadTest, TerminationEndsTheWaitAtOnceWithoutAnotherCycle) {
  ScriptedDevice device;
  MainThreadQueue queue;
  TDeliveries got;
  auto thread = std::make_unique<TPollThread>(TSnmpSettings{}, Targets(20), kLongIntervalMs, got.Receiver(), queue,
                                              device.Factory());
  ASSERT_TRUE(PumpUntil(queue, [&] { return got.Count() == 1; }));
  EXPECT_FALSE(thread->Finished());
  thread->Terminate();
  // Liveness, not speed: the thread sleeps for a minute unless the request wakes it.
  EXPECT_TRUE(WaitUntil([&] { return thread->Finished(); }, 20s));
  const auto start = std::chrono::steady_clock::now();
  thread.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  queue.RunPending();
  EXPECT_EQ(got.Count(), 1u);
  EXPECT_EQ(device.RequestCount(), 3u);
}

// The destructor must wake the minute-long wait rather than sit it out.
TEST(PollThreadTest, DestroyingAWaitingThreadReturnsPromptly) {
  ScriptedDevice device;
  MainThreadQueue queue;
  TDeliveries got;
  auto thread = std::make_unique<TPollThread>(TSnmpSettings{}, Targets(1), kLongIntervalMs, got.Receiver(), queue,
                                              device.Factory());
  ASSERT_TRUE(PumpUntil(queue, [&] { return got.Count() == 1; }));
  const auto start = std::chrono::steady_clock::now();
  thread.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
}

// The first request is held open while Terminate is called; the thread stays unfinished until the
// request returns, then posts nothing and sends no further batch.
TEST(PollThreadTest, TerminationDuringARequestCompletesItButPostsNothing) {
  ScriptedDevice device;
  Gate gate;
  device.hook = [&gate](std::size_t request, const std::vector<std::string>&) {
    if (request == 0) gate.Hold();
  };
  MainThreadQueue queue;
  TDeliveries got;
  TPollThread thread({}, Targets(20), kLongIntervalMs, got.Receiver(), queue, device.Factory());
  ASSERT_TRUE(gate.WaitEntered());
  thread.Terminate();
  EXPECT_FALSE(thread.Finished()) << "no request is cancelled";
  gate.Open();
  ASSERT_TRUE(WaitUntil([&] { return thread.Finished(); }));
  EXPECT_EQ(queue.PendingCount(), 0u);
  EXPECT_EQ(device.RequestCount(), 1u) << "no batch after the termination request";
}

// ifIndex 4 fails the first 40-OID batch, which is then reread one target at a time with 5 OIDs
// each; termination during the second single read still lets all eight finish, but nothing is
// posted.
TEST(PollThreadTest, TerminationDuringTheRereadingFinishesTheBatchFirst) {
  ScriptedDevice device;
  device.missingIfIndexes = {4};
  Gate gate;
  device.hook = [&gate](std::size_t request, const std::vector<std::string>&) {
    if (request == 2) gate.Hold();  // the second single-target request of the first batch
  };
  MainThreadQueue queue;
  TDeliveries got;
  TPollThread thread({}, Targets(20), kLongIntervalMs, got.Receiver(), queue, device.Factory());
  ASSERT_TRUE(gate.WaitEntered());
  thread.Terminate();
  gate.Open();
  ASSERT_TRUE(WaitUntil([&] { return thread.Finished(); }));
  EXPECT_EQ(device.RequestSizes(), (std::vector<std::size_t>{40, 5, 5, 5, 5, 5, 5, 5, 5}));
  EXPECT_EQ(queue.PendingCount(), 0u);
}

// Both threads share one queue and each posts one delivery; destroying one must remove only its
// own entry, so RunPending runs just the survivor's.
TEST(PollThreadTest, DestroyingTheThreadDropsItsQueuedDeliveries) {
  ScriptedDevice device;
  MainThreadQueue queue;
  TDeliveries got;
  TDeliveries other;
  ScriptedDevice otherDevice;
  TPollThread survivor({}, Targets(1), kLongIntervalMs, other.Receiver(), queue, otherDevice.Factory());
  auto thread = std::make_unique<TPollThread>(TSnmpSettings{}, Targets(2), kLongIntervalMs, got.Receiver(), queue,
                                              device.Factory());
  ASSERT_TRUE(WaitUntil([&] { return queue.PendingCount() == 2; }));
  thread.reset();
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_EQ(got.Count(), 0u) << "a delivery of a freed thread ran";
  EXPECT_EQ(other.Count(), 1u);
}

// With no targets a cycle still delivers an empty result list and empty error, every raised 500
// ms, without any request.
TEST(PollThreadTest, AnEmptyTargetListPostsEmptyCycles) {
  ScriptedDevice device;
  MainThreadQueue queue;
  TDeliveries got;
  {
    TPollThread thread({}, {}, 100, got.Receiver(), queue, device.Factory());
    ASSERT_TRUE(PumpUntil(queue, [&] { return got.Count() == 2; }));
  }
  EXPECT_TRUE(got.results[0].empty());
  EXPECT_EQ(got.errors[0], "");
  EXPECT_EQ(device.RequestCount(), 0u);
}

// Every request throws a time-out; each cycle still delivers all targets as invalid with the
// time-out text, and stops after the first failed batch instead of trying all three.
TEST(PollThreadTest, ADeviceThatNeverAnswersStillDeliversEveryCycle) {
  ScriptedDevice device;
  device.hook = [](std::size_t, const std::vector<std::string>&) { throw snmp::ESnmpTimeout("Zeitüberschreitung"); };
  MainThreadQueue queue;
  TDeliveries got;
  {
    TPollThread thread({}, Targets(20), 100, got.Receiver(), queue, device.Factory());
    ASSERT_TRUE(PumpUntil(queue, [&] { return got.Count() == 2; }));
  }
  for (std::size_t c = 0; c < 2; ++c) {
    EXPECT_EQ(got.errors[c], "Zeitüberschreitung");
    for (const TPollResult& r : got.results[c]) EXPECT_FALSE(r.Valid);
  }
  EXPECT_EQ(device.RequestCount(), got.Count()) << "one request per cycle: the first time-out ends it";
}

// A requester that cannot be made is reported in each cycle's delivery, and the next cycle tries
// again; the thread never dies of it.
TEST(PollThreadTest, AFailureToCreateTheClientIsDeliveredAndRetried) {
  // raise is what the factory's first call does before returning null; error is the text expected
  // in the first cycle's delivery.
  struct TCase {
    const char* name;
    std::function<void()> raise;
    std::string error;
  };
  // An empty message and a non-std exception both fall back to kUnknownErrorText, as does a
  // factory that simply returns null.
  const std::vector<TCase> cases = {
      {"std exception", [] { throw std::runtime_error("Kein Socket"); }, "Kein Socket"},
      {"empty message", [] { throw std::runtime_error(""); }, kUnknownErrorText},
      {"no std exception", [] { throw 7; }, kUnknownErrorText},
      {"no requester", [] {}, kUnknownErrorText},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDevice device;
    int attempts = 0;
    TPollRequesterFactory working = device.Factory();
    // Only the first call fails; attempts counts calls, so the second cycle gets a working
    // requester from the same device.
    TPollRequesterFactory factory = [&](const TSnmpSettings& settings) -> std::unique_ptr<IPollRequester> {
      if (++attempts == 1) {
        c.raise();
        return nullptr;
      }
      return working(settings);
    };
    MainThreadQueue queue;
    TDeliveries got;
    {
      TPollThread thread({}, Targets(2), 100, got.Receiver(), queue, factory);
      ASSERT_TRUE(PumpUntil(queue, [&] { return got.Count() == 2; }));
    }
    // The failed cycle still lists every target, invalid but with its IfIndex kept.
    EXPECT_EQ(got.errors[0], c.error);
    ASSERT_EQ(got.results[0].size(), 2u);
    EXPECT_FALSE(got.results[0][0].Valid);
    EXPECT_EQ(got.results[0][1].IfIndex, 2);
    EXPECT_EQ(got.errors[1], "");
    EXPECT_TRUE(got.results[1][0].Valid);
  }
}

// With a null receiver the thread still polls but queues nothing.
TEST(PollThreadTest, WithoutAReceiverNothingIsPosted) {
  ScriptedDevice device;
  MainThreadQueue queue;
  {
    TPollThread thread({}, Targets(1), 100, nullptr, queue, device.Factory());
    // One target means one request per cycle, so a second request proves the first cycle's
    // delivery point has passed.
    ASSERT_TRUE(WaitUntil([&] { return device.RequestCount() >= 2; }));  // the first cycle is over
  }
  EXPECT_EQ(queue.PendingCount(), 0u);
}

}  // namespace
}  // namespace velorin::monitor
