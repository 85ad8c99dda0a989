// Address texts from the IP address tables: OID suffixes, masks, RFC 5952 IPv6 text and the
// index of ipAddressTable rows, including what a hostile agent can put into them.

#include "monitor/address_text.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace velorin::monitor {
namespace {

TEST(OidSuffix, IsTheInstancePartBelowTheColumn) {
  struct Case {
    const char* oid;
    const char* column;
    const char* expected;
  } const cases[] = {
      {"1.3.6.1.2.1.4.20.1.2.192.168.1.10", "1.3.6.1.2.1.4.20.1.2", "192.168.1.10"},
      {" .1.3.6.1.2.1.4.20.1.2.10.0.0.1 ", ".1.3.6.1.2.1.4.20.1.2", "10.0.0.1"},  // both normalised
      {"1.3.6.1.2.1.4.34.1.3.2.16.254.128.0.0.0.0.0.0.0.0.0.0.0.0.0.1", "1.3.6.1.2.1.4.34.1.3",
       "2.16.254.128.0.0.0.0.0.0.0.0.0.0.0.0.0.1"},
      {"1.3.6.1.2.1.4.20.1.2", "1.3.6.1.2.1.4.20.1.2", ""},  // the column itself
      {"1.3.6.1.2.1.4.20.1.2.", "1.3.6.1.2.1.4.20.1.2", ""},
      {"1.3.6", "1.3.6.1.2.1.4.20.1.2", ""},                // shorter than the column
      {"", "1.3.6.1.2.1.4.20.1.2", ""},
      {"1.3.6.1.2.1.2.2.1.3.7", "1.3.6.1.2.1.2.2.1.2", "7"},  // the prefix is not checked
  };
  for (const Case& c : cases) EXPECT_EQ(OidSuffix(c.oid, c.column), c.expected) << c.oid << " / " << c.column;
}

TEST(MaskToPrefixLen, CountsTheSetBitsOfFourPieces) {
  struct Case {
    const char* mask;
    int expected;
  } const cases[] = {
      {"255.255.255.0", 24},  {"255.255.255.255", 32}, {"0.0.0.0", 0},       {"255.255.255.252", 30},
      {"255.0.255.0", 16},    // need not be contiguous
      {"255.255.x.0", 16},    // a piece that is not a number counts 0
      {"256.255.255.0", 16},  // only the lowest eight bits of a piece count
      {"255.255.255", -1},    {"255.255.255.0.0", -1}, {"", -1},           {"ff:ff:ff:00", -1},
      {"255.255..0", 16},     {"99999999999.255.0.0", 8},  // out of range is "not a number"
  };
  for (const Case& c : cases) EXPECT_EQ(MaskToPrefixLen(c.mask), c.expected) << c.mask;
}

std::array<std::uint8_t, 16> Bytes(std::initializer_list<std::uint16_t> groups) {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t i = 0;
  for (std::uint16_t g : groups) {
    bytes[i++] = static_cast<std::uint8_t>(g >> 8);
    bytes[i++] = static_cast<std::uint8_t>(g & 0xFF);
  }
  return bytes;
}

TEST(FormatIPv6, FollowsTheRfc5952Compression) {
  struct Case {
    std::array<std::uint8_t, 16> bytes;
    const char* expected;
  } const cases[] = {
      {Bytes({0x2001, 0x0db8, 0, 0, 1, 0, 0, 1}), "2001:db8::1:0:0:1"},  // first of two equal runs
      {Bytes({0x2001, 0x0db8, 0, 1, 0, 0, 0, 1}), "2001:db8:0:1::1"},    // the longer run wins
      {Bytes({0, 0, 0, 0, 0, 0, 0, 0}), "::"},
      {Bytes({0xfe80, 0, 0, 0, 0, 0, 0, 0}), "fe80::"},
      {Bytes({0, 0, 0, 0, 0, 0, 0, 1}), "::1"},
      {Bytes({0x2001, 0x0db8, 0, 1, 1, 1, 1, 1}), "2001:db8:0:1:1:1:1:1"},  // a single zero group stays
      {Bytes({0, 1, 0, 1, 0, 1, 0, 1}), "0:1:0:1:0:1:0:1"},
      {Bytes({0xABCD, 0x00EF, 0x0100, 0, 0, 0xFFFF, 0xc0a8, 0x0101}), "abcd:ef:100::ffff:c0a8:101"},
      {Bytes({1, 0, 0, 2, 0, 0, 0, 3}), "1:0:0:2::3"},
      {Bytes({0xfd00, 0, 0, 7, 0, 0, 0, 0}), "fd00:0:0:7::"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatIPv6(c.bytes), c.expected);
}

TEST(IpAddressIndexText, TurnsRowIndexesIntoAddresses) {
  const std::string v6 = "2.16.32.1.13.184.0.0.0.0.0.0.0.0.0.0.0.1";
  struct Case {
    std::string index;
    bool withIPv4;
    std::optional<std::string> expected;
  } const cases[] = {
      {v6, false, "2001:db8::1"},
      {v6, true, "2001:db8::1"},
      {"1.4.192.168.1.10", true, "192.168.1.10"},
      {"1.4.192.168.1.10", false, std::nullopt},                        // the first table had IPv4
      {"4.20.254.128.0.0.0.0.0.0.0.0.0.0.0.0.0.1.0.0.0.3", true, std::nullopt},  // IPv6 with zone
      {"3.8.10.0.0.1.0.0.0.3", true, std::nullopt},                     // IPv4 with zone
      {"1.4.192.168.1", true, std::nullopt},                            // too few octets
      {"1.4.192.168.1.10.5", true, std::nullopt},                       // too many
      {"2.16.32.1.13.184", true, std::nullopt},
      {"1", true, std::nullopt},
      {"", true, std::nullopt},
      {"1.x.1.2", true, std::nullopt},                                  // length 0 does not match two octets
      {"0.0", true, std::nullopt},                                      // unknown type, nothing else
  };
  for (const Case& c : cases) EXPECT_EQ(IpAddressIndexText(c.index, c.withIPv4), c.expected) << c.index;
}

// Agent data: arcs are 32-bit, so lengths and octets can be anything up to 4294967295.
TEST(IpAddressIndexText, SkipsHostileIndexesInsteadOfInventingAddresses) {
  const char* const cases[] = {
      "2.16.288.1.13.184.0.0.0.0.0.0.0.0.0.0.0.1",  // 288 would wrap to 0x20: a plausible wrong address
      "2.16.32.1.13.184.0.0.0.0.0.0.0.0.0.0.0.4294967295",
      "1.4.192.168.1.256",                           // not an IPv4 address
      "1.4.999.1.1.1",
      "1.2147483647.1.2",                            // length + 2 would overflow 32 bits
      "1.2147483646.1.2",
      "2.4294967294.1.2",                            // does not fit: 0, no match with two octets
      "1.4294967295.1",
  };
  for (const char* index : cases) EXPECT_EQ(IpAddressIndexText(index, true), std::nullopt) << index;
}

}  // namespace
}  // namespace velorin::monitor
