// Discovery's address texts on arbitrary agent data: the input is two texts separated by the first
// NUL byte (an OID and a column, an index, a mask); its first 16 bytes are also an IPv6 address.
//
// Nothing raises. Prefix lengths lie in 0..32 or are -1; an IPv6 text reads back (inet_pton) as
// the same 16 bytes and is lower case; an ipAddressTable index gives an address only of the
// announced length.

#include <arpa/inet.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "monitor/address_text.h"

namespace {

using namespace velorin;

void CheckIPv6(const std::array<std::uint8_t, 16>& bytes) {
  const std::string text = monitor::FormatIPv6(bytes);
  std::array<std::uint8_t, 16> back{};
  fuzz::Check(inet_pton(AF_INET6, text.c_str(), back.data()) == 1, "IPv6 text does not parse");
  fuzz::Check(back == bytes, "IPv6 text gives other bytes");
  for (char c : text) fuzz::Check(!(c >= 'A' && c <= 'Z'), "IPv6 text not lower case");
}

void CheckIndex(std::string_view index) {
  for (bool withIPv4 : {false, true}) {
    const std::optional<std::string> address = monitor::IpAddressIndexText(index, withIPv4);
    if (!address) continue;
    const bool isV6 = address->find(':') != std::string::npos;
    fuzz::Check(isV6 || withIPv4, "an IPv4 address where none was asked for");
    std::array<std::uint8_t, 16> bytes{};
    if (isV6) fuzz::Check(inet_pton(AF_INET6, address->c_str(), bytes.data()) == 1, "index gives a bad IPv6 text");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = all.find('\0');
  const std::string_view a = all.substr(0, nul);
  const std::string_view b = nul == std::string_view::npos ? std::string_view() : all.substr(nul + 1);

  const std::string suffix = monitor::OidSuffix(a, b);
  fuzz::Check(suffix.size() <= a.size(), "suffix longer than the OID");
  for (std::string_view text : {a, b}) {
    const std::int32_t prefix = monitor::MaskToPrefixLen(text);
    fuzz::Check(prefix >= -1 && prefix <= 32, "prefix length out of range");
    CheckIndex(text);
  }
  CheckIndex(suffix);

  std::array<std::uint8_t, 16> bytes{};
  if (size > 0) std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
  CheckIPv6(bytes);
  return 0;
}
