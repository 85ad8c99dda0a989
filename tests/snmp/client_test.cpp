// TSnmpClient against the scripted fake agent: message layout, request-ids, retries, the reply
// check, error replies and walks.
#include "snmp/client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_agent.h"
#include "snmp/oid.h"
#include "snmp/pdu.h"

namespace velorin::snmp {
namespace {

using test::Integer;
using test::OctetString;
using test::Reply;
using test::TFakeAgent;
using test::TFakeMib;
using test::TFakeRequest;
using test::TFakeSend;
using test::Typed;

constexpr const char* kSysName = "1.3.6.1.2.1.1.5.0";

std::string TimeoutTextFor(std::uint16_t port) {
  return "Zeitüberschreitung: keine Antwort von 127.0.0.1:" + std::to_string(port) +
         " (Host, Community und SNMP-Version prüfen)";
}

// The default time-out is for agents that answer: generous, since a busy machine may stall the agent's thread.
void Target(TSnmpClient& client, const TFakeAgent& agent, int timeoutMs = 10000, int retries = 0) {
  // Every test sets host, port, time-out and retries here, so the client's defaults never decide
  // how long a test waits.
  client.SetHost("127.0.0.1");
  client.SetPort(agent.Port());
  client.SetTimeout(timeoutMs);
  client.SetRetries(retries);
}

// Answers every GET with sysName = "sw1".
TFakeSend SysNameReply(const TFakeRequest& r) { return Reply(r, {OctetString(kSysName, "sw1")}); }

// The defaults of a new client, before any setter runs.
TEST(SnmpClient, CreationDefaults) {
  TSnmpClient client;
  EXPECT_EQ(client.Host(), "");
  EXPECT_EQ(client.Port(), 161);
  EXPECT_EQ(client.Community(), "kivrel");
  EXPECT_EQ(client.Version(), snmpV2c);
  EXPECT_EQ(client.Timeout(), 2000);
  EXPECT_EQ(client.Retries(), 1);
  EXPECT_EQ(client.MaxRepetitions(), 25);
  EXPECT_EQ(client.AuthProtocol(), authNone);
  EXPECT_EQ(client.PrivProtocol(), privNone);
  EXPECT_TRUE(client.EngineId().empty());
}

// Request-ids stay in 1..2147483632: the value after 2147483632 is 1, and so is the value after
// any larger id, for example 2147483647.
TEST(SnmpClient, RequestIdWrapsAfter7FFFFFF0) {
  EXPECT_EQ(FollowingRequestId(1), 2);
  EXPECT_EQ(FollowingRequestId(2147483631), 2147483632);
  EXPECT_EQ(FollowingRequestId(2147483632), 1);
  EXPECT_EQ(FollowingRequestId(2147483647), 1);
}

// The first request-id falls between 2 and 100001, and each later request uses the previous id
// plus one.
TEST(SnmpClient, GetSendsTheV2cMessageAndCountsRequestIdsUp) {
  TFakeAgent agent([](const TFakeRequest& r) { return std::vector<TFakeSend>{SysNameReply(r)}; });
  TSnmpClient client;
  Target(client, agent);
  client.SetCommunity("public");
  const auto first = client.Get({kSysName});
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].Oid, kSysName);
  EXPECT_EQ(first[0].StrValue, "sw1");
  client.Get({kSysName, "1.3.6.1.2.1.1.3.0"});

