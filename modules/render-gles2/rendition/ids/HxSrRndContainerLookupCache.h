#pragma once
// The containers a registry answers for addresses, kept in an open-addressed table for a thread
// that asks for the same addresses over and over (the parts of a union stream, at every frame).
// Every address asked stays until the registry changes, so that a frame of many parts finds each
// of them after its first look-up, however many there are. Any change of the registry empties
// the table at the next lookup.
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
  // Addresses held now; slots of the table (a power of two, at least twice as many).
  std::size_t size() const { return m_used; }
  std::size_t capacity() const { return m_slots.size(); }

private:
  struct Slot
  {
    uint64_t address = 0; // 0: free
    const HxSrVisMetafileContainer* container = nullptr;
  };
  static constexpr uint32_t kFirstSlotBits = 13;

  void reset(std::size_t slots);
  Slot& slotOf(uint64_t address);
  void grow();

  std::vector<Slot> m_slots;
  std::size_t m_used = 0;
  uint32_t m_shift = 64; // 64 less the bits of a slot index
  uint64_t m_generation = 0;
};
