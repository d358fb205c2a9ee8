/*
 * Sweeps a circle along a path and returns the result as shell vertices and count-prefixed faces.
 * Each path point contributes one ring of `segments` vertices, even at radius 0, so the vertex k
 * of ring i sits at i * segments + k. The side quads and the caps are built from that arithmetic
 * alone. Adding or leaving out vertices in one ring would therefore break the faces of the rings
 * after it.
 */
#include "lumiste/geom/TubeShell.h"

#include "ge/HxGeVector3d.h"

#include <cmath>

namespace lumiste {

namespace {

// The direction of the path at point i: towards the next distinct point, or from the previous
// one at the end.
bool directionAt(const std::vector<HxGePoint3d>& path, std::size_t i, HxGeVector3d& out)
{
  // Coincident points are stepped over because their difference has no direction to normalize. The
  // comma operator stores the direction and then returns true.
  for (std::size_t j = i + 1; j < path.size(); ++j)
    if (!(path[j] - path[i]).isZeroLength())
      return out = (path[j] - path[i]).normal(), true;
  for (std::size_t j = i; j-- > 0;)
    if (!(path[i] - path[j]).isZeroLength())
      return out = (path[i] - path[j]).normal(), true;
  return false;
}

// The start cap is reversed and the end cap is not, so that both face away from the tube, as the
// side quads do.
void addCap(std::vector<std::int32_t>& faces, int first, int segments, bool reversed)
{
  faces.push_back(segments);
  for (int k = 0; k < segments; ++k)
    faces.push_back(first + (reversed ? segments - 1 - k : k));
}

} // namespace

bool makeTubeShell(const std::vector<HxGePoint3d>& path, const std::vector<double>& radii, int capping,
                   int segments, TubeShell& out)
{
  if (path.size() < 2 || radii.size() != path.size() || segments < 3)
    return false;
  HxGeVector3d first;
  if (!directionAt(path, 0, first))
    return false;
  // One frame for the whole path keeps the rings' vertices lined up along a straight tube.
  const HxGeVector3d side = first.perpVector().normal();
  // Failures before this point leave `out` untouched; a bad radius met in the loop returns after
  // earlier rings were added.
  out = TubeShell();
  for (std::size_t i = 0; i < path.size(); ++i)
  {
    // Written as a negated comparison so that NaN is refused along with negative radii.
    if (!(radii[i] >= 0.0))
      return false;
    HxGeVector3d axis;
    directionAt(path, i, axis);
    // Removing the part of `side` along the axis keeps the ring perpendicular to the path. Where
    // the path runs parallel to `side` nothing remains, and another perpendicular is taken.
    HxGeVector3d x = side - axis * side.dotProduct(axis);
    if (x.isZeroLength())
      x = axis.perpVector();
    x = x.normal();
    const HxGeVector3d y = axis.crossProduct(x);
    for (int k = 0; k < segments; ++k)
    {
      const double a = 2.0 * M_PI * k / segments;
      out.vertices.push_back(path[i] + (x * std::cos(a) + y * std::sin(a)) * radii[i]);
    }
  }
  for (std::size_t i = 0; i + 1 < path.size(); ++i)
    for (int k = 0; k < segments; ++k)
    {
      const int a = int(i) * segments + k;
      // The modulo closes the ring: with 8 segments, i = 1 and k = 7 give a = 15 and b = 8, so the
      // quad is 15, 8, 16, 23.
      const int b = int(i) * segments + (k + 1) % segments;
      out.faces.insert(out.faces.end(), {4, a, b, b + segments, a + segments});
    }
  if ((capping & 1) && radii.front() > 0.0)
    addCap(out.faces, 0, segments, true);
  if ((capping & 2) && radii.back() > 0.0)
    addCap(out.faces, int(path.size() - 1) * segments, segments, false);
  return true;
}

} // namespace lumiste
