#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class HxDbStub;

namespace HxDAI {

// The instances of a file being read, by the labels the file gives them. A
// table indexed by label where labels are dense, as writers number them;
// label-sorted pairs searched by halves otherwise, block by block.
class HxSpfLabelIndex
{
public:
  // Replaces the index with these pairs (labels unique, null stubs ignored).
  void assign(std::vector<std::pair<std::uint64_t, HxDbStub*>> entries);
  HxDbStub* find(std::uint64_t label) const noexcept;
  void remove(std::uint64_t label) noexcept;
  void clear() noexcept;

private:
  // The first entry of m_sorted at or above label.
  std::vector<std::pair<std::uint64_t, HxDbStub*>>::iterator lowerBound(std::uint64_t label);
  std::vector<std::pair<std::uint64_t, HxDbStub*>>::const_iterator lowerBound(std::uint64_t label) const;

  std::vector<HxDbStub*> m_table;
  std::vector<std::pair<std::uint64_t, HxDbStub*>> m_sorted;
  // The first label of each block of m_sorted: small enough to stay in the
  // cache, so that a search reads one block of the large array.
  std::vector<std::uint64_t> m_blockFirsts;
};

} // namespace HxDAI
