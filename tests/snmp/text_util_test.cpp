/*
 * Checks the text helpers: Trim strips control characters and blanks at both ends, the Ascii
 * comparisons fold only ASCII letters, IsValidUtf8 rejects overlong forms, surrogates, code points
 * above U+10FFFF and cut or stray bytes, and DecodeUtf8OrAnsi keeps valid UTF-8 but decodes
 * anything else with the locale's ANSI code page.
 */
#include "snmp/text_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace velorin::text {
namespace {

TEST(TextUtil, TrimRemovesControlCharactersAndBlanksOnly) {
  // Bytes up to U+0020 go at both ends; the blank between a and b stays.
  EXPECT_EQ(Trim(" \t\r\n\x01 a b \x1f"), "a b");
  EXPECT_EQ(Trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");  // U+00A0 is above U+0020
  EXPECT_EQ(Trim("   "), "");
}

TEST(TextUtil, CaseFoldingTouchesAsciiLettersOnly) {
  EXPECT_TRUE(SameTextAscii("GigabitEthernet0/1", "gigabitethernet0/1"));
  EXPECT_FALSE(SameTextAscii("\xC3\xA4", "\xC3\x84"));  // ä vs Ä stay different
  // Case is folded before comparing, so c against d decides the order.
  EXPECT_LT(CompareTextAscii("abc", "ABD"), 0);
  // Equal up to the end of the shorter text, the shorter one sorts first.
  EXPECT_LT(CompareTextAscii("ab", "AB0"), 0);
  EXPECT_EQ(CompareTextAscii("eth0", "ETH0"), 0);
}

struct Utf8Case {
  std::vector<std::uint8_t> bytes;
  bool valid;
};

TEST(TextUtil, StrictUtf8) {
  const std::vector<Utf8Case> cases = {
      {{'a', 'b'}, true},
      {{0xC3, 0xA4}, true},                 // ä
      {{0xC0, 0x80}, false},                // overlong NUL
      {{0xE0, 0x80, 0x80}, false},          // overlong
      {{0xED, 0xA0, 0x80}, false},          // surrogate
      {{0xF4, 0x90, 0x80, 0x80}, false},    // above U+10FFFF
      {{0xF0, 0x9F, 0x98, 0x80}, true},     // emoji
      {{0xE2, 0x82}, false},                // cut short
      {{0x80}, false},                      // lone continuation
      {{0xFF}, false},
  };
  // The byte count in the message tells which case failed.
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes.size();
}

TEST(TextUtil, AnsiFallbackIsWindows1252ByDefault) {
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  // 0xFC followed by n is no valid UTF-8, so the whole buffer takes the Windows-1252 path, the
  // code page a German locale gets.
  const std::vector<std::uint8_t> latin = {'M', 0xFC, 'n', 'c', 'h', 'e', 'n', 0x80};
  EXPECT_EQ(DecodeUtf8OrAnsi(latin), "M\xC3\xBCnchen\xE2\x82\xAC");
  const std::vector<std::uint8_t> utf8 = {'M', 0xC3, 0xBC};
  EXPECT_EQ(DecodeUtf8OrAnsi(utf8), "M\xC3\xBC");
  // 0x81 is unassigned in Windows-1252: replaced, never a failure.
  const std::vector<std::uint8_t> unmapped = {'a', 0x81, 'b'};
  // The literal is split so that b is not read as part of the hex escape.
  EXPECT_EQ(DecodeUtf8OrAnsi(unmapped), "a\xEF\xBF\xBD" "b");
  ::unsetenv("LC_ALL");
}

TEST(TextUtil, JapaneseUsesCp932) {
  // Japanese locales get CP932; the German locale and C both fall back to CP1252.
  EXPECT_EQ(AnsiCodePageFor("ja_JP.UTF-8"), "CP932");
  EXPECT_EQ(AnsiCodePageFor("de_DE.UTF-8"), "CP1252");
  EXPECT_EQ(AnsiCodePageFor("C"), "CP1252");
}

}  // namespace
}  // namespace velorin::text
