/*
 * Settles a viewport's mode from the first source that applies: its own settings, its visual
 * style, then its shading switches. The result holds exactly one of `k3d` and `k2d`; `kShaded`
 * comes only with the first, `k2dSortedTransparency` only with the second.
 */
#include "HxSrRndNoGLViewportMode.h"

#include "records/HxSrRndRecords.h"
#include "state/HxSrRndRenderSettings.h"
#include "state/HxSrRndVisualStyleManager.h"
#include "transitions/HxSrRndTransitionSettings.h"

namespace {

using Mode = HxSrRndNoGLViewportMode;

// Settings draw in three dimensions unless they keep the two-dimensional draw order.
unsigned fromSettings(const HxSrRndRenderSettings& settings)
{
  unsigned mode = 0;
  if (!settings.option(HxSrRndTransitionSettings::kDrawOrder2d))
    mode |= Mode::k3d;
  if (settings.option(HxSrRndTransitionSettings::kDrawLighting))
    mode |= Mode::kShaded;
  return mode;
}

} // namespace

unsigned HxSrRndNoGLViewportMode::of(const ViewportRec& viewport, HxSrRndVisualStyleManager* styles,
                                     bool sortedTransparency)
{
  unsigned mode = 0;
  const HxSrRndRenderSettings* own = viewport.renderSettings.get();
  // Own settings flagged as taking the render mode from the viewport are passed over, as if there
  // were none.
  if (own && !(own->ownFlags() & HxSrRndRenderSettings::kRenderModeFromViewport)) {
    mode = fromSettings(*own);
  } else {
    const std::uint64_t styleId = viewport.shading.visualStyleId;
    const HxSrRndVisualStyleManager::Vdata* style =
        styles && styleId != kSrRndNoId ? styles->getVisualStyle(styleId) : nullptr;
    // A missing manager, no style id, an unknown style or one without settings all lead to the
    // switches.
    if (style && style->settings) {
      mode = fromSettings(*style->settings);
    } else {
      if (viewport.shading.flags[0])
        mode |= k3d;
      if (viewport.shading.flags[3])
        mode |= kShaded;
    }
  }
  // From here the mode is set anew, not added to: lighting with the 2D draw order gives 0x4 above,
  // but 0x2 is returned, or 0xA with sorted transparency.
  if (mode & k3d)
    return mode;
  // Flat drawing is never shaded.
  mode = k2d;
  if (sortedTransparency)
    mode |= k2dSortedTransparency;
  return mode;
}
