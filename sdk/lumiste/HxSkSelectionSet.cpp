#include "lumiste/HxSkSelectionSet.h"

#include <algorithm>

bool HxSkSelectionSet::append(const HxSkEntityId& entity, const HxSkSubItemPath& path)
{
  for (const HxSkSelectionItem& item : m_items)
    if (item.entity == entity && item.path == path)
      return false;
  m_items.push_back({entity, path});
  return true;
}

bool HxSkSelectionSet::isMember(const HxSkEntityId& entity) const
{
  return std::any_of(m_items.begin(), m_items.end(), [&](const HxSkSelectionItem& i) { return i.entity == entity; });
}

bool HxSkSelectionSet::isMember(const HxSkSubItemPath& path) const
{
  return std::any_of(m_items.begin(), m_items.end(), [&](const HxSkSelectionItem& i) { return i.path == path; });
}

bool HxSkSelectionSet::isMember(const HxSkGeometryDataId& geometry) const
{
  return std::any_of(m_items.begin(), m_items.end(), [&](const HxSkSelectionItem& i) {
    return !i.path.geometries.empty() && i.path.geometries.front() == geometry;
  });
}

std::vector<std::int32_t> HxSkSelectionSet::heldSubGeometry(const HxSkSubItemPath& path) const
{
  std::vector<std::int32_t> held;
  if (path.geometries.empty())
    return held;
  for (const HxSkSelectionItem& item : m_items) {
    const HxSkSubItemPath& p = item.path;
    if (p.geometries.empty() || p.geometries.front() != path.geometries.front() ||
        p.subGeometry.type != path.subGeometry.type)
      continue;
    for (std::int32_t index : path.subGeometry.indexes)
      if (std::find(p.subGeometry.indexes.begin(), p.subGeometry.indexes.end(), index) != p.subGeometry.indexes.end() &&
          std::find(held.begin(), held.end(), index) == held.end())
        held.push_back(index);
  }
  return held;
}

std::vector<HxSkSelectionItem> HxSkSelectionSet::itemsOf(const HxSkEntityId& entity) const
{
  std::vector<HxSkSelectionItem> out;
  std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(out),
               [&](const HxSkSelectionItem& i) { return i.entity == entity; });
  return out;
}

HxSkSmartPtr<HxSkSelectionSetIterator> HxSkSelectionSetIterator::newIterator(const HxSkSelectionSet& set)
{
  return HxSkSmartPtr<HxSkSelectionSetIterator>(std::make_shared<HxSkSelectionSetIterator>(set));
}

std::vector<std::uint32_t> HxSkSelectionSetIterator::indexesOf(HxSkSubGeometryId::Type type) const
{
  std::vector<std::uint32_t> indexes;
  if (done() || item().path.subGeometry.type != type)
    return indexes;
  for (std::int32_t index : item().path.subGeometry.indexes)
    indexes.push_back(std::uint32_t(index));
  return indexes;
}
