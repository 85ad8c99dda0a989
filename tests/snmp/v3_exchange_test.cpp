// The SNMPv3 exchange against a scripted agent, for what snmpd never sends: reports of every kind,
// engines that lose their clock or change their ID, unexpected PDUs and datagrams that must not be
// taken as the reply. Every reply is built by the test's own BER code with OpenSSL (v3_wire.h).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "crypto_test_util.h"
#include "error_of.h"
#include "fake_agent.h"
#include "snmp/client.h"
#include "v3_wire.h"

namespace velorin::snmp {
namespace {

using crypto_test::Hex;
using test::TFakeAgent;
using test::TFakeRequest;
using test::TFakeSend;
using test_util::ErrorOf;
using v3_test::AgentUser;
using v3_test::Bytes;
using v3_test::Engine;
using v3_test::Message;

// UserAt derives the agent's keys from the same user and passwords as Client, so the two match
// unless a test changes a setting.
constexpr const char* kUser = "vel-user";
constexpr const char* kAuthPassword = "auth-pass-1";
constexpr const char* kPrivPassword = "priv-pass-1";
constexpr const char* kSysName = "1.3.6.1.2.1.1.5.0";

// The usual agent's engine ID, boots and time: a client synchronised with it sends boots 5 and a
// time of at least 1000, which later tests check.
const Engine kEngine{Hex("80001F8880 A1B2C3D4 00000001"), 5, 1000};
// A second engine with its own ID and clock; keys localised to it do not fit kEngine, which tests
// use for a restarted agent, an unknownEngineIDs report and a wrong privacy key.
const Engine kOtherEngine{Hex("80001F8880 0F0E0D0C 00000002"), 1, 10};

// The agent's view of the client's user, with keys localised to engine's ID; the defaults match
// Client's AES-128 and SHA-1.
AgentUser UserAt(const Engine& engine, TSnmpPrivProtocol priv = privAES128, TSnmpAuthProtocol auth = authSHA1) {
  return v3_test::MakeAgentUser(kUser, auth, kAuthPassword, priv, kPrivPassword, engine.Id);
}

// What the scripted agent does with one decoded request (discovery requests are answered before).
using TOnRequest = std::function<std::vector<TFakeSend>(const Message& request, int index)>;

// The request as the agent's user reads it; nothing when it cannot (keys for another engine), as
// an agent drops what it cannot decrypt.
std::optional<Message> Readable(const TFakeRequest& r, const AgentUser& user) {
  // A request with a wrong HMAC still decodes, with HmacOk false, which OkUnlessWrongDigest relies
  // on; only failures that throw make it unreadable.
  try {
    return v3_test::Decode(r.Bytes, user);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A script for TFakeAgent: discovery requests (empty engine ID) get the usual unauthenticated
// report of discoveryEngine; every other request is decoded with user's keys and handed on.
test::TFakeScript V3Script(const AgentUser& user, const Engine& discoveryEngine, TOnRequest onRequest) {
  // Captured by copy, so the script outlives the caller's user, engine and callback; it runs on
  // the agent's thread for each datagram.
  return [=](const TFakeRequest& r) -> std::vector<TFakeSend> {
    const std::optional<Message> readable = Readable(r, user);
    // An unreadable request gets no reply at all, so the client meets silence, not an error.
    if (!readable) return {};
    const Message& request = *readable;
    // Discovery is recognised by its empty engine ID; onRequest never sees it, but the index it
    // gets still counts it, so the first request after discovery has index 1.
    if (request.EngineId.empty()) return {{v3_test::Encode(v3_test::DiscoveryReport(request, discoveryEngine), user)}};
    return onRequest(request, r.Index);
  };
}

// Encodes m with user's keys, sent from the agent's own port after delayMs; corruptMac spoils the
// HMAC so the reply fails authentication.
TFakeSend Send(const Message& m, const AgentUser& user, int delayMs = 0, bool corruptMac = false) {
  return TFakeSend{v3_test::Encode(m, user, corruptMac), false, delayMs};
}

// A Response PDU (tag A2) to request with engine's clock, carrying the given text as an octet
// string for kSysName.
Message SysName(const Message& request, const Engine& engine, const std::string& value) {
  return v3_test::ReplyTo(request, engine, 0xA2, {{kSysName, v3_test::OctetValue(value)}});
}

// For agents that answer: a busy machine may stall the agent's thread for a while.
constexpr int kAnswerTimeoutMs = 10000;

// Retries are 0, so any extra request the agent logs comes from the client's handling of a report,
// not from a timeout.
std::unique_ptr<TSnmpClient> Client(const TFakeAgent& agent, TSnmpPrivProtocol priv = privAES128,
                                    TSnmpAuthProtocol auth = authSHA1) {
  auto client = std::make_unique<TSnmpClient>();
  client->SetHost("127.0.0.1");
  client->SetPort(agent.Port());
  client->SetVersion(snmpV3);
  client->SetTimeout(kAnswerTimeoutMs);
  client->SetRetries(0);
  client->SetUserName(kUser);
  client->SetAuthProtocol(auth);
  client->SetAuthPassword(kAuthPassword);
  client->SetPrivProtocol(priv);
  client->SetPrivPassword(kPrivPassword);
  return client;
}

// Decode throws on a request it cannot read, so this suits only exchanges whose requests all use
// user's keys.
std::vector<Message> Received(const TFakeAgent& agent, const AgentUser& user) {
  std::vector<Message> out;
  for (const TFakeRequest& r : agent.Requests()) out.push_back(v3_test::Decode(r.Bytes, user));
  return out;
}

// An agent that answers sysName "ok" to a request whose MAC checks out and a wrongDigests report
// to any other.
test::TFakeScript OkUnlessWrongDigest(const AgentUser& user) {
  return V3Script(user, kEngine, [user](const Message& request, int) {
    // A request keyed from, say, a changed auth password gets the wrongDigests report, sent
    // unauthenticated with flags 00.
    if (!request.HmacOk)
      return std::vector<TFakeSend>{Send(v3_test::Report(request, kEngine, "1.3.6.1.6.3.15.1.1.5.0", 0x00), user)};
    return std::vector<TFakeSend>{Send(SysName(request, kEngine, "ok"), user)};
  });
}

// Empty, one octet too many, and one that would make every request exceed a datagram.
const std::size_t kUnusableEngineIdLengths[] = {0, 33, 40000};

// The error the client raises when notInTimeWindow reports never lead to an accepted request.
const std::string kTimeSyncText = "SNMPv3: Zeitsynchronisation mit dem Agenten fehlgeschlagen (notInTimeWindow).";

class V3Exchange : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips, rather than fails, the whole suite when the provider cannot be loaded.
    if (!v3_test::LoadLegacyProvider()) GTEST_SKIP() << "OpenSSL legacy provider not available: no DES reference";
  }
};

TEST_F(V3Exchange, SettingErrorsComeBeforeAnyTraffic) {
  // An agent that never answers: it only counts what arrives.
  TFakeAgent agent([](const TFakeRequest&) { return std::vector<TFakeSend>{}; });
  auto client = Client(agent);
  // Each invalid setting must be rejected by the request call itself, before any datagram is sent.
  client->SetUserName("");
  EXPECT_EQ(ErrorOf<ESnmpAuthError>([&] { client->Get({kSysName}); }), "SNMPv3: Kein Benutzername angegeben.");
  client->SetUserName(kUser);
  // Priv stays AES-128 from Client, so auth none with priv set is the contradiction checked here.
  client->SetAuthProtocol(authNone);
  EXPECT_EQ(ErrorOf<ESnmpAuthError>([&] { client->Walk("1.3.6.1.2.1.1"); }),
            "SNMPv3: Verschlüsselung (Priv) erfordert Authentifizierung (Auth).");
  client->SetAuthProtocol(authSHA1);
  EXPECT_EQ(ErrorOf([&] { client->Get({"1.3.x.1"}); }), "Ungültige OID: \"1.3.x.1\"");
  EXPECT_EQ(agent.ReceivedCount(), 0);
  // Zero datagrams received means no discovery ran and no engine ID was learned.
  EXPECT_TRUE(client->EngineId().empty());
}

TEST_F(V3Exchange, RequestCarriesTheLearnedEngineUserAndContext) {
  // DES privacy here; the context name with a non-ASCII letter must reach the agent exactly as
  // set.
  const AgentUser user = UserAt(kEngine, privDES);
  TFakeAgent agent(V3Script(user, kEngine, [&](const Message& request, int) {
    return std::vector<TFakeSend>{Send(SysName(request, kEngine, "core-sw"), user)};
  }));
  auto client = Client(agent, privDES);
  client->SetContextName("vrf-Ä");
  const auto rows = client->Get({kSysName});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].StrValue, "core-sw");
  EXPECT_EQ(client->EngineId(), kEngine.Id);
  // The malformed second OID is rejected before sending, which the count of two received messages
  // below confirms.
  EXPECT_EQ(ErrorOf([&] { client->GetNext({kSysName, "1..3"}); }), "Ungültige OID: \"1..3\"");

