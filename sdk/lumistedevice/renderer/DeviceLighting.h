#pragma once

#include "srvis/HxSrVisLightDef.h"
#include "srvis/HxSrVisViewDefs.h"

#include <array>
#include <vector>

class HxSkGsDevice;
class HxSkGsView;

// What a view's lighting and render mode become for the rendition: its default lights, its
// ambient light and the shading switches of its render mode.
namespace lumistedevice {

// The default lights of the view's lighting type, in eye coordinates (they follow the
// camera): "OneLight" a key light from over the viewer's left shoulder, "TwoLights" the key
// light and a fill light from the right, "BackLight" the key light and a light from behind
// the model, "UserDefined" one light along the view's own direction. They shine in the
// view's light colour and share its intensity so that a face lit head-on by them stays below
// full white; with default lighting off they are sent switched off, so that the scene's
// lights or the ambient alone light the view.
std::vector<HxSrVisLightDef> defaultLights(const HxSkGsView& view, const HxSkGsDevice& device);

// The view's ambient colour, red, green, blue and 1.
std::array<float, 4> ambientLight(const HxSkGsView& view, const HxSkGsDevice& device);

// The shading switches of a render mode (0 to 6) and the viewport's background colour.
HxSrVisViewportShadingDef shadingDef(int renderMode, std::uint32_t background);

bool sameLight(const HxSrVisLightDef& a, const HxSrVisLightDef& b);
bool sameLights(const std::vector<HxSrVisLightDef>& a, const std::vector<HxSrVisLightDef>& b);

} // namespace lumistedevice
