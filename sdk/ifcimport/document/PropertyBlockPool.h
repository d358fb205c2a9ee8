#pragma once

#include "pxm/PropertyList.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace ifcimport {

// Property blocks kept once per content: the property sets of a file often repeat row for row
// (the same common set on every wall of a type, a model placed again as a copy of itself), and
// each distinct list of rows needs only one block that all the nodes showing it share.
class PropertyBlockPool
{
public:
  // The block that holds exactly these rows, made when no earlier one does.
  PropertyBlock shared(std::vector<PropertyInfo> properties);
  // How many distinct blocks were made.
  std::size_t size() const { return m_size; }

private:
  std::unordered_map<std::size_t, std::vector<PropertyBlock>> m_blocks; // by hash of the rows
  std::size_t m_size = 0;
};

// Whether two rows show alike on a property page: the same names, section, unit, weight and
// value (numbers to the bit), with alike child rows in order.
bool sameProperty(const PropertyInfo& a, const PropertyInfo& b);

} // namespace ifcimport
