#pragma once

#include <cstddef>

class TopoDS_Shape;

namespace ifcimport {

// The most triangles the solid kernel's mesher is asked for in one item. Its work grows faster
// than its triangles (a sphere of 12 m at half a millimetre takes 240,000 of them and over
// twenty seconds), so an item that would need more is cut more coarsely than its deviation.
constexpr std::size_t kMaxSolidTriangles = 50000;

// About how many triangles the mesher makes for the shape at that chord deviation, from each
// curved face's size.
// curved face's size; plane faces and cylinders, cut along their length once, cost little.
double estimatedTriangles(const TopoDS_Shape& shape, double deviation);

// The deviation to mesh the shape with: the given one, or a coarser one that keeps the
// shape's estimate within the ceiling.
double deviationWithinCeiling(const TopoDS_Shape& shape, double deviation);

} // namespace ifcimport
