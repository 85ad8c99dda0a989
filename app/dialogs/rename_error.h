#pragma once
// The user text for a description change that the device refused or never answered.

#include <QString>

#include <exception>

namespace velorin::app {

// Names the likely cause for the usual refusals (time-out with a wrong write community, no write
// access, a rejected value); any other error gives its own message. Never empty, so a failure can
// never read as success.
QString FriendlyRenameError(const std::exception& error);
// The same for whatever a task caught; a non-standard exception gives the unknown-error text.
QString FriendlyRenameError(const std::exception_ptr& error);

}  // namespace velorin::app