  const auto requests = agent.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::int64_t id = requests[0].Pdu.ReqId;
  EXPECT_GE(id, 2);
  EXPECT_LE(id, 100001);
  EXPECT_EQ(requests[1].Pdu.ReqId, id + 1);
  // The whole first message, byte for byte: version 1, "public", GetRequest, id, 0, 0, sysName = NULL.
  TBytes expected{0x30, 0x00, 0x02, 0x01, 0x01, 0x04, 0x06, 'p', 'u', 'b', 'l', 'i', 'c', 0xA0, 0x00};
  // Bytes 1 and 14 of expected start as 0x00 and are filled in below as the lengths of the whole
  // message and of the PDU, because the id's encoded length is known only now. With a three-byte
  // id element the message is 40 bytes, so byte 1 becomes 38 and byte 14 becomes 25; this works
  // only while both lengths fit in one byte.
  const TBytes idElement = EncodeInteger(id);
  expected.insert(expected.end(), idElement.begin(), idElement.end());
  const TBytes tail{0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x0E, 0x30, 0x0C, 0x06, 0x08, 0x2B,
                    0x06, 0x01, 0x02, 0x01, 0x01, 0x05, 0x00, 0x05, 0x00};
  expected.insert(expected.end(), tail.begin(), tail.end());
  expected[1] = static_cast<std::uint8_t>(expected.size() - 2);
  expected[14] = static_cast<std::uint8_t>(expected.size() - 15);
  EXPECT_EQ(requests[0].Bytes, expected);
  EXPECT_EQ(requests[1].Oids(), (std::vector<std::string>{kSysName, "1.3.6.1.2.1.1.3.0"}));
}

// Under v1, GetNext on sysName yields the MIB's next object, "lab". In GETBULK the error-status
// and error-index fields carry non-repeaters and max-repetitions.
TEST(SnmpClient, VersionNumberAndPduTypes) {
  TFakeMib mib;
  mib.Add(OctetString(kSysName, "sw1"));
  mib.Add(OctetString("1.3.6.1.2.1.1.6.0", "lab"));
  TFakeAgent agent([&mib](const TFakeRequest& r) { return mib.Answer(r); });
  TSnmpClient client;
  Target(client, agent);
  client.SetVersion(snmpV1);
  EXPECT_EQ(client.GetNext({kSysName}).at(0).StrValue, "lab");
  client.SetVersion(snmpV2c);
  EXPECT_EQ(client.GetBulk({"1.3.6.1.2.1.1"}, -3).size(), 1u);  // the fake answers at least one row
  const auto requests = agent.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Version, 0);
  EXPECT_EQ(requests[0].Pdu.PduTag, PduGetNextRequest);
  EXPECT_EQ(requests[1].Version, 1);
  EXPECT_EQ(requests[1].Pdu.PduTag, PduGetBulkRequest);
  EXPECT_EQ(requests[1].Pdu.ErrStatus, 0);   // non-repeaters
  EXPECT_EQ(requests[1].Pdu.ErrIndex, -3);   // max-repetitions passed on unchanged
}

// An empty OID list returns an empty result without sending anything under every version. GETBULK
// under v1 still throws, so the version check comes before the empty-list shortcut.
TEST(SnmpClient, NoOidsSendNothing) {
  TFakeAgent agent(nullptr);
  for (TSnmpVersion version : {snmpV1, snmpV2c, snmpV3}) {
    TSnmpClient client;
    Target(client, agent, 100);
    client.SetVersion(version);
    EXPECT_TRUE(client.Get({}).empty());
    EXPECT_TRUE(client.GetNext({}).empty());
    if (version != snmpV1) {
      EXPECT_TRUE(client.GetBulk({}, 10).empty());
    }
  }
  TSnmpClient v1;
  Target(v1, agent, 100);
  v1.SetVersion(snmpV1);
  try {
    v1.GetBulk({}, 10);
    ADD_FAILURE();
  } catch (const ESnmpError& e) {
    EXPECT_STREQ(e.what(), "GETBULK ist mit SNMP v1 nicht möglich");
  }
  EXPECT_EQ(agent.ReceivedCount(), 0);
}

// Datagrams equal retries plus one; -1 sends nothing at all and still ends in a time-out.
// WaitForReceived comes before Requests because the agent's thread may not have recorded the last
// datagram yet.
TEST(SnmpClient, RetriesDecideTheNumberOfDatagrams) {
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}};
  for (const auto& [retries, datagrams] : cases) {
    TFakeAgent agent(nullptr);  // never answers
    TSnmpClient client;
    Target(client, agent, 60, retries);
    try {
      client.Get({kSysName});
      ADD_FAILURE() << retries;
    } catch (const ESnmpTimeout& e) {
      EXPECT_EQ(std::string(e.what()), TimeoutTextFor(agent.Port()));
      EXPECT_EQ(e.ErrorStatus(), 0);
    }
    agent.WaitForReceived(datagrams);
    const auto requests = agent.Requests();
    EXPECT_EQ(static_cast<int>(requests.size()), datagrams) << retries;
    for (const auto& r : requests) EXPECT_EQ(r.Bytes, requests.front().Bytes);  // resent unchanged
  }
}

