/*
 * Checks HxVector's growth, independent copies, range edits and errors. A refused position or an
 * impossible size throws and leaves the items as they were.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kit/HxVector.h"

namespace {

template <class V>
std::vector<int> items(const V& v)
{
  return std::vector<int>(v.begin(), v.end());
}

TEST(HxVectorTest, GrowsByItsGrowSettingAndOwnsItsItems)
{
  struct Case {
    int grow;
    unsigned int full;
    unsigned int expected;
  };
  // A negative setting grows by that percentage: -200 on 4 items adds 8, giving 12. With 16 the 5
  // items needed round up to 16, not to 4 + 16, and 0 grows to exactly 5.
  const Case cases[] = {{-200, 4, 12}, {-100, 4, 8}, {16, 4, 16}, {0, 4, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grow);
    HxVector<int> v(c.full, c.grow);
    for (unsigned int i = 0; i < c.full; ++i)
      v.push_back(int(i));
    v.push_back(-1);
    EXPECT_EQ(v.physicalLength(), c.expected);
    HxVector<int> copy(v);
    copy[0] = 100;
    EXPECT_EQ(v[0], 0) << "copies are independent";
  }
}

TEST(HxVectorTest, InsertsRangesAndRejectsBadPositions)
{
  HxVector<int, HxMemoryAllocator<int> > v{1, 5};
  const int middle[] = {2, 3, 4};
  v.insert(v.begin() + 1, middle, middle + 3);
  EXPECT_EQ(items(v), (std::vector<int>{1, 2, 3, 4, 5}));
  v.insert(v.end(), middle, middle + 1);
  EXPECT_EQ(items(v), (std::vector<int>{1, 2, 3, 4, 5, 2}));
  // Both positions are inclusive, so the items at 1, 2 and 3 go.
  v.removeSubArray(1, 3);
  EXPECT_EQ(items(v), (std::vector<int>{1, 5, 2}));
  EXPECT_THROW(v.at(3), HxError_InvalidIndex);
  EXPECT_THROW(v.removeAt(3), HxError_InvalidIndex);
  try {
    v.reallocate(0xFFFFFFF0u, true, true);
    ADD_FAILURE();
  } catch (const HxError& e) {
    EXPECT_EQ(e.code(), kOutOfMemory);
  }
  EXPECT_EQ(items(v), (std::vector<int>{1, 5, 2})) << "a failed growth changes nothing";
}

} // namespace
