// The window as a Linux user meets it, on the offscreen platform: menu shortcuts inside text
// fields, the quit item, Qt's own texts in German, long status and device lines, the password
// box's tooltip, typed numbers in the settings dialog and an unreadable settings file.

#include "app/window/elided_label.h"
#include "app/window/main_window.h"
#include "app/qt_translation.h"
#include "app/export/save_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

#include "app/window/main_thread_pump.h"
#include "app/window/task_pool.h"
#include "tests/app/support/modal_helpers.h"
#include "tests/app/support/test_files.h"

namespace velorin::app {

// Gives the tests direct reach into the window: its status and device labels, the password box,
// the version list, and a way to append a port without loading from an agent.
struct TfrmMainTestAccess {
  static TElidedLabel* Status(TfrmMain& w) { return w.FLblStatus; }
  static TElidedLabel* Device(TfrmMain& w) { return w.FLblDevice; }
  static QCheckBox* SavePwd(TfrmMain& w) { return w.FChkSavePwd; }
  static QComboBox* Version(TfrmMain& w) { return w.FCbVersion; }
  // IfIndex follows the list's size, so ports added to an empty list get 1, 2, 3 in turn and stay
  // distinct.
  static void AddPort(TfrmMain& w) {
    auto port = std::make_unique<monitor::TPortInfo>();
    port->IfIndex = static_cast<std::int32_t>(w.FPorts.size()) + 1;
    w.FPorts.push_back(std::move(port));
  }
};

namespace {

using testing::EnvGuard;
using testing::ReadBytes;
using testing::WhenModal;
using testing::WriteBytes;
using Access = TfrmMainTestAccess;

// HOME and XDG_CONFIG_HOME point into a temporary directory, so the window's settings file lands
// in IniPath and no real file is touched. window_ is declared last and so destroyed first, before
// the pump and pool it was built on; dir_ is declared first and outlives everything.
class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    home_ = std::make_unique<EnvGuard>("HOME", dir_.path().toStdString());
    // The guards are made here rather than as plain members because the directory's path exists
    // only once dir_ is valid.
    xdg_ = std::make_unique<EnvGuard>("XDG_CONFIG_HOME", (dir_.path() + "/config").toStdString());
    // A window closed here must not end the event loops of the tests that follow.
    QApplication::setQuitOnLastWindowClosed(false);
  }
  // The window goes first, so it can write its settings and end its work; the pool is then
  // drained, so no task outlives the pump or the temporary directory.
  void TearDown() override {
    window_.reset();
    tasks_.WaitForDone();
  }

  // Matches the XDG_CONFIG_HOME set in SetUp, with the application's folder and file name below
  // it.
  QString IniPath() const { return dir_.path() + "/config/Velorin/Velorin.ini"; }
  // mkpath creates both missing folder levels, so a test can write the file before any window has
  // created them.
  void WriteIni(const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(dir_.path() + "/config/Velorin"));
    ASSERT_TRUE(WriteBytes(IniPath(), bytes));
  }
  // The window is built on the fixture's pump queue and task pool, so TearDown can end both in the
  // right order.
  TfrmMain& Open() {
    window_ = std::make_unique<TfrmMain>(pump_.Queue(), tasks_, QStringList{QStringLiteral("velorin")});
    window_->show();
    // Key events in the tests need an active window; a failure here is recorded but does not stop
    // the test.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    return *window_;
  }
  // Fields carry no names the tests use, so each is found by its placeholder text; the first match
  // wins, and nullptr comes with a recorded failure.
  QLineEdit* Field(const QString& prompt) const {
    for (QLineEdit* edit : window_->findChildren<QLineEdit*>())
      if (edit->placeholderText() == prompt) return edit;
    ADD_FAILURE() << "no field with prompt " << prompt.toStdString();
    return nullptr;
  }

  QTemporaryDir dir_;
  std::unique_ptr<EnvGuard> home_;
  std::unique_ptr<EnvGuard> xdg_;
  TMainThreadPump pump_;
  TTaskPool tasks_;
  std::unique_ptr<TfrmMain> window_;
};

// ---- menu shortcuts in text fields ----

// Plays the part of the X11 key bindings of a line edit, which claim Ctrl+E (end of line) for the
// field. It runs before the window's own filter and, like the field itself, only accepts.
class ClaimsEveryKey final : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Accepting ShortcutOverride tells Qt the widget wants the key itself, which normally keeps a
  // shortcut from firing; returning false still lets the event reach the field.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) event->accept();
    return false;
  }
};

