#pragma once
// The password store through which the SNMPv3 passwords would be kept in the settings file.
// This platform offers no user-bound protection service, so nothing is ever stored: the
// passwords typed into the window live only as long as the window.

#include <QString>

namespace velorin::app::secure_store {

// Whether passwords can be protected here: never.
bool IsAvailable();

// The protected form of a password for the settings file: always the empty text.
QString Protect(const QString& password);

// The password from its protected form: always the empty text.
QString Unprotect(const QString& protectedText);

}  // namespace velorin::app::secure_store
