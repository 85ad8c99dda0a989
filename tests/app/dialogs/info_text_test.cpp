/*
 * Tests BuildInfoText, which turns the connection form's fields into a fixed-width summary of the
 * device, SNMP settings, interface counts, measurement state and options. It also tests OpenURL
 * and UrlForTarget, whose targets go to the recording opener installed by ScopedUrlOpener.
 */
#include "app/dialogs/info_text.h"

#include "app/dialogs/url_opener.h"
#include "tests/app/support/modal_helpers.h"

#include <QDir>
#include <gtest/gtest.h>

namespace velorin::app {
namespace {

TInfoTextInput V2c() {
  TInfoTextInput in;
  // The blank and tab around the host are trimmed away in the device line.
  in.HostText = QStringLiteral(" 192.168.1.1\t");
  in.PortText = QStringLiteral("161");
  in.VersionIndex = 1;
  in.CommunityText = QStringLiteral("abcdef");
  in.PortCount = 12;
  in.PortsUp = 10;
  return in;
}

TEST(BuildInfoText, VersionTwoSummaryShowsTheCommunityOnlyAsAsterisks) {
  EXPECT_EQ(BuildInfoText(V2c()),
            QStringLiteral("Ger\u00e4t         : 192.168.1.1:161\n"
                           "SNMP          : v2c, Community ******\n"
                           "Interfaces    : 12 geladen, 10 up\n"
                           "Messung       : gestoppt\n"
                           "Optionen      : Timeout 1500 ms, 1 Wiederholung(en), GETBULK 25, Verlauf 3600 Punkte\n"));
}

TEST(BuildInfoText, SnmpLineByVersion) {
  struct Case {
    int Version;
    QString Community;
    int Auth;
    int Priv;
    QString Context;
    QString Expected;  // the SNMP line, or "" for none
  };
  // Index 0 gives v1, 1 gives v2c, and 2 gives v3 with user, auth, priv and context instead of a
  // community; -1 gives no SNMP line. The community becomes one asterisk per UTF-16 unit, and a
  // blank context is left out.
  const std::vector<Case> cases = {
      {0, QStringLiteral("p\u00e4ss"), 0, 0, {}, QStringLiteral("SNMP          : v1, Community ****\n")},
      {1, QString(), 0, 0, {}, QStringLiteral("SNMP          : v2c, Community \n")},
      // A character outside the BMP is two UTF-16 units, so two asterisks.
      {1, QStringLiteral("a\U0001F600"), 0, 0, {}, QStringLiteral("SNMP          : v2c, Community ***\n")},
      {2, QStringLiteral("unused"), 4, 6, QStringLiteral("  ctx 1 "),
       QStringLiteral("SNMP          : v3, Benutzer op %1, Auth SHA-256, Priv AES-256-C (Cisco), Kontext ctx 1\n")},
      {2, {}, -1, -1, QStringLiteral("   "), QStringLiteral("SNMP          : v3, Benutzer op %1, Auth keine, Priv keine\n")},
      {-1, QStringLiteral("secret"), 0, 0, {}, QString()},
  };
  for (const Case& c : cases) {
    TInfoTextInput in = V2c();
    in.VersionIndex = c.Version;
    in.CommunityText = c.Community;
    in.UserText = QStringLiteral("op %1");  // format markers in a field stay as typed
    in.AuthIndex = c.Auth;
    in.PrivIndex = c.Priv;
    in.ContextText = c.Context;
    const QStringList lines = BuildInfoText(in).split(u'\n');
    // When present, the SNMP line is the second one; otherwise the case expects an empty string.
    const QString snmp = lines.at(1).startsWith(QStringLiteral("SNMP")) ? lines.at(1) + u'\n' : QString();
    EXPECT_EQ(snmp, c.Expected) << c.Version;
    // The community must never appear as text, even when v3 leaves it unused or no SNMP line is
    // written.
    EXPECT_FALSE(BuildInfoText(in).contains(QStringLiteral("secret")));
  }
}

TEST(BuildInfoText, DeviceLineAndRunningMeasurement) {
  TInfoTextInput in = V2c();
  in.DeviceLine = QStringLiteral("core-sw1 - Uptime 3 d");
  in.Measuring = true;
  in.IntervalCaption = QStringLiteral("5 s");
  const QStringList lines = BuildInfoText(in).split(u'\n');
  // Six lines plus the empty piece after the final line break; the device info follows the SNMP
  // line and moves the measurement line to index 4.
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[2], QStringLiteral("Ger\u00e4teinfo    : core-sw1 - Uptime 3 d"));
  EXPECT_EQ(lines[4], QStringLiteral("Messung       : l\u00e4uft, Intervall 5 s"));
}

// ---- opening links and files --------------------------------------------------------------------

TEST(OpenURL, TheTargetReachesTheOpenerWholeAsOneArgument) {
  testing::RecordingOpener opener;
  ScopedUrlOpener guard(opener);
  // Blanks, quotes, ampersand and semicolon must come through unchanged, showing that the target
  // is neither split nor quoted on its way to the opener.
  const QString file = QStringLiteral("/tmp/a b & c; it's \"x\".ini");
  const QString web = QStringLiteral("https://velorin.example/a b?x='1'&y=\"2\";z");
  OpenURL(file);
  OpenURL(web);
  OpenURL(QStringLiteral("mailto:a@b.example?subject=Velorin%200.1"));
  ASSERT_EQ(opener.Urls.size(), 3u);
  EXPECT_TRUE(opener.Urls[0].isLocalFile());
  EXPECT_EQ(opener.Urls[0].toLocalFile(), file);
  EXPECT_EQ(opener.Urls[1].scheme(), QStringLiteral("https"));
  EXPECT_EQ(QUrl::fromPercentEncoding(opener.Urls[1].toEncoded()), web);
  EXPECT_EQ(opener.Urls[2].toString(QUrl::FullyEncoded), QStringLiteral("mailto:a@b.example?subject=Velorin%200.1"));
}

TEST(OpenURL, PathsWithoutSchemeAreFiles) {
  // A relative path is resolved against the current directory; a colon further on or a drive
  // letter does not turn the text into a URL scheme of its own, and both stay local files.
  EXPECT_EQ(UrlForTarget(QStringLiteral("rel dir/f.ini")).toLocalFile(), QDir::current().absoluteFilePath(QStringLiteral("rel dir/f.ini")));
  EXPECT_TRUE(UrlForTarget(QStringLiteral("/x:y/f.ini")).isLocalFile());
  EXPECT_EQ(UrlForTarget(QStringLiteral("C:/f.ini")).scheme(), QStringLiteral("file"));
}

}  // namespace
}  // namespace velorin::app
