// The real main window on the offscreen platform: control state, the v3 row, the automatic
// start, the settings file written at closing and read at creation, and a close that leaves no
// late delivery a freed object to touch. Every test runs with its own settings folder.

#include "app/window/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "app/window/command_guard.h"
#include "app/window/elided_label.h"
#include "app/format_locale.h"
#include "app/chart/history_chart.h"
#include "app/window/main_thread_pump.h"
#include "app/grid/port_grid.h"
#include "app/window/task_pool.h"
#include "tests/app/support/case_print.h"
#include "tests/app/support/modal_helpers.h"
#include "tests/app/support/test_files.h"

namespace velorin::app {

// Reaches into the window the way the loading, measurement and description work will.
struct TfrmMainTestAccess {
  // Each accessor hands back the window's own member pointer, so a test reads or changes exactly
  // the control that the window's code uses.
  static QLineEdit* Host(TfrmMain& w) { return w.FEdtHost; }
  static QLineEdit* Community(TfrmMain& w) { return w.FEdtCommunity; }
  static QLineEdit* Port(TfrmMain& w) { return w.FEdtPort; }
  static QLineEdit* AuthPwd(TfrmMain& w) { return w.FEdtAuthPwd; }
  static QLineEdit* PrivPwd(TfrmMain& w) { return w.FEdtPrivPwd; }
  static QComboBox* Version(TfrmMain& w) { return w.FCbVersion; }
  static QComboBox* Auth(TfrmMain& w) { return w.FCbAuth; }
  static QComboBox* Priv(TfrmMain& w) { return w.FCbPriv; }
  static QComboBox* Interval(TfrmMain& w) { return w.FCbInterval; }
  static QCheckBox* SavePwd(TfrmMain& w) { return w.FChkSavePwd; }
  static QLabel* CommunityLabel(TfrmMain& w) { return w.FLblCommunity; }
  static QLabel* Status(TfrmMain& w) { return w.FLblStatus; }
  static QWidget* BarV3(TfrmMain& w) { return w.FBarV3; }
  static HistoryChart* Chart(TfrmMain& w) { return w.FChart; }
  static QSplitter* Splitter(TfrmMain& w) { return w.FSplitter; }
  // The array of four action pointers is returned by value; the actions it points to still belong
  // to the window.
  static std::array<QAction*, 4> SkinItems(TfrmMain& w) { return w.FMiSkin; }

