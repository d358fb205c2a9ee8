#include "document/RelationIndex.h"

#include <algorithm>

namespace ifcimport {

void RelationIndex::seal()
{
  // Stable: the records of one object stay in the order the relations listed them.
  std::stable_sort(m_entries.begin(), m_entries.end(),
                   [](const Entry& a, const Entry& b) { return a.first < b.first; });
  m_entries.shrink_to_fit();
  m_sealed = true;
}

RelationIndex::Range RelationIndex::of(std::uint64_t object) const
{
  if (!m_sealed)
    return Range();
  const auto range = std::equal_range(m_entries.begin(), m_entries.end(), Entry(object, nullptr),
                                      [](const Entry& a, const Entry& b) { return a.first < b.first; });
  return Range(m_entries.data() + (range.first - m_entries.begin()),
               m_entries.data() + (range.second - m_entries.begin()));
}

} // namespace ifcimport
