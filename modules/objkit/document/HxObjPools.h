#pragma once

#include "kit/HxError.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace ObjKit {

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

// Throws the standard out-of-range error for an index beyond a pool of poolLength entries:
// `naming` ("a face names vertex"), the index and how many there are, the placeholder at 0
// not counted.
[[noreturn]] void throwBeyondPool(const std::string& naming, unsigned index, std::size_t poolLength);

// The vertex, parameter vertex or 2D curve an OBJ index names; an index beyond them is the
// standard out-of-range error.
template <class T>
const T& entryAt(const std::vector<T>& pool, unsigned index, const char* naming)
{
  if (index >= pool.size())
    throwBeyondPool(naming, index, pool.size());
  return pool[index];
}

} // namespace ObjKit
