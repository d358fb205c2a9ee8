#pragma once

#include "geometry/Triangulator.h"

#include <vector>

namespace dxfimport {

// One line family of a hatch pattern: lines at the angle (radians) through the base
// point, repeated by the offset, drawn with the dashes (negative lengths are gaps; none
// draws solid lines).
struct PatternLine
{
  double angle = 0.0;
  Point2 base;
  Point2 offset;
  std::vector<double> dashes;
};

struct Segment2
{
  Point2 from, to;
};

// The pattern's line segments inside the loops (even-odd rule). Stops and answers false
// when the pattern would take more than `limit` segments, as a pattern scaled far too fine
// for its area would.
bool patternSegments(const std::vector<PatternLine>& pattern, const std::vector<Loop>& loops, std::size_t limit,
                     std::vector<Segment2>& out);

} // namespace dxfimport
