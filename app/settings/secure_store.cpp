/*
 * Each function ignores its argument and gives a fixed answer: false or the empty text.
 */
#include "app/settings/secure_store.h"

namespace velorin::app::secure_store {

bool IsAvailable() { return false; }

QString Protect(const QString&) { return {}; }

QString Unprotect(const QString&) { return {}; }

}  // namespace velorin::app::secure_store
