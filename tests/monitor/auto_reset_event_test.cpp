/*
 * Exercises AutoResetEvent through Set and WaitFor. A signal set with no waiter is kept until one
 * wait consumes it, and repeated sets collapse into that one signal. A set from another thread
 * ends a waiting call, and an unsignalled wait returns false only after its whole timeout has
 * passed.
 */
#include "monitor/auto_reset_event.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace velorin::monitor {
namespace {

using namespace std::chrono_literals;

TEST(AutoResetEventTest, ASignalWithoutWaiterIsKeptForOneWait) {
  AutoResetEvent event;
  EXPECT_FALSE(event.WaitFor(1ms));
  event.Set();
  event.Set();  // signalled twice is still one signal
  EXPECT_TRUE(event.WaitFor(0ms));
  EXPECT_FALSE(event.WaitFor(1ms));
}

TEST(AutoResetEventTest, ASignalFromAnotherThreadEndsALongWait) {
  AutoResetEvent event;
  std::jthread setter([&event] {
    std::this_thread::sleep_for(20ms);
    event.Set();
  });
  EXPECT_TRUE(event.WaitFor(std::chrono::minutes(5)));  // would fail only by hanging past the test limit
}

TEST(AutoResetEventTest, AWaitWithoutSignalLastsItsFullTime) {
  AutoResetEvent event;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(event.WaitFor(30ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

}  // namespace
}  // namespace velorin::monitor
