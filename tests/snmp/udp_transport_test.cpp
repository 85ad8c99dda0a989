// The POSIX UDP transport on the loopback addresses of both families.
#include "snmp/udp_transport.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_agent.h"

namespace velorin::snmp {
namespace {

using test::TFakeAgent;
using test::TFakeRequest;
using test::TFakeSend;

// Echoes every datagram from its own port, then sends "x" from a second port.
std::vector<TFakeSend> EchoThenForeign(const TFakeRequest& r) {
  // Fields are bytes, whether to send from the agent's other port, and a delay; the echo goes
  // first, so the two receives can be told apart.
  return {TFakeSend{r.Bytes, false, 0}, TFakeSend{{'x'}, true, 0}};
}

// bindAddress is where the agent listens, host what Send is given, peerAddress what the transport
// must report back, so the bracketed case checks that the brackets are stripped.
struct FamilyCase {
  const char* name;
  const char* bindAddress;
  const char* host;
  const char* peerAddress;
};

class UdpTransportFamilies : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(UdpTransportFamilies, SendsAndReportsTheSenderOfEachDatagram) {
  const FamilyCase& c = GetParam();
  std::unique_ptr<TFakeAgent> agent;
  try {
    // The agent throws when it cannot bind the address, which skips the case on hosts without that
    // loopback family.
    agent = std::make_unique<TFakeAgent>(EchoThenForeign, c.bindAddress);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no loopback address " << c.bindAddress << ": " << e.what();
  }
  auto transport = CreateUdpTransport();
  const std::vector<std::uint8_t> data{1, 2, 3, 0, 255};
  // Send returns the resolved peer it sent to.
  const TUdpPeer target = transport->Send(c.host, agent->Port(), data);
  EXPECT_EQ(target, (TUdpPeer{c.peerAddress, agent->Port()}));

  const auto echo = transport->Receive(10000);
  ASSERT_TRUE(echo.has_value());
  EXPECT_EQ(echo->Data, data);
  EXPECT_EQ(echo->Sender, target);
  // A datagram from another port is still delivered, tagged with its real sender; telling replies
  // apart is up to the caller.
  const auto foreign = transport->Receive(10000);
  ASSERT_TRUE(foreign.has_value());
  EXPECT_EQ(foreign->Data, (std::vector<std::uint8_t>{'x'}));
  EXPECT_EQ(foreign->Sender, (TUdpPeer{c.peerAddress, agent->OtherPort()}));
  // Both datagrams are used up, so a short wait finds nothing.
  EXPECT_FALSE(transport->Receive(50).has_value());
}

// The case name becomes the suffix of each test name.
INSTANTIATE_TEST_SUITE_P(Loopback, UdpTransportFamilies,
                         ::testing::Values(FamilyCase{"IPv4", "127.0.0.1", "127.0.0.1", "127.0.0.1"},
                                           FamilyCase{"IPv6", "::1", "::1", "::1"},
                                           FamilyCase{"IPv6InBrackets", "::1", "[::1]", "::1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UdpTransport, EmptyDatagramIsADatagram) {
  // A zero-length reply must yield a value with empty data, not the empty optional of a timeout.
  TFakeAgent agent([](const TFakeRequest&) { return std::vector<TFakeSend>{TFakeSend{{}, false, 0}}; });
  auto transport = CreateUdpTransport();
  transport->Send("127.0.0.1", agent.Port(), std::vector<std::uint8_t>{7});
  const auto reply = transport->Receive(10000);
  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE(reply->Data.empty());
}

TEST(UdpTransport, NothingToReceiveBeforeTheFirstSend) {
  // With no Send yet, a receive just times out empty instead of throwing.
  EXPECT_FALSE(CreateUdpTransport()->Receive(10).has_value());
}

TEST(UdpTransport, UnresolvableHostRaisesTransportError) {
  auto transport = CreateUdpTransport();
  // A .invalid name never resolves, and an empty host fails as well.
  for (const char* host : {"no-such-host.invalid", ""}) {
    try {
      transport->Send(host, 161, std::vector<std::uint8_t>{1});
      ADD_FAILURE() << host;
    } catch (const EUdpError& e) {
      // rfind at position 0 checks that the message starts with host, port and a colon before the
      // reason.
      EXPECT_EQ(std::string(e.what()).rfind(std::string(host) + ":161: ", 0), 0u) << e.what();
    }
  }
}

TEST(UdpTransport, ASendTheSystemRefusesRaisesTransportError) {
  // Broadcast without SO_BROADCAST is refused by the kernel, whatever the network looks like.
  try {
    CreateUdpTransport()->Send("255.255.255.255", 161, std::vector<std::uint8_t>{1});
    ADD_FAILURE();
  } catch (const EUdpError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("255.255.255.255:161: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace velorin::snmp