  const std::vector<Message> sent = Received(agent, user);
  ASSERT_EQ(sent.size(), 2u);
  const Message& discovery = sent[0];
  // Flags 04 are reportable alone: the discovery is neither authenticated nor encrypted, has no
  // user, boots 0 and an empty GetRequest (tag A0).
  EXPECT_EQ(discovery.Flags, Hex("04"));
  EXPECT_TRUE(discovery.User.empty());
  EXPECT_EQ(discovery.Boots, 0);
  EXPECT_EQ(discovery.PduTag, 0xA0);
  EXPECT_TRUE(discovery.Bindings.empty());
  EXPECT_EQ(discovery.RequestId, discovery.MsgId + 1);  // msgID first, then request-id

  const Message& get = sent[1];
  // Flags 07 add auth and priv to reportable, and the HMAC must check out with the agent's keys.
  EXPECT_EQ(get.Flags, Hex("07"));
  EXPECT_TRUE(get.HmacOk);
  // Each message takes two numbers, msgID and then request-id, so the next msgID is two above the
  // discovery's.
  EXPECT_EQ(get.MsgId, discovery.MsgId + 2);
  EXPECT_EQ(get.RequestId, get.MsgId + 1);
  EXPECT_EQ(get.EngineId, kEngine.Id);
  EXPECT_EQ(get.Boots, 5);
  // The discovered 1000 plus the whole seconds since discovery; 1001 allows one second to pass.
  EXPECT_GE(get.Time, 1000);
  EXPECT_LE(get.Time, 1001);
  EXPECT_EQ(get.User, kUser);
  EXPECT_EQ(get.ContextEngineId, kEngine.Id);
  EXPECT_EQ(get.ContextName, "vrf-Ä");
  // The privacy parameters are the eight-byte salt.
  EXPECT_EQ(get.PrivParams.size(), 8u);
  ASSERT_EQ(get.Bindings.size(), 1u);
  EXPECT_EQ(get.Bindings[0].first, kSysName);
}

