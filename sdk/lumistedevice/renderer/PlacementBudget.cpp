#include "renderer/PlacementBudget.h"

#include <algorithm>
#include <limits>

namespace lumistedevice {
namespace {

// Levels of placements below a top-level entity that are counted; the vectorizer places
// blocks no deeper.
constexpr std::size_t kCountedLevels = 64;
// Entities named in the notes; the others are counted.
constexpr std::size_t kNamedEntities = 3;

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

std::size_t PlacementBudget::drawnLevels(const DisplayEntity& entity)
{
  const std::vector<std::uint64_t>& perLevel = placementsPerLevel(entity);
  std::uint64_t above = 0;
  std::size_t levels = 0;
  for (std::size_t level = 0; level < perLevel.size(); ++level) {
    const std::uint64_t through = saturatedSum(above, perLevel[level]);
    if (level + 1 == perLevel.size() && through <= m_placements)
      return kAllLevels;
    // The level's placements, and a stand-in beside each.
    if (saturatedSum(through, perLevel[level]) > m_placements)
      break;
    above = through;
    levels = level + 1;
  }
  return std::max<std::size_t>(levels, 1);
}

void PlacementBudget::noteLeftOut(const DisplayEntity& entity, std::size_t levels)
{
  if (m_notes.count(entity.entity))
    return;
  // A drawing of many such inserts is told of the first few by name.
  if (m_notes.size() == kNamedEntities) {
    ++m_othersLeftOut;
    return;
  }
  const std::uint64_t all = placementsUnder(entity);
  const bool saturated = all == std::numeric_limits<std::uint64_t>::max();
  const std::wstring drawn = levels == kAllLevels
                                 ? std::wstring(L"it draws the first of them and a box where the others lie")
                                 : L"it draws their first " + std::to_wstring(levels) +
                                       (levels == 1 ? L" level" : L" levels") + L" and the boxes of the blocks below";
  m_notes[entity.entity] =
      L"The blocks that entity #" + std::to_wstring(entity.entity) + L" places through its nested inserts are placed " +
      (saturated ? std::wstring(L"more than 2^64") : std::to_wstring(all)) + L" times; the device draws at most " +
      std::to_wstring(m_allowance) + L" placements in one picture: " + drawn + L".";
}

std::vector<std::wstring> PlacementBudget::notes() const
{
  std::vector<std::wstring> lines;
  for (const auto& [entity, note] : m_notes)
    lines.push_back(note);
  if (m_othersLeftOut)
    lines.push_back(std::to_wstring(m_othersLeftOut) + L" other entities' inserts are drawn in part as well.");
  return lines;
}

const std::vector<std::uint64_t>& PlacementBudget::placementsPerLevel(const DisplayEntity& root)
{
  if (const auto found = m_perLevel.find(&root); found != m_perLevel.end())
    return found->second;
  std::vector<std::uint64_t> perLevel;
  if (!root.placements.empty())
    perLevel.push_back(root.placements.size());
  for (const DisplayPlacement& placement : root.placements) {
    const std::vector<std::uint64_t>& below = placementsPerLevel(*placement.block);
    for (std::size_t level = 0; level < below.size() && level + 1 < kCountedLevels; ++level) {
      if (perLevel.size() < level + 2)
        perLevel.resize(level + 2, 0);
      perLevel[level + 1] = saturatedSum(perLevel[level + 1], below[level]);
    }
  }
  return m_perLevel[&root] = std::move(perLevel);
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
