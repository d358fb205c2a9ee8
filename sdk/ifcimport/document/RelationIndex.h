#pragma once

#include "io/IfcRecordTable.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ifcimport {

// The records that relations tie to each object, by the object's instance number, each
// object's in the order they were added. Kept as one sorted run of pairs: a map of lists
// costs a tree node and a list of its own per object, several times the pairs it holds, and
// a large file's relations reach hundreds of thousands of objects.
class RelationIndex
{
public:
  using Entry = std::pair<std::uint64_t, const IfcRecord*>;

  // The records tied to one object.
  class Range
  {
  public:
    Range() = default;
    Range(const Entry* begin, const Entry* end) : m_begin(begin), m_end(end) {}
    std::size_t size() const { return std::size_t(m_end - m_begin); }
    bool empty() const { return m_begin == m_end; }
    const IfcRecord* operator[](std::size_t i) const { return m_begin[i].second; }

  private:
    const Entry* m_begin = nullptr;
    const Entry* m_end = nullptr;
  };

  void add(std::uint64_t object, const IfcRecord* related) { m_entries.emplace_back(object, related); }
  // Sorts the pairs by object once all are added; until then nothing is found.
  void seal();

  Range of(std::uint64_t object) const;
  // The record tied to the object first, or null.
  const IfcRecord* first(std::uint64_t object) const
  {
    const Range range = of(object);
    return range.empty() ? nullptr : range[0];
  }

  // Every pair, by object once sealed.
  const std::vector<Entry>& entries() const { return m_entries; }

private:
  std::vector<Entry> m_entries;
  bool m_sealed = false;
};

} // namespace ifcimport
