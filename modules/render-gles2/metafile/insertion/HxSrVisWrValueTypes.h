#pragma once
// Element types of pack-entry arrays and of the values callers hand to the writer.

#include <cstdint>

// Plain geometric values as the writer receives them (three or two doubles).
struct HxSrVisPoint3d {
  double x, y, z;
};
using HxSrVisVector3d = HxSrVisPoint3d;
struct HxSrVisPoint2d {
  double x, y;
};
using HxSrVisVector2d = HxSrVisPoint2d;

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

// A 4 x 4 matrix of doubles, row-major, applied to column vectors (translation in the
// last column), laid out as the matrices of the record stream.
struct HxSrVisMatrix3d {
  double entry[4][4];

  static HxSrVisMatrix3d identity() {
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  }
  HxSrVisMatrix3d operator*(const HxSrVisMatrix3d& o) const {
    HxSrVisMatrix3d r{};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) r.entry[i][j] += entry[i][k] * o.entry[k][j];
    return r;
  }
};
static_assert(sizeof(HxSrVisMatrix3d) == 128, "a matrix is 16 doubles");
