/*
 * Builds the client's error exceptions: CreateStatus turns an agent's error-status and error-index
 * into an ESnmpError that keeps both numbers, and the message names the status through
 * ErrorStatusName.
 */
#include "snmp/snmp_error.h"

#include <array>
#include <string_view>

namespace velorin::snmp {

ESnmpError::ESnmpError(const std::string& message) : std::runtime_error(message) {}

ESnmpError::ESnmpError(const std::string& message, std::int32_t status, std::int32_t index)
    : std::runtime_error(message), FErrorStatus(status), FErrorIndex(index) {}

ESnmpError ESnmpError::CreateStatus(std::int32_t AStatus, std::int32_t AIndex) {
  // Example: status 2 and index 3 give "SNMP-Fehler: noSuchName (Index 3)". The private
  // constructor stores both numbers for ErrorStatus and ErrorIndex.
  return ESnmpError("SNMP-Fehler: " + ErrorStatusName(AStatus) + " (Index " + std::to_string(AIndex) + ")",
                    AStatus, AIndex);
}

std::string ErrorStatusName(std::int32_t status) {
  static constexpr std::array<std::string_view, 19> kNames = {
      "noError",       "tooBig",        "noSuchName",        "badValue",
      "readOnly",      "genErr",        "noAccess",          "wrongType",
      "wrongLength",   "wrongEncoding", "wrongValue",        "noCreation",
      "inconsistentValue", "resourceUnavailable", "commitFailed", "undoFailed",
      "authorizationError", "notWritable", "inconsistentName"};
  // The range check keeps negative and too-large values out of the table, so 19 becomes "Fehler
  // 19" and -1 becomes "Fehler -1".
  if (status >= 0 && status < static_cast<std::int32_t>(kNames.size()))
    return std::string(kNames[static_cast<std::size_t>(status)]);
  return "Fehler " + std::to_string(status);
}

}  // namespace velorin::snmp