// With a zero time-out, all three attempts (two retries) go out but none waits for its answer, so
// even an answering agent ends in a time-out.
TEST(SnmpClient, ZeroTimeoutSendsEveryAttemptWithoutWaiting) {
  TFakeAgent agent([](const TFakeRequest& r) { return std::vector<TFakeSend>{SysNameReply(r)}; });
  TSnmpClient client;
  Target(client, agent, 0, 2);
  EXPECT_THROW(client.Get({kSysName}), ESnmpTimeout);
  agent.WaitForReceived(3);
  EXPECT_EQ(agent.ReceivedCount(), 3);
}

// The datagrams are a reply with the request-id one lower, a Report, a GetRequest, a truncated
// message, a correct reply from another port, and the right reply 100 ms later. Only the last is
// accepted, within the single attempt.
TEST(SnmpClient, ForeignAndWrongDatagramsDoNotEndTheWait) {
  TFakeAgent agent([](const TFakeRequest& r) {
    TFakeSend wrongId{test::EncodeMessage(r.Version, r.Community, PduGetResponse, r.Pdu.ReqId - 1, 0, 0,
                                          {OctetString(kSysName, "old")}),
                      false, 0};
    TFakeSend report{test::EncodeMessage(r.Version, r.Community, PduReport, r.Pdu.ReqId, 0, 0, {}), false, 0};
    TFakeSend request{test::EncodeMessage(r.Version, r.Community, PduGetRequest, r.Pdu.ReqId, 0, 0, {}), false, 0};
    TFakeSend garbage{{0x30, 0x05, 0x02, 0x01}, false, 0};
    TFakeSend foreign = Reply(r, {OctetString(kSysName, "intruder")});
    foreign.FromOtherPort = true;
    TFakeSend right = SysNameReply(r);
    right.DelayMs = 100;
    return std::vector<TFakeSend>{wrongId, report, request, garbage, foreign, right};
  });
  TSnmpClient client;
  Target(client, agent, 10000, 0);
  const auto reply = client.Get({kSysName});
  ASSERT_EQ(reply.size(), 1u);
  EXPECT_EQ(reply[0].StrValue, "sw1");
  EXPECT_EQ(agent.ReceivedCount(), 1);
}

// The only reply comes from another port, so the 300 ms attempt ends in a time-out.
TEST(SnmpClient, AReplyFromAnotherPortIsNeverAccepted) {
  TFakeAgent agent([](const TFakeRequest& r) {
    TFakeSend foreign = SysNameReply(r);
    foreign.FromOtherPort = true;
    return std::vector<TFakeSend>{foreign};
  });
  TSnmpClient client;
  Target(client, agent, 300, 0);
  EXPECT_THROW(client.Get({kSysName}), ESnmpTimeout);
}

// An empty datagram from another sender must not cut the attempt short: the agent's own reply
// that follows is still accepted.
TEST(SnmpClient, EmptyDatagramFromAnotherSenderIsIgnored) {
  // The empty datagram is marked as coming from another port; the right reply follows 150 ms
  // later.
  TFakeAgent agent([](const TFakeRequest& r) {
    TFakeSend empty{{}, true, 0};
    TFakeSend right = SysNameReply(r);
    right.DelayMs = 150;
    return std::vector<TFakeSend>{empty, right};
  });
  TSnmpClient client;
  Target(client, agent, 10000, 0);
  EXPECT_EQ(client.Get({kSysName}).at(0).StrValue, "sw1");
}

// An empty datagram from the agent itself ends the attempt; the retry then gets its answer.
TEST(SnmpClient, EmptyDatagramFromTheAgentEndsTheAttempt) {
  // r.Index 0 is the first datagram received: it gets an empty answer from the agent's own
  // address, and the retry (Index 1) gets sysName, so two datagrams arrive.
  TFakeAgent agent([](const TFakeRequest& r) {
    if (r.Index == 0) return std::vector<TFakeSend>{TFakeSend{{}, false, 0}};
    return std::vector<TFakeSend>{SysNameReply(r)};
  });
  TSnmpClient client;
  Target(client, agent, 5000, 1);
  EXPECT_EQ(client.Get({kSysName}).at(0).StrValue, "sw1");
  EXPECT_EQ(agent.ReceivedCount(), 2);
}

