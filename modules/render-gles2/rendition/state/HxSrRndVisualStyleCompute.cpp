// From a resolved visual style to its render mode and render settings.
#include <algorithm>
#include <cmath>

#include "ge/HxGeContext.h"
#include "kit/HxError.h"
#include "state/HxSrRndVisualStyleManager.h"

namespace {
using Property = HxSrVisVisualStyleProperty;
using Settings = HxSrRndRenderSettings;

// Positions of properties inside a style. Positions 9 to 12 and 20 to 22 have no name here and
// appear as bare numbers in applyPasses.
enum StyleProperty : uint32_t {
  kFaceLighting = 0, kFaceQuality = 1, kFaceColorMode = 2, kFaceModifiers = 3, kFaceOpacity = 4, kFaceSpecular = 5,
  kFaceMonoColor = 6, kEdgeModel = 7, kEdgeStyles = 8, kEdgeCreaseAngle = 13, kEdgeModifiers = 14, kEdgeColor = 15,
  kEdgeOpacity = 16, kEdgeWidth = 17, kEdgeOverhang = 18, kEdgeJitter = 19, kDisplayStyles = 25, kShadowType = 27,
  kTwoDimensional = 28
};
constexpr double kPi = 3.14159265358979323846;

// Being noreturn, it lets flag() end in this call without returning a value.
[[noreturn]] void wrongType() { throw HxError(kInvalidInput); }

// Throws kInvalidInput when the position is past the end, the type is not fixed or the type
// differs, so a value is never read as the wrong type. The four readers below inherit this.
const Property& typed(const HxSrVisVisualStyle& style, uint32_t number, Property::Type type) {
  if (number >= style.numProperties()) wrongType();
  const Property& p = style.at(number);
  if (!(p.header() & Property::kTypeFixed) || p.type() != type) wrongType();
  return p;
}
int32_t intProp(const HxSrVisVisualStyle& s, uint32_t n) { return typed(s, n, Property::kInt).intValue(); }
double doubleProp(const HxSrVisVisualStyle& s, uint32_t n) { return typed(s, n, Property::kDouble).doubleValue(); }
uint32_t colorProp(const HxSrVisVisualStyle& s, uint32_t n) { return typed(s, n, Property::kColor).colorValue(); }
bool boolProp(const HxSrVisVisualStyle& s, uint32_t n) { return typed(s, n, Property::kBool).boolValue(); }
// Flags properties come as an integer or as a colour.
bool flag(const HxSrVisVisualStyle& s, uint32_t n, uint32_t bit) {
  // The checks of typed() are repeated here because two types are accepted instead of one.
  if (n >= s.numProperties()) wrongType();
  const Property& p = s.at(n);
  if (!(p.header() & Property::kTypeFixed)) wrongType();
  // The bit argument is a mask, not an index: 128 tests the eighth bit.
  if (p.type() == Property::kInt) return uint32_t(p.intValue()) & bit;
  if (p.type() == Property::kColor) return p.colorValue() & bit;
  wrongType();
}

// A style colour as an edges or faces colour: RGB (kind 255), contrast (1) or background (2).
bool styleColor(uint32_t value, uint32_t rgbSource, Settings::Color& out) {
  // An empty top byte means no kind. Whenever the result is false, out has not been written, so
  // callers must test the result before using the colour.
  if (value < 0x1000000) return false;
  switch (value >> 24) {
    case 255: out = {rgbSource, (value & 0xffffff) | 0xff000000}; return true;
    case 1: out = {Settings::kColorSourceContrast, 0xff000000}; return true;
    // For example 0x02ffffff has top byte 2 and gives the background source; its lower three bytes
    // are ignored.
    case 2: out = {Settings::kColorSourceBackground, 0xff000000}; return true;
    default: return false;
  }
}

// Mode 3 and mode 4 read the same mono colour and differ only in its source. A mono colour without
// a known kind leaves override false, as an unlisted mode does.
void applyFaces(const HxSrVisVisualStyle& style, Settings& s) {
  Settings::Color color;
  bool override = false;
  switch (intProp(style, kFaceColorMode)) {
    case 3: override = styleColor(colorProp(style, kFaceMonoColor), Settings::kColorSourceRgba, color); break;
    case 4: override = styleColor(colorProp(style, kFaceMonoColor), Settings::kColorSourceTint, color); break;
    case 5: color = {Settings::kColorSourceDesaturate, 0xff000000}; override = true; break;
    // Mode 6 is mode 2 plus option 21, hence the fallthrough.
    case 6: s.setOption(21, true); [[fallthrough]];
    case 2: color = {Settings::kColorSourceBackground, 0xff000000}; override = true; break;
    default: break;
  }
  if (override) s.setColor(Settings::kFacesColor, color);
  s.setOption(19, override);
  // The opacity property is read only when its modifier bit is set, so its type matters only then.
  // Zero or a negative opacity turns the option off and leaves the stored value alone.
  bool opacity = flag(style, kFaceModifiers, 1) && doubleProp(style, kFaceOpacity) > 0;
  s.setOption(20, opacity);
  if (opacity) s.setFloatValue(Settings::kFacesOpacity, float(doubleProp(style, kFaceOpacity)));
}

void applyShading(const HxSrVisVisualStyle& style, const HxSrVisRenderMode& mode, Settings& s) {
  if (!mode.hiddenLine && mode.shaded) {
    s.setOption(17, flag(style, kDisplayStyles, 4));
    s.setOption(18, flag(style, kDisplayStyles, 8));
    bool gooch = intProp(style, kFaceLighting) == 3;
    s.setOption(24, gooch);
    s.setOption(23, intProp(style, kFaceQuality) < 3);
    // Taken before the block for lighting 3 below may clear option 18: with option 18 on, option
    // 25 stays off even if 18 is cleared afterwards.
    s.setOption(25, !s.option(18));
    s.setOption(26, true);
    float power = 0.0f;
    if (flag(style, kFaceModifiers, 2)) {
      // Maps specular 100 to a power of 1.0, 30 to 1.7 and 0 to 2.0; the clamp keeps values
      // outside 0 to 100 within that range. Without the modifier bit the power is 0, which the
      // mapping itself cannot give.
      double amount = std::clamp((100 - doubleProp(style, kFaceSpecular)) / 100, 0.0, 1.0);
      power = 1.0f + float(amount);
    }
    s.setFloatValue(Settings::kSpecularPower, power);
    if (gooch) {
      if (s.option(18)) {
        s.setOption(17, false);
        s.setOption(18, false);
      }
      s.setOption(23, false);
    }
  }
  bool shadingMaterials = mode.hiddenLine ? (mode.edges && !mode.shaded) : mode.shaded;
  // Option 27 is only switched on here, otherwise it keeps what the render mode gave. Option 18 is
  // read after the lighting 3 block, so a style that had it cleared there qualifies.
  if (shadingMaterials && !s.option(18)) s.setOption(27, true);
}

void applyEdges(const HxSrVisVisualStyle& style, Settings& s) {
  Settings::Color color;
  // The colour is filled only when both tests pass; otherwise the edges colour and option 28 stay
  // as the render mode set them.
  if (flag(style, kEdgeModifiers, 8) && styleColor(colorProp(style, kEdgeColor), Settings::kColorSourceRgba, color)) {
    s.setColor(Settings::kEdgesColor, color);
    s.setOption(28, true);
  }
  bool opacity = flag(style, kEdgeModifiers, 128) && doubleProp(style, kEdgeOpacity) > 0;
  s.setOption(32, opacity);
  if (opacity) s.setFloatValue(Settings::kOpacityAmount, float(doubleProp(style, kEdgeOpacity)));
  // A width of zero is accepted, unlike a zero overhang or opacity. The sign test also keeps the
  // cast to unsigned from wrapping.
  bool width = flag(style, kEdgeModifiers, 4) && intProp(style, kEdgeWidth) >= 0;
  s.setOption(29, width);
  if (width) s.setIntValue(Settings::kEdgesWidth, uint32_t(intProp(style, kEdgeWidth)));
  bool crease = intProp(style, kEdgeModel) == 2 &&
                doubleProp(style, kEdgeCreaseAngle) * kPi / 180 > HxGeContext::gTol.equalPoint();
  s.setOption(33, crease);
  // The style holds the full angle in degrees, the settings take half of it in radians: 60 degrees
  // becomes about 0.5236.
  if (crease) s.setFloatValue(Settings::kCreaseAngle, float(doubleProp(style, kEdgeCreaseAngle) * 0.5 * kPi / 180));
  bool overhang = flag(style, kEdgeModifiers, 1) && intProp(style, kEdgeOverhang) > 0;
  s.setOption(35, overhang);
  if (overhang) s.setIntValue(Settings::kOverhangLength, uint32_t(intProp(style, kEdgeOverhang)));
  int32_t jitter = flag(style, kEdgeModifiers, 2) ? intProp(style, kEdgeJitter) : 0;
  s.setOption(37, jitter > 0);
  s.setOption(36, jitter > 0);
  if (jitter > 0) {
    // Jitter 1, 2 and 3 give 2, 3 and 4 repetitions with amounts 4, 6 and 8. Larger numbers keep
    // both options on but fall back to one repetition and amount 0.
    bool known = jitter <= 3;
    s.setIntValue(Settings::kRepetitionsCount, known ? uint32_t(jitter + 1) : 1u);
    s.setIntValue(Settings::kJitterAmount, known ? uint32_t(2 * jitter + 2) : 0u);
  }
}
// The silhouette or halo, hidden-line and intersection passes of faces drawn in 3D.
void applyPasses(const HxSrVisVisualStyle& style, Settings& s) {
  // These tests read options rather than the style, so they hold only after the edge model and the
  // faces have been applied. Options 1, 10, 4 and 6 are k3dFacets, kDrawOrder2d, k3dWireframes and
  // kIsolines in HxSrRndVisualStylePasses.cpp.
  const bool faces = s.option(1) && !s.option(10);
  const bool wires = s.option(4) || s.option(6);
  const bool halo = faces && flag(style, kEdgeModifiers, 16) && intProp(style, 22) > 0;
  const bool silhouettes = faces && flag(style, kEdgeStyles, 2) && intProp(style, 21) > 0;
  const bool overHidden = faces && wires && flag(style, kEdgeModifiers, 64);
  const bool obscured = faces && wires && flag(style, kEdgeStyles, 4);
  const bool intersections = faces && wires && flag(style, kEdgeStyles, 8);
  // One pass at most comes from this block: a style asking for both gets the halo.
  if (halo || silhouettes) {
    Property background;
    background.setColor(0x2ffffff, true);
    if (halo) {
      // A halo fades with its faces when their opacity is overridden; silhouettes are passed 1.0.
      double opacity = s.option(20) ? doubleProp(style, kFaceOpacity) : 1.0;
      HxSrRndVisualStyleManager::attachSilhouettesPass(s, nullptr, true, &background, intProp(style, 22), opacity,
                                                        true);
    } else {
      HxSrRndVisualStyleManager::attachSilhouettesPass(s, nullptr, false, &typed(style, 20, Property::kColor),
                                                        intProp(style, 21), 1.0, true);
    }
  }
  // Both requests share one pass, and overHidden wins: the colour and pattern arguments are then
  // ignored, though typed() and intProp() still check them.
  if (obscured || overHidden)
    HxSrRndVisualStyleManager::attachHiddenLinesPass(s, nullptr, overHidden, &typed(style, 10, Property::kColor),
                                                      intProp(style, 11));
  // Comes last because attachIntersectionsPass copies the main stencil flags, which the passes
  // above may just have set.
  if (intersections)
    HxSrRndVisualStyleManager::attachIntersectionsPass(s, nullptr, &typed(style, 9, Property::kColor),
                                                        intProp(style, 12));
}
}  // namespace

