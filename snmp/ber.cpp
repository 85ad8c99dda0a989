#include "snmp/ber.h"

#include <cstdio>

#include "snmp/oid.h"
#include "snmp/snmp_error.h"
#include "snmp/text_util.h"

namespace velorin::snmp {
namespace {

[[noreturn]] void RaiseLength() { throw ESnmpError("Ungültiges SNMP-Paket (Länge)"); }

// The content [start, start + count) of data, checked without overflow.
TByteSpan Content(TByteSpan data, std::size_t start, std::size_t count) {
  if (start > data.size() || count > data.size() - start) RaiseLength();
  return data.subspan(start, count);
}

std::uint64_t BigEndian(TByteSpan bytes) {
  std::uint64_t v = 0;
  for (std::uint8_t b : bytes) v = (v << 8) | b;  // only the last 8 bytes survive
  return v;
}

std::string Hex2(std::uint8_t b) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%.2X", b);
  return buf;
}

bool IsPrintable(TByteSpan bytes) {
  for (std::uint8_t b : bytes)
    if (b < 0x20 && b != 0x09 && b != 0x0A && b != 0x0D) return false;
  return true;
}

std::string IpAddressText(TByteSpan c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d.%d.%d.%d", c[0], c[1], c[2], c[3]);
  return buf;
}

}  // namespace

void AppendBytes(TBytes& buffer, TByteSpan bytes) { buffer.insert(buffer.end(), bytes.begin(), bytes.end()); }

void AppendByte(TBytes& buffer, std::uint8_t value) { buffer.push_back(value); }

TBytes EncodeLength(std::uint32_t length) {
  if (length < 0x80) return {static_cast<std::uint8_t>(length)};
  TBytes out;
  int count = length <= 0xFF ? 1 : length <= 0xFFFF ? 2 : length <= 0xFFFFFF ? 3 : 4;
  out.push_back(static_cast<std::uint8_t>(0x80 | count));
  for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
  return out;
}

TBytes EncodeTlv(std::uint8_t tag, TByteSpan content) {
  TBytes out{tag};
  AppendBytes(out, EncodeLength(static_cast<std::uint32_t>(content.size())));
  AppendBytes(out, content);
  return out;
}

TBytes EncodeInteger(std::int64_t value) {
  std::uint8_t be[8];
  const auto u = static_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) be[i] = static_cast<std::uint8_t>(u >> (8 * (7 - i)));
  std::size_t first = 0;
  while (first < 7 && ((be[first] == 0x00 && (be[first + 1] & 0x80) == 0) ||
                       (be[first] == 0xFF && (be[first + 1] & 0x80) != 0)))
    ++first;
  return EncodeTlv(TagInteger, TByteSpan(be + first, 8 - first));
}

void EncodeSubId(TBytes& buffer, std::uint32_t value) {
  int groups = 1;
  while (groups < 5 && (value >> (7 * groups)) != 0) ++groups;
  for (int g = groups - 1; g >= 0; --g) {
    auto b = static_cast<std::uint8_t>((value >> (7 * g)) & 0x7F);
    if (g != 0) b |= 0x80;
    buffer.push_back(b);
  }
}

TBytes EncodeOid(std::string_view text) {
  const std::vector<std::uint32_t> arcs = ParseOid(text);
  if (arcs.size() < 2) throw ESnmpError("Ungültige OID: \"" + std::string(text) + "\"");
  TBytes subIds;
  EncodeSubId(subIds, arcs[0] * 40u + arcs[1]);  // wraps like the unsigned 32-bit sum it is
  for (std::size_t i = 2; i < arcs.size(); ++i) EncodeSubId(subIds, arcs[i]);
  return EncodeTlv(TagOid, subIds);
}

void ReadHeader(TByteSpan data, std::size_t& pos, std::uint8_t& tag, std::size_t& length) {
  const std::size_t n = data.size();
  if (pos > n || n - pos < 2) throw ESnmpError("Ungültiges SNMP-Paket (zu kurz)");
  tag = data[pos];
  const std::uint8_t first = data[pos + 1];
  pos += 2;
  std::uint64_t len = first;
  if (first >= 0x80) {
    const std::size_t k = first & 0x7F;
    if (k == 0 || k >= 5 || k > n - pos) throw ESnmpError("Ungültiges SNMP-Paket (Längenfeld)");
    len = BigEndian(data.subspan(pos, k));
    pos += k;
  }
  if (len >= 0x80000000u || len > n - pos) RaiseLength();
  length = static_cast<std::size_t>(len);
}

