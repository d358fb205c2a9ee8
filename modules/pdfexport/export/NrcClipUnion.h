#pragma once

#include "ge/HxGeGpc.h"
#include "gs/HxGsDCRect.h"

#include <vector>

namespace SX_PDF_2D_EXPORT {

// The union of two non-rectangular clips. Each is given as contour sizes and all their
// points in order; within one clip, overlapping contours cancel out (exclusive or), so a
// contour inside another is a hole. The result covers what either clip covers, as
// non-overlapping counter-clockwise contours on whole device units: filled by either rule
// they give the same area. The outputs may be the first clip's own arrays.
// HxError_InvalidIndex when a contour runs past its clip's points. False where the clips'
// edges cross too often, or lie side by side too many, to be united in good time (within
// one clip's budget and, when given, what is left of one the union shares with others): the
// result is then the bounding box of both.
bool unionNrcClips(const std::vector<int>& counts1, const std::vector<HxGsDCPoint>& points1,
                   const std::vector<int>& counts2, const std::vector<HxGsDCPoint>& points2,
                   std::vector<int>& outCounts, std::vector<HxGsDCPoint>& outPoints, gpc_budget* shared = nullptr);

} // namespace SX_PDF_2D_EXPORT
