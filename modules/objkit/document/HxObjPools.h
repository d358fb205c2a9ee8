#pragma once

#include "kit/HxError.h"

#include <vector>

namespace ObjKit
{

// One v statement.
struct HxObjVertex
{
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 1.0;
};

// One vp statement.
struct HxObjVertexPoint
{
  double u = 0.0;
  double v = 0.0;
  double w = 1.0;
};

// The pool entry an OBJ index names; an index beyond the pool is an HxError_InvalidIndex.
template <class T>
const T& poolAt(const std::vector<T>& pool, unsigned index)
{
  if (index >= pool.size())
    throw HxError_InvalidIndex();
  return pool[index];
}

} // namespace ObjKit
