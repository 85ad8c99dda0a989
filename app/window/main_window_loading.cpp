// The connection fields checked into settings, interfaces loaded on a pool task, and the
// measurements started, stopped and shown. A generation number keeps the deliveries of a stopped
// measurement out of the window; a load's result reaches the window only while it is still the
// live one.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <utility>

#include "app/chart/chart_texts.h"
#include "app/window/connection_key.h"
#include "app/window/connection_settings.h"
#include "app/window/elided_label.h"
#include "app/window/load_display.h"
#include "app/window/main_window.h"
#include "app/dialogs/message_box.h"
#include "app/window/poll_status.h"
#include "app/window/task_pool.h"
#include "monitor/error_text.h"

namespace velorin::app {

namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// Hands a load's outcome to the window that started it. When that window is gone, the closure is
// dropped unrun and the list goes with it, unseen.
void QueueInterfacesLoaded(const TMainFormPoster& poster, std::shared_ptr<monitor::TPortList> ports,
                           const monitor::TDeviceInfo& device, const std::string& key, const QString& error,
                           bool autoStart) {
  poster.Post([ports = std::move(ports), device, key, error, autoStart](TfrmMain& form) {
    form.InterfacesLoaded(ports, device, key, error, autoStart);
  });
}

// The load task: works only on its own copies and never touches the window. Every failure becomes
// a non-empty error text, so it can never read as an empty success; a cancelled load delivers
// nothing, since only the window's closing cancels it.
void RunLoadTask(const monitor::TSnmpSettings& settings, const std::string& key, bool autoStart,
                 const TMainFormPoster& poster, std::shared_ptr<const snmp::TCancelSignal> cancel) {
  std::shared_ptr<monitor::TPortList> ports;
  monitor::TDeviceInfo device;
  std::string error;
  try {
    ports = std::make_shared<monitor::TPortList>(monitor::DiscoverInterfaces(settings, device, std::move(cancel)));
  } catch (const snmp::ECancelled&) {
    return;
  } catch (...) {
    ports.reset();
    device = {};
    error = monitor::ErrorText(std::current_exception());
  }
  QueueInterfacesLoaded(poster, std::move(ports), device, key, FromUtf8(error), autoStart);
}

}  // namespace

// ---- settings check and interface loading ----

void TfrmMain::LoadClick() { LoadInterfaces(false); }

bool TfrmMain::BuildSettings(monitor::TSnmpSettings& S) {
  TConnectionFields fields;
  fields.Host = FEdtHost->text();
  fields.Community = FEdtCommunity->text();
  fields.Port = FEdtPort->text();
  fields.VersionIndex = FCbVersion->currentIndex();
  fields.User = FEdtUser->text();
  fields.AuthIndex = FCbAuth->currentIndex();
  fields.AuthPassword = FEdtAuthPwd->text();
  fields.PrivIndex = FCbPriv->currentIndex();
  fields.PrivPassword = FEdtPrivPwd->text();
  fields.Context = FEdtContext->text();
  S = SettingsFromFields(fields, FOptions);

  const TSettingsFault fault = CheckSettings(S);
  if (fault == TSettingsFault::None) return true;
  ShowMessage(this, SettingsFaultText(fault));
  QLineEdit* field = fault == TSettingsFault::Host           ? FEdtHost
                     : fault == TSettingsFault::UserName     ? FEdtUser
                     : fault == TSettingsFault::AuthPassword ? FEdtAuthPwd
                                                             : FEdtPrivPwd;
  field->setFocus();
  return false;
}

std::string TfrmMain::ConnectionKey(const monitor::TSnmpSettings& S) const { return ConnectionKeyDigest(S); }

void TfrmMain::LoadInterfaces(bool AutoStart) {
  if (FLoading) return;  // one load at a time
  monitor::TSnmpSettings settings;
  if (!BuildSettings(settings)) return;
  StopPolling();  // whatever the load brings, the old measurement ends here
  std::string key = ConnectionKey(settings);
  FLoading = true;
  UpdateControls();
  SetStatus(QStringLiteral("Lese Interfaces von ") + FromUtf8(settings.Host) + QStringLiteral(" ..."));
  try {
    FTasks.Run([settings, key = std::move(key), AutoStart, poster = Poster(), cancel = FCancel] {
      RunLoadTask(settings, key, AutoStart, poster, cancel);
    });
  } catch (...) {
    // No task means no result will ever clear the flag.
    FLoading = false;
    UpdateControls();
    throw;
  }
}

