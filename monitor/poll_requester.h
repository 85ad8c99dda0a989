#pragma once
// The one SNMP operation the polling thread needs, behind a small interface so tests can script the
// device's answers. In the program it is a TSnmpClient made by CreateClient.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monitor/snmp_settings.h"
#include "snmp/pdu_request.h"
#include "snmp/var_bind.h"

namespace velorin::monitor {

// The OIDs of one poll request, prepared once for the life of a polling thread: the texts and,
// when they encode, their encoding.
struct TPollOids {
  std::vector<std::string> Texts;
  std::optional<snmp::TEncodedOids> Encoded;  // none when a text does not encode: Get raises then
};

TPollOids PreparePollOids(std::vector<std::string> texts);

class IPollRequester {
 public:
  virtual ~IPollRequester() = default;
  // A GET of the given OIDs: the reply's bindings in the order received. Raises the ESnmpError
  // family and transport errors exactly as TSnmpClient::Get does.
  virtual std::vector<snmp::TSnmpVarBind> Get(const std::vector<std::string>& Oids) = 0;
  // The same GET of prepared OIDs; only ValueType and the numbers of the bindings count (their
  // texts may be left empty). By default the texts go to Get.
  virtual std::vector<snmp::TSnmpVarBind> GetPrepared(const TPollOids& Oids) { return Get(Oids.Texts); }
};

// Makes the requester a polling thread keeps for its whole life (and with it the learned SNMPv3
// engine state). Called on the polling thread.
using TPollRequesterFactory = std::function<std::unique_ptr<IPollRequester>(const TSnmpSettings&)>;

// The program's requester: a client from CreateClient, cancelled by `cancel` when given.
std::unique_ptr<IPollRequester> CreateClientRequester(const TSnmpSettings& settings,
                                                      std::shared_ptr<const snmp::TCancelSignal> cancel = {});

}  // namespace velorin::monitor
