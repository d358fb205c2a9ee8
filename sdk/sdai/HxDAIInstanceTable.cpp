#include "sdai/HxDAIInstanceTable.h"

#include <algorithm>

#include "sdai/HxDAIApplicationInstance.h"

namespace HxDAI {

ApplicationInstance* HxDAIInstanceTable::find(std::uint64_t number) const {
  if (m_dense)
    return number < m_table.size() ? m_table[static_cast<std::size_t>(number)].get() : nullptr;
  const auto it = m_sparse.find(number);
  return it == m_sparse.end() ? nullptr : it->second.get();
}

// A table costs a pointer per number up to the largest: worth it while at
// least one number in four is used.
bool HxDAIInstanceTable::fitsTable(std::uint64_t number) const noexcept {
  return number < m_table.size() || number <= 4 * (m_count + 1) + 1024;
}

bool HxDAIInstanceTable::insert(std::uint64_t number, Instance instance) {
  if (contains(number))
    return false;
  if (m_dense && !fitsTable(number))
    becomeSparse();
  if (m_dense) {
    if (number >= m_table.size())
      m_table.resize(std::max<std::size_t>(static_cast<std::size_t>(number) + 1, m_table.size() * 3 / 2));
    m_table[static_cast<std::size_t>(number)] = std::move(instance);
  } else {
    m_sparse.emplace(number, std::move(instance));
  }
  ++m_count;
  return true;
}

HxDAIInstanceTable::Instance HxDAIInstanceTable::take(std::uint64_t number) {
  Instance taken;
  if (m_dense) {
    if (number < m_table.size())
      taken = std::move(m_table[static_cast<std::size_t>(number)]);
  } else {
    const auto it = m_sparse.find(number);
    if (it != m_sparse.end()) {
      taken = std::move(it->second);
      m_sparse.erase(it);
    }
  }
  if (taken)
    --m_count;
  return taken;
}

void HxDAIInstanceTable::becomeSparse() {
  for (std::size_t number = 0; number < m_table.size(); ++number)
    if (m_table[number])
      m_sparse.emplace(number, std::move(m_table[number]));
  std::vector<Instance>().swap(m_table);
  m_dense = false;
}

}  // namespace HxDAI
