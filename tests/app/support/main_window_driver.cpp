/*
 * Implements the fixture that drives the main window the way a user would. SetUp points HOME and
 * XDG_CONFIG_HOME at a temporary folder, so WriteOptions has to run before Open if the window is
 * to start with those options. The lookups search the window's children by placeholder, list item
 * or button text, and record a test failure when nothing matches. The wait helpers run the event
 * loop until the status line, or the history noted since the last Click, passes a predicate.
 */
#include "tests/app/support/main_window_driver.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

namespace velorin::app::testing {

void MainWindowDriver::SetUp() {
  ASSERT_TRUE(home_.isValid());
  // Both guards put the old values back when the fixture is destroyed. XDG_CONFIG_HOME is set to
  // home/config, the same folder that IniPath and WriteOptions build their paths under.
  home_guard_ = std::make_unique<EnvGuard>("HOME", home_.path().toStdString());
  config_guard_ = std::make_unique<EnvGuard>("XDG_CONFIG_HOME", (home_.path() + "/config").toStdString());
}

void MainWindowDriver::TearDown() {
  // The window is reset and the task pool drained here, before the members are destroyed, so no
  // queued task is still running once the temporary home and the environment guards go away.
  window_.reset();
  tasks_.WaitForDone();
}

QString MainWindowDriver::IniPath() const { return home_.path() + "/config/Velorin/Velorin.ini"; }

void MainWindowDriver::WriteOptions(int timeoutMs, int retries) {
  // mkpath also returns true when the folder already exists, so WriteOptions may be called more
  // than once.
  ASSERT_TRUE(QDir().mkpath(home_.path() + "/config/Velorin"));
  // For example, WriteOptions(10000, 0) writes "[Optionen]\nTimeoutMs=10000\nWiederholungen=0\n".
  const QByteArray ini = "[Optionen]\nTimeoutMs=" + QByteArray::number(timeoutMs) +
                         "\nWiederholungen=" + QByteArray::number(retries) + "\n";
  ASSERT_TRUE(WriteBytes(IniPath(), ini));
}

TfrmMain& MainWindowDriver::Open() {
  window_ = std::make_unique<TfrmMain>(pump_.Queue(), tasks_, QStringList{QStringLiteral("velorin")});
  window_->show();
  // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros can only be used in functions
  // that return void.
  EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  return *window_;
}

// Each lookup returns the first child that matches exactly, or nullptr after recording a failure.
// The callers below pass that result on.
QLineEdit* MainWindowDriver::Edit(const char* prompt) const {
  for (QLineEdit* edit : window_->findChildren<QLineEdit*>())
    if (edit->placeholderText() == QString::fromUtf8(prompt)) return edit;
  ADD_FAILURE() << "no field with prompt " << prompt;
  return nullptr;
}

QComboBox* MainWindowDriver::Combo(const char* item) const {
  for (QComboBox* combo : window_->findChildren<QComboBox*>())
    if (combo->findText(QString::fromUtf8(item)) >= 0) return combo;
  ADD_FAILURE() << "no list with item " << item;
  return nullptr;
}

QPushButton* MainWindowDriver::Button(const char* text) const {
  for (QPushButton* button : window_->findChildren<QPushButton*>())
    if (button->text() == QString::fromUtf8(text)) return button;
  ADD_FAILURE() << "no button " << text;
  return nullptr;
}

// Reads the first QLabel found inside the status bar.
QString MainWindowDriver::Status() const { return window_->statusBar()->findChild<QLabel*>()->text(); }

PortGrid& MainWindowDriver::Grid() const { return *window_->findChild<PortGrid*>(); }

void MainWindowDriver::Type(const char* prompt, const QString& text) {
  QLineEdit* edit = Edit(prompt);
  // The field is cleared first, so the typed text replaces the old text rather than being added to
  // it.
  edit->clear();
  QTest::keyClicks(edit, text);
}

void MainWindowDriver::Choose(const char* item) {
  QComboBox* combo = Combo(item);
  // Combo has already recorded the failure, so this only avoids using the null pointer.
  if (combo == nullptr) return;
  combo->setCurrentIndex(combo->findText(QString::fromUtf8(item)));
}

void MainWindowDriver::Click(const char* text) {
  // Clearing the history first means WaitForStatusShown sees only texts shown after this click.
  status_history_.Clear();
  QTest::mouseClick(Button(text), Qt::LeftButton);
}

void MainWindowDriver::TypeConnection(const velorin::test::SnmpdFixture& agent, const char* community) {
  Type("z.B. 192.168.1.1", QString::fromStdString(agent.Host()));
  Type("kivrel", QString::fromUtf8(community));
  Type("161", QString::number(agent.Port()));
}

bool MainWindowDriver::WaitForStatus(const std::function<bool(const QString&)>& test, int ms) {
  // qWaitFor processes events between checks and returns false once `ms` has passed without a
  // match.
  return QTest::qWaitFor([&] { return test(Status()); }, ms);
}

bool MainWindowDriver::WaitForStatusShown(const std::function<bool(const QString&)>& test, int ms) {
  return QTest::qWaitFor([&] { return status_history_.Shown(test); }, ms);
}

}  // namespace velorin::app::testing
