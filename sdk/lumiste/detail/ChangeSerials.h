#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lumiste {

// The serial of each object's last change, by handle. An import notes one for every entity it
// makes, so a handle and a serial that both fit in 32 bits (every object's, short of four
// billion objects or changes) take one word of an open-addressed table: 8 bytes an entry at
// most three quarters full, where a hashed node took 32 and its bucket 8 more. Wider ones are
// kept beside it; a narrow entry whose serial outgrows 32 bits points there.
class ChangeSerials
{
public:
  // The serial is above 0.
  void set(std::uint64_t handle, std::uint64_t serial)
  {
    if (handle > kMaxNarrow) {
      m_wide[handle] = serial;
      return;
    }
    std::uint32_t& value = slotFor(std::uint32_t(handle));
    if (serial < kInWide) {
      value = std::uint32_t(serial);
      return;
    }
    value = kInWide;
    m_wide[handle] = serial;
  }
  // 0 for a handle never set: serials start at 1.
  std::uint64_t get(std::uint64_t handle) const
  {
    if (handle <= kMaxNarrow) {
      const Slot* slot = find(std::uint32_t(handle));
      if (!slot)
        return 0;
      if (slot->serial != kInWide)
        return slot->serial;
    }
    const auto wide = m_wide.find(handle);
    return wide == m_wide.end() ? 0 : wide->second;
  }

private:
  static constexpr std::uint64_t kMaxNarrow = 0xFFFFFFFFu;
  // A narrow serial of 0 marks an empty slot; this one an entry kept wide.
  static constexpr std::uint32_t kInWide = 0xFFFFFFFFu;
  struct Slot
  {
    std::uint32_t handle;
    std::uint32_t serial;
  };

  // Handles come in runs of consecutive numbers: a multiplicative hash spreads them over the
  // table, its top bits the place.
  std::size_t placeOf(std::uint32_t handle) const
  {
    return std::size_t((std::uint64_t(handle) * 0x9E3779B97F4A7C15ull) >> m_shift);
  }
  const Slot* find(std::uint32_t handle) const
  {
    if (m_slots.empty())
      return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = placeOf(handle);; i = (i + 1) & mask) {
      const Slot& slot = m_slots[i];
      if (slot.serial == 0)
        return nullptr;
      if (slot.handle == handle)
        return &slot;
    }
  }
  std::uint32_t& slotFor(std::uint32_t handle)
  {
    if (const Slot* known = find(handle))
      return const_cast<Slot*>(known)->serial;
    if (4 * (m_count + 1) > 3 * m_slots.size())
      grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = placeOf(handle);
    while (m_slots[i].serial != 0)
      i = (i + 1) & mask;
    m_slots[i].handle = handle;
    ++m_count;
    return m_slots[i].serial;
  }
  void grow()
  {
    std::vector<Slot> old(m_slots.empty() ? 64 : 2 * m_slots.size(), Slot{0, 0});
    old.swap(m_slots);
    m_shift = 64;
    for (std::size_t size = m_slots.size(); size > 1; size >>= 1)
      --m_shift;
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
      if (slot.serial == 0)
        continue;
      std::size_t i = placeOf(slot.handle);
      while (m_slots[i].serial != 0)
        i = (i + 1) & mask;
      m_slots[i] = slot;
    }
  }

  std::vector<Slot> m_slots;
  std::size_t m_count = 0;
  unsigned m_shift = 64;
  std::unordered_map<std::uint64_t, std::uint64_t> m_wide;
};

} // namespace lumiste
