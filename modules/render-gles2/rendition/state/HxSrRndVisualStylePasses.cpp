// The extra passes visual styles and highlighting styles chain to their settings:
// silhouettes and halos, hidden lines, intersections.
#include <algorithm>

#include "state/HxSrRndVisualStyleManager.h"

namespace {
using Settings = HxSrRndRenderSettings;
using Property = HxSrVisVisualStyleProperty;

// Option indices of the render settings, the same ones HxSrRndVisualStyleCompute.cpp writes as
// plain numbers.
enum Option : uint32_t {
  k3dFacets = 1, k2dFacets = 2, kRasterImages = 3, k3dWireframes = 4, k2dWireframes = 5, kIsolines = 6,
  kIntersectionGeometry = 7, kSilhouettes = 8, kDisableByDefault = 9, kDrawOrder2d = 10, kDrawLighting = 13,
  kDrawAntiAliasing = 16, kDrawMaterials = 17, kFacesColorOverride = 19, kOpacityOverride = 20,
  kEdgesColorOverride = 28, kWidthOverride = 29, kLinetypeOverride = 30, kLinestyleOverride = 31,
  kEdgesOpacity = 32, kCreaseAngleFilter = 33, k3dCreaseFilter = 34, kEdgesOverhang = 35, kEdgesMultipass = 36,
  kEdgesJitter = 37, kDrawFX = 38, kDisableColorOut = 39, kStencilTest = 41, kStencil3dTest = 42, kDepthTest = 43,
  kGeometryOverlap = 45, kSkipImageTextures = 46
};

// Pass ids in use are 1 for silhouettes, 2 for a halo, 3 for the pass run after a halo, 4 for
// hidden lines and 5 for intersections.
Settings::Ptr newPass(uint16_t passId) {
  auto pass = std::make_shared<Settings>(7, kRSReactorsSkip);
  pass->setPassId(passId);
  pass->setOption(kDrawFX, false);
  return pass;
}

// A colour property as an edges colour: RGB (kind 255), contrast (1) or background (2).
void applyColor(Settings& pass, const Property* color) {
  // A missing colour, another type or an unknown kind leaves the pass as it was, without an error,
  // so whatever colour the caller set before stays in force.
  if (!color || color->type() != Property::kColor) return;
  uint32_t value = color->colorValue();
  if (value < 0x1000000) return;
  Settings::Color edges;
  switch (value >> 24) {
    case 255: edges = {Settings::kColorSourceRgba, (value & 0xffffff) | 0xff000000}; break;
    case 1: edges = {Settings::kColorSourceContrast, 0xff000000}; break;
    case 2: edges = {Settings::kColorSourceBackground, 0xff000000}; break;
    default: return;
  }
  pass.setColor(Settings::kEdgesColor, edges);
  pass.setOption(kEdgesColorOverride, true);
}

void applyLinePattern(Settings& pass, int32_t pattern) {
  static const uint32_t kLinetypes[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 16};
  // Patterns 2 to 11 index the table from 0: pattern 2 gives linetype 1 and pattern 11 gives 16.
  // Others set no override.
  if (pattern < 2 || pattern > 11) return;
  pass.setOption(kLinetypeOverride, true);
  pass.setIntValue(Settings::kEdgesLinetype, kLinetypes[pattern - 2]);
}

// Copies the off state as well, which matters for a reused pass that had the option on.
void copyOption(Settings& to, const Settings& from, uint32_t option) { to.setOption(option, from.option(option)); }

// The value is copied even when the option is off.
void copyValue(Settings& to, const Settings& from, uint32_t option, uint32_t intSlot) {
  copyOption(to, from, option);
  to.setIntValue(intSlot, from.intValue(intSlot));
}

// Kit colours keep blue in the low byte; render colours red.
uint32_t renderColor(uint32_t kitColor) {
  // Swaps the lowest and third bytes and keeps the other two: 0xff112233 becomes 0xff332211.
  return (kitColor & 0xff00ff00u) | ((kitColor & 0xff) << 16) | ((kitColor >> 16) & 0xff);
}
}  // namespace

