#include "snmp/v12_message.h"

#include "snmp/snmp_error.h"
#include "snmp/text_util.h"

namespace velorin::snmp {

TBytes BuildV12Message(std::int32_t versionNumber, const std::string& community, TByteSpan pdu) {
  TBytes body = EncodeInteger(versionNumber);
  AppendBytes(body, EncodeTlv(TagOctetString, text::Utf8ToAnsi(community)));
  AppendBytes(body, pdu);
  return EncodeTlv(TagSequence, body);
}

bool ParseV12Response(TByteSpan datagram, std::int64_t requestId, TSnmpPdu& reply) {
  try {
    std::size_t pos = 0;
    ExpectTag(datagram, pos, TagSequence);
    pos += ExpectTag(datagram, pos, TagInteger);      // version: not compared
    pos += ExpectTag(datagram, pos, TagOctetString);  // community: not compared
    TSnmpPdu pdu = DecodePdu(datagram, pos);
    if (pdu.PduTag != PduGetResponse || pdu.ReqId != requestId) return false;
    reply = std::move(pdu);
    return true;
  } catch (const ESnmpError&) {
    return false;  // not decodable: not the reply
  }
}

}  // namespace velorin::snmp