  // The 17 controls whose state UpdateControls sets, in its order.
  static std::vector<QWidget*> Controlled(TfrmMain& w) {
    // The order must match the Enabled strings of ControlCase, because the test builds one
    // character per entry in this order and compares the whole string. Moving one entry here
    // shifts every row of the table.
    return {w.FBtnLoad, w.FBtnStart,     w.FBtnStop,   w.FBtnExport,  w.FBtnReset,   w.FBtnRename,
            w.FEdtHost, w.FEdtCommunity, w.FCbVersion, w.FEdtPort,    w.FCbInterval, w.FEdtUser,
            w.FCbAuth,  w.FEdtAuthPwd,   w.FCbPriv,    w.FEdtPrivPwd, w.FEdtContext};
  }
  // Writing the flags directly lets UpdateControls see a loading or renaming state without
  // starting a real load or rename.
  static void SetLoading(TfrmMain& w, bool on) { w.FLoading = on; }
  static void SetRenaming(TfrmMain& w, bool on) { w.FRenaming = on; }
  // IfIndex is the count before the push plus one, so the first added port gets 1 and a second
  // gets 2. That keeps the indexes distinct without the test choosing them.
  static void AddPort(TfrmMain& w) {
    auto port = std::make_unique<monitor::TPortInfo>();
    port->IfIndex = static_cast<std::int32_t>(w.FPorts.size()) + 1;
    w.FPorts.push_back(std::move(port));
  }
  // The window takes ownership, so the thread lives exactly as long as the window does and is
  // destroyed with it when the window is reset.
  static void SetPollThread(TfrmMain& w, std::unique_ptr<monitor::TPollThread> thread) {
    w.FPollThread = std::move(thread);
  }
  static const TAppOptions& Options(TfrmMain& w) { return w.FOptions; }
};

namespace {

using testing::EnvGuard;
using testing::ReadBytes;
using testing::RecordingSink;
using testing::WriteBytes;
using Access = TfrmMainTestAccess;

// A requester whose every GET takes a while and then fails: a polling thread that is always busy.
class SlowFailingRequester final : public monitor::IPollRequester {
 public:
  // Each request blocks for 100 ms and then throws. A thread using this requester therefore spends
  // nearly all its time inside a request and never gets values back.
  std::vector<snmp::TSnmpVarBind> Get(const std::vector<std::string>&) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    throw std::runtime_error("no agent here");
  }
};

// The delivery callback only counts, and it captures the counter by reference, so the counter must
// outlive the returned thread. The factory lambda builds a fresh requester each time the thread
// asks for one.
std::unique_ptr<monitor::TPollThread> BusyPollThread(monitor::MainThreadQueue& queue, std::atomic<int>& deliveries) {
  const std::vector<monitor::TPollTarget> targets = {{1, false}, {2, true}};
  return std::make_unique<monitor::TPollThread>(
      monitor::TSnmpSettings{}, targets, 500,
      [&deliveries](std::vector<monitor::TPollResult>, const std::string&) { ++deliveries; }, queue,
      [](const monitor::TSnmpSettings&) { return std::make_unique<SlowFailingRequester>(); });
}

// Each test gets a fresh temporary folder as HOME and XDG_CONFIG_HOME. The settings the window
// reads at creation and writes at closing therefore live under dir_ and start out absent.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // If the folder cannot be made, the test stops here, before either environment variable is
    // changed.
    ASSERT_TRUE(dir_.isValid());
    home_ = std::make_unique<EnvGuard>("HOME", dir_.path().toStdString());
    xdg_ = std::make_unique<EnvGuard>("XDG_CONFIG_HOME", (dir_.path() + "/config").toStdString());
  }
  void TearDown() override {
    // The window goes first, so its closing save still sees the test's XDG path. The guards then
    // restore the variables in the reverse of the order SetUp set them.
    window_.reset();
    xdg_.reset();
    home_.reset();
  }

  // WriteIni, ReadBytes and the mode checks all rely on the window using this path below
  // XDG_CONFIG_HOME.
  QString IniPath() const { return dir_.path() + "/config/Velorin/Velorin.ini"; }
  void WriteIni(const QByteArray& text) {
    // The temporary folder starts empty, so the settings folder is created before the file. A
    // failed ASSERT here ends only this helper, and the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(QDir().mkpath(dir_.path() + "/config/Velorin"));
    ASSERT_TRUE(WriteBytes(IniPath(), text));
  }
  TfrmMain& Open(const QStringList& args = {QStringLiteral("velorin")}) {
    // If a window is still open, the new one is constructed before the old one is destroyed and
    // saves. Tests therefore call Close first whenever the order of save and load matters.
    window_ = std::make_unique<TfrmMain>(queue_, tasks_, args);
    return *window_;
  }
  // Destruction is synchronous, so everything the window does at closing (saving, dropping its
  // posts, ending its thread) has happened when this returns.
  void Close() { window_.reset(); }

  QTemporaryDir dir_;
  std::unique_ptr<EnvGuard> home_;
  std::unique_ptr<EnvGuard> xdg_;
  monitor::MainThreadQueue queue_;  // no wake: the tests run the deliveries by hand
  TTaskPool tasks_;
  // Members are destroyed in reverse order, so window_ goes before tasks_ and queue_. The window
  // never outlives the pool and queue it was handed.
  std::unique_ptr<TfrmMain> window_;
};

// ---- control state ----

enum class Activity { Idle, Loading, Polling, Renaming };

// Version, Auth and Priv are combo indexes applied before UpdateControls runs. Enabled holds one
// character per control in Controlled order: 6 buttons, 5 connection fields and 6 v3 fields.
struct ControlCase {
  const char* Name;
  int Version, Auth, Priv;
  Activity State;
  bool Ports;
  // Enabled state of Load Start Stop Export Reset Rename | Host Community Version Port Interval |
  // User Auth AuthPwd Priv PrivPwd Context.
  const char* Enabled;
  bool V3Row;
};

// Gives gtest the case name to print on failure instead of a byte dump of the struct.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.Name; }

class UpdateControlsTest : public MainWindowTest, public ::testing::WithParamInterface<ControlCase> {};

