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
