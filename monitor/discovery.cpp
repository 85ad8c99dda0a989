#include "monitor/discovery.h"

#include <algorithm>
#include <limits>

#include "monitor/ip_address_table.h"
#include "monitor/mib_oids.h"
#include "monitor/try_walk.h"
#include "snmp/ber.h"
#include "snmp/oid.h"

namespace velorin::monitor {

namespace {

using snmp::TSnmpClient;
using snmp::TSnmpVarBind;

void ReadSystemGroup(TSnmpClient& client, TDeviceInfo& device) {
  std::vector<TSnmpVarBind> binds;
  try {
    binds = client.Get({kSysName, kSysDescr, kSysUpTime});
  } catch (const snmp::ESnmpTimeout&) {
    throw;
  } catch (const snmp::ESnmpAuthError&) {
    throw;
  } catch (const snmp::ESnmpError&) {
    return;  // an error-status reply: the device information stays empty
  }
  if (binds.size() != 3) return;
  if (!binds[0].IsException()) device.SysName = binds[0].StrValue;
  if (!binds[1].IsException()) device.SysDescr = binds[1].StrValue;
  if (!binds[2].IsException()) device.UptimeTicks = binds[2].UIntValue;
}

// Every error of this walk ends discovery: without the interface table there is nothing to show.
TPortList ReadInterfaceTable(TSnmpClient& client, TPortIndexMap& index) {
  TPortList ports;
  for (TSnmpVarBind& bind : client.Walk(kIfDescr)) {
    const std::int32_t ifIndex = snmp::OidLastArc(bind.Oid);
    // An index beyond the 32-bit range cannot be polled and would make a whole poll batch fail.
    if (ifIndex < 0) continue;
    auto port = std::make_unique<TPortInfo>();
    port->IfIndex = ifIndex;
    port->Descr = std::move(bind.StrValue);
    index[ifIndex] = port.get();  // a repeated index: the later port wins here, both stay listed
    ports.push_back(std::move(port));
  }
  if (ports.empty()) throw snmp::ESnmpError(kNoInterfacesText);
  return ports;
}

TPortInfo* FindPort(const TPortIndexMap& index, const TSnmpVarBind& bind) {
  const auto it = index.find(snmp::OidLastArc(bind.Oid));
  return it == index.end() ? nullptr : it->second;
}

// Applies apply to each binding of an optional column whose interface discovery knows.
template <class Apply>
void WalkColumn(TSnmpClient& client, const TPortIndexMap& index, const char* column, Apply apply) {
  for (const TSnmpVarBind& bind : TryWalk(client, column)) {
    if (TPortInfo* port = FindPort(index, bind)) apply(*port, bind);
  }
}

// ifHighSpeed is in Mbit/s; saturates instead of wrapping on an agent's out-of-range value.
std::uint64_t MegabitsToBps(std::uint64_t megabits) {
  constexpr std::uint64_t kMega = 1000000;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  return megabits > kMax / kMega ? kMax : megabits * kMega;
}

void ReadColumns(TSnmpClient& client, const TPortIndexMap& index, snmp::TSnmpVersion version) {
  WalkColumn(client, index, kIfSpeed, [](TPortInfo& p, const TSnmpVarBind& b) { p.SpeedBps = b.UIntValue; });
  WalkColumn(client, index, kIfAdminStatus,
             [](TPortInfo& p, const TSnmpVarBind& b) { p.AdminStatus = static_cast<std::int32_t>(b.IntValue); });
  WalkColumn(client, index, kIfOperStatus,
             [](TPortInfo& p, const TSnmpVarBind& b) { p.OperStatus = static_cast<std::int32_t>(b.IntValue); });
  WalkColumn(client, index, kIfName, [](TPortInfo& p, const TSnmpVarBind& b) { p.Name = b.StrValue; });
  WalkColumn(client, index, kIfAlias, [](TPortInfo& p, const TSnmpVarBind& b) { p.Alias = b.StrValue; });
  WalkColumn(client, index, kIfHighSpeed, [](TPortInfo& p, const TSnmpVarBind& b) {
    p.SpeedBps = std::max(p.SpeedBps, MegabitsToBps(b.UIntValue));
  });
  // Version 1 has no Counter64, so its ports stay on the 32-bit counters without asking.
  if (version == snmp::snmpV1) return;
  WalkColumn(client, index, kIfHCInOctets, [](TPortInfo& p, const TSnmpVarBind& b) {
    if (b.ValueType == snmp::TagCounter64) p.Use64 = true;
  });
}

}  // namespace

TPortList DiscoverInterfaces(const TSnmpSettings& settings, TDeviceInfo& device,
                             std::shared_ptr<const snmp::TCancelSignal> cancel) {
  device = TDeviceInfo{};
  const std::unique_ptr<TSnmpClient> client = CreateClient(settings, std::move(cancel));
  TPortIndexMap index;
  ReadSystemGroup(*client, device);
  TPortList ports = ReadInterfaceTable(*client, index);
  ReadColumns(*client, index, settings.Version);
  MergeIpAddresses(*client, index);
  std::stable_sort(ports.begin(), ports.end(),
                   [](const auto& a, const auto& b) { return a->IfIndex < b->IfIndex; });
  return ports;
}

}  // namespace velorin::monitor
