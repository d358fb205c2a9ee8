#pragma once

#include "lumistepdf/ViewSnapshot.h"

#include "lumiste/HxSkViewportDesc.h"

#include <utility>
#include <vector>

namespace lumistepdf {

// The viewports of a paper view with their places, and its sibling views placed where their
// device rectangles lie on the paper view's.
std::vector<std::pair<HxSkGsViewId, HxSkViewportDesc>> placedViews(const HxSkGsView& paper);

// The camera a view draws with when nothing reframes it.
ViewCamera viewCamera(const HxSkGsView& view);

// Draws each viewport view embedded in a paper view over the page image already drawn
// through the paper camera: every viewport through its own view's camera, at its place on
// the page and cut to its clip outline (its rectangle when it has none). Sibling views are
// drawn where their device rectangles lie on the paper view's.
HxSkResult drawPaperViewports(const HxSkGsView& paper, const ViewCamera& paperCamera, std::uint32_t background,
                              ViewImage& page);

} // namespace lumistepdf
