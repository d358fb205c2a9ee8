#pragma once
// The containers a registry answers for addresses, kept in a direct-mapped table for a thread
// that asks for the same addresses over and over (the parts of a union stream, at every frame).
// The table holds while the registry is unchanged: any change empties it at the next lookup.
// A container found here lives as long as the registry keeps it, so the table serves only the
// thread that removes the registry's entries, or one that removes none while it looks up.

#include <cstdint>
#include <vector>

#include "ids/HxSrRndContainerRegistry.h"

class HxSrRndContainerLookupCache
{
public:
  // The live container at the address, or null where the registry has none.
  const HxSrVisMetafileContainer* container(const HxSrRndContainerRegistry& registry, uint64_t address);

private:
  struct Slot
  {
    uint64_t address = 0;
    const HxSrVisMetafileContainer* container = nullptr;
  };
  static constexpr uint32_t kSlotBits = 13;
  std::vector<Slot> m_slots;
  uint64_t m_generation = 0;
};
