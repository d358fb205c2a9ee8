#include "sdai/HxSpfLabelIndex.h"

#include <algorithm>

namespace HxDAI {

namespace {

using Entry = std::pair<std::uint64_t, HxDbStub*>;

constexpr std::size_t kBlock = 64; // entries of m_sorted per block

bool byLabel(const Entry& entry, std::uint64_t label)
{
  return entry.first < label;
}

} // namespace

void HxSpfLabelIndex::assign(std::vector<Entry> entries)
{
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
  if (!std::is_sorted(entries.begin(), entries.end())) // files mostly give their labels in order
    std::sort(entries.begin(), entries.end());
  m_sorted = std::move(entries);
  m_blockFirsts.reserve(m_sorted.size() / kBlock + 1);
  for (std::size_t i = 0; i < m_sorted.size(); i += kBlock)
    m_blockFirsts.push_back(m_sorted[i].first);
}

std::vector<Entry>::iterator HxSpfLabelIndex::lowerBound(std::uint64_t label)
{
  const auto self = static_cast<const HxSpfLabelIndex*>(this)->lowerBound(label);
  return m_sorted.begin() + (self - m_sorted.cbegin());
}

std::vector<Entry>::const_iterator HxSpfLabelIndex::lowerBound(std::uint64_t label) const
{
  // The block whose first label is the last at or below label holds it, if any does.
  const auto after = std::upper_bound(m_blockFirsts.begin(), m_blockFirsts.end(), label);
  if (after == m_blockFirsts.begin())
    return m_sorted.begin();
  const std::size_t first = static_cast<std::size_t>(after - m_blockFirsts.begin() - 1) * kBlock;
  const auto begin = m_sorted.begin() + static_cast<std::ptrdiff_t>(first);
  const auto end = m_sorted.begin() + static_cast<std::ptrdiff_t>(std::min(first + kBlock, m_sorted.size()));
  return std::lower_bound(begin, end, label, byLabel);
}

HxDbStub* HxSpfLabelIndex::find(std::uint64_t label) const noexcept
{
  if (!m_table.empty())
    return label < m_table.size() ? m_table[static_cast<std::size_t>(label)] : nullptr;
  const auto it = lowerBound(label);
  return it != m_sorted.end() && it->first == label ? it->second : nullptr;
}

void HxSpfLabelIndex::remove(std::uint64_t label) noexcept
{
  if (!m_table.empty()) {
    if (label < m_table.size())
      m_table[static_cast<std::size_t>(label)] = nullptr;
    return;
  }
  const auto it = lowerBound(label);
  if (it != m_sorted.end() && it->first == label)
    it->second = nullptr;
}

void HxSpfLabelIndex::clear() noexcept
{
  std::vector<HxDbStub*>().swap(m_table);
  std::vector<Entry>().swap(m_sorted);
  std::vector<std::uint64_t>().swap(m_blockFirsts);
}

} // namespace HxDAI
