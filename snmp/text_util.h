#pragma once
// Text helpers shared by every layer: the system's own notions of trimming, letter case and
// UTF-8, which differ from the locale-dependent ones of the C library and Qt.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velorin::text {

// Removes every character <= U+0020 (blanks and control characters) at both ends.
std::string Trim(std::string_view s);
// The same as a view into s.
std::string_view TrimView(std::string_view s);

// Folds only a-z onto A-Z; every other byte stays as it is.
char UpperAscii(char c);
std::string UpperAscii(std::string_view s);

// Equality and ordering that ignore the case of ASCII letters and nothing else.
bool SameTextAscii(std::string_view a, std::string_view b);
int CompareTextAscii(std::string_view a, std::string_view b);

// Strict RFC 3629 check: rejects overlong forms, surrogates, code points above U+10FFFF and
// sequences cut short.
bool IsValidUtf8(std::span<const std::uint8_t> bytes);
bool IsValidUtf8(std::string_view bytes);

// The "ANSI code page" stand-in: Windows-1252 unless the user's language asks for another
// (Japanese: CP932). Never fails; a byte that cannot be mapped becomes U+FFFD.
std::string AnsiToUtf8(std::span<const std::uint8_t> bytes);

// UTF-8 text encoded in the ANSI code page above; a character it cannot hold becomes '?'.
std::vector<std::uint8_t> Utf8ToAnsi(std::string_view text);

// Strict UTF-8 when valid, else the ANSI code page.
std::string DecodeUtf8OrAnsi(std::span<const std::uint8_t> bytes);

// The iconv name of the ANSI code page for a POSIX locale name such as "ja_JP.UTF-8".
std::string AnsiCodePageFor(std::string_view localeName);

}  // namespace velorin::text
