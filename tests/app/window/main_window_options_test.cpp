// The options commands through the real window on the offscreen platform: the settings dialog
// answered the way a user answers it, the skin menu, opening the settings file and the About
// dialog. Every test has its own home and settings folder.

#include "app/theme/app_theme.h"
#include "app/window/main_window.h"
#include "app/grid/util_color.h"
#include "monitor/poll_requester.h"
#include "monitor/poll_thread.h"
#include "monitor/traffic_history.h"
#include "tests/app/support/main_window_driver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace velorin::app {

// The window state these tests set up without a device: a running measurement and a loaded list.
struct TfrmMainTestAccess {
  // The window takes ownership of the thread; any thread it already held is destroyed by the
  // unique_ptr assignment.
  static void SetPollThread(TfrmMain& w, std::unique_ptr<monitor::TPollThread> thread) {
    w.FPollThread = std::move(thread);
  }
  // Each port gets the next index, FPorts.size() + 1, so three calls give indexes 1, 2 and 3; the
  // About test passes statuses 1, 2, 1 and expects "2 up", so status 1 is what counts as up.
  static void AddPort(TfrmMain& w, std::int32_t operStatus) {
    auto port = std::make_unique<monitor::TPortInfo>();
    port->IfIndex = static_cast<std::int32_t>(w.FPorts.size()) + 1;
    port->OperStatus = operStatus;
    w.FPorts.push_back(std::move(port));
  }
};

namespace {

using testing::RecordingOpener;
using testing::WhenModal;
using Access = TfrmMainTestAccess;

// Must match the combo box caption exactly, en dash included, or findText returns -1 and no skin
// gets chosen.
const QString kOrangeCaption = QStringLiteral("Dunkel \u2013 orange Akzente");

// A device that never answers; the thread only has to exist for the window to count as measuring.
class FailingRequester final : public monitor::IPollRequester {
 public:
  // Every read throws, so no poll of this thread can ever deliver port values.
  std::vector<snmp::TSnmpVarBind> Get(const std::vector<std::string>&) override {
    throw std::runtime_error("no device here");
  }
};

// One target, a result callback that ignores everything, and a factory that yields only
// FailingRequester, so no network is used.
std::unique_ptr<monitor::TPollThread> IdlePollThread(monitor::MainThreadQueue& queue) {
  const std::vector<monitor::TPollTarget> targets = {{1, false}};
  return std::make_unique<monitor::TPollThread>(
      monitor::TSnmpSettings{}, targets, 60000, [](std::vector<monitor::TPollResult>, const std::string&) {}, queue,
      [](const monitor::TSnmpSettings&) { return std::make_unique<FailingRequester>(); });
}

// selectAll first so the typed digits replace the shown value instead of being appended to it; a
// missing spin box ends this helper early through the failed ASSERT.
void TypeInto(QSpinBox* spin, int value) {
  ASSERT_NE(spin, nullptr);
  spin->selectAll();
  QTest::keyClicks(spin, QString::number(value));
}

class OptionsWindowTest : public testing::MainWindowDriver {
 protected:
  // Matches the text exactly, mnemonic "&" included; when nothing matches it records a non-fatal
  // failure and returns nullptr.
  QAction* Action(const QString& text) const {
    for (QAction* action : window_->findChildren<QAction*>())
      if (action->text() == text) return action;
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
  }
  // Skin items are the checkable actions whose data holds the enum value; the first match is
  // returned.
  QAction* SkinItem(TAppSkin skin) const {
    for (QAction* action : window_->findChildren<QAction*>())
      if (action->isCheckable() && action->data().toLongLong() == static_cast<qlonglong>(skin)) return action;
    ADD_FAILURE() << "no skin item " << static_cast<int>(skin);
    return nullptr;
  }
  // The skins whose menu items carry a tick.
  std::vector<TAppSkin> TickedSkins() const {
    // Fixed order, so a comparison with a one-element vector proves that exactly that item, and no
    // other, is ticked.
    std::vector<TAppSkin> ticked;
    for (TAppSkin skin : {TAppSkin::skLight, TAppSkin::skDark, TAppSkin::skDarkBlue, TAppSkin::skDarkOrange})
      if (SkinItem(skin)->isChecked()) ticked.push_back(skin);
    return ticked;
  }
  // Where the settings folder belongs, a plain file: nothing can be saved.
  void BlockSettingsFolder() {
    // Only the parent is created; the file then holds the folder's name, so creating the settings
    // folder fails.
    ASSERT_TRUE(QDir().mkpath(home_.path() + "/config"));
    ASSERT_TRUE(testing::WriteBytes(home_.path() + "/config/Velorin", "not a folder"));
  }
  // Raw bytes, so tests look for whole "\nKey=Value\n" lines; the surrounding newlines keep a
  // longer key or value from matching.
  QByteArray IniBytes() const { return testing::ReadBytes(IniPath()); }
};

// ---- the settings dialog ----

struct ConfirmCase {
  const char* Name;
  bool Measuring;
  bool Writable;
  const char* Status;  // "%1" stands for the settings file's path
};
// Lets gtest print the case's name instead of raw bytes when a case fails.
void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.Name; }