void HxSrRndVisualStyleManager::computeRenderMode(const HxSrVisVisualStyle& style, HxSrVisRenderMode& mode,
                                                  bool adjust) {
  int32_t lighting = intProp(style, kFaceLighting);
  // The two-dimensional, lighting, edge model and face quality properties are read for every
  // style, so each must have the right type even if its result is discarded below.
  mode.is3d = !boolProp(style, kTwoDimensional);
  mode.hiddenLine = lighting == 1;
  mode.edges = intProp(style, kEdgeModel) != 0;
  mode.shaded = lighting > 1;
  mode.flat = intProp(style, kFaceQuality) < 2;
  // The raw flags are now reduced to a consistent set: only the shaded case keeps the edges and
  // flat values read above.
  if (!mode.is3d)
    mode = HxSrVisRenderMode{};
  else if (mode.hiddenLine)
    mode = HxSrVisRenderMode{1, 1, 1, 0, 0};
  else if (mode.shaded)
    mode.hiddenLine = 0, mode.shaded = 1;
  else
    mode = HxSrVisRenderMode{1, 0, 0, 0, 0};
  // computeVdata stops here; the adjustments below are for callers that ask for them.
  if (!adjust) return;
  // A shaded style without edges counts as having them when it shows silhouettes of some width.
  if (mode.is3d && mode.shaded && !mode.edges && flag(style, 8, 2) && intProp(style, 21) > 0) mode.edges = 1;
  if (!mode.is3d && lighting > 0) mode = HxSrVisRenderMode{1, 1, 0, 0, 0};
}

