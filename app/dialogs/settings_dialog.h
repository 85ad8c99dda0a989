#pragma once
// The settings dialog: edits a copy of the options and hands it back only when confirmed.

#include "app/settings/app_options.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QWidget;

namespace velorin::app {

class TSettingsForm : public QDialog {
 public:
  // Shows the dialog modally over `parent` on the options. True, with `options` replaced by the
  // dialog's validated values, when the user confirmed; false and `options` untouched otherwise.
  static bool Execute(QWidget* parent, TAppOptions& options, const QString& iniFileName);

  explicit TSettingsForm(QWidget* parent = nullptr);

  void Build(const QString& iniFileName);
  void SetValues(const TAppOptions& O);
  // Every field of O from the controls, then O.Validate().
  void GetValues(TAppOptions& O) const;

  QGroupBox* AddGroup(const QString& caption, int top, int height);
  QLabel* AddLabel(QWidget* parent, const QString& text, int left, int top, int width);
  QSpinBox* AddSpin(QWidget* parent, const QString& label, const QString& unit, int minimum, int maximum, int top);
  QComboBox* AddCombo(QWidget* parent, const QString& label, const QStringList& items, int top);

  // Raising the amber threshold above the red one drags the red one along.
  void WarnChange();
  // The defaults into every control but the skin; nothing is saved, the dialog stays open.
  void DefaultsClick();

 private:
  QSpinBox* FSpTimeout = nullptr;
  QSpinBox* FSpRetries = nullptr;
  QSpinBox* FSpBulk = nullptr;
  QSpinBox* FSpHistory = nullptr;
  QSpinBox* FSpWarn = nullptr;
  QSpinBox* FSpAlarm = nullptr;
  QCheckBox* FChkAutoStart = nullptr;
  QComboBox* FCbCsv = nullptr;
  QComboBox* FCbSkin = nullptr;
};

}  // namespace velorin::app
