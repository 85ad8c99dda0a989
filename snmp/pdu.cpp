#include "snmp/pdu.h"

#include <array>
#include <iterator>

#include "snmp/snmp_error.h"

namespace velorin::snmp {
namespace {

const TBytes kNull{TagNull, 0x00};

void DecodeBinding(TByteSpan data, std::size_t& pos, TBindTexts texts, TSnmpVarBind& bind) {
  const std::size_t length = ExpectTag(data, pos, TagSequence);
  const std::size_t end = pos + length;
  const std::size_t oidLength = ExpectTag(data, pos, TagOid);
  if (texts == TBindTexts::Make) bind.Oid = DecodeOidText(data, pos, oidLength);
  pos += oidLength;
  std::size_t valueLength = 0;
  ReadHeader(data, pos, bind.ValueType, valueLength);
  if (texts == TBindTexts::Make)
    DecodeValue(data, pos, valueLength, bind);
  else
    DecodeNumber(data, pos, valueLength, bind);
  pos = end;  // skips anything an agent put behind the value
}

// How many elements the list [pos, end) holds as far as their headers read: the room to make for
// the bindings at once. The decoding proper reads every element again and raises what fails.
std::size_t CountElements(TByteSpan data, std::size_t pos, std::size_t end) {
  const TByteSpan list = data.first(end);
  std::size_t count = 0;
  try {
    std::uint8_t tag = 0;
    std::size_t length = 0;
    for (; pos < end; ++count) {
      ReadHeader(list, pos, tag, length);
      pos += length;
    }
  } catch (const ESnmpError&) {
    // counted so far
  }
  return count;
}

constexpr std::size_t kStagedBindings = 48;

// Appends the first count staged bindings to binds; the first time, binds is sized once for
// total() bindings.
template <typename TotalFunc>
void MoveStaged(std::array<TSnmpVarBind, kStagedBindings>& staged, std::size_t count, std::vector<TSnmpVarBind>& binds,
                const TotalFunc& total) {
  if (binds.empty()) binds.reserve(total());
  std::move(staged.begin(), staged.begin() + static_cast<std::ptrdiff_t>(count), std::back_inserter(binds));
}

void AppendBindings(TBytes& out, std::span<const std::string> oids, std::span<const TBytes> values) {
  for (std::size_t i = 0; i < oids.size(); ++i) {
    const std::size_t bind = OpenElement(out, TagSequence);
    AppendOid(out, oids[i]);
    AppendBytes(out, i < values.size() ? values[i] : kNull);
    CloseElement(out, bind);
  }
}

void AppendPduHeader(TBytes& pdu, std::int32_t requestId, std::int32_t second, std::int32_t third) {
  AppendInteger(pdu, requestId);
  AppendInteger(pdu, second);
  AppendInteger(pdu, third);
}

}  // namespace

TSnmpPdu DecodePdu(TByteSpan data, std::size_t& pos, TBindTexts texts) {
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
  // Every binding advances pos by at least its two header bytes, so the loops below end.
  if (texts == TBindTexts::Skip) {
    pdu.Binds.reserve(CountElements(data, pos, listEnd));
    while (pos < listEnd) DecodeBinding(data, pos, texts, pdu.Binds.emplace_back());
    return pdu;
  }
  // With texts, the bindings are decoded into a stage on the stack and their block is allocated
  // after their texts: glibc merges every small freed block (the texts of the previous reply) before
  // it serves a large one, so asking for the block first would send every text down the slow path.
  std::array<TSnmpVarBind, kStagedBindings> staged;
  std::size_t count = 0;
  while (pos < listEnd) {
    if (count == staged.size()) {
      MoveStaged(staged, count, pdu.Binds, [&] { return CountElements(data, pos, listEnd) + count; });
      staged.fill(TSnmpVarBind{});  // a binding starts empty: the decoder fills only what its type has
      count = 0;
    }
    DecodeBinding(data, pos, texts, staged[count++]);
  }
  MoveStaged(staged, count, pdu.Binds, [&] { return count; });
  return pdu;
}

TBytes EncodeBindings(std::span<const std::string> oids, std::span<const TBytes> values) {
  TBytes list;
  list.reserve(oids.size() * 32);
  AppendBindings(list, oids, values);
  return list;
}

TBytes BuildPdu(std::uint8_t pduType, std::int32_t requestId, const std::vector<std::string>& oids,
                const std::vector<TBytes>& values, std::int32_t second, std::int32_t third) {
  TBytes pdu;
  pdu.reserve(oids.size() * 32 + 32);
  const std::size_t body = OpenElement(pdu, pduType);
  AppendPduHeader(pdu, requestId, second, third);
  const std::size_t list = OpenElement(pdu, TagSequence);
  AppendBindings(pdu, oids, values);
  CloseElement(pdu, list);
  CloseElement(pdu, body);
  return pdu;
}

TBytes BuildPdu(std::uint8_t pduType, std::int32_t requestId, TByteSpan bindings, std::int32_t second,
                std::int32_t third) {
  TBytes pdu;
  pdu.reserve(bindings.size() + 32);
  const std::size_t body = OpenElement(pdu, pduType);
  AppendPduHeader(pdu, requestId, second, third);
  AppendTlv(pdu, TagSequence, bindings);
  CloseElement(pdu, body);
  return pdu;
}

}  // namespace velorin::snmp
