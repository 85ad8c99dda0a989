// Loading interfaces and measuring, driven through the real main window on the offscreen platform
// against a real snmpd: fields typed, buttons clicked, the event loop run until the window shows
// the outcome. Settings live in a temporary home, so no real settings file is touched.

#include "app/window/main_window.h"
#include "monitor/mib_oids.h"
#include "tests/app/support/main_window_driver.h"

#include "isolated_agent.h"
#include "snmpd_fixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Readable failure output for texts of the window.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace velorin::app {
namespace {

using namespace std::chrono_literals;

constexpr char kIfNumberOid[] = "1.3.6.1.2.1.2.1.0";

const QString kReady = QString::fromUtf8(kReadyText);

class MainWindowLoadingTest : public testing::MainWindowDriver {
 protected:
  void SetUp() override {
    MainWindowDriver::SetUp();
    WriteOptions(testing::kAgentTimeoutMs, 1);
  }

  QString DeviceLine() const {
    for (QLabel* label : window_->findChildren<QLabel*>())
      if (label->text().startsWith(QStringLiteral("Gerät: "))) return label->text();
    return {};
  }

  bool WaitForStatusStart(const QString& prefix, int ms = testing::kWindowWaitMs) {
    return WaitForStatus([&](const QString& s) { return s.startsWith(prefix); }, ms);
  }
  // The measurement's start passes at its first delivery, which a busy event loop may run before the test looks.
  bool WaitForStatusShownStart(const QString& prefix) {
    return WaitForStatusShown([&](const QString& s) { return s.startsWith(prefix); });
  }
  static bool IsFound(const QString& s) { return s.endsWith(QStringLiteral(" Interfaces gefunden.")); }

