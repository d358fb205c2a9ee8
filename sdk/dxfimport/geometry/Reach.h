#pragma once

#include "ge/HxGeExtents3d.h"

#include <limits>
#include <string>

namespace dxfimport {

// How far from the origin geometry may reach and still be framed by a view: the span of any
// two such points, widened by the margin a view leaves around it, is still a finite number.
// A file may place an entity at 1e308, and the view of a drawing that holds it and its
// mirror image would be infinitely wide.
constexpr double kFarthestReach = std::numeric_limits<double>::max() / 4;

// How far the box reaches from the origin along any axis; 0 for an empty box.
double reachOf(const HxGeExtents3d& box);
// How far the point lies from the origin along any axis; infinity for one that is no point.
double reachOf(const HxGePoint3d& point);
// True when the value lies within kFarthestReach of 0 (false for one that is no number).
bool withinReach(double value);
// Why an entity of the reach is left out, as the report tells it.
std::string beyondReachText(double reach);

} // namespace dxfimport
