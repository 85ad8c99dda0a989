#pragma once
// The error text an SNMP call raises, for tests that compare messages.

#include <functional>
#include <string>

#include "snmp/snmp_error.h"

namespace velorin::snmp::test_util {

// The message of the TException the call raises ("" when it returns); any other exception passes.
template <typename TException = ESnmpError>
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const TException& e) {
    return e.what();
  }
  return "";
}

}  // namespace velorin::snmp::test_util
