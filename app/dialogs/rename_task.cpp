#include "app/dialogs/rename_task.h"

#include "app/dialogs/rename_error.h"
#include "monitor/mib_oids.h"
#include "snmp/client.h"

#include <exception>
#include <utility>

namespace velorin::app {
namespace {

// The device's value after the write; `written` when it cannot be read or holds no value.
std::string ReadBack(snmp::TSnmpClient& client, const std::string& oid, const std::string& written) {
  try {
    const std::vector<snmp::TSnmpVarBind> binds = client.Get({oid});
    if (binds.size() == 1 && !binds.front().IsException()) return binds.front().StrValue;
  } catch (const snmp::ECancelled&) {
    throw;
  } catch (...) {
    // The write went through; an unanswered read-back does not undo that.
  }
  return written;
}

}  // namespace

std::string IfAliasOid(std::int32_t IfIdx) { return std::string(monitor::kIfAlias) + "." + std::to_string(IfIdx); }

TRenameOutcome ChangeInterfaceAlias(const monitor::TSnmpSettings& S, const std::string& WComm, std::int32_t IfIdx,
                                    const std::string& NewAlias,
                                    std::shared_ptr<const snmp::TCancelSignal> cancel) {
  TRenameOutcome outcome;
  outcome.Read = NewAlias;
  const std::string oid = IfAliasOid(IfIdx);
  try {
    // Made inside the guard, so that even a client that cannot be made reports back.
    const std::unique_ptr<snmp::TSnmpClient> client = monitor::CreateClient(S, std::move(cancel));
    if (S.Version != snmp::snmpV3) client->SetCommunity(WComm);
    client->SetString(oid, NewAlias);
    client->SetCommunity(S.Community);
    outcome.Read = ReadBack(*client, oid, NewAlias);
  } catch (const snmp::ECancelled&) {
    throw;
  } catch (...) {
    outcome.Err = FriendlyRenameError(std::current_exception());
  }
  return outcome;
}

}  // namespace velorin::app
