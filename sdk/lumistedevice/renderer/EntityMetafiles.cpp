/*
 * Slots are appended unsorted, and seal() sorts and thins them once so that find() can bisect; a
 * lookup before seal() may miss entities.
 */
#include "renderer/EntityMetafiles.h"

#include <algorithm>

namespace lumistedevice {

void EntityMetafiles::set(std::uint64_t entity, EntityMetafile metafile)
{
  m_slots.push_back(Slot{entity, std::move(metafile)});
}

void EntityMetafiles::seal()
{
  // Stable, so one entity's slots keep the order they were set in, which the pass below relies on.
  std::stable_sort(m_slots.begin(), m_slots.end(), [](const Slot& a, const Slot& b) { return a.entity < b.entity; });
  // Of the slots of one entity, the last set stays.
  auto kept = m_slots.begin();
  for (auto at = m_slots.begin(); at != m_slots.end(); ++at) {
    const auto next = std::next(at);
    if (next != m_slots.end() && next->entity == at->entity)
      continue;
    // Skips a self-move, which could empty the metafile. Entities 3, 3, 5: the second 3 moves to
    // slot 0, 5 to slot 1.
    if (kept != at)
      *kept = std::move(*at);
    ++kept;
  }
  m_slots.erase(kept, m_slots.end());
  if (m_slots.capacity() - m_slots.size() > m_slots.size() / 8)
    m_slots.shrink_to_fit();
}

const EntityMetafile* EntityMetafiles::find(std::uint64_t entity) const
{
  const auto at = std::lower_bound(m_slots.begin(), m_slots.end(), entity,
                                   [](const Slot& slot, std::uint64_t wanted) { return slot.entity < wanted; });
  // Every metafile set names its display: one without was taken.
  if (at == m_slots.end() || at->entity != entity || !at->metafile.display)
    return nullptr;
  return &at->metafile;
}

EntityMetafile* EntityMetafiles::find(std::uint64_t entity)
{
  return const_cast<EntityMetafile*>(static_cast<const EntityMetafiles&>(*this).find(entity));
}

EntityMetafile EntityMetafiles::take(EntityMetafile& found)
{
  EntityMetafile taken = std::move(found);
  // The move leaves the ids and flags behind; this clears them, while the slot stays and keeps the
  // order.
  found = EntityMetafile();
  return taken;
}

} // namespace lumistedevice
