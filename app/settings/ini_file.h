#pragma once
// The settings file in INI form, read whole and written whole.
//
// Reading: every line is trimmed (characters <= U+0020 at both ends); empty lines and lines
// starting with ";" are skipped; "[name]" opens a section; inside a section a line with "=" is an
// entry (key before the first "=", value after it, both trimmed); lines before the first section
// and the lines under a repeated section header are dropped. Names match without regard to the
// case of ASCII letters.
// Writing: keys keep their place, a new key goes to the end of its section, a new section to the
// end of the file; each section is followed by one empty line; every line ends with LF; the file
// keeps its own encoding (UTF-8 is written with a byte-order mark). CR and LF inside a value are
// written as blanks, so a value can never start a line or a section of its own.

#include "app/settings/ini_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velorin::app {

// An integer as the settings file writes it: decimal with an optional sign, or, for a text of
// more than two characters starting with "0x" (any case), hexadecimal. Nothing for any other
// text or a number outside the signed 32-bit range.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

class IniFile {
 public:
  // An empty file that will be written as UTF-8.
  IniFile() = default;

  // The parsed bytes of a whole file; nothing when they are not valid in their encoding.
  static std::optional<IniFile> FromBytes(QByteArrayView bytes);

  // Reads the whole file. A missing file gives an empty one; a file that exists but cannot be
  // read or decoded gives nothing, so that no caller ever writes over it.
  static std::optional<IniFile> Open(const QString& path);

  // The whole file as it would be written.
  QByteArray ToBytes() const;

  // Writes the whole file atomically (a temporary file renamed over the old one), readable and
  // writable by its owner only. False when anything fails; the old file then stays as it was.
  bool Save(const QString& path) const;

  TIniEncoding Encoding() const { return encoding_; }

  bool SectionExists(QStringView section) const;
  bool ValueExists(QStringView section, QStringView key) const;

  // The trimmed value; def when the key is missing. A present empty value gives "".
  QString ReadString(QStringView section, QStringView key, const QString& def) const;
  // ParseIniInteger of the value; def when the key is missing or holds no whole number.
  std::int32_t ReadInteger(QStringView section, QStringView key, std::int32_t def) const;
  // ReadInteger != 0; def when the key is missing or holds no whole number.
  bool ReadBool(QStringView section, QStringView key, bool def) const;

  void WriteString(QStringView section, QStringView key, const QString& value);
  void WriteInteger(QStringView section, QStringView key, std::int32_t value);
  // "1" or "0".
  void WriteBool(QStringView section, QStringView key, bool value);
  // Removes every entry of that key from the section; nothing happens when there is none.
  void DeleteKey(QStringView section, QStringView key);

 private:
  struct Line {
    bool IsEntry = false;
    std::string Key;    // entries
    std::string Value;  // entries
    std::string Text;   // other lines of a section, kept as found
  };
  struct Section {
    std::string Name;
    std::vector<Line> Lines;
  };

  void Parse(std::string_view text);
  const Section* FindSection(std::string_view name) const;
  Section* FindSection(std::string_view name);
  const std::string* FindValue(QStringView section, QStringView key) const;
  Section& SectionFor(std::string_view name);

  std::vector<Section> sections_;
  TIniEncoding encoding_ = TIniEncoding::Utf8;
};

// Opens the file, lets change() edit it and saves it back. False, with the file untouched, when
// the existing file cannot be read or decoded or the write fails.
bool UpdateIniFile(const QString& path, const std::function<void(IniFile&)>& change);

}  // namespace velorin::app
