#include "geometry/BoundedCache.h"

#include <gtest/gtest.h>

#include <string>

using ifcimport::BoundedCache;

// What is kept never holds more than the bound; the values found or kept longest ago make
// room, so a value asked for again and again stays among the others passing through.
TEST(BoundedCache, KeepsWithinItsBoundAndLetsTheLongestUnusedGoFirst)
{
  BoundedCache<std::string> cache(100);
  cache.keep(1, "often", 30);
  cache.keep(2, "once", 30);
  cache.keep(3, "twice", 30);
  ASSERT_NE(cache.find(1), nullptr);
  ASSERT_NE(cache.find(3), nullptr);
  cache.keep(4, "new", 30); // 120 bytes: the one unused longest, #2, makes room
  EXPECT_EQ(cache.bytes(), 90u);
  EXPECT_EQ(cache.find(2), nullptr);
  ASSERT_NE(cache.find(1), nullptr);
  EXPECT_EQ(*cache.find(1), "often");
  EXPECT_NE(cache.find(3), nullptr);
  EXPECT_NE(cache.find(4), nullptr);

  // Many values passing through, and the one found between them stays.
  for (std::uint64_t key = 10; key < 60; ++key) {
    ASSERT_NE(cache.find(1), nullptr) << key;
    cache.keep(key, std::to_string(key), 25);
    EXPECT_LE(cache.bytes(), 100u);
  }
  EXPECT_EQ(*cache.find(1), "often");
  EXPECT_EQ(cache.size(), 3u); // beside it, the two kept last
  EXPECT_NE(cache.find(59), nullptr);
  EXPECT_NE(cache.find(58), nullptr);
}

// A value kept again for its key takes the place of the one kept before; one that would take
// more than half the bound is not kept, and takes the old one's place all the same.
TEST(BoundedCache, ReplacesTheValueOfAKeyAndRefusesOneTooLargeForIt)
{
  BoundedCache<std::string> cache(100);
  cache.keep(1, "first", 40);
  cache.keep(1, "second", 20);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.bytes(), 20u);
  EXPECT_EQ(*cache.find(1), "second");

  cache.keep(2, "small", 10);
  cache.keep(3, "large", 51);
  EXPECT_EQ(cache.find(3), nullptr);
  EXPECT_NE(cache.find(2), nullptr);
  EXPECT_EQ(cache.bytes(), 30u);
  cache.keep(1, "too large now", 60);
  EXPECT_EQ(cache.find(1), nullptr);
  EXPECT_EQ(cache.bytes(), 10u);
}