// Reading the table: with no ports, Export, Reset and Rename are off ("110000" against "110111").
// With v3 and Auth index 0, User..Context is "110001", so AuthPwd, Priv and PrivPwd are off. With
// Priv index 0, only PrivPwd is off ("111101").
TEST_P(UpdateControlsTest, EnablesExactlyTheAllowedControls) {
  const ControlCase& c = GetParam();
  TfrmMain& w = Open();
  std::atomic<int> deliveries{0};
  // All three indexes are set and UpdateControls runs once at the end, so the checked result
  // depends only on the final state, whatever handlers ran in between.
  Access::Version(w)->setCurrentIndex(c.Version);
  Access::Auth(w)->setCurrentIndex(c.Auth);
  Access::Priv(w)->setCurrentIndex(c.Priv);
  if (c.Ports) Access::AddPort(w);
  Access::SetLoading(w, c.State == Activity::Loading);
  Access::SetRenaming(w, c.State == Activity::Renaming);
  // Polling is signalled by a live, always-busy thread rather than a flag, so UpdateControls has
  // to detect a running measurement through the thread it owns.
  if (c.State == Activity::Polling) Access::SetPollThread(w, BusyPollThread(queue_, deliveries));
  w.UpdateControls();

  std::string enabled;
  // For example, v2c_polling must yield "101111" + "00000" + "000000": only Stop and the three
  // port buttons stay on, while every setting field is locked.
  for (QWidget* control : Access::Controlled(w)) enabled += control->isEnabled() ? '1' : '0';
  EXPECT_EQ(enabled, std::string(c.Enabled));
  // The row must be hidden both ways: a maximum height of 0 and not visible relative to the
  // window, and shown both ways with 38.
  EXPECT_EQ(Access::BarV3(w)->maximumHeight(), c.V3Row ? 38 : 0);
  EXPECT_EQ(Access::BarV3(w)->isVisibleTo(&w), c.V3Row);
  // The Community label always carries an opacity effect, even at full opacity. A missing effect
  // fails here, before its value is read.
  auto* dim = qobject_cast<QGraphicsOpacityEffect*>(Access::CommunityLabel(w)->graphicsEffect());
  ASSERT_NE(dim, nullptr);
  EXPECT_DOUBLE_EQ(dim->opacity(), c.V3Row ? 0.4 : 1.0);
}

//                          Load..Rename  Host..Interval  User..Context
INSTANTIATE_TEST_SUITE_P(Table, UpdateControlsTest,
                         ::testing::Values(ControlCase{"v2c_idle_empty", 1, 2, 2, Activity::Idle, false,
                                                       "110000"
                                                       "11111"
                                                       "111111",
                                                       false},
                                           ControlCase{"v2c_idle_ports", 1, 2, 2, Activity::Idle, true,
                                                       "110111"
                                                       "11111"
                                                       "111111",
                                                       false},
                                           ControlCase{"v3_noauth_idle", 2, 0, 3, Activity::Idle, true,
                                                       "110111"
                                                       "10111"
                                                       "110001",
                                                       true},
                                           ControlCase{"v3_auth_nopriv", 2, 1, 0, Activity::Idle, true,
                                                       "110111"
                                                       "10111"
                                                       "111101",
                                                       true},
                                           ControlCase{"v3_auth_priv", 2, 6, 6, Activity::Idle, false,
                                                       "110000"
                                                       "10111"
                                                       "111111",
                                                       true},
                                           ControlCase{"v1_loading_ports", 0, 2, 2, Activity::Loading, true,
                                                       "000110"
                                                       "11111"
                                                       "111111",
                                                       false},
                                           ControlCase{"v1_loading_empty", 0, 2, 2, Activity::Loading, false,
                                                       "000000"
                                                       "11111"
                                                       "111111",
                                                       false},
                                           ControlCase{"v2c_polling", 1, 2, 2, Activity::Polling, true,
                                                       "101111"
                                                       "00000"
                                                       "000000",
                                                       false},
                                           ControlCase{"v3_polling", 2, 2, 2, Activity::Polling, true,
                                                       "101111"
                                                       "00000"
                                                       "000000",
                                                       true},
                                           ControlCase{"v2c_renaming", 1, 2, 2, Activity::Renaming, true,
                                                       "110110"
                                                       "11111"
                                                       "111111",
                                                       false}),
                         [](const ::testing::TestParamInfo<ControlCase>& info) {
                           // The case name becomes the test name suffix, so each name must be
                           // unique and use only letters, digits and underscores.
                           return std::string(info.param.Name);
                         });

TEST_F(MainWindowTest, ChoosingVersionsShowsAndHidesTheV3Row) {
  TfrmMain& w = Open();
  // The window is shown so that visibility and real heights apply. processEvents after each index
  // change lets the layout settle before the checks.
  w.show();
  QWidget* bar = Access::BarV3(w);
  // The default version index 1 is not v3, so the row starts with no height.
  EXPECT_EQ(bar->height(), 0);
  QComboBox* version = Access::Version(w);
  version->setCurrentIndex(2);  // the user picks "v3"
  QApplication::processEvents();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->height(), 38);
  EXPECT_FALSE(Access::Community(w)->isEnabled());
  version->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(Access::Community(w)->isEnabled());
}

