#include "snmp/pdu.h"

namespace velorin::snmp {
namespace {

TSnmpVarBind DecodeBinding(TByteSpan data, std::size_t& pos) {
  const std::size_t length = ExpectTag(data, pos, TagSequence);
  const std::size_t end = pos + length;
  TSnmpVarBind bind;
  const std::size_t oidLength = ExpectTag(data, pos, TagOid);
  bind.Oid = DecodeOidText(data, pos, oidLength);
  pos += oidLength;
  std::size_t valueLength = 0;
  ReadHeader(data, pos, bind.ValueType, valueLength);
  DecodeValue(data, pos, valueLength, bind);
  pos = end;  // skips anything an agent put behind the value
  return bind;
}

}  // namespace

TSnmpPdu DecodePdu(TByteSpan data, std::size_t& pos) {
  TSnmpPdu pdu;
  std::size_t length = 0;
  ReadHeader(data, pos, pdu.PduTag, length);
  std::size_t n = ExpectTag(data, pos, TagInteger);
  pdu.ReqId = DecodeSigned(data, pos, n);
  pos += n;
  n = ExpectTag(data, pos, TagInteger);
  pdu.ErrStatus = static_cast<std::int32_t>(DecodeSigned(data, pos, n));
  pos += n;
  n = ExpectTag(data, pos, TagInteger);
  pdu.ErrIndex = static_cast<std::int32_t>(DecodeSigned(data, pos, n));
  pos += n;
  // Read the header first: the list ends its length behind the position the header leaves.
  const std::size_t listLength = ExpectTag(data, pos, TagSequence);
  const std::size_t listEnd = pos + listLength;
  // Every binding advances pos by at least its two header bytes, so this ends.
  while (pos < listEnd) pdu.Binds.push_back(DecodeBinding(data, pos));
  return pdu;
}

TBytes BuildPdu(std::uint8_t pduType, std::int32_t requestId, const std::vector<std::string>& oids,
                const std::vector<TBytes>& values, std::int32_t second, std::int32_t third) {
  static const TBytes kNull{TagNull, 0x00};
  TBytes list;
  for (std::size_t i = 0; i < oids.size(); ++i) {
    TBytes bind = EncodeOid(oids[i]);
    AppendBytes(bind, i < values.size() ? values[i] : kNull);
    AppendBytes(list, EncodeTlv(TagSequence, bind));
  }
  TBytes body = EncodeInteger(requestId);
  AppendBytes(body, EncodeInteger(second));
  AppendBytes(body, EncodeInteger(third));
  AppendBytes(body, EncodeTlv(TagSequence, list));
  return EncodeTlv(pduType, body);
}

}  // namespace velorin::snmp
