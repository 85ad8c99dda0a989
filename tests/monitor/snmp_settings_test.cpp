// CreateClient: every field of the record reaches the client, max-repetitions only when positive.

#include "monitor/snmp_settings.h"

#include <gtest/gtest.h>

namespace velorin::monitor {
namespace {

// Gives every field of the record a value, with a positive MaxRepetitions so that it is passed on
// to the client.
TSnmpSettings AllFieldsSet() {
  TSnmpSettings s;
  s.Host = "sw1.example";
  s.Port = 16161;
  s.Community = "geheim";
  s.Version = snmp::snmpV3;
  s.TimeoutMs = 1234;
  s.Retries = 4;
  s.UserName = "monitor";
  s.AuthProtocol = snmp::authSHA384;
  s.AuthPassword = "auth-pass";
  s.PrivProtocol = snmp::privAES256C;
  s.PrivPassword = "priv-pass";
  s.ContextName = "vlan-12";
  s.MaxRepetitions = 40;
  return s;
}

TEST(CreateClient, CopiesEveryField) {
  const TSnmpSettings s = AllFieldsSet();
  const auto client = CreateClient(s);
  EXPECT_EQ(client->Host(), s.Host);
  EXPECT_EQ(client->Port(), s.Port);
  EXPECT_EQ(client->Community(), s.Community);
  EXPECT_EQ(client->Version(), s.Version);
  EXPECT_EQ(client->Timeout(), s.TimeoutMs);
  EXPECT_EQ(client->Retries(), s.Retries);
  // Compared with the literal because a positive MaxRepetitions is copied unchanged.
  EXPECT_EQ(client->MaxRepetitions(), 40);
  EXPECT_EQ(client->UserName(), s.UserName);
  EXPECT_EQ(client->AuthProtocol(), s.AuthProtocol);
  EXPECT_EQ(client->AuthPassword(), s.AuthPassword);
  EXPECT_EQ(client->PrivProtocol(), s.PrivProtocol);
  EXPECT_EQ(client->PrivPassword(), s.PrivPassword);
  EXPECT_EQ(client->ContextName(), s.ContextName);
  EXPECT_TRUE(client->EngineId().empty());  // a fresh client learns the engine anew
}

TEST(CreateClient, MaxRepetitionsOfZeroOrLessKeepsTheClientDefault) {
  // The default is read from a freshly built client rather than written down, so the test follows
  // whatever default the client has.
  const int defaultRepetitions = snmp::TSnmpClient().MaxRepetitions();
  struct Case {
    int value;
    int expected;
  } const cases[] = {{0, defaultRepetitions}, {-5, defaultRepetitions}, {1, 1}, {100, 100}};
  for (const Case& c : cases) {
    TSnmpSettings s = AllFieldsSet();
    s.MaxRepetitions = c.value;
    // Streaming the input value names the failing case.
    EXPECT_EQ(CreateClient(s)->MaxRepetitions(), c.expected) << c.value;
  }
}

}  // namespace
}  // namespace velorin::monitor
