// Discovery's reading of the address tables (MergeIpAddresses: four subtree walks whose OIDs it
// takes apart into addresses, masks and prefixes) through a client whose transport answers every
// request from the fuzz input, as an agent could.
//
// Input: one byte choosing the version (bit 0: v1 with GETNEXT, else v2c with GETBULK), then one
// answer per request: an error-status byte, a two-byte big-endian length and that many bytes of
// binding list content. The harness puts each answer into a GetResponse with the request's
// request-id; when the input ends the agent falls silent.
//
// Raises nothing but the time-out of a silent agent; every address added is a non-empty text, with
// a decimal prefix length where there is one, and the ports' display texts can be built from them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "fuzz/fuzz_input.h"
#include "monitor/ip_address_table.h"
#include "monitor/port_info.h"
#include "snmp/ber.h"
#include "snmp/client.h"
#include "snmp/pdu.h"
#include "snmp/snmp_error.h"
#include "snmp/udp_transport.h"
#include "snmp/v12_message.h"

namespace {

using namespace velorin;
using snmp::TBytes;

const snmp::TUdpPeer kAgent{"192.0.2.7", 161};

class TFuzzTransport final : public snmp::IUdpTransport {
 public:
  TFuzzTransport(fuzz::TFuzzInput& input, snmp::TSnmpVersion version) : FInput(input), FVersion(version) {}

  snmp::TUdpPeer Send(const std::string&, std::uint16_t, std::span<const std::uint8_t> data) override {
    std::size_t pos = 0;
    snmp::ExpectTag(data, pos, snmp::TagSequence);
    pos += snmp::ExpectTag(data, pos, snmp::TagInteger);
    pos += snmp::ExpectTag(data, pos, snmp::TagOctetString);
    FRequestId = snmp::DecodePdu(data, pos).ReqId;
    return kAgent;
  }

  std::optional<snmp::TUdpDatagram> Receive(std::int32_t) override {
    if (FInput.Empty()) return std::nullopt;
    const std::uint8_t status = FInput.Byte();
    const std::span<const std::uint8_t> list = FInput.Take(FInput.Word());
    TBytes body = snmp::EncodeInteger(FRequestId);
    snmp::AppendBytes(body, snmp::EncodeInteger(status));
    snmp::AppendBytes(body, snmp::EncodeInteger(status == 0 ? 0 : 1));
    snmp::AppendBytes(body, snmp::EncodeTlv(snmp::TagSequence, list));
    const TBytes pdu = snmp::EncodeTlv(snmp::PduGetResponse, body);
    return snmp::TUdpDatagram{snmp::BuildV12Message(static_cast<std::int32_t>(FVersion), "public", pdu), kAgent};
  }

 private:
  fuzz::TFuzzInput& FInput;
  snmp::TSnmpVersion FVersion;
  std::int64_t FRequestId = 0;
};

// Mask and prefix lengths come from the agent and are shown as they are: only their form is fixed.
void CheckAddress(const std::string& address) {
  fuzz::Check(!address.empty() && address.front() != '/', "an empty address");
  const std::size_t slash = address.find('/');
  if (slash == std::string::npos) return;
  const std::string prefix = address.substr(slash + 1);
  fuzz::Check(!prefix.empty() && prefix.find_first_not_of("0123456789") == std::string::npos,
              "a prefix length that is no number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TFuzzInput input(data, size);
  const snmp::TSnmpVersion version = (input.Byte() & 1) ? snmp::snmpV1 : snmp::snmpV2c;
  snmp::TSnmpClient client(std::make_unique<TFuzzTransport>(input, version));
  client.SetHost(kAgent.Address);
  client.SetVersion(version);
  client.SetCommunity("public");
  client.SetRetries(0);
  client.SetTimeout(60000);  // never waited for: the fake answers at once or not at all

  std::map<std::int32_t, std::unique_ptr<monitor::TPortInfo>> owned;
  monitor::TPortIndexMap ports;
  for (std::int32_t ifIndex : {1, 2, 3, 4, 5, 6, 7, 8, 1000, 2147483647}) {
    owned[ifIndex] = std::make_unique<monitor::TPortInfo>();
    owned[ifIndex]->IfIndex = ifIndex;
    ports[ifIndex] = owned[ifIndex].get();
  }
  try {
    monitor::MergeIpAddresses(client, ports);
  } catch (const snmp::ESnmpTimeout&) {
    // the input ran out: the agent fell silent
  }
  for (const auto& [ifIndex, port] : owned) {
    for (const std::string& address : port->IpAddresses) CheckAddress(address);
    port->IpText();
    port->IpSortKey();
  }
  return 0;
}