TEST_F(V3Exchange, DiscoveryWithoutBootsAndTimeIsSynchronisedByAnAuthenticReport) {
  const AgentUser user = UserAt(kEngine);
  // The discovery report names the right engine but boots and time 0, so only the authenticated
  // notInTimeWindow report can give the client the real clock 5/1000.
  const Engine zero{kEngine.Id, 0, 0};
  TFakeAgent agent(V3Script(user, zero, [&](const Message& request, int) {
    // Like snmpd: a request outside the window gets an authenticated notInTimeWindow report.
    if (request.Boots != kEngine.Boots || request.Time < kEngine.Time - 150)
      return std::vector<TFakeSend>{Send(v3_test::Report(request, kEngine, "1.3.6.1.6.3.15.1.1.2.0", 0x01), user)};
    return std::vector<TFakeSend>{Send(SysName(request, kEngine, "synced"), user)};
  }));
  auto client = Client(agent);
  EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "synced");
  const std::vector<Message> sent = Received(agent, user);
  // Discovery, the request at boots 0, and its retry at the reported clock.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].Boots, 0);
  EXPECT_EQ(sent[2].Boots, 5);
  EXPECT_GE(sent[2].Time, 1000);
  EXPECT_NE(sent[1].PrivParams, sent[2].PrivParams);  // a new salt for the new attempt
}

TEST_F(V3Exchange, UnauthenticatedNotInTimeWindowReportsDoNotMoveTheClock) {
  const AgentUser user = UserAt(kEngine);
  TFakeAgent agent(V3Script(user, kEngine, [&](const Message& request, int) {
    // Unauthenticated (flags 00) and claiming boots 99: taking this clock over would show in the
    // later requests' boots.
    return std::vector<TFakeSend>{
        Send(v3_test::Report(request, Engine{kEngine.Id, 99, 99999}, "1.3.6.1.6.3.15.1.1.2.0", 0x00), user)};
  }));
  auto client = Client(agent);
  EXPECT_EQ(ErrorOf<ESnmpAuthError>([&] { client->Get({kSysName}); }), kTimeSyncText);
  const std::vector<Message> sent = Received(agent, user);
  ASSERT_EQ(sent.size(), 4u);  // discovery and three attempts
  for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i].Boots, 5) << i;
}

