#pragma once
// A fixture that drives the real main window the way a user does: fields found by their prompt,
// buttons and list items by their text. Settings live in a temporary home, so no real settings file
// is touched; message boxes and command errors are recorded instead of shown.

#include "app/window/command_guard.h"
#include "app/window/main_thread_pump.h"
#include "app/window/main_window.h"
#include "app/dialogs/message_box.h"
#include "app/grid/port_grid.h"
#include "app/window/task_pool.h"
#include "tests/app/support/modal_helpers.h"
#include "tests/app/support/status_history.h"
#include "tests/app/support/test_files.h"

#include "snmpd_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velorin::app::testing {

// How long the window may take for an exchange with the agent (a deadline, never a pause).
inline constexpr int kWindowWaitMs = 30000;
// The request time-out for tests against a local agent whose time-out is not what they test: a busy machine
// may keep the agent from answering for seconds.
inline constexpr int kAgentTimeoutMs = 10000;

class MainWindowDriver : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString IniPath() const;
  // Options for requests, written where the window reads them at creation.
  void WriteOptions(int timeoutMs, int retries);

  TfrmMain& Open();

  QLineEdit* Edit(const char* prompt) const;
  QComboBox* Combo(const char* item) const;
  QPushButton* Button(const char* text) const;
  QString Status() const;
  PortGrid& Grid() const;

  void Type(const char* prompt, const QString& text);
  void Choose(const char* item);
  void Click(const char* text);
  void TypeConnection(const velorin::test::SnmpdFixture& agent, const char* community);

  // Runs the event loop until the status line satisfies `test`.
  bool WaitForStatus(const std::function<bool(const QString&)>& test, int ms = kWindowWaitMs);
  // Runs the event loop until the status line has shown a text satisfying `test` since the last Click, also one
  // that a delivery replaced before the test looked (a passing state such as a measurement's start).
  bool WaitForStatusShown(const std::function<bool(const QString&)>& test, int ms = kWindowWaitMs);

  QTemporaryDir home_;
  std::unique_ptr<EnvGuard> home_guard_;
  std::unique_ptr<EnvGuard> config_guard_;
  RecordingSink messages_;
  ScopedMessageSink message_guard_{messages_};
  RecordingSink command_errors_;
  ScopedCommandErrorSink command_error_guard_{command_errors_};
  TMainThreadPump pump_;
  TTaskPool tasks_;
  std::unique_ptr<TfrmMain> window_;
  StatusHistory status_history_{[this] { return window_ ? Status() : QString(); }};
};

}  // namespace velorin::app::testing
