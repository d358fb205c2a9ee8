#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "kit/HxSmartPtr.h"

namespace HxDAI {

class ApplicationInstance;

// A model's instances by number, visited in number order. While numbers come
// in ascending order or close to it, as files give them, they are kept in one
// sorted array (no node per instance, found by halving, walked in order); an
// erased instance leaves an empty place there until they are many. A number
// far out of order turns the table into an ordered map.
class HxDAIInstanceTable
{
public:
  using Instance = HxSmartPtr<ApplicationInstance>;

  std::size_t size() const noexcept { return m_count; }
  bool contains(std::uint64_t number) const { return find(number) != nullptr; }
  // The instance under the number, or null.
  ApplicationInstance* find(std::uint64_t number) const;
  // Room for this many more instances while numbers come in order.
  void reserve(std::size_t count);
  // False when the number is taken.
  bool insert(std::uint64_t number, Instance instance);
  // The instance taken out (null when there was none), for the caller to let go.
  Instance take(std::uint64_t number);

  template <class F>
  void forEach(F&& visit) const
  {
    if (m_ordered) {
      for (const auto& slot : m_sorted)
        if (slot.second)
          visit(*slot.second);
    } else {
      for (const auto& entry : m_map)
        visit(*entry.second);
    }
  }

private:
  using Slot = std::pair<std::uint64_t, Instance>;
  const Slot* slotOf(std::uint64_t number) const;
  void becomeMap();
  void dropEmptyPlaces();

  bool m_ordered = true;
  std::size_t m_count = 0;
  std::vector<Slot> m_sorted;
  std::map<std::uint64_t, Instance> m_map;
};

} // namespace HxDAI
