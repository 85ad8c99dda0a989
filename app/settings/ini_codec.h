#pragma once
// The byte forms of the settings file: a byte-order mark picks UTF-8, UTF-16LE or UTF-16BE;
// without one the file must be strict UTF-8. Text inside the program is UTF-8.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velorin::app {

enum class TIniEncoding : std::uint8_t { Utf8, Utf16LE, Utf16BE };

struct TIniText {
  std::string Utf8;
  TIniEncoding Encoding = TIniEncoding::Utf8;
};

// Nothing when the bytes are not valid in the encoding they announce (an odd UTF-16 length and
// unpaired surrogates included).
std::optional<TIniText> DecodeIniBytes(QByteArrayView bytes);

// The text with the byte-order mark of the encoding (UTF-8 is always written with EF BB BF).
QByteArray EncodeIniText(std::string_view utf8, TIniEncoding encoding);

}  // namespace velorin::app