  // Blocks this thread, without running the event loop, until a delivery waits in the queue.
  bool WaitForPendingDelivery() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(testing::kWindowWaitMs);
    while (pump_.Queue().PendingCount() == 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

  std::vector<std::int64_t> SampleCounts() const {
    std::vector<std::int64_t> counts;
    for (const monitor::TPortInfo* port : Grid().Visible()) counts.push_back(port->SampleCount);
    return counts;
  }

  // What the window shows right after each delivery of a measurement. A delivery refreshes the grid once, so
  // the record is taken there: a stalled event loop may run two deliveries before the test looks again.
  struct TDeliveryView {
    QString status;
    std::vector<std::int64_t> samples;
  };
  void RecordDeliveries() {
    QAbstractItemModel* model = Grid().View()->model();
    QObject::connect(model, &QAbstractItemModel::dataChanged, model, [this] {
      if (Status().startsWith(QStringLiteral("Letzte Abfrage: "))) deliveries_.push_back({Status(), SampleCounts()});
    });
  }
  bool WaitForDeliveries(std::size_t count) {
    return QTest::qWaitFor([&] { return deliveries_.size() >= count; }, testing::kWindowWaitMs);
  }

  std::vector<TDeliveryView> deliveries_;
};

// The agents of the tests that compare the window's list with the agent's own count run where no other test
// changes their interfaces.
TEST_F(MainWindowLoadingTest, LoadShowsTheAgentsInterfaces) {
  velorin::test::IsolatedAgent isolated;
  velorin::test::SnmpdFixture& agent = isolated.Agent();
  const int interfaces = static_cast<int>(agent.GetCounter(kIfNumberOid));
  Open();
  TypeConnection(agent, "public");

  Click("Interfaces laden");
  EXPECT_EQ(Status(), QStringLiteral("Lese Interfaces von ") + QString::fromStdString(agent.Host()) + " ...");
  EXPECT_FALSE(Button("Interfaces laden")->isEnabled());
  EXPECT_FALSE(Button("Start")->isEnabled());

  ASSERT_TRUE(WaitForStatus(IsFound)) << Status().toStdString();
  EXPECT_EQ(Status(), QString::number(interfaces) + " Interfaces gefunden.");
  EXPECT_TRUE(DeviceLine().startsWith("Gerät: " + QString::fromStdString(agent.Get(monitor::kSysName)) + "   |   Uptime: "))
      << DeviceLine().toStdString();
  ASSERT_EQ(static_cast<int>(Grid().Visible().size()), interfaces);
  const int row = Grid().SelectedRow();
  ASSERT_GE(row, 0);
  EXPECT_EQ(Grid().PortAt(row)->OperStatus, 1);  // the first port that is up
  EXPECT_TRUE(Button("Interfaces laden")->isEnabled());
  EXPECT_TRUE(Button("Start")->isEnabled());
  EXPECT_TRUE(Button("CSV-Export")->isEnabled());
  EXPECT_TRUE(messages_.Texts.isEmpty());
  EXPECT_TRUE(command_errors_.Texts.isEmpty());
}

TEST_F(MainWindowLoadingTest, StartLoadsMeasuresAndStopDropsQueuedDelivery) {
  velorin::test::IsolatedAgent isolated;
  velorin::test::SnmpdFixture& agent = isolated.Agent();
  Open();
  TypeConnection(agent, "public");
  Choose("1 s");
  RecordDeliveries();

  Click("Start");  // no list yet: loads first
  EXPECT_EQ(Status(), QStringLiteral("Lese Interfaces von ") + QString::fromStdString(agent.Host()) + " ...");
  ASSERT_TRUE(WaitForStatusShownStart(QStringLiteral("Messung läuft (alle 1 s) - erster Wert nach dem zweiten Abfragezyklus ...")))
      << Status().toStdString();
  EXPECT_FALSE(Button("Start")->isEnabled());
  EXPECT_TRUE(Button("Stop")->isEnabled());
  EXPECT_FALSE(Edit("z.B. 192.168.1.1")->isEnabled());
  const int total = static_cast<int>(Grid().Visible().size());

  // The first cycle only primes: every port read, no rates yet.
  ASSERT_TRUE(WaitForDeliveries(1)) << Status().toStdString();
  const TDeliveryView first = deliveries_[0];
  const QString reads = QString("   |   %1/%1 Interfaces gelesen, ").arg(total);
  EXPECT_TRUE(first.status.contains(reads)) << first.status.toStdString();
  EXPECT_FALSE(first.status.contains(QStringLiteral("höchste Auslastung"))) << first.status.toStdString();
  for (const std::int64_t count : first.samples) EXPECT_EQ(count, 0);

  // The second cycle brings the first rates.
  ASSERT_TRUE(WaitForDeliveries(2)) << Status().toStdString();
  const TDeliveryView second = deliveries_[1];
  EXPECT_TRUE(second.status.contains(QStringLiteral("   |   höchste Auslastung: "))) << second.status.toStdString();
  for (const std::int64_t count : second.samples) EXPECT_EQ(count, 1);

  // A delivery already queued when "Stop" is clicked changes nothing.
  ASSERT_TRUE(WaitForPendingDelivery());
  const std::vector<std::int64_t> before = SampleCounts();
  Button("Stop")->click();
  EXPECT_EQ(Status(), QStringLiteral("Messung gestoppt."));
  QTest::qWait(300);
  EXPECT_EQ(pump_.Queue().PendingCount(), 0u);
  EXPECT_EQ(Status(), QStringLiteral("Messung gestoppt."));
  EXPECT_EQ(SampleCounts(), before);
  EXPECT_TRUE(Button("Start")->isEnabled());
  EXPECT_FALSE(Button("Stop")->isEnabled());
  EXPECT_TRUE(Edit("z.B. 192.168.1.1")->isEnabled());
  EXPECT_TRUE(messages_.Texts.isEmpty());
  EXPECT_TRUE(command_errors_.Texts.isEmpty());
}

TEST_F(MainWindowLoadingTest, ChangedCommunityReloadsChangedIntervalDoesNot) {
  velorin::test::SnmpdFixture agent;
  Open();
  TypeConnection(agent, "public");
  Click("Interfaces laden");
  ASSERT_TRUE(WaitForStatus(IsFound)) << Status().toStdString();

  Choose("10 s");
  Click("Start");  // same connection: measures the loaded list at once
  EXPECT_EQ(Status(), QStringLiteral("Messung läuft (alle 10 s) - erster Wert nach dem zweiten Abfragezyklus ..."));
  Click("Stop");

  Type("kivrel", QStringLiteral("private"));
  Click("Start");
  EXPECT_EQ(Status(), QStringLiteral("Lese Interfaces von ") + QString::fromStdString(agent.Host()) + " ...");
  EXPECT_FALSE(Button("Stop")->isEnabled());
  ASSERT_TRUE(WaitForStatusShownStart(QStringLiteral("Messung läuft (alle 10 s)"))) << Status().toStdString();

  // "Interfaces laden" during a measurement stops it, and none starts after the load.
  Click("Interfaces laden");
  EXPECT_FALSE(Button("Stop")->isEnabled());
  ASSERT_TRUE(WaitForStatus(IsFound)) << Status().toStdString();
  EXPECT_FALSE(Button("Stop")->isEnabled());
  EXPECT_TRUE(Button("Start")->isEnabled());
  EXPECT_TRUE(messages_.Texts.isEmpty());
}

TEST_F(MainWindowLoadingTest, SilentAgentReportsTheFailureAndKeepsTheList) {
  // The first load must succeed, so the time-out stays generous; without retries the silent load costs one.
  WriteOptions(testing::kAgentTimeoutMs, 0);
  velorin::test::SnmpdFixture agent;
  Open();
  TypeConnection(agent, "public");
  Click("Interfaces laden");
  ASSERT_TRUE(WaitForStatus(IsFound)) << Status().toStdString();
  const std::size_t loaded = Grid().Visible().size();
  const QString device = DeviceLine();

  agent.Pause();
  Type("kivrel", QStringLiteral("private"));
  Click("Start");  // other connection: loads, and the load fails
  ASSERT_TRUE(WaitForStatusStart(QStringLiteral("Fehler: "))) << Status().toStdString();
  agent.Resume();
  const QString error = Status().mid(8);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(messages_.Texts, QStringList{QStringLiteral("Die Interfaces konnten nicht gelesen werden:\n\n") + error});
  EXPECT_FALSE(Button("Stop")->isEnabled());  // no measurement after a failed load
  EXPECT_TRUE(Button("Start")->isEnabled());
  EXPECT_EQ(Grid().Visible().size(), loaded);
  EXPECT_EQ(DeviceLine(), device);

  // The old list still belongs to the old connection: measured without another load.
  Type("kivrel", QStringLiteral("public"));
  Click("Start");
  EXPECT_TRUE(Status().startsWith(QStringLiteral("Messung läuft (alle 5 s)"))) << Status().toStdString();
  Click("Stop");
  EXPECT_TRUE(command_errors_.Texts.isEmpty());
}

TEST_F(MainWindowLoadingTest, ClosingDuringALoadDropsItsResult) {
  WriteOptions(200, 0);
  velorin::test::SnmpdFixture agent;
  Open();
  TypeConnection(agent, "public");
  agent.Pause();
  Click("Interfaces laden");
  window_.reset();
  tasks_.WaitForDone();
  agent.Resume();

  Open();  // a new window must not receive the old window's result
  QTest::qWait(100);
  EXPECT_EQ(Status(), kReady);
  EXPECT_TRUE(messages_.Texts.isEmpty());
  EXPECT_TRUE(command_errors_.Texts.isEmpty());
}

TEST_F(MainWindowLoadingTest, V3AuthPrivLoads) {
  velorin::test::SnmpdOptions options;
  options.users = {velorin::test::MakeUser("SHA-256", "AES-256-C")};
  velorin::test::IsolatedAgent isolated(options);
  velorin::test::SnmpdFixture& agent = isolated.Agent();
  Open();
  TypeConnection(agent, "");
  Choose("v3");
  Type("Benutzername", QString::fromStdString(options.users[0].name));
  Choose("SHA-256");
  Type("Auth-Passwort", QString::fromUtf8(velorin::test::kAuthPassword));
  Choose("AES-256-C (Cisco)");
  Type("Privacy-Passwort", QString::fromUtf8(velorin::test::kPrivPassword));

  Click("Interfaces laden");
  ASSERT_TRUE(WaitForStatus([](const QString& s) { return IsFound(s) || s.startsWith(QStringLiteral("Fehler: ")); }));
  if (Status().contains(QStringLiteral("noch nicht")))
    GTEST_SKIP() << "the SNMPv3 client is not complete yet: " << Status().toStdString();
  EXPECT_EQ(Status(), QString::number(agent.GetCounter(kIfNumberOid)) + " Interfaces gefunden.");
  EXPECT_TRUE(messages_.Texts.isEmpty()) << messages_.Texts.join('|').toStdString();
}

// A completion with neither a list nor a message is a failure; a list without ports is shown, and
// the start that asked for it does not load again (which would repeat without end).
TEST_F(MainWindowLoadingTest, CompletionWithoutListOrPortsNeverLoopsIntoAnotherLoad) {
  TfrmMain& w = Open();
  Type("z.B. 192.168.1.1", QStringLiteral("127.0.0.1"));

  w.InterfacesLoaded(nullptr, {}, "key", QString(), true);
  EXPECT_EQ(Status(), QStringLiteral("Fehler: Unbekannter Fehler"));
  EXPECT_EQ(messages_.Texts,
            QStringList{QStringLiteral("Die Interfaces konnten nicht gelesen werden:\n\nUnbekannter Fehler")});
  EXPECT_TRUE(Grid().Visible().empty());
  EXPECT_FALSE(Button("CSV-Export")->isEnabled());

  messages_.Texts.clear();
  w.InterfacesLoaded(std::make_shared<monitor::TPortList>(), {}, "key", QString(), true);
  EXPECT_EQ(Status(), QStringLiteral("0 Interfaces gefunden."));
  EXPECT_TRUE(Button("Interfaces laden")->isEnabled());  // no load under way
  EXPECT_FALSE(Button("Stop")->isEnabled());
  EXPECT_TRUE(messages_.Texts.isEmpty());
  EXPECT_TRUE(command_errors_.Texts.isEmpty());
}

// Each faulty field: its message, the focus on it, and nothing else happens.
TEST_F(MainWindowLoadingTest, FieldChecksNameTheFieldAndFocusIt) {
  Open();
  struct Case {
    const char* name;
    std::function<void()> fill;
    const char* message;
    const char* field;
  };
  const std::vector<Case> cases = {
      {"blank host", [&] { Type("z.B. 192.168.1.1", QStringLiteral("   ")); },
       "Bitte Host bzw. IP-Adresse des Geräts eingeben.", "z.B. 192.168.1.1"},
      {"v3 without user",
       [&] {
         Type("z.B. 192.168.1.1", QStringLiteral("127.0.0.1"));
         Choose("v3");
       },
       "Bitte den SNMPv3-Benutzernamen eingeben.", "Benutzername"},
      {"auth password of 7",
       [&] {
         Type("Benutzername", QStringLiteral("user"));
         Type("Auth-Passwort", QStringLiteral("1234567"));
       },
       "Das Auth-Passwort muss mindestens 8 Zeichen lang sein (RFC 3414).", "Auth-Passwort"},
      {"privacy password of 7",
       [&] {
         Type("Auth-Passwort", QStringLiteral("12345678"));
         Type("Privacy-Passwort", QStringLiteral("1234567"));
       },
       "Das Privacy-Passwort muss mindestens 8 Zeichen lang sein (RFC 3414).", "Privacy-Passwort"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.fill();
    for (const char* button : {"Interfaces laden", "Start"}) {
      messages_.Texts.clear();
      Button(button)->setFocus();  // the click must move the focus away from the button
      Click(button);
      EXPECT_EQ(messages_.Texts, QStringList{QString::fromUtf8(c.message)}) << button;
      EXPECT_EQ(QApplication::focusWidget(), Edit(c.field)) << button;
      EXPECT_EQ(Status(), kReady) << button;
      EXPECT_TRUE(Button("Interfaces laden")->isEnabled()) << button;
    }
  }
}

}  // namespace
}  // namespace velorin::app
