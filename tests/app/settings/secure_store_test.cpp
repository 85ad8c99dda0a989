/*
 * Checks that the secure store reports itself unavailable and that Protect and Unprotect give
 * empty text for empty, plain and non-ASCII input.
 */
#include "app/settings/secure_store.h"

#include <gtest/gtest.h>

namespace velorin::app::secure_store {
namespace {

TEST(SecureStore, IsUnavailableAndKeepsNothing) {
  EXPECT_FALSE(IsAvailable());
  for (const QString& text : {QString(), QStringLiteral("geheim"), QStringLiteral("p\u00e4ss w\u00f6rd 12345678")}) {
    EXPECT_TRUE(Protect(text).isEmpty());
    EXPECT_TRUE(Unprotect(text).isEmpty());
  }
}

}  // namespace
}  // namespace velorin::app::secure_store
