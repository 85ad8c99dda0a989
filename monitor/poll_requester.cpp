#include "monitor/poll_requester.h"

#include <utility>

#include "snmp/snmp_error.h"

namespace velorin::monitor {
namespace {

class TClientRequester final : public IPollRequester {
 public:
  explicit TClientRequester(std::unique_ptr<snmp::TSnmpClient> client) : FClient(std::move(client)) {}

  std::vector<snmp::TSnmpVarBind> Get(const std::vector<std::string>& Oids) override { return FClient->Get(Oids); }

  // Neither parses the texts again nor makes the bindings' texts, which polling does not read.
  std::vector<snmp::TSnmpVarBind> GetPrepared(const TPollOids& Oids) override {
    return Oids.Encoded ? FClient->GetValues(*Oids.Encoded) : FClient->Get(Oids.Texts);
  }

 private:
  std::unique_ptr<snmp::TSnmpClient> FClient;
};

}  // namespace

TPollOids PreparePollOids(std::vector<std::string> texts) {
  TPollOids oids{std::move(texts), std::nullopt};
  try {
    oids.Encoded = snmp::EncodeOids(oids.Texts);
  } catch (const snmp::ESnmpError&) {
    // Left to the request, which raises this error when the OIDs are asked for.
  }
  return oids;
}

std::unique_ptr<IPollRequester> CreateClientRequester(const TSnmpSettings& settings,
                                                      std::shared_ptr<const snmp::TCancelSignal> cancel) {
  return std::make_unique<TClientRequester>(CreateClient(settings, std::move(cancel)));
}

}  // namespace velorin::monitor
