/*
 * Builds the scripted device's replies. Each requested OID is split into a column and a final
 * interface index, and the column picks one of the header's static value rules, typed as
 * Counter64, Counter32 or Integer. Answer first records and numbers the request under the mutex.
 * It then calls the hook outside the lock, so a blocking hook does not stall Requests or
 * RequestCount on other threads, and only then builds the bindings in request order. Factory hands
 * out requesters that all forward to this device and counts them. They hold a reference to it, so
 * the device must outlive them.
 */
#include "scripted_device.h"

#include <string_view>

#include "monitor/mib_oids.h"
#include "snmp/ber.h"
#include "snmp/snmp_error.h"

namespace velorin::monitor::test {
namespace {

// Error status thrown in version-1 style when a GET names a missing interface.
constexpr std::int32_t kNoSuchName = 2;  // error status

struct TInstance {
  std::string column;
  std::int32_t ifIndex = 0;
};

TInstance Split(const std::string& oid) {
  const std::size_t dot = oid.rfind('.');
  return {oid.substr(0, dot), static_cast<std::int32_t>(std::stol(oid.substr(dot + 1)))};
}

}  // namespace

snmp::TSnmpVarBind ScriptedDevice::Binding(const std::string& oid) const {
  const TInstance at = Split(oid);
  snmp::TSnmpVarBind bind;
  bind.Oid = oid;
  // Absent OIDs and missing interfaces are checked before the column, so even a known column
  // yields noSuchInstance for them.
  if (absentOids.count(oid) != 0 || missingIfIndexes.count(at.ifIndex) != 0) {
    bind.ValueType = snmp::TagNoSuchInstance;
    return bind;
  }
  // Fills both the unsigned and the signed view of the value so tests can read either; InOctets(3)
  // is 3010 in both.
  auto counter = [&bind](std::uint8_t type, std::uint64_t value) {
    bind.ValueType = type;
    bind.UIntValue = value;
    bind.IntValue = static_cast<std::int64_t>(value);
  };
  // For ifIndex 2 the 64-bit and 32-bit in-octets columns both report 2010, differing only in
  // type. Operational status for ifIndex 9 is 9 % 7 + 1 = 3.
  if (at.column == kIfHCInOctets) counter(snmp::TagCounter64, InOctets(at.ifIndex));
  else if (at.column == kIfHCOutOctets) counter(snmp::TagCounter64, OutOctets(at.ifIndex));
  else if (at.column == kIfInOctets) counter(snmp::TagCounter32, InOctets(at.ifIndex));
  else if (at.column == kIfOutOctets) counter(snmp::TagCounter32, OutOctets(at.ifIndex));
  else if (at.column == kIfInErrors) counter(snmp::TagCounter32, InErrors(at.ifIndex));
  else if (at.column == kIfOutErrors) counter(snmp::TagCounter32, OutErrors(at.ifIndex));
  else if (at.column == kIfOperStatus) counter(snmp::TagInteger, static_cast<std::uint64_t>(OperStatus(at.ifIndex)));
  else bind.ValueType = snmp::TagNoSuchInstance;
  return bind;
}

std::vector<snmp::TSnmpVarBind> ScriptedDevice::Answer(const std::vector<std::string>& oids) {
  std::size_t number = 0;
  {
    const std::lock_guard lock(FMutex);
    // The number is the count before this push, so the first request is 0. Numbering and recording
    // happen under one lock.
    number = FRequests.size();
    FRequests.push_back(oids);
  }
  // The hook runs after recording, so a request the hook makes throw still appears in Requests.
  if (hook) hook(number, oids);
  std::vector<snmp::TSnmpVarBind> binds;
  for (std::size_t i = 0; i < oids.size(); ++i) {
    // The error index is one-based: a missing interface in the third OID throws with index 3, and
    // no bindings are returned even for the OIDs before it.
    if (errorStatusForMissing && missingIfIndexes.count(Split(oids[i]).ifIndex) != 0)
      throw snmp::ESnmpError::CreateStatus(kNoSuchName, static_cast<std::int32_t>(i + 1));
    binds.push_back(Binding(oids[i]));
  }
  // The extra binding repeats the answer for the first OID.
  if (extraBinding) binds.push_back(Binding(oids.front()));
  return binds;
}

std::vector<std::vector<std::string>> ScriptedDevice::Requests() const {
  const std::lock_guard lock(FMutex);
  return FRequests;
}

std::size_t ScriptedDevice::RequestCount() const {
  const std::lock_guard lock(FMutex);
  return FRequests.size();
}

std::vector<std::size_t> ScriptedDevice::RequestSizes() const {
  const std::lock_guard lock(FMutex);
  std::vector<std::size_t> sizes;
  for (const auto& request : FRequests) sizes.push_back(request.size());
  return sizes;
}

TPollRequesterFactory ScriptedDevice::Factory() {
  // The settings are ignored; each call makes a fresh requester bound to this device.
  return [this](const TSnmpSettings&) -> std::unique_ptr<IPollRequester> {
    {
      const std::lock_guard lock(FMutex);
      ++FRequestersMade;
    }
    return std::make_unique<ScriptedRequester>(*this);
  };
}

int ScriptedDevice::RequestersMade() const {
  const std::lock_guard lock(FMutex);
  return FRequestersMade;
}

}  // namespace velorin::monitor::test
