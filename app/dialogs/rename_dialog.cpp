/*
 * Builds and runs the modal form for a new interface description. Execute creates the form, Build
 * places fixed-position widgets, and Fill loads the current values. The trimmed description and
 * the typed community are copied back only when the dialog is accepted. Every edit in either field
 * goes to Validate, which asks RenameComplaint for a complaint, shows it in the complaint line,
 * and enables "Schreiben" exactly when there is none. The community field exists even when no
 * community is asked for; it is only hidden, so Validate and Community() can always read it.
 */
#include "app/dialogs/rename_dialog.h"

#include "snmp/text_util.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace velorin::app {
namespace {

// Fixed client size in pixels. Every widget is placed by absolute coordinates inside it, with 16
// px margins on each side (width minus 32).
constexpr int kClientWidth = 520;
constexpr int kClientHeight = 350;
constexpr QRgb kComplaintColor = 0xFFB22222;

}  // namespace

// The community check comes first, so a missing community hides an over-long description. Bytes
// are counted, not characters: 40 characters of "ä" fit the 64-character field but make 80 UTF-8
// bytes and are refused.
QString RenameComplaint(const QString& alias, const QString& community, bool askCommunity) {
  if (askCommunity && community.isEmpty()) return QStringLiteral("Bitte die Write-Community eingeben.");
  // Blanks count: the limit applies to the text as typed, which the trimmed one never exceeds.
  const qsizetype bytes = alias.toUtf8().size();
  if (bytes > kAliasMaxBytes)
    return QStringLiteral("Beschreibung zu lang (%1 Byte, max. %2).").arg(bytes).arg(kAliasMaxBytes);
  return {};
}

// Converts to a UTF-8 std::string and back, so text::Trim works on the encoded text.
QString TrimmedAlias(const QString& alias) { return QString::fromStdString(text::Trim(alias.toStdString())); }

// Build must run before Fill, because Fill writes into the widgets that Build creates. On cancel
// or Escape, the caller's strings stay unchanged.
bool TRenameForm::Execute(QWidget* parent, const QString& portTitle, QString& description, QString& community,
                          bool askCommunity) {
  TRenameForm form(parent);
  form.Build(portTitle, askCommunity);
  form.Fill(description, community);
  if (form.exec() != QDialog::Accepted) return false;
  description = form.Description();
  community = form.Community();
  return true;
}

TRenameForm::TRenameForm(QWidget* parent) : QDialog(parent) {}

QLabel* TRenameForm::AddLabel(const QString& text, int top, int height) {
  auto* label = new QLabel(text, this);
  label->setGeometry(16, top, kClientWidth - 32, height);
  label->setWordWrap(true);
  // Plain text, so that a port title or any other device text is never read as rich text.
  label->setTextFormat(Qt::PlainText);
  return label;
}

void TRenameForm::Build(const QString& portTitle, bool askCommunity) {
  // Stored before any field exists, because both Validate and Fill read it.
  FAskCommunity = askCommunity;
  setWindowTitle(QStringLiteral("Interface-Beschreibung \u00e4ndern"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);

  QLabel* title = AddLabel(portTitle, 12, 22);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);

  AddLabel(QStringLiteral("Neue Beschreibung (ifAlias, max. 64 Zeichen):"), 44, 20);
  FEdtAlias = new QLineEdit(this);
  FEdtAlias->setObjectName(QStringLiteral("FEdtAlias"));
  FEdtAlias->setGeometry(16, 66, kClientWidth - 32, 26);
  // Only the starting limit; Fill may widen it for a longer current description.
  FEdtAlias->setMaxLength(kAliasMaxChars);
  connect(FEdtAlias, &QLineEdit::textChanged, this, [this] { Validate(); });

  // Created even without a community prompt, so Validate and Community() always have a field to
  // read.
  FEdtCommunity = new QLineEdit(this);
  FEdtCommunity->setObjectName(QStringLiteral("FEdtCommunity"));
  FEdtCommunity->setEchoMode(QLineEdit::Password);
  connect(FEdtCommunity, &QLineEdit::textChanged, this, [this] { Validate(); });
  if (askCommunity) {
    AddLabel(QStringLiteral("Write-Community (Community mit Schreibrecht):"), 104, 20);
    FEdtCommunity->setGeometry(16, 126, kClientWidth - 32, 26);
    FEdtCommunity->setPlaceholderText(QStringLiteral("z.B. morvant"));
  } else {
    FEdtCommunity->hide();
    AddLabel(QStringLiteral("SNMPv3: Es werden Benutzer und Passw\u00f6rter aus dem Hauptfenster verwendet. "
                            "Der Benutzer ben\u00f6tigt Schreibrechte (VACM write view)."),
             104, 50);
  }

  AddLabel(QStringLiteral("Der Wert wird per SNMP SET auf das Ger\u00e4t geschrieben. Auf vielen Ger\u00e4ten muss "
                          "die Konfiguration danach gespeichert werden (z.B. \"write memory\" / \"copy "
                          "running-config startup-config\"), damit die \u00c4nderung einen Neustart \u00fcbersteht."),
           162, 92);

  // Starts empty. Validate fills it, and an empty text is what enables the write button.
  FLblInfo = AddLabel(QString(), 258, 22);
  FLblInfo->setObjectName(QStringLiteral("FLblInfo"));
  QPalette palette = FLblInfo->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgba(kComplaintColor));
  FLblInfo->setPalette(palette);

  FBtnOk = new QPushButton(QStringLiteral("Schreiben"), this);
  FBtnOk->setObjectName(QStringLiteral("FBtnOk"));
  FBtnOk->setGeometry(kClientWidth - 236, kClientHeight - 44, 110, 30);
  FBtnOk->setDefault(true);
  connect(FBtnOk, &QPushButton::clicked, this, &QDialog::accept);

  // Escape rejects a QDialog by itself; the button only needs to do the same.
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  cancel->setGeometry(kClientWidth - 116, kClientHeight - 44, 100, 30);
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TRenameForm::Fill(const QString& description, const QString& community) {
  // A current description longer than the field's limit must not be cut: an unedited
  // confirmation would otherwise write a shortened text. The field takes it whole and the
  // byte check keeps "Schreiben" disabled until it fits.
  FEdtAlias->setMaxLength(static_cast<int>(std::max<qsizetype>(kAliasMaxChars, description.size())));
  FEdtAlias->setText(description);
  FEdtCommunity->setText(community);
  // Called explicitly because setText emits textChanged only when the text changes, so empty
  // starting values would otherwise leave the form unchecked.
  Validate();
  if (FAskCommunity && community.isEmpty())
    FEdtCommunity->setFocus();
  else
    FEdtAlias->setFocus();
}

void TRenameForm::Validate() {
  // Called while the fields are being created, before the complaint line exists.
  if (FLblInfo == nullptr || FBtnOk == nullptr) return;
  FLblInfo->setText(RenameComplaint(FEdtAlias->text(), FEdtCommunity->text(), FAskCommunity));
  // The button follows the complaint line: it is enabled exactly when the line is empty.
  FBtnOk->setEnabled(FLblInfo->text().isEmpty());
}

QString TRenameForm::Description() const { return TrimmedAlias(FEdtAlias->text()); }

QString TRenameForm::Community() const { return FEdtCommunity->text(); }

}  // namespace velorin::app