std::size_t ExpectTag(TByteSpan data, std::size_t& pos, std::uint8_t tag) {
  std::uint8_t found = 0;
  std::size_t length = 0;
  ReadHeader(data, pos, found, length);
  if (found != tag)
    throw ESnmpError("Ungültiges SNMP-Paket (Tag $" + Hex2(found) + " statt $" + Hex2(tag) + ")");
  return length;
}

std::int64_t DecodeSigned(TByteSpan data, std::size_t start, std::size_t count) {
  const TByteSpan c = Content(data, start, count);
  if (c.empty()) return 0;
  std::uint64_t v = (c[0] & 0x80) ? ~std::uint64_t{0} : 0;
  for (std::uint8_t b : c) v = (v << 8) | b;
  return static_cast<std::int64_t>(v);
}

std::uint64_t DecodeUnsigned(TByteSpan data, std::size_t start, std::size_t count) {
  return BigEndian(Content(data, start, count));
}

std::string DecodeOidText(TByteSpan data, std::size_t start, std::size_t count) {
  std::string out;
  std::uint64_t sub = 0;
  bool first = true;
  for (std::uint8_t b : Content(data, start, count)) {
    sub = (sub << 7) | (b & 0x7F);
    if (b & 0x80) continue;
    if (first) {
      out = sub <= 39 ? "0." + std::to_string(sub)
            : sub <= 79 ? "1." + std::to_string(sub - 40)
                        : "2." + std::to_string(sub - 80);
      first = false;
    } else {
      out += '.';
      out += std::to_string(sub);
    }
    sub = 0;
  }
  return out;
}

std::string BytesToHex(TByteSpan data, std::size_t start, std::size_t count) {
  std::string out;
  for (std::uint8_t b : Content(data, start, count)) {
    if (!out.empty()) out += ':';
    out += Hex2(b);
  }
  return out;
}

std::string DecodeOctetString(TByteSpan data, std::size_t start, std::size_t count) {
  const TByteSpan c = Content(data, start, count);
  std::size_t k = c.size();
  while (k > 0 && c[k - 1] == 0x00) --k;  // trailing NULs of C-string agents
  const TByteSpan text = c.first(k);
  if (IsPrintable(text)) return text::DecodeUtf8OrAnsi(text);
  return BytesToHex(data, start, count);
}

void DecodeValue(TByteSpan data, std::size_t start, std::size_t count, TSnmpVarBind& bind) {
  switch (bind.ValueType) {
    case TagInteger:
      bind.IntValue = DecodeSigned(data, start, count);
      bind.UIntValue = static_cast<std::uint64_t>(bind.IntValue);
      bind.StrValue = std::to_string(bind.IntValue);
      break;
    case TagOctetString:
    case TagOpaque:
      bind.StrValue = DecodeOctetString(data, start, count);
      break;
    case TagNull:
      bind.StrValue.clear();
      break;
    case TagOid:
      bind.StrValue = DecodeOidText(data, start, count);
      break;
    case TagIpAddress: {
      const TByteSpan c = Content(data, start, count);
      bind.StrValue = c.size() == 4 ? IpAddressText(c) : BytesToHex(data, start, count);
      break;
    }
    case TagCounter32:
    case TagGauge32:
    case TagTimeTicks:
    case TagCounter64:
      bind.UIntValue = DecodeUnsigned(data, start, count);
      bind.IntValue = static_cast<std::int64_t>(bind.UIntValue);
      bind.StrValue = std::to_string(bind.UIntValue);
      break;
    case TagNoSuchObject:
      bind.StrValue = "noSuchObject";
      break;
    case TagNoSuchInstance:
      bind.StrValue = "noSuchInstance";
      break;
    case TagEndOfMibView:
      bind.StrValue = "endOfMibView";
      break;
    default:
      bind.StrValue = BytesToHex(data, start, count);
      break;
  }
}

}  // namespace velorin::snmp
