#include "ids/HxSrRndContainerLookupCache.h"

const HxSrVisMetafileContainer* HxSrRndContainerLookupCache::container(const HxSrRndContainerRegistry& registry,
                                                                       uint64_t address)
{
  if (!address)
    return nullptr;
  const uint64_t generation = registry.generation();
  if (m_slots.empty() || generation != m_generation) {
    m_slots.assign(std::size_t(1) << kSlotBits, Slot());
    m_generation = generation;
  }
  // Containers lie at least 16 bytes apart: the bits above those spread them over the table.
  Slot& slot = m_slots[((address >> 4) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
  if (slot.address != address) {
    const HxSrRndContainerRegistry::Handle entry = registry.byAddress(address);
    slot.address = address;
    slot.container = entry ? entry->container : nullptr;
  }
  return slot.container;
}
