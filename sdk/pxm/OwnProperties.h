#pragma once

#include "pxm/PropertyInfo.h"

#include <cstddef>
#include <variant>
#include <vector>

// The properties a model-tree node holds itself, in order. Most nodes of a source file's tree
// hold just one (an IFC object its "Instance"): that one is kept in place, and only a node
// with more takes a list of its own, which in a tree of a hundred thousand nodes saves as
// many allocations.
class OwnProperties
{
public:
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // The room held: the properties kept in place count as their number.
  std::size_t capacity() const;
  const PropertyInfo* data() const;
  const PropertyInfo* begin() const { return data(); }
  const PropertyInfo* end() const { return data() + size(); }
  const PropertyInfo& front() const { return *data(); }
  const PropertyInfo& operator[](std::size_t index) const { return data()[index]; }

  void push_back(PropertyInfo property);
  void shrink_to_fit();

private:
  std::variant<std::monostate, PropertyInfo, std::vector<PropertyInfo>> m_list;
};
