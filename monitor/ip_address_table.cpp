#include "monitor/ip_address_table.h"

#include <optional>
#include <string>

#include "monitor/address_text.h"
#include "monitor/mib_oids.h"
#include "monitor/try_walk.h"
#include "snmp/ber.h"
#include "snmp/oid.h"

namespace velorin::monitor {

namespace {

using TTextIntMap = std::unordered_map<std::string, std::int32_t>;

TPortInfo* KnownPort(const TPortIndexMap& ports, const snmp::TSnmpVarBind& bind) {
  const auto it = ports.find(static_cast<std::int32_t>(bind.IntValue));
  return it == ports.end() ? nullptr : it->second;
}

// IPv4 address -> prefix length of its mask (-1 for a mask that is not four dotted numbers).
TTextIntMap ReadMasks(snmp::TSnmpClient& client) {
  TTextIntMap masks;
  for (const snmp::TSnmpVarBind& bind : TryWalk(client, kIpAdEntNetMask)) {
    masks[OidSuffix(bind.Oid, kIpAdEntNetMask)] = MaskToPrefixLen(bind.StrValue);
  }
  return masks;
}

// True when at least one known port got an IPv4 address from this table.
bool AddIpAddrTable(snmp::TSnmpClient& client, const TPortIndexMap& ports, const TTextIntMap& masks) {
  bool added = false;
  for (const snmp::TSnmpVarBind& bind : TryWalk(client, kIpAdEntIfIndex)) {
    TPortInfo* port = KnownPort(ports, bind);
    if (port == nullptr) continue;
    std::string address = OidSuffix(bind.Oid, kIpAdEntIfIndex);
    const auto mask = masks.find(address);
    if (mask != masks.end() && mask->second >= 0) address += "/" + std::to_string(mask->second);
    port->AddIp(address);
    added = true;
  }
  return added;
}

// ipAddressTable row index -> prefix length, the last arc of the row's prefix pointer (-1 when
// that is not numeric).
TTextIntMap ReadPrefixes(snmp::TSnmpClient& client) {
  TTextIntMap prefixes;
  for (const snmp::TSnmpVarBind& bind : TryWalk(client, kIpAddressPrefix)) {
    if (bind.ValueType != snmp::TagOid) continue;
    prefixes[OidSuffix(bind.Oid, kIpAddressPrefix)] = snmp::OidLastArc(bind.StrValue);
  }
  return prefixes;
}

void AddIpAddressTable(snmp::TSnmpClient& client, const TPortIndexMap& ports, const TTextIntMap& prefixes,
                       bool withIPv4) {
  for (const snmp::TSnmpVarBind& bind : TryWalk(client, kIpAddressIfIndex)) {
    TPortInfo* port = KnownPort(ports, bind);
    if (port == nullptr) continue;
    const std::string index = OidSuffix(bind.Oid, kIpAddressIfIndex);
    std::optional<std::string> address = IpAddressIndexText(index, withIPv4);
    if (!address) continue;
    // A prefix pointer of 0.0 means "no prefix": no suffix at all, unlike a 0.0.0.0 mask above.
    const auto prefix = prefixes.find(index);
    if (prefix != prefixes.end() && prefix->second > 0) *address += "/" + std::to_string(prefix->second);
    port->AddIp(*address);
  }
}

}  // namespace

void MergeIpAddresses(snmp::TSnmpClient& client, const TPortIndexMap& ports) {
  const TTextIntMap masks = ReadMasks(client);
  const bool haveIPv4 = AddIpAddrTable(client, ports, masks);
  const TTextIntMap prefixes = ReadPrefixes(client);
  AddIpAddressTable(client, ports, prefixes, !haveIPv4);
}

}  // namespace velorin::monitor
