#pragma once

#include <cstddef>

class TopoDS_Shape;

namespace ifcimport {

// The most triangles the solid kernel's mesher is asked for in one item. Its work grows faster
// than its triangles (a sphere of 12 m at half a millimetre takes 240,000 of them and over
// twenty seconds), so an item that would need more is cut more coarsely than its deviation.
constexpr std::size_t kMaxSolidTriangles = 50000;

// The most segments the mesher is asked for along one full circle. A plane face bounded by
// points on one circle takes it far longer than their number: 1,024 a quarter of a second,
// 8,000 twenty seconds and hundreds of megabytes, and a circle of 100 km at half a millimetre
// ran it out of memory.
constexpr double kMaxSegmentsPerCircle = 512;

// The segments a full circle of the radius is cut in at the chord deviation.
double segmentsPerCircle(double radius, double deviation);

// About how many triangles the mesher makes for the shape at that chord deviation, from each
// curved face's size.
// curved face's size; plane faces and cylinders, cut along their length once, cost little.
double estimatedTriangles(const TopoDS_Shape& shape, double deviation);

// The deviation to mesh the shape with: the given one, or a coarser one that keeps each of
// its circles within kMaxSegmentsPerCircle and the shape's estimate within the ceiling.
double deviationWithinCeiling(const TopoDS_Shape& shape, double deviation);

} // namespace ifcimport
