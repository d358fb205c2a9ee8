#pragma once
// Element types of pack-entry arrays. Points, vectors and matrices are the geometry
// library's own.

#include <cstdint>

#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector2d.h"
#include "ge/HxGeVector3d.h"

// N single-precision floats: the float form of a point, vector, coordinate or colour.
template <int N>
struct FltDataType {
  float v[N];
};

// u and v of one texture coordinate.
struct HxSrVisWrTextureCoord {
  double u, v;
};

// One element of a marker array: marker, the position from which it applies, a zero word.
template <class M>
struct HxSrVisMarkBase {
  M marker;
  uint32_t position;
  uint32_t reserved;
};
using HxSrVisMarker = HxSrVisMarkBase<unsigned long>;
static_assert(sizeof(HxSrVisMarker) == 16, "marker entries are 16 bytes");
