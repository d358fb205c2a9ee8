#include "ids/HxSrRndContainerLookupCache.h"

void HxSrRndContainerLookupCache::reset(std::size_t slots)
{
  m_slots.assign(slots, Slot());
  m_used = 0;
  m_shift = 64;
  for (std::size_t n = slots; n > 1; n /= 2)
    --m_shift;
}

HxSrRndContainerLookupCache::Slot& HxSrRndContainerLookupCache::slotOf(uint64_t address)
{
  // Containers lie at least 16 bytes apart: the bits above those, mixed, pick the first slot
  // (the high bits of the product, the well-mixed ones).
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = std::size_t(((address >> 4) * 0x9E3779B97F4A7C15ull) >> m_shift);; i = (i + 1) & mask)
    if (m_slots[i].address == address || m_slots[i].address == 0)
      return m_slots[i];
}

void HxSrRndContainerLookupCache::grow()
{
  std::vector<Slot> old;
  old.swap(m_slots);
  reset(old.size() * 2);
  for (const Slot& s : old)
    if (s.address) {
      slotOf(s.address) = s;
      ++m_used;
    }
}

const HxSrVisMetafileContainer* HxSrRndContainerLookupCache::container(const HxSrRndContainerRegistry& registry,
                                                                       uint64_t address)
{
  if (!address)
    return nullptr;
  const uint64_t generation = registry.generation();
  if (m_slots.empty() || generation != m_generation) {
    // A changed registry starts from room for what was asked since the last change.
    std::size_t slots = std::size_t(1) << kFirstSlotBits;
    while (slots < 4 * m_used)
      slots *= 2;
    reset(slots);
    m_generation = generation;
  }
  Slot* slot = &slotOf(address);
  if (slot->address == address)
    return slot->container;
  const HxSrRndContainerRegistry::Handle entry = registry.byAddress(address);
  if (2 * (m_used + 1) > m_slots.size()) {
    grow();
    slot = &slotOf(address);
  }
  slot->address = address;
  slot->container = entry ? entry->container : nullptr;
  ++m_used;
  return slot->container;
}
