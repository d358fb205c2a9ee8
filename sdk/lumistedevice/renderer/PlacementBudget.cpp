#include "renderer/PlacementBudget.h"

#include <limits>

namespace lumistedevice {
namespace {

std::uint64_t vertexCountOf(const DisplayEntity& block)
{
  std::uint64_t vertices = 0;
  for (const DisplayBatch& batch : block.batches)
    vertices += batch.vertexCount();
  return vertices;
}

std::uint64_t saturatedSum(std::uint64_t a, std::uint64_t b)
{
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

} // namespace

bool PlacementBudget::take(const DisplayEntity& block, bool copied)
{
  if (m_placements == 0)
    return false;
  if (copied) {
    const std::uint64_t vertices = vertexCountOf(block);
    if (vertices > m_vertices)
      return false;
    m_vertices -= vertices;
  }
  --m_placements;
  return true;
}

void PlacementBudget::noteLeftOut(const DisplayEntity& entity)
{
  if (m_notes.count(entity.entity))
    return;
  const std::uint64_t all = placementsUnder(entity);
  const bool saturated = all == std::numeric_limits<std::uint64_t>::max();
  m_notes[entity.entity] =
      L"The blocks that entity #" + std::to_wstring(entity.entity) + L" places through its nested inserts are placed " +
      (saturated ? std::wstring(L"more than 2^64") : std::to_wstring(all)) + L" times; the device draws at most " +
      std::to_wstring(m_allowance) + L" placements in one picture and leaves the rest of them out.";
}

std::uint64_t PlacementBudget::placementsUnder(const DisplayEntity& root)
{
  // A display shared by many placements is counted once: the walk is as long as the number
  // of distinct displays, not of placements. Nesting is as deep as the blocks go.
  if (const auto found = m_counted.find(&root); found != m_counted.end())
    return found->second;
  std::uint64_t count = 0;
  for (const DisplayPlacement& placement : root.placements)
    count = saturatedSum(count, saturatedSum(1, placementsUnder(*placement.block)));
  return m_counted[&root] = count;
}

} // namespace lumistedevice
