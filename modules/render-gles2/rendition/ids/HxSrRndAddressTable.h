#pragma once
// Values by the address they name, in one open-addressed array: a large model registers a
// container per product, and a hash node each would take three words more than its slot.
// Several values may name one address. AddressOf(value) gives a value's address; a value
// that converts to false marks an empty slot and is never stored.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class Value, class AddressOf>
class HxSrRndAddressTable
{
public:
  void insert(Value value)
  {
    if (4 * (m_size + 1) > 3 * m_slots.size())
      grow();
    place(std::move(value));
    ++m_size;
  }

  // The first value at the address that matches, or null.
  template <class Match>
  const Value* find(uint64_t address, Match match) const
  {
    const size_t at = indexOf(address, match);
    return at == kNone ? nullptr : &m_slots[at];
  }
  const Value* find(uint64_t address) const
  {
    return find(address, [](const Value&) { return true; });
  }

  // Removes the first value at the address that matches and answers it (empty when none).
  template <class Match>
  Value take(uint64_t address, Match match)
  {
    const size_t at = indexOf(address, match);
    if (at == kNone)
      return Value();
    Value taken = std::move(m_slots[at]);
    m_slots[at] = Value();
    closeGap(at);
    --m_size;
    return taken;
  }

  template <class Visit>
  void forEach(Visit visit) const
  {
    for (const Value& value : m_slots)
      if (value)
        visit(value);
  }
  size_t size() const { return m_size; }

private:
  static constexpr size_t kNone = ~size_t(0);

  size_t mask() const { return m_slots.size() - 1; }
  // Heap addresses share their low bits, so they are mixed before the table's bits are taken.
  size_t home(uint64_t address) const { return size_t((address * 0x9E3779B97F4A7C15ull) >> 32) & mask(); }

  template <class Match>
  size_t indexOf(uint64_t address, Match& match) const
  {
    if (m_slots.empty())
      return kNone;
    for (size_t at = home(address);; at = (at + 1) & mask()) {
      const Value& value = m_slots[at];
      if (!value)
        return kNone;
      if (AddressOf()(value) == address && match(value))
        return at;
    }
  }

  void place(Value value)
  {
    size_t at = home(AddressOf()(value));
    while (m_slots[at])
      at = (at + 1) & mask();
    m_slots[at] = std::move(value);
  }

  void grow()
  {
    std::vector<Value> old(m_slots.empty() ? 16 : 2 * m_slots.size());
    old.swap(m_slots);
    for (Value& value : old)
      if (value)
        place(std::move(value));
  }

  // Moves back the values after an emptied slot that would no longer be found past it.
  void closeGap(size_t gap)
  {
    for (size_t at = (gap + 1) & mask(); m_slots[at]; at = (at + 1) & mask()) {
      const size_t wanted = home(AddressOf()(m_slots[at]));
      // The value stays when its home lies cyclically in (gap, at].
      const bool stays = gap <= at ? (gap < wanted && wanted <= at) : (gap < wanted || wanted <= at);
      if (stays)
        continue;
      m_slots[gap] = std::move(m_slots[at]);
      m_slots[at] = Value();
      gap = at;
    }
  }

  std::vector<Value> m_slots;
  size_t m_size = 0;
};
