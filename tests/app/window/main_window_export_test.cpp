// The CSV export and the description change driven through the real main window on the offscreen
// platform against a real snmpd: fields typed, interfaces loaded, a row double-clicked or the
// button clicked, the change dialog and the save dialog answered by the test. Settings live in a
// temporary home, so no real settings file is touched.

#include "app/window/main_window.h"
#include "app/export/save_dialog.h"
#include "tests/app/support/full_device.h"
#include "tests/app/support/main_window_driver.h"
#include "tests/app/support/test_files.h"

#include "snmpd_fixture.h"
#include "udp_queue.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace velorin::app {
namespace {

const QString kWriteFailed = QStringLiteral("\u00c4ndern fehlgeschlagen: ");
const QString kBoxIntro = QStringLiteral("Die Beschreibung konnte nicht ge\u00e4ndert werden:\n\n");
const QString kNoAnswer = QStringLiteral(
    "Keine Antwort vom Ger\u00e4t. Viele Ger\u00e4te verwerfen Anfragen mit falscher Write-Community "
    "kommentarlos - bitte Community bzw. SNMPv3-Zugangsdaten und SNMP-Zugriffsregeln (ACL) pr\u00fcfen.");

QString Changed(int ifIndex, const QString& alias) {
  return QStringLiteral("Beschreibung von Interface ") + QString::number(ifIndex) + QStringLiteral(" ge\u00e4ndert in \"") +
         alias + QStringLiteral("\". Hinweis: Konfiguration ggf. auf dem Ger\u00e4t speichern (z.B. \"write memory\").");
}

// Types any characters, umlauts included (QTest::keyClicks knows only ASCII).
void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

// Acts on the next modal dialog as soon as it is shown, however many event loops run before it
// opens. A dialog that never comes leaves the timer to expire; one still open after `act` is the
// caller's to close.
void WhenDialogShows(std::function<void(QDialog&)> act) {
  auto* timer = new QTimer(qApp);
  const QDeadlineTimer deadline(testing::kWindowWaitMs);
  QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), deadline] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr && !deadline.hasExpired()) return;
    timer->stop();
    timer->deleteLater();
    if (dialog != nullptr) act(*dialog);
  });
  timer->start(10);
}

// What the test wants typed into the change dialog, and what it saw there.
struct RenameAnswer {
  QString Alias{};
  QString Community{};  // typed when the field is shown
  bool Confirm = true;
  QString SeenTitle{};
  QString SeenCommunity{};  // the prefilled community
  bool CommunityShown = false;
};

void AnswerRenameDialog(RenameAnswer& answer) {
  WhenDialogShows([&answer](QDialog& d) {
    auto* alias = d.findChild<QLineEdit*>(QStringLiteral("FEdtAlias"));
    auto* community = d.findChild<QLineEdit*>(QStringLiteral("FEdtCommunity"));
    const QList<QLabel*> labels = d.findChildren<QLabel*>();
    answer.SeenTitle = labels.isEmpty() ? QString() : labels.front()->text();
    answer.SeenCommunity = community->text();
    answer.CommunityShown = community->isVisibleTo(&d);
    alias->clear();
    TypeText(alias, answer.Alias);
    if (answer.CommunityShown) {
      community->clear();
      TypeText(community, answer.Community);
    }
    if (answer.Confirm)
      d.findChild<QPushButton*>(QStringLiteral("FBtnOk"))->click();
    else
      d.reject();
  });
}

class RecordingSaveDialog final : public TSaveDialog {
 public:
  bool Execute(QWidget*, const TSaveDialogRequest& request, QString& fileName) override {
    Requests.push_back(request);
    if (Answer.isEmpty()) return false;
    fileName = Answer;
    return true;
  }
  QString Answer;
  std::vector<TSaveDialogRequest> Requests;
};

class MainWindowExportTest : public testing::MainWindowDriver {
 protected:
  void SetUp() override {
    MainWindowDriver::SetUp();
    WriteOptions(testing::kAgentTimeoutMs, 1);
  }

  QAction* MenuItem(const char* text) const {
    for (QAction* action : window_->findChildren<QAction*>())
      if (action->text() == QString::fromUtf8(text)) return action;
    ADD_FAILURE() << "no menu item " << text;
    return nullptr;
  }

  // Until the window has taken the outcome of the running change.
  bool WaitForRenameOutcome() {
    return QTest::qWaitFor([&] { return Button("Beschreibung ändern ...")->isEnabled(); }, testing::kWindowWaitMs);
  }

  // Loads the interfaces; true once the window lists them.
  bool Load() {
    QTest::mouseClick(Button("Interfaces laden"), Qt::LeftButton);
    return WaitForStatus([](const QString& s) {
      return s.endsWith(QStringLiteral(" Interfaces gefunden.")) || s.startsWith(QStringLiteral("Fehler: "));
    }) && Status().endsWith(QStringLiteral(" Interfaces gefunden."));
  }

