#pragma once

#include "lumiste/detail/ObjectTables.h"
#include "lumiste/store/SceneRecords.h"

#include "ge/HxGeExtents3d.h"
#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

#include <vector>

// What a geometry draws, as the parts whose box under any affine placing is the box of what it
// draws placed: its points, the arcs of its conics and the balls round its round solids. The
// box of a placed circle is not the placed box of its box: the parts are placed, then boxed.
namespace lumiste {

class SceneStore;

// An arc of a conic: centre + u cos t + v sin t for t from start to end (end >= start, no
// more than a whole turn on). u and v need not be perpendicular nor of one length: an
// ellipse's axes, or a circle's placed under an uneven scale.
struct ConicArc
{
  HxGePoint3d centre;
  HxGeVector3d u, v;
  double start = 0.0, end = 0.0;
};

// A ball round a solid the device draws within its radius of a centre.
struct Ball
{
  HxGePoint3d centre;
  double radius = 0.0;
};

// The parts of a geometry whose points alone do not bound what it draws, and the sweep of a
// curve drawn with a thickness (each part is drawn again moved along it).
struct ShapeParts
{
  std::vector<HxGePoint3d> points;
  std::vector<ConicArc> arcs;
  std::vector<Ball> balls;
  HxGeVector3d sweep;
};

// False, with nothing in `parts`, where the geometry's points each once bound what it draws
// (polylines, shells, meshes, clouds); a grid gives no parts, and sub-entities and
// sub-inserts give none of what they hold or place.
bool shapePartsOf(const GeometryRecord& geometry, const SceneStore& store, ShapeParts& parts);

// Calls sink.point(p), sink.arc(a) and sink.ball(b) for the parts of what the geometry draws,
// in its own coordinates.
template <class Sink>
void forEachDrawnPart(const GeometryRecord& geometry, const SceneStore& store, Sink& sink)
{
  ShapeParts parts;
  if (!shapePartsOf(geometry, store, parts)) {
    for (std::size_t i = 0; i < geometry.points.distinctCount(); ++i)
      sink.point(toGe(geometry.points.distinct(i)));
    return;
  }
  const bool swept = parts.sweep != HxGeVector3d();
  for (int copy = 0; copy < (swept ? 2 : 1); ++copy) {
    const HxGeVector3d shift = copy == 0 ? HxGeVector3d() : parts.sweep;
    for (const HxGePoint3d& p : parts.points)
      sink.point(p + shift);
    for (ConicArc a : parts.arcs) {
      a.centre = a.centre + shift;
      sink.arc(a);
    }
    for (Ball b : parts.balls) {
      b.centre = b.centre + shift;
      sink.ball(b);
    }
  }
}

// The boxes of a conic arc and of a ball placed by the transform (affine).
HxGeExtents3d placedArcExtents(const ConicArc& arc, const HxGeMatrix3d& placing);
HxGeExtents3d placedBallExtents(const Ball& ball, const HxGeMatrix3d& placing);
// Points along the arc at the device's spacing, for tests that look at points one by one.
std::vector<HxGePoint3d> arcPoints(const ConicArc& arc);

// A sink of parts that boxes them placed by a transform.
class PlacedBox
{
public:
  explicit PlacedBox(const HxGeMatrix3d& placing) : m_placing(placing), m_identity(placing.isIdentity()) {}

  void point(const HxGePoint3d& p) { m_box.addPoint(m_identity ? p : m_placing.transformPoint(p)); }
  void arc(const ConicArc& a) { m_box.addExt(placedArcExtents(a, m_placing)); }
  void ball(const Ball& b) { m_box.addExt(placedBallExtents(b, m_placing)); }
  void add(const HxGeExtents3d& placed) { m_box.addExt(placed); }
  const HxGeExtents3d& extents() const { return m_box; }

private:
  HxGeMatrix3d m_placing;
  bool m_identity;
  HxGeExtents3d m_box;
};

} // namespace lumiste