TEST_F(V3Exchange, ThreeHandledReportsInARowGiveUp) {
  const AgentUser user = UserAt(kEngine);
  const AgentUser other = UserAt(kOtherEngine);
  // This agent bypasses V3Script and decodes every request itself, so its indexes count the
  // discovery too.
  TFakeAgent agent([&](const TFakeRequest& r) -> std::vector<TFakeSend> {
    const Message request = v3_test::Decode(r.Bytes, user);
    if (r.Index == 0) return {Send(v3_test::DiscoveryReport(request, kEngine), user)};
    if (r.Index < 3)  // authentic and later each time, so taken over
      return {Send(v3_test::Report(request, Engine{kEngine.Id, 5 + r.Index, 0}, "1.3.6.1.6.3.15.1.1.2.0", 0x01), user)};
    return {Send(v3_test::DiscoveryReport(request, kOtherEngine), other)};  // unknownEngineIDs, last
  });
  auto client = Client(agent);
  // The fourth reply makes the third handled report in a row; the client gives up with the
  // time-sync text, though that last report was an unknownEngineIDs one.
  EXPECT_EQ(ErrorOf<ESnmpAuthError>([&] { client->Get({kSysName}); }), kTimeSyncText);
  // No fifth message: the new engine ID is stored but not tried.
  EXPECT_EQ(agent.ReceivedCount(), 4);
  const std::vector<Message> sent = Received(agent, user);
  EXPECT_EQ(sent[2].Boots, 6);
  EXPECT_EQ(sent[3].Boots, 7);
  EXPECT_EQ(client->EngineId(), kOtherEngine.Id);  // the last report's engine was taken over
}

TEST_F(V3Exchange, ReportsRaiseTheirTexts) {
  const AgentUser user = UserAt(kEngine);
  // Each case is an unauthenticated Report PDU with one binding, or none, and the text it must
  // raise; an unknown OID is quoted in the text, and an empty report leaves the parentheses empty.
  const std::pair<std::vector<v3_test::Binding>, std::string> cases[] = {
      {{{"1.3.6.1.6.3.15.1.1.6.0", v3_test::CounterValue(3)}},  // wrong privacy password
       "SNMPv3: Entschlüsselung fehlgeschlagen - Privacy-Passwort oder Privacy-Protokoll falsch."},
      {{{"1.3.6.1.6.3.12.1.5.0", v3_test::CounterValue(1)}}, "SNMPv3: Unbekannter oder nicht verfügbarer Kontext."},
      {{{"1.3.6.1.6.3.12.1.4.0", v3_test::CounterValue(1)}}, "SNMPv3: Unbekannter oder nicht verfügbarer Kontext."},
      {{{"1.3.6.1.6.3.15.1.1.3.0", v3_test::CounterValue(1)}}, "SNMPv3: Unbekannter Benutzername."},
      {{{"1.3.6.1.6.3.15.1.1.5.0", v3_test::CounterValue(1)}},
       "SNMPv3: Authentifizierung fehlgeschlagen - Auth-Passwort oder Auth-Protokoll falsch."},
      {{{"1.3.6.1.6.3.15.1.1.1.0", v3_test::CounterValue(1)}},
       "SNMPv3: Die Sicherheitsstufe wird für diesen Benutzer nicht unterstützt (Auth-/Priv-Einstellung prüfen)."},
      {{{"1.3.6.1.2.1.1.5.0", v3_test::OctetValue("x")}},
       "SNMPv3: Der Agent meldet einen Fehler (Report 1.3.6.1.2.1.1.5.0)."},
      {{}, "SNMPv3: Der Agent meldet einen Fehler (Report )."},
  };
  for (const auto& [bindings, text] : cases) {
    TFakeAgent agent(V3Script(user, kEngine, [&](const Message& request, int) {
      // Tag A8 is the Report PDU, answering the Get that follows discovery.
      Message report = v3_test::ReplyTo(request, kEngine, 0xA8, bindings);
      report.Flags = {0x00};  // as agents send them: unauthenticated
      return std::vector<TFakeSend>{Send(report, user)};
    }));
    auto client = Client(agent);
    // A fresh agent and client per case, so each count starts from the discovery.
    EXPECT_EQ(ErrorOf<ESnmpAuthError>([&] { client->Get({kSysName}); }), text);
    EXPECT_EQ(agent.ReceivedCount(), 2);  // no retry
  }
}

