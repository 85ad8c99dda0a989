// The plain rules behind loading and measuring: connection fields to settings, the field check,
// the connection key, the device line and selection of a new list, and a poll cycle applied and
// summed up in the status line.

#include "app/window/connection_key.h"
#include "app/window/connection_settings.h"
#include "app/window/load_display.h"
#include "app/window/poll_status.h"
#include "monitor/display_format.h"
#include "tests/app/support/case_print.h"
#include "tests/app/support/grid_test_ports.h"
#include "tests/monitor/format_settings_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velorin::app {
namespace {

using monitor::TSnmpSettings;
using testing::MakePorts;
using testing::Quoted;

// Fields that pass the check for v2c; VersionIndex 1 is v2c, and both protocol indices are
// non-zero, so the v3 variant below has authentication and privacy switched on.
TConnectionFields V2Fields() {
  TConnectionFields f;
  f.Host = QStringLiteral("switch");
  f.Community = QStringLiteral("public");
  f.Port = QStringLiteral("161");
  f.VersionIndex = 1;
  f.AuthIndex = 2;
  f.PrivIndex = 2;
  return f;
}

// Adds a user and two 8-character passwords, the shortest length the check accepts, so this is the
// "valid v3" baseline that each check case then breaks in one place.
TConnectionFields V3Fields() {
  TConnectionFields f = V2Fields();
  f.VersionIndex = 2;
  f.User = QStringLiteral("admin");
  f.AuthPassword = QStringLiteral("authpass");
  f.PrivPassword = QStringLiteral("privpass");
  return f;
}

// ---- fields to settings ----

TEST(SettingsFromFields, TakesEveryFieldAndTheRequestOptions) {
  // Padding shows which fields are trimmed: host, user and context lose their outer whitespace,
  // while community and passwords are kept exactly as typed.
  TConnectionFields f = V3Fields();
  f.Host = QStringLiteral("\t 10.0.0.1 \n");
  f.Community = QStringLiteral("  pub lic ");  // blanks are sent as typed
  f.User = QStringLiteral(" admin ");
  f.AuthIndex = 4;
  f.AuthPassword = QStringLiteral(" pass word ");
  f.PrivIndex = 6;
  f.PrivPassword = QStringLiteral(" p ");
  f.Context = QStringLiteral("  ctx\t");
  TAppOptions options;
  options.TimeoutMs = 777;
  options.Retries = 3;
  options.MaxRepetitions = 42;

  // The three request options are copied into the settings unchanged.
  const TSnmpSettings s = SettingsFromFields(f, options);
  EXPECT_EQ(s.Host, "10.0.0.1");
  EXPECT_EQ(s.Community, "  pub lic ");
  EXPECT_EQ(s.Version, snmp::snmpV3);
  EXPECT_EQ(s.Port, 161);
  EXPECT_EQ(s.UserName, "admin");
  // Auth index 4 maps to SHA-256 and priv index 6 to AES-256 (C), by list position.
  EXPECT_EQ(s.AuthProtocol, snmp::authSHA256);
  EXPECT_EQ(s.AuthPassword, " pass word ");
  EXPECT_EQ(s.PrivProtocol, snmp::privAES256C);
  EXPECT_EQ(s.PrivPassword, " p ");
  EXPECT_EQ(s.ContextName, "ctx");
  EXPECT_EQ(s.TimeoutMs, 777);
  EXPECT_EQ(s.Retries, 3);
  EXPECT_EQ(s.MaxRepetitions, 42);
}

// An empty community is replaced by a fixed default string; the request options are left at their
// defaults.
TEST(SettingsFromFields, EmptyCommunitySendsTheDefault) {
  TConnectionFields f = V2Fields();
  f.Community.clear();
  EXPECT_EQ(SettingsFromFields(f, {}).Community, "kivrel");
}

// Positions 0, 1 and 2 map to v1, v2c and v3, and any other position, negative or past the end,
// falls back to v2c.
TEST(SettingsFromFields, VersionFromListPosition) {
  const std::vector<std::pair<int, snmp::TSnmpVersion>> cases = {
      {0, snmp::snmpV1}, {1, snmp::snmpV2c}, {2, snmp::snmpV3}, {-1, snmp::snmpV2c}, {3, snmp::snmpV2c}};
  for (const auto& [index, version] : cases) {
    TConnectionFields f = V2Fields();
    f.VersionIndex = index;
    EXPECT_EQ(SettingsFromFields(f, {}).Version, version) << "item index " << index;
  }
}

// Indices are clamped: past the end gives the last entry, and a negative auth index gives none. A
// negative priv index also gives none, and no authentication always forces privacy off, whatever
// the priv index.
TEST(SettingsFromFields, ProtocolsClampedAndPrivacyNeedsAuthentication) {
  struct Case {
    int auth, priv;
    snmp::TSnmpAuthProtocol wantAuth;
    snmp::TSnmpPrivProtocol wantPriv;
  };
  const std::vector<Case> cases = {
      {0, 4, snmp::authNone, snmp::privNone},       // "keine" forces privacy off
      {1, 1, snmp::authMD5, snmp::privDES},
      {9, 9, snmp::authSHA512, snmp::privAES256C},  // past the end: the last entry
      {-1, 3, snmp::authNone, snmp::privNone},
      {3, -1, snmp::authSHA224, snmp::privNone},
  };
  for (const Case& c : cases) {
    TConnectionFields f = V3Fields();
    f.AuthIndex = c.auth;
    f.PrivIndex = c.priv;
    const TSnmpSettings s = SettingsFromFields(f, {});
    EXPECT_EQ(s.AuthProtocol, c.wantAuth) << c.auth << "/" << c.priv;
    EXPECT_EQ(s.PrivProtocol, c.wantPriv) << c.auth << "/" << c.priv;
  }
}

// Accepts only decimal digits with at most one leading sign, and leading zeros are fine; the value
// is clamped to 1..65535. Blanks, letters, hex, double signs and anything outside the 32-bit
// signed range give 161: "2147483647" clamps to 65535, but "2147483648" overflows and falls back
// to 161; "-2147483648" clamps to 1, while "-2147483649" gives 161.
TEST(PortFromText, DecimalClampedElseDefault) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"161", 161},   {"0", 1},          {"70000", 65535}, {"", 161},          {"abc", 161},
      {"+80", 80},    {"-5", 1},         {"8o", 161},      {" 80", 161},       {"+-5", 161},
      {"--5", 161},   {"0x10", 161},     {"00162", 162},   {"2147483647", 65535},
      {"2147483648", 161}, {"-2147483648", 1}, {"-2147483649", 161}, {"99999999999999999999999", 161},
  };
  for (const auto& [text, port] : cases) EXPECT_EQ(PortFromText(QString::fromUtf8(text)), port) << Quoted(text);
}