  int RowOf(std::int32_t ifIndex) const {
    const auto& visible = Grid().Visible();
    for (std::size_t row = 0; row < visible.size(); ++row)
      if (visible[row]->IfIndex == ifIndex) return static_cast<int>(row);
    ADD_FAILURE() << "no row for interface " << ifIndex;
    return -1;
  }
  const monitor::TPortInfo& PortOf(std::int32_t ifIndex) const {
    return *Grid().Visible().at(static_cast<std::size_t>(RowOf(ifIndex)));
  }
  // A double click on the row of the interface: selects it and opens the change dialog.
  void DoubleClickRow(std::int32_t ifIndex) {
    QTableView* view = Grid().View();
    const QModelIndex index = view->model()->index(RowOf(ifIndex), 1);
    view->scrollTo(index);
    // What a platform delivers for a double click: press, release, double click, release.
    QWidget* viewport = view->viewport();
    const QPoint pos = view->visualRect(index).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, viewport->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(viewport, &dbl);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
  }
  void ClickRename() { Button("Beschreibung ändern ...")->click(); }

  RecordingSaveDialog save_dialog_;
  ScopedSaveDialog save_dialog_guard_{save_dialog_};
};

// ---- description change ----

// Interface 1 (lo) exists on every host the agent runs on.
constexpr std::int32_t kIf = 1;

TEST_F(MainWindowExportTest, ReadOnlyCommunityIsRefusedWriteCommunityWritesAndReadsBack) {
  velorin::test::SnmpdFixture agent;
  TfrmMain& w = Open();
  TypeConnection(agent, "public");
  ASSERT_TRUE(Load()) << Status().toStdString();

  // A double-click event for a row outside the grid does nothing: no dialog, no message, the
  // selection as it was.
  const int selected = Grid().SelectedRow();
  bool opened = false;
  QTimer guard;  // a wrongly opened dialog is closed instead of blocking the test
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&opened] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened = true;
      dialog->reject();
    }
  });
  guard.start(1000);
  w.GridCellDblClick(1, -1);
  w.GridCellDblClick(1, static_cast<int>(Grid().Visible().size()));
  guard.stop();
  EXPECT_FALSE(opened);
  EXPECT_TRUE(messages_.Texts.isEmpty());
  EXPECT_EQ(Grid().SelectedRow(), selected);

  const QString title = QString::fromStdString(PortOf(kIf).DisplayName()) + QStringLiteral("  (Index 1)  auf  ") +
                        QString::fromStdString(agent.Host());

  // The read-only community: the agent refuses the SET.
  RenameAnswer first{.Alias = QStringLiteral("nie geschrieben"), .Community = QStringLiteral("public")};
  AnswerRenameDialog(first);
  DoubleClickRow(kIf);
  EXPECT_EQ(first.SeenTitle, title);
  EXPECT_TRUE(first.CommunityShown);
  EXPECT_EQ(first.SeenCommunity, QString());
  EXPECT_FALSE(Button("Beschreibung ändern ...")->isEnabled());
  ASSERT_TRUE(WaitForRenameOutcome());
  ASSERT_TRUE(Status().startsWith(kWriteFailed + QStringLiteral("Kein Schreibzugriff ("))) << Status().toStdString();
  EXPECT_TRUE(Status().endsWith(QStringLiteral(
      "): Die Community bzw. der SNMPv3-Benutzer hat keine Schreibrechte, oder das Ger\u00e4t erlaubt das "
      "\u00c4ndern von ifAlias nicht.")))
      << Status().toStdString();
  EXPECT_EQ(messages_.Texts, QStringList{kBoxIntro + Status().mid(kWriteFailed.size())});
  EXPECT_EQ(PortOf(kIf).Alias, "");

  // The second change prefills the community typed the first time; the write community writes,
  // and the value read back with the read community is what the window shows.
  const QString alias = QStringLiteral("B\u00fcro-Uplink \u00e4\u00f6\u00fc \u00df");
  messages_.Texts.clear();
  RenameAnswer second{.Alias = QStringLiteral("  ") + alias + QStringLiteral(" "), .Community = QStringLiteral("private")};
  AnswerRenameDialog(second);
  ClickRename();  // the row double-clicked before is still the selected one
  EXPECT_EQ(second.SeenCommunity, QStringLiteral("public"));
  EXPECT_EQ(Status(), QStringLiteral("Schreibe Beschreibung f\u00fcr ") +
                          QString::fromStdString(PortOf(kIf).DisplayName()) + QStringLiteral(" ..."));
  ASSERT_TRUE(WaitForRenameOutcome());
  EXPECT_EQ(Status(), Changed(kIf, alias));
  EXPECT_EQ(PortOf(kIf).Alias, alias.toStdString());
  EXPECT_TRUE(messages_.Texts.isEmpty()) << messages_.Texts.join('|').toStdString();
  EXPECT_TRUE(command_errors_.Texts.isEmpty());

  // Confirming without an edit sends nothing and leaves the status line alone.
  messages_.Texts.clear();
  const QString before = Status();
  RenameAnswer unchanged{.Alias = alias, .Community = QStringLiteral("private")};
  AnswerRenameDialog(unchanged);
  ClickRename();
  EXPECT_EQ(unchanged.SeenCommunity, QStringLiteral("private"));
  EXPECT_TRUE(Button("Beschreibung ändern ...")->isEnabled());
  EXPECT_EQ(Status(), before);

  // The write community lives in memory only: the settings written at closing do not hold it.
  window_.reset();
  const QByteArray ini = testing::ReadBytes(IniPath());
  EXPECT_FALSE(ini.isEmpty());
  EXPECT_FALSE(ini.contains("private")) << ini.toStdString();
}

