/*
 * Builds and reads the BER elements of SNMP messages. Encoders append tag, length octets and
 * content to a byte vector the caller owns. OpenElement and CloseElement let nested content be
 * written first, with its length patched in afterwards. Decoders take the whole datagram plus a
 * start and count, check that range with Content before touching any byte, and turn the content
 * into numbers or display text. DecodeValue picks the conversion from the binding's ValueType, and
 * ReadHeaderFully advances a position past a header whose content must fit in the data.
 */
#include "snmp/ber.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "snmp/oid.h"
#include "snmp/snmp_error.h"
#include "snmp/text_util.h"

namespace velorin::snmp {
namespace {

// Shared by Content and ReadHeaderFully, so every range failure reports the same message.
[[noreturn]] void RaiseLength() { throw ESnmpError("Ungültiges SNMP-Paket (Länge)"); }

// The content [start, start + count) of data, checked without overflow.
TByteSpan Content(TByteSpan data, std::size_t start, std::size_t count) {
  // Compares count with the room left instead of computing start + count, so a huge count cannot
  // wrap the sum past the check; e.g. 10 bytes, start 8, count 3: 3 > 2 raises.
  if (start > data.size() || count > data.size() - start) RaiseLength();
  return data.subspan(start, count);
}

// Folds the bytes most significant first; serves long-form length octets (at most four) and
// unsigned content, where a nine-byte Counter64 with a leading zero still fits.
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

// Only control bytes below 0x20 other than tab, LF and CR count as unprintable; bytes 0x80 and
// above pass, so UTF-8 or ANSI text stays text.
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

// The length octets of a length into octets (room for 5); returns how many.
std::size_t LengthOctets(std::uint32_t length, std::uint8_t* octets) {
  // Short form: below 128 the single octet is the length itself.
  if (length < 0x80) {
    octets[0] = static_cast<std::uint8_t>(length);
    return 1;
  }
  // Long form: 0x80 plus the count of big-endian bytes that follow; e.g. 300 = 0x012C gives 0x82
  // 0x01 0x2C.
  const int count = length <= 0xFF ? 1 : length <= 0xFFFF ? 2 : length <= 0xFFFFFF ? 3 : 4;
  octets[0] = static_cast<std::uint8_t>(0x80 | count);
  for (int i = 0; i < count; ++i) octets[1 + i] = static_cast<std::uint8_t>(length >> (8 * (count - 1 - i)));
  return static_cast<std::size_t>(count) + 1;
}

// One sub-identifier at out (room for 5 bytes); returns the end of what it wrote.
std::uint8_t* WriteSubId(std::uint8_t* out, std::uint32_t value) {
  // Base 128, most significant group first, with bit 7 set on every byte but the last.
  if (value < 0x80) {
    *out = static_cast<std::uint8_t>(value);
    return out + 1;
  }
  // A value of 0x80 or more needs at least two groups, and five groups of 7 bits cover all 32;
  // e.g. 300 gives groups 2 and 44, written 0x82 0x2C.
  int groups = 2;
  while (groups < 5 && (value >> (7 * groups)) != 0) ++groups;
  for (int g = groups - 1; g >= 0; --g) {
    auto b = static_cast<std::uint8_t>((value >> (7 * g)) & 0x7F);
    if (g != 0) b |= 0x80;
    *out++ = b;
  }
  return out;
}

// The decimal digits of value at out; returns the end. Arcs are mostly small, so those are written
// without the general conversion.
char* WriteDecimal(char* out, char* end, std::uint64_t value) {
  // end is only consulted by to_chars; the caller sizes the buffer for the worst case.
  if (value < 10) {
    *out = static_cast<char>('0' + value);
    return out + 1;
  }
  if (value < 100) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
  }
  return std::to_chars(out, end, value).ptr;
}

// The decimal text of a number, written into the text in place.
template <class TNumber>
void AssignDecimal(std::string& text, TNumber value) {
  // 24 characters hold any 64-bit value in decimal, sign included; assign reuses the string's
  // storage.
  char digits[24];
  text.assign(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

void AppendBytes(TBytes& buffer, TByteSpan bytes) { buffer.insert(buffer.end(), bytes.begin(), bytes.end()); }

void AppendByte(TBytes& buffer, std::uint8_t value) { buffer.push_back(value); }

TBytes EncodeLength(std::uint32_t length) {
  std::uint8_t octets[5];
  // One to five octets, from the short or long form.
  return TBytes(octets, octets + LengthOctets(length, octets));
}

TBytes EncodeTlv(std::uint8_t tag, TByteSpan content) {
  TBytes out;
  // One tag byte plus at most five length octets, so AppendTlv needs no further allocation.
  out.reserve(content.size() + 6);
  AppendTlv(out, tag, content);
  return out;
}

TBytes EncodeInteger(std::int64_t value) {
  TBytes out;
  AppendInteger(out, value);
  return out;
}

void EncodeSubId(TBytes& buffer, std::uint32_t value) {
  std::uint8_t octets[5];
  buffer.insert(buffer.end(), octets, WriteSubId(octets, value));
}

TBytes EncodeOid(std::string_view text) {
  TBytes out;
  AppendOid(out, text);
  return out;
}

void AppendTlv(TBytes& buffer, std::uint8_t tag, TByteSpan content) {
  std::uint8_t octets[5];
  const std::size_t n = LengthOctets(static_cast<std::uint32_t>(content.size()), octets);
  buffer.push_back(tag);
  buffer.insert(buffer.end(), octets, octets + n);
  AppendBytes(buffer, content);
}

void AppendInteger(TBytes& buffer, std::int64_t value) {
  std::uint8_t be[8];
  const auto u = static_cast<std::uint64_t>(value);
  // The value's two's-complement bytes, most significant first.
  for (int i = 0; i < 8; ++i) be[i] = static_cast<std::uint8_t>(u >> (8 * (7 - i)));
  std::size_t first = 0;
  // Drops a leading 0x00 before a byte with a clear top bit, or 0xFF before one with a set top
  // bit, since the next byte still carries the sign; e.g. 128 keeps 00 80, -1 shrinks to FF.
  while (first < 7 && ((be[first] == 0x00 && (be[first + 1] & 0x80) == 0) ||
                       (be[first] == 0xFF && (be[first + 1] & 0x80) != 0)))
    ++first;
  AppendTlv(buffer, TagInteger, TByteSpan(be + first, 8 - first));
}

void AppendOid(TBytes& buffer, std::string_view text) {
  const std::size_t before = buffer.size();
  // Every arc but the last takes at least two characters (digit and dot) and at most five bytes.
  buffer.resize(before + 2 + 5 * (text.size() / 2 + 1));
  // Content starts two bytes in, behind a tag and a one-byte length; the buffer is not resized
  // while writing, so content and out stay valid.
  std::uint8_t* const content = buffer.data() + before + 2;
  std::uint8_t* out = content;
  try {
    TOidArcReader arcs(text);
    std::uint32_t first = 0;
    std::uint32_t arc = 0;
    // Fewer than two arcs raise; e.g. "1.3.6" gives a first sub-identifier of 1 * 40 + 3 = 43.
    if (!arcs.Next(first) || !arcs.Next(arc)) RaiseInvalidOid(text);
    out = WriteSubId(out, first * 40u + arc);  // wraps like the unsigned 32-bit sum it is
    while (arcs.Next(arc)) out = WriteSubId(out, arc);
  } catch (...) {
    // Any exception, from the reader or RaiseInvalidOid, shrinks the buffer back to its former
    // size.
    buffer.resize(before);
    throw;
  }
  // Cuts the worst-case reservation down to the bytes actually written.
  buffer.resize(static_cast<std::size_t>(out - buffer.data()));
  buffer[before] = TagOid;
  // Fills the placeholder length byte, widening it when the content has 128 bytes or more.
  CloseElement(buffer, before + 2);
}

std::size_t OpenElement(TBytes& buffer, std::uint8_t tag) {
  buffer.push_back(tag);
  buffer.push_back(0);
  // The index just past the placeholder length byte, to be handed to CloseElement.
  return buffer.size();
}

void CloseElement(TBytes& buffer, std::size_t contentStart) {
  std::uint8_t octets[5];
  const std::size_t n = LengthOctets(static_cast<std::uint32_t>(buffer.size() - contentStart), octets);
  // For a long form, inserts n - 1 zero bytes at the content start, then copies all n octets over
  // the placeholder and the inserted bytes; e.g. 200 bytes of content become 0x81 0xC8 ahead of
  // it.
  if (n > 1) buffer.insert(buffer.begin() + static_cast<std::ptrdiff_t>(contentStart), n - 1, 0);
  std::copy_n(octets, n, buffer.begin() + static_cast<std::ptrdiff_t>(contentStart - 1));
}

void ReadHeaderFully(TByteSpan data, std::size_t& pos, std::uint8_t& tag, std::size_t& length) {
  const std::size_t n = data.size();
  // Tests pos against n before subtracting, so n - pos cannot wrap.
  if (pos > n || n - pos < 2) throw ESnmpError("Ungültiges SNMP-Paket (zu kurz)");
  tag = data[pos];
  const std::uint8_t first = data[pos + 1];
  pos += 2;
  std::uint64_t len = first;
  if (first >= 0x80) {
    const std::size_t k = first & 0x7F;
    // Rejects k of 0 (the indefinite form), five or more length bytes, and length bytes that run
    // past the data.
    if (k == 0 || k >= 5 || k > n - pos) throw ESnmpError("Ungültiges SNMP-Paket (Längenfeld)");
    len = BigEndian(data.subspan(pos, k));
    pos += k;
  }
  // Rejects lengths of 2^31 or more and any content longer than what remains, so callers read the
  // content without checking again.
  if (len >= 0x80000000u || len > n - pos) RaiseLength();
  length = static_cast<std::size_t>(len);
}

void RaiseTagMismatch(std::uint8_t found, std::uint8_t demanded) {
  throw ESnmpError("Ungültiges SNMP-Paket (Tag $" + Hex2(found) + " statt $" + Hex2(demanded) + ")");
}

std::int64_t DecodeSigned(TByteSpan data, std::size_t start, std::size_t count) {
  const TByteSpan c = Content(data, start, count);
  if (c.empty()) return 0;
  // Starts with all ones when the top bit is set, so the shifts sign-extend; e.g. FF 7F decodes to
  // -129, and empty content to 0.
  std::uint64_t v = (c[0] & 0x80) ? ~std::uint64_t{0} : 0;
  for (std::uint8_t b : c) v = (v << 8) | b;
  return static_cast<std::int64_t>(v);
}

std::uint64_t DecodeUnsigned(TByteSpan data, std::size_t start, std::size_t count) {
  // No sign extension; empty content decodes to 0.
  return BigEndian(Content(data, start, count));
}

std::string DecodeOidText(TByteSpan data, std::size_t start, std::size_t count) {
  const TByteSpan c = Content(data, start, count);
  // Every byte adds at most four characters ("127." from one byte, 20 digits and a dot from ten
  // or more), the first arc's "2." two more: short OIDs are written on the stack, in one go.
  const std::size_t limit = 4 * c.size() + 8;
  // 512 bytes cover content of up to 126 bytes, since 4 * 126 + 8 = 512; longer content uses the
  // heap string.
  char stack[512];
  std::string heap;
  char* buffer = stack;
  if (limit > sizeof stack) {
    heap.resize(limit);
    buffer = heap.data();
  }
  char* out = buffer;
  char* const end = buffer + limit;
  std::uint64_t sub = 0;
  bool first = true;
  for (std::uint8_t b : c) {
    // Gathers seven bits per byte until a byte with a clear bit 7 ends the sub-identifier; a
    // pending unfinished one at the end is not written.
    sub = (sub << 7) | (b & 0x7F);
    if (b & 0x80) continue;
    if (first) {
      // The first sub-identifier holds two arcs: below 40 the first arc is 0, below 80 it is 1,
      // otherwise 2 with the rest in the second; e.g. 43 gives "1.3", 100 gives "2.60".
      const std::uint64_t arc = sub <= 39 ? 0 : sub <= 79 ? 1 : 2;
      *out++ = static_cast<char>('0' + arc);
      *out++ = '.';
      out = WriteDecimal(out, end, sub - 40 * arc);
      first = false;
    } else {
      *out++ = '.';
      out = WriteDecimal(out, end, sub);
    }
    sub = 0;
  }
  return std::string(buffer, out);
}

std::string BytesToHex(TByteSpan data, std::size_t start, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const TByteSpan c = Content(data, start, count);
  // Returns early, since 3 * 0 - 1 would wrap the string size.
  if (c.empty()) return {};
  // Prefilled with colons, with digits written at 3i and 3i + 1, so separators fall between bytes;
  // e.g. 0A FF gives "0A:FF".
  std::string out(3 * c.size() - 1, ':');
  for (std::size_t i = 0; i < c.size(); ++i) {
    out[3 * i] = kDigits[c[i] >> 4];
    out[3 * i + 1] = kDigits[c[i] & 0x0F];
  }
  return out;
}

std::string DecodeOctetString(TByteSpan data, std::size_t start, std::size_t count) {
  const TByteSpan c = Content(data, start, count);
  std::size_t k = c.size();
  while (k > 0 && c[k - 1] == 0x00) --k;  // trailing NULs of C-string agents
  // Printability is tested without the trailing NULs, which are also left out of the text.
  const TByteSpan text = c.first(k);
  if (IsPrintable(text)) return text::DecodeUtf8OrAnsi(text);
  // The hex form covers the full content, NULs included.
  return BytesToHex(data, start, count);
}

void DecodeNumber(TByteSpan data, std::size_t start, std::size_t count, TSnmpVarBind& bind) {
  switch (bind.ValueType) {
    case TagInteger:
      bind.IntValue = DecodeSigned(data, start, count);
      // Both fields are filled, so callers may read either; INTEGER -1 gives a UIntValue of 2^64 -
      // 1.
      bind.UIntValue = static_cast<std::uint64_t>(bind.IntValue);
      break;
    case TagCounter32:
    case TagGauge32:
    case TagTimeTicks:
    case TagCounter64:
      // Read without sign extension, so content 00 FF FF FF FF gives 4294967295.
      bind.UIntValue = DecodeUnsigned(data, start, count);
      bind.IntValue = static_cast<std::int64_t>(bind.UIntValue);
      break;
    // Other types leave both number fields as they were.
    default:
      break;
  }
}

void DecodeValue(TByteSpan data, std::size_t start, std::size_t count, TSnmpVarBind& bind) {
  switch (bind.ValueType) {
    case TagInteger:
      DecodeNumber(data, start, count, bind);
      AssignDecimal(bind.StrValue, bind.IntValue);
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
      // An IpAddress of any other length is shown as hex.
      bind.StrValue = c.size() == 4 ? IpAddressText(c) : BytesToHex(data, start, count);
      break;
    }
    case TagCounter32:
    case TagGauge32:
    case TagTimeTicks:
    case TagCounter64:
      DecodeNumber(data, start, count, bind);
      AssignDecimal(bind.StrValue, bind.UIntValue);
      break;
    // These exception values carry no content to decode; the text is their name.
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
      // Unknown tags are shown as hex.
      bind.StrValue = BytesToHex(data, start, count);
      break;
  }
}

}  // namespace velorin::snmp
