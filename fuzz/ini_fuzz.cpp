// The settings file reader on arbitrary bytes, in every encoding a byte-order mark can announce.
//
// Nothing raises. Text that decodes encodes and decodes again to itself; a file that parses is
// written in a form that parses to the same file (writing twice gives the same bytes), and a value
// written into it reads back as written (trimmed, line breaks as blanks), whatever the file held
// before; a number reads the same once written again. No QCoreApplication is needed for any of it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings/ini_codec.h"
#include "app/settings/ini_file.h"
#include "fuzz/fuzz_input.h"
#include "snmp/text_util.h"

namespace {

using namespace velorin;

void CheckCodec(QByteArrayView bytes) {
  const std::optional<app::TIniText> text = app::DecodeIniBytes(bytes);
  if (!text) return;
  fuzz::Check(text::IsValidUtf8(text->Utf8), "decoded text is not UTF-8");
  const std::optional<app::TIniText> again = app::DecodeIniBytes(app::EncodeIniText(text->Utf8, text->Encoding));
  fuzz::Check(again && again->Utf8 == text->Utf8 && again->Encoding == text->Encoding,
              "text does not survive being encoded again");
}

// What a value becomes once written and read: line breaks as blanks, then trimmed.
QString Expected(const QString& value) {
  std::string s = value.toStdString();
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return QString::fromStdString(text::Trim(s));
}

void CheckFile(QByteArrayView bytes) {
  std::optional<app::IniFile> ini = app::IniFile::FromBytes(bytes);
  if (!ini) return;
  ini->ReadString(u"SNMP", u"Host", QString());
  ini->ReadInteger(u"Optionen", u"TimeoutMs", 2000);
  ini->ReadBool(u"Optionen", u"AutoStart", false);

  const QByteArray written = ini->ToBytes();
  const std::optional<app::IniFile> reread = app::IniFile::FromBytes(written);
  fuzz::Check(reread.has_value(), "a written file does not read");
  fuzz::Check(reread->Encoding() == ini->Encoding(), "a written file changed its encoding");
  fuzz::Check(reread->ToBytes() == written, "a written file does not read as itself");

  // A value taken from the input itself, so it holds whatever the fuzzer puts there.
  const QString value = QString::fromUtf8(bytes.first(bytes.size() < 80 ? bytes.size() : 80));
  ini->WriteString(u"SNMP", u"Host", value);
  ini->WriteInteger(u"Optionen", u"TimeoutMs", static_cast<std::int32_t>(bytes.size()) - 40);
  const std::optional<app::IniFile> updated = app::IniFile::FromBytes(ini->ToBytes());
  fuzz::Check(updated.has_value(), "an updated file does not read");
  fuzz::Check(updated->ReadString(u"SNMP", u"Host", QStringLiteral("missing")) == Expected(value),
              "a written value does not read back");
  fuzz::Check(updated->ReadInteger(u"Optionen", u"TimeoutMs", 0) == static_cast<std::int32_t>(bytes.size()) - 40,
              "a written number does not read back");
}

}  // namespace

// A number read from the file reads the same once written in decimal.
void CheckInteger(QByteArrayView bytes) {
  const std::string_view text(bytes.data(), static_cast<std::size_t>(bytes.size() < 16 ? bytes.size() : 16));
  const std::optional<std::int32_t> value = app::ParseIniInteger(text);
  if (value) fuzz::Check(app::ParseIniInteger(std::to_string(*value)) == value, "a number does not read back");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(data, static_cast<qsizetype>(size));
  CheckCodec(bytes);
  CheckFile(bytes);
  CheckInteger(bytes);
  return 0;
}
