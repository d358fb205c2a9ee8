#include "sdai/HxSpfLabelIndex.h"

#include <algorithm>

namespace HxDAI {

namespace {

using Entry = std::pair<std::uint64_t, HxDbStub*>;

bool byLabel(const Entry& entry, std::uint64_t label) { return entry.first < label; }

}  // namespace

void HxSpfLabelIndex::assign(std::vector<Entry> entries) {
  clear();
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.second; }),
                entries.end());
  std::uint64_t top = 0;
  for (const Entry& entry : entries)
    top = std::max(top, entry.first);
  // A table costs a pointer per label up to the largest: worth it while at
  // least one label in four is used.
  if (top <= 4 * entries.size() + 1024) {
    m_table.assign(static_cast<std::size_t>(top) + 1, nullptr);
    for (const Entry& entry : entries)
      m_table[static_cast<std::size_t>(entry.first)] = entry.second;
    return;
  }
  std::sort(entries.begin(), entries.end());
  m_sorted = std::move(entries);
}

HxDbStub* HxSpfLabelIndex::find(std::uint64_t label) const noexcept {
  if (!m_table.empty())
    return label < m_table.size() ? m_table[static_cast<std::size_t>(label)] : nullptr;
  const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), label, byLabel);
  return it != m_sorted.end() && it->first == label ? it->second : nullptr;
}

void HxSpfLabelIndex::remove(std::uint64_t label) noexcept {
  if (!m_table.empty()) {
    if (label < m_table.size())
      m_table[static_cast<std::size_t>(label)] = nullptr;
    return;
  }
  const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), label, byLabel);
  if (it != m_sorted.end() && it->first == label)
    it->second = nullptr;
}

void HxSpfLabelIndex::clear() noexcept {
  std::vector<HxDbStub*>().swap(m_table);
  std::vector<Entry>().swap(m_sorted);
}

}  // namespace HxDAI
