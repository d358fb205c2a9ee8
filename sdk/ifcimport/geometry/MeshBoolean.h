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

// Which polygons go through the partitioning trees: only those near the other operand's
// surface, the others judged whole by where they lie; or all of them, tree against tree.
enum class BooleanScope
{
  NearSurface,
  Everything
};

// Booleans of closed triangle meshes through binary space partitioning trees. Operands
// whose boxes do not meet are answered without splitting anything.
Mesh booleanOf(const Mesh& a, const Mesh& b, BooleanOp op, BooleanScope scope = BooleanScope::NearSurface);

} // namespace ifcimport
