#pragma once
// The BER elements SNMP messages are made of: encoders that build complete elements and
// bounds-checked decoders that work on one received datagram in place. Decoding errors are
// ESnmpError with ErrorStatus 0.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "snmp/var_bind.h"

namespace velorin::snmp {

using TBytes = std::vector<std::uint8_t>;
using TByteSpan = std::span<const std::uint8_t>;

inline constexpr std::uint8_t TagInteger = 0x02;
inline constexpr std::uint8_t TagOctetString = 0x04;
inline constexpr std::uint8_t TagNull = 0x05;
inline constexpr std::uint8_t TagOid = 0x06;
inline constexpr std::uint8_t TagSequence = 0x30;
inline constexpr std::uint8_t TagIpAddress = 0x40;
inline constexpr std::uint8_t TagCounter32 = 0x41;
inline constexpr std::uint8_t TagGauge32 = 0x42;
inline constexpr std::uint8_t TagTimeTicks = 0x43;
inline constexpr std::uint8_t TagOpaque = 0x44;
inline constexpr std::uint8_t TagCounter64 = 0x46;
inline constexpr std::uint8_t TagNoSuchObject = 0x80;
inline constexpr std::uint8_t TagNoSuchInstance = 0x81;
inline constexpr std::uint8_t TagEndOfMibView = 0x82;

// --- encoding

void AppendBytes(TBytes& buffer, TByteSpan bytes);
void AppendByte(TBytes& buffer, std::uint8_t value);
TBytes EncodeLength(std::uint32_t length);
TBytes EncodeTlv(std::uint8_t tag, TByteSpan content);
// Shortest two's-complement form, 1 to 8 content bytes.
TBytes EncodeInteger(std::int64_t value);
void EncodeSubId(TBytes& buffer, std::uint32_t value);
// Raises "Ungültige OID: ..." for a text that does not parse or has fewer than two arcs.
TBytes EncodeOid(std::string_view text);

// The same elements appended to a buffer the caller owns, so a whole message is written into one
// buffer instead of being put together from many small ones.
void AppendTlv(TBytes& buffer, std::uint8_t tag, TByteSpan content);
void AppendInteger(TBytes& buffer, std::int64_t value);
// Leaves buffer as it was when it raises.
void AppendOid(TBytes& buffer, std::string_view text);
// An element whose content is appended after it: OpenElement writes the tag and a one-byte length
// and returns where the content starts; CloseElement sets the length of everything appended since,
// widening the length field when the content has 128 bytes or more.
std::size_t OpenElement(TBytes& buffer, std::uint8_t tag);
void CloseElement(TBytes& buffer, std::size_t contentStart);

// --- decoding (pos is advanced past what was read; start/count readers leave no position)

// ReadHeader with every form and check, out of line; raises.
void ReadHeaderFully(TByteSpan data, std::size_t& pos, std::uint8_t& tag, std::size_t& length);
// "Ungültiges SNMP-Paket (Tag $found statt $demanded)".
[[noreturn]] void RaiseTagMismatch(std::uint8_t found, std::uint8_t demanded);

// Leaves pos at the first content byte; the content is guaranteed to lie inside data. Most
// elements of a reply have a short-form length, which is read here without a call.
inline void ReadHeader(TByteSpan data, std::size_t& pos, std::uint8_t& tag, std::size_t& length) {
  const std::size_t n = data.size();
  if (pos < n && n - pos >= 2 && data[pos + 1] < 0x80 && data[pos + 1] <= n - pos - 2) {
    tag = data[pos];
    length = data[pos + 1];
    pos += 2;
    return;
  }
  ReadHeaderFully(data, pos, tag, length);
}

// ReadHeader, then demands the tag; returns the content length.
inline std::size_t ExpectTag(TByteSpan data, std::size_t& pos, std::uint8_t tag) {
  std::uint8_t found = 0;
  std::size_t length = 0;
  ReadHeader(data, pos, found, length);
  if (found != tag) RaiseTagMismatch(found, tag);
  return length;
}

// Content readers raise "Ungültiges SNMP-Paket (Länge)" when start/count leave data.
std::int64_t DecodeSigned(TByteSpan data, std::size_t start, std::size_t count);
std::uint64_t DecodeUnsigned(TByteSpan data, std::size_t start, std::size_t count);
std::string DecodeOidText(TByteSpan data, std::size_t start, std::size_t count);
std::string BytesToHex(TByteSpan data, std::size_t start, std::size_t count);
// Printable content as UTF-8 (ANSI code page when not valid UTF-8), otherwise hex.
std::string DecodeOctetString(TByteSpan data, std::size_t start, std::size_t count);
// Fills the value fields of a binding whose ValueType is already set.
void DecodeValue(TByteSpan data, std::size_t start, std::size_t count, TSnmpVarBind& bind);
// DecodeValue without the text: only IntValue and UIntValue (of the number types).
void DecodeNumber(TByteSpan data, std::size_t start, std::size_t count, TSnmpVarBind& bind);

}  // namespace velorin::snmp