// Retries resend the same bytes, so the reply to the first attempt carries the request-id the
// client is still waiting on during its second attempt.
TEST(SnmpClient, ALateReplyToTheFirstAttemptIsAccepted) {
  TFakeAgent agent([](const TFakeRequest& r) {
    if (r.Index != 0) return std::vector<TFakeSend>{};
    TFakeSend late = SysNameReply(r);
    late.DelayMs = 1500;  // after the first attempt's 1000 ms, well before the last attempt's end
    return std::vector<TFakeSend>{late};
  });
  TSnmpClient client;
  Target(client, agent, 1000, 5);
  EXPECT_EQ(client.Get({kSysName}).at(0).StrValue, "sw1");
}

// Reply(r, binds, 2, 1) sets error status 2 and error index 1.
TEST(SnmpClient, ErrorStatusReplyRaisesWithStatusAndIndex) {
  TFakeAgent agent([](const TFakeRequest& r) {
    return std::vector<TFakeSend>{Reply(r, {OctetString(kSysName, "x")}, 2, 1)};
  });
  TSnmpClient client;
  Target(client, agent);
  try {
    client.Get({kSysName});
    ADD_FAILURE();
  } catch (const ESnmpTimeout&) {
    ADD_FAILURE() << "not a time-out";
  } catch (const ESnmpError& e) {
    EXPECT_STREQ(e.what(), "SNMP-Fehler: noSuchName (Index 1)");
    EXPECT_EQ(e.ErrorStatus(), 2);
    EXPECT_EQ(e.ErrorIndex(), 1);
  }
}

// The bad OID is second in the list, so the check covers every OID before a request is built;
// SetString rejects the one-arc OID "1" as well. The 50 ms sleep gives the agent time to record
// any datagram that was sent anyway.
TEST(SnmpClient, InvalidOidRaisesBeforeAnythingIsSent) {
  TFakeAgent agent(nullptr);
  TSnmpClient client;
  Target(client, agent, 100);
  try {
    client.Get({kSysName, "1.3.6.x"});
    ADD_FAILURE();
  } catch (const ESnmpError& e) {
    EXPECT_STREQ(e.what(), "Ungültige OID: \"1.3.6.x\"");
  }
  EXPECT_THROW(client.SetString("1", "v"), ESnmpError);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(agent.ReceivedCount(), 0);
}

// The first answer holds two bindings and SetString returns only the first; the second answer has
// none, which gives a binding with empty and zero fields.
TEST(SnmpClient, SetStringSendsUtf8AndReturnsTheFirstBinding) {
  const std::string alias = "B\xC3\xBCro 1";  // "Büro 1"
  const std::string oid = "1.3.6.1.2.1.31.1.1.1.18.3";
  TFakeAgent agent([&](const TFakeRequest& r) {
    if (r.Index == 0) return std::vector<TFakeSend>{Reply(r, {OctetString(oid, alias), Integer("1.3.6.1.9", 5)})};
    return std::vector<TFakeSend>{Reply(r, {})};
  });
  TSnmpClient client;
  Target(client, agent);
  const TSnmpVarBind bound = client.SetString(oid, alias);
  EXPECT_EQ(bound.Oid, oid);
  EXPECT_EQ(bound.StrValue, alias);
  const TSnmpVarBind none = client.SetString(oid, alias);
  EXPECT_EQ(none.Oid, "");
  EXPECT_EQ(none.ValueType, 0);
  EXPECT_EQ(none.IntValue, 0);
  EXPECT_EQ(none.StrValue, "");

  const auto requests = agent.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Pdu.PduTag, PduSetRequest);
  // The value travels as OCTET STRING of the UTF-8 bytes: 42 C3 BC 72 6F 20 31.
  const TBytes value{0x04, 0x07, 'B', 0xC3, 0xBC, 'r', 'o', ' ', '1'};
  const TBytes& bytes = requests[0].Bytes;
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), value.begin(), value.end()), bytes.end());
  ASSERT_EQ(requests[0].Pdu.Binds.size(), 1u);
  EXPECT_EQ(requests[0].Pdu.Binds[0].StrValue, alias);
}

