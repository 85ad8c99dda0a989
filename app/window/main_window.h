#pragma once
// The program's one main window: connection fields, interface grid, history chart, status line
// and menus. Its definitions are split by topic:
//   main_window.cpp           creation and destruction, ActiveMainForm, posting to the window
//   main_window_layout.cpp    BuildUI, BuildMenu and the row builders
//   main_window_controls.cpp  UpdateControls, SetStatus, ApplyOptions
//   main_window_settings.cpp  LoadSettings, SaveSettings
//   main_window_view.cpp      grid and chart glue (refresh, selection, filter, reset)
//   main_window_options.cpp   settings dialog, skin menu, settings file, About
//   main_window_loading.cpp   settings check, interface loading, measurement control
//   main_window_export.cpp    CSV export and the description change
// Everything here runs on the main thread; other threads reach the window only through
// TMainFormPoster.

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/app_options.h"
#include "app/theme/app_theme.h"
#include "monitor/discovery.h"
#include "monitor/main_thread_queue.h"
#include "monitor/poll_thread.h"
#include "monitor/poll_types.h"
#include "monitor/port_info.h"
#include "monitor/snmp_settings.h"
#include "snmp/cancel_signal.h"

class QAction;
class QCheckBox;
class QComboBox;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QWidget;

namespace velorin::app {

class HistoryChart;
class TElidedLabel;
class PortGrid;
class TTaskPool;
class TfrmMain;

// Polling intervals in seconds, indexed by the interval list's item index.
inline constexpr std::array<std::int32_t, 6> IntervalSeconds = {1, 2, 5, 10, 30, 60};

// The ready text of the status line after creation.
inline constexpr char kReadyText[] = "Bereit. Host und Community eingeben, dann \"Interfaces laden\" oder \"Start\".";

// The live main window: null before creation and from the moment destruction begins. Main thread.
TfrmMain* ActiveMainForm();

// Whether the command line asks for an automatic start: an argument "-autostart", its letters in
// any case. The first entry (the program) is not looked at.
bool HasAutoStartSwitch(const QStringList& arguments);

// Hands work from any thread to the window it was made for. The closure runs later on the main
// thread, and only while that same window is still the live one; otherwise it is destroyed unrun
// (freeing whatever it captured), also when the window is closed before the closure is due.
// Copyable; the queue must outlive every copy.
class TMainFormPoster {
 public:
  TMainFormPoster(monitor::MainThreadQueue& queue, monitor::TPostTag tag) : FQueue(&queue), FTag(tag) {}
  void Post(std::function<void(TfrmMain&)> fn) const;

 private:
  monitor::MainThreadQueue* FQueue;
  monitor::TPostTag FTag;
};

class TfrmMain : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window (FormCreate). `queue` carries every delivery from other threads to the
  // window and `tasks` runs loads and description changes; both must outlive the window.
  // `arguments` is the command line, the program first.
  TfrmMain(monitor::MainThreadQueue& queue, TTaskPool& tasks, const QStringList& arguments, QWidget* parent = nullptr);
  // FormDestroy: cancels the requests of its loads, description changes and polling threads, saves
  // the settings and waits for the stopped polling threads, which end at once.
  ~TfrmMain() override;

  TfrmMain(const TfrmMain&) = delete;
  TfrmMain& operator=(const TfrmMain&) = delete;

  // A poster bound to this window; safe to copy into tasks on other threads.
  TMainFormPoster Poster() const { return TMainFormPoster(FQueue, FPostTag); }
  monitor::TPostTag PostTag() const { return FPostTag; }

  // ---- lifecycle (main_window.cpp) ----
  void FormCreate(const QStringList& arguments);
  void FormDestroy();
  // Closes the window the way its close button does.
  void QuitClick();

  // ---- control state (main_window_controls.cpp) ----
  void ApplyOptions();
  void UpdateControls();
  void SetStatus(const QString& text);
  void ConnectionComboChange();

  // ---- settings file (main_window_settings.cpp) ----
  // False when the settings file exists but cannot be read or decoded (the controls stay as built).
  [[nodiscard]] bool LoadSettings();
  // True when the file was written; a failure is never raised (callers decide what to say).
  [[nodiscard]] bool SaveSettings() noexcept;

  // ---- loading (main_window_loading.cpp) ----
  void LoadClick();
  // The settings from the fields; false (after a message and focus on the field at fault) when
  // they may not be used. The record is written in any case.
  bool BuildSettings(monitor::TSnmpSettings& S);
  std::string ConnectionKey(const monitor::TSnmpSettings& S) const;
  void LoadInterfaces(bool AutoStart);
  void InterfacesLoaded(std::shared_ptr<monitor::TPortList> LPorts, const monitor::TDeviceInfo& LDev,
                        const std::string& LKey, const QString& LErr, bool AutoStart);

  // ---- measurement (main_window_loading.cpp) ----
  void StartClick();
  void StopClick();
  void StartPolling();
  void StopPolling();
  void PurgeOldThreads();
  std::int32_t IntervalMs() const;
  void PollData(std::vector<monitor::TPollResult> R, const std::string& E);

