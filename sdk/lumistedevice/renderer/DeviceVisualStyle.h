#pragma once

#include "srvis/HxSrVisVisualStyle.h"

class HxSkVisualStyle;

namespace lumistedevice {

// A view's visual style as the render module reads it: every property it computes its settings
// from, typed. Where the style names nothing the view's render mode decides (lighting, face
// quality, edges, two dimensions); the style's edge options come over that. The faces' colour
// and opacity stay at their defaults: the vectorizer has drawn them into the geometry already.
HxSrVisVisualStyle renditionVisualStyle(const HxSkVisualStyle* style, int renderMode);

} // namespace lumistedevice
