// The registry answers ids in any order of adding, and keeps answering while most of its
// ids are removed and added again.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ids/HxSrRndContainerRegistry.h"
#include "streams/HxSrRndSgStream.h"

namespace {

// Each stream carries one count of the test's own, so a stream outlives its removal from the
// registry and its address and refCount() can still be checked afterwards.
struct Streams
{
  explicit Streams(size_t count)
  {
    for (size_t i = 0; i < count; ++i) {
      all.push_back(new HxSrRndSgStream());
      all.back()->addRef();
    }
  }
  ~Streams()
  {
    for (HxSrRndSgStream* stream : all)
      stream->release();
  }
  std::vector<HxSrRndSgStream*> all;
};

// Ids come in the order forEach visits them, so comparing with an ascending list checks the order
// as well as the content.
std::vector<uint64_t> idsOf(const HxSrRndContainerRegistry& registry)
{
  std::vector<uint64_t> ids;
  registry.forEach([&](const HxSrRndContainerRegistry::Entry& entry) { ids.push_back(entry.id); });
  return ids;
}

} // namespace

TEST(ContainerRegistry, AnswersIdsAddedInAnyOrder)
{
  Streams streams(6);
  HxSrRndContainerRegistry registry;
  // The order covers ids that go before all others (20, 10), after them (60) and between two of
  // them (50, 30).
  const std::vector<uint64_t> added = {40, 20, 60, 10, 50, 30};
  for (size_t i = 0; i < added.size(); ++i)
    EXPECT_FALSE(registry.add(added[i], streams.all[i], HxGeExtents3d())) << added[i];
  EXPECT_EQ(idsOf(registry), (std::vector<uint64_t>{10, 20, 30, 40, 50, 60}));
  for (size_t i = 0; i < added.size(); ++i) {
    ASSERT_TRUE(registry.byId(added[i])) << added[i];
    EXPECT_EQ(registry.byId(added[i])->container, streams.all[i]);
    EXPECT_EQ(registry.byContainer(streams.all[i])->id, added[i]);
  }
  EXPECT_FALSE(registry.byId(35)) << "between two ids";
  EXPECT_FALSE(registry.byId(70)) << "past the last";

  // Replacing answers the old entry and moves the address over.
  HxSrRndContainerRegistry::Handle replaced = registry.add(30, streams.all[0], HxGeExtents3d());
  ASSERT_TRUE(replaced);
  // Id 30 was the sixth added, so its old entry held stream 5; the returned handle still reads
  // that entry after it left the registry.
  EXPECT_EQ(replaced->container, streams.all[5]);
  EXPECT_FALSE(registry.byContainer(streams.all[5]));
  EXPECT_EQ(registry.byId(30)->container, streams.all[0]);
  // Id 30 was overwritten in place, so six ids remain although stream 0 is now registered under
  // both 40 and 30.
  EXPECT_EQ(registry.size(), 6u);
}

TEST(ContainerRegistry, RemovedIdsAreGoneAndCanComeBack)
{
  constexpr size_t kCount = 1000;
  Streams streams(kCount);
  HxSrRndContainerRegistry registry;
  for (size_t i = 0; i < kCount; ++i)
    registry.add(16 + i, streams.all[i], HxGeExtents3d());
  // Every id but each tenth goes, enough for the registry to close its gaps on the way.
  for (size_t i = 0; i < kCount; ++i)
    if (i % 10) {
      // The first removal answers a handle to the entry, the second an empty one, and neither may
      // disturb ids still present.
      ASSERT_TRUE(registry.remove(16 + i)) << i;
      EXPECT_FALSE(registry.remove(16 + i)) << "removed twice: " << i;
    }
  EXPECT_EQ(registry.size(), kCount / 10);
  for (size_t i = 0; i < kCount; ++i) {
    // The ids left are 16, 26, 36 and so on up to 1006, a hundred in all; both lookups must agree
    // on them.
    EXPECT_EQ(bool(registry.byId(16 + i)), i % 10 == 0) << i;
    EXPECT_EQ(bool(registry.byContainer(streams.all[i])), i % 10 == 0) << i;
  }
  std::vector<uint64_t> kept;
  for (size_t i = 0; i < kCount; i += 10)
    kept.push_back(16 + i);
  EXPECT_EQ(idsOf(registry), kept);

  // A removed id added again, below the last live one, is found in its place.
  EXPECT_FALSE(registry.add(17, streams.all[1], HxGeExtents3d()));
  EXPECT_EQ(registry.byId(17)->container, streams.all[1]);
  // Id 17 belongs between 16 and 26, hence the second position.
  kept.insert(kept.begin() + 1, 17);
  EXPECT_EQ(idsOf(registry), kept);
  EXPECT_EQ(registry.size(), kept.size());

  for (uint64_t id : kept)
    EXPECT_TRUE(registry.remove(id)) << id;
  EXPECT_EQ(registry.size(), 0u);
  EXPECT_TRUE(idsOf(registry).empty());
  EXPECT_FALSE(registry.add(5, streams.all[2], HxGeExtents3d())) << "an emptied registry takes ids again";
  EXPECT_EQ(idsOf(registry), (std::vector<uint64_t>{5}));
}

TEST(ContainerRegistry, AnEntryLivesUntilItsLastHandleOnAnyThread)
{
  Streams streams(2);
  HxSrRndContainerRegistry registry;
  registry.add(7, streams.all[0], HxGeExtents3d());
  registry.addStream(streams.all[1]);
  ASSERT_EQ(streams.all[0]->refCount(), 2u) << "the test's count and the entry's";

  // Workers copy, move and drop handles from both lookups while the ids go away.
  HxSrRndContainerRegistry::Handle kept = registry.byId(7);
  HxSrRndContainerRegistry::Handle made = registry.byContainer(streams.all[1]);
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&kept, &made] {
      // Both handles of a round end with it, so the workers leave no counts behind. A moved-from
      // handle must be empty, or the entry would be released twice.
      for (int i = 0; i < 20000; ++i) {
        HxSrRndContainerRegistry::Handle copy = (i % 2) ? kept : made;
        HxSrRndContainerRegistry::Handle moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_TRUE(moved);
        copy = moved;
        EXPECT_EQ(copy, moved);
      }
    });
  // The workers only read kept and made, so this thread must not change either before the joins;
  // removing the ids touches just the registry's own hold on the entries.
  EXPECT_EQ(registry.remove(7), kept);
  EXPECT_TRUE(registry.removeStream(streams.all[1]));
  // Joining comes first because resetting kept under a running worker would be a data race, and a
  // worker's copy could still hold the entry when a count of 1 is expected.
  for (std::thread& worker : workers)
    worker.join();

  EXPECT_FALSE(registry.byId(7));
  EXPECT_FALSE(registry.byContainer(streams.all[1]));
  EXPECT_EQ(kept->container, streams.all[0]) << "a handle keeps its entry after removal";
  // Still 2 after the removal: the entry holds a single count on its stream, however many handles
  // share the entry.
  EXPECT_EQ(streams.all[0]->refCount(), 2u);
  EXPECT_EQ(streams.all[1]->refCount(), 2u);
  kept.reset();
  made = nullptr;
  EXPECT_FALSE(kept);
  EXPECT_EQ(streams.all[0]->refCount(), 1u) << "the last handle frees the entry and its count";
  EXPECT_EQ(streams.all[1]->refCount(), 1u);
}
