/*
 * Falls back to kUnknownErrorText for an empty or null what(), a null exception_ptr and any
 * exception not derived from std::exception.
 */
#include "monitor/error_text.h"

namespace velorin::monitor {

std::string ErrorText(const std::exception& error) {
  const char* what = error.what();
  return what != nullptr && *what != '\0' ? std::string(what) : std::string(kUnknownErrorText);
}

std::string ErrorText(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return ErrorText(e);
  } catch (...) {
  }
  return kUnknownErrorText;
}

}  // namespace velorin::monitor
