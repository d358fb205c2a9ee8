// The lookup cache answers what the registry answers at the time of asking, also for an
// address it answered before the registry changed.
#include <gtest/gtest.h>

#include "ids/HxSrRndContainerLookupCache.h"
#include "ids/HxSrRndContainerRegistry.h"
#include "streams/HxSrRndSgStream.h"

namespace {

uint64_t addressOf(const HxSrVisMetafileContainer* container)
{
  return reinterpret_cast<uintptr_t>(container);
}

} // namespace

TEST(ContainerLookupCache, AnswersTheRegistryAsItIsNow)
{
  auto* device = new HxSrRndSgStream();
  auto* made = new HxSrRndSgStream();
  device->addRef();
  made->addRef();
  HxSrRndContainerRegistry registry;
  HxSrRndContainerLookupCache cache;

  EXPECT_EQ(cache.container(registry, 0), nullptr);
  EXPECT_EQ(cache.container(registry, addressOf(device)), nullptr) << "not registered yet";
  registry.add(7, device, HxGeExtents3d());
  EXPECT_EQ(cache.container(registry, addressOf(device)), device) << "an address answered empty before";
  EXPECT_EQ(cache.container(registry, addressOf(device)), device) << "asked again";
  EXPECT_EQ(cache.container(registry, addressOf(made)), nullptr);

  registry.addStream(made);
  EXPECT_EQ(cache.container(registry, addressOf(made)), made);
  registry.remove(7);
  EXPECT_EQ(cache.container(registry, addressOf(device)), nullptr) << "the metafile went";
  EXPECT_EQ(cache.container(registry, addressOf(made)), made);
  registry.removeStream(made);
  EXPECT_EQ(cache.container(registry, addressOf(made)), nullptr) << "the stream was unregistered";

  registry.add(8, made, HxGeExtents3d());
  registry.clear();
  EXPECT_EQ(cache.container(registry, addressOf(made)), nullptr) << "the registry was emptied";
  device->release();
  made->release();
}

// A frame may ask for far more parts than any fixed table holds: each address is kept once
// asked, until the registry changes, and the table then starts with room for as many again.
TEST(ContainerLookupCache, KeepsEveryAddressAskedWhateverTheirNumber)
{
  constexpr std::size_t kStreams = 20000;
  HxSrRndContainerRegistry registry;
  std::vector<HxSrRndSgStream*> streams;
  for (std::size_t i = 0; i < kStreams; ++i) {
    streams.push_back(new HxSrRndSgStream());
    streams.back()->addRef();
    registry.add(i + 1, streams.back(), HxGeExtents3d());
  }
  HxSrRndContainerLookupCache cache;
  for (int pass = 0; pass < 2; ++pass)
    for (const HxSrRndSgStream* s : streams)
      ASSERT_EQ(cache.container(registry, addressOf(s)), s) << "pass " << pass;
  EXPECT_EQ(cache.size(), kStreams);
  EXPECT_GE(cache.capacity(), 2 * kStreams);

  registry.remove(1);
  EXPECT_EQ(cache.container(registry, addressOf(streams[0])), nullptr) << "the first metafile went";
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_GE(cache.capacity(), 4 * kStreams) << "room for the last frame's parts";
  for (std::size_t i = 1; i < kStreams; ++i)
    ASSERT_EQ(cache.container(registry, addressOf(streams[i])), streams[i]) << i;

  registry.clear();
  for (HxSrRndSgStream* s : streams)
    s->release();
}
