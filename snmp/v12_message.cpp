/*
 * Builds and reads the community-based message of SNMP versions 1 and 2c. The builder wraps an
 * already encoded PDU with the version number and the community. The parser skips both fields and
 * accepts only a matching GetResponse.
 */
#include "snmp/v12_message.h"

#include "snmp/snmp_error.h"
#include "snmp/text_util.h"

namespace velorin::snmp {

TBytes BuildV12Message(std::int32_t versionNumber, const std::string& community, TByteSpan pdu) {
  TBytes message;
  // The reserve is only a size hint; the buffer still grows if the headers need more.
  message.reserve(pdu.size() + community.size() + 16);
  const std::size_t body = OpenElement(message, TagSequence);
  AppendInteger(message, versionNumber);
  AppendTlv(message, TagOctetString, text::Utf8ToAnsi(community));
  AppendBytes(message, pdu);
  CloseElement(message, body);
  return message;
}

bool ParseV12Response(TByteSpan datagram, std::int64_t requestId, TSnmpPdu& reply, TBindTexts texts) {
  try {
    std::size_t pos = 0;
    ExpectTag(datagram, pos, TagSequence);
    pos += ExpectTag(datagram, pos, TagInteger);      // version: not compared
    pos += ExpectTag(datagram, pos, TagOctetString);  // community: not compared
    TSnmpPdu pdu = DecodePdu(datagram, pos, texts);
    // A decodable datagram with another tag or request ID, such as a late answer to an earlier
    // request, leaves reply untouched.
    if (pdu.PduTag != PduGetResponse || pdu.ReqId != requestId) return false;
    reply = std::move(pdu);
    return true;
  } catch (const ESnmpError&) {
    return false;  // not decodable: not the reply
  }
}

}  // namespace velorin::snmp
