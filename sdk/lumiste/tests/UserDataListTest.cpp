#include "lumiste/store/UserDataList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

using namespace lumiste;

namespace {
std::vector<std::uint32_t> appsOf(const UserDataList& list)
{
  std::vector<std::uint32_t> apps;
  for (const UserDataEntry& e : list)
    apps.push_back(e.appId);
  return apps;
}
} // namespace

// A list keeps its entries, bytes and all, in order through pushes (each growing its block),
// erasures at its start, middle and end, copies, moves and a reader's assign; an entry past
// the end is refused.
TEST(UserDataList, KeepsItsEntriesInOrder)
{
  UserDataList list;
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
  for (std::uint32_t app = 1; app <= 5; ++app)
    list.push_back({app, std::vector<std::uint8_t>(app * 10, std::uint8_t(app))});
  EXPECT_EQ(appsOf(list), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(list.at(2).bytes, std::vector<std::uint8_t>(30, 3));
  EXPECT_THROW(list.at(5), std::out_of_range);

  const UserDataList copy = list;
  const auto dropApp = [&](std::uint32_t app) {
    list.erase(std::remove_if(list.begin(), list.end(), [app](const UserDataEntry& e) { return e.appId == app; }),
               list.end());
  };
  dropApp(3);
  dropApp(1);
  dropApp(5);
  EXPECT_EQ(appsOf(list), (std::vector<std::uint32_t>{2, 4}));
  EXPECT_EQ(list.at(1).bytes, std::vector<std::uint8_t>(40, 4));
  EXPECT_EQ(appsOf(copy), (std::vector<std::uint32_t>{1, 2, 3, 4, 5})) << "a copy is its own";

  UserDataList moved = std::move(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(appsOf(moved), (std::vector<std::uint32_t>{2, 4}));
  moved = copy;
  EXPECT_EQ(appsOf(moved), appsOf(copy));
  dropApp(2); // on the empty moved-from list
  EXPECT_TRUE(list.empty());

  moved.assign(3, UserDataEntry{7, {1, 2}});
  EXPECT_EQ(appsOf(moved), (std::vector<std::uint32_t>{7, 7, 7}));
  EXPECT_EQ(moved.at(2).bytes, (std::vector<std::uint8_t>{1, 2}));
  moved.assign(0, UserDataEntry{});
  EXPECT_TRUE(moved.empty());
}
