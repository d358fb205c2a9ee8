#pragma once

#include <cstdint>

// The part of the render settings that render-state transitions compare: the option word and
// the colours, amounts and flags behind the options.
struct HxSrRndTransitionSettings
{
  // Option bits used by the transitions, by their property texts.
  enum Option : unsigned {
    k3dFacets = 1, k3dWireframes = 4, kIsolines = 6, kOverlapOffset = 7, kDrawOrder2d = 10, kDrawLighting = 13,
    kDrawShadows = 14, kDrawMaterials = 17, kDrawTextures = 18, kFacesColorOverride = 19, kOpacityOverride = 20,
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
  // Whether geometry of a type (0 to 13) is drawn under the options; other types never are.
  static bool isGeomTypeVisible(std::uint64_t options, std::uint32_t type)
  {
    auto o = [options](unsigned bit) { return (options >> bit) & 1u; };
    switch (type) {
    case 0: return !o(9);
    case 1: return o(2);
    case 2: return o(2) && !o(10);
    case 3: return o(1);
    case 4: return o(1) && !o(10);
    case 5: return o(3);
    case 6: return o(5);
    case 7: return o(4);
    case 8: return o(6);
    case 9: return o(4) || o(6);
    case 10: return !o(9) && (o(13) || !o(1) || !o(19));
    case 11: return o(1) && o(27) && o(4);
    case 12: return o(7);
    case 13: return o(8);
    default: return false;
    }
  }
  bool isGeomTypeVisible(std::uint32_t type) const { return isGeomTypeVisible(options, type); }

  // The settings of render mode 0, standing in wherever settings are missing.
  static const HxSrRndTransitionSettings& null();
};
