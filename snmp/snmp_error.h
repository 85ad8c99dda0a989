#pragma once
// The one exception family for every failure the SNMP client detects itself. Errors of the UDP
// transport are not part of it (see udp_transport.h).

#include <cstdint>
#include <stdexcept>
#include <string>

namespace velorin::snmp {

class ESnmpError : public std::runtime_error {
 public:
  // ErrorStatus and ErrorIndex stay 0: a failure found on this side, not reported by the agent.
  explicit ESnmpError(const std::string& message);

  // "SNMP-Fehler: <status name> (Index <index>)" for an agent's error-status reply.
  static ESnmpError CreateStatus(std::int32_t AStatus, std::int32_t AIndex);

  std::int32_t ErrorStatus() const noexcept { return FErrorStatus; }
  std::int32_t ErrorIndex() const noexcept { return FErrorIndex; }

 private:
  ESnmpError(const std::string& message, std::int32_t status, std::int32_t index);

  std::int32_t FErrorStatus = 0;
  std::int32_t FErrorIndex = 0;
};

// No acceptable reply arrived within all attempts.
class ESnmpTimeout : public ESnmpError {
 public:
  using ESnmpError::ESnmpError;
};

// A version-3 setting, key or report error.
class ESnmpAuthError : public ESnmpError {
 public:
  using ESnmpError::ESnmpError;
};

// RFC 3416 name of an error-status (0..18), otherwise "Fehler <n>".
std::string ErrorStatusName(std::int32_t status);

}  // namespace velorin::snmp
