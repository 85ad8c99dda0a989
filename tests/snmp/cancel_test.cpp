// Cancelling a client's request from another thread: the wait under way ends with the cancellation
// instead of a time-out, and nothing is sent once the signal is raised.
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include "fake_agent.h"
#include "snmp/cancel_signal.h"
#include "snmp/client.h"

namespace velorin::snmp {
namespace {

constexpr const char* kSysName = "1.3.6.1.2.1.1.5.0";

// Counts what is sent; every wait raises `raiseDuringWait` (when set) and then finds nothing, as a
// signal arriving while a reply is awaited would.
class TCountingTransport final : public IUdpTransport {
 public:
  TCountingTransport(int& sent, std::shared_ptr<TCancelSignal> raiseDuringWait)
      : FSent(sent), FRaise(std::move(raiseDuringWait)) {}
  TUdpPeer Send(const std::string&, std::uint16_t port, std::span<const std::uint8_t>) override {
    ++FSent;
    return {"127.0.0.1", port};
  }
  std::optional<TUdpDatagram> Receive(std::int32_t) override {
    if (FRaise) FRaise->Signal();
    return std::nullopt;
  }

 private:
  int& FSent;
  std::shared_ptr<TCancelSignal> FRaise;
};

std::exception_ptr ErrorOfGet(TSnmpClient& client) {
  try {
    client.Get({kSysName});
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

bool IsCancellation(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const ECancelled&) {
    return true;
  } catch (...) {
  }
  return false;
}

// A wait that ran to its time-out would end in ESnmpTimeout (a minute from now, with no retry), so
// only a wait that the signal cut short ends in the cancellation. Version 3 waits in its engine
// discovery.
TEST(ClientCancel, AWaitUnderWayEndsWithTheCancellationNotATimeout) {
  for (const TSnmpVersion version : {snmpV2c, snmpV3}) {
    test::TFakeAgent agent(nullptr);  // never answers
    TSnmpClient client;
    client.SetHost("127.0.0.1");
    client.SetPort(agent.Port());
    client.SetVersion(version);
    client.SetUserName("watcher");
    client.SetTimeout(60000);
    client.SetRetries(0);
    const auto signal = std::make_shared<TCancelSignal>();
    client.SetCancelSignal(signal);

    std::exception_ptr error;
    std::thread request([&] { error = ErrorOfGet(client); });
    const bool waiting = agent.WaitForReceived(1);  // the request is out: the client now waits
    signal->Signal();
    request.join();
    ASSERT_TRUE(waiting) << static_cast<int>(version);
    EXPECT_TRUE(IsCancellation(error)) << static_cast<int>(version);
    EXPECT_EQ(agent.ReceivedCount(), 1) << static_cast<int>(version);
  }
}

TEST(ClientCancel, NothingIsSentOnceTheSignalIsRaised) {
  struct Case {
    const char* Name;
    bool RaisedBefore;  // raised before the request, else during its first wait
    int Sent;
  };
  for (const Case c : {Case{"before the request", true, 0}, Case{"during the first wait", false, 1}}) {
    int sent = 0;
    const auto signal = std::make_shared<TCancelSignal>();
    TSnmpClient client(std::make_unique<TCountingTransport>(sent, c.RaisedBefore ? nullptr : signal));
    client.SetHost("127.0.0.1");
    client.SetRetries(3);  // retries would resend if the cancellation were only a failed attempt
    client.SetCancelSignal(signal);
    if (c.RaisedBefore) signal->Signal();

    EXPECT_TRUE(IsCancellation(ErrorOfGet(client))) << c.Name;
    EXPECT_EQ(sent, c.Sent) << c.Name;
    // The client stays cancelled: a later request ends the same way, without a datagram.
    EXPECT_THROW(client.Walk("1.3.6.1.2.1.2.2.1.2"), ECancelled) << c.Name;
    EXPECT_EQ(sent, c.Sent) << c.Name;
  }
}

TEST(ClientCancel, ASignalNotRaisedChangesNothing) {
  test::TFakeAgent agent([](const test::TFakeRequest& r) {
    return std::vector<test::TFakeSend>{test::Reply(r, {test::OctetString(kSysName, "sw1")})};
  });
  TSnmpClient client;
  client.SetHost("127.0.0.1");
  client.SetPort(agent.Port());
  client.SetCommunity("public");
  client.SetCancelSignal(std::make_shared<TCancelSignal>());
  const std::vector<TSnmpVarBind> reply = client.Get({kSysName});
  ASSERT_EQ(reply.size(), 1u);
  EXPECT_EQ(reply[0].StrValue, "sw1");
}

}  // namespace
}  // namespace velorin::snmp
