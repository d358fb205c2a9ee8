#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "kit/HxSmartPtr.h"

namespace HxDAI {

class ApplicationInstance;

// A model's instances by number, visited in number order. A table indexed by
// number while the numbers are dense, as files number their instances (no
// node per instance, a walk through one array); an ordered map once they are
// not.
class HxDAIInstanceTable {
public:
  using Instance = HxSmartPtr<ApplicationInstance>;

  std::size_t size() const noexcept { return m_count; }
  bool contains(std::uint64_t number) const { return find(number) != nullptr; }
  // The instance under the number, or null.
  ApplicationInstance* find(std::uint64_t number) const;
  // False when the number is taken.
  bool insert(std::uint64_t number, Instance instance);
  // The instance taken out (null when there was none), for the caller to let go.
  Instance take(std::uint64_t number);

  template <class F>
  void forEach(F&& visit) const {
    if (m_dense) {
      for (const Instance& instance : m_table)
        if (instance)
          visit(*instance);
    } else {
      for (const auto& entry : m_sparse)
        visit(*entry.second);
    }
  }

private:
  bool fitsTable(std::uint64_t number) const noexcept;
  void becomeSparse();

  bool m_dense = true;
  std::size_t m_count = 0;
  std::vector<Instance> m_table;
  std::map<std::uint64_t, Instance> m_sparse;
};

}  // namespace HxDAI
