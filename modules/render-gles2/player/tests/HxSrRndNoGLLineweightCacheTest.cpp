// The lineweight cache's storage: entries sorted by key next to a moving cursor, room that
// doubles, draws that cannot be cached remembered, and what a container keeps freed with it.

#include "HxSrRndNoGLLineweightCache.h"

#include "format/HxSrVisFlatMetafileContainer.h"
#include "writer/HxSrVisWrPackageEntry.h"

#include <gtest/gtest.h>

namespace {

using Key = HxSrRndNoGLLineweightCache::CachePoint;

std::unique_ptr<HxSrVisFlatMetafileContainer> some()
{
  return std::make_unique<HxSrVisFlatMetafileContainer>();
}

TEST(LineweightCacheTest, RoomDoublesAndEntriesStaySortedWhereverTheyAreInserted)
{
  HxSrRndNoGLLineweightCache cache;
  HxSrVisFlatMetafileContainer container;
  cache.setContainer(&container);
  bool found = true;
  EXPECT_EQ(cache.findCache(Key{5, 0, 0}, found), nullptr);
  EXPECT_FALSE(found);
  struct Step
  {
    Key key;
    std::size_t room;
  };
  // Below every key, above every key, between two keys.
  for (const Step& step : {Step{Key{5, 0, 0}, 1}, Step{Key{2, 0, 0}, 2}, Step{Key{9, 0, 0}, 4}, Step{Key{5, 7, 0}, 4},
                           Step{Key{3, 0, 0}, 8}}) {
    cache.findCache(step.key, found);
    ASSERT_FALSE(found);
    const HxSrVisFlatMetafileContainer* kept = cache.insertCacheElement(step.key, some());
    EXPECT_EQ(cache.storageSize(&container).second, step.room);
    // Each key is found again from wherever the cursor stands.
    for (const Key& key : {Key{2, 0, 0}, Key{9, 0, 0}, step.key}) {
      const HxSrVisFlatMetafileContainer* again = cache.findCache(key, found);
      if (key == step.key) {
        EXPECT_EQ(again, kept);
      }
    }
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(cache.storageSize(&container).first, 5u);
  cache.findCache(Key{4, 0, 0}, found);
  EXPECT_FALSE(found) << "a key between others is not found";
}

TEST(LineweightCacheTest, ADrawThatCannotBeCachedIsRememberedAndTheStorageGoesWithItsContainer)
{
  HxSrRndNoGLLineweightCache cache;
  HxSrVisFlatMetafileContainer first, second;
  cache.setContainer(&first);
  cache.insertCacheElement(Key{1, 0, 0}, nullptr);
  bool found = false;
  EXPECT_EQ(cache.findCache(Key{1, 0, 0}, found), nullptr);
  EXPECT_TRUE(found) << "found, and nothing to draw: no second attempt";

  cache.setContainer(&second);
  cache.findCache(Key{1, 0, 0}, found);
  EXPECT_FALSE(found) << "each container keeps its own draws";
  EXPECT_FALSE(cache.clearCache(&second));
  EXPECT_TRUE(cache.clearCache(&first));
  EXPECT_EQ(cache.storageSize(&first), std::make_pair(std::size_t(0), std::size_t(0)));
}

// The storage of the container being played is looked up once; clearing it while it is being
// played leaves nothing behind that a later draw of the same container would reach.
TEST(LineweightCacheTest, TheStorageOfThePlayedContainerClearedWhilePlayedStartsAfresh)
{
  HxSrRndNoGLLineweightCache cache;
  HxSrVisFlatMetafileContainer container;
  cache.setContainer(&container);
  cache.insertCacheElement(Key{1, 0, 0}, some());
  bool found = false;
  ASSERT_NE(cache.findCache(Key{1, 0, 0}, found), nullptr);
  EXPECT_TRUE(cache.clearCache(&container));
  EXPECT_EQ(cache.findCache(Key{1, 0, 0}, found), nullptr);
  EXPECT_FALSE(found);
  const HxSrVisFlatMetafileContainer* kept = cache.insertCacheElement(Key{2, 0, 0}, some());
  EXPECT_EQ(cache.findCache(Key{2, 0, 0}, found), kept);
  EXPECT_EQ(cache.storageSize(&container).first, 1u);
}

// A container's quads live and die with it: one made later at the freed address finds none
// of them, and they reach the playing thread's collection to give their buffers back. A
// container given up off that thread keeps its quads until the collection, then starts afresh.
TEST(LineweightCacheTest, QuadsGoWithTheirContainerWhateverComesAtItsAddress)
{
  HxSrRndNoGLLineweightCache cache;
  alignas(HxSrVisFlatMetafileContainer) unsigned char slot[sizeof(HxSrVisFlatMetafileContainer)];
  auto* gone = new (slot) HxSrVisFlatMetafileContainer;
  cache.setContainer(gone);
  cache.insertCacheElement(Key{1, 0, 0}, some());
  gone->~HxSrVisFlatMetafileContainer();
  auto* later = new (slot) HxSrVisFlatMetafileContainer;
  ASSERT_EQ(static_cast<void*>(later), static_cast<void*>(gone));
  cache.setContainer(later);
  bool found = true;
  EXPECT_EQ(cache.findCache(Key{1, 0, 0}, found), nullptr);
  EXPECT_FALSE(found) << "another stream's quads at the same address";
  EXPECT_EQ(cache.storageSize(later).first, 0u);
  int finalized = 0;
  const auto count = [&](HxSrVisFlatMetafileContainer&) { ++finalized; };
  cache.collectReleased(count);
  EXPECT_EQ(finalized, 1) << "the freed container's quads give their buffers back";

  cache.insertCacheElement(Key{2, 0, 0}, some());
  cache.markReleased(later);
  EXPECT_EQ(cache.storageSize(later).first, 1u) << "kept until the playing thread collects";
  cache.collectReleased(count);
  EXPECT_EQ(finalized, 2);
  EXPECT_EQ(cache.storageSize(later).first, 0u);
  cache.findCache(Key{2, 0, 0}, found);
  EXPECT_FALSE(found);
  later->~HxSrVisFlatMetafileContainer();
  cache.collectReleased(count);
  EXPECT_EQ(finalized, 2) << "nothing twice";
}

TEST(LineweightCacheTest, EachSegmentBecomesEightVerticesAndSixTriangles)
{
  HxSrRndNoGLLineweightCache cache;
  const float positions[9] = {0, 0, 0, 10, 0, 0, 10, 10, 0};
  const auto cached = cache.build(positions, 3, {{0, 1}, {1, 2}, {2, 7}});
  ASSERT_TRUE(cached);
  std::size_t vertices = 0, indexes = 0;
  for (unsigned i = 0; i < cached->numArrays(); ++i) {
    const HxSrVisArrayWrapper& array = cached->array(i);
    if (array.type() == HxSrVisArrayWrapper::kVertexes)
      vertices += array.count() / 3;
    if (array.type() == HxSrVisArrayWrapper::kIndexes)
      indexes += array.count();
  }
  EXPECT_EQ(vertices, 16u) << "two segments; the one naming a vertex past the array is left out";
  EXPECT_EQ(indexes, 36u);
  EXPECT_EQ(cache.build(positions, 3, {})->numArrays(), 0u) << "no segment, an empty metafile";
}

TEST(LineweightCacheTest, CarriedArraysFollowTheirVertices)
{
  HxSrRndNoGLLineweightCache cache;
  const float positions[9] = {0, 0, 0, 10, 0, 0, 10, 10, 0};
  const float colours[12] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1};
  const auto cached = cache.build(positions, 3, {{0, 1}, {1, 2}}, {{kWrColors, colours, 3}});
  ASSERT_TRUE(cached);
  std::vector<float> kept;
  for (unsigned i = 0; i < cached->numArrays(); ++i) {
    const HxSrVisArrayWrapper& array = cached->array(i);
    if (array.type() == HxSrVisArrayWrapper::kColors) {
      const auto* values = static_cast<const float*>(array.data());
      kept.insert(kept.end(), values, values + array.count());
    }
  }
  ASSERT_EQ(kept.size(), 16u * 4u) << "four vertices at each of the four segment ends";
  // Segment (1, 2): its first end is green, its second blue.
  EXPECT_EQ(std::vector<float>(kept.begin() + 32, kept.begin() + 36), (std::vector<float>{0, 1, 0, 1}));
  EXPECT_EQ(std::vector<float>(kept.begin() + 60, kept.end()), (std::vector<float>{0, 0, 1, 1}));

  const float twoVertices[8] = {1, 0, 0, 1, 0, 1, 0, 1};
  const auto shorter = cache.build(positions, 3, {{1, 2}}, {{kWrColors, twoVertices, 2}});
  ASSERT_TRUE(shorter);
  EXPECT_EQ(shorter->numArrays(), 0u) << "a segment past the shortest array is left out";
  EXPECT_EQ(cache.build(positions, 3, {{0, 1}}, {{kWrSelectionMarkers, colours, 3}}), nullptr)
      << "an array the quads cannot carry";
}

} // namespace
