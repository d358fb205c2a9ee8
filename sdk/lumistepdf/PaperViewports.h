#pragma once

#include "lumistepdf/ViewSnapshot.h"

#include "lumiste/HxSkViewportDesc.h"

#include <utility>
#include <vector>

namespace lumistepdf {

// The viewports of a paper view with their places, and its sibling views placed where their
// device rectangles lie on the paper view's.
std::vector<std::pair<HxSkGsViewId, HxSkViewportDesc>> placedViews(const HxSkGsView& paper);

} // namespace lumistepdf
