// Closing the window and stopping a measurement while a request waits on a paused snmpd: the work
// ends at once instead of after the agent's time-out, with the largest time-out and retries the
// options allow (six half-minute attempts), so a wait that runs its course cannot pass unnoticed.

#include "app/window/main_window.h"
#include "tests/app/support/main_window_driver.h"

#include "snmpd_fixture.h"
#include "udp_queue.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace velorin::app {
namespace {

using namespace std::chrono_literals;

constexpr int kLongTimeoutMs = 30000;
constexpr int kMostRetries = 5;
// Far below a single time-out, however busy the machine.
constexpr auto kPromptly = 10s;

// The threads of this process right now.
int LiveThreadCount() {
  return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

class MainWindowClosingTest : public testing::MainWindowDriver {
 protected:
  // Runs the event loop until a request waits in the paused agent's socket.
  bool WaitForWaitingRequest(const velorin::test::SnmpdFixture& agent) {
    return QTest::qWaitFor([&] { return velorin::test::QueuedUdpBytes(agent.Port()) > 0; }, testing::kWindowWaitMs);
  }
};

TEST_F(MainWindowClosingTest, ClosingDuringALoadOnASilentAgentEndsEverythingAtOnceAfterSaving) {
  WriteOptions(kLongTimeoutMs, kMostRetries);
  velorin::test::SnmpdFixture agent;
  Open();
  TypeConnection(agent, "public");
  agent.Pause();
  Click("Interfaces laden");
  ASSERT_TRUE(WaitForWaitingRequest(agent));

  const auto start = std::chrono::steady_clock::now();
  window_.reset();
  tasks_.WaitForDone();  // the load's pool task has ended
  const auto took = std::chrono::steady_clock::now() - start;
  agent.Resume();
  EXPECT_LT(took, kPromptly);
  EXPECT_TRUE(testing::ReadBytes(IniPath()).contains("Host=" + QByteArray::fromStdString(agent.Host()) + "\n"));
  EXPECT_EQ(pump_.Queue().PendingCount(), 0u);
  EXPECT_TRUE(messages_.Texts.isEmpty());  // a cancelled load is no failure to report
}

TEST_F(MainWindowClosingTest, StopDuringABlockedPollRequestEndsTheMeasurementsThreadAtOnce) {
  WriteOptions(kLongTimeoutMs, kMostRetries);
  velorin::test::SnmpdFixture agent;
  Open();
  TypeConnection(agent, "public");
  Choose("1 s");
  Click("Start");
  ASSERT_TRUE(WaitForStatus([](const QString& s) { return s.startsWith(QStringLiteral("Letzte Abfrage: ")); }))
      << Status().toStdString();
  const int measuring = LiveThreadCount();

  agent.Pause();
  ASSERT_TRUE(WaitForWaitingRequest(agent));  // the next cycle's GET waits for its reply
  Click("Stop");
  EXPECT_EQ(Status(), QStringLiteral("Messung gestoppt."));
  // The stopped thread stays in the window's care, but its run has ended: its thread is gone.
  const int limitMs = static_cast<int>(std::chrono::milliseconds(kPromptly).count());
  EXPECT_TRUE(QTest::qWaitFor([&] { return LiveThreadCount() < measuring; }, limitMs))
      << LiveThreadCount() << " threads, " << measuring << " while measuring";
  agent.Resume();
  EXPECT_TRUE(messages_.Texts.isEmpty());
  EXPECT_TRUE(command_errors_.Texts.isEmpty());
}

}  // namespace
}  // namespace velorin::app
