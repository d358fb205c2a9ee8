#pragma once

#include "document/DxfRecord.h"
#include "geometry/Curves.h"

#include <vector>

namespace dxfimport {

// The outline a viewport clips the model to, from the sheet's entity it names as its
// boundary (a closed polyline, circle, ellipse or spline) as the points of one closed contour
// on the sheet, without its first point repeated; empty for an entity of another kind or one
// that encloses nothing.
std::vector<Point2> viewportClipOutline(const DxfRecord& boundary, double facetResolution);

} // namespace dxfimport
