// The main window's life: creation in a fixed order, the deferred automatic start, and a
// destruction that leaves nothing behind that a late delivery could reach.

#include "app/window/main_window.h"

#include <QLineEdit>
#include <utility>

#include "app/settings/app_options.h"
#include "app/theme/app_theme.h"
#include "app/window/command_guard.h"
#include "app/settings/ini_file.h"
#include "app/settings/settings_path.h"
#include "snmp/text_util.h"

namespace velorin::app {

namespace {

TfrmMain* g_activeMainForm = nullptr;

// The first status text: the ready text, unless the settings file is there but cannot be used, so
// that the user knows that nothing of this session will be kept.
QString StartStatusText(bool settingsReadable, const QString& iniPath) {
  if (settingsReadable) return QString::fromUtf8(kReadyText);
  return QStringLiteral("Einstellungsdatei %1 kann nicht gelesen werden - Änderungen werden nicht gespeichert.")
      .arg(iniPath);
}

}  // namespace

TfrmMain* ActiveMainForm() { return g_activeMainForm; }

bool HasAutoStartSwitch(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (arg.size() > 1 && arg[0] == u'-' && text::SameTextAscii(arg.mid(1).toStdString(), "autostart")) return true;
  }
  return false;
}

void TMainFormPoster::Post(std::function<void(TfrmMain&)> fn) const {
  const monitor::TPostTag tag = FTag;
  FQueue->Post(tag, [tag, fn = std::move(fn)] {
    // A window made later gets a new tag, so a late delivery never reaches the wrong window.
    TfrmMain* form = ActiveMainForm();
    if (form != nullptr && form->PostTag() == tag) fn(*form);
  });
}

TfrmMain::TfrmMain(monitor::MainThreadQueue& queue, TTaskPool& tasks, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), FQueue(queue), FTasks(tasks), FPostTag(queue.NewTag()) {
  setWindowTitle(QStringLiteral("Velorin"));
  resize(1320, 760);
  FormCreate(arguments);
}

TfrmMain::~TfrmMain() { FormDestroy(); }

void TfrmMain::FormCreate(const QStringList& arguments) {
  g_activeMainForm = this;
  // The port list, the grid's view of it and the list of stopped threads are members.
  FOptions = LoadOptionsFromFile(GetIniFileName());
  ApplySkin(FOptions.Skin);  // before any control exists, so every control is born styled
  ApplyOptions();
  BuildUI();
  BuildMenu();
  const bool settingsReadable = LoadSettings();
  UpdateSortHeaders();
  UpdateControls();
  SetStatus(StartStatusText(settingsReadable, GetIniFileName()));
  if (FOptions.AutoStart || HasAutoStartSwitch(arguments)) QueueAutoStart();
}

void TfrmMain::QueueAutoStart() {
  if (text::Trim(FEdtHost->text().toStdString()).empty()) return;
  // Runs from the event loop once creation is over, and not at all when the window is gone.
  Poster().Post([](TfrmMain& form) { form.StartPolling(); });
}

void TfrmMain::FormDestroy() {
  if (g_activeMainForm == this) g_activeMainForm = nullptr;
  // Deliveries already queued for this window are dropped unseen; later ones fail the tag test.
  FQueue.RemovePending(FPostTag);
  // Tasks still waiting on the agent end now and send nothing more; nothing of theirs reaches a window.
  FCancel->Signal();
  (void)SaveSettings();  // nobody is left to tell about a failure at closing
  try {
    StopPolling();
  } catch (...) {
    // Closing goes on; the thread is parked below all the same.
  }
  if (FPollThread) FOldThreads.push_back(std::move(FPollThread));
  // Each stopped thread is waited for and its queued deliveries withdrawn.
  FOldThreads.clear();
  DetachView();
  FPorts.clear();
}

void TfrmMain::QuitClick() { close(); }

void TfrmMain::RunCommand(void (TfrmMain::*handler)()) {
  RunGuarded(this, [this, handler] { (this->*handler)(); });
}

}  // namespace velorin::app
