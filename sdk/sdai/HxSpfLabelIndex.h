#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class HxDbStub;

namespace HxDAI {

struct HxSpfRecordSpan;

// The instances of a file being read, by the labels the file gives them. A
// table indexed by label where labels are dense, as writers number them;
// label-sorted pairs otherwise, found through buckets of equal label ranges.
class HxSpfLabelIndex
{
public:
  // Replaces the index with the stub of each record under the record's label
  // (stubs[i] for spans[i]; labels of stubs unique, null stubs ignored),
  // without a list of pairs in between: a large file has millions.
  void assign(const std::vector<HxSpfRecordSpan>& spans, const std::vector<HxDbStub*>& stubs);
  // Inline: every reference of a file being read is found here.
  HxDbStub* find(std::uint64_t label) const noexcept
  {
    if (!m_table.empty())
      return label < m_table.size() ? m_table[static_cast<std::size_t>(label)] : nullptr;
    return findSorted(label);
  }
  void remove(std::uint64_t label) noexcept;
  void clear() noexcept;

private:
  // Whether a table up to the label top is worth its room for count labels.
  static bool tableFits(std::uint64_t top, std::size_t count) noexcept;
  // Takes entries without null stubs, the largest label being top.
  void assignSorted(std::vector<std::pair<std::uint64_t, HxDbStub*>> entries, std::uint64_t top);
  HxDbStub* findSorted(std::uint64_t label) const noexcept;
  // The first entry of m_sorted at or above label.
  std::vector<std::pair<std::uint64_t, HxDbStub*>>::iterator lowerBound(std::uint64_t label);
  std::vector<std::pair<std::uint64_t, HxDbStub*>>::const_iterator lowerBound(std::uint64_t label) const;

  std::vector<HxDbStub*> m_table;
  std::vector<std::pair<std::uint64_t, HxDbStub*>> m_sorted;
  // For each range of 2^m_bucketShift labels, the index in m_sorted of its
  // first entry at or above the range's start (one more bucket closes the
  // last). About one bucket per two entries, so that a search reads a few
  // neighbouring entries instead of halving its way through the whole array.
  std::vector<std::uint32_t> m_bucketStarts;
  unsigned m_bucketShift = 0;
};

} // namespace HxDAI
