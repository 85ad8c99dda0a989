// The options commands of the main menu: the settings dialog, the skin items, opening the
// settings file, and the About dialog with its connection summary.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "app/dialogs/about_dialog.h"
#include "app/window/elided_label.h"
#include "app/chart/history_chart.h"
#include "app/dialogs/info_text.h"
#include "app/window/main_window.h"
#include "app/window/options_commands.h"
#include "app/grid/port_grid.h"
#include "app/dialogs/settings_dialog.h"
#include "app/settings/settings_path.h"
#include "app/dialogs/url_opener.h"

namespace velorin::app {

void TfrmMain::SettingsClick() {
  TAppOptions options = OptionsForSettingsDialog(FOptions, CurrentSkin());
  if (!TSettingsForm::Execute(this, options, GetIniFileName())) return;
  FOptions = options;
  ApplyOptions();
  SetSkin(FOptions.Skin);
  const bool saved = SaveSettings();
  RefreshGrid();  // the bars take the new thresholds
  RepaintChart();
  const bool measuring = FPollThread != nullptr;
  // The options are in force either way; only a written file may be called saved.
  SetStatus(saved ? SettingsSavedStatus(measuring) : SettingsNotSavedStatus(measuring, GetIniFileName()));
}

void TfrmMain::SkinClick(const QAction* Sender) {
  SetSkin(SkinFromMenuTag(Sender->data().toLongLong()));
  (void)SaveSettings();  // the menu claims nothing about the file; the skin is in force for this run
}

void TfrmMain::OpenIniClick() {
  // Saved first, so that the file exists and holds the current state; when that fails the user
  // is told, since the file about to open may then hold something else.
  if (!SaveSettings()) SetStatus(IniNotSavedStatus(GetIniFileName()));
  OpenURL(GetIniFileName());
}

void TfrmMain::SetSkin(TAppSkin skin) {
  if (skin != CurrentSkin()) ApplySkin(skin);
  FOptions.Skin = CurrentSkin();  // the light skin when the dark style failed to load
  UpdateSkinMenu();
  if (FGrid != nullptr) FGrid->update();
  if (FChart != nullptr) FChart->update();
}

void TfrmMain::UpdateSkinMenu() {
  const TAppSkin current = CurrentSkin();
  for (std::size_t i = 0; i < FMiSkin.size(); ++i)
    if (FMiSkin[i] != nullptr) FMiSkin[i]->setChecked(static_cast<TAppSkin>(i) == current);
}

void TfrmMain::InfoClick() {
  const QString iniFileName = GetIniFileName();
  TAboutForm::Execute(this, iniFileName, BuildInfoText());
}

QString TfrmMain::BuildInfoText() const {
  TInfoTextInput in;
  in.HostText = FEdtHost->text();
  in.PortText = FEdtPort->text();
  in.VersionIndex = FCbVersion->currentIndex();
  in.CommunityText = FEdtCommunity->text();
  in.UserText = FEdtUser->text();
  in.AuthIndex = FCbAuth->currentIndex();
  in.PrivIndex = FCbPriv->currentIndex();
  in.ContextText = FEdtContext->text();
  in.DeviceLine = FLblDevice->text();
  in.PortCount = static_cast<int>(FPorts.size());
  in.PortsUp = static_cast<int>(
      std::count_if(FPorts.begin(), FPorts.end(), [](const auto& port) { return port->OperStatus == 1; }));
  in.Measuring = FPollThread != nullptr;
  in.IntervalCaption = FCbInterval->currentText();
  in.Options = FOptions;
  return app::BuildInfoText(in);
}

}  // namespace velorin::app