Settings::Ptr HxSrRndVisualStyleManager::attachSilhouettesPass(Settings& main, Settings::Ptr pass, bool halo,
                                                                const Property* color, int32_t width,
                                                                double opacity, bool last) {
  // A pass handed in is updated in place and returned; only a pass created here is chained to the
  // main settings and changes them.
  const bool created = !pass;
  if (created) pass = newPass(halo ? 2 : 1);
  Settings& p = *pass;
  // Set again because a pass handed in has not gone through newPass with this id.
  p.setPassId(halo ? 2 : 1);
  p.setOption(kDrawFX, false);
  p.setOption(k3dWireframes, true);
  p.setOption(kDisableByDefault, true);
  p.setIntValue(Settings::kMetafilesFilter, 129);
  p.setOption(kStencilTest, true);
  p.setIntValue(Settings::kStencilFlags, halo ? 1304 : 280);
  if (!halo) {
    p.setOption(kStencil3dTest, true);
    p.setIntValue(Settings::kStencil3dFlags, 1304);
  }
  p.setOption(kDepthTest, true);
  // A pass that is not the last differs only by the added bit 16.
  p.setIntValue(Settings::kDepthFlags, last ? 2 : 18);
  p.setOption(kCreaseAngleFilter, true);
  p.setIntValue(Settings::kCreaseFilter, halo ? 41 : 1);
  if (!halo) {
    p.setOption(k3dCreaseFilter, true);
    p.setIntValue(Settings::kCreaseFilter3d, 41);
  }
  // The main edges colour is the starting point; applyColor replaces it only when the property
  // holds a usable colour.
  p.setColor(Settings::kEdgesColor, main.color(Settings::kEdgesColor));
  copyOption(p, main, kEdgesColorOverride);
  applyColor(p, color);
  // An opacity of 1 or more writes nothing, so a reused pass keeps the opacity it had.
  if (opacity < 1.0) {
    p.setOption(kEdgesOpacity, true);
    p.setFloatValue(Settings::kOpacityAmount, float(opacity));
  }
  p.setOption(kWidthOverride, true);
  // The pass id doubles as a factor: width 3 gives 3 for silhouettes and 6 for a halo.
  p.setIntValue(Settings::kEdgesWidth, uint32_t(p.passId() * width));
  p.setOption(kLinestyleOverride, true);
  // Reads the option back from the pass rather than the argument, so an opacity kept from earlier
  // counts too.
  p.setIntValue(Settings::kEdgesLinestyle, p.option(kEdgesOpacity) ? 258 : 514);
  if (!created) return pass;
  enableMultipassStencilBuffer(main);
  // computeHighlightingStyleSettings looks at this option to decide whether to search for an
  // existing halo pass.
  main.setOption(kSilhouettes, true);
  if (!halo) {
    // Silhouettes are chained by list, a halo by object.
    main.setLastPass(Settings::kMultiPassByList, pass, kRSReactorsSkip);
    return pass;
  }
  // A halo needs a further pass, hung on the halo pass itself and not on the main settings. It
  // writes stencil state with colour output disabled.
  Settings::Ptr onPop = newPass(3);
  onPop->setOption(kDrawOrder2d, true);
  onPop->setOption(kDisableColorOut, true);
  onPop->setOption(kStencilTest, true);
  onPop->setIntValue(Settings::kStencilFlags, 276);
  if (p.nextPass(Settings::kMultiPassFXOnPop) != onPop) p.setNextPass(Settings::kMultiPassFXOnPop, onPop, kRSReactorsSkip);
  main.setLastPass(Settings::kMultiPassByObject, pass, kRSReactorsSkip);
  return pass;
}

