#include "monitor/poll_requester.h"

#include <utility>

namespace velorin::monitor {
namespace {

class TClientRequester final : public IPollRequester {
 public:
  explicit TClientRequester(std::unique_ptr<snmp::TSnmpClient> client) : FClient(std::move(client)) {}

  std::vector<snmp::TSnmpVarBind> Get(const std::vector<std::string>& Oids) override { return FClient->Get(Oids); }

 private:
  std::unique_ptr<snmp::TSnmpClient> FClient;
};

}  // namespace

std::unique_ptr<IPollRequester> CreateClientRequester(const TSnmpSettings& settings,
                                                      std::shared_ptr<const snmp::TCancelSignal> cancel) {
  return std::make_unique<TClientRequester>(CreateClient(settings, std::move(cancel)));
}

}  // namespace velorin::monitor