  // ---- grid and chart (main_window_view.cpp) ----
  void RefreshGrid();
  void UpdateSortHeaders();
  void GridSelectCell(monitor::TPortInfo* port);
  void FilterChange();
  void ResetStatsClick();
  void ScaleSpeedChange(bool checked);
  void RepaintChart();
  // Makes `port` (one of FPorts, or null) the selected port and shows it in the chart.
  void SelectPort(monitor::TPortInfo* port);
  // Clears the selection, the grid's rows and the chart's port: call it before FPorts is freed
  // or replaced, since all three point into the list.
  void DetachView();

  // ---- CSV export and description change (main_window_export.cpp) ----
  void ExportClick();
  void ExportCsv();
  void RenameClick();
  void GridCellDblClick(int Column, int Row);
  void RenameSelected();
  void RenameDone(const std::string& LKey, std::int32_t IfIdx, const QString& LNew, const QString& LRead,
                  const QString& LErr);

  // ---- options, skins, settings file, About (main_window_options.cpp) ----
  void SettingsClick();
  void SkinClick(const QAction* Sender);
  void OpenIniClick();
  void SetSkin(TAppSkin skin);
  void UpdateSkinMenu();
  void InfoClick();
  QString BuildInfoText() const;

 private:
  friend struct TfrmMainTestAccess;

  // ---- layout (main_window_layout.cpp) ----
  void BuildUI();
  void BuildBody();
  void BuildStatusBar();
  void BuildMenu();
  QAction* AddMenuItem(QMenu* parent, const QString& text, void (TfrmMain::*handler)(), const QKeySequence& shortcut);
  QWidget* AddRow(QWidget* parent);
  void PlaceInRow(QWidget* row, QWidget* control, int width, int leftMargin);
  QLabel* AddRowLabel(QWidget* row, const QString& text, int width);
  QLineEdit* AddRowEdit(QWidget* row, const QString& prompt, int width);
  QComboBox* AddRowCombo(QWidget* row, const QStringList& items, int width);
  QPushButton* AddRowButton(QWidget* row, const QString& caption, void (TfrmMain::*handler)(), int width,
                            int leftMargin = 6);
  QCheckBox* AddRowCheck(QWidget* row, const QString& caption, int width);
  // Runs a handler as a command: an exception from it goes to the default exception display.
  void RunCommand(void (TfrmMain::*handler)());
  void QueueAutoStart();

  // Controls; all are children of the window and freed with it.
  QLineEdit* FEdtHost = nullptr;
  QLineEdit* FEdtCommunity = nullptr;
  QLineEdit* FEdtPort = nullptr;
  QLineEdit* FEdtFilter = nullptr;
  QComboBox* FCbVersion = nullptr;
  QComboBox* FCbInterval = nullptr;
  QLabel* FLblCommunity = nullptr;
  QWidget* FBarV3 = nullptr;
  QLineEdit* FEdtUser = nullptr;
  QLineEdit* FEdtAuthPwd = nullptr;
  QLineEdit* FEdtPrivPwd = nullptr;
  QLineEdit* FEdtContext = nullptr;
  QComboBox* FCbAuth = nullptr;
  QComboBox* FCbPriv = nullptr;
  QCheckBox* FChkSavePwd = nullptr;
  QPushButton* FBtnLoad = nullptr;
  QPushButton* FBtnStart = nullptr;
  QPushButton* FBtnStop = nullptr;
  QPushButton* FBtnExport = nullptr;
  QPushButton* FBtnReset = nullptr;
  QPushButton* FBtnRename = nullptr;
  QCheckBox* FChkOnlyUp = nullptr;
  QCheckBox* FChkScaleSpeed = nullptr;
  TElidedLabel* FLblDevice = nullptr;
  TElidedLabel* FLblStatus = nullptr;
  PortGrid* FGrid = nullptr;  // owns the filtered, sorted view and the sort state
  HistoryChart* FChart = nullptr;
  QSplitter* FSplitter = nullptr;
  QMenuBar* FMainMenu = nullptr;
  std::array<QAction*, 4> FMiSkin{};  // indexed by TAppSkin

  // State.
  TAppOptions FOptions;
  monitor::TPortList FPorts;                // sorted by interface index
  monitor::TPortInfo* FSelected = nullptr;  // one of FPorts, or null
  std::string FLoadedKey;                   // connection key of FPorts; memory only
  std::unique_ptr<monitor::TPollThread> FPollThread;
  std::vector<std::unique_ptr<monitor::TPollThread>> FOldThreads;  // stopped, not yet freed
  std::int32_t FPollGen = 0;
  bool FLoading = false;
  bool FRenaming = false;
  QString FWriteCommunity;  // memory only
  // Raised when the window goes: the loads and description changes still waiting end at once.
  const std::shared_ptr<snmp::TCancelSignal> FCancel = std::make_shared<snmp::TCancelSignal>();

  // Services from the program.
  monitor::MainThreadQueue& FQueue;
  TTaskPool& FTasks;
  const monitor::TPostTag FPostTag;  // tags this window's deliveries from tasks and itself
};

}  // namespace velorin::app
