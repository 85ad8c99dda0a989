/*
 * Builds what the About dialog shows as plain data: positioned text and link lines, their link
 * targets and the system-information memo. AboutLayout feeds each line through a LineStack, which
 * stamps it with the running top (starting at 132) and then moves the top on by that line's step.
 * Take hands back the lines together with the final position, which the dialog uses as the memo's
 * top. ReadMakerValue opens the settings file anew on each call.
 */
#include "app/dialogs/about_content.h"

#include "app/settings/ini_file.h"
#include "app/settings/settings_keys.h"
#include "app/settings/settings_path.h"
#include "snmp/text_util.h"

#include <QStringList>

#include <stdexcept>

namespace velorin::app {
namespace {

constexpr int kFirstLineTop = 132;

// Adds lines at the running position and moves the position on by each line's step.
class LineStack {
 public:
  void AddText(const QString& text, int step, int size = 12, bool bold = false) {
    Add(TAboutLine{text, QString(), y_, size, bold}, step);
  }
  void AddLink(const QString& text, const QString& target, int step) {
    Add(TAboutLine{text, target, y_, 12, false}, step);
  }
  void Skip(int step) { y_ += step; }
  // lines_ is moved out here, so the stack is spent after Take.
  TAboutLayout Take() { return TAboutLayout{std::move(lines_), y_}; }

 private:
  void Add(TAboutLine line, int step) {
    lines_.push_back(std::move(line));
    y_ += step;
  }

  std::vector<TAboutLine> lines_;
  int y_ = kFirstLineTop;
};

// Drops every trailing character at or below U+0020 (space and C0 controls), e.g. "up 3\r\n" gives
// "up 3"; other blanks such as U+00A0 stay.
QString TrimRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).unicode() <= 0x20) --end;
  return text.left(end);
}

}  // namespace

QString ReadMakerValue(const QString& iniFileName, QStringView key, const QString& def) {
  // A missing file is not an error and gives the fallback; only a file that exists but will not
  // open throws.
  if (!FileExists(iniFileName)) return def;
  const std::optional<IniFile> ini = IniFile::Open(iniFileName);
  if (!ini)
    throw std::runtime_error("Die Einstellungsdatei \"" + iniFileName.toStdString() +
                             "\" kann nicht gelesen werden.");
  return ini->ReadString(ini::kSectionMaker, key, def);
}

QString AddressDisplay(const QString& address) {
  QString shown = address;
  // replace works in place, hence the copy; "a|b" shows as "a  ·  b".
  return shown.replace(u'|', QStringLiteral("  \u00b7  "));
}

QString PhoneFaxLine(const QString& phone, const QString& fax) {
  if (!phone.isEmpty() && !fax.isEmpty()) return QStringLiteral("Telefon ") + phone + QStringLiteral("  \u00b7  Fax ") + fax;
  if (!phone.isEmpty()) return QStringLiteral("Telefon ") + phone;
  if (!fax.isEmpty()) return QStringLiteral("Fax ") + fax;
  return {};
}

QString WebTarget(const QString& web) {
  if (text::SameTextAscii(web.left(4).toStdString(), "http")) return web;
  return QStringLiteral("https://") + web;
}

QString MailTarget(const QString& address, const QString& version) {
  return QStringLiteral("mailto:") + address + QStringLiteral("?subject=Velorin%20") + version;
}

TAboutLayout AboutLayout(const TMakerValues& maker, const QString& version, const QString& buildDate) {
  LineStack stack;
  // With every optional maker line present the tops run 132, 154, 172, the blank 190, heading 222,
  // name 246, then 266, 286, 306, 326; Skip gives 360 for "Systeminformationen" and MemoTop 384.
  stack.AddText(QStringLiteral("Version %1  \u00b7  erstellt am %2").arg(version, buildDate), 22);
  stack.AddText(QStringLiteral("Auslastung von Netzwerkanschl\u00fcssen per SNMP v1, v2c und v3 (USM),"), 18);
  stack.AddText(QStringLiteral("mit Verlaufsdiagramm, IP-Zuordnung, CSV-Export und Pflege der Portbeschreibungen."), 18);
  // An empty text line that only reserves 32 px; it still becomes a line of its own.
  stack.AddText(QString(), 32);
  stack.AddText(QStringLiteral("Entwicklung und Support"), 24, 13, true);
  // The name line is always added, even when the name is empty.
  stack.AddText(maker.Name, 20, 12, true);
  if (!maker.Address.isEmpty()) stack.AddText(AddressDisplay(maker.Address), 20);
  const QString phoneFax = PhoneFaxLine(maker.Phone, maker.Fax);
  if (!phoneFax.isEmpty()) stack.AddText(phoneFax, 20);
  if (!maker.Web.isEmpty()) stack.AddLink(maker.Web, WebTarget(maker.Web), 20);
  if (!maker.EMail.isEmpty()) stack.AddLink(maker.EMail, MailTarget(maker.EMail, version), 20);
  stack.Skip(14);
  stack.AddText(QStringLiteral("Systeminformationen"), 24, 13, true);
  return stack.Take();
}

QString AboutMemoText(const TAboutMemoInput& in) {
  const QStringList lines = {
      QStringLiteral("Programm      : Velorin ") + in.Version + QStringLiteral("  (") + in.BuildDateTime + u')',
      QStringLiteral("Programmdatei : ") + in.ProgramFile,
      QStringLiteral("Compiler      : ") + in.Compiler,
      QStringLiteral("Betriebssystem: ") + in.System,
      QStringLiteral("Darstellung   : ") + in.Skin,
      QStringLiteral("Einstellungen : ") + in.IniFileName,
      TrimRight(in.SysInfo),
  };
  QString text;
  // Every line, the last included, ends with a line feed.
  for (const QString& line : lines) text += line + u'\n';
  return text;
}

QString UpperAsciiText(const QString& text) { return QString::fromStdString(text::UpperAscii(text.toStdString())); }

}  // namespace velorin::app