class ConfirmSettingsTest : public OptionsWindowTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmSettingsTest, AppliesTheOptionsAndSaysTruthfullyWhetherTheyWereSaved) {
  const ConfirmCase& c = GetParam();
  if (!c.Writable) BlockSettingsFolder();
  TfrmMain& w = Open();
  // With a poll thread present the window counts as measuring, which adds the sentence about
  // connection values to the status.
  if (c.Measuring) Access::SetPollThread(w, IdlePollThread(pump_.Queue()));

  // The answers are registered before the action is triggered, because triggering opens the dialog
  // and this lambda is what fills it in and closes it.
  WhenModal([](QDialog& d) {
    TypeInto(d.findChild<QSpinBox*>(QStringLiteral("FSpTimeout")), 2500);
    TypeInto(d.findChild<QSpinBox*>(QStringLiteral("FSpHistory")), 7200);
    TypeInto(d.findChild<QSpinBox*>(QStringLiteral("FSpWarn")), 60);
    TypeInto(d.findChild<QSpinBox*>(QStringLiteral("FSpAlarm")), 90);
    auto* skins = d.findChild<QComboBox*>(QStringLiteral("FCbSkin"));
    skins->setCurrentIndex(skins->findText(kOrangeCaption));
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
  });
  Action(QStringLiteral("&Einstellungen..."))->trigger();

  QString status = QString::fromUtf8(c.Status);
  // QString::replace changes status in place, putting the settings file's path wherever "%1"
  // stands.
  EXPECT_EQ(Status(), status.replace(QStringLiteral("%1"), IniPath()));
  // In force for this run whether or not the file could be written.
  EXPECT_EQ(UtilWarnPct(), 60);
  EXPECT_EQ(UtilAlarmPct(), 90);
  EXPECT_EQ(monitor::HistoryLimit(), 7200);
  EXPECT_EQ(CurrentSkin(), TAppSkin::skDarkOrange);
  EXPECT_EQ(TickedSkins(), std::vector<TAppSkin>{TAppSkin::skDarkOrange});
  if (c.Writable) {
    const QByteArray ini = IniBytes();
    for (const char* line : {"\nTimeoutMs=2500\n", "\nVerlaufMesspunkte=7200\n", "\nGelbAbProzent=60\n",
                             "\nRotAbProzent=90\n", "\nSkin=Dunkel-Orange\n"})
      EXPECT_TRUE(ini.contains(line)) << line;
  } else {
    // The blocking file keeps its bytes, so the failed save wrote nothing into it.
    EXPECT_EQ(testing::ReadBytes(home_.path() + "/config/Velorin"), QByteArray("not a folder"));
  }
  EXPECT_TRUE(messages_.Texts.isEmpty()) << messages_.Texts.join('|').toStdString();
  EXPECT_TRUE(command_errors_.Texts.isEmpty()) << command_errors_.Texts.join('|').toStdString();
}

