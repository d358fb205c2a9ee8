// A viewport's entity metafiles in one array: set in drawing order, found by entity.
#include "renderer/EntityMetafiles.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

using lumistedevice::DisplayEntity;
using lumistedevice::EntityMetafile;
using lumistedevice::EntityMetafiles;

EntityMetafile metafileOf(std::uint64_t id, std::uint64_t capsId = 0)
{
  EntityMetafile metafile;
  metafile.id = id;
  metafile.capsId = capsId;
  metafile.display = std::make_shared<DisplayEntity>();
  return metafile;
}

// Whatever the order of the sets, each entity keeps the last metafile set for it, as the
// viewport's map did, and the walk goes in entity order.
TEST(EntityMetafiles, EachEntityKeepsItsLastMetafileInAnyOrder)
{
  const std::vector<std::vector<std::pair<std::uint64_t, std::uint64_t>>> cases = {
      {},
      {{7, 70}},
      {{3, 30}, {1, 10}, {2, 20}},
      {{5, 50}, {5, 51}, {2, 20}, {5, 52}},
      {{9, 90}, {4, 40}, {9, 91}, {4, 41}, {1, 10}, {8, 80}},
  };
  for (const auto& sets : cases) {
    EntityMetafiles metafiles;
    metafiles.reserve(sets.size());
    std::map<std::uint64_t, std::uint64_t> expected;
    for (const auto& [entity, id] : sets) {
      metafiles.set(entity, metafileOf(id));
      expected[entity] = id;
    }
    metafiles.seal();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> walked;
    metafiles.forEach([&](std::uint64_t entity, const EntityMetafile& m) { walked.emplace_back(entity, m.id); });
    EXPECT_EQ(walked, (std::vector<std::pair<std::uint64_t, std::uint64_t>>(expected.begin(), expected.end())));
    for (const auto& [entity, id] : expected) {
      ASSERT_TRUE(metafiles.contains(entity));
      EXPECT_EQ(metafiles.find(entity)->id, id);
    }
    EXPECT_FALSE(metafiles.contains(0));
    EXPECT_FALSE(metafiles.contains(6));
    EXPECT_FALSE(metafiles.contains(100));
  }
}

// A metafile taken out (reused by the next update) is found no more and left out of the walk
// that deletes the rest; a batched entity's entry, with no metafile id, still counts.
TEST(EntityMetafiles, TakenMetafilesAreGoneAndBatchedEntitiesStay)
{
  EntityMetafiles metafiles;
  metafiles.set(4, metafileOf(40, 41));
  metafiles.set(2, metafileOf(20));
  EntityMetafile batched;
  batched.display = std::make_shared<DisplayEntity>();
  metafiles.set(3, batched);
  metafiles.seal();

  EntityMetafile* found = metafiles.find(4);
  ASSERT_NE(found, nullptr);
  const EntityMetafile taken = metafiles.take(*found);
  EXPECT_EQ(taken.id, 40u);
  EXPECT_EQ(taken.capsId, 41u);
  EXPECT_TRUE(taken.display);
  EXPECT_FALSE(metafiles.contains(4));

  ASSERT_TRUE(metafiles.contains(3));
  EXPECT_EQ(metafiles.find(3)->id, 0u);
  std::vector<std::uint64_t> left;
  metafiles.forEach([&](std::uint64_t entity, const EntityMetafile&) { left.push_back(entity); });
  EXPECT_EQ(left, (std::vector<std::uint64_t>{2, 3}));
}

} // namespace