Settings::Ptr HxSrRndVisualStyleManager::attachHiddenLinesPass(Settings& main, Settings::Ptr pass, bool overHidden,
                                                                const Property* color, int32_t linePattern) {
  const bool created = !pass;
  if (created) pass = newPass(4);
  Settings& p = *pass;
  p.setPassId(4);
  p.setOption(kDrawFX, false);
  p.setOption(kDrawAntiAliasing, true);
  // The pass shows the same kinds of edges as the main settings, so these options must be final
  // before it is attached.
  copyOption(p, main, k3dWireframes);
  copyOption(p, main, kIsolines);
  p.setOption(kDisableByDefault, true);
  p.setIntValue(Settings::kMetafilesFilter, 129);
  p.setOption(kStencilTest, true);
  p.setIntValue(Settings::kStencilFlags, 2448);
  p.setOption(kDepthTest, true);
  p.setIntValue(Settings::kDepthFlags, 21);
  // Lines over hidden parts look like the main edges in colour, opacity and width, and the colour
  // and pattern arguments go unused. Obscured lines take those two from the arguments instead.
  if (overHidden) {
    p.setColor(Settings::kEdgesColor, main.color(Settings::kEdgesColor));
    copyOption(p, main, kEdgesColorOverride);
    copyOption(p, main, kEdgesOpacity);
    p.setFloatValue(Settings::kOpacityAmount, main.floatValue(Settings::kOpacityAmount));
    copyValue(p, main, kWidthOverride, Settings::kEdgesWidth);
  } else {
    applyColor(p, color);
    applyLinePattern(p, linePattern);
  }
  // Crease angle, overhang, repetitions and jitter follow the main settings in both cases, so
  // hidden and visible parts of an edge are shaped alike.
  copyOption(p, main, kCreaseAngleFilter);
  p.setFloatValue(Settings::kCreaseAngle, main.floatValue(Settings::kCreaseAngle));
  copyValue(p, main, kEdgesOverhang, Settings::kOverhangLength);
  copyValue(p, main, kEdgesMultipass, Settings::kRepetitionsCount);
  copyValue(p, main, kEdgesJitter, Settings::kJitterAmount);
  if (created) {
    // The stencil setup on the main settings accompanies the chaining, so a caller passing its own
    // pass must see to both.
    enableMultipassStencilBuffer(main);
    main.setLastPass(Settings::kMultiPassByList, pass, kRSReactorsSkip);
  }
  return pass;
}

Settings::Ptr HxSrRndVisualStyleManager::attachIntersectionsPass(Settings& main, Settings::Ptr pass,
                                                                  const Property* color, int32_t linePattern) {
  const bool created = !pass;
  if (created) pass = newPass(5);
  Settings& p = *pass;
  p.setPassId(5);
  p.setOption(kDrawFX, false);
  p.setOption(kDrawAntiAliasing, true);
  p.setOption(kIntersectionGeometry, true);
  p.setIntValue(Settings::kMetafilesFilter, 129);
  // Follows the main stencil state instead of enabling it, so passes that change that state have
  // to be attached earlier.
  if (main.option(kStencilTest)) {
    p.setOption(kStencilTest, true);
    p.setIntValue(Settings::kStencilFlags, main.intValue(Settings::kStencilFlags));
  }
  applyColor(p, color);
  applyLinePattern(p, linePattern);
  p.setOption(kEdgesOpacity, true);
  p.setFloatValue(Settings::kOpacityAmount, -1.0f);
  // Intersections have their own chain kind, and unlike the other two passes leave the main
  // options untouched.
  if (created) main.setLastPass(Settings::kMultiPassIntersections, pass, kRSReactorsSkip);
  return pass;
}

