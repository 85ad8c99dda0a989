/*
 * Tests the BER encoder and decoder used for SNMP packets. It covers length forms, shortest
 * two's-complement integers, base-128 sub-identifiers and OIDs, TLV building, header parsing with
 * its bounds checks, and number and OID decoding. It also checks octet-string display as text or
 * hex, value decoding by tag, and which tags count as exceptions. ErrorOf turns a thrown
 * ESnmpError into its message, so failure cases compare exact texts. Decoders take the buffer plus
 * a start position and a length, so each case states where the content lies.
 */
#include "snmp/ber.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "snmp/snmp_error.h"

namespace velorin::snmp {
namespace {

using B = TBytes;

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ESnmpError& e) {
    return e.what();
  }
  return "<none>";
}

TEST(BerEncode, Length) {
  const std::pair<std::uint32_t, B> cases[] = {
      {0, {0x00}},           {127, {0x7F}},         {128, {0x81, 0x80}},
      {255, {0x81, 0xFF}},   {256, {0x82, 0x01, 0x00}}, {65535, {0x82, 0xFF, 0xFF}},
      {65536, {0x83, 0x01, 0x00, 0x00}}, {16777215, {0x83, 0xFF, 0xFF, 0xFF}},
  };
  // Up to 127 the length is one byte; above that, 0x80 plus the byte count precedes big-endian
  // bytes, so 256 becomes 82 01 00.
  for (const auto& [len, bytes] : cases) EXPECT_EQ(EncodeLength(len), bytes) << len;
}

