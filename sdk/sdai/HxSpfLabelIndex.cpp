/*
 * Maps record labels to stubs in one of two forms, and whether m_table is empty tells every lookup
 * and removal which one is in use. assign first clears the old index, then fills the table if
 * tableFits accepts the largest label, or else hands pairs to assignSorted. There, bucket starts
 * are built over the sorted pairs, and lowerBound searches just one bucket for findSorted and
 * remove.
 */
#include "sdai/HxSpfLabelIndex.h"

#include <algorithm>

#include "sdai/HxSpfRecordScanner.h"

namespace HxDAI {

namespace {

using Entry = std::pair<std::uint64_t, HxDbStub*>;

bool byLabel(const Entry& entry, std::uint64_t label)
{
  return entry.first < label;
}

} // namespace

bool HxSpfLabelIndex::tableFits(std::uint64_t top, std::size_t count) noexcept
{
  // A table costs a pointer per label up to the largest: worth it while at
  // least one label in four is used.
  return top <= 4 * std::uint64_t(count) + 1024;
}

void HxSpfLabelIndex::assign(const std::vector<HxSpfRecordSpan>& spans, const std::vector<HxDbStub*>& stubs)
{
  clear();
  const std::size_t records = std::min(spans.size(), stubs.size());
  std::uint64_t top = 0;
  std::size_t count = 0;
  // Records without a stub don't count towards top, so a dropped record with a huge label cannot
  // rule out the table.
  for (std::size_t i = 0; i < records; ++i) {
    if (stubs[i]) {
      top = std::max(top, spans[i].label);
      ++count;
    }
  }
  if (tableFits(top, count)) {
    // Even with no stubs the table gets one null slot, so it is not empty and find stays on the
    // table path.
    m_table.assign(static_cast<std::size_t>(top) + 1, nullptr);
    for (std::size_t i = 0; i < records; ++i)
      if (stubs[i])
        m_table[static_cast<std::size_t>(spans[i].label)] = stubs[i];
    return;
  }
  std::vector<Entry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < records; ++i)
    if (stubs[i])
      entries.emplace_back(spans[i].label, stubs[i]);
  assignSorted(std::move(entries), top);
}

void HxSpfLabelIndex::assignSorted(std::vector<Entry> entries, std::uint64_t top)
{
  if (!std::is_sorted(entries.begin(), entries.end())) // files mostly give their labels in order
    std::sort(entries.begin(), entries.end());
  m_sorted = std::move(entries);
  // Bucket indices are 32 bits: a model of four billion instances does not fit in memory anyway.
  const std::uint64_t wanted = std::max<std::uint64_t>(m_sorted.size() / 2, 1);
  m_bucketShift = 0;
  // With 1000 entries and a top of 1000000, wanted is 500: a shift of 10 still gives 976, 11 gives
  // 488, hence 489 buckets.
  while (m_bucketShift < 63 && (top >> m_bucketShift) >= wanted)
    ++m_bucketShift;
  const std::size_t buckets = static_cast<std::size_t>(top >> m_bucketShift) + 1;
  m_bucketStarts.assign(buckets + 1, 0);
  // Each count goes one slot past its bucket, so that the running sum below leaves in slot b the
  // number of entries before bucket b, which is where it starts.
  for (const Entry& entry : m_sorted)
    ++m_bucketStarts[static_cast<std::size_t>(entry.first >> m_bucketShift) + 1];
  for (std::size_t b = 1; b <= buckets; ++b)
    m_bucketStarts[b] += m_bucketStarts[b - 1];
}

std::vector<Entry>::iterator HxSpfLabelIndex::lowerBound(std::uint64_t label)
{
  const auto self = static_cast<const HxSpfLabelIndex*>(this)->lowerBound(label);
  return m_sorted.begin() + (self - m_sorted.cbegin());
}

std::vector<Entry>::const_iterator HxSpfLabelIndex::lowerBound(std::uint64_t label) const
{
  // Labels above the last bucket's range are above every entry.
  const std::uint64_t bucket = label >> m_bucketShift;
  if (bucket + 1 >= m_bucketStarts.size())
    return m_sorted.end();
  const auto begin = m_sorted.begin() + static_cast<std::ptrdiff_t>(m_bucketStarts[bucket]);
  const auto end = m_sorted.begin() + static_cast<std::ptrdiff_t>(m_bucketStarts[bucket + 1]);
  return std::lower_bound(begin, end, label, byLabel);
}

HxDbStub* HxSpfLabelIndex::findSorted(std::uint64_t label) const noexcept
{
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
  // The pair stays with a null stub, as erasing it would shift the entries that the later bucket
  // starts point to.
  const auto it = lowerBound(label);
  if (it != m_sorted.end() && it->first == label)
    it->second = nullptr;
}

void HxSpfLabelIndex::clear() noexcept
{
  // Swapping with a temporary frees the storage, which vector::clear would keep.
  std::vector<HxDbStub*>().swap(m_table);
  std::vector<Entry>().swap(m_sorted);
  std::vector<std::uint32_t>().swap(m_bucketStarts);
  m_bucketShift = 0;
}

} // namespace HxDAI
