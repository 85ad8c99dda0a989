#pragma once
// The save-file dialog: a Qt file dialog in save mode, behind a small interface so that tests can
// answer it without a modal window.

#include <QString>
#include <QStringList>

class QWidget;

namespace velorin::app {

struct TSaveDialogRequest {
  QStringList NameFilters;  // "CSV-Dateien (*.csv)", ...; the first is selected
  QString DefaultSuffix;    // appended when the chosen name has none
  QString FileName;         // suggested name
};

class TSaveDialog {
 public:
  virtual ~TSaveDialog() = default;
  // True when the user confirmed; `fileName` is then the chosen file's full path.
  virtual bool Execute(QWidget* parent, const TSaveDialogRequest& request, QString& fileName) = 0;
};

// Shows the dialog modally (or asks the one a test installed).
bool ExecuteSaveDialog(QWidget* parent, const TSaveDialogRequest& request, QString& fileName);

// Routes ExecuteSaveDialog to `dialog` for the life of the guard (tests). Main thread only.
class ScopedSaveDialog {
 public:
  explicit ScopedSaveDialog(TSaveDialog& dialog);
  ~ScopedSaveDialog();
  ScopedSaveDialog(const ScopedSaveDialog&) = delete;
  ScopedSaveDialog& operator=(const ScopedSaveDialog&) = delete;

 private:
  TSaveDialog* previous_;
};

}  // namespace velorin::app
