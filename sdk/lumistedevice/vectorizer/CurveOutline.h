#pragma once

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "vectorizer/DisplayList.h"

#include <vector>

// The points along arcs and ellipses, as the device draws them: a polyline through the points
// in order, and for the filled ones the area it closes.
namespace lumistedevice {

// Segments of a whole turn; a part of a turn takes its share, at least one.
constexpr int kCurveSegmentsPerTurn = 64;

// The arc from start through middle to end. Three points on one line make no arc: the answer
// is then the two outer points, the chord.
std::vector<HxGePoint3d> threePointArc(const HxGePoint3d& start, const HxGePoint3d& middle, const HxGePoint3d& end,
                                       HxGePoint3d& center);
// The ellipse between two parameters in radians, 0 at the major point and a quarter turn at
// the minor point; from 0 to a whole turn for a whole ellipse (its first point repeated last).
std::vector<HxGePoint3d> ellipticArc(const HxGePoint3d& center, const HxGePoint3d& majorPoint,
                                     const HxGePoint3d& minorPoint, double start, double end);

// A curve with a thickness: the lines of the batches from first on are swept by the
// extrusion. Their copy at its far end and lines along it (at every vertex, or only at the
// curve's two ends) join the lines; with faces, the band the sweep makes becomes triangles
// lit by its normals in the lines' colours.
void extrudeCurve(const HxGeVector3d& extrusion, bool alongAtEveryVertex, bool faces,
                  std::vector<DisplayBatch>& batches, std::size_t first);

} // namespace lumistedevice