// Counts the requests and answers as if cancelled, so an export reaches the dialog but never
// writes a file.
class RecordingSaveDialog final : public TSaveDialog {
 public:
  bool Execute(QWidget*, const TSaveDialogRequest&, QString&) override {
    ++Calls;
    return false;
  }
  int Calls = 0;
};

enum class Outcome { SettingsDialog, AboutDialog, SaveDialog, Closed };

struct ShortcutCase {
  const char* Name;
  int Version;  // index of the version list: the v3 row's fields need 2, the community field 1
  const char* FieldPrompt;
  QKeyCombination Key;
  Outcome Expected;
};
// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.Name; }

class MenuShortcutTest : public DesktopWindowTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(MenuShortcutTest, TheMenuWinsOverTheFocusedField) {
  const ShortcutCase& c = GetParam();
  TfrmMain& w = Open();
  Access::Version(w)->setCurrentIndex(c.Version);
  Access::AddPort(w);                      // the export asks for a file only with interfaces
  // Controls are refreshed after AddPort, so the export command sees a port list.
  w.UpdateControls();
  ClaimsEveryKey claims;
  // Every line edit claims the keys, so whichever field has focus stands against the menu.
  for (QLineEdit* edit : w.findChildren<QLineEdit*>()) edit->installEventFilter(&claims);
  RecordingSaveDialog saveDialog;
  ScopedSaveDialog saveGuard(saveDialog);
  QString dialogTitle;
  // Any modal dialog has its title noted and is rejected, so its event loop returns and the test
  // goes on; dialogTitle stays empty when none opens.
  WhenModal([&](QDialog& dialog) {
    dialogTitle = dialog.windowTitle();
    dialog.reject();
  });

  QLineEdit* field = Field(QString::fromUtf8(c.FieldPrompt));
  ASSERT_NE(field, nullptr);
  field->setFocus();
  // The key must reach the focused field, so the test waits until focus has actually moved there.
  ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
  QTest::keyClick(field, c.Key.key(), c.Key.keyboardModifiers());
  // Lets whatever the shortcut triggered run to its end, such as closing the window.
  QApplication::processEvents();

  // The save and quit outcomes open no dialog handled here, so both expect an empty title.
  EXPECT_EQ(dialogTitle, c.Expected == Outcome::SettingsDialog ? QStringLiteral("Einstellungen")
                         : c.Expected == Outcome::AboutDialog  ? QStringLiteral("Über Velorin")
                                                               : QString());
  EXPECT_EQ(saveDialog.Calls, c.Expected == Outcome::SaveDialog ? 1 : 0);
  EXPECT_EQ(w.isVisible(), c.Expected != Outcome::Closed);
}

// Ctrl+E opens the settings, Ctrl+S the export, F1 the about box and Ctrl+Q closes; each row
// starts from a different field to show that no field keeps the key.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuShortcutTest,
    ::testing::Values(ShortcutCase{"settings_from_host", 1, "z.B. 192.168.1.1", Qt::CTRL | Qt::Key_E,
                                   Outcome::SettingsDialog},
                      ShortcutCase{"settings_from_community", 1, "kivrel", Qt::CTRL | Qt::Key_E, Outcome::SettingsDialog},
                      ShortcutCase{"settings_from_user", 2, "Benutzername", Qt::CTRL | Qt::Key_E, Outcome::SettingsDialog},
                      ShortcutCase{"settings_from_filter", 2, "Name, Beschreibung, IP, Index ...", Qt::CTRL | Qt::Key_E,
                                   Outcome::SettingsDialog},
                      ShortcutCase{"export_from_host", 1, "z.B. 192.168.1.1", Qt::CTRL | Qt::Key_S, Outcome::SaveDialog},
                      ShortcutCase{"about_from_filter", 1, "Name, Beschreibung, IP, Index ...",
                                   QKeyCombination(Qt::Key_F1), Outcome::AboutDialog},
                      ShortcutCase{"quit_from_port", 1, "161", Qt::CTRL | Qt::Key_Q, Outcome::Closed}),
    [](const ::testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.Name); });

// ---- the quit item ----