TEST_F(MainWindowExportTest, SilentAgentGivesTheNoAnswerTextAndAllowsTheNextChange) {
  // The load must succeed, so the time-out stays generous; without retries the silent change costs one.
  WriteOptions(testing::kAgentTimeoutMs, 0);
  velorin::test::SnmpdFixture agent;
  Open();
  TypeConnection(agent, "public");
  ASSERT_TRUE(Load()) << Status().toStdString();

  agent.Pause();
  RenameAnswer answer{.Alias = QStringLiteral("unbeantwortet"), .Community = QStringLiteral("private")};
  AnswerRenameDialog(answer);
  DoubleClickRow(kIf);
  const bool done = WaitForRenameOutcome();
  agent.Resume();
  ASSERT_TRUE(done);
  EXPECT_EQ(Status(), kWriteFailed + kNoAnswer);
  EXPECT_EQ(messages_.Texts, QStringList{kBoxIntro + kNoAnswer});
  EXPECT_EQ(PortOf(kIf).Alias, "");
  EXPECT_TRUE(Button("Beschreibung ändern ...")->isEnabled());
}

// Six half-minute attempts are what a change would wait for; the window's closing ends it at once.
TEST_F(MainWindowExportTest, ClosingDuringAChangeOnASilentAgentEndsItAtOnce) {
  WriteOptions(30000, 5);
  velorin::test::SnmpdFixture agent;
  Open();
  TypeConnection(agent, "public");
  ASSERT_TRUE(Load()) << Status().toStdString();

  agent.Pause();
  RenameAnswer answer{.Alias = QStringLiteral("nie beantwortet"), .Community = QStringLiteral("private")};
  AnswerRenameDialog(answer);
  DoubleClickRow(kIf);
  ASSERT_TRUE(QTest::qWaitFor([&] { return velorin::test::QueuedUdpBytes(agent.Port()) > 0; },
                              testing::kWindowWaitMs));  // the SET waits for its reply
  const auto start = std::chrono::steady_clock::now();
  window_.reset();
  tasks_.WaitForDone();
  const auto took = std::chrono::steady_clock::now() - start;
  agent.Resume();
  EXPECT_LT(took, std::chrono::seconds(10)) << "far below one time-out";
  EXPECT_EQ(pump_.Queue().PendingCount(), 0u);
  EXPECT_TRUE(messages_.Texts.isEmpty());
}

TEST_F(MainWindowExportTest, V3AuthPrivUserWrites) {
  velorin::test::SnmpdOptions options;
  velorin::test::SnmpdUser user = velorin::test::MakeUser("SHA-256", "AES-256-C");
  user.writable = true;
  options.users = {user};
  velorin::test::SnmpdFixture agent(options);
  Open();
  TypeConnection(agent, "");
  Choose("v3");
  Type("Benutzername", QString::fromStdString(user.name));
  Choose("SHA-256");
  Type("Auth-Passwort", QString::fromUtf8(velorin::test::kAuthPassword));
  Choose("AES-256-C (Cisco)");
  Type("Privacy-Passwort", QString::fromUtf8(velorin::test::kPrivPassword));
  if (!Load()) {
    if (Status().contains(QStringLiteral("noch nicht")))
      GTEST_SKIP() << "the SNMPv3 client is not complete yet: " << Status().toStdString();
    FAIL() << Status().toStdString();
  }

  const QString alias = QStringLiteral("v3 \u00e4nderung");
  RenameAnswer answer{.Alias = alias, .Community = QStringLiteral("unbenutzt")};
  AnswerRenameDialog(answer);
  DoubleClickRow(kIf);
  EXPECT_FALSE(answer.CommunityShown);
  ASSERT_TRUE(WaitForRenameOutcome());
  EXPECT_EQ(Status(), Changed(kIf, alias));
  EXPECT_EQ(PortOf(kIf).Alias, alias.toStdString());
  EXPECT_TRUE(messages_.Texts.isEmpty()) << messages_.Texts.join('|').toStdString();
}

