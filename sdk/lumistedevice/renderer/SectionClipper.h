#pragma once

#include "vectorizer/DisplayList.h"

#include <vector>

// Cuts display batches by a view's cutting planes: what lies below a plane (against its
// normal) goes. Triangles are cut into the polygons that remain, with normals and colours
// interpolated along the cut edges; segments are shortened; points below go.
namespace lumistedevice {

DisplayBatch clippedBatch(const DisplayBatch& batch, const std::vector<HxGePlane>& planes);

// Whether two lists name the same planes (point and normal alike).
bool samePlanes(const std::vector<HxGePlane>& a, const std::vector<HxGePlane>& b);

} // namespace lumistedevice
