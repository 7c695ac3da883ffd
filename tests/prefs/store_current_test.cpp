// The process-wide store that the free functions use.
#include <gtest/gtest.h>

#include "platform/prefs/store.h"

namespace {

TEST(CurrentStore, FreeFunctionsUseTheInstalledStoreAndFallBackWhenNoneIs) {
  prefs::install(nullptr);
  // Keys unique to this test: the fallback store lives as long as the process.
  prefs::set_int("current-test.coin", 7);
  EXPECT_EQ(prefs::get_int("current-test.coin"), 7);
  prefs::Store* fallback = &prefs::current();

  auto store = prefs::Store::in_memory();
  prefs::install(store.get());
  EXPECT_EQ(&prefs::current(), store.get());
  EXPECT_FALSE(prefs::has_key("current-test.coin"));
  prefs::set_float("current-test.speed", 1.5f);
  prefs::set_string("current-test.name", "ada");
  EXPECT_EQ(store->get_float("current-test.speed"), 1.5f);
  EXPECT_EQ(prefs::get_string("current-test.name"), "ada");
  prefs::delete_key("current-test.name");
  EXPECT_FALSE(store->has_key("current-test.name"));

  prefs::install(nullptr);
  EXPECT_EQ(&prefs::current(), fallback);
  EXPECT_EQ(prefs::get_int("current-test.coin"), 7);
  EXPECT_EQ(prefs::get_float("current-test.speed", -1.0f), -1.0f);
}

}  // namespace
