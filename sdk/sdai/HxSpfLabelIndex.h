#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class HxDbStub;

namespace HxDAI {

// The instances of a file being read, by the labels the file gives them. A
// table indexed by label where labels are dense, as writers number them;
// label-sorted pairs searched by halves otherwise.
class HxSpfLabelIndex {
public:
  // Replaces the index with these pairs (labels unique, null stubs ignored).
  void assign(std::vector<std::pair<std::uint64_t, HxDbStub*>> entries);
  HxDbStub* find(std::uint64_t label) const noexcept;
  void remove(std::uint64_t label) noexcept;
  void clear() noexcept;

private:
  std::vector<HxDbStub*> m_table;
  std::vector<std::pair<std::uint64_t, HxDbStub*>> m_sorted;
};

}  // namespace HxDAI
