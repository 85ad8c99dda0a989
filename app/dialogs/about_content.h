#pragma once
// What the About dialog shows, as plain data: the maker's contact values with their built-in
// fallbacks, the text lines and their places, the link targets and the system-information memo.

#include <QString>
#include <QStringView>

#include <vector>

namespace velorin::app {

// Built-in maker values, used when the settings file or its key in section "Hersteller" is
// missing. They are the project's own neutral data; a user's file can override each of them.
inline constexpr char kMakerNameDefault[] = "Velorin-Projekt";
inline constexpr char kMakerAddressDefault[] = "";
inline constexpr char kMakerPhoneDefault[] = "";
inline constexpr char kMakerFaxDefault[] = "";
inline constexpr char kMakerWebDefault[] = "https://velorin.example";
inline constexpr char kMakerEMailDefault[] = "velorin@example.org";
inline constexpr char kMakerShortNameDefault[] = "Velorin-Projekt";

// The value of `key` in section "Hersteller" of the settings file, or `def` when the file or the
// key does not exist (a key present with an empty value gives ""). The file is read anew on
// every call. Throws std::runtime_error when the file exists but cannot be read or decoded.
QString ReadMakerValue(const QString& iniFileName, QStringView key, const QString& def);

struct TMakerValues {
  QString Name;
  QString Address;  // lines joined by "|"
  QString Phone;
  QString Fax;
  QString Web;
  QString EMail;
};

// One line of the dialog: plain text, or a link when Target is not empty.
struct TAboutLine {
  QString Text;
  QString Target;
  int Top = 0;
  int Size = 12;
  bool Bold = false;
};

struct TAboutLayout {
  std::vector<TAboutLine> Lines;
  int MemoTop = 0;  // the running position after the last line
};

// The text lines from top 132 down; optional maker lines that are empty are left out and the
// lines below them move up.
TAboutLayout AboutLayout(const TMakerValues& maker, const QString& version, const QString& buildDate);

// The address for display: each "|" shown as "  ·  ".
QString AddressDisplay(const QString& address);
// "Telefon P  ·  Fax F", "Telefon P", "Fax F", or "" when both are empty.
QString PhoneFaxLine(const QString& phone, const QString& fax);
// The value when it starts with "http" in any letter case, else "https://" + value.
QString WebTarget(const QString& web);
// "mailto:" + address + "?subject=Velorin%20" + version (the version as it is).
QString MailTarget(const QString& address, const QString& version);

// The memo's inputs, already turned into text.
struct TAboutMemoInput {
  QString Version;
  QString BuildDateTime;  // "dd.mm.yyyy hh:nn"
  QString ProgramFile;
  QString Compiler;
  QString System;
  QString Skin;
  QString IniFileName;
  QString SysInfo;  // the connection summary; trailing blanks and control characters dropped
};

// The memo's lines, each followed by a line feed.
QString AboutMemoText(const TAboutMemoInput& in);

// Only a-z become A-Z; umlauts and every other character stay.
QString UpperAsciiText(const QString& text);

}  // namespace velorin::app
