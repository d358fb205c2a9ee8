#pragma once

#include "lumiste/HxSkCollidedPair.h"
#include "lumiste/HxSkSmartPtr.h"

#include <cstddef>
#include <memory>
#include <vector>

// One side of a collision test: the colliding items of that side, in the order the
// collisions were found. The two sides of a test are read in step, item by item.
class HxSkCollidedResult
{
public:
  class Iterator
  {
  public:
    explicit Iterator(const std::vector<HxSkSubItemPath>& items) : m_items(&items) {}
    bool done() const { return m_index >= m_items->size(); }
    void step() { ++m_index; }
    const HxSkSubItemPath& item() const { return (*m_items)[m_index]; }

  private:
    const std::vector<HxSkSubItemPath>* m_items;
    std::size_t m_index = 0;
  };

  void append(const HxSkSubItemPath& item) { m_items.push_back(item); }
  std::size_t size() const { return m_items.size(); }
  Iterator newIterator() const { return Iterator(m_items); }

private:
  std::vector<HxSkSubItemPath> m_items;
};

using HxSkCollidedResultPtr = HxSkSmartPtr<HxSkCollidedResult>;

// The two sides of the pairs, each as its own result.
inline void hxSkSplitCollidedPairs(const std::vector<HxSkCollidedPair>& pairs, HxSkCollidedResultPtr& first,
                                   HxSkCollidedResultPtr& second)
{
  first = HxSkCollidedResultPtr(std::make_shared<HxSkCollidedResult>());
  second = HxSkCollidedResultPtr(std::make_shared<HxSkCollidedResult>());
  for (const HxSkCollidedPair& pair : pairs)
  {
    first->append(pair.first());
    second->append(pair.second());
  }
}