Settings::Ptr HxSrRndVisualStyleManager::computeHighlightingStyleSettings(const Settings& current,
                                                                          const HxSrVisSelectionStyle::SubStyle& h,
                                                                          uint32_t passFlags) {
  // Works on a copy, so the options and values set below do not land in the settings in force.
  auto result = std::make_shared<Settings>(current);
  Settings& r = *result;
  r.setReactorDefault(kRSReactorsSkip);
  // With this flag set, only the edge mode choices below still apply; wireframes in 2D, face
  // colours, line colours and the overlap option are skipped.
  const bool unhighlightedLines = passFlags & 0x2;
  if (h.lineFlags & 0x1) {
    if (!unhighlightedLines) r.setOption(k2dWireframes, true);
    if (!r.option(kDrawOrder2d)) {
      // Bit 0x10 wins when both edge mode bits are set.
      int edgeMode = (h.lineFlags & 0x10) ? 1 : (h.lineFlags & 0x20) ? 2 : 0;
      if (edgeMode == 1) r.setOption(kIsolines, true);
      if (edgeMode == 2) {
        r.setOption(kIsolines, false);
        r.setOption(k3dWireframes, false);
        // Halo passes have id 2. If one is found it is restyled; a null result makes
        // attachSilhouettesPass build and chain a new one.
        Settings::Ptr existing = r.option(kSilhouettes) ? r.searchPassId(2, result, 1, true) : nullptr;
        Property color;
        // Without bit 0x4 the value is 0xffffff, whose empty top byte makes applyColor ignore it,
        // so the halo keeps the edges colour of the settings.
        color.setColor((h.lineFlags & 0x4) ? (renderColor(h.lineColor) & 0xffffff) | 0xff000000u : 0xffffffu, true);
        // Width 1 becomes an edge width of 2 through the halo's pass id.
        attachSilhouettesPass(r, existing, true, &color, 1, 1.0, false);
      }
    }
  }
  if (!unhighlightedLines) {
    // Both face bits, 0x1 and 0x4, must be set, not just one of them.
    if ((passFlags & 0x200) && (h.faceFlags & 0x5) == 0x5) {
      for (uint32_t option : {k2dFacets, k3dFacets, kRasterImages, kFacesColorOverride}) r.setOption(option, true);
      r.setColor(Settings::kFacesColor, {Settings::kColorSourceRgba, renderColor(h.faceColor) & 0xffffff});
      r.setOption(kOpacityOverride, true);
      // Level 0 gives -1, level 55 about -0.784 and level 255 zero. The cap at 255 keeps the
      // unsigned subtraction from wrapping for larger levels.
      r.setFloatValue(Settings::kFacesOpacity, -float(255 - std::min(h.faceLevel, 255u)) / 255);
      // Lighting, materials and image textures go off so that the highlight colour is not altered
      // by them.
      r.setOption(kDrawLighting, false);
      r.setOption(kDrawMaterials, false);
      r.setOption(kSkipImageTextures, true);
    }
    // Same scheme as for faces: both line bits and the caller's 0x100 flag are needed, and the
    // level becomes a negative opacity.
    if ((h.lineFlags & 0x5) == 0x5 && (passFlags & 0x100)) {
      r.setOption(k2dWireframes, true);
      r.setOption(kEdgesColorOverride, true);
      r.setColor(Settings::kEdgesColor, {Settings::kColorSourceRgba, renderColor(h.lineColor) & 0xffffff});
      r.setOption(kEdgesOpacity, true);
      r.setFloatValue(Settings::kOpacityAmount, -float(255 - std::min(h.lineLevel, 255u)) / 255);
    }
    // Runs last because it reads facet, wireframe and isoline options that the steps above may
    // have changed. Line flag 0x8 opts out.
    if (!r.option(kDrawOrder2d) && !(h.lineFlags & 0x8) &&
        (r.option(kIntersectionGeometry) || (r.option(k3dFacets) && (r.option(k3dWireframes) || r.option(kIsolines)))))
      r.setOption(kGeometryOverlap, true);
  }
  return result;
}
