/*
 * Tests the SNMP v1/v2c PDU code, building replies from the BER helpers EncodeTlv, EncodeInteger
 * and EncodeOid and reading them back through ParseV12Response and DecodePdu. It covers value
 * conversion for each binding type, the rules for accepting a reply, every length form of the
 * binding list, long lists and decoding without texts. It also covers building requests and
 * messages, the community's code page and robustness against truncated and altered input. Response
 * and Binding assemble each message layer by layer, so every test can change one layer.
 */
#include "snmp/pdu.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "snmp/pdu_request.h"
#include "snmp/snmp_error.h"
#include "snmp/v12_message.h"

namespace velorin::snmp {
namespace {

using B = TBytes;

// Joins the parts in the order given.
B Cat(std::initializer_list<B> parts) {
  B out;
  for (const B& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One binding: a SEQUENCE of the OID, one value TLV and optional extra bytes for malformed
// bindings.
B Binding(const std::string& oid, std::uint8_t tag, const B& content, const B& extra = {}) {
  return EncodeTlv(TagSequence, Cat({EncodeOid(oid), EncodeTlv(tag, content), extra}));
}

// A whole message: version, community "pub" and the PDU with request ID, error status, error index
// and the binding list. pduTag lets tests build replies of other PDU types.
B Response(std::int64_t requestId, std::int64_t status, std::int64_t index, const B& bindings,
           std::uint8_t pduTag = PduGetResponse) {
  const B pdu = EncodeTlv(pduTag, Cat({EncodeInteger(requestId), EncodeInteger(status), EncodeInteger(index),
                                       EncodeTlv(TagSequence, bindings)}));
  return EncodeTlv(TagSequence, Cat({EncodeInteger(1), EncodeTlv(TagOctetString, B{'p', 'u', 'b'}), pdu}));
}

// A GetResponse with every value type the decoder knows.
B RichResponse() {
  // Twelve bindings, each with a different tag or content, covering text, numbers, an address, an
  // OID, a MAC-like octet string, three empty exception values and NULL.
  return Response(4711, 0, 0,
                  Cat({Binding("1.3.6.1.2.1.1.1.0", 0x04, {'L', 'i', 'n', 'u', 'x'}),
                       Binding("1.3.6.1.2.1.1.3.0", 0x43, {0x01, 0x02, 0x03}),
                       Binding("1.3.6.1.2.1.2.2.1.10.1", 0x41, {0xFF, 0x00, 0x01}),
                       Binding("1.3.6.1.2.1.31.1.1.1.6.1", 0x46, {0x00, 0xFF, 0, 0, 0, 0, 0, 0, 1}),
                       Binding("1.3.6.1.2.1.4.20.1.1.10.0.0.1", 0x40, {10, 0, 0, 1}),
                       Binding("1.3.6.1.2.1.1.2.0", 0x06, {0x2B, 0x06, 0x01, 0x04, 0x01}),
                       Binding("1.3.6.1.2.1.2.2.1.8.1", 0x02, {0x01}),
                       Binding("1.3.6.1.2.1.2.2.1.6.1", 0x04, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}),
                       Binding("1.3.6.1.2.1.1.9.0", 0x80, {}), Binding("1.3.6.1.2.1.1.9.1", 0x81, {}),
                       Binding("1.3.6.1.2.1.1.9.2", 0x82, {}), Binding("1.3.6.1.2.1.1.9.3", 0x05, {})}));
}

TEST(Pdu, DecodeReadsHeaderFieldsAndBindingsInOrder) {
  const B msg = RichResponse();
  TSnmpPdu reply;
  // The request ID passed must equal the one in the reply.
  ASSERT_TRUE(ParseV12Response(msg, 4711, reply));
  EXPECT_EQ(reply.PduTag, PduGetResponse);
  EXPECT_EQ(reply.ReqId, 4711);
  ASSERT_EQ(reply.Binds.size(), 12u);
  EXPECT_EQ(reply.Binds[0].Oid, "1.3.6.1.2.1.1.1.0");
  EXPECT_EQ(reply.Binds[0].StrValue, "Linux");
  EXPECT_EQ(reply.Binds[1].UIntValue, 0x010203u);
  // The 9-byte content 00 FF 00 … 01 drops its leading zero and reads as 0xFF00000000000001 =
  // 18374686479671623681.
  EXPECT_EQ(reply.Binds[3].StrValue, "18374686479671623681");
  EXPECT_EQ(reply.Binds[4].StrValue, "10.0.0.1");
  // The first content byte 0x2B = 43 = 1 × 40 + 3 gives the first two arcs "1.3".
  EXPECT_EQ(reply.Binds[5].StrValue, "1.3.6.1.4.1");
  // Non-printable octets come out as uppercase hex pairs joined by colons, while "Linux" stays
  // text.
  EXPECT_EQ(reply.Binds[7].StrValue, "00:1A:2B:3C:4D:5E");
  EXPECT_EQ(reply.Binds[11].ValueType, TagNull);
}

TEST(Pdu, ExtraElementInsideABindingIsSkipped) {
  const B msg = Response(7, 0, 0,
                         Cat({Binding("1.3.6.1.2.1.1.5.0", 0x04, {'s', 'w'}, EncodeInteger(99)),
                              Binding("1.3.6.1.2.1.1.6.0", 0x04, {'l', 'a', 'b'})}));
  TSnmpPdu reply;
  ASSERT_TRUE(ParseV12Response(msg, 7, reply));
  ASSERT_EQ(reply.Binds.size(), 2u);
  EXPECT_EQ(reply.Binds[0].StrValue, "sw");
  EXPECT_EQ(reply.Binds[1].Oid, "1.3.6.1.2.1.1.6.0");
  EXPECT_EQ(reply.Binds[1].StrValue, "lab");
}

TEST(Pdu, ErrorFieldsKeepTheirLow32Bits) {
  // The status 0x100000002 keeps its low 32 bits, 2; the index -1 stays -1.
  const B msg = Response(1, 0x100000002LL, -1, {});
  TSnmpPdu reply;
  ASSERT_TRUE(ParseV12Response(msg, 1, reply));
  EXPECT_EQ(reply.ErrStatus, 2);
  EXPECT_EQ(reply.ErrIndex, -1);
  EXPECT_TRUE(reply.Binds.empty());
}

TEST(Pdu, ResponseCheckDemandsGetResponseAndRequestId) {
  TSnmpPdu reply;
  // A wrong request ID, a Report, a GetRequest and a truncated message each give false rather than
  // raising.
  EXPECT_FALSE(ParseV12Response(Response(8, 0, 0, {}), 9, reply));
  EXPECT_FALSE(ParseV12Response(Response(8, 0, 0, {}, PduReport), 8, reply));
  EXPECT_FALSE(ParseV12Response(Response(8, 0, 0, {}, PduGetRequest), 8, reply));
  EXPECT_FALSE(ParseV12Response(B{0x30, 0x03, 0x02, 0x01}, 8, reply));
  // The id is compared as a 64-bit number: 2^32 + 8 is not 8.
  EXPECT_FALSE(ParseV12Response(Response(0x100000008LL, 0, 0, {}), 8, reply));
  // Trailing bytes behind the message are ignored.
  B trailing = Response(8, 0, 0, {});
  // One extra byte after the message.
  trailing.push_back(0xAA);
  EXPECT_TRUE(ParseV12Response(trailing, 8, reply));
}

// The list's end lies its length behind the list header, whatever the header's length form: a
// last binding within the header's size of that end is read, not dropped or left unchecked.
// Lists longer than the decoder's stage of bindings, in a pattern of 13 types that does not divide
// it: every binding decodes as it does alone, none keeps a value of the binding before it in its place.
TEST(Pdu, LongListsDecodeEveryBindingAsItDecodesAlone) {
  // Thirteen bindings of different shapes; the list is made of cycles of them.
  const B one[] = {Binding("1.3.6.1.2.1.1.1.0", 0x04, {'L', 'i', 'n', 'u', 'x'}),
                   Binding("1.3.6.1.2.1.31.1.1.1.6.1", 0x46, {0x00, 0xFF, 0, 0, 0, 0, 0, 0, 1}),
                   Binding("1.3.6.1.2.1.2.2.1.8.1", 0x02, {0xFE}),
                   Binding("1.3.6.1.2.1.1.2.0", 0x06, {0x2B, 0x06, 0x01, 0x04, 0x01}),
                   Binding("1.3.6.1.2.1.4.20.1.1.10.0.0.1", 0x40, {10, 0, 0, 1}),
                   Binding("1.3.6.1.2.1.1.3.0", 0x43, {0x01, 0x02, 0x03}),
                   Binding("1.3.6.1.2.1.1.9.0", 0x80, {}),
                   Binding("1.3.6.1.2.1.2.2.1.10.1", 0x41, {0xFF, 0x00, 0x01}),
                   Binding("1.3.6.1.2.1.1.9.3", 0x05, {}),
                   Binding("1.3.6.1.2.1.2.2.1.6.1", 0x04, {0x00, 0x1A, 0x2B}),
                   Binding("1.3.6.1.2.1.1.9.1", 0x81, {}),
                   Binding("1.3.6.1.2.1.2.2.1.5.1", 0x42, {0x3B, 0x9A, 0xCA, 0x00}),
                   Binding("1.3.6.1.2.1.1.9.2", 0x82, {})};
  // Each binding decoded in a one-binding reply is the reference for every copy of it in the long
  // lists.
  std::vector<TSnmpVarBind> alone;
  for (const B& b : one) {
    TSnmpPdu reply;
    ASSERT_TRUE(ParseV12Response(Response(9, 0, 0, b), 9, reply));
    alone.push_back(reply.Binds.at(0));
  }
  // Counts on both sides of 48 and 96, and 150; 13 divides none of them evenly.
  for (const std::size_t count : {47u, 48u, 49u, 96u, 97u, 150u}) {
    B list;
    // Binding i is one[i % 13], the same pattern the check below indexes.
    for (std::size_t i = 0; i < count; ++i) list = Cat({list, one[i % std::size(one)]});
    TSnmpPdu reply;
    ASSERT_TRUE(ParseV12Response(Response(9, 0, 0, list), 9, reply));
    ASSERT_EQ(reply.Binds.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      const TSnmpVarBind& want = alone[i % alone.size()];
      const TSnmpVarBind& got = reply.Binds[i];
      // All five fields are compared, so a value left over from an earlier binding shows up.
      EXPECT_TRUE(got.Oid == want.Oid && got.ValueType == want.ValueType && got.IntValue == want.IntValue &&
                  got.UIntValue == want.UIntValue && got.StrValue == want.StrValue)
          << count << " bindings, #" << i << ": " << got.Oid << " " << got.StrValue << " " << got.IntValue;
    }
  }
}

TEST(Pdu, BindingListEndsBehindItsHeaderInEveryLengthForm) {
  const B binding{0x30, 0x04, 0x06, 0x00, 0x05, 0x00};  // an empty OID and NULL: 6 bytes
  // The short form and the long forms with one to four length bytes, all giving the length 6.
  const B forms[] = {{0x30, 0x06}, {0x30, 0x81, 0x06}, {0x30, 0x82, 0x00, 0x06}, {0x30, 0x83, 0x00, 0x00, 0x06},
                     {0x30, 0x84, 0x00, 0x00, 0x00, 0x06}};
  for (const B& header : forms) {
    // Request ID 3, status 0 and index 0, then the list header and the binding.
    const B pdu = EncodeTlv(PduGetResponse, Cat({EncodeInteger(3), EncodeInteger(0), EncodeInteger(0), header, binding}));
    std::size_t pos = 0;
    // The input starts with the PDU tag, so decoding starts at 0.
    const TSnmpPdu decoded = DecodePdu(pdu, pos);
    ASSERT_EQ(decoded.Binds.size(), 1u) << header.size();
    EXPECT_EQ(decoded.Binds[0].ValueType, TagNull);
  }
  // A list of one stray byte holds a malformed binding, not none.
  const B stray = EncodeTlv(PduGetResponse, Cat({EncodeInteger(3), EncodeInteger(0), EncodeInteger(0),
                                                 B{0x30, 0x01, 0x00, 0x00, 0x00}}));
  std::size_t pos = 0;
  EXPECT_THROW(DecodePdu(stray, pos), ESnmpError);
}

TEST(Pdu, BuildEncodesNullValuesAndSuppliedOnes) {
  // Two OIDs and one value: the first binding gets the supplied OCTET STRING and the second, which
  // has no value, gets NULL.
  const B pdu = BuildPdu(PduSetRequest, 5, {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0"},
                         {EncodeTlv(TagOctetString, B{'x'})}, 0, 0);
  const B expected = EncodeTlv(
      0xA3, Cat({EncodeInteger(5), EncodeInteger(0), EncodeInteger(0),
                 EncodeTlv(0x30, Cat({EncodeTlv(0x30, Cat({EncodeOid("1.3.6.1.2.1.1.5.0"), B{0x04, 0x01, 'x'}})),
                                      EncodeTlv(0x30, Cat({EncodeOid("1.3.6.1.2.1.1.6.0"), B{0x05, 0x00}}))}))}));
  EXPECT_EQ(pdu, expected);
  // Request ID -2 is the single byte 0xFE and the empty list is 30 00, giving 11 content bytes.
  EXPECT_EQ(BuildPdu(PduGetRequest, -2, {}, {}, 0, 0),
            (B{0xA0, 0x0B, 0x02, 0x01, 0xFE, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x00}));
  // One invalid OID makes the whole build raise.
  EXPECT_THROW(BuildPdu(PduGetRequest, 1, {"1.3", "1.3.6.x"}, {}, 0, 0), ESnmpError);
}

// Binding lists below 128, below 256 and above 256 bytes, from texts and from OIDs encoded once.
TEST(Pdu, BuildWritesEveryLengthFormOfTheList) {
  for (int count : {5, 12, 40}) {
    std::vector<std::string> oids;
    B list;
    for (int i = 1; i <= count; ++i) {
      // Arcs of 1000 or more take several bytes, so the three counts give lists of the three
      // length classes.
      oids.push_back("1.3.6.1.2.1.31.1.1.1.6." + std::to_string(i * 1000));
      list = Cat({list, EncodeTlv(0x30, Cat({EncodeOid(oids.back()), B{0x05, 0x00}}))});
    }
    const B expected =
        EncodeTlv(0xA0, Cat({EncodeInteger(70000), EncodeInteger(0), EncodeInteger(0), EncodeTlv(0x30, list)}));
    EXPECT_EQ(BuildPdu(PduGetRequest, 70000, oids, {}, 0, 0), expected) << count;
    // The OIDs are encoded once, and the overload that takes those bindings must give the same
    // bytes as the one that takes texts.
    const TEncodedOids encoded = EncodeOids(oids);
    EXPECT_EQ(encoded.Count, oids.size());
    EXPECT_EQ(BuildPdu(PduGetRequest, 70000, encoded.Bindings, 0, 0), expected) << count;
    // The message is the version, the community as an OCTET STRING and the PDU, wrapped in one
    // SEQUENCE.
    EXPECT_EQ(BuildV12Message(1, "pub", expected),
              EncodeTlv(0x30, Cat({EncodeInteger(1), EncodeTlv(0x04, B{'p', 'u', 'b'}), expected})));
  }
  // One invalid OID makes the whole batch raise.
  EXPECT_THROW(EncodeOids({"1.3.6.1", "1.3..6"}), ESnmpError);
}

TEST(Pdu, DecodingWithoutTextsKeepsTypesAndNumbers) {
  const B msg = RichResponse();
  TSnmpPdu full;
  TSnmpPdu bare;
  ASSERT_TRUE(ParseV12Response(msg, 4711, full));
  // With TBindTexts::Skip the OID and value texts stay empty, while types and numbers are decoded
  // as before.
  ASSERT_TRUE(ParseV12Response(msg, 4711, bare, TBindTexts::Skip));
  ASSERT_EQ(bare.Binds.size(), full.Binds.size());
  for (std::size_t i = 0; i < full.Binds.size(); ++i) {
    EXPECT_EQ(bare.Binds[i].ValueType, full.Binds[i].ValueType) << i;
    EXPECT_EQ(bare.Binds[i].IntValue, full.Binds[i].IntValue) << i;
    EXPECT_EQ(bare.Binds[i].UIntValue, full.Binds[i].UIntValue) << i;
    EXPECT_EQ(bare.Binds[i].Oid, "") << i;
    EXPECT_EQ(bare.Binds[i].StrValue, "") << i;
  }
  // The Counter64 number is still read, although its text form is skipped.
  EXPECT_EQ(bare.Binds[3].UIntValue, 18374686479671623681u);
  EXPECT_EQ(bare.Binds[6].IntValue, 1);
}

TEST(V12Message, CommunityGoesOutInTheAnsiCodePage) {
  const B pdu{0xA0, 0x00};
  // Two UTF-8 bytes for "ä" become one byte, so the community is 2 bytes and the message length is
  // 9.
  const B msg = BuildV12Message(1, "\xC3\xA4x", pdu);  // "äx"
  EXPECT_EQ(msg, (B{0x30, 0x09, 0x02, 0x01, 0x01, 0x04, 0x02, 0xE4, 'x', 0xA0, 0x00}));
  // A character the code page lacks (U+2713) and a stray byte each become one '?'.
  const B odd = BuildV12Message(0, "a\xE2\x9C\x93" "b\xFF" "c\xE2\x82\xAC", pdu);
  // Skips the SEQUENCE header and the version (5 bytes) and the empty PDU (2 bytes), leaving the
  // community TLV.
  EXPECT_EQ(B(odd.begin() + 5, odd.end() - 2), (B{0x04, 0x06, 'a', '?', 'b', '?', 'c', 0x80}));
}

// Every prefix of a valid reply and thousands of single-byte changes of it may only raise the
// decoder's own errors; the sanitizers catch any read outside the datagram.
TEST(PduMalformed, TruncationsAndByteFlipsRaiseOnlyDecoderErrors) {
  const B msg = RichResponse();
  // ExpectTag appears to move pos past a tag and its length and to return the content length: the
  // SEQUENCE is entered, while the version and the community are skipped, so DecodePdu starts at
  // the PDU.
  auto decode = [](const B& data) {
    std::size_t pos = 0;
    ExpectTag(data, pos, TagSequence);
    pos += ExpectTag(data, pos, TagInteger);
    pos += ExpectTag(data, pos, TagOctetString);
    return DecodePdu(data, pos);
  };
  // Counts the prefixes that raise, so the loop is shown to reach the error paths.
  int failures = 0;
  for (std::size_t n = 0; n < msg.size(); ++n) {
    // Copy into an exactly sized buffer so any overread leaves the heap block.
    const B cut(msg.begin(), msg.begin() + static_cast<std::ptrdiff_t>(n));
    try {
      decode(cut);
    } catch (const ESnmpError& e) {
      EXPECT_EQ(e.ErrorStatus(), 0);
      ++failures;
    }
    TSnmpPdu reply;
    // Every strict prefix must give false from ParseV12Response, without raising.
    EXPECT_FALSE(ParseV12Response(cut, 4711, reply)) << n;
  }
  // At least one prefix must raise through the direct decoding path.
  EXPECT_GT(failures, 0);

  std::mt19937 rng(20240611);  // fixed seed: the same cases on every run
  std::uniform_int_distribution<std::size_t> where(0, msg.size() - 1);
  std::uniform_int_distribution<int> what(0, 255);
  for (int round = 0; round < 4000; ++round) {
    B bad = msg;
    // One, two or three changed bytes in turn; a changed byte may keep its value.
    const int changes = 1 + round % 3;
    for (int c = 0; c < changes; ++c) bad[where(rng)] = static_cast<std::uint8_t>(what(rng));
    try {
      decode(bad);
    } catch (const ESnmpError& e) {
      // Errors from decoding carry status 0, which tells them apart from status errors the agent
      // reports.
      EXPECT_EQ(e.ErrorStatus(), 0);
    }
    TSnmpPdu reply;
    (void)ParseV12Response(bad, 4711, reply);
  }
}

}  // namespace
}  // namespace velorin::snmp
