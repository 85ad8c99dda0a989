// The main window's commands for the CSV export and for changing an interface's description
// (ifAlias) on the device.

#include <QDateTime>

#include "app/export/csv_export.h"
#include "app/window/main_window.h"
#include "app/dialogs/message_box.h"
#include "app/grid/port_grid.h"
#include "app/dialogs/rename_dialog.h"
#include "app/dialogs/rename_task.h"
#include "app/export/save_dialog.h"
#include "app/window/task_pool.h"
#include "monitor/number_format.h"

namespace velorin::app {
namespace {

TSaveDialogRequest CsvSaveRequest() {
  TSaveDialogRequest request;
  request.NameFilters = {QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral("Alle Dateien (*.*)")};
  request.DefaultSuffix = QStringLiteral("csv");
  request.FileName = SuggestedCsvFileName(QDateTime::currentDateTime());
  return request;
}

// "<name>  (Index <n>)  auf  <host>"; joined, not formatted, so a "%" in a name stays as it is.
QString RenameTitle(const monitor::TPortInfo& port, const std::string& host) {
  return QString::fromStdString(port.DisplayName()) + QStringLiteral("  (Index ") + QString::number(port.IfIndex) +
         QStringLiteral(")  auf  ") + QString::fromStdString(host);
}

QString RenameSuccessText(std::int32_t IfIdx, const QString& LNew, const QString& LRead) {
  if (LRead != LNew) return QStringLiteral("Geschrieben, aber das Ger\u00e4t meldet jetzt: \"") + LRead + u'"';
  return QStringLiteral("Beschreibung von Interface ") + QString::number(IfIdx) +
         QStringLiteral(" ge\u00e4ndert in \"") + LNew +
         QStringLiteral("\". Hinweis: Konfiguration ggf. auf dem Ger\u00e4t speichern (z.B. \"write memory\").");
}

}  // namespace

void TfrmMain::ExportClick() { ExportCsv(); }

void TfrmMain::ExportCsv() {
  if (FPorts.empty()) return;
  const TCsvFormat format = MakeCsvFormat(FOptions.CsvSeparatorChar(), monitor::CurrentFormatSettings());
  QString fileName;
  if (!ExecuteSaveDialog(this, CsvSaveRequest(), fileName)) return;
  // Throws when the file cannot be written; the command's error display shows it and the status
  // line keeps its old text.
  SaveCsvFile(fileName, FPorts, format);
  SetStatus(QStringLiteral("Exportiert: ") + fileName);
}

void TfrmMain::RenameClick() { RenameSelected(); }

void TfrmMain::GridCellDblClick(int /*Column*/, int Row) {
  const std::vector<monitor::TPortInfo*>& visible = FGrid->Visible();
  if (Row < 0 || static_cast<std::size_t>(Row) >= visible.size()) return;
  SelectPort(visible[static_cast<std::size_t>(Row)]);
  RenameSelected();
}

void TfrmMain::RenameSelected() {
  if (FRenaming || FLoading) return;
  if (FSelected == nullptr) {
    ShowMessage(this, QStringLiteral("Bitte zuerst ein Interface in der Tabelle ausw\u00e4hlen."));
    return;
  }
  monitor::TSnmpSettings S;
  if (!BuildSettings(S)) return;
  if (ConnectionKey(S) != FLoadedKey) {
    ShowMessage(this, QStringLiteral("Die Verbindungsdaten wurden ge\u00e4ndert. Bitte zuerst \"Interfaces laden\"."));
    return;
  }
  // Copies: the dialog runs an event loop, and nothing below may depend on the port surviving it.
  const monitor::TPortInfo& P = *FSelected;
  const std::int32_t IfIdx = P.IfIndex;
  const QString name = QString::fromStdString(P.DisplayName());
  const QString oldAlias = QString::fromStdString(P.Alias);
  const std::string Key = FLoadedKey;
  QString NewAlias = oldAlias;
  QString WComm = FWriteCommunity;
  const bool ask = S.Version != snmp::snmpV3;
  if (!TRenameForm::Execute(this, RenameTitle(P, S.Host), NewAlias, WComm, ask)) return;
  if (ask) FWriteCommunity = WComm;
  if (NewAlias == oldAlias) return;

  FRenaming = true;
  UpdateControls();
  SetStatus(QStringLiteral("Schreibe Beschreibung f\u00fcr ") + name + QStringLiteral(" ..."));
  try {
    FTasks.Run([S, Key, WComm = WComm.toStdString(), IfIdx, NewAlias = NewAlias.toStdString(), poster = Poster(),
                cancel = FCancel] {
      TRenameOutcome outcome;
      try {
        outcome = ChangeInterfaceAlias(S, WComm, IfIdx, NewAlias, cancel);
      } catch (const snmp::ECancelled&) {
        return;  // the window is closing: nobody is left for the outcome
      }
      poster.Post([Key, IfIdx, LNew = QString::fromStdString(NewAlias), LRead = QString::fromStdString(outcome.Read),
                   LErr = outcome.Err](TfrmMain& form) { form.RenameDone(Key, IfIdx, LNew, LRead, LErr); });
    });
  } catch (...) {
    // No task, so no outcome will ever clear the flag.
    FRenaming = false;
    UpdateControls();
    throw;
  }
}

void TfrmMain::RenameDone(const std::string& LKey, std::int32_t IfIdx, const QString& LNew, const QString& LRead,
                          const QString& LErr) {
  FRenaming = false;
  UpdateControls();
  if (!LErr.isEmpty()) {
    SetStatus(QStringLiteral("\u00c4ndern fehlgeschlagen: ") + LErr);
    ShowMessage(this, QStringLiteral("Die Beschreibung konnte nicht ge\u00e4ndert werden:\n\n") + LErr);
    return;
  }
  // A list loaded meanwhile from another device or with other credentials keeps its descriptions.
  if (LKey == FLoadedKey) {
    const std::string alias = LRead.toStdString();
    for (const auto& port : FPorts)
      if (port->IfIndex == IfIdx) port->Alias = alias;
  }
  RefreshGrid();
  RepaintChart();
  SetStatus(RenameSuccessText(IfIdx, LNew, LRead));
}

}  // namespace velorin::app
