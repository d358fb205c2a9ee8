#include "renderer/ParallelMetafileBuilder.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "kit/HxWorkerThreads.h"

namespace lumistedevice {

namespace {

// Below this many entities a thread costs more than it saves.
constexpr std::size_t kEntitiesPerThread = 64;
constexpr unsigned kMaxThreads = 8;

void setPen(HxSrVisMetafileFactory& factory, const DisplayBatch& batch)
{
  if (batch.worldLineweight > 0.0f)
    factory.setWorldLineweight(batch.worldLineweight);
  else
    factory.setLineweight(batch.lineweight);
  factory.setLinePattern(batch.kind == DisplayBatch::kLines ? batch.linePattern : 0);
}

} // namespace

bool ParallelMetafileBuilder::buildsAlone(const DisplayEntity& entity)
{
  return entity.placements.empty() && !entity.released &&
         std::all_of(entity.batches.begin(), entity.batches.end(), [](const DisplayBatch& batch) {
           return batch.kind != DisplayBatch::kText && !(batch.kind == DisplayBatch::kTriangles && batch.texture);
         });
}

void ParallelMetafileBuilder::drawBatch(HxSrVisMetafileFactory& factory, const DisplayBatch& batch)
{
  const std::uint32_t count = std::uint32_t(batch.vertexCount());
  const std::uint32_t* colors = batch.colors.size() == count ? batch.colors.data() : nullptr;
  switch (batch.kind) {
  case DisplayBatch::kTriangles: {
    const bool lit = batch.normals.size() == batch.positions.size();
    if (!batch.indexed()) {
      factory.triangles(count, batch.positions.data(), lit ? batch.normals.data() : nullptr, colors);
      break;
    }
    // The factory takes the corners in order: the shared ones are written out for it, so
    // that it makes the metafile it makes of unshared ones, and let go once it has copied them.
    std::vector<float> cornerPositions, cornerNormals;
    batch.writeCorners(cornerPositions, cornerNormals);
    factory.triangles(count, cornerPositions.data(), lit ? cornerNormals.data() : nullptr, colors);
    break;
  }
  case DisplayBatch::kLines:
    setPen(factory, batch);
    factory.lines(count, batch.positions.data(), colors);
    break;
  case DisplayBatch::kPoints:
    setPen(factory, batch);
    factory.points(count, batch.positions.data(), colors);
    break;
  case DisplayBatch::kText: break;
  }
}

HxSmartPtr<HxSrVisBuiltMetafile> ParallelMetafileBuilder::buildOne(HxSrVisMetafileFactory& factory,
                                                                   DisplayEntity& entity, bool consume,
                                                                   std::atomic<std::size_t>& released)
{
  factory.begin();
  factory.setSectionable(entity.sectionable);
  factory.setSectionCapped(entity.solidBody);
  factory.setReceivesShadows(entity.receivesShadows);
  factory.setCastsShadows(entity.castsShadows);
  factory.setDepthStep(SharedBatchPlanner::depthStepOf(entity));
  for (DisplayBatch& batch : entity.batches) {
    factory.setColor(batch.color, batch.transparency);
    drawBatch(factory, batch);
    // The factory copied the vertices: the display's copy goes before the metafile is
    // finished, which takes several times as much again for a large entity. Lines too: built
    // ahead for a whole model, the edges' copies would otherwise all wait for the update's
    // loop to let them go, beside every metafile built meanwhile.
    if (consume)
      released += batch.releaseArrays();
  }
  return factory.end();
}

HxSmartPtr<HxSrVisBuiltMetafile> ParallelMetafileBuilder::buildShared(HxSrVisMetafileFactory& factory,
                                                                      SharedBatch& batch, bool consume,
                                                                      std::atomic<std::size_t>& released)
{
  const DisplayEntity& first = *batch.members.front();
  factory.begin();
  factory.setSectionable(first.sectionable);
  factory.setSectionCapped(first.solidBody);
  factory.setReceivesShadows(first.receivesShadows);
  factory.setCastsShadows(first.castsShadows);
  factory.setDepthStep(batch.depthStep);
  for (const std::shared_ptr<DisplayEntity>& member : batch.members) {
    factory.setPickMarker(member->entity | kEntityPickTag);
    for (DisplayBatch& drawn : member->batches) {
      factory.setColor(drawn.color, drawn.transparency);
      drawBatch(factory, drawn);
      if (consume)
        released += drawn.releaseArrays();
    }
    if (consume)
      member->released = true;
  }
  return factory.end();
}

void ParallelMetafileBuilder::run(std::size_t jobs, unsigned threads,
                                  const std::function<void(HxSrVisMetafileFactory&, std::size_t)>& job)
{
  threads = std::max(1u, unsigned(std::min<std::size_t>({threads, kMaxThreads, jobs})));
  // Factories are made here, on the rendition's thread, before any thread starts.
  while (m_factories.size() < threads)
    m_factories.push_back(m_module.createMetafileFactory());
  std::atomic<std::size_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  const auto work = [&](HxSrVisMetafileFactory& factory) {
    try {
      for (std::size_t i = next++; i < jobs; i = next++)
        job(factory, i);
    } catch (...) {
      // The other threads stop at their next job.
      next = jobs;
      const std::lock_guard<std::mutex> guard(failureLock);
      if (!failure)
        failure = std::current_exception();
    }
  };
  // A thread the system cannot start is one fewer: the jobs go to those that run.
  HxWorkerThreads pool;
  for (unsigned t = 1; t < threads && pool.start([&work, factory = m_factories[t].get()] { work(*factory); }); ++t) {}
  work(*m_factories[0]);
  pool.join();
  if (failure)
    std::rethrow_exception(failure);
}

std::vector<HxSmartPtr<HxSrVisBuiltMetafile>>
ParallelMetafileBuilder::build(const std::vector<DisplayEntity*>& entities, bool consume)
{
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const unsigned threads =
      unsigned(std::min<std::size_t>({hardware, kMaxThreads, entities.size() / kEntitiesPerThread}));
  if (threads < 2)
    return {};
  std::vector<HxSmartPtr<HxSrVisBuiltMetafile>> built(entities.size());
  std::atomic<std::size_t> released{0};
  run(entities.size(), threads, [&](HxSrVisMetafileFactory& factory, std::size_t i) {
    built[i] = buildOne(factory, *entities[i], consume, released);
  });
  m_releasedBytes += released;
  return built;
}

std::vector<HxSmartPtr<HxSrVisBuiltMetafile>>
ParallelMetafileBuilder::buildShared(const std::vector<SharedBatch*>& batches, bool consume)
{
  std::vector<HxSmartPtr<HxSrVisBuiltMetafile>> built(batches.size());
  if (batches.empty())
    return built;
  std::atomic<std::size_t> released{0};
  // Each batch is large enough to be worth a thread of its own.
  run(batches.size(), std::max(1u, std::thread::hardware_concurrency()),
      [&](HxSrVisMetafileFactory& factory, std::size_t i) {
        built[i] = buildShared(factory, *batches[i], consume, released);
      });
  m_releasedBytes += released;
  return built;
}

std::size_t ParallelMetafileBuilder::takeReleasedBytes()
{
  return std::exchange(m_releasedBytes, 0);
}

} // namespace lumistedevice
