/*
 * Cuts thousands of short lists and one long one from a single pool, then checks that each holds
 * the items it was made from and that writing to one list shows in no other.
 */
#include "document/HxObjIndexPool.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using ObjKit::HxObjIndexPool;

namespace
{
std::vector<unsigned> listOf(const HxArray<unsigned>& a)
{
  return std::vector<unsigned>(a.begin(), a.end());
}

TEST(IndexPool, ListsHoldTheirItemsAndChangeOnlyThemselves)
{
  HxObjIndexPool pool;
  std::vector<unsigned> items(5000);
  std::iota(items.begin(), items.end(), 1u);
  std::vector<HxArray<unsigned>> lists;
  // Enough short lists to fill several blocks, then one too long to share a block.
  for (unsigned n = 0; n < 20000; ++n)
    lists.push_back(pool.make(items.data() + n % 7, 3 + n % 4));
  lists.push_back(pool.make(items.data(), items.size()));
  EXPECT_TRUE(pool.make(items.data(), 0).isEmpty());

  for (unsigned n = 0; n < 20000; ++n)
    ASSERT_EQ(listOf(lists[n]), std::vector<unsigned>(items.begin() + n % 7, items.begin() + n % 7 + 3 + n % 4));
  EXPECT_EQ(listOf(lists.back()), items);

  // Made from offset 1 with four items, so 2 3 4 5; the copy must keep the 2 when the original
  // gets 99.
  HxArray<unsigned> copy = lists[1];
  lists[1][0] = 99;
  lists[2].push_back(7);
  EXPECT_EQ(listOf(lists[1]), (std::vector<unsigned>{99, 3, 4, 5}));
  EXPECT_EQ(listOf(copy), (std::vector<unsigned>{2, 3, 4, 5}));
  // Growing this list must not run into lists[3], which was made right after it.
  EXPECT_EQ(listOf(lists[2]), (std::vector<unsigned>{3, 4, 5, 6, 7, 7}));
  EXPECT_EQ(listOf(lists[3]), (std::vector<unsigned>{4, 5, 6, 7, 8, 9}));
}
} // namespace
