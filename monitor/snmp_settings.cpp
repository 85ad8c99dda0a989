/*
 * Builds a fresh SNMP client by passing each field of a settings record to the client's setters
 * and attaching the optional cancel signal; nothing is sent here.
 */
#include "monitor/snmp_settings.h"

#include <utility>

namespace velorin::monitor {

std::unique_ptr<snmp::TSnmpClient> CreateClient(const TSnmpSettings& settings,
                                                std::shared_ptr<const snmp::TCancelSignal> cancel) {
  auto client = std::make_unique<snmp::TSnmpClient>();
  client->SetHost(settings.Host);
  client->SetPort(settings.Port);
  client->SetCommunity(settings.Community);
  client->SetVersion(settings.Version);
  client->SetTimeout(settings.TimeoutMs);
  client->SetRetries(settings.Retries);
  // A value of 0 or less skips the setter, so the client keeps its own default.
  if (settings.MaxRepetitions > 0) client->SetMaxRepetitions(settings.MaxRepetitions);
  client->SetUserName(settings.UserName);
  client->SetAuthProtocol(settings.AuthProtocol);
  client->SetAuthPassword(settings.AuthPassword);
  client->SetPrivProtocol(settings.PrivProtocol);
  client->SetPrivPassword(settings.PrivPassword);
  client->SetContextName(settings.ContextName);
  client->SetCancelSignal(std::move(cancel));
  return client;
}

}  // namespace velorin::monitor
