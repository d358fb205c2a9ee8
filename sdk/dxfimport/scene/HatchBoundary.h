#pragma once

#include "document/DxfRecord.h"
#include "geometry/HatchPattern.h"
#include "geometry/Triangulator.h"

#include <string>
#include <vector>

namespace dxfimport {

// What a HATCH entity holds: its boundary loops as points in its object coordinates, and
// how it is filled.
struct HatchBoundary
{
  std::vector<Loop> loops;
  bool solid = false;
  std::string patternName;
  std::vector<PatternLine> pattern;
  double elevation = 0.0;
};

// Reads the boundary paths (polyline paths and edge paths of lines, arcs, ellipses and
// splines) and the pattern definition lines, in the order the groups come.
HatchBoundary readHatch(const DxfRecord& record, double facetResolution);

} // namespace dxfimport