class CloseEventCounter final : public QObject {
 public:
  using QObject::QObject;
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Only counts; returning false leaves the close itself to the window.
    if (event->type() == QEvent::Close) ++Count;
    return false;
  }
};

TEST_F(DesktopWindowTest, QuitEndsTheFileMenuAndClosesLikeTheCloseButton) {
  TfrmMain& w = Open();
  const QList<QAction*> items = w.menuBar()->actions().first()->menu()->actions();
  // At least three items make items.size() - 2 a valid index and leave room for an item before the
  // separator.
  ASSERT_GE(items.size(), 3);
  QAction* quit = items.last();
  EXPECT_EQ(quit->text(), QStringLiteral("&Beenden"));
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

  // A host typed before quitting shows in the saved file that quitting saved like a normal close.
  Field(QStringLiteral("z.B. 192.168.1.1"))->setText(QStringLiteral("quit.example"));
  CloseEventCounter closes;
  w.installEventFilter(&closes);
  quit->trigger();
  EXPECT_EQ(closes.Count, 1);
  EXPECT_FALSE(w.isVisible());
  window_.reset();  // what the end of the event loop does next
  // The leading and trailing newlines make the match a whole line, not part of another key's
  // value.
  EXPECT_TRUE(ReadBytes(IniPath()).contains("\nHost=quit.example\n"));
}

// ---- Qt's own texts ----

TEST(QtTranslation, InstallsTheGermanCatalogueWhenItExists) {
  if (!QFile::exists(QtTranslationsFolder() + QStringLiteral("/qtbase_de.qm")))
    GTEST_SKIP() << "Qt's German catalogue is not installed (qt6-translations-l10n)";
  {
    QTranslator translator;
    ASSERT_TRUE(InstallGermanQtTexts(translator));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Speichern unter"));
  }
  // Destroyed, the translator leaves the application again.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST(QtTranslation, AMissingCatalogueInstallsNothing) {
  QTemporaryDir empty;
  QTranslator translator;
  // An empty folder has no catalogue, so nothing is installed and Qt's texts stay English.
  EXPECT_FALSE(InstallGermanQtTexts(translator, empty.path()));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// ---- long lines ----

void ExpectElidedToFit(TElidedLabel& label, const QString& full) {
  // An elided label keeps the full text in text() and its tooltip and shows a shorter prefix
  // ending in U+2026 that fits its width.
  const QString shown = label.DisplayedText();
  EXPECT_EQ(label.text(), full);
  EXPECT_EQ(label.toolTip(), full);
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_LT(shown.size(), full.size());
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  // chopped(1) drops the ellipsis: a shown "Fehler: yy…" must leave "Fehler: yy", the start of the
  // full text.
  EXPECT_TRUE(full.startsWith(shown.chopped(1)));
  EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.contentsRect().width());
}

TEST_F(DesktopWindowTest, LongLinesEndInAnEllipsisAndKeepTheWholeTextAsTooltip) {
  TfrmMain& w = Open();
  monitor::TDeviceInfo device;
  device.SysName = "core-switch-01";
  device.UptimeTicks = 123456789;
  // Forty letters, a space and 300 more make a description far wider than the window.
  device.SysDescr = std::string(40, 'D') + " " + std::string(300, 'x');
  auto ports = std::make_shared<monitor::TPortList>();
  ports->push_back(std::make_unique<monitor::TPortInfo>());
  // Handing the window a loaded list directly fills the device line without any agent.
  w.InterfacesLoaded(ports, device, "key", QString(), false);
  const QString status = QStringLiteral("Fehler: ") + QString(400, u'y');
  w.SetStatus(status);
  QApplication::processEvents();

  TElidedLabel& line = *Access::Device(w);
  EXPECT_TRUE(line.text().contains(QStringLiteral("Uptime: ")));
  ExpectElidedToFit(line, line.text());
  ExpectElidedToFit(*Access::Status(w), status);

  // A narrower window shows less of the same text.
  const qsizetype wide = Access::Status(w)->DisplayedText().size();
  w.resize(700, w.height());
  QApplication::processEvents();
  ExpectElidedToFit(*Access::Status(w), status);
  EXPECT_LT(Access::Status(w)->DisplayedText().size(), wide);

  // A text that fits is shown whole, with no ellipsis.
  w.SetStatus(QStringLiteral("Bereit."));
  EXPECT_EQ(Access::Status(w)->DisplayedText(), QStringLiteral("Bereit."));
}

