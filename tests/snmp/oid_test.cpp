/*
 * Tests the OID text helpers: normalising, parsing into unsigned 32-bit arcs, arc-wise comparison,
 * strict subtree checks and reading the last arc. It also checks ESnmpError's status names,
 * message text and fields, and that ESnmpTimeout reports status and index 0.
 */
#include "snmp/oid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snmp/snmp_error.h"

namespace velorin::snmp {
namespace {

TEST(Oid, NormalizeTrimsAndDropsLeadingDotsOnly) {
  // Blanks and tabs are trimmed on both sides and any number of leading dots is dropped, while
  // trailing and inner dots stay.
  EXPECT_EQ(NormalizeOid("  ..1.3.6.1 \t"), "1.3.6.1");
  EXPECT_EQ(NormalizeOid(".1.3.6."), "1.3.6.");
  EXPECT_EQ(NormalizeOid("1..3"), "1..3");
  // Only dots and blanks: nothing remains.
  EXPECT_EQ(NormalizeOid(" ... "), "");
}

TEST(Oid, ParseGivesArcsUpToTheFull32Bits) {
  EXPECT_EQ(ParseOid(" .1.3.6.4294967295"), (std::vector<std::uint32_t>{1, 3, 6, 4294967295u}));
  EXPECT_TRUE(ParseOid("").empty());
  // Normalising leaves nothing, so the result is an empty list and no error.
  EXPECT_TRUE(ParseOid(" . ").empty());
}

TEST(Oid, ParseRejectsBadPartsWithTheCallersText) {
  // In order: an empty arc, a trailing dot, a non-digit, a sign, 2^32 (one past the largest arc),
  // a value far past 64 bits and a blank inside the text.
  for (const std::string text : {"1..3", "1.3.", "1.x.3", "1.-3", "1.4294967296", "1.99999999999999999999999",
                                 "1.3 .6"}) {
    try {
      ParseOid(text);
      ADD_FAILURE() << text;
    } catch (const ESnmpError& e) {
      // The message quotes the text exactly as passed, blanks included, and the error carries
      // status 0.
      EXPECT_EQ(std::string(e.what()), "Ungültige OID: \"" + text + "\"");
      EXPECT_EQ(e.ErrorStatus(), 0);
    }
  }
}

struct CompareCase {
  const char* a;
  const char* b;
  int expected;
};

// The sign gives the order. A differing arc gives ±1, while a prefix gives the difference in arc
// counts, for example 3 against 5 arcs gives -2.
TEST(Oid, CompareInArcOrderWithLengthDifference) {
  const CompareCase cases[] = {
      {"1.3.6.1.2", "1.3.6.1.10", -1},  // textually the other way round
      {"1.3.6.1.10", "1.3.6.1.2", 1},
      {"1.3.6", "1.3.6.1.2", -2},
      {"1.3.6.1.2", "1.3.6", 2},
      {"1.3.6.1", ".1.3.6.1", 0},
      {"1.3.6.4294967295", "1.3.6.1", 1},  // unsigned arcs
  };
  for (const auto& c : cases) EXPECT_EQ(CompareOids(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  // An invalid arc raises instead of producing an order.
  EXPECT_THROW(CompareOids("1.3", "1.a"), ESnmpError);
}

TEST(Oid, UnderOidIsStrictAndArcAware) {
  // Arcs are matched whole and both arguments are normalised, as the second expectation shows.
  EXPECT_TRUE(IsUnderOid("1.3.6.1.2.1.2.2.1.10.3", "1.3.6.1.2.1.2.2.1.10"));
  EXPECT_TRUE(IsUnderOid(" .1.3.6.1.2", "..1.3.6 "));
  // An OID is not under itself.
  EXPECT_FALSE(IsUnderOid("1.3.6.1.2.1.2.2.1.10", "1.3.6.1.2.1.2.2.1.10"));
  // Arc 10 is not under arc 1, although the text begins the same way.
  EXPECT_FALSE(IsUnderOid("1.3.6.1.2.1.2.2.1.10", "1.3.6.1.2.1.2.2.1.1"));
  EXPECT_FALSE(IsUnderOid("1.3.6", "1.3.6.1"));
}

TEST(Oid, LastArc) {
  EXPECT_EQ(OidLastArc("1.3.6.1.2.1.2.2.1.1.17"), 17);
  EXPECT_EQ(OidLastArc("42"), 42);
  // The largest 32-bit signed value is the largest result; 2147483648 already gives -1.
  EXPECT_EQ(OidLastArc("1.3.2147483647"), 2147483647);
  EXPECT_EQ(OidLastArc("1.3.2147483648"), -1);
  // A trailing dot, a non-number or an empty text each give -1 instead of raising.
  EXPECT_EQ(OidLastArc("1.3.6."), -1);
  EXPECT_EQ(OidLastArc("abc"), -1);
  EXPECT_EQ(OidLastArc(""), -1);
}

TEST(SnmpError, StatusNamesAndMessage) {
  // Statuses 0 to 18 have names; any other value, negative included, gives the generic text with
  // the number.
  EXPECT_EQ(ErrorStatusName(0), "noError");
  EXPECT_EQ(ErrorStatusName(2), "noSuchName");
  EXPECT_EQ(ErrorStatusName(16), "authorizationError");
  EXPECT_EQ(ErrorStatusName(18), "inconsistentName");
  EXPECT_EQ(ErrorStatusName(19), "Fehler 19");
  EXPECT_EQ(ErrorStatusName(-1), "Fehler -1");
  const ESnmpError e = ESnmpError::CreateStatus(2, 1);
  // The message joins the status name and the error index.
  EXPECT_STREQ(e.what(), "SNMP-Fehler: noSuchName (Index 1)");
  EXPECT_EQ(e.ErrorStatus(), 2);
  EXPECT_EQ(e.ErrorIndex(), 1);
  const ESnmpTimeout t("x");
  EXPECT_EQ(t.ErrorStatus(), 0);
  EXPECT_EQ(t.ErrorIndex(), 0);
}

}  // namespace
}  // namespace velorin::snmp
