/*
 * Routes every save-file request through one replaceable dialog object. A function-local static
 * pointer starts at the Qt file dialog implementation. A scoped guard points it at a test's dialog
 * and puts back the pointer it found when it is destroyed, so guards must end in the reverse order
 * of their creation.
 */
#include "app/export/save_dialog.h"

#include <QFileDialog>

namespace velorin::app {
namespace {

class TFileSaveDialog final : public TSaveDialog {
 public:
  bool Execute(QWidget* parent, const TSaveDialogRequest& request, QString& fileName) override {
    // No title and no starting folder of our own: the system's defaults.
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.NameFilters);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog that still reports no file counts as cancelled, and fileName is left
    // untouched.
    if (chosen.isEmpty()) return false;
    fileName = chosen.front();
    return true;
  }
};

// Returns a reference to the pointer itself so that the guard can assign to it; both statics are
// created on the first call.
TSaveDialog*& ActiveDialog() {
  static TFileSaveDialog fileDialog;
  static TSaveDialog* dialog = &fileDialog;
  return dialog;
}

}  // namespace

bool ExecuteSaveDialog(QWidget* parent, const TSaveDialogRequest& request, QString& fileName) {
  return ActiveDialog()->Execute(parent, request, fileName);
}

ScopedSaveDialog::ScopedSaveDialog(TSaveDialog& dialog) : previous_(ActiveDialog()) { ActiveDialog() = &dialog; }

ScopedSaveDialog::~ScopedSaveDialog() { ActiveDialog() = previous_; }

}  // namespace velorin::app