// ---- texts that hold on this platform ----

TEST_F(DesktopWindowTest, ThePasswordBoxSaysThatNothingIsStored) {
  TfrmMain& w = Open();
  const QCheckBox* box = Access::SavePwd(w);
  EXPECT_FALSE(box->isEnabled());
  const QString tip = box->toolTip();
  EXPECT_FALSE(tip.contains(QStringLiteral("Windows"))) << tip.toStdString();
  EXPECT_FALSE(tip.contains(QStringLiteral("DPAPI"))) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QStringLiteral("nie gespeichert"))) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QStringLiteral("Programmstart"))) << tip.toStdString();
}

// ---- typed numbers ----

struct TypedNumberCase {
  const char* Name;
  int Minimum, Maximum;
  const char* Typed;
  const char* Saved;
};
void PrintTo(const TypedNumberCase& c, std::ostream* os) { *os << c.Name; }

class TypedNumberTest : public DesktopWindowTest, public ::testing::WithParamInterface<TypedNumberCase> {};

// The spin box is typed a value below its minimum and the dialog is confirmed; the saved value is
// the lower bound. For the timeout, 200 to 30000 with "5" typed gives TimeoutMs=200.
TEST_P(TypedNumberTest, AValueBelowTheRangeBecomesTheLowerBound) {
  const TypedNumberCase& c = GetParam();
  TfrmMain& w = Open();
  bool typed = false;
  WhenModal([&](QDialog& dialog) {
    for (QSpinBox* spin : dialog.findChildren<QSpinBox*>()) {
      // Spin boxes are told apart only by their range, so each case's range must be unique in the
      // dialog.
      if (spin->minimum() != c.Minimum || spin->maximum() != c.Maximum) continue;
      spin->setFocus();
      // Selecting first makes the typed digits replace the shown value instead of joining it.
      spin->selectAll();
      QTest::keyClicks(spin, QString::fromUtf8(c.Typed));
      typed = true;
      QTest::keyClick(spin, Qt::Key_Return);  // confirms the dialog
      return;
    }
  });
  // The modal callback above runs inside this call, while the dialog is open.
  w.SettingsClick();
  // Stays false when no spin box had the case's range, so a changed range shows up here.
  EXPECT_TRUE(typed);
  // The file's content is printed on failure to show what was saved instead.
  EXPECT_TRUE(ReadBytes(IniPath()).contains(QByteArray("\n") + c.Saved + "\n")) << ReadBytes(IniPath()).data();
}

INSTANTIATE_TEST_SUITE_P(Table, TypedNumberTest,
                         ::testing::Values(TypedNumberCase{"timeout", 200, 30000, "5", "TimeoutMs=200"},
                                           TypedNumberCase{"bulk", 5, 100, "3", "BulkMaxEintraege=5"},
                                           TypedNumberCase{"history", 60, 86400, "7", "VerlaufMesspunkte=60"}),
                         [](const ::testing::TestParamInfo<TypedNumberCase>& info) {
                           return std::string(info.param.Name);
                         });

// ---- a settings file that cannot be used ----

struct UnreadableCase {
  const char* Name;
  QByteArray Bytes;
};
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.Name; }

class UnreadableSettingsTest : public DesktopWindowTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSettingsTest, IsAnnouncedAtStartAndLeftUntouched) {
  // Written before Open, so the window meets the file at start.
  WriteIni(GetParam().Bytes);
  TfrmMain& w = Open();
  EXPECT_EQ(Access::Status(w)->text(),
            QStringLiteral("Einstellungsdatei ") + IniPath() +
                QStringLiteral(" kann nicht gelesen werden - Änderungen werden nicht gespeichert."));
  // A changed host would normally be saved at closing; here the file must keep its bytes.
  Field(QStringLiteral("z.B. 192.168.1.1"))->setText(QStringLiteral("changed.example"));
  window_.reset();
  EXPECT_EQ(ReadBytes(IniPath()), GetParam().Bytes);
}

// The second byte string is built with an explicit length of 7 because it holds zero bytes, which
// would otherwise end the literal early.
INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableSettingsTest,
    ::testing::Values(UnreadableCase{"invalid_utf8", QByteArray("[SNMP]\nHost=\xC3\x28x\n")},
                      UnreadableCase{"truncated_utf16", QByteArray("\xFF\xFE[\0S\0N", 7)}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace velorin::app
