/*
 * Builds the fixed-size settings form and moves a TAppOptions through it. Execute lays out the
 * groups with Build, loads the controls with SetValues, and reads them back with GetValues only
 * after acceptance; GetValues ends with O.Validate(). Spin box ranges are set at build time, so
 * loaded or typed values are held within them. Both combo boxes use the enum's integer value as
 * their index in both directions. The amber spin box pushes the red one up whenever it passes it.
 */
#include "app/dialogs/settings_dialog.h"

#include "app/theme/app_theme.h"
#include "app/window/options_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace velorin::app {
namespace {

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 560;

// Keeps the caption order, so item i of a combo box is the enum value that SetValues casts to i
// and that the FromIndex functions read back.
template <std::size_t N>
QStringList Captions(const std::array<const char*, N>& texts) {
  QStringList list;
  for (const char* text : texts) list << QString::fromUtf8(text);
  return list;
}

// The path line shows as much of the path as fits, cut at a character.
QLabel* PathLine(QWidget* parent, const QString& iniFileName) {
  const QString text = QStringLiteral("Gespeichert in: ") + iniFileName;
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("PathLabel"));
  label->setGeometry(16, 482, kClientWidth - 32, 22);
  label->setWordWrap(false);
  label->setTextFormat(Qt::PlainText);
  // Elided against the label's own font and the 608-pixel width set above, so the geometry must be
  // set before this line.
  label->setText(QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, label->width()));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgba(SecondaryTextColor()));
  label->setPalette(palette);
  return label;
}

}  // namespace

bool TSettingsForm::Execute(QWidget* parent, TAppOptions& options, const QString& iniFileName) {
  TSettingsForm form(parent);
  form.Build(iniFileName);
  form.SetValues(options);
  // GetValues runs only on acceptance, and writes into the options that were passed in.
  if (form.exec() != QDialog::Accepted) return false;
  form.GetValues(options);
  return true;
}

TSettingsForm::TSettingsForm(QWidget* parent) : QDialog(parent) {}

QGroupBox* TSettingsForm::AddGroup(const QString& caption, int top, int height) {
  auto* group = new QGroupBox(caption, this);
  group->setGeometry(16, top, kClientWidth - 32, height);
  return group;
}

QLabel* TSettingsForm::AddLabel(QWidget* parent, const QString& text, int left, int top, int width) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(left, top, width, 22);
  label->setWordWrap(false);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QSpinBox* TSettingsForm::AddSpin(QWidget* parent, const QString& label, const QString& unit, int minimum,
                                 int maximum, int top) {
  // Each row has three columns: the caption from 16 to 342, the spin box from 350 to 470, and the
  // unit from 478. The caption sits 2 px lower so it lines up with the box.
  AddLabel(parent, label, 16, top + 2, 326);
  auto* spin = new QSpinBox(parent);
  spin->setGeometry(350, top, 120, 26);
  spin->setRange(minimum, maximum);
  spin->setSingleStep(1);
  // A typed value outside the range becomes the nearest bound instead of silently the old value.
  spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  if (!unit.isEmpty()) AddLabel(parent, unit, 478, top + 2, 110);
  return spin;
}

QComboBox* TSettingsForm::AddCombo(QWidget* parent, const QString& label, const QStringList& items, int top) {
  AddLabel(parent, label, 16, top + 2, 326);
  auto* combo = new QComboBox(parent);
  combo->setGeometry(350, top, 230, 26);
  combo->addItems(items);
  // No item is selected until SetValues picks the option's index.
  combo->setCurrentIndex(-1);
  return combo;
}