TEST_F(MainWindowTest, CreationLeavesTheWindowIdleWithTheReadyText) {
  TfrmMain& w = Open();
  // The window registers itself as the active main form when created, and the check after Close
  // expects that entry to be cleared when it is destroyed.
  EXPECT_EQ(ActiveMainForm(), &w);
  EXPECT_EQ(Access::Status(w)->text(),
            QStringLiteral("Bereit. Host und Community eingeben, dann \"Interfaces laden\" oder \"Start\"."));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Velorin"));
  // No settings file exists here, so these are the defaults the window falls back to.
  EXPECT_EQ(Access::Port(w)->text(), QStringLiteral("161"));
  EXPECT_EQ(Access::Interval(w)->currentText(), QStringLiteral("5 s"));
  EXPECT_FALSE(Access::SavePwd(w)->isEnabled());
  Close();
  EXPECT_EQ(ActiveMainForm(), nullptr);
}

TEST_F(MainWindowTest, MenuItemsCarryTheirShortcutsAndTheSkinIsTicked) {
  TfrmMain& w = Open();
  // Matches the full action text, including the '&' mnemonic marker. A missing item records a
  // failure and returns an empty sequence, so the isEmpty check below cannot let a missing item
  // pass silently.
  const auto shortcutOf = [&](const QString& text) {
    for (QAction* a : w.findChildren<QAction*>())
      if (a->text() == text) return a->shortcut();
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return QKeySequence();
  };
  EXPECT_EQ(shortcutOf(QStringLiteral("&CSV-Export...")), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(shortcutOf(QStringLiteral("&Einstellungen...")), QKeySequence(Qt::CTRL | Qt::Key_E));
  EXPECT_EQ(shortcutOf(QStringLiteral("&Info...")), QKeySequence(Qt::Key_F1));
  EXPECT_TRUE(shortcutOf(QStringLiteral("Einstellungsdatei (&INI) öffnen...")).isEmpty());
  const auto items = Access::SkinItems(w);
  // Exactly one of the four skin actions may be ticked: the one whose index, cast to TAppSkin,
  // equals the current skin.
  for (std::size_t i = 0; i < items.size(); ++i) {
    ASSERT_NE(items[i], nullptr);
    EXPECT_EQ(items[i]->isChecked(), static_cast<TAppSkin>(i) == CurrentSkin()) << i;
  }
  EXPECT_EQ(items[static_cast<int>(TAppSkin::skDarkBlue)]->text(), QStringLiteral("Dunkel \u2013 &blaue Akzente"));
}

TEST_F(MainWindowTest, SplitterNeverMakesTheChartLowerThan120) {
  TfrmMain& w = Open();
  w.show();
  QApplication::processEvents();
  // Asks the splitter to give almost all room to the first pane. The chart must still keep at
  // least 120 pixels after the layout settles.
  Access::Splitter(w)->setSizes({2000, 10});
  QApplication::processEvents();
  EXPECT_GE(Access::Chart(w)->height(), 120);
}

// ---- automatic start ----

struct SwitchCase {
  const char* Arg;
  bool Counts;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << testing::Quoted(c.Arg); }

class AutoStartSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

// The whole argument is compared, so "--autostart", "-autostart=1" and "-auto" fail. Only the
// letter case may differ. The last case uses a look-alike letter that full Unicode case folding
// turns into 's', and it must not match.
TEST_P(AutoStartSwitchTest, OnlyOneHyphenAndTheWordInAnyCaseCount) {
  EXPECT_EQ(HasAutoStartSwitch({QStringLiteral("velorin"), QString::fromUtf8(GetParam().Arg)}), GetParam().Counts);
}

INSTANTIATE_TEST_SUITE_P(Table, AutoStartSwitchTest,
                         ::testing::Values(SwitchCase{"-autostart", true}, SwitchCase{"-AUTOSTART", true},
                                           SwitchCase{"-Autostart", true}, SwitchCase{"--autostart", false},
                                           SwitchCase{"/autostart", false}, SwitchCase{"autostart", false},
                                           SwitchCase{"-autostart=1", false}, SwitchCase{"-auto", false},
                                           SwitchCase{"-autoſtart", false}));

TEST(AutoStartSwitch, TheProgramNameItselfIsNotASwitch) {
  // The first list entry is the program name and is skipped even when it reads exactly like the
  // switch.
  EXPECT_FALSE(HasAutoStartSwitch({QStringLiteral("-autostart")}));
}

struct AutoStartCase {
  const char* Name;
  const char* Ini;
  bool Switch;
  // Posted means one deferred start should be waiting in the queue after construction.
  bool Posted;
};
void PrintTo(const AutoStartCase& c, std::ostream* os) { *os << c.Name; }

class AutoStartTest : public MainWindowTest, public ::testing::WithParamInterface<AutoStartCase> {};

TEST_P(AutoStartTest, PostsTheDeferredStartOnlyWithAHost) {
  const AutoStartCase& c = GetParam();
  // An empty Ini string still writes a file, so "switch_no_file" tests a file without any keys. A
  // host of spaces and tabs counts as no host, just like an empty one.
  WriteIni(c.Ini);
  QStringList args = {QStringLiteral("velorin")};
  if (c.Switch) args << QStringLiteral("-AutoStart");
  TfrmMain& w = Open(args);
  // The queue has no wake-up, so nothing posted at construction has run yet. The count shows
  // exactly what the constructor posted, and the status still shows the ready text.
  EXPECT_EQ(queue_.PendingCount(), c.Posted ? 1u : 0u);
  EXPECT_EQ(Access::Status(w)->text(), QString::fromUtf8(kReadyText));
}

INSTANTIATE_TEST_SUITE_P(
    Table, AutoStartTest,
    ::testing::Values(AutoStartCase{"switch_host", "[SNMP]\nHost=10.0.0.1\n", true, true},
                      AutoStartCase{"option_host", "[SNMP]\nHost=h\n[Optionen]\nAutoStart=1\n", false, true},
                      AutoStartCase{"no_request", "[SNMP]\nHost=h\n", false, false},
                      AutoStartCase{"switch_empty_host", "[SNMP]\nHost=\n", true, false},
                      AutoStartCase{"option_blank_host", "[SNMP]\nHost= \t \n[Optionen]\nAutoStart=1\n", false, false},
                      AutoStartCase{"switch_no_file", "", true, false}),
    [](const ::testing::TestParamInfo<AutoStartCase>& info) { return std::string(info.param.Name); });

TEST_F(MainWindowTest, DeferredStartOfAClosedWindowDoesNothing) {
  WriteIni("[SNMP]\nHost=10.0.0.1\n");
  Open({QStringLiteral("velorin"), QStringLiteral("-autostart")});
  ASSERT_EQ(queue_.PendingCount(), 1u);
  // Closing must take the window's still-pending start out of the queue, so RunPending then finds
  // nothing to run.
  Close();
  EXPECT_EQ(queue_.PendingCount(), 0u);
  EXPECT_EQ(queue_.RunPending(), 0u);
}

// ---- deliveries and closing ----

TEST_F(MainWindowTest, PostsReachOnlyTheLiveWindowTheyWereMadeFor) {
  TfrmMain& first = Open();
  // The poster is tied to this window instance and can be kept and used after the window is gone.
  const TMainFormPoster toFirst = first.Poster();
  int ranOnFirst = 0;
  // A call on any other window would add 100 instead of 1, so a wrong target shows in the count.
  toFirst.Post([&](TfrmMain& w) { ranOnFirst += &w == &first ? 1 : 100; });
  queue_.RunPending();
  EXPECT_EQ(ranOnFirst, 1);

  Close();
  TfrmMain& second = Open();
  // A task of the first window posts after a second one exists: the delivery must not land there.
  auto payload = std::make_shared<int>(7);
  std::weak_ptr<int> watch = payload;
  int ranLate = 0;
  std::thread([&, payload = std::move(payload)]() mutable {
    toFirst.Post([&ranLate, payload](TfrmMain&) { ranLate += *payload; });
  }).join();
  // The late post did reach the queue, unlike the one in the deferred-start test. RunPending
  // counts the one entry it took, yet the closure is dropped without being called.
  EXPECT_EQ(queue_.RunPending(), 1u);
  EXPECT_EQ(ranLate, 0);
  EXPECT_TRUE(watch.expired());  // the late result was freed unseen
  // The second window is untouched and is still the active form.
  EXPECT_EQ(ActiveMainForm(), &second);
}

TEST_F(MainWindowTest, ClosingDuringALoadNeitherWaitsNorDelivers) {
  TfrmMain& w = Open();
  std::atomic<bool> release{false};
  std::atomic<bool> taskDone{false};
  int delivered = 0;
  auto list = std::make_shared<monitor::TPortList>();
  list->push_back(std::make_unique<monitor::TPortInfo>());
  std::weak_ptr<monitor::TPortList> watch = list;
  // The task holds its own poster copy and the only reference to the list, so neither depends on
  // the window surviving. The list is moved on into the posted closure.
  tasks_.Run([poster = w.Poster(), list = std::move(list), &release, &taskDone, &delivered]() mutable {
    // Bounded only so that a failing test still ends; Close must return long before.
    for (int i = 0; i < 12000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    poster.Post([list = std::move(list), &delivered](TfrmMain&) { delivered += static_cast<int>(list->size()); });
    taskDone = true;
  });
  Close();  // must return while the task is still blocked
  EXPECT_FALSE(taskDone);
  release = true;
  // The task has to finish and make its post before RunPending, or the check below would pass
  // without any delivery to drop.
  tasks_.WaitForDone();
  EXPECT_TRUE(taskDone);
  queue_.RunPending();
  EXPECT_EQ(delivered, 0);
  // The post went through the queue and was discarded unrun, which freed the list it carried.
  EXPECT_TRUE(watch.expired());
}

TEST_F(MainWindowTest, ClosingDuringAMeasurementSavesThenWaitsForTheThread) {
  TfrmMain& w = Open();
  std::atomic<int> deliveries{0};
  Access::SetPollThread(w, BusyPollThread(queue_, deliveries));
  // The host is set while the thread is already running, and the save at closing must still record
  // it.
  Access::Host(w)->setText(QStringLiteral("polled.example"));
  // A delivery waiting in the queue when the window closes.
  for (int i = 0; i < 3000 && queue_.PendingCount() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(queue_.PendingCount(), 0u);
  Close();
  EXPECT_EQ(queue_.RunPending(), 0u);  // the thread's queued deliveries went with it
  // The counter staying at 0 shows that the thread's callback never ran for anything it had
  // queued.
  EXPECT_EQ(deliveries, 0);
  EXPECT_TRUE(ReadBytes(IniPath()).contains("Host=polled.example\n"));
}

// ---- the default exception display and the Qt side of the hand-over ----

TEST(CommandGuard, ShowsTheErrorTextOrAFallbackAndNeverThrows) {
  RecordingSink sink;
  // While the guard lives, error texts go to the recording sink instead of a dialog. Each
  // RunGuarded call is given a null parent.
  ScopedCommandErrorSink guard(sink);
  RunGuarded(nullptr, [] { throw std::runtime_error("Datei <b>x</b> nicht schreibbar"); });
  RunGuarded(nullptr, [] { throw std::runtime_error(""); });
  RunGuarded(nullptr, [] { throw 42; });
  RunGuarded(nullptr, [] {});
  // Four calls leave three texts. The markup is kept literally, an empty message and a
  // non-standard exception both show the fallback, and the call that does not throw adds nothing.
  EXPECT_EQ(sink.Texts, QStringList({QStringLiteral("Datei <b>x</b> nicht schreibbar"),
                                     QStringLiteral("Unbekannter Fehler."), QStringLiteral("Unbekannter Fehler.")}));
}

TEST(MainThreadPump, RunsPostsFromOtherThreadsInTheEventLoopAndShowsTheirErrors) {
  RecordingSink sink;
  ScopedCommandErrorSink guard(sink);
  TMainThreadPump pump;
  const monitor::TPostTag tag = pump.Queue().NewTag();
  std::vector<int> ran;
  const auto mainThread = std::this_thread::get_id();
  // The thread is joined before the event loop runs, so all three posts wait in the queue
  // together. The throwing one must not stop the third one from running.
  std::thread([&] {
    // Records 1 only if the post runs on the thread that called this test, and -1 otherwise.
    pump.Queue().Post(tag, [&] { ran.push_back(std::this_thread::get_id() == mainThread ? 1 : -1); });
    pump.Queue().Post(tag, [] { throw std::runtime_error("kaputt"); });
    pump.Queue().Post(tag, [&] { ran.push_back(3); });
  }).join();
  QElapsedTimer clock;
  clock.start();
  while (ran.size() < 2 && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_EQ(sink.Texts, QStringList{QStringLiteral("kaputt")});
}

TEST(FormatLocale, TakesTheSeparatorsOfTheLocale) {
  // The expected separators come from Qt's locale data. German uses a comma, the US a dot, and
  // Finnish writes times with a dot.
  EXPECT_EQ(FormatSettingsFor(QLocale(QLocale::German, QLocale::Germany)).DecimalSeparator, ",");
  EXPECT_EQ(FormatSettingsFor(QLocale(QLocale::German, QLocale::Germany)).TimeSeparator, ":");
  EXPECT_EQ(FormatSettingsFor(QLocale(QLocale::English, QLocale::UnitedStates)).DecimalSeparator, ".");
  EXPECT_EQ(FormatSettingsFor(QLocale(QLocale::Finnish, QLocale::Finland)).TimeSeparator, ".");
}

// ---- settings file ----

TEST_F(MainWindowTest, FirstCloseWritesTheGoldenFile) {
  // Opening and closing without any change writes the defaults. The folder must be private to the
  // user (0700) and the file owner-only (0600).
  Open();
  Close();
  EXPECT_EQ(testing::ModeOf(dir_.path() + "/config/Velorin"), 0700);
  EXPECT_EQ(testing::ModeOf(IniPath()), 0600);
  const QByteArray expected =
      "\xEF\xBB\xBF"
      "[SNMP]\nHost=\nCommunity=\nVersion=1\nPort=161\nInterval=2\n\n"
      "[SNMPv3]\nUser=\nAuthProtocol=2\nPrivProtocol=2\nContext=\nSavePasswords=0\n\n"
      "[View]\nOnlyUp=0\nScaleSpeed=0\n\n"
      "[Optionen]\nTimeoutMs=1500\nWiederholungen=1\nBulkMaxEintraege=25\nVerlaufMesspunkte=3600\n"
      "GelbAbProzent=50\nRotAbProzent=80\nAutoStart=0\nCsvTrennzeichen=Semikolon\n\n"
      "[Darstellung]\nSkin=Dunkel\n\n";
  // The comparison covers every byte, so any change to section order, key names, value spelling or
  // blank lines fails this test.
  EXPECT_EQ(ReadBytes(IniPath()), expected);
}

struct LoadCase {
  const char* Name;
  const char* Ini;
  int Version, Auth, Priv, Interval;
  const char* Port;
  const char* Community;
  // The whole line, newlines included, must appear in the saved file.
  const char* WrittenBack;  // a line the next save must write
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.Name; }

class LoadSaveTest : public MainWindowTest, public ::testing::WithParamInterface<LoadCase> {};

// Out-of-range numbers are clamped: Version 7 becomes 2, Interval -3 becomes 0, AuthProtocol 9
// becomes 6 and PrivProtocol -1 becomes 0. Port is only parsed, so 70000 is kept and "0x1F"
// becomes 31. Missing keys take their defaults even though the file exists.
TEST_P(LoadSaveTest, ReadsLimitedValuesAndWritesThemBack) {
  const LoadCase& c = GetParam();
  WriteIni(c.Ini);
  TfrmMain& w = Open();
  EXPECT_EQ(Access::Version(w)->currentIndex(), c.Version);
  EXPECT_EQ(Access::Auth(w)->currentIndex(), c.Auth);
  EXPECT_EQ(Access::Priv(w)->currentIndex(), c.Priv);
  EXPECT_EQ(Access::Interval(w)->currentIndex(), c.Interval);
  EXPECT_EQ(Access::Port(w)->text(), QString::fromUtf8(c.Port));
  EXPECT_EQ(Access::Community(w)->text(), QString::fromUtf8(c.Community));
  Close();
  // The newline before and after make only a whole line match, so "Port=31" cannot be satisfied by
  // a line such as "Port=310".
  EXPECT_TRUE(ReadBytes(IniPath()).contains(QByteArray("\n") + c.WrittenBack + "\n")) << ReadBytes(IniPath()).data();
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadSaveTest,
    ::testing::Values(
        LoadCase{"defaults_for_missing_keys", "[View]\nOnlyUp=1\n", 1, 2, 2, 2, "161", "kivrel", "Community=kivrel"},
        LoadCase{"version_7_is_v3", "[SNMP]\nVersion=7\n", 2, 2, 2, 2, "161", "kivrel", "Version=2"},
        LoadCase{"negative_interval_is_1s", "[SNMP]\nInterval=-3\n", 1, 2, 2, 0, "161", "kivrel", "Interval=0"},
        LoadCase{"auth_9_is_sha512", "[SNMPv3]\nAuthProtocol=9\nPrivProtocol=-1\n", 1, 6, 0, 2, "161", "kivrel",
                 "AuthProtocol=6"},
        LoadCase{"port_not_limited", "[SNMP]\nPort=70000\n", 1, 2, 2, 2, "70000", "kivrel", "Port=70000"},
        LoadCase{"empty_community_kept", "[SNMP]\nCommunity=\n", 1, 2, 2, 2, "161", "", "Community="},
        LoadCase{"hex_port", "[SNMP]\nPort=0x1F\nInterval=5\n", 1, 2, 2, 5, "31", "kivrel", "Port=31"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.Name); });

TEST_F(MainWindowTest, PortFieldWithoutAWholeNumberIsWrittenAs161) {
  // Each round opens, edits and closes, and each closing save overwrites the same file. Both an
  // empty field and a number too large to parse are saved as 161.
  for (const char* text : {"", "99999999999"}) {
    TfrmMain& w = Open();
    Access::Port(w)->setText(QString::fromUtf8(text));
    Close();
    EXPECT_TRUE(ReadBytes(IniPath()).contains("\nPort=161\n")) << text;
  }
}

TEST_F(MainWindowTest, HostIsWrittenAsTypedAndReadBackTrimmed) {
  TfrmMain& w = Open();
  Access::Host(w)->setText(QStringLiteral("  router.lan "));
  Close();
  // Spaces are written exactly as typed and only removed when the file is read again.
  EXPECT_TRUE(ReadBytes(IniPath()).contains("\nHost=  router.lan \n"));
  // This window stays open until TearDown destroys it.
  EXPECT_EQ(Access::Host(Open())->text(), QStringLiteral("router.lan"));
}

TEST_F(MainWindowTest, StoredPasswordsAreNeverLoadedAndRemovedAtTheNextSave) {
  // The file asks for saved passwords and holds two, but none of this may reach the window.
  WriteIni("[SNMPv3]\nSavePasswords=1\nAuthPassword=c2VjcmV0\nPrivPassword=b3RoZXI=\n");
  TfrmMain& w = Open();
  EXPECT_FALSE(Access::SavePwd(w)->isChecked());
  EXPECT_TRUE(Access::AuthPwd(w)->text().isEmpty());
  EXPECT_TRUE(Access::PrivPwd(w)->text().isEmpty());
  Access::AuthPwd(w)->setText(QStringLiteral("typed-secret"));
  Close();
  const QByteArray bytes = ReadBytes(IniPath());
  // The save rewrites the flag as 0, removes both password keys, and leaves out the password just
  // typed, because the box is unchecked.
  EXPECT_TRUE(bytes.contains("\nSavePasswords=0\n"));
  EXPECT_FALSE(bytes.contains("Password="));
  EXPECT_FALSE(bytes.contains("typed-secret"));
}

TEST_F(MainWindowTest, AFileThatCannotBeDecodedIsNeitherUsedNorOverwritten) {
  const QByteArray broken = "[SNMP]\nHost=\xC3\x28router\nVersion=0\n";  // invalid UTF-8, no BOM
  WriteIni(broken);
  TfrmMain& w = Open();
  // Nothing from the undecodable file is used, so Version shows the default index 1 instead of the
  // file's 0, and Host stays empty.
  EXPECT_EQ(Access::Version(w)->currentIndex(), 1);
  EXPECT_TRUE(Access::Host(w)->text().isEmpty());
  Close();
  // The closing save leaves the broken file byte for byte as it was.
  EXPECT_EQ(ReadBytes(IniPath()), broken);
}

TEST_F(MainWindowTest, AnUnwritableSettingsFolderIsIgnoredSilently) {
  const QString blocker = dir_.path() + "/not-a-folder";
  ASSERT_TRUE(WriteBytes(blocker, "x"));
  // XDG_CONFIG_HOME now names a regular file, so no settings folder can be created below it. This
  // guard overrides the fixture's until the end of the test body.
  EnvGuard xdg("XDG_CONFIG_HOME", blocker.toStdString());
  RecordingSink messages;
  ScopedMessageSink messageGuard(messages);
  ScopedCommandErrorSink errorGuard(messages);
  TfrmMain& w = Open();
  Access::Host(w)->setText(QStringLiteral("h"));
  // A direct save reports the failure only through its return value.
  EXPECT_FALSE(w.SaveSettings());
  // Closing runs while the guards are still active, so the closing save fails the same way and
  // must stay just as silent.
  Close();
  EXPECT_TRUE(messages.Texts.isEmpty());
  // The file standing in the way of the folder is left unchanged.
  EXPECT_EQ(ReadBytes(blocker), QByteArray("x"));
}

}  // namespace
}  // namespace velorin::app