// ---- the field check ----

TEST(CheckSettings, FirstFaultInOrder) {
  // The check reports only the first fault, in the order host, user name, auth password, privacy
  // password; the v3 checks apply only for version v3.
  struct Case {
    const char* name;
    std::function<void(TConnectionFields&)> change;
    TSettingsFault want;
  };
  // Password length is counted in UTF-16 code units, not bytes or code points: seven umlauts count
  // 7 and fail, while four characters outside the BMP count 8 and pass. Blanks count too, since
  // passwords are not trimmed.
  const std::vector<Case> cases = {
      {"valid v3", [](TConnectionFields&) {}, TSettingsFault::None},
      {"blank host", [](TConnectionFields& f) { f.Host = QStringLiteral(" \t "); }, TSettingsFault::Host},
      {"host before user", [](TConnectionFields& f) { f.Host.clear(); f.User.clear(); }, TSettingsFault::Host},
      {"blank user", [](TConnectionFields& f) { f.User = QStringLiteral("  "); }, TSettingsFault::UserName},
      {"auth 7", [](TConnectionFields& f) { f.AuthPassword = QStringLiteral("1234567"); }, TSettingsFault::AuthPassword},
      {"auth 8 with blanks", [](TConnectionFields& f) { f.AuthPassword = QStringLiteral("  3456  "); },
       TSettingsFault::None},
      // Seven umlauts are 14 bytes of UTF-8 but seven characters.
      {"auth 7 umlauts", [](TConnectionFields& f) { f.AuthPassword = QStringLiteral("äöüäöüä"); },
       TSettingsFault::AuthPassword},
      // Four characters outside the BMP are eight UTF-16 code units.
      {"auth 4 surrogate pairs", [](TConnectionFields& f) { f.AuthPassword = QStringLiteral("𝄞𝄞𝄞𝄞"); },
       TSettingsFault::None},
      {"priv 7", [](TConnectionFields& f) { f.PrivPassword = QStringLiteral("1234567"); }, TSettingsFault::PrivPassword},
      {"auth before priv",
       [](TConnectionFields& f) {
         f.AuthPassword.clear();
         f.PrivPassword.clear();
       },
       TSettingsFault::AuthPassword},
      {"priv none skips its password",
       [](TConnectionFields& f) {
         f.PrivIndex = 0;
         f.PrivPassword.clear();
       },
       TSettingsFault::None},
      {"auth none skips both passwords",
       [](TConnectionFields& f) {
         // With authentication off, privacy is forced off as well, so neither password is needed
         // even though PrivIndex names a protocol.
         f.AuthIndex = 0;
         f.PrivIndex = 2;
         f.AuthPassword.clear();
         f.PrivPassword.clear();
       },
       TSettingsFault::None},
      {"v2c ignores v3 fields",
       [](TConnectionFields& f) {
         // Under v2c the one-character auth password and the missing user are ignored.
         f.VersionIndex = 1;
         f.User.clear();
         f.AuthPassword = QStringLiteral("x");
       },
       TSettingsFault::None},
      {"v1 ignores v3 fields",
       [](TConnectionFields& f) {
         f.VersionIndex = 0;
         f.User.clear();
       },
       TSettingsFault::None},
  };
  for (const Case& c : cases) {
    TConnectionFields f = V3Fields();
    c.change(f);
    // Each case goes through SettingsFromFields first, so trimming and index mapping apply before
    // the check; a host of blanks is therefore empty.
    EXPECT_EQ(CheckSettings(SettingsFromFields(f, {})), c.want) << c.name;
  }
}

