#include "monitor/snmp_settings.h"

namespace velorin::monitor {

std::unique_ptr<snmp::TSnmpClient> CreateClient(const TSnmpSettings& settings) {
  auto client = std::make_unique<snmp::TSnmpClient>();
  client->SetHost(settings.Host);
  client->SetPort(settings.Port);
  client->SetCommunity(settings.Community);
  client->SetVersion(settings.Version);
  client->SetTimeout(settings.TimeoutMs);
  client->SetRetries(settings.Retries);
  if (settings.MaxRepetitions > 0) client->SetMaxRepetitions(settings.MaxRepetitions);
  client->SetUserName(settings.UserName);
  client->SetAuthProtocol(settings.AuthProtocol);
  client->SetAuthPassword(settings.AuthPassword);
  client->SetPrivProtocol(settings.PrivProtocol);
  client->SetPrivPassword(settings.PrivPassword);
  client->SetContextName(settings.ContextName);
  return client;
}

}  // namespace velorin::monitor
