/*
 * Byte-level text helpers with no locale dependence: trimming, ASCII case folding and comparison,
 * strict UTF-8 validation, and conversion between UTF-8 and a legacy code page. The code page
 * comes from the language part of the locale environment variables, and iconv does the conversion.
 * When iconv cannot open that code page, fixed fallbacks are used instead. DecodeUtf8OrAnsi ties
 * these together: valid UTF-8 is kept as it is, and any other input goes through the code page.
 */
#include "snmp/text_util.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace velorin::text {

std::string_view TrimView(std::string_view s) {
  // Only bytes up to 0x20 are stripped, compared as unsigned, so UTF-8 bytes from 0x80 up stay. An
  // empty or all-blank input gives an empty view because b meets e.
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
  return s.substr(b, e - b);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

int CompareTextAscii(std::string_view a, std::string_view b) {
  // The shared prefix is compared first; after that the shorter string sorts first, so "ab" <
  // "ABC" and "abc" compares equal to "ABC".
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(UpperAscii(a[i]));
    const auto cb = static_cast<unsigned char>(UpperAscii(b[i]));
    // Unsigned bytes make non-ASCII bytes sort after all ASCII, for example 0xE9 after 'Z'.
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  // The size test settles most unequal pairs before any byte is folded.
  return a.size() == b.size() && CompareTextAscii(a, b) == 0;
}

bool IsValidUtf8(std::span<const std::uint8_t> s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const std::uint8_t c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // Lead bytes 0xC0 and 0xC1 fall through to the rejecting else, because they could only start
    // overlong forms. Stray continuation bytes 0x80 to 0xBF are rejected the same way.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;        // overlong
      if (c == 0xED) hi = 0x9F;        // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;        // overlong
      if (c == 0xF4) hi = 0x8F;        // above U+10FFFF
    } else {
      return false;
    }
    // This rejects a sequence that the end of the input cuts short before any of its bytes past
    // the end are read.
    if (n - i < len) return false;
    // Only the second byte has the narrowed range. For example, E0 80 80 fails here because 0x80
    // is below 0xA0.
    if (s[i + 1] < lo || s[i + 1] > hi) return false;
    for (std::size_t k = 2; k < len; ++k)
      if ((s[i + k] & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

bool IsValidUtf8(std::string_view s) {
  return IsValidUtf8(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

std::string AnsiCodePageFor(std::string_view localeName) {
  // Only the language part decides, as with the code page a desktop system derives from it.
  if (localeName.substr(0, 2) == "ja") return "CP932";
  // Any "TW" or "HK" in the name selects CP950, for example "zh_TW.UTF-8". Other Chinese locales,
  // such as "zh_CN", get CP936.
  if (localeName.substr(0, 2) == "zh") {
    if (localeName.find("TW") != std::string_view::npos || localeName.find("HK") != std::string_view::npos)
      return "CP950";
    return "CP936";
  }
  if (localeName.substr(0, 2) == "ko") return "CP949";
  if (localeName.substr(0, 2) == "th") return "CP874";
  // substr(0, 2) of a shorter name such as "C" is just that name, so it matches nothing and the
  // function returns CP1252.
  for (std::string_view cyr : {"ru", "uk", "be", "bg", "sr", "mk"})
    if (localeName.substr(0, 2) == cyr) return "CP1251";
  for (std::string_view ce : {"pl", "cs", "sk", "hu", "sl", "hr", "ro"})
    if (localeName.substr(0, 2) == ce) return "CP1250";
  if (localeName.substr(0, 2) == "el") return "CP1253";
  if (localeName.substr(0, 2) == "tr") return "CP1254";
  if (localeName.substr(0, 2) == "he") return "CP1255";
  if (localeName.substr(0, 2) == "ar") return "CP1256";
  for (std::string_view bal : {"et", "lv", "lt"})
    if (localeName.substr(0, 2) == bal) return "CP1257";
  if (localeName.substr(0, 2) == "vi") return "CP1258";
  return "CP1252";
}

namespace {

std::string UserLocaleName() {
  // Follows the POSIX precedence: LC_ALL, then LC_CTYPE, then LANG. Set-but-empty variables are
  // skipped.
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') return v;
  }
  return "C";
}

struct IconvCloser {
  void operator()(iconv_t cd) const { iconv_close(cd); }
};

// Maps each byte to the code point of the same value. For example, 0xE9 becomes C3 A9:
// 0xC0|(0xE9>>6)=0xC3 and 0x80|(0xE9&0x3F)=0xA9.
std::string Latin1Fallback(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

}  // namespace

std::string AnsiToUtf8(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  const std::string codePage = AnsiCodePageFor(UserLocaleName());
  iconv_t raw = iconv_open("UTF-8", codePage.c_str());
  // When the code page has no converter, the result is still never an error.
  if (raw == reinterpret_cast<iconv_t>(-1)) return Latin1Fallback(bytes);
  std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser> cd(raw);

  std::string out;
  char buf[256];
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // iconv takes a non-const input pointer but only reads through it.
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data() + pos));
    std::size_t inLeft = bytes.size() - pos;
    char* o = buf;
    std::size_t oLeft = sizeof buf;
    // Each call converts as much as fits in the 256-byte buffer. E2BIG only means the buffer is
    // full, so the loop appends the output and continues from the new pos.
    const std::size_t r = iconv(cd.get(), &in, &inLeft, &o, &oLeft);
    out.append(buf, static_cast<std::size_t>(o - buf));
    // pos is recomputed from what iconv left unread, so it also counts bytes that were consumed
    // but produced no output.
    pos = bytes.size() - inLeft;
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // An unmapped or cut-short byte: replace it and go on, so decoding never fails.
      out.append("\xEF\xBF\xBD");
      ++pos;
      // Calling iconv with null buffers resets the shift state, so the replaced byte does not
      // affect how the next one is decoded.
      iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

std::vector<std::uint8_t> Utf8ToAnsi(std::string_view text) {
  std::vector<std::uint8_t> out(text.begin(), text.end());
  // Every ANSI code page keeps ASCII as it is; only other text needs the converter.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return out;
  out.clear();
  const std::string codePage = AnsiCodePageFor(UserLocaleName());
  iconv_t raw = iconv_open(codePage.c_str(), "UTF-8");
  if (raw == reinterpret_cast<iconv_t>(-1)) {
    for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x80 ? static_cast<std::uint8_t>(c) : '?');
    return out;
  }
  std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser> cd(raw);

  char buf[256];
  std::size_t pos = 0;
  while (pos < text.size()) {
    char* in = const_cast<char*>(text.data() + pos);
    std::size_t inLeft = text.size() - pos;
    char* o = buf;
    std::size_t oLeft = sizeof buf;
    const std::size_t r = iconv(cd.get(), &in, &inLeft, &o, &oLeft);
    out.insert(out.end(), buf, o);
    pos = text.size() - inLeft;
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // Not representable (or not UTF-8): one '?' for the whole character, as the code page
      // conversion of a desktop system does.
      out.push_back('?');
      // The lead byte and every continuation byte after it are skipped together. A three-byte
      // character therefore gives a single '?'.
      ++pos;
      while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
      iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

std::string DecodeUtf8OrAnsi(std::span<const std::uint8_t> bytes) {
  // An empty span counts as valid and gives an empty string.
  if (IsValidUtf8(bytes)) return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return AnsiToUtf8(bytes);
}

}  // namespace velorin::text