TEST_F(V3Exchange, UnexpectedPduAndErrorStatus) {
  const AgentUser user = UserAt(kEngine);
  TFakeAgent agent(V3Script(user, kEngine, [&](const Message& request, int index) {
    // The first Get (index 1) gets an SNMPv2-Trap PDU (tag A7) instead of a response; the second
    // gets a Response with a BER NULL (tag 05), error status 2 and error index 1.
    if (index == 1) return std::vector<TFakeSend>{Send(v3_test::ReplyTo(request, kEngine, 0xA7, {}), user)};
    return std::vector<TFakeSend>{Send(v3_test::ReplyTo(request, kEngine, 0xA2, {{kSysName, v3_test::Tlv(0x05, {})}}, 2, 1), user)};
  }));
  auto client = Client(agent);
  try {
    client->Get({kSysName});
    ADD_FAILURE();
  } catch (const ESnmpAuthError& e) {
    ADD_FAILURE() << e.what();
  } catch (const ESnmpError& e) {
    EXPECT_STREQ(e.what(), "SNMPv3: Unerwarteter PDU-Typ $A7");
    // An unexpected PDU is an ESnmpError with no error status.
    EXPECT_EQ(e.ErrorStatus(), 0);
  }
  try {
    client->Get({kSysName});
    ADD_FAILURE();
  } catch (const ESnmpError& e) {
    // The agent's error status and index are kept on the exception and named in its text.
    EXPECT_STREQ(e.what(), "SNMP-Fehler: noSuchName (Index 1)");
    EXPECT_EQ(e.ErrorStatus(), 2);
    EXPECT_EQ(e.ErrorIndex(), 1);
  }
}

TEST_F(V3Exchange, DiscoveryWithoutEngineIdAndDiscoveryTimeout) {
  const AgentUser user = UserAt(kEngine);
  // An agent that never answers: the discovery itself times out after 200 ms and leaves no engine
  // ID.
  TFakeAgent silent([](const TFakeRequest&) { return std::vector<TFakeSend>{}; });
  auto client = Client(silent);
  client->SetTimeout(200);
  EXPECT_FALSE(ErrorOf<ESnmpTimeout>([&] { client->Get({kSysName}); }).empty());
  EXPECT_TRUE(client->EngineId().empty());

  client->SetTimeout(kAnswerTimeoutMs);  // these agents answer: the error must not be a time-out
  // The same client is pointed at a fresh agent for each length.
  for (const std::size_t length : kUnusableEngineIdLengths) {
    TFakeAgent agent([&](const TFakeRequest& r) {
      if (r.Index != 0) return std::vector<TFakeSend>{};  // only the discovery is answered
      // The report offers an engine ID of the given length, filled with one repeated byte.
      Message report = v3_test::DiscoveryReport(v3_test::Decode(r.Bytes, user), Engine{Bytes(length, 0x80), 1, 1});
      // The context engine ID is cleared too, so the report carries no other engine ID either.
      report.ContextEngineId.clear();
      return std::vector<TFakeSend>{Send(report, user)};
    });
    client->SetPort(agent.Port());
    // Every unusable length gets the same auth error, not a timeout, and nothing is stored.
    EXPECT_EQ(ErrorOf<ESnmpAuthError>([&] { client->Get({kSysName}); }), "SNMPv3: Der Agent hat keine Engine-ID geliefert.")
        << length;
    EXPECT_TRUE(client->EngineId().empty()) << length;
  }
}

// An unknownEngineIDs report whose engine ID no engine can have is not taken over: the client keeps
// its engine and the retry gets through.
TEST_F(V3Exchange, UnusableEngineIdOfAReportIsNotTakenOver) {
  const AgentUser user = UserAt(kEngine);
  for (const std::size_t length : kUnusableEngineIdLengths) {
    TFakeAgent agent(V3Script(user, kEngine, [&](const Message& request, int index) {
      // Indexes 1 and 3 get sysName ok; index 2, the second Get, gets an unknownEngineIDs report
      // with an unusable engine ID.
      if (index != 2) return std::vector<TFakeSend>{Send(SysName(request, kEngine, "ok"), user)};
      Message report = v3_test::DiscoveryReport(request, Engine{Bytes(length, 0x80), 1, 1});
      report.ContextEngineId.clear();
      return std::vector<TFakeSend>{Send(report, user)};
    }));
    auto client = Client(agent);
    EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "ok") << length;
    // The second Get survives the report through a retry to the kept engine.
    EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "ok") << length;
    EXPECT_EQ(client->EngineId(), kEngine.Id) << length;
    const std::vector<Message> sent = Received(agent, user);
    // Discovery, first Get, the reported Get and its retry, which still names kEngine.
    ASSERT_EQ(sent.size(), 4u) << length;
    EXPECT_EQ(sent[3].EngineId, kEngine.Id) << length;
  }
}

