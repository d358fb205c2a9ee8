// Default lights, ambient light and render-mode switches of a view.
#include "renderer/DeviceLighting.h"

#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"

#include <algorithm>
#include <cstring>

namespace lumistedevice {
namespace {

enum LightingType
{
  kOneLight = 0,
  kTwoLights = 1,
  kBackLight = 2,
  kUserDefined = 3
};

// Eye coordinates: x to the right, y up, z towards the viewer; a direction is where the
// light travels. The key light comes from above the viewer's left shoulder, high enough that
// the roofs, slabs and terrain a view from above looks down on are lit at least as well as
// the walls beside them. The fill light comes from in front and a little below, so that a
// face seen square on stays light; the key light's slant from the left gives the faces a view
// from above shows (top, left, right) each a shade of their own.
const HxGeVector3d kKeyLight(0.4, -0.8, -0.45);
const HxGeVector3d kFillLight(0.0, 0.5, -0.87);
const HxGeVector3d kBackLightDirection(-0.2, 0.4, 1.0);

// The share of the view's intensity each light shines with. At intensity 1 and the default
// ambient, no face, however it turns, is lit to white: a white wall stays apart from a white
// background (at most about 0.2 + 0.7 of full light).
constexpr double kSingleShare = 0.7;
constexpr double kKeyShare = 0.6;
constexpr double kSecondShare = 0.4;

HxSkRGBColor rgbOf(const HxSkColorDef& color, const HxSkGsDevice& device, HxSkRGBColor fallback)
{
  switch (color.getType()) {
  case HxSkColorDef::kColor: return color.getColor();
  case HxSkColorDef::kIndexed: return device.getPaletteColor(std::uint8_t(color.getColorIndex()));
  default: return fallback;
  }
}

HxSrVisLightDef distantLight(const HxGeVector3d& direction, const HxSkRGBColor& color, double strength, bool on)
{
  HxSrVisLightDef light;
  light.type = HxSrVisLightDef::kDistant;
  light.direction = direction.length() > 1e-12 ? direction.normal() : HxGeVector3d(0, 0, -1);
  const std::uint8_t channels[3] = {color.red, color.green, color.blue};
  for (int i = 0; i < 3; ++i)
    light.values[HxSrVisLightDef::kRed + i] = float(std::max(0.0, channels[i] / 255.0 * strength));
  light.values[HxSrVisLightDef::kConstantAttenuation] = 1.0f;
  light.flags = on ? HxSrVisLightDef::kOn : 0;
  return light;
}

} // namespace

std::vector<HxSrVisLightDef> defaultLights(const HxSkGsView& view, const HxSkGsDevice& device)
{
  const bool on = view.isDefaultLightingEnabled();
  const HxSkRGBColor color = rgbOf(view.getLightColor(), device, HxSkRGBColor{255, 255, 255});
  const double intensity = view.getLightIntensity();
  std::vector<HxSrVisLightDef> lights;
  switch (view.getDefaultLightingType()) {
  case kUserDefined:
    lights.push_back(distantLight(view.getLightDirection(), color, intensity * kSingleShare, on));
    break;
  case kTwoLights:
    lights.push_back(distantLight(kKeyLight, color, intensity * kKeyShare, on));
    lights.push_back(distantLight(kFillLight, color, intensity * kSecondShare, on));
    break;
  case kBackLight:
    lights.push_back(distantLight(kKeyLight, color, intensity * kKeyShare, on));
    lights.push_back(distantLight(kBackLightDirection, color, intensity * kSecondShare, on));
    break;
  default: lights.push_back(distantLight(kKeyLight, color, intensity * kSingleShare, on)); break;
  }
  return lights;
}

std::array<float, 4> ambientLight(const HxSkGsView& view, const HxSkGsDevice& device)
{
  const HxSkRGBColor c = rgbOf(view.getAmbientLightColor(), device, HxSkRGBColor{});
  return {c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, 1.0f};
}

HxSrVisViewportShadingDef shadingDef(int renderMode, std::uint32_t background)
{
  // Switches 0 to 4 of the modes 0 to 6: drawn in 3D, hidden line, with edges, shaded, flat.
  static const std::uint8_t kSwitches[7][5] = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 1, 0, 0}, {1, 0, 0, 1, 1},
                                               {1, 0, 0, 1, 0}, {1, 0, 1, 1, 1}, {1, 0, 1, 1, 0}};
  HxSrVisViewportShadingDef def;
  def.programId = ~std::uint64_t(0);
  def.visualStyleId = ~std::uint64_t(0);
  if (renderMode >= 0 && renderMode <= 6)
    std::copy(kSwitches[renderMode], kSwitches[renderMode] + 5, def.flags);
  def.mode = std::int32_t(background & 0xFFFFFF);
  return def;
}

bool sameLight(const HxSrVisLightDef& a, const HxSrVisLightDef& b)
{
  return a.type == b.type && a.position == b.position && a.direction == b.direction &&
         std::memcmp(a.values, b.values, sizeof a.values) == 0 &&
         std::memcmp(a.parameters, b.parameters, sizeof a.parameters) == 0 && a.flags == b.flags;
}

bool sameLights(const std::vector<HxSrVisLightDef>& a, const std::vector<HxSrVisLightDef>& b)
{
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameLight);
}

} // namespace lumistedevice
