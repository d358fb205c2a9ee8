#pragma once

#include "ge/HxGePoint3d.h"

#include <vector>

// Curves of a drawing as the points of the polylines that show them.
namespace dxfimport {

struct Point2
{
  double x = 0.0;
  double y = 0.0;
};

// How many segments show an arc of the angle (radians): the finer the facet resolution
// (0.01 to 10, 1 by default), the more, between 4 and 512 for a whole circle. A sweep that
// is no finite number counts as a whole circle.
int arcSegments(double sweep, double facetResolution);

// An angle (radians) brought into [0, 2π); 0 for one that is no finite number. Files give
// angles of any size, and adding or taking whole turns no longer changes a large one.
double normalizedAngle(double angle);

// The counter-clockwise sweep from the start to the end angle (radians), in (0, 2π]: equal
// angles sweep a whole turn.
double counterClockwiseSweep(double start, double end);

// The points of an arc about the centre from start to end angle (radians,
// counter-clockwise when end > start), both ends included.
std::vector<Point2> arcPoints(const Point2& center, double radius, double start, double end, double facetResolution);

// An elliptic arc: centre, major axis end (relative to the centre), minor to major ratio,
// from start to end parameter.
std::vector<Point2> ellipsePoints(const Point2& center, const Point2& major, double ratio, double start, double end,
                                  double facetResolution);

// A polyline vertex with the bulge of the segment it starts (tan of a quarter of the
// included angle; negative turns clockwise) and the widths there.
struct BulgeVertex
{
  Point2 point;
  double bulge = 0.0;
  double startWidth = 0.0;
  double endWidth = 0.0;
};

// The points of a polyline's segments, arcs for bulged ones; closed adds the segment back
// to the first vertex (whose point is then repeated at the end). widths, when given,
// receives the width at each point.
std::vector<Point2> bulgePolyline(const std::vector<BulgeVertex>& vertices, bool closed, double facetResolution,
                                  std::vector<double>* widths = nullptr);

// The points of a NURBS curve of the degree (knots as the file gives them, weights empty
// for all 1), at `count` even steps of its parameter.
std::vector<HxGePoint3d> nurbsPoints(int degree, const std::vector<HxGePoint3d>& control,
                                     const std::vector<double>& weights, const std::vector<double>& knots, int count);

} // namespace dxfimport