// The .invalid top-level domain never resolves, so the failure comes from the transport as
// EUdpError naming the host, not as an SNMP error.
TEST(SnmpClient, TransportErrorsAreNotSnmpErrors) {
  TSnmpClient client;
  client.SetHost("no-such-host.invalid");
  client.SetRetries(0);
  try {
    client.Get({kSysName});
    ADD_FAILURE();
  } catch (const ESnmpError&) {
    ADD_FAILURE() << "transport error turned into an SNMP error";
  } catch (const EUdpError& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-host.invalid"), std::string::npos);
  }
}

// --- walks

TFakeMib SystemAndInterfaces() {
  // sysDescr and sysName, ifIndex and ifDescr for seven interfaces, and one Counter32 under
  // 1.3.6.1.2.1.2.2.1.10 as the MIB's last object; its single content byte 0x10 is read back as
  // 16.
  TFakeMib mib;
  mib.Add(OctetString("1.3.6.1.2.1.1.1.0", "Linux"));
  mib.Add(OctetString("1.3.6.1.2.1.1.5.0", "sw1"));
  for (int i = 1; i <= 7; ++i) {
    mib.Add(Integer("1.3.6.1.2.1.2.2.1.1." + std::to_string(i), i));
    mib.Add(OctetString("1.3.6.1.2.1.2.2.1.2." + std::to_string(i), "eth" + std::to_string(i)));
  }
  mib.Add(Typed("1.3.6.1.2.1.2.2.1.10.1", TagCounter32, {0x10}));
  return mib;
}

// Only the OIDs of the bindings, so a walk's rows can be compared with a list of strings.
std::vector<std::string> OidsOf(const std::vector<TSnmpVarBind>& binds) {
  std::vector<std::string> oids;
  for (const auto& b : binds) oids.push_back(b.Oid);
  return oids;
}

// The root's leading space and dot are accepted. Under v2c, batches of three return ifDescr 1-3,
// 4-6, then 7 followed by rows outside the subtree, which ends the walk after three requests.
TEST(SnmpClientWalk, ReturnsExactlyTheSubtreeUnderEveryVersion) {
  const TFakeMib mib = SystemAndInterfaces();
  TFakeAgent agent([&mib](const TFakeRequest& r) { return mib.Answer(r); });
  std::vector<std::string> expected;
  for (int i = 1; i <= 7; ++i) expected.push_back("1.3.6.1.2.1.2.2.1.2." + std::to_string(i));
  for (TSnmpVersion version : {snmpV1, snmpV2c}) {
    TSnmpClient client;
    Target(client, agent);
    client.SetVersion(version);
    client.SetMaxRepetitions(3);
    const auto rows = client.Walk(" .1.3.6.1.2.1.2.2.1.2");
    EXPECT_EQ(OidsOf(rows), expected) << int(version);
    EXPECT_EQ(rows.back().StrValue, "eth7");
  }
  // v1: 8 GETNEXTs (7 rows, then the row beyond); v2c: 3 GETBULKs of 3.
  EXPECT_EQ(agent.ReceivedCount(), 8 + 3);
}

// The subtree holds only the MIB's last object; the request after it gets noSuchName under v1 and
// endOfMibView under v2c, and both leave exactly one row.
TEST(SnmpClientWalk, EndsAtTheEndOfTheMibView) {
  const TFakeMib mib = SystemAndInterfaces();
  TFakeAgent agent([&mib](const TFakeRequest& r) { return mib.Answer(r); });
  for (TSnmpVersion version : {snmpV1, snmpV2c}) {  // noSuchName for v1, endOfMibView for v2c
    TSnmpClient client;
    Target(client, agent);
    client.SetVersion(version);
    const auto rows = client.Walk("1.3.6.1.2.1.2.2.1.10");
    ASSERT_EQ(rows.size(), 1u) << int(version);
    EXPECT_EQ(rows[0].UIntValue, 16u);
  }
}