// Each bad datagram arrives first, the right reply 80 ms later in the same attempt: the client
// must skip the bad one and keep waiting.
TEST_F(V3Exchange, DatagramsThatAreNoReplyAreSkipped) {
  const AgentUser user = UserAt(kEngine);
  // des shares the passwords but derives DES keys, which an AES client must not accept.
  const AgentUser des = UserAt(kEngine, privDES);
  struct TCase {
    const char* What;
    std::function<TFakeSend(const Message& request)> Bad;
  } cases[] = {
      {"another msgID",
       [&](const Message& r) {
         Message m = SysName(r, kEngine, "bad");
         // One above the request's msgID, so it answers a different message.
         m.MsgId += 1;
         return Send(m, user);
       }},
      {"wrong HMAC", [&](const Message& r) { return Send(SysName(r, kEngine, "bad"), user, 0, true); }},
      {"bytes after the authenticated message",
       [&](const Message& r) {
         TFakeSend s = Send(SysName(r, kEngine, "bad"), user);
         s.Bytes.insert(s.Bytes.end(), {0x00, 0x00});
         return s;
       }},
      {"authNoPriv response to an authPriv request",
       [&](const Message& r) {
         Message m = SysName(r, kEngine, "bad");
         // Flags 01 claim auth without priv, though the request asked for both.
         m.Flags = {0x01};
         return Send(m, user);
       }},
      {"unauthenticated response",
       [&](const Message& r) {
         Message m = SysName(r, kEngine, "bad");
         m.Flags = {0x00};
         return Send(m, user);
       }},
      {"encrypted with another privacy key",
       [&](const Message& r) {
         AgentUser wrongPriv = user;
         // The privacy key localised to kOtherEngine while the auth key stays kEngine's: the HMAC
         // still checks out, only decryption goes wrong.
         wrongPriv.PrivKey = UserAt(kOtherEngine).PrivKey;
         return Send(SysName(r, kEngine, "bad"), wrongPriv);
       }},
      {"DES key for an AES client", [&](const Message& r) { return Send(SysName(r, kEngine, "bad"), des); }},
      {"garbage", [&](const Message&) { return TFakeSend{Bytes{0x30, 0x03, 0x02, 0x01}, false, 0}; }},
      {"the right reply from another port",
       [&](const Message& r) {
         TFakeSend s = Send(SysName(r, kEngine, "bad"), user);
         // The same bytes a good reply would carry, but from a port the request did not go to.
         s.FromOtherPort = true;
         return s;
       }},
  };
  for (const TCase& c : cases) {
    TFakeAgent agent(V3Script(user, kEngine, [&](const Message& request, int) {
      // One answer holds both datagrams, the bad one at once and the good one 80 ms later; the
      // client must return good, not bad and not a timeout.
      return std::vector<TFakeSend>{c.Bad(request), Send(SysName(request, kEngine, "good"), user, 80)};
    }));
    auto client = Client(agent);
    // A fresh agent per case, so the bad datagram of one case cannot reach the next.
    EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "good") << c.What;
  }
}

// An agent that answers like snmpd: a request whose boots differ from its own or whose time lies
// more than 150 s off gets an authenticated notInTimeWindow report with its clock, any other the
// sysName "ok". The clock can be set back between requests, as when the agent loses its state.
class TResettableAgent {
 public:
  // Members are destroyed in reverse order, so FAgent and its thread go first, before the mutex
  // and clock that Answer uses.
  explicit TResettableAgent(const AgentUser& user)
      : FUser(user), FAgent(V3Script(user, kEngine, [this](const Message& request, int) { return Answer(request); })) {}
  // Called from the test thread while the agent's thread may be inside Answer, hence the lock; the
  // next request is judged against the new clock.
  void Reset(const Engine& clock) {
    const std::lock_guard lock(FMutex);
    FClock = clock;
  }
  const TFakeAgent& Fake() const { return FAgent; }

 private:
  std::vector<TFakeSend> Answer(const Message& request) {
    const std::lock_guard lock(FMutex);
    // A 150 s window either way: after a reset to 5/10, a request at a time near 1000 is about 990
    // s ahead and refused.
    if (request.Boots != FClock.Boots || request.Time < FClock.Time - 150 || request.Time > FClock.Time + 150)
      return {Send(v3_test::Report(request, FClock, "1.3.6.1.6.3.15.1.1.2.0", 0x01), FUser)};
    return {Send(SysName(request, FClock, "ok"), FUser)};
  }