// A list loaded from another agent while the change ran keeps its descriptions; the change itself
// still reports its success.
TEST_F(MainWindowExportTest, OutcomeForAnotherConnectionLeavesTheNewListAlone) {
  WriteOptions(30000, 0);  // the paused change must outlast the second load, however busy the machine
  velorin::test::SnmpdFixture first;
  velorin::test::SnmpdFixture second;
  Open();
  TypeConnection(first, "public");
  ASSERT_TRUE(Load()) << Status().toStdString();

  first.Pause();  // the SET waits in the agent's socket until it resumes
  const QString alias = QStringLiteral("erstes Ger\u00e4t");
  RenameAnswer answer{.Alias = alias, .Community = QStringLiteral("private")};
  AnswerRenameDialog(answer);
  DoubleClickRow(kIf);
  ASSERT_FALSE(Button("Beschreibung ändern ...")->isEnabled());

  Type("161", QString::number(second.Port()));
  const bool loaded = Load();
  first.Resume();
  ASSERT_TRUE(loaded) << Status().toStdString();
  ASSERT_TRUE(WaitForRenameOutcome());
  EXPECT_EQ(Status(), Changed(kIf, alias));
  EXPECT_EQ(PortOf(kIf).Alias, "");  // the second agent's port
  // The first agent took the write (snmpget shows the UTF-8 bytes in hex).
  EXPECT_EQ(QString::fromStdString(first.Get(std::string(velorin::test::kIfAliasOid) + ".1")).trimmed(),
            QStringLiteral("65 72 73 74 65 73 20 47 65 72 C3 A4 74"));
  EXPECT_TRUE(messages_.Texts.isEmpty()) << messages_.Texts.join('|').toStdString();
}

// ---- CSV export ----

TEST_F(MainWindowExportTest, ExportReportsOnlyAWrittenFile) {
  Open();
  // Without interfaces the menu command does nothing at all.
  MenuItem("&CSV-Export...")->trigger();
  EXPECT_TRUE(save_dialog_.Requests.empty());

  velorin::test::SnmpdFixture agent;
  TypeConnection(agent, "public");
  ASSERT_TRUE(Load()) << Status().toStdString();
  const QString loadedStatus = Status();

  // A device that takes no byte: the error display, and no success in the status line.
  const QString full = testing::FullDevicePath(home_.path());
  if (!full.isEmpty()) {
    save_dialog_.Answer = full;
    QTest::mouseClick(Button("CSV-Export"), Qt::LeftButton);
    ASSERT_EQ(command_errors_.Texts.size(), 1);
    EXPECT_TRUE(command_errors_.Texts.front().contains(full)) << command_errors_.Texts.front().toStdString();
    EXPECT_EQ(Status(), loadedStatus);
    EXPECT_TRUE(testing::IsCharDevice(full));
  }

  // A real file: the dialog as asked for, the header only (no samples yet), the path reported.
  command_errors_.Texts.clear();
  save_dialog_.Requests.clear();
  save_dialog_.Answer = home_.path() + QStringLiteral("/export.csv");
  QTest::mouseClick(Button("CSV-Export"), Qt::LeftButton);
  ASSERT_EQ(save_dialog_.Requests.size(), 1u);
  const TSaveDialogRequest& request = save_dialog_.Requests.front();
  EXPECT_EQ(request.NameFilters,
            (QStringList{QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral("Alle Dateien (*.*)")}));
  EXPECT_EQ(request.DefaultSuffix, QStringLiteral("csv"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^snmp_traffic_\\d{8}_\\d{6}\\.csv$")).match(request.FileName).hasMatch())
      << request.FileName.toStdString();
  EXPECT_EQ(Status(), QStringLiteral("Exportiert: ") + save_dialog_.Answer);
  EXPECT_EQ(testing::ReadBytes(save_dialog_.Answer),
            QByteArray("\xEF\xBB\xBFZeit;IfIndex;Name;Beschreibung;IP-Adressen;Speed (bit/s);In (bit/s);"
                       "Out (bit/s);In %;Out %\n"));
  EXPECT_TRUE(command_errors_.Texts.isEmpty()) << command_errors_.Texts.join('|').toStdString();

  // Cancelling the dialog changes nothing.
  const QString exported = Status();
  save_dialog_.Answer.clear();
  MenuItem("&CSV-Export...")->trigger();
  EXPECT_EQ(save_dialog_.Requests.size(), 2u);
  EXPECT_EQ(Status(), exported);
}

}  // namespace
}  // namespace velorin::app