void TfrmMain::InterfacesLoaded(std::shared_ptr<monitor::TPortList> LPorts, const monitor::TDeviceInfo& LDev,
                                const std::string& LKey, const QString& LErr, bool AutoStart) {
  FLoading = false;
  QString error = LErr;
  // A result with neither a list nor a message is still a failure, never an empty list.
  if (error.isEmpty() && !LPorts) error = QString::fromUtf8(monitor::kUnknownErrorText);
  if (!error.isEmpty()) {
    LPorts.reset();
    SetStatus(QStringLiteral("Fehler: ") + error);
    UpdateControls();
    ShowMessage(this, QStringLiteral("Die Interfaces konnten nicht gelesen werden:\n\n") + error);
    return;
  }

  DetachView();  // the grid and the chart point into the old list
  FPorts = std::move(*LPorts);
  LPorts.reset();
  FLoadedKey = LKey;
  FLblDevice->SetLineText(DeviceLineText(LDev));
  FSelected = InitialSelection(FPorts);
  RefreshGrid();
  RepaintChart();
  SetStatus(QString::number(FPorts.size()) + QStringLiteral(" Interfaces gefunden."));
  UpdateControls();
  // Starting with no interfaces would only load again, and again: a list without ports ends here.
  if (AutoStart && !FPorts.empty()) StartPolling();
}

// ---- measurement control ----

void TfrmMain::StartClick() { StartPolling(); }

void TfrmMain::StopClick() {
  StopPolling();
  SetStatus(QStringLiteral("Messung gestoppt."));
}

void TfrmMain::StartPolling() {
  if (FLoading) return;
  monitor::TSnmpSettings settings;
  if (!BuildSettings(settings)) return;
  if (FPorts.empty() || ConnectionKey(settings) != FLoadedKey) {
    LoadInterfaces(true);  // the measurement follows once the list has arrived
    return;
  }
  StopPolling();
  PurgeOldThreads();

  std::vector<monitor::TPollTarget> targets;
  targets.reserve(FPorts.size());
  for (const auto& port : FPorts) {
    targets.push_back({port->IfIndex, port->Use64});
    port->ResetCounters();  // the first cycle only primes; statistics stay
  }

  ++FPollGen;
  const std::int32_t gen = FPollGen;
  const monitor::TPostTag tag = FPostTag;
  monitor::TPollDataEvent onData = [gen, tag](std::vector<monitor::TPollResult> results, const std::string& error) {
    // Only the live window, and only while this is still its current measurement.
    TfrmMain* form = ActiveMainForm();
    if (form != nullptr && form->FPostTag == tag && form->FPollGen == gen) form->PollData(std::move(results), error);
  };
  const std::int32_t intervalMs = IntervalMs();
  FPollThread = std::make_unique<monitor::TPollThread>(settings, targets, intervalMs, std::move(onData), FQueue);
  UpdateControls();
  SetStatus(QStringLiteral("Messung läuft (alle ") + QString::number(intervalMs / 1000) +
            QStringLiteral(" s) - erster Wert nach dem zweiten Abfragezyklus ..."));
}

void TfrmMain::StopPolling() {
  if (FPollThread) {
    ++FPollGen;  // deliveries already queued by the thread fail the generation test from now on
    FPollThread->Terminate();
    FOldThreads.push_back(std::move(FPollThread));  // leaves FPollThread empty
  }
  if (FBtnStart != nullptr) UpdateControls();
}

void TfrmMain::PurgeOldThreads() {
  // A finished thread is freed without waiting; the others stay until they are done.
  for (std::size_t i = FOldThreads.size(); i-- > 0;)
    if (FOldThreads[i]->Finished()) FOldThreads.erase(FOldThreads.begin() + static_cast<std::ptrdiff_t>(i));
}

std::int32_t TfrmMain::IntervalMs() const {
  const int last = static_cast<int>(IntervalSeconds.size()) - 1;
  return IntervalSeconds[static_cast<std::size_t>(std::clamp(FCbInterval->currentIndex(), 0, last))] * 1000;
}

void TfrmMain::PollData(std::vector<monitor::TPollResult> R, const std::string& E) {
  const int read = ApplyPollResults(FPorts, R);
  const int up = CountUp(FPorts);
  const TBusiestPort busiest = FindBusiest(FPorts);
  const std::string time = FormatChartTime(std::chrono::system_clock::now());
  SetStatus(FromUtf8(PollStatusText(time, read, static_cast<int>(FPorts.size()), up, busiest, E)));
  RefreshGrid();
  RepaintChart();
}

}  // namespace velorin::app
