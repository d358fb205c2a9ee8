#pragma once

#include "pxm/OwnProperties.h"
#include "pxm/PropertyInfo.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

// Properties that several nodes list alike, kept once: a property set that a thousand
// objects are defined by would otherwise be copied into each of their nodes.
using PropertyBlock = std::shared_ptr<const std::vector<PropertyInfo>>;

// Made here, in the SDK, never in an import module: the block's control block, and the code
// that frees it, must outlive the module that read the properties, as the tree does.
PropertyBlock makePropertyBlock(std::vector<PropertyInfo> properties);

// A shared block in a node's properties, after the first `ownBefore` of its own.
struct PropertyRun
{
  std::size_t ownBefore = 0;
  PropertyBlock block;
};

// The properties of a node in the order they were added: its own, with the shared blocks
// where they were put between them.
class PropertyList
{
public:
  class const_iterator
  {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = PropertyInfo;
    using difference_type = std::ptrdiff_t;
    using pointer = const PropertyInfo*;
    using reference = const PropertyInfo&;

    reference operator*() const { return *m_at; }
    pointer operator->() const { return m_at; }
    const_iterator& operator++();
    const_iterator operator++(int)
    {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& other) const { return m_at == other.m_at; }
    bool operator!=(const const_iterator& other) const { return m_at != other.m_at; }

  private:
    friend class PropertyList;
    const_iterator(const PropertyList* list, std::size_t segment);
    void settle();

    const PropertyList* m_list = nullptr;
    std::size_t m_segment = 0; // even: a stretch of the node's own, odd: a shared block
    const PropertyInfo* m_at = nullptr;
    const PropertyInfo* m_segmentEnd = nullptr;
  };

  PropertyList(const OwnProperties& own, const std::vector<PropertyRun>* runs)
      : m_ownData(own.data(m_single)), m_ownSize(own.size()), m_runs(runs)
  {}
  // Its iterators may point into it.
  PropertyList(const PropertyList&) = delete;
  PropertyList& operator=(const PropertyList&) = delete;

  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, segmentCount()); }
  std::size_t size() const;
  bool empty() const { return size() == 0; }

private:
  std::size_t runCount() const { return m_runs ? m_runs->size() : 0; }
  std::size_t segmentCount() const { return 2 * runCount() + 1; }
  // The first and one past the last property of a segment.
  std::pair<const PropertyInfo*, const PropertyInfo*> segment(std::size_t index) const;

  // The node's own property put together, when it keeps one beside its shared part.
  PropertyInfo m_single;
  const PropertyInfo* m_ownData;
  std::size_t m_ownSize;
  const std::vector<PropertyRun>* m_runs;
};
