#pragma once

#include "renderer/SharedBatches.h"
#include "vectorizer/DisplayList.h"

#include "kit/HxSmartPtr.h"
#include "srvis/HxSrRndLocalRenderModule.h"
#include "srvis/HxSrVisMetafileFactory.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace lumistedevice {

// Builds the metafiles of many entities at once, on several threads, each with a metafile
// factory of its own; the caller hands them to the rendition, on its own thread and in its
// own order. Only entities whose batches need nothing but a factory are built so: triangles
// without an image, lines and points.
class ParallelMetafileBuilder
{
public:
  explicit ParallelMetafileBuilder(HxSrRndLocalRenderModule& module) : m_module(module) {}

  static bool buildsAlone(const DisplayEntity& entity);
  // Draws one such batch into the factory's metafile.
  static void drawBatch(HxSrVisMetafileFactory& factory, const DisplayBatch& batch);

  // One metafile per entity, in the entities' order; throws the first failure once every
  // thread has ended. With consume, each batch's arrays go once handed over. Too
  // few entities to be worth the threads are left to the caller: the answer is then empty.
  std::vector<HxSmartPtr<HxSrVisBuiltMetafile>> build(const std::vector<DisplayEntity*>& entities, bool consume);
  // One metafile per shared batch, its members' triangles each under its entity's pick marker
  // (the entity's handle with kEntityPickTag). With consume, the members' arrays go once
  // handed over.
  std::vector<HxSmartPtr<HxSrVisBuiltMetafile>> buildShared(const std::vector<SharedBatch*>& batches, bool consume);
  // Marks entity handles among the markers a pick answers with.
  static constexpr std::uint64_t kEntityPickTag = std::uint64_t(1) << 63;
  // The bytes of arrays the builds let go since the last call.
  std::size_t takeReleasedBytes();

private:
  HxSmartPtr<HxSrVisBuiltMetafile> buildOne(HxSrVisMetafileFactory& factory, DisplayEntity& entity, bool consume,
                                            std::atomic<std::size_t>& released);
  HxSmartPtr<HxSrVisBuiltMetafile> buildShared(HxSrVisMetafileFactory& factory, SharedBatch& batch, bool consume,
                                               std::atomic<std::size_t>& released);
  // Runs the jobs on up to that many threads, each with a factory of its own; throws the first
  // failure once every thread has ended.
  void run(std::size_t jobs, unsigned threads, const std::function<void(HxSrVisMetafileFactory&, std::size_t)>& job);

  HxSrRndLocalRenderModule& m_module;
  // One factory per thread, kept from one update to the next.
  std::vector<HxSmartPtr<HxSrVisMetafileFactory>> m_factories;
  std::size_t m_releasedBytes = 0;
};

} // namespace lumistedevice
