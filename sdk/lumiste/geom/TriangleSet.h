#pragma once

#include "lumiste/store/SceneRecords.h"

#include <vector>

namespace lumiste {

struct Triangle
{
  Vec3 a, b, c;
};

// The triangles of a shell (faces fanned from their first vertex; negative counts, holes, are
// skipped), of a mesh (each grid cell split in two) or of a progressive mesh's full shell.
// Other geometry types have none.
std::vector<Triangle> trianglesOf(const GeometryRecord& geometry);

// Small vector helpers shared by the snapping and collision code.
inline Vec3 sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 scale(const Vec3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double distanceSquared(const Vec3& a, const Vec3& b) { const Vec3 d = sub(a, b); return dot(d, d); }

} // namespace lumiste