void TSettingsForm::Build(const QString& iniFileName) {
  setWindowTitle(QStringLiteral("Einstellungen"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);

  QGroupBox* connection = AddGroup(QStringLiteral("Verbindung"), 12, 132);
  FSpTimeout = AddSpin(connection, QStringLiteral("Zeit\u00fcberschreitung je Anfrage"), QStringLiteral("ms"), 200,
                       30000, 30);
  FSpTimeout->setSingleStep(100);
  FSpRetries = AddSpin(connection, QStringLiteral("Wiederholungen bei Zeit\u00fcberschreitung"), QString(), 0, 5, 64);
  FSpBulk = AddSpin(connection, QStringLiteral("Eintr\u00e4ge pro GETBULK-Anfrage (v2c/v3)"), QString(), 5, 100, 98);

  QGroupBox* measuring = AddGroup(QStringLiteral("Messung"), 154, 170);
  FSpHistory =
      AddSpin(measuring, QStringLiteral("Verlauf je Interface"), QStringLiteral("Messpunkte"), 60, 86400, 30);
  FSpHistory->setSingleStep(60);
  FSpWarn = AddSpin(measuring, QStringLiteral("Auslastung gelb ab"), QStringLiteral("%"), 1, 100, 64);
  FSpAlarm = AddSpin(measuring, QStringLiteral("Auslastung rot ab"), QStringLiteral("%"), 1, 100, 98);
  connect(FSpWarn, &QSpinBox::valueChanged, this, [this] { WarnChange(); });
  FChkAutoStart = new QCheckBox(QStringLiteral("Messung beim Programmstart automatisch starten"), measuring);
  // The group is already 608 wide from AddGroup, so the check box is 576 wide.
  FChkAutoStart->setGeometry(16, 134, measuring->width() - 32, 22);

  QGroupBox* exportGroup = AddGroup(QStringLiteral("Export"), 334, 64);
  FCbCsv = AddCombo(exportGroup, QStringLiteral("Trennzeichen f\u00fcr CSV-Export"), Captions(CsvSeparatorCaptions), 28);

  QGroupBox* look = AddGroup(QStringLiteral("Darstellung"), 408, 64);
  FCbSkin = AddCombo(look, QStringLiteral("Skin"), Captions(SkinCaptions), 28);

  PathLine(this, iniFileName);

  auto* defaults = new QPushButton(QStringLiteral("Standardwerte"), this);
  defaults->setGeometry(16, kClientHeight - 46, 130, 30);
  defaults->setAutoDefault(false);
  connect(defaults, &QPushButton::clicked, this, [this] { DefaultsClick(); });

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setGeometry(kClientWidth - 236, kClientHeight - 46, 110, 30);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // Escape rejects a QDialog by itself; the button only needs to do the same.
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  cancel->setGeometry(kClientWidth - 116, kClientHeight - 46, 100, 30);
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Names for tests and accessibility tools.
  FSpTimeout->setObjectName(QStringLiteral("FSpTimeout"));
  FSpRetries->setObjectName(QStringLiteral("FSpRetries"));
  FSpBulk->setObjectName(QStringLiteral("FSpBulk"));
  FSpHistory->setObjectName(QStringLiteral("FSpHistory"));
  FSpWarn->setObjectName(QStringLiteral("FSpWarn"));
  FSpAlarm->setObjectName(QStringLiteral("FSpAlarm"));
  FChkAutoStart->setObjectName(QStringLiteral("FChkAutoStart"));
  FCbCsv->setObjectName(QStringLiteral("FCbCsv"));
  FCbSkin->setObjectName(QStringLiteral("FCbSkin"));
  defaults->setObjectName(QStringLiteral("DefaultsButton"));
  ok->setObjectName(QStringLiteral("OkButton"));
  cancel->setObjectName(QStringLiteral("CancelButton"));
}

// Warn is set before Alarm. Setting Warn fires WarnChange, which may raise the alarm box, and the
// later setValue then restores the stored alarm value. Example: with the alarm box below 70, warn
// 70 lifts it to 70, then O.AlarmPct 90 sets it to 90.
void TSettingsForm::SetValues(const TAppOptions& O) {
  FSpTimeout->setValue(O.TimeoutMs);
  FSpRetries->setValue(O.Retries);
  FSpBulk->setValue(O.MaxRepetitions);
  FSpHistory->setValue(O.HistorySize);
  FSpWarn->setValue(O.WarnPct);
  FSpAlarm->setValue(O.AlarmPct);
  FChkAutoStart->setChecked(O.AutoStart);
  // The enum's integer value is used directly as the combo index.
  FCbCsv->setCurrentIndex(static_cast<int>(O.CsvSeparator));
  FCbSkin->setCurrentIndex(static_cast<int>(O.Skin));
}

void TSettingsForm::GetValues(TAppOptions& O) const {
  O.TimeoutMs = FSpTimeout->value();
  O.Retries = FSpRetries->value();
  O.MaxRepetitions = FSpBulk->value();
  O.HistorySize = FSpHistory->value();
  O.WarnPct = FSpWarn->value();
  O.AlarmPct = FSpAlarm->value();
  O.AutoStart = FChkAutoStart->isChecked();
  O.CsvSeparator = CsvSeparatorFromIndex(FCbCsv->currentIndex());
  O.Skin = SkinFromIndex(FCbSkin->currentIndex());
  // Runs after every field is set, so it sees the complete options.
  O.Validate();
}

void TSettingsForm::WarnChange() {
  // Example: raising warn to 90 while red is 80 sets red to 90. Equal values are left alone.
  if (FSpWarn->value() > FSpAlarm->value()) FSpAlarm->setValue(FSpWarn->value());
}

void TSettingsForm::DefaultsClick() {
  TAppOptions defaults = TAppOptions::Defaults();
  // The skin currently shown goes into the defaults, so SetValues selects the same entry again.
  defaults.Skin = SkinFromIndex(FCbSkin->currentIndex());
  SetValues(defaults);
}

}  // namespace velorin::app