// Both bindings carry the same OID, so the second does not lie past the first; the walk ends there
// with one row and one request.
TEST(SnmpClientWalk, AnAgentThatDoesNotAdvanceEndsTheWalkWithoutDuplicate) {
  TFakeAgent agent([](const TFakeRequest& r) {
    // Always the same row, whatever is asked.
    return std::vector<TFakeSend>{Reply(r, {Integer("1.3.6.1.2.1.2.2.1.1.1", 1), Integer("1.3.6.1.2.1.2.2.1.1.1", 1)})};
  });
  TSnmpClient client;
  Target(client, agent);
  const auto rows = client.Walk("1.3.6.1.2.1.2.2.1.1");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(agent.ReceivedCount(), 1);
}

// The first request gets two rows (max-repetitions 2), and every later one goes unanswered; with
// no retry the walk throws instead of returning the rows it has.
TEST(SnmpClientWalk, ATimeoutInTheMiddleRaises) {
  const TFakeMib mib = SystemAndInterfaces();
  TFakeAgent agent([&mib](const TFakeRequest& r) {
    if (r.Index > 0) return std::vector<TFakeSend>{};
    return mib.Answer(r);
  });
  TSnmpClient client;
  Target(client, agent, 1000, 0);
  client.SetMaxRepetitions(2);
  EXPECT_THROW(client.Walk("1.3.6.1.2.1.2.2.1.2"), ESnmpTimeout);
}

// An error status other than the ones that end a walk reaches the caller as ESnmpError with that
// status.
TEST(SnmpClientWalk, OtherErrorStatusesPropagate) {
  TFakeAgent agent([](const TFakeRequest& r) { return std::vector<TFakeSend>{Reply(r, {}, 5, 1)}; });
  TSnmpClient client;
  Target(client, agent);
  try {
    client.Walk("1.3.6.1.2.1.2.2");
    ADD_FAILURE();
  } catch (const ESnmpError& e) {
    EXPECT_EQ(e.ErrorStatus(), 5);
  }
}

// The agent answers each request with as many rows as its max-repetitions, 1000, continuing from
// the last arc asked. 100 batches fill the 100000-row cap exactly, a 101st request is still sent,
// and its rows are dropped, so the last OID ends in .100000.
TEST(SnmpClientWalk, StopsAfter100000Bindings) {
  // An endless table: every request is answered with the next max-repetitions rows.
  TFakeAgent agent([](const TFakeRequest& r) {
    const std::string asked = r.Oids().at(0);
    const std::int32_t last = asked == "1.3.6.1.4.1.99999.1" ? 0 : OidLastArc(asked);
    std::vector<test::TFakeBinding> rows;
    for (std::int32_t i = 1; i <= r.Pdu.ErrIndex; ++i)
      rows.push_back(Integer("1.3.6.1.4.1.99999.1." + std::to_string(last + i), i));
    return std::vector<TFakeSend>{Reply(r, rows)};
  });
  TSnmpClient client;
  Target(client, agent, 5000, 0);
  client.SetMaxRepetitions(1000);
  const auto rows = client.Walk("1.3.6.1.4.1.99999.1");
  ASSERT_EQ(rows.size(), 100000u);
  EXPECT_EQ(rows.back().Oid, "1.3.6.1.4.1.99999.1.100000");
  EXPECT_EQ(agent.ReceivedCount(), 101);  // the last batch is cut, not appended
}

// The first reply is a noSuchInstance row inside the subtree and is kept; the second reply's
// endOfMibView ends the walk with that one row.
TEST(SnmpClientWalk, ExceptionRowsAreKept) {
  TFakeAgent agent([](const TFakeRequest& r) {
    if (r.Index > 0) return std::vector<TFakeSend>{Reply(r, {Typed("1.3.6.1.2.1.1.9.1", TagEndOfMibView)})};
    return std::vector<TFakeSend>{Reply(r, {Typed("1.3.6.1.2.1.1.9.1.1", TagNoSuchInstance)})};
  });
  TSnmpClient client;
  Target(client, agent);
  const auto rows = client.Walk("1.3.6.1.2.1.1.9");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].IsException());
}

}  // namespace
}  // namespace velorin::snmp
