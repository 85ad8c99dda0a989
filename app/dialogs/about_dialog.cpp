/*
 * Builds and runs the About dialog. Execute makes the dialog on the stack; Build reads the maker
 * values, turns the lines of AboutLayout into labels, fills the read-only memo from AboutMemoText
 * and adds the copy and OK buttons; exec then shows it modally. The header reads the short name on
 * every paint through ShortName, so FIniFileName must already hold the file name when it first
 * paints. Link labels only report a click; LinkClick opens the target and CopyClick copies the
 * memo.
 */
#include "app/dialogs/about_dialog.h"

#include "app/dialogs/about_content.h"
#include "app/dialogs/about_header.h"
#include "app/dialogs/app_info.h"
#include "app/theme/app_theme.h"
#include "app/dialogs/message_box.h"
#include "app/settings/settings_keys.h"
#include "app/dialogs/url_opener.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

namespace velorin::app {
namespace {

constexpr int kClientWidth = 580;
constexpr int kClientHeight = 620;

void SetTextColor(QWidget& widget, TAlphaColor color) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
  widget.setPalette(palette);
}

// The built-in defaults are UTF-8 char arrays.
QString Def(const char* value) { return QString::fromUtf8(value); }

}  // namespace

TLinkLabel::TLinkLabel(const QString& caption, const QString& target, QWidget* parent)
    : QLabel(caption, parent), target_(target) {}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Only a left-button release inside the label counts, so moving off the label before releasing
  // emits nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

TAboutHeader::TAboutHeader(std::function<QString()> shortName, QWidget* parent)
    : QWidget(parent), shortName_(std::move(shortName)) {}

void TAboutHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintAboutHeader(painter, size(), shortName_());
}

void TAboutForm::Execute(QWidget* parent, const QString& iniFileName, const QString& sysInfo) {
  TAboutForm form(parent);
  // A settings read in Build may throw; the form is a local, so unwinding frees it before anything
  // is shown.
  form.Build(iniFileName, sysInfo);
  form.exec();
}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {}

QString TAboutForm::ReadMakerValue(QStringView key, const QString& def) const {
  return app::ReadMakerValue(FIniFileName, key, def);
}

// Read at every paint. A paint handler must not throw, so a file that became unreadable after
// the dialog was built shows the built-in short name.
QString TAboutForm::ShortName() const {
  const QString def = Def(kMakerShortNameDefault);
  try {
    return ReadMakerValue(ini::kMakerShortName, def);
  } catch (const std::exception&) {
    return def;
  }
}