// Cases are named by Name, e.g.
// Table/ConfirmSettingsTest.AppliesTheOptionsAndSaysTruthfullyWhetherTheyWereSaved/not_saved.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfirmSettingsTest,
    ::testing::Values(
        ConfirmCase{"saved", false, true, "Einstellungen gespeichert."},
        ConfirmCase{"saved_while_measuring", true, true,
                    "Einstellungen gespeichert. Verbindungswerte gelten ab dem n\u00e4chsten Start der Messung."},
        ConfirmCase{"not_saved", false, false,
                    "Einstellungen \u00fcbernommen, aber nicht gespeichert: %1 konnte nicht geschrieben werden."},
        ConfirmCase{"not_saved_while_measuring", true, false,
                    "Einstellungen \u00fcbernommen, aber nicht gespeichert: %1 konnte nicht geschrieben werden. "
                    "Verbindungswerte gelten ab dem n\u00e4chsten Start der Messung."}),
    [](const ::testing::TestParamInfo<ConfirmCase>& info) { return std::string(info.param.Name); });

TEST_F(OptionsWindowTest, CancelledDialogChangesNothing) {
  Open();
  const QString before = Status();
  WhenModal([](QDialog& d) {
    TypeInto(d.findChild<QSpinBox*>(QStringLiteral("FSpWarn")), 70);
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton);
  });
  Action(QStringLiteral("&Einstellungen..."))->trigger();
  EXPECT_EQ(Status(), before);
  // Still 50, not the 70 typed into the cancelled dialog.
  EXPECT_EQ(UtilWarnPct(), 50);
  // Cancelling must not even create the settings file.
  EXPECT_FALSE(QFile::exists(IniPath()));
}

// ---- the skin menu ----

TEST_F(OptionsWindowTest, EachSkinItemInstallsItsSkinTicksOnlyItselfAndIsSaved) {
  Open();
  // skDark comes last so that the later trigger below chooses the skin already installed.
  for (TAppSkin skin : {TAppSkin::skLight, TAppSkin::skDarkBlue, TAppSkin::skDarkOrange, TAppSkin::skDark}) {
    SCOPED_TRACE(SkinKey(skin).toStdString());
    SkinItem(skin)->trigger();
    EXPECT_EQ(CurrentSkin(), skin);
    // Light skin means a window colour with lightness of at least 128; every dark skin must fall
    // below it.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).lightness() < 128, skin != TAppSkin::skLight);
    EXPECT_EQ(TickedSkins(), std::vector<TAppSkin>{skin});
    EXPECT_TRUE(IniBytes().contains("\nSkin=" + SkinKey(skin).toUtf8() + "\n"));
  }
  // Choosing the skin already installed still saves the choice.
  ASSERT_TRUE(QFile::remove(IniPath()));
  SkinItem(TAppSkin::skDark)->trigger();
  EXPECT_EQ(TickedSkins(), std::vector<TAppSkin>{TAppSkin::skDark});
  EXPECT_TRUE(IniBytes().contains("\nSkin=Dunkel\n"));
}

TEST_F(OptionsWindowTest, BrokenDarkStyleLeavesTheLightSkinTickedAndRecorded) {
  // The dark style points at a resource that does not exist, so installing any dark skin fails for
  // the guard's lifetime.
  ScopedDarkStyleResource broken(QStringLiteral(":/velorin/no_such_style.json"));
  Open();  // the file's default skin is a dark one
  EXPECT_EQ(CurrentSkin(), TAppSkin::skLight);
  EXPECT_EQ(TickedSkins(), std::vector<TAppSkin>{TAppSkin::skLight});

  SkinItem(TAppSkin::skDarkBlue)->trigger();
  EXPECT_EQ(CurrentSkin(), TAppSkin::skLight);
  EXPECT_EQ(TickedSkins(), std::vector<TAppSkin>{TAppSkin::skLight});
  // The recorded skin follows what is actually installed, Hell, not the DarkBlue item that was
  // chosen.
  EXPECT_TRUE(IniBytes().contains("\nSkin=Hell\n"));

  QString dialogSkin;
  WhenModal([&](QDialog& d) {
    dialogSkin = d.findChild<QComboBox*>(QStringLiteral("FCbSkin"))->currentText();
    d.reject();
  });
  Action(QStringLiteral("&Einstellungen..."))->trigger();
  // The dialog offers the skin in force, not the one the settings file asked for.
  EXPECT_EQ(dialogSkin, QStringLiteral("Hell (macOS)"));
  EXPECT_TRUE(messages_.Texts.isEmpty());
}

