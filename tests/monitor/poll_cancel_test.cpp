// Stopping a measurement while its request waits on a device that never answers: with the program's
// own client, the termination request ends the wait at once and nothing more is sent or delivered.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "fake_agent.h"
#include "monitor/poll_thread.h"
#include "queue_pump.h"

namespace velorin::monitor {
namespace {

using namespace std::chrono_literals;
using test::WaitUntil;

TEST(PollCancelTest, TerminationEndsAWaitingRequestAtOnce) {
  velorin::test::TFakeAgent agent(nullptr);  // never answers
  TSnmpSettings settings;
  settings.Host = "127.0.0.1";
  settings.Port = agent.Port();
  settings.Community = "public";
  settings.Version = snmp::snmpV2c;
  // Left to run its course, the first batch would keep the thread for six minutes.
  settings.TimeoutMs = 60000;
  settings.Retries = 5;
  MainThreadQueue queue;
  int delivered = 0;
  const std::vector<TPollTarget> targets = {{1, false}, {2, true}};
  TPollThread thread(settings, targets, 1000, [&delivered](std::vector<TPollResult>, const std::string&) {
    ++delivered;
  }, queue);

  ASSERT_TRUE(WaitUntil([&] { return agent.ReceivedCount() == 1; }));  // the first GET waits for its reply
  thread.Terminate();
  // Liveness: far below the first time-out, however slow the machine.
  EXPECT_TRUE(WaitUntil([&] { return thread.Finished(); }, 20s));
  EXPECT_EQ(agent.ReceivedCount(), 1) << "no retry after the termination request";
  queue.RunPending();
  EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace velorin::monitor