// The style must be filled in beforehand. Later steps override the render mode's options, so their
// order matters.
void HxSrRndVisualStyleManager::computeVdata(Vdata& data) {
  const HxSrVisVisualStyle& style = data.style;
  HxSrVisRenderMode& mode = data.renderMode;
  computeRenderMode(style, mode, false);
  Settings& s = *data.settings;
  s.setReactorDefault(kRSReactorsSkip);
  // Shaded styles give 6 with edges and 4 without, less one when flat, so 5 and 3.
  int32_t renderMode = !mode.is3d ? 0 : mode.hiddenLine ? 2 : !mode.shaded ? 1 : (mode.edges ? 6 : 4) - mode.flat;
  s.setForRenderMode(renderMode, kRSReactorsSkip);
  // Option 19 still has the render mode's value here, because applyFaces sets it further down.
  s.setOption(13, s.option(1) && !s.option(10) && !s.option(19));
  switch (intProp(style, kEdgeModel)) {
    case 2: s.setOption(4, true), s.setOption(6, false); break;
    case 1: s.setOption(4, false), s.setOption(6, true); break;
    case 0: s.setOption(4, false), s.setOption(6, false); break;
    default: break;
  }
  s.setOption(11, flag(style, kDisplayStyles, 1));
  s.setOption(15, s.option(13));
  s.setOption(14, s.option(13) && intProp(style, kShadowType) > 0);
  if (intProp(style, kFaceLighting) > 0) applyFaces(style, s);
  if (mode.is3d) applyShading(style, mode, s);
  applyEdges(style, s);
  applyPasses(style, s);
}

// Called on the main settings whenever a silhouette, halo or hidden-line pass is newly created.
void HxSrRndVisualStyleManager::enableMultipassStencilBuffer(HxSrRndRenderSettings& s) {
  s.setOption(41, true);
  s.setIntValue(Settings::kStencilFlags, 348);
  s.setOption(42, true);
  s.setIntValue(Settings::kStencil3dFlags, 476);
}