  AgentUser FUser;
  std::mutex FMutex;
  Engine FClock = kEngine;
  TFakeAgent FAgent;  // last: its thread calls Answer
};

TEST_F(V3Exchange, AgentResetToAnEarlierClockIsFollowedWithinTheRequest) {
  const AgentUser user = UserAt(kEngine);
  // One reset lowers boots to 1, the other keeps boots 5 but sets the time back to 10, so only
  // taking over the authentic report's earlier clock lets the retry pass.
  const Engine resets[] = {{kEngine.Id, 1, 3}, {kEngine.Id, kEngine.Boots, 10}};
  for (const Engine& reset : resets) {
    SCOPED_TRACE(std::to_string(reset.Boots) + "/" + std::to_string(reset.Time));
    TResettableAgent agent(user);
    auto client = Client(agent.Fake());
    EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "ok");
    // The client still holds 5/1000; the next Get is refused once and then retried.
    agent.Reset(reset);
    EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "ok");  // report, then the retry at the new clock
    EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "ok");
    const std::vector<Message> sent = Received(agent.Fake(), user);
    ASSERT_EQ(sent.size(), 5u);  // discovery, request, refused request and its retry, next request
    for (std::size_t i = 3; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i].Boots, reset.Boots) << i;
      // The retry and the next request count from the reset time, not from the old 1000.
      EXPECT_GE(sent[i].Time, reset.Time) << i;
      EXPECT_LT(sent[i].Time, reset.Time + 100) << i;  // far below the clock before the reset
    }
  }
}

// Datagrams carrying an earlier clock that are no authentic answer to the message in flight must
// leave the clock alone; the right reply follows 80 ms later in the same wait.
TEST_F(V3Exchange, EarlierClockFromAnythingButTheAuthenticAnswerIsIgnored) {
  const AgentUser user = UserAt(kEngine);
  // Boots 1, time 3: so far behind kEngine that taking it over would make the fourth request carry
  // boots 1.
  const Engine earlier{kEngine.Id, 1, 3};
  struct TCase {
    const char* What;
    std::function<TFakeSend(const Message& request)> Bad;
  } cases[] = {
      {"authentic report to the previous message",
       [&](const Message& r) {
         Message m = v3_test::Report(r, earlier, "1.3.6.1.6.3.15.1.1.2.0", 0x01);
         // Two below is the previous Get's msgID, since each message takes two numbers.
         m.MsgId -= 2;
         return Send(m, user);
       }},
      {"authentic response to a later msgID",
       [&](const Message& r) {
         Message m = SysName(r, earlier, "bad");
         // Two above: a msgID the client has not used yet.
         m.MsgId += 2;
         return Send(m, user);
       }},
      {"report with a wrong HMAC",
       [&](const Message& r) { return Send(v3_test::Report(r, earlier, "1.3.6.1.6.3.15.1.1.2.0", 0x01), user, 0, true); }},
  };
  for (const TCase& c : cases) {
    TFakeAgent agent(V3Script(user, kEngine, [&](const Message& request, int index) {
      // Indexes 1 and 3 are plain Gets; only index 2, the second Get, gets the bad datagram before
      // the good one.
      if (index != 2) return std::vector<TFakeSend>{Send(SysName(request, kEngine, "ok"), user)};
      return std::vector<TFakeSend>{c.Bad(request), Send(SysName(request, kEngine, "good"), user, 80)};
    }));
    auto client = Client(agent);
    EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "ok") << c.What;
    EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "good") << c.What;
    EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "ok") << c.What;
    const std::vector<Message> sent = Received(agent, user);
    ASSERT_EQ(sent.size(), 4u) << c.What;
    // Boots 5 and a time from 1000 on show the clock was left alone.
    EXPECT_EQ(sent[3].Boots, kEngine.Boots) << c.What;
    EXPECT_GE(sent[3].Time, kEngine.Time) << c.What;
  }
}

