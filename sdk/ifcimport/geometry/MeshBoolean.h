#pragma once

#include "geometry/MeshTypes.h"

#include <stdexcept>

namespace ifcimport {

enum class BooleanOp
{
  Union,
  Intersection,
  Difference
};

// A boolean that cannot be computed within the kernel's limits.
class BooleanError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// Booleans of closed triangle meshes through binary space partitioning trees. Operands
// whose boxes do not meet are answered without splitting anything.
Mesh booleanOf(const Mesh& a, const Mesh& b, BooleanOp op);

} // namespace ifcimport
