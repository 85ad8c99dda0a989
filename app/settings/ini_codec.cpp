/*
 * Converts the settings file's raw bytes to UTF-8 text and back. DecodeIniBytes picks the encoding
 * from a leading byte-order mark: UTF-16 is converted by hand through DecodeUtf16 and AppendUtf8,
 * and other bytes must be strict UTF-8. It returns the encoding it found, so EncodeIniText can
 * write the file back in the same form, with the matching mark in front.
 */
#include "app/settings/ini_codec.h"

#include "snmp/text_util.h"

#include <QString>
#include <QStringDecoder>

#include <span>

namespace velorin::app {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Standard UTF-8 encoding of one code point in one to four bytes; DecodeUtf16 passes nothing above
// U+10FFFF and no surrogate.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::optional<std::string> DecodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  // Builds the i-th 16-bit unit from its byte pair in the requested order; the bytes 34 12 give
  // 0x1234 when little-endian.
  auto unit = [&](std::size_t i) -> char16_t {
    const unsigned a = bytes[2 * i], b = bytes[2 * i + 1];
    return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  const std::size_t count = bytes.size() / 2;
  std::string out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t u = unit(i);
    if (u >= 0xDC00 && u <= 0xDFFF) return std::nullopt;  // low surrogate without a high one
    if (u >= 0xD800 && u <= 0xDBFF) {
      // A high surrogate as the final unit has no partner, so the whole file is rejected.
      if (i + 1 >= count) return std::nullopt;
      const char16_t low = unit(++i);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // Example: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::span<const std::uint8_t> Bytes(QByteArrayView bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

std::optional<TIniText> DecodeIniBytes(QByteArrayView bytes) {
  const std::span<const std::uint8_t> all = Bytes(bytes);
  // The two-byte mark is cut off before decoding, so the UTF-8 text never contains it; the
  // big-endian check below works the same way.
  if (all.size() >= 2 && all[0] == 0xFF && all[1] == 0xFE) {
    auto text = DecodeUtf16(all.subspan(2), false);
    if (!text) return std::nullopt;
    return TIniText{std::move(*text), TIniEncoding::Utf16LE};
  }
  if (all.size() >= 2 && all[0] == 0xFE && all[1] == 0xFF) {
    auto text = DecodeUtf16(all.subspan(2), true);
    if (!text) return std::nullopt;
    return TIniText{std::move(*text), TIniEncoding::Utf16BE};
  }
  std::span<const std::uint8_t> body = all;
  // The UTF-8 mark is optional when reading and is removed only if present; the encoding is
  // reported as UTF-8 either way, so writing back always adds the mark.
  if (bytes.startsWith(QByteArrayView(kUtf8Bom.data(), kUtf8Bom.size()))) body = all.subspan(kUtf8Bom.size());
  if (!text::IsValidUtf8(body)) return std::nullopt;
  return TIniText{std::string(reinterpret_cast<const char*>(body.data()), body.size()), TIniEncoding::Utf8};
}

QByteArray EncodeIniText(std::string_view utf8, TIniEncoding encoding) {
  if (encoding == TIniEncoding::Utf8) {
    QByteArray out(kUtf8Bom.data(), static_cast<qsizetype>(kUtf8Bom.size()));
    out.append(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return out;
  }
  const bool bigEndian = encoding == TIniEncoding::Utf16BE;
  // QString::fromUtf8 would drop a leading U+FEFF as a byte-order mark; here it is text.
  QStringDecoder toUtf16(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  const QString text = toUtf16(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
  QByteArray out;
  out.reserve(2 * (text.size() + 1));
  auto put = [&](char16_t u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out.append(bigEndian ? hi : lo);
    out.append(bigEndian ? lo : hi);
  };
  // The mark goes through put so it takes the text's byte order: FF FE for little-endian, FE FF
  // for big-endian.
  put(0xFEFF);
  for (const QChar c : text) put(c.unicode());
  return out;
}

}  // namespace velorin::app
