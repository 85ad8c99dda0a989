/*
 * Keeps a settings file in memory as an ordered list of sections, each an ordered list of entry
 * lines and plain lines, and converts it to and from bytes through the codec. Open and FromBytes
 * decode the whole file and hand it to Parse. The Read methods find entries through FindSection
 * and FindValue, the Write methods change or append them through SectionFor, and ToBytes and Save
 * write everything back in the file's own encoding. UpdateIniFile chains Open, the caller's edit
 * and Save.
 */
#include "app/settings/ini_file.h"

#include "snmp/text_util.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>
#include <utility>

namespace velorin::app {
namespace {

std::string Utf8(QStringView s) { return s.toUtf8().toStdString(); }

// Line breaks inside a name or value would start a new line of the file.
std::string OneLine(std::string s) {
  std::replace_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return s;
}

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  // Letters count only below the base, so 'a' fails in decimal; any other character gives -1.
  return v < base ? v : -1;
}

std::optional<std::int64_t> ParseDigits(std::string_view digits, int base) {
  if (digits.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : digits) {
    const int d = DigitValue(c, base);
    if (d < 0) return std::nullopt;
    value = value * base + d;
    // Stopping once the value passes 2^32 keeps the multiplication from overflowing for any
    // length: "10000000000000000000" stops at its eleventh digit.
    if (value > std::int64_t{1} << 32) return std::nullopt;  // out of range whatever the sign
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  std::optional<std::int64_t> value;
  // "0x" alone is too short for hex, falls to the decimal path and fails at 'x'. Hex takes no
  // sign, so "0xFFFFFFFF" is 4294967295 and the range check rejects it.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    value = ParseDigits(text.substr(2), 16);
  } else {
    const bool negative = !text.empty() && text[0] == '-';
    const bool sign = !text.empty() && (text[0] == '-' || text[0] == '+');
    value = ParseDigits(sign ? text.substr(1) : text, 10);
    // Negating before the range check lets "-2147483648" through; a lone sign leaves no digits and
    // fails.
    if (value && negative) value = -*value;
  }
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

void IniFile::Parse(std::string_view text) {
  Section* current = nullptr;
  bool skipping = false;  // under a repeated header
  std::size_t pos = 0;
  // The <= lets the last line be handled when the text has no final break; after a final break the
  // loop only sees one more empty line.
  while (pos <= text.size()) {
    // CR and LF each end a line, so a CRLF pair gives an extra empty line, which the empty-line
    // check skips.
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = text::Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string name = text::Trim(std::string_view(line).substr(1, line.size() - 2));
      // A header whose name FindSection already knows turns on skipping, and the lines under it
      // are dropped until the next new header; a new name appends a section and makes it current.
      skipping = FindSection(name) != nullptr;
      if (!skipping) {
        sections_.push_back(Section{name, {}});
        current = &sections_.back();
      }
      continue;
    }
    if (current == nullptr || skipping) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      // A line without '=' inside a section is kept as found, so ToBytes writes it back.
      current->Lines.push_back(Line{false, {}, {}, line});
    } else {
      current->Lines.push_back(Line{true, text::Trim(std::string_view(line).substr(0, eq)),
                                    text::Trim(std::string_view(line).substr(eq + 1)), {}});
    }
  }
}

std::optional<IniFile> IniFile::FromBytes(QByteArrayView bytes) {
  std::optional<TIniText> text = DecodeIniBytes(bytes);
  if (!text) return std::nullopt;
  IniFile ini;
  ini.encoding_ = text->Encoding;
  ini.Parse(text->Utf8);
  return ini;
}

std::optional<IniFile> IniFile::Open(const QString& path) {
  // A missing path gives an empty UTF-8 file rather than nothing, so a first save can create it.
  if (!QFileInfo::exists(path)) return IniFile{};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  // A read error after a successful open also gives nothing, rather than parsing what was read.
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return FromBytes(bytes);
}

QByteArray IniFile::ToBytes() const {
  std::string text;
  for (const Section& section : sections_) {
    // Every section, even an empty one, is written with its header and a trailing empty line: [A]
    // holding k=1 becomes "[A]\nk=1\n\n".
    text += '[' + section.Name + "]\n";
    for (const Line& line : section.Lines) {
      if (line.IsEntry)
        text += line.Key + '=' + line.Value + '\n';
      else
        text += line.Text + '\n';
    }
    text += '\n';
  }
  return EncodeIniText(text, encoding_);
}

bool IniFile::Save(const QString& path) const {
  const QByteArray bytes = ToBytes();
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // A failed permission change or a short write ends with cancelWriting, so commit never runs and
  // the old file is not replaced.
  if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  for (const Section& section : sections_)
    if (text::SameTextAscii(section.Name, name)) return &section;
  return nullptr;
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
  return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

IniFile::Section& IniFile::SectionFor(std::string_view name) {
  if (Section* found = FindSection(name)) return *found;
  sections_.push_back(Section{std::string(name), {}});
  return sections_.back();
}

const std::string* IniFile::FindValue(QStringView section, QStringView key) const {
  const Section* found = FindSection(Utf8(section));
  if (found == nullptr) return nullptr;
  const std::string name = Utf8(key);
  for (const Line& line : found->Lines)
    if (line.IsEntry && text::SameTextAscii(line.Key, name)) return &line.Value;
  return nullptr;
}

bool IniFile::SectionExists(QStringView section) const { return FindSection(Utf8(section)) != nullptr; }

bool IniFile::ValueExists(QStringView section, QStringView key) const { return FindValue(section, key) != nullptr; }

QString IniFile::ReadString(QStringView section, QStringView key, const QString& def) const {
  const std::string* value = FindValue(section, key);
  // Parse has already trimmed stored values; trimming again covers a value that WriteString stored
  // with blanks around it.
  return value ? QString::fromStdString(text::Trim(*value)) : def;
}

std::int32_t IniFile::ReadInteger(QStringView section, QStringView key, std::int32_t def) const {
  const std::string* value = FindValue(section, key);
  if (value == nullptr) return def;
  return ParseIniInteger(text::Trim(*value)).value_or(def);
}

bool IniFile::ReadBool(QStringView section, QStringView key, bool def) const {
  // def goes in as 1 or 0, so a missing key returns def unchanged; any nonzero number, such as 2
  // or -1, reads as true.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(QStringView section, QStringView key, const QString& value) {
  Section& target = SectionFor(OneLine(Utf8(section)));
  const std::string name = OneLine(Utf8(key));
  std::string text = OneLine(value.toStdString());
  for (Line& line : target.Lines) {
    // The first matching entry is overwritten in place and keeps its position and its original key
    // spelling; later entries with that key stay as they are.
    if (line.IsEntry && text::SameTextAscii(line.Key, name)) {
      line.Value = std::move(text);
      return;
    }
  }
  target.Lines.push_back(Line{true, name, std::move(text), {}});
}

void IniFile::WriteInteger(QStringView section, QStringView key, std::int32_t value) {
  WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(QStringView section, QStringView key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::DeleteKey(QStringView section, QStringView key) {
  Section* found = FindSection(Utf8(section));
  if (found == nullptr) return;
  const std::string name = Utf8(key);
  std::erase_if(found->Lines, [&](const Line& line) { return line.IsEntry && text::SameTextAscii(line.Key, name); });
}

bool UpdateIniFile(const QString& path, const std::function<void(IniFile&)>& change) {
  std::optional<IniFile> ini = IniFile::Open(path);
  if (!ini) return false;
  change(*ini);
  return ini->Save(path);
}

}  // namespace velorin::app