// Each fault has its own message, and None maps to an empty text, so an empty text means nothing
// to show.
TEST(SettingsFaultText, MessagesAsShown) {
  EXPECT_EQ(SettingsFaultText(TSettingsFault::Host), QStringLiteral("Bitte Host bzw. IP-Adresse des Geräts eingeben."));
  EXPECT_EQ(SettingsFaultText(TSettingsFault::UserName), QStringLiteral("Bitte den SNMPv3-Benutzernamen eingeben."));
  EXPECT_EQ(SettingsFaultText(TSettingsFault::AuthPassword),
            QStringLiteral("Das Auth-Passwort muss mindestens 8 Zeichen lang sein (RFC 3414)."));
  EXPECT_EQ(SettingsFaultText(TSettingsFault::PrivPassword),
            QStringLiteral("Das Privacy-Passwort muss mindestens 8 Zeichen lang sein (RFC 3414)."));
  EXPECT_TRUE(SettingsFaultText(TSettingsFault::None).isEmpty());
}

// ---- the connection key ----

struct KeyCase {
  const char* name;
  std::function<void(TSnmpSettings&)> change;
  bool same;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

// Fills every field, so each key case changes one group against a complete baseline.
TSnmpSettings KeyBase(snmp::TSnmpVersion version) {
  TSnmpSettings s;
  s.Host = "Switch-01.example";
  s.Port = 161;
  s.Version = version;
  s.Community = "public";
  s.UserName = "admin";
  s.AuthProtocol = snmp::authSHA1;
  s.AuthPassword = "authpass";
  s.PrivProtocol = snmp::privAES128;
  s.PrivPassword = "privpass";
  s.ContextName = "ctx";
  s.TimeoutMs = 1500;
  s.Retries = 1;
  s.MaxRepetitions = 25;
  return s;
}

// Compares digests only, so the cases see exactly what the key takes into account.
void ExpectKeyCases(snmp::TSnmpVersion version, const std::vector<KeyCase>& cases) {
  const TSnmpSettings base = KeyBase(version);
  for (const KeyCase& c : cases) {
    TSnmpSettings other = base;
    c.change(other);
    EXPECT_EQ(ConnectionKeyDigest(base) == ConnectionKeyDigest(other), c.same) << c.name;
  }
}

// For v2c the key covers the host (ASCII case ignored), port, version and community (case kept);
// v3 fields and request options do not affect it.
TEST(ConnectionKey, V2cComparesHostPortVersionAndCommunity) {
  ExpectKeyCases(snmp::snmpV2c, {
      {"unchanged", [](TSnmpSettings&) {}, true},
      {"host in other ASCII case", [](TSnmpSettings& s) { s.Host = "SWITCH-01.EXAMPLE"; }, true},
      {"other host", [](TSnmpSettings& s) { s.Host = "switch-02.example"; }, false},
      {"other port", [](TSnmpSettings& s) { s.Port = 1161; }, false},
      {"other version", [](TSnmpSettings& s) { s.Version = snmp::snmpV1; }, false},
      {"community in other case", [](TSnmpSettings& s) { s.Community = "Public"; }, false},
      {"other community", [](TSnmpSettings& s) { s.Community = "private"; }, false},
      {"v3 fields do not count",
       [](TSnmpSettings& s) {
         s.UserName = "x";
         s.AuthPassword = "y";
         s.PrivProtocol = snmp::privDES;
         s.ContextName = "z";
       },
       true},
      {"request options do not count",
       [](TSnmpSettings& s) {
         s.TimeoutMs = 200;
         s.Retries = 5;
         s.MaxRepetitions = 100;
       },
       true},
  });
}

// Only ASCII letters are case-folded in the host, so "Ä" and "ä" still give different keys.
TEST(ConnectionKey, NonAsciiHostLettersKeepTheirCase) {
  TSnmpSettings a = KeyBase(snmp::snmpV2c);
  TSnmpSettings b = a;
  a.Host = "gerät-Ä";
  b.Host = "gerät-ä";
  EXPECT_NE(ConnectionKeyDigest(a), ConnectionKeyDigest(b));
}

// For v3 the key covers the user (case kept), both protocols, both passwords and the context, but
// not the community; the host is still compared without ASCII case.
TEST(ConnectionKey, V3ComparesUserProtocolsPasswordsAndContext) {
  ExpectKeyCases(snmp::snmpV3, {
      {"unchanged", [](TSnmpSettings&) {}, true},
      {"community does not count", [](TSnmpSettings& s) { s.Community = "other"; }, true},
      {"other user", [](TSnmpSettings& s) { s.UserName = "Admin"; }, false},
      {"other auth protocol", [](TSnmpSettings& s) { s.AuthProtocol = snmp::authSHA256; }, false},
      {"other auth password", [](TSnmpSettings& s) { s.AuthPassword = "authpasS"; }, false},
      {"other priv protocol", [](TSnmpSettings& s) { s.PrivProtocol = snmp::privAES256; }, false},
      {"other priv password", [](TSnmpSettings& s) { s.PrivPassword = "privpas"; }, false},
      {"other context", [](TSnmpSettings& s) { s.ContextName = ""; }, false},
      {"host in other case", [](TSnmpSettings& s) { s.Host = "switch-01.EXAMPLE"; }, true},
  });
}

// The digest must not contain the passwords, the user name or the community as plain text; the
// check looks only for those substrings.
TEST(ConnectionKey, HoldsNoSecret) {
  TSnmpSettings s = KeyBase(snmp::snmpV3);
  s.AuthPassword = "Geheim-Auth-4711";
  s.PrivPassword = "Geheim-Priv-0815";
  const std::string key = ConnectionKeyDigest(s);
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(key.find("Geheim"), std::string::npos);
  EXPECT_EQ(key.find("admin"), std::string::npos);
  TSnmpSettings v2 = KeyBase(snmp::snmpV2c);
  v2.Community = "community-secret";
  EXPECT_EQ(ConnectionKeyDigest(v2).find("secret"), std::string::npos);
}

// ---- a loaded list ----

TEST(DeviceLineText, NameUptimeAndCleanedDescription) {
  const std::string descr140(140, 'd');
  struct Case {
    const char* name;
    monitor::TDeviceInfo device;
    QString want;
  };
  // The line is "Gerät: " and the name, followed by the uptime if it is non-zero and the
  // description if it is non-empty, joined by "   |   ". In the description CR and LF each become
  // a blank, so "Linux\r\nbox\n" shows as "Linux  box ". It is cut to 140 UTF-16 units with "..."
  // added only when longer; 140 exactly stays whole.
  const std::vector<Case> cases = {
      {"all parts", {"core", "Linux\r\nbox\n", 8640000 + 366100}, QStringLiteral("Gerät: core   |   Uptime: ") +
           QString::fromStdString(monitor::FormatUptime(8640000 + 366100)) + QStringLiteral("   |   Linux  box ")},
      {"no uptime", {"core", "desc", 0}, QStringLiteral("Gerät: core   |   desc")},
      {"no description", {"core", "", 100}, QStringLiteral("Gerät: core   |   Uptime: ") +
           QString::fromStdString(monitor::FormatUptime(100))},
      {"nothing read", {"", "", 0}, QStringLiteral("Gerät: ")},
      {"exactly 140", {"n", descr140, 0}, QStringLiteral("Gerät: n   |   ") + QString::fromStdString(descr140)},
      {"141 cut", {"n", descr140 + "e", 0},
       QStringLiteral("Gerät: n   |   ") + QString::fromStdString(descr140) + QStringLiteral("...")},
      // Breaks count as the blanks they become.
      {"141 with breaks", {"n", "\r\n" + std::string(139, 'x'), 0},
       QStringLiteral("Gerät: n   |     ") + QString(138, u'x') + QStringLiteral("...")},
      // Cutting at 140 would split the pair that starts at 140: it is left out whole.
      {"surrogate pair at the cut", {"n", std::string(139, 'a') + "𝄞z", 0},
       QStringLiteral("Gerät: n   |   ") + QString(139, u'a') + QStringLiteral("...")},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceLineText(c.device), c.want) << c.name;
}

// Picks the first port that is up (here the second entry); if none is up, the first port; an empty
// list gives null.
TEST(InitialSelection, FirstUpElseFirstElseNone) {
  const auto ports = MakePorts({{1, "a", "", "", {}, 2}, {5, "b", "", "", {}, 1}, {7, "c", "", "", {}, 1}});
  EXPECT_EQ(InitialSelection(ports), ports[1].get());
  const auto down = MakePorts({{3, "a", "", "", {}, 2}, {4, "b", "", "", {}, 7}});
  EXPECT_EQ(InitialSelection(down), down[0].get());
  EXPECT_EQ(InitialSelection(monitor::TPortList{}), nullptr);
}

// ---- one poll cycle ----

monitor::TPollResult Reading(std::int32_t ifIndex, std::uint64_t octets, std::int64_t tick, std::int32_t status = 1) {
  monitor::TPollResult r;
  r.IfIndex = ifIndex;
  r.Valid = true;
  r.InOctets = octets;
  r.OutOctets = octets;
  r.OperStatus = status;
  r.Tick = tick;
  return r;
}

// Results are matched by position only. Result i applies to port i only if the IfIndex agrees and
// the result is Valid. Trace: position 0 matches and sets status 2; position 1 carries index 3
// against port 2 and is skipped; position 2 is not Valid; position 3 has no port. So one result is
// applied, and CountUp is 0, since status 2 is not up and the others stay 0.
TEST(ApplyPollResults, OnlyTheSamePositionWithTheSameIndex) {
  auto ports = MakePorts({{1, "a"}, {2, "b"}, {3, "c"}});
  for (auto& port : ports) port->OperStatus = 0;
  monitor::TPollResult unread;
  unread.IfIndex = 3;  // not read: OperStatus 0, not Valid
  const std::vector<monitor::TPollResult> results = {
      Reading(1, 100, 0, 2),
      Reading(3, 100, 0, 1),  // index 3 at position 1: skipped, no search by index
      unread,
      Reading(4, 100, 0, 1),  // no port at position 3
  };
  EXPECT_EQ(ApplyPollResults(ports, results), 1);
  EXPECT_EQ(ports[0]->OperStatus, 2);
  EXPECT_EQ(ports[1]->OperStatus, 0);
  EXPECT_EQ(ports[2]->OperStatus, 0);
  EXPECT_EQ(CountUp(ports), 0);
}

// The first reading only sets the counter baseline, so there is no sample yet and nothing counts
// as busiest. The second reading adds 500 octets over one second, 4000 bits per second, which
// gives the first sample.
TEST(ApplyPollResults, SecondReadingGivesTheFirstSample) {
  auto ports = MakePorts({{1, "a"}});
  ports[0]->SpeedBps = 8000;
  const std::int64_t second = monitor::kTicksPerSecond;
  EXPECT_EQ(ApplyPollResults(ports, std::vector{Reading(1, 1000, second)}), 1);
  EXPECT_EQ(ports[0]->SampleCount, 0);
  EXPECT_EQ(FindBusiest(ports).Port, nullptr);
  EXPECT_EQ(ApplyPollResults(ports, std::vector{Reading(1, 1500, 2 * second)}), 1);
  EXPECT_EQ(ports[0]->SampleCount, 1);
  EXPECT_DOUBLE_EQ(ports[0]->InBps, 4000.0);
  EXPECT_EQ(CountUp(ports), 1);
}

// Only ports with at least one counted sample are considered, so a sampled port at 0 % beats
// unsampled ones. The two "half" ports swap their in and out rates and both reach 50 %, and the
// tie keeps the earlier port.
TEST(FindBusiest, FirstOfEqualAmongSampledPorts) {
  auto ports = MakePorts({{1, "none", "", "", {}, 1, 1000}, {2, "idle", "", "", {}, 1, 1000},
                          {3, "half", "", "", {}, 1, 1000}, {4, "half-too", "", "", {}, 1, 1000}});
  EXPECT_EQ(FindBusiest(ports).Port, nullptr);
  testing::SetRates(*ports[1], 0, 0);
  EXPECT_EQ(FindBusiest(ports).Port, ports[1].get());  // 0 % wins when nothing has more
  testing::SetRates(*ports[2], 100, 500);
  testing::SetRates(*ports[3], 500, 100);
  const TBusiestPort busiest = FindBusiest(ports);
  EXPECT_EQ(busiest.Port, ports[2].get());
  EXPECT_DOUBLE_EQ(busiest.Pct, 50.0);
  ports[0]->InBps = 1000;  // no sample counted: not considered
  // Setting a rate without a counted sample does not make a port a candidate.
  EXPECT_EQ(FindBusiest(ports).Port, ports[2].get());
}

// The time, the read/total count and the up count always appear; the busiest part appears only
// when a port is given, even at 0 %, and the error part only when its text is non-empty. The
// percentage has one decimal and uses the locale separator: 12.34 becomes "12,3".
TEST(PollStatusText, PartsInOrderWithTheLocaleSeparator) {
  // A comma is the decimal separator for this test's scope only.
  const monitor::testing::ScopedFormatSettings comma(",");
  auto ports = MakePorts({{1, "Gi0/1"}});
  const TBusiestPort busiest{ports[0].get(), 12.34};
  EXPECT_EQ(PollStatusText("12:03:04", 3, 5, 2, {}, ""),
            "Letzte Abfrage: 12:03:04   |   3/5 Interfaces gelesen, 2 up");
  EXPECT_EQ(PollStatusText("12:03:04", 3, 5, 2, busiest, ""),
            "Letzte Abfrage: 12:03:04   |   3/5 Interfaces gelesen, 2 up   |   höchste Auslastung: Gi0/1 (12,3 %)");
  EXPECT_EQ(PollStatusText("12:03:04", 0, 5, 0, {}, "Zeitüberschreitung"),
            "Letzte Abfrage: 12:03:04   |   0/5 Interfaces gelesen, 0 up   |   FEHLER: Zeitüberschreitung");
  EXPECT_EQ(PollStatusText("t", 1, 1, 1, {ports[0].get(), 0.0}, "E"),
            "Letzte Abfrage: t   |   1/1 Interfaces gelesen, 1 up   |   höchste Auslastung: Gi0/1 (0,0 %)   |   FEHLER: E");
}

}  // namespace
}  // namespace velorin::app
