#pragma once

#include "pxm/PropertyInfo.h"

#include <cstddef>
#include <memory>
#include <variant>
#include <vector>

class ModelTreePool;

// The properties a model-tree node holds itself, in order. Most nodes of a source file's tree
// hold just one (an IFC object its "Instance"), alike in all but its value from node to node:
// given a pool, such a lone property keeps only its value beside what it shares with the
// others. A node with more, or with one that has children, takes a list of its own.
class OwnProperties
{
public:
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // The room held: a lone property kept beside its shared part counts as one.
  std::size_t capacity() const;
  // The property at that place, whole.
  PropertyInfo at(std::size_t index) const;
  // The properties in order, one after the other: a lone property kept beside its shared part
  // is put together in `single`, which must outlive the use of what is answered.
  const PropertyInfo* data(PropertyInfo& single) const;

  // With a pool, a first property without children shares all but its value with the
  // properties alike that the pool gave out before.
  void push_back(PropertyInfo property, ModelTreePool* pool = nullptr);
  void shrink_to_fit();

private:
  struct Shared
  {
    std::shared_ptr<const PropertyInfo> shape; // the property without its value
    HxRxPropertyVariant value;
  };
  std::variant<std::monostate, Shared, std::vector<PropertyInfo>> m_list;
};