TEST(BerEncode, IntegerShortestTwosComplement) {
  // Content uses the fewest bytes that keep the sign bit right: 128 needs a leading 00 (00 80),
  // -128 fits in 80, and -129 needs FF 7F.
  const std::pair<std::int64_t, B> cases[] = {
      {0, {0x02, 0x01, 0x00}},
      {127, {0x02, 0x01, 0x7F}},
      {128, {0x02, 0x02, 0x00, 0x80}},
      {256, {0x02, 0x02, 0x01, 0x00}},
      {65507, {0x02, 0x03, 0x00, 0xFF, 0xE3}},
      {-1, {0x02, 0x01, 0xFF}},
      {-128, {0x02, 0x01, 0x80}},
      {-129, {0x02, 0x02, 0xFF, 0x7F}},
      {2147483647, {0x02, 0x04, 0x7F, 0xFF, 0xFF, 0xFF}},
      {std::numeric_limits<std::int64_t>::min(), {0x02, 0x08, 0x80, 0, 0, 0, 0, 0, 0, 0}},
      {std::numeric_limits<std::int64_t>::max(), {0x02, 0x08, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& [value, bytes] : cases) {
    EXPECT_EQ(EncodeInteger(value), bytes) << value;
    // Offset 2 skips the tag and the one-byte length.
    EXPECT_EQ(DecodeSigned(bytes, 2, bytes.size() - 2), value) << value;  // round trip
  }
}

TEST(BerEncode, SubIdentifiers) {
  // Each byte carries seven bits, and every byte but the last has its high bit set. 128 is 1·128 +
  // 0, giving 81 00; 16384 is 1·128², giving 81 80 00.
  const std::pair<std::uint32_t, B> cases[] = {
      {0, {0x00}}, {127, {0x7F}}, {128, {0x81, 0x00}}, {16384, {0x81, 0x80, 0x00}},
      {4294967295u, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& [value, bytes] : cases) {
    // The leading 0xEE shows that EncodeSubId appends instead of overwriting.
    B out{0xEE};
    EncodeSubId(out, value);
    B expected{0xEE};
    expected.insert(expected.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(out, expected) << value;
  }
}

TEST(BerEncode, Oid) {
  // The first two arcs are combined as 40·X + Y, so 1.3 becomes 0x2B (43).
  const B sysUpTime{0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x03, 0x00};
  EXPECT_EQ(EncodeOid("1.3.6.1.2.1.1.3.0"), sysUpTime);
  // Leading spaces and dots are skipped.
  EXPECT_EQ(EncodeOid("  ..1.3.6.1.2.1.1.3.0"), sysUpTime);
  EXPECT_EQ(EncodeOid("1.3.6.1.2.1.31.1.1.1.18.5"),
            (B{0x06, 0x0B, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x1F, 0x01, 0x01, 0x01, 0x12, 0x05}));
  // 2.100 combines to 2·40 + 100 = 180, which needs two bytes: 81 34 (1·128 + 52).
  EXPECT_EQ(EncodeOid("2.100.3"), (B{0x06, 0x03, 0x81, 0x34, 0x03}));
  // Rejected: a single arc, empty text, a trailing dot, only separators, and a non-numeric arc.
  for (const std::string text : {"1", "", "1.3.6.", " .", "1.3.x"})
    EXPECT_EQ(ErrorOf([&] { EncodeOid(text); }), "Ungültige OID: \"" + text + "\"");
}

// An OID whose content needs a long length form, and the text it decodes back to (longer than
// texts of everyday OIDs).
TEST(BerEncode, LongOidTakesTheLongLengthFormBothWays) {
  std::string text = "1.3";
  // The content is 1 byte for 1.3 plus 2 bytes (81 48, as 128 + 72) for each of the 130 arcs of
  // 200: 261 = 0x0105. That needs the 0x82 form, so the header takes 4 bytes.
  B expected{0x06, 0x82, 0x01, 0x05, 0x2B};
  for (int i = 0; i < 130; ++i) {
    text += ".200";
    expected.insert(expected.end(), {0x81, 0x48});
  }
  const B element = EncodeOid(text);
  EXPECT_EQ(element, expected);
  // Decoding starts at offset 4, past the four header bytes.
  EXPECT_EQ(DecodeOidText(element, 4, element.size() - 4), text);
}

// AppendOid must reject the text before writing anything to the buffer.
TEST(BerEncode, AppendedOidThatFailsLeavesTheBufferAsItWas) {
  B buffer{0x30, 0x00};
  for (const std::string text : {"1.3.6.1.x", "7", "1.3."})
    EXPECT_EQ(ErrorOf([&] { AppendOid(buffer, text); }), "Ungültige OID: \"" + text + "\"");
  EXPECT_EQ(buffer, (B{0x30, 0x00}));
}

TEST(BerEncode, TlvAndAppend) {
  EXPECT_EQ(EncodeTlv(0x05, {}), (B{0x05, 0x00}));
  const B big(300, 0x41);
  const B tlv = EncodeTlv(0x04, big);
  ASSERT_EQ(tlv.size(), 304u);
  // 300 is 0x012C and needs two length bytes, so the element is 1 + 3 + 300 = 304 bytes.
  EXPECT_EQ((B{tlv[0], tlv[1], tlv[2], tlv[3]}), (B{0x04, 0x82, 0x01, 0x2C}));
  B buf{1};
  AppendBytes(buf, B{});
  AppendByte(buf, 2);
  AppendBytes(buf, B{3, 4});
  EXPECT_EQ(buf, (B{1, 2, 3, 4}));
}

struct HeaderCase {
  B data;
  std::string error;  // empty: reads as tag 0x30 / length 5 with the position at 6
};

TEST(BerDecode, ReadHeaderBoundsAndForms) {
  const std::string len = "Ungültiges SNMP-Paket (Länge)";
  const std::string field = "Ungültiges SNMP-Paket (Längenfeld)";
  // Four length bytes (0x84) are accepted. The indefinite form 0x80, five length bytes, and length
  // bytes past the end give the length-field error. Lengths running past the data, including ones
  // with the top bit set, give the length error.
  const HeaderCase cases[] = {
      {{0x30, 0x84, 0x00, 0x00, 0x00, 0x05, 1, 2, 3, 4, 5}, ""},
      {{0x30, 0x80, 0x00}, field},
      {{0x30, 0x85, 0, 0, 0, 0, 1}, field},
      {{0x30, 0x82, 0x01}, field},  // length bytes past the end
      {{0x04, 0x84, 0x7F, 0xFF, 0xFF, 0xFF, 1, 2, 3}, len},
      {{0x04, 0x84, 0x80, 0x00, 0x00, 0x00}, len},
      {{0x04, 0x03, 0x01, 0x02}, len},
      {{0x30}, "Ungültiges SNMP-Paket (zu kurz)"},
      {{}, "Ungültiges SNMP-Paket (zu kurz)"},
  };
  for (const auto& c : cases) {
    std::size_t pos = 0;
    std::uint8_t tag = 0;
    std::size_t length = 0;
    // ReadHeader moves pos past the tag and length bytes; in the valid case that is 1 + 1 + 4 = 6.
    const std::string error = ErrorOf([&] { ReadHeader(c.data, pos, tag, length); });
    if (c.error.empty()) {
      EXPECT_EQ(error, "<none>");
      EXPECT_EQ(tag, 0x30);
      EXPECT_EQ(length, 5u);
      EXPECT_EQ(pos, 6u);
    } else {
      EXPECT_EQ(error, c.error);
    }
  }
  // A position past the end is "too short", not a read out of bounds.
  std::size_t pos = 10;
  std::uint8_t tag = 0;
  std::size_t length = 0;
  // pos 10 lies beyond the 2-byte buffer.
  EXPECT_EQ(ErrorOf([&] { ReadHeader(B{0x30, 0x00}, pos, tag, length); }), "Ungültiges SNMP-Paket (zu kurz)");
}

TEST(BerDecode, ExpectTagNamesFoundThenDemanded) {
  const B data{0xA2, 0x00};
  std::size_t pos = 0;
  // The message names the found tag, then the demanded one, in $-prefixed hex.
  EXPECT_EQ(ErrorOf([&] { ExpectTag(data, pos, 0x30); }), "Ungültiges SNMP-Paket (Tag $A2 statt $30)");
  pos = 0;
  // ExpectTag returns the content length and leaves pos at the start of the content.
  EXPECT_EQ(ExpectTag(B{0x04, 0x02, 'a', 'b'}, pos, 0x04), 2u);
  EXPECT_EQ(pos, 2u);
}

TEST(BerDecode, Numbers) {
  const B ff{0xFF};
  // 0xFF reads as -1 signed and 255 unsigned; a zero length decodes to 0.
  EXPECT_EQ(DecodeSigned(ff, 0, 1), -1);
  EXPECT_EQ(DecodeUnsigned(ff, 0, 1), 255u);
  EXPECT_EQ(DecodeSigned(ff, 0, 0), 0);
  const B c64{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // Nine bytes with a leading zero hold the Counter64 maximum. For the signed read, only the low
  // 64 bits count, so 01 80 00… gives the int64 minimum.
  EXPECT_EQ(DecodeUnsigned(c64, 0, 9), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(DecodeSigned(B{0x01, 0x80, 0, 0, 0, 0, 0, 0, 0}, 0, 9), std::numeric_limits<std::int64_t>::min());
  // A range outside the data is refused, not read.
  EXPECT_EQ(ErrorOf([&] { DecodeUnsigned(ff, 0, 2); }), "Ungültiges SNMP-Paket (Länge)");
  EXPECT_EQ(ErrorOf([&] { DecodeOidText(ff, 2, 0); }), "Ungültiges SNMP-Paket (Länge)");
}

TEST(BerDecode, OidText) {
  // The first byte splits into two arcs: 0x27 (39) gives 0.39 and 0x28 (40) gives 1.0. A final
  // byte with its continuation bit set (0x81) is dropped, and empty content gives empty text.
  const std::pair<B, std::string> cases[] = {
      {{0x2B, 0x06, 0x01}, "1.3.6.1"}, {{0x81, 0x34, 0x03}, "2.100.3"}, {{0x27}, "0.39"},
      {{0x28}, "1.0"},  {{0x2B, 0x06, 0x81}, "1.3.6"}, {{}, ""},
      {{0x2B, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, "1.3.4294967295"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(DecodeOidText(bytes, 0, bytes.size()), text);
}

TEST(BerDecode, OctetStringTextOrHex) {
  // Trailing zero bytes are dropped first. A zero that is not trailing turns the whole value into
  // colon-separated hex. A newline and valid multibyte UTF-8 stay text.
  const std::pair<B, std::string> cases[] = {
      {{0x61, 0x62, 0x63, 0x00, 0x00}, "abc"},
      {{0x00, 0x00}, ""},
      {{}, ""},
      {{0x41, 0x42, 0x0A, 0x00}, "AB\n"},
      {{0x41, 0x00, 0x42}, "41:00:42"},
      {{0x41, 0x42, 0x00, 0x01}, "41:42:00:01"},
      {{0x00, 0x1A, 0x2B, 0x00}, "00:1A:2B:00"},
      {{0x50, 0xC3, 0xA4, 0x7F}, "P\xC3\xA4\x7F"},  // valid UTF-8 as is
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(DecodeOctetString(bytes, 0, bytes.size()), text);
}

TEST(BerDecode, OctetStringFallsBackToTheAnsiCodePage) {
  // LC_ALL is saved and restored so the change does not leak into later tests.
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old ? old : "";
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  // A lone 0xE4 is not valid UTF-8, so it is converted and comes out as the two UTF-8 bytes C3 A4.
  EXPECT_EQ(DecodeOctetString(B{0xE4}, 0, 1), "\xC3\xA4");  // ä in Windows-1252
  if (old) setenv("LC_ALL", saved.c_str(), 1); else unsetenv("LC_ALL");
}

struct ValueCase {
  std::uint8_t tag;
  B content;
  std::int64_t intValue;
  std::uint64_t uintValue;
  std::string text;
};

TEST(BerDecode, ValuesByType) {
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  // Integer and Counter64 fill both views, so all-ones gives -1 and the uint64 maximum together.
  // Tag 0x40 shows four bytes in dotted decimal but other lengths in hex. The exception tags carry
  // their names as text.
  const ValueCase cases[] = {
      {0x02, {0xFF}, -1, max, "-1"},
      {0x02, {}, 0, 0, "0"},
      {0x02, {0x01, 0x00}, 256, 256, "256"},
      {0x46, {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -1, max, "18446744073709551615"},
      {0x41, {0xFF, 0xFF, 0xFF, 0xFF}, 4294967295, 4294967295u, "4294967295"},
      {0x43, {0x01, 0x00}, 256, 256, "256"},
      {0x40, {0xC0, 0xA8, 0x01, 0x14}, 0, 0, "192.168.1.20"},
      {0x40, {1, 2, 3, 4, 5, 6}, 0, 0, "01:02:03:04:05:06"},
      {0x47, {0xAB, 0x01}, 0, 0, "AB:01"},
      {0x05, {}, 0, 0, ""},
      {0x04, {'e', 't', 'h', '0'}, 0, 0, "eth0"},
      {0x44, {0x01, 0x02}, 0, 0, "01:02"},
      {0x06, {0x2B, 0x06, 0x01}, 0, 0, "1.3.6.1"},
      {0x80, {}, 0, 0, "noSuchObject"},
      {0x81, {}, 0, 0, "noSuchInstance"},
      {0x82, {}, 0, 0, "endOfMibView"},
  };
  for (const auto& c : cases) {
    TSnmpVarBind bind;
    bind.ValueType = c.tag;
    DecodeValue(c.content, 0, c.content.size(), bind);
    EXPECT_EQ(bind.IntValue, c.intValue) << int(c.tag);
    EXPECT_EQ(bind.UIntValue, c.uintValue) << int(c.tag);
    EXPECT_EQ(bind.StrValue, c.text) << int(c.tag);
  }
}

TEST(VarBind, IsExceptionOnlyForTheFourExceptionTags) {
  for (int tag = 0; tag < 256; ++tag) {
    TSnmpVarBind bind;
    bind.ValueType = static_cast<std::uint8_t>(tag);
    // Only 0x05 and 0x80 to 0x82 count; every other value from 0 to 255 is checked to return
    // false.
    EXPECT_EQ(bind.IsException(), tag == 0x05 || tag == 0x80 || tag == 0x81 || tag == 0x82) << tag;
  }
}

}  // namespace
}  // namespace velorin::snmp
