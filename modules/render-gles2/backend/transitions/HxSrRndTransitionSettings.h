#pragma once

#include <cstdint>

// The part of the render settings that render-state transitions compare: the option word and
// the colours, amounts and flags behind the options.
struct HxSrRndTransitionSettings
{
  // Option bits used by the transitions, by their property texts.
  enum Option : unsigned {
    k3dFacets = 1, k3dWireframes = 4, kIsolines = 6, kOverlapOffset = 7, kDrawOrder2d = 10, kDrawLighting = 13,
    kDrawShadows = 14, kDrawTextures = 18, kFacesColorOverride = 19, kOpacityOverride = 20,
    kBackgroundTexture = 21, kPerVertexLighting = 23, kGoochLighting = 24, kSpecularHighlight = 25,
    kSpecularOverride = 26, kEdgesColorOverride = 28, kEdgesOpacity = 32, kCreaseAngleFilter = 33,
    kCreaseFilter3d = 34, kEdgesOverhang = 35, kEdgesMultipass = 36, kEdgesJitter = 37, kDisableColorOut = 39,
    kStencilTest = 41, kStencil3dTest = 42, kDepthTest = 43, kDepth3dTest = 44, kGeometryOverlap = 45,
  };
  // A colour record: method 1 and 2 refer to the first and second viewport colour.
  struct ColorRecord
  {
    std::uint32_t method = 0;
    std::uint32_t color = 0; // packed RGBA
  };

  std::uint64_t options = 0;
  ColorRecord viewportColors[2];
  ColorRecord facesColor;
  ColorRecord edgesColor;
  float specularPower = 0.0f;
  float facesOpacity = 1.0f;
  float creaseAngle = 0.0f;
  float opacityAmount = 1.0f;
  std::int32_t creaseFilter = 0;
  std::int32_t creaseFilter3d = 0;
  std::int32_t overhangLength = 0;
  std::int32_t repetitionsCount = 1;
  std::int32_t jitterAmount = 0;
  std::int32_t stencilFlags = 0;
  std::int32_t stencil3dFlags = 0;
  std::int32_t depthFlags = 0;
  std::int32_t depth3dFlags = 0;

  bool option(unsigned bit) const { return (options >> bit) & 1u; }
  HxSrRndTransitionSettings& set(unsigned bit, bool on = true)
  {
    options = on ? options | (std::uint64_t(1) << bit) : options & ~(std::uint64_t(1) << bit);
    return *this;
  }
  const ColorRecord& resolve(const ColorRecord& record) const
  {
    return record.method == 1 ? viewportColors[0] : record.method == 2 ? viewportColors[1] : record;
  }
  // The settings of render mode 0, standing in wherever settings are missing.
  static const HxSrRndTransitionSettings& null();
};