void TAboutForm::Build(const QString& iniFileName, const QString& sysInfo) {
  // Must come first: every ReadMakerValue call below and ShortName read this file name.
  FIniFileName = iniFileName;
  setWindowTitle(QStringLiteral("\u00dcber Velorin"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);

  TMakerValues maker;
  // Each read opens the file anew and may throw std::runtime_error.
  maker.Web = ReadMakerValue(ini::kMakerWeb, Def(kMakerWebDefault));
  maker.EMail = ReadMakerValue(ini::kMakerEMail, Def(kMakerEMailDefault));
  maker.Phone = ReadMakerValue(ini::kMakerPhone, Def(kMakerPhoneDefault));
  maker.Fax = ReadMakerValue(ini::kMakerFax, Def(kMakerFaxDefault));
  maker.Address = ReadMakerValue(ini::kMakerAddress, Def(kMakerAddressDefault));

  // The header calls back into this dialog; as a child of the dialog it is destroyed with it and
  // never outlives the captured pointer.
  FHeader = new TAboutHeader([this] { return ShortName(); }, this);
  FHeader->setGeometry(0, 0, kClientWidth, kAboutHeaderHeight);

  maker.Name = ReadMakerValue(ini::kMakerName, Def(kMakerNameDefault));
  const QString version = GetAppVersion();
  const QDateTime built = GetBuildDate();
  const TAboutLayout layout = AboutLayout(maker, version, FormatDate(built));
  for (const TAboutLine& line : layout.Lines) {
    if (line.Target.isEmpty())
      AddTextLabel(line.Text, line.Bold, line.Top, line.Size);
    else
      AddLinkLabel(line.Text, line.Target, line.Top);
  }

  TAboutMemoInput memo;
  memo.Version = version;
  memo.BuildDateTime = FormatDateTime(built);
  memo.ProgramFile = QCoreApplication::applicationFilePath();
  memo.Compiler = CompilerDescription();
  memo.System = OsDescription();
  memo.Skin = SkinCaption(CurrentSkin());
  memo.IniFileName = iniFileName;
  memo.SysInfo = sysInfo;

  FInfo = new QPlainTextEdit(this);
  FInfo->setObjectName(QStringLiteral("FInfo"));
  // The memo fills the space from MemoTop down to 62 px above the bottom, e.g. MemoTop 384 gives
  // 532 × 174, leaving room for the buttons at top 574.
  FInfo->setGeometry(24, layout.MemoTop, kClientWidth - 48, kClientHeight - layout.MemoTop - 62);
  FInfo->setReadOnly(true);
  FInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPixelSize(11);
  FInfo->setFont(fixed);
  FInfo->setPlainText(AboutMemoText(memo));

  auto* copy = new QPushButton(QStringLiteral("Systeminfo kopieren"), this);
  copy->setObjectName(QStringLiteral("CopyButton"));
  copy->setGeometry(24, kClientHeight - 46, 170, 30);
  // Without auto-default the copy button would take Return while it has focus; OK stays the Return
  // target.
  copy->setAutoDefault(false);
  connect(copy, &QPushButton::clicked, this, [this] { CopyClick(); });

  // Default button for Return; Escape closes a QDialog anyway.
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OkButton"));
  ok->setGeometry(kClientWidth - 124, kClientHeight - 46, 100, 30);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ok->setFocus();
}

QLabel* TAboutForm::AddTextLabel(const QString& text, bool bold, int top, int size) {
  auto* label = new QLabel(text, this);
  // The height is the font's pixel size plus 10, e.g. 22 px for the 12 px lines.
  label->setGeometry(24, top, kClientWidth - 48, size + 10);
  QFont font = label->font();
  font.setPixelSize(size);
  font.setBold(bold);
  label->setFont(font);
  label->setWordWrap(false);
  // Plain text keeps markup in settings values from being rendered.
  label->setTextFormat(Qt::PlainText);
  return label;
}

TLinkLabel* TAboutForm::AddLinkLabel(const QString& caption, const QString& target, int top) {
  auto* label = new TLinkLabel(caption, target, this);
  label->setGeometry(24, top, 320, 22);
  QFont font = label->font();
  font.setPixelSize(12);
  font.setUnderline(true);
  label->setFont(font);
  label->setWordWrap(false);
  label->setTextFormat(Qt::PlainText);
  // Shrinking to the text width makes the clickable area, tested in mouseReleaseEvent, match the
  // visible text instead of the full 320 px.
  label->resize(label->sizeHint().width(), label->height());  // as wide as its text
  SetTextColor(*label, AccentColor());
  label->setCursor(Qt::PointingHandCursor);
  // A settings value must not render as rich text, not even in a tool tip.
  label->setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>").arg(target.toHtmlEscaped()));
  // The label is a child of the dialog; the connection goes with it, so the captured pointer is
  // never used after it is freed.
  connect(label, &TLinkLabel::clicked, this, [this, label] { LinkClick(*label); });
  return label;
}

void TAboutForm::LinkClick(const TLinkLabel& label) { OpenURL(label.Target()); }

void TAboutForm::CopyClick() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Without a clipboard nothing is copied and no message appears.
  if (clipboard == nullptr) return;
  clipboard->setText(FInfo->toPlainText());
  ShowMessage(this, QStringLiteral("Systeminformationen in die Zwischenablage kopiert."));
}

}  // namespace velorin::app
