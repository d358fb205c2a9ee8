// The address table answers what a multimap by address would, through growth, values that
// share an address, runs of collisions and removals that must close their gaps.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <vector>

#include "ids/HxSrRndAddressTable.h"

namespace {

struct Tagged
{
  uint64_t address = 0;
  int tag = 0;
  explicit operator bool() const { return address != 0; }
};

struct AddressOfTagged
{
  uint64_t operator()(const Tagged& value) const { return value.address; }
};

using Table = HxSrRndAddressTable<Tagged, AddressOfTagged>;
using Model = std::multimap<uint64_t, int>;

bool modelHas(const Model& model, uint64_t address, int tag)
{
  auto range = model.equal_range(address);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == tag)
      return true;
  return false;
}

void expectSame(const Table& table, const Model& model, const std::vector<uint64_t>& addresses)
{
  ASSERT_EQ(table.size(), model.size());
  for (uint64_t address : addresses) {
    const Tagged* found = table.find(address);
    ASSERT_EQ(found != nullptr, model.count(address) > 0) << address;
    if (found) {
      EXPECT_TRUE(modelHas(model, address, found->tag)) << address;
    }
  }
  Model visited;
  table.forEach([&](const Tagged& value) { visited.emplace(value.address, value.tag); });
  EXPECT_EQ(visited.size(), model.size());
  for (const auto& [address, tag] : model)
    EXPECT_TRUE(modelHas(visited, address, tag)) << address << " " << tag;
}

} // namespace

TEST(AddressTable, AnswersAsAMultimapWhileValuesComeAndGo)
{
  struct Case
  {
    const char* name;
    uint64_t stride; // heap-like addresses, or all in one small range
    size_t addresses;
    size_t maxValues; // kept small, the table keeps its first size and its runs wrap round
  };
  const Case cases[] = {
      {"heap addresses", 96, 3000, 100000},
      {"few addresses, many values each", 16, 7, 100000},
      {"neighbouring words", 8, 700, 100000},
      {"a small table in churn", 8, 40, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint64_t> addresses;
    for (size_t i = 0; i < c.addresses; ++i)
      addresses.push_back(0x7f0000001000ull + i * c.stride);
    std::mt19937_64 random(71);
    Table table;
    Model model;
    int nextTag = 1;
    for (int step = 0; step < 20000; ++step) {
      const uint64_t address = addresses[random() % addresses.size()];
      if (model.size() < c.maxValues && random() % 3) {
        table.insert(Tagged{address, nextTag});
        model.emplace(address, nextTag++);
        continue;
      }
      // Takes one value of the address by its tag, as the registry takes one entry.
      auto range = model.equal_range(address);
      const int wanted = range.first == range.second ? -1 : std::prev(range.second)->second;
      const Tagged taken = table.take(address, [&](const Tagged& value) { return value.tag == wanted; });
      ASSERT_EQ(bool(taken), wanted != -1);
      if (taken) {
        EXPECT_EQ(taken.tag, wanted);
        model.erase(std::prev(range.second));
      }
      if (step % 1000 == 0)
        expectSame(table, model, addresses);
    }
    expectSame(table, model, addresses);
    // Emptied completely, it answers nothing and takes values again.
    for (const auto& [address, tag] : Model(model)) {
      const int wanted = tag;
      ASSERT_TRUE(table.take(address, [&](const Tagged& value) { return value.tag == wanted; }));
    }
    EXPECT_EQ(table.size(), 0u);
    for (uint64_t address : addresses)
      EXPECT_FALSE(table.find(address));
    table.insert(Tagged{addresses[0], 1});
    ASSERT_TRUE(table.find(addresses[0]));
    EXPECT_EQ(table.find(addresses[0])->tag, 1);
  }
}

TEST(AddressTable, AnEmptyTableFindsAndTakesNothing)
{
  Table table;
  EXPECT_FALSE(table.find(0x1000));
  EXPECT_FALSE(table.take(0x1000, [](const Tagged&) { return true; }));
  EXPECT_EQ(table.size(), 0u);
}
