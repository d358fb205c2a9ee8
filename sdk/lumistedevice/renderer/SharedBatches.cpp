#include "renderer/SharedBatches.h"

#include "srvis/HxSrVisMetafileFactory.h"

#include <algorithm>

namespace lumistedevice {

bool SharedBatchPlanner::joins(const DisplayEntity& entity, bool viewCuts)
{
  if (entity.highlighted || entity.pending || !entity.placements.empty() || (viewCuts && entity.sectionable) ||
      entity.batches.empty())
    return false;
  // Blended triangles keep their own metafiles: their order among the others decides the
  // colour they blend to.
  return std::all_of(entity.batches.begin(), entity.batches.end(), [](const DisplayBatch& batch) {
    return batch.kind == DisplayBatch::kTriangles && !batch.texture && batch.transparency <= 0.0f;
  });
}

bool SharedBatchPlanner::drawnAlike(const DisplayEntity& a, const DisplayEntity& b)
{
  return a.sectionable == b.sectionable && a.solidBody == b.solidBody && a.castsShadows == b.castsShadows &&
         a.receivesShadows == b.receivesShadows;
}

int SharedBatchPlanner::depthStepOf(const DisplayEntity& entity)
{
  return int((entity.entity * 0x9E3779B97F4A7C15ull) >> 61) % HxSrVisMetafileFactory::kDepthSteps;
}

SharedBatchPlanner::SharedBatchPlanner(std::vector<SharedBatch> previous, bool stepped)
    : m_previous(std::move(previous)), m_stepped(stepped), m_kept(m_previous.size(), false)
{
  for (std::size_t b = 0; b < m_previous.size(); ++b) {
    const SharedBatch& batch = m_previous[b];
    if (!batch.members.empty())
      m_byFirstMember.emplace(batch.members.front().get(), b);
    for (std::size_t m = 0; m < batch.members.size(); ++m)
      m_previousVertices[batch.members[m].get()] = batch.vertices[m];
  }
}

std::size_t SharedBatchPlanner::verticesOf(const DisplayEntity& entity) const
{
  if (entity.released) {
    const auto found = m_previousVertices.find(&entity);
    return found == m_previousVertices.end() ? 0 : found->second;
  }
  std::size_t vertices = 0;
  for (const DisplayBatch& batch : entity.batches)
    vertices += batch.vertexCount();
  return vertices;
}

bool SharedBatchPlanner::keeps(const SharedBatch& batch, const std::vector<std::shared_ptr<DisplayEntity>>& run,
                               std::size_t at) const
{
  const DisplayEntity& first = *run[at];
  const int step = m_stepped && first.sectionable ? depthStepOf(first) : -1;
  if (run.size() - at < batch.members.size() || step != batch.depthStep || first.sectionable != batch.sectionable ||
      first.solidBody != batch.solidBody || first.castsShadows != batch.castsShadows ||
      first.receivesShadows != batch.receivesShadows)
    return false;
  return std::equal(batch.members.begin(), batch.members.end(), run.begin() + std::ptrdiff_t(at));
}

std::vector<SharedBatch> SharedBatchPlanner::plan(const std::vector<std::shared_ptr<DisplayEntity>>& run)
{
  std::vector<SharedBatch> planned;
  if (!m_stepped || !run.front()->sectionable) {
    planStep(run, -1, planned);
    return planned;
  }
  // In 3D the depth test, not the order, decides what shows: the entities of one step go
  // together, by colour, so that triangles of one colour share a draw.
  std::vector<std::vector<std::shared_ptr<DisplayEntity>>> bySteps(HxSrVisMetafileFactory::kDepthSteps);
  for (const std::shared_ptr<DisplayEntity>& entity : run)
    bySteps[std::size_t(depthStepOf(*entity))].push_back(entity);
  const auto colour = [](const std::shared_ptr<DisplayEntity>& entity) { return entity->batches.front().color; };
  for (std::size_t step = 0; step < bySteps.size(); ++step) {
    std::vector<std::shared_ptr<DisplayEntity>>& entities = bySteps[step];
    std::stable_sort(entities.begin(), entities.end(),
                     [&](const auto& a, const auto& b) { return colour(a) < colour(b); });
    if (!entities.empty())
      planStep(entities, int(step), planned);
  }
  return planned;
}

void SharedBatchPlanner::planStep(const std::vector<std::shared_ptr<DisplayEntity>>& run, int depthStep,
                                  std::vector<SharedBatch>& planned)
{
  auto keptAt = [&](std::size_t at) -> std::ptrdiff_t {
    const auto found = m_byFirstMember.find(run[at].get());
    if (found == m_byFirstMember.end() || m_kept[found->second] || !keeps(m_previous[found->second], run, at))
      return -1;
    return std::ptrdiff_t(found->second);
  };
  std::size_t at = 0;
  while (at < run.size()) {
    if (const std::ptrdiff_t kept = keptAt(at); kept >= 0) {
      m_kept[std::size_t(kept)] = true;
      planned.push_back(m_previous[std::size_t(kept)]);
      at += planned.back().members.size();
      continue;
    }
    // A new batch, up to the vertices of one or the start of a batch kept.
    SharedBatch batch;
    batch.sectionable = run[at]->sectionable;
    batch.solidBody = run[at]->solidBody;
    batch.castsShadows = run[at]->castsShadows;
    batch.receivesShadows = run[at]->receivesShadows;
    batch.depthStep = depthStep;
    std::size_t vertices = 0;
    do {
      const std::size_t count = verticesOf(*run[at]);
      batch.members.push_back(run[at]);
      batch.vertices.push_back(count);
      vertices += count;
      ++at;
    } while (at < run.size() && vertices < kBatchVertices && keptAt(at) < 0);
    planned.push_back(std::move(batch));
  }
}

std::vector<SharedBatch> SharedBatchPlanner::unkept() const
{
  std::vector<SharedBatch> unkept;
  for (std::size_t b = 0; b < m_previous.size(); ++b)
    if (!m_kept[b])
      unkept.push_back(m_previous[b]);
  return unkept;
}

} // namespace lumistedevice
