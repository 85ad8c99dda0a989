#pragma once
// The message a worker passes on for a failure it caught at its edge. A failure must never read as
// success, so an exception without a usable message still yields a non-empty text.

#include <exception>
#include <string>

namespace velorin::monitor {

// Shown when an exception carries no message of its own (or is no std::exception at all).
inline constexpr const char* kUnknownErrorText = "Unbekannter Fehler";

// The exception's what(), or kUnknownErrorText when that is empty, null or unavailable.
std::string ErrorText(const std::exception_ptr& error);
std::string ErrorText(const std::exception& error);

}  // namespace velorin::monitor