TEST_F(V3Exchange, NewEngineIdReportLeadsToNewKeys) {
  const AgentUser atFirst = UserAt(kEngine);
  const AgentUser atSecond = UserAt(kOtherEngine);
  TFakeAgent agent([&](const TFakeRequest& r) -> std::vector<TFakeSend> {
    // Indexes 0 to 2 are read with kEngine's keys, from index 3 on with kOtherEngine's.
    const Message request = v3_test::Decode(r.Bytes, r.Index >= 3 ? atSecond : atFirst);
    if (r.Index == 0) return {Send(v3_test::DiscoveryReport(request, kEngine), atFirst)};
    if (r.Index == 1) return {Send(SysName(request, kEngine, "before"), atFirst)};
    if (r.Index == 2) return {Send(v3_test::DiscoveryReport(request, kOtherEngine), atSecond)};  // restarted
    // Silence unless the retry is keyed for and addressed to the new engine, so the Get can return
    // after only if the client relocalised its keys.
    if (!request.HmacOk || request.EngineId != kOtherEngine.Id) return {};
    return {Send(SysName(request, kOtherEngine, "after"), atSecond)};
  });
  auto client = Client(agent);
  EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "before");
  EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "after");
  EXPECT_EQ(client->EngineId(), kOtherEngine.Id);
}

TEST_F(V3Exchange, ChangedPasswordDerivesNewKeysAndChangedContextKeepsThem) {
  TFakeAgent agent(OkUnlessWrongDigest(UserAt(kEngine)));
  auto client = Client(agent);
  EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "ok");
  // The context name is no input to the keys, so the same agent still accepts the request.
  client->SetContextName("other");
  EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "ok");
  // The new auth password changes only the auth key: the agent still decrypts, the HMAC fails, and
  // its wrongDigests report becomes this error.
  client->SetAuthPassword("auth-pass-2");
  EXPECT_EQ(ErrorOf<ESnmpAuthError>([&] { client->Get({kSysName}); }),
            "SNMPv3: Authentifizierung fehlgeschlagen - Auth-Passwort oder Auth-Protokoll falsch.");
  client->SetAuthPassword(kAuthPassword);
  // Back to the old password, requests pass again.
  EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "ok");
}

TEST_F(V3Exchange, FailedKeyDerivationDoesNotLeaveTheOldRecordBehind) {
  TFakeAgent agent(OkUnlessWrongDigest(UserAt(kEngine)));
  auto client = Client(agent);
  EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "ok");
  // An empty privacy password fails the derivation before anything is sent.
  client->SetPrivPassword("");
  EXPECT_EQ(ErrorOf<ESnmpAuthError>([&] { client->Get({kSysName}); }), "SNMPv3: Kein Privacy-Passwort angegeben.");
  // Back to the inputs of the last good derivation: the keys must be there again.
  client->SetPrivPassword(kPrivPassword);
  EXPECT_EQ(client->Get({kSysName}).at(0).StrValue, "ok");
  // Discovery and two Gets: the failed Get sent nothing, and the restored settings needed no new
  // discovery.
  EXPECT_EQ(agent.ReceivedCount(), 3);
}

TEST_F(V3Exchange, SaltCounterAdvancesByOnePerEncryptedMessage) {
  // AES-128 and DES, the latter needing the legacy provider the fixture checks for.
  for (TSnmpPrivProtocol priv : {privAES128, privDES}) {
    const AgentUser user = UserAt(kEngine, priv);
    TFakeAgent agent(V3Script(user, kEngine, [&](const Message& request, int) {
      return std::vector<TFakeSend>{Send(SysName(request, kEngine, "ok"), user)};
    }));
    auto client = Client(agent, priv);
    // Three Gets after discovery, so messages 1 to 3 give two salt steps to compare.
    for (int i = 0; i < 3; ++i) client->Get({kSysName});
    const std::vector<Message> sent = Received(agent, user);
    ASSERT_EQ(sent.size(), 4u);
    // Reads the salt as a big-endian number: all eight bytes for AES, only the last four for DES.
    const auto counter = [&](const Bytes& salt) {
      std::uint64_t v = 0;
      for (std::size_t i = priv == privDES ? 4 : 0; i < 8; ++i) v = (v << 8) | salt[i];
      return v;
    };
    for (std::size_t i = 2; i < sent.size(); ++i) {
      const std::uint64_t step = counter(sent[i].PrivParams) - counter(sent[i - 1].PrivParams);
      // Unsigned subtraction keeps a wrap at one step: a DES counter going from FFFFFFFF to 0
      // gives FFFFFFFF00000001 in 64 bits, which the mask turns into 1.
      EXPECT_EQ(priv == privDES ? step & 0xFFFFFFFFu : step, 1u) << priv;
      if (priv == privDES) {
        // The first four DES salt bytes hold the engine boots, 5 for kEngine.
        EXPECT_EQ(Bytes(sent[i].PrivParams.begin(), sent[i].PrivParams.begin() + 4), Hex("00000005"));
      }
    }
  }
}

}  // namespace
}  // namespace velorin::snmp
