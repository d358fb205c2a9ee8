#include "lumiste/store/SharedRun.h"

#include "kit/HxByteHash.h"

#include <mutex>
#include <unordered_map>

namespace lumiste {
namespace {

// The blocks of one value type that runs hold, found by their values' hash. A block leaves
// the table as it goes, under the table's lock: a block found there while its last run is let
// go cannot be taken, and is gone only after the lock is released. A block is only ever let go
// outside the table's walks, so that its leaving cannot pull an entry from under a walk; the
// lock is recursive for a run made and dropped on this thread by a failing allocation.
template <class T>
class RunTable
{
public:
  struct Block
  {
    std::vector<T> values;
    std::uint64_t hash = 0;
  };

  static RunTable& instance()
  {
    // Never destroyed: blocks of scenes let go as the program ends still leave it.
    static RunTable* const table = new RunTable;
    return *table;
  }

  std::shared_ptr<const Block> take(std::vector<T>&& values)
  {
    const std::uint64_t hash = hxHashBytes(values.data(), values.size() * sizeof(T));
    // Blocks looked at are let go after the lock: the last run of one may go meanwhile, and
    // its block then leaves the table.
    std::vector<std::shared_ptr<const Block>> looked;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto [first, last] = m_blocks.equal_range(hash);
    for (auto it = first; it != last; ++it) {
      // Locked as its own type: a weak pointer converted to another type is locked and let
      // go on the way, and that could be the block's last hold.
      std::shared_ptr<const Block> held = it->second.hold.lock();
      if (!held)
        continue;
      if (held->values == values)
        return held;
      looked.push_back(std::move(held));
    }
    auto* block = new Block;
    block->values = std::move(values);
    block->hash = hash;
    std::shared_ptr<const Block> made(block, [](const Block* gone) { instance().leave(gone); });
    m_blocks.emplace(hash, Entry{block, made});
    return made;
  }

private:
  void leave(const Block* gone)
  {
    {
      std::lock_guard<std::recursive_mutex> lock(m_mutex);
      const auto [first, last] = m_blocks.equal_range(gone->hash);
      for (auto it = first; it != last; ++it)
        if (it->second.block == gone) {
          m_blocks.erase(it);
          break;
        }
    }
    delete gone;
  }

  struct Entry
  {
    const Block* block;
    std::weak_ptr<const Block> hold;
  };

  std::recursive_mutex m_mutex;
  std::unordered_multimap<std::uint64_t, Entry> m_blocks;
};

} // namespace

template <class T>
SharedRun<T>::SharedRun(std::vector<T> values)
{
  if (values.empty())
    return;
  const auto block = RunTable<T>::instance().take(std::move(values));
  m_values = std::shared_ptr<const std::vector<T>>(block, &block->values);
}

template class SharedRun<std::uint16_t>;
template class SharedRun<std::uint32_t>;

} // namespace lumiste
