#pragma once

#include <cstdint>

struct ViewportRec;
class HxSrRndVisualStyleManager;

// How a viewport draws, as far as the screen-space effects care: in three dimensions or in
// two, shaded or not, and for a two-dimensional viewport whether the scene graph orders its
// transparent geometry.
struct HxSrRndNoGLViewportMode
{
  enum Bits : unsigned { k3d = 0x1, k2d = 0x2, kShaded = 0x4, k2dSortedTransparency = 0x8 };

  // The mode from the viewport's own render settings when they override its render mode, else
  // from its visual style (`styles`: the rendition's styles while it uses them, else null), else
  // from its shading switches. `sortedTransparency`: the scene graph keeps the viewport's data
  // and orders its transparency.
  static unsigned of(const ViewportRec& viewport, HxSrRndVisualStyleManager* styles, bool sortedTransparency);
};
