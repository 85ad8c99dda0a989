// Which controls the user may touch in the current state, the status line, and the options that
// other parts of the program read process-wide.

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/window/elided_label.h"
#include "app/window/main_window.h"
#include "app/grid/util_color.h"
#include "monitor/traffic_history.h"

namespace velorin::app {

namespace {

constexpr int kV3RowHeight = 38;
constexpr qreal kDimmedOpacity = 0.4;

void SetOpacity(QWidget* widget, qreal opacity) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
  if (effect == nullptr) {
    effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);  // the widget owns it
  }
  effect->setOpacity(opacity);
}

}  // namespace

void TfrmMain::ApplyOptions() {
  monitor::SetHistoryLimit(FOptions.HistorySize);
  SetUtilWarnPct(FOptions.WarnPct);
  SetUtilAlarmPct(FOptions.AlarmPct);
}

void TfrmMain::UpdateControls() {
  const bool idle = FPollThread == nullptr;
  const bool v3 = FCbVersion->currentIndex() == 2;
  const bool auth = FCbAuth->currentIndex() != 0;
  const bool ports = !FPorts.empty();

  FBtnLoad->setEnabled(!FLoading);
  FBtnStart->setEnabled(!FLoading && idle);
  FBtnStop->setEnabled(!idle);
  FBtnExport->setEnabled(ports);
  FBtnReset->setEnabled(ports);
  FBtnRename->setEnabled(ports && !FLoading && !FRenaming);
  FEdtHost->setEnabled(idle);
  FEdtCommunity->setEnabled(idle && !v3);
  SetOpacity(FLblCommunity, v3 ? kDimmedOpacity : 1.0);
  FCbVersion->setEnabled(idle);
  FEdtPort->setEnabled(idle);
  FCbInterval->setEnabled(idle);
  // A hidden row takes no height and its fields take no focus.
  FBarV3->setFixedHeight(v3 ? kV3RowHeight : 0);
  FBarV3->setVisible(v3);
  FEdtUser->setEnabled(idle);
  FCbAuth->setEnabled(idle);
  FEdtAuthPwd->setEnabled(idle && auth);
  FCbPriv->setEnabled(idle && auth);
  FEdtPrivPwd->setEnabled(idle && auth && FCbPriv->currentIndex() != 0);
  FEdtContext->setEnabled(idle);
}

void TfrmMain::SetStatus(const QString& text) { FLblStatus->SetLineText(text); }

void TfrmMain::ConnectionComboChange() { UpdateControls(); }

}  // namespace velorin::app