// ---- opening the settings file ----

TEST_F(OptionsWindowTest, OpenIniHandsTheWrittenFileOverAsOneTarget) {
  // Blanks, a quote and "&" in the path must reach the opener untouched, as one target.
  const QString config = home_.path() + "/my config's & more";
  // XDG_CONFIG_HOME moves the settings folder into this awkward path for the guard's lifetime, so
  // the ini file ends up in config/Velorin/Velorin.ini.
  testing::EnvGuard xdg("XDG_CONFIG_HOME", config.toStdString());
  const QString iniPath = config + "/Velorin/Velorin.ini";
  Open();
  // A typed host shows in the file only if opening it saves the current fields first.
  Type("z.B. 192.168.1.1", QStringLiteral("router.lan"));
  RecordingOpener opener;
  // Opening URLs goes to the recorder instead of the desktop while the guard lives.
  ScopedUrlOpener openerGuard(opener);
  const QString before = Status();

  Action(QStringLiteral("Einstellungsdatei (&INI) öffnen..."))->trigger();

  ASSERT_EQ(opener.Urls.size(), 1u);
  EXPECT_TRUE(opener.Urls[0].isLocalFile());
  EXPECT_EQ(opener.Urls[0].toLocalFile(), iniPath);
  EXPECT_TRUE(testing::ReadBytes(iniPath).contains("\nHost=router.lan\n"));
  // Success leaves the status as it was.
  EXPECT_EQ(Status(), before);
}

TEST_F(OptionsWindowTest, OpenIniSaysWhenTheFileCouldNotBeWritten) {
  BlockSettingsFolder();
  Open();
  RecordingOpener opener;
  ScopedUrlOpener openerGuard(opener);
  Action(QStringLiteral("Einstellungsdatei (&INI) öffnen..."))->trigger();
  // Even when the save fails, the file is still handed over once, and the status names the path.
  EXPECT_EQ(Status(),
            QStringLiteral("Einstellungen nicht gespeichert: %1 konnte nicht geschrieben werden.").arg(IniPath()));
  ASSERT_EQ(opener.Urls.size(), 1u);
  EXPECT_EQ(opener.Urls[0].toLocalFile(), IniPath());
  EXPECT_TRUE(messages_.Texts.isEmpty());
}

// ---- About ----

TEST_F(OptionsWindowTest, InfoShowsTheSummaryOfTheFieldsWithTheCommunityHidden) {
  TfrmMain& w = Open();
  // The blanks around the host must be trimmed, and the summary adds port 161.
  Type("z.B. 192.168.1.1", QStringLiteral(" 192.168.1.1 "));
  Type("kivrel", QStringLiteral("s3cret"));
  for (std::int32_t status : {1, 2, 1}) Access::AddPort(w, status);
  const QString expected = QStringLiteral(
      "Ger\u00e4t         : 192.168.1.1:161\n"
      "SNMP          : v2c, Community ******\n"
      "Interfaces    : 3 geladen, 2 up\n"
      "Messung       : gestoppt\n"
      "Optionen      : Timeout 1500 ms, 1 Wiederholung(en), GETBULK 25, Verlauf 3600 Punkte\n");
  // The community is masked in the summary, and "2 up" counts the two ports with status 1.
  EXPECT_EQ(w.BuildInfoText(), expected);

  QString title;
  QString memo;
  WhenModal([&](QDialog& d) {
    title = d.windowTitle();
    memo = d.findChild<QPlainTextEdit*>(QStringLiteral("FInfo"))->toPlainText();
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
  });
  Action(QStringLiteral("&Info..."))->trigger();

  EXPECT_EQ(title, QStringLiteral("\u00dcber Velorin"));
  // The dialog adds the settings path to the summary that BuildInfoText returns.
  EXPECT_TRUE(memo.contains(QStringLiteral("Einstellungen : ") + IniPath() + '\n')) << memo.toStdString();
  EXPECT_TRUE(memo.contains(expected)) << memo.toStdString();
  EXPECT_FALSE(memo.contains(QStringLiteral("s3cret")));
  // Clicking OK closed the dialog, so no modal widget remains.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace velorin::app
