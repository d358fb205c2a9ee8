/*
 * Checks that HxList keeps items at fixed addresses through insertions, erasures and moves, and
 * that failed calls leave it unchanged. Each test builds its own lists, and `items` copies one
 * into a vector so that content and order compare in one step.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "kit/HxList.h"

namespace {

template <class L>
std::vector<int> items(const L& list)
{
  return std::vector<int>(list.begin(), list.end());
}

TEST(HxListTest, ItemsKeepTheirPlaceWhileOthersComeAndGoDuringAWalk)
{
  HxList<int> list{1, 2, 3, 4, 5};
  // Taken before the walk, so the later checks compare the address as well as the value.
  const int* three = &*std::next(list.begin(), 2);
  // Walk once, erasing the even items and inserting a copy of each odd one after it.
  for (auto it = list.begin(); it != list.end();) {
    if (*it % 2 == 0) {
      it = list.erase(it);
    } else {
      const int value = *it;
      // Stepping past the odd item first puts the copy behind the iterator, so the walk never
      // meets it; otherwise 10, being even, would be erased. At 5 the step reaches the end, and 50
      // is appended.
      list.insert(++it, value * 10);
    }
  }
  EXPECT_EQ(items(list), (std::vector<int>{1, 10, 3, 30, 5, 50}));
  EXPECT_EQ(list.size(), 6u);
  EXPECT_EQ(*three, 3) << "an item never moves";
  // Still the third item: 2 left from before it and 10 came in.
  EXPECT_EQ(&*std::next(list.begin(), 2), three);
  list.push_front(0);
  list.pop_back();
  EXPECT_EQ(list.front(), 0);
  EXPECT_EQ(list.back(), 5);
  EXPECT_EQ(list.remove(30), 1u);
  EXPECT_EQ(items(list), (std::vector<int>{0, 1, 10, 3, 5}));
  std::vector<int> backwards;
  // The end holds no item, so the iterator steps back before it is read.
  for (auto it = list.end(); it != list.begin();)
    backwards.push_back(*--it);
  EXPECT_EQ(backwards, (std::vector<int>{5, 3, 10, 1, 0}));
}

TEST(HxListTest, CopiesAreIndependentAndMovesTakeTheItems)
{
  HxList<int> list{1, 2, 3};
  HxList<int> copy(list);
  copy.front() = 100;
  EXPECT_EQ(items(list), (std::vector<int>{1, 2, 3}));
  EXPECT_NE(copy, list);
  copy = list;
  EXPECT_EQ(copy, list);

  const int* two = &*std::next(list.begin());
  HxList<int> moved(std::move(list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(&*std::next(moved.begin()), two) << "a move keeps the items where they are";
  list.push_back(7); // a list moved from is an empty list again
  EXPECT_EQ(items(list), (std::vector<int>{7}));
  moved = std::move(list);
  EXPECT_EQ(items(moved), (std::vector<int>{7}));
  moved.clear();
  EXPECT_TRUE(moved.isEmpty());
  EXPECT_EQ(moved.begin(), moved.end());
}

TEST(HxListTest, EmptyListsAndFailedInsertionsLeaveTheListAsItWas)
{
  HxList<int> empty;
  EXPECT_THROW(empty.front(), HxError_InvalidIndex);
  EXPECT_THROW(empty.back(), HxError_InvalidIndex);
  EXPECT_THROW(empty.pop_front(), HxError_InvalidIndex);
  EXPECT_THROW(empty.pop_back(), HxError_InvalidIndex);
  EXPECT_THROW(empty.erase(empty.end()), HxError_InvalidIndex);

  struct Picky
  {
    explicit Picky(int v) : value(v)
    {
      if (v < 0)
        throw std::invalid_argument("negative");
    }
    int value;
  };
  HxList<Picky> list;
  list.emplace_back(1);
  // The constructor throws while the item is being made, with the place before the first item
  // already chosen.
  EXPECT_THROW(list.emplace(list.begin(), -1), std::invalid_argument);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front().value, 1);
  // Walking on from the one item shows that no half-made node stayed linked, which the size alone
  // would not reveal.
  EXPECT_EQ(std::next(list.begin()), list.end());
}

} // namespace
