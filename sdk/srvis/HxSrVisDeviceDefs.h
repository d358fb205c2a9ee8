#pragma once
// Definitions the device hands a rendition that the display-list layer does not keep:
// overlays and textures.

#include <cstdint>
#include <vector>

#include "kit/HxArray.h"
#include "kit/HxRxObject.h"
#include "srvis/HxSrVisViewportRegionDef.h"

struct HxSrVisOverlayDef
{
  enum Flags : uint16_t
  {
    kVisible = 0x1,
    kLightsDependOnContent = 0x40
  };
  uint16_t flags = 0;
  int16_t renderOrder = 0;
};

// The display flags of a metafile that casts the shadows of the lights that cast them, where its
// overlay casts shadows, and of one on which they fall, where its overlay receives them.
struct HxSrVisShadowsDef
{
  static constexpr uint16_t kCastsShadowsMetafile = 0x400;
  static constexpr uint16_t kReceivesShadowsMetafile = 0x800;
};

// A texture as the device describes it: flags, the texture object and its resolver (both
// the device's, reference counted).
struct HxSrVisTextureDef
{
  // kLinearFilter: linear filtering; kModulate: its colours multiplied by the drawing colour;
  // kCoverage: its colours are a glyph's coverage (a font atlas), so what lies behind shows
  // through where the glyph does not cover; kNegate: drawn with its colours inverted;
  // kNormalMap: as a bump texture it already is a normal map; kRawOpacity: as an opacity
  // texture it is drawn as it is, not reduced to one channel.
  enum Flags : uint16_t
  {
    kLinearFilter = 0x1,
    kModulate = 0x2,
    kCoverage = 0x4,
    kNegate = 0x8,
    kNormalMap = 0x10,
    kRawOpacity = 0x80
  };
  uint16_t flags = 0;
  HxSmartPtr<HxRxObject> texture;
  HxSmartPtr<HxRxObject> resolver;
};

// A colour as materials and lights carry it: red, green, blue and alpha, each 0 to 1.
struct HxSrVisMaterialColor
{
  float rgba[4] = {0, 0, 0, 0};
};

// Fog of a viewport: bit 0 of `flags` fog on, bit 1 fog background; the colour red, green,
// blue, alpha (the greatest fog opacity); the distances from the eye where fog starts and
// where it is full, and the opacity factors at those distances.
struct HxSrVisFogDef
{
  uint8_t flags = 0;
  uint8_t color[4] = {0, 0, 0, 255};
  double nearDistance = 0;
  double farDistance = 0;
  double nearFactor = 0;
  double farFactor = 1;
};

// A section plane: a point on it and its normal, which points to the side that stays, then
// three values the plane's user may give a meaning to.
struct HxSrVisSectionPlane
{
  float origin[3] = {0, 0, 0};
  float normal[3] = {0, 0, 1};
  float extra[3] = {0, 0, 0};
};

// Sectioning of a viewport: bit 0 of `flags` sectioning on, bit 1 the cut faces hatched; the
// planes, of which every one cuts; the colour the cut faces are filled with and the hatch colour
// (red in the low byte, alpha in the high byte; a fill without alpha leaves the cuts open);
// the hatch pattern.
struct HxSrVisSectionDef
{
  enum Flags : uint16_t
  {
    kEnabled = 0x1,
    kHatched = 0x2
  };
  // The display flag of a metafile that a viewport's sectioning cuts and caps.
  static constexpr uint16_t kSectionableMetafile = 0x40;
  // The display flag of a sectionable metafile whose cuts stay open: the caps do not count its
  // faces (a room's volume, an opening, caps the device drew itself).
  static constexpr uint16_t kUncappedMetafile = 0x2000;
  uint16_t flags = 0;
  HxArray<HxSrVisSectionPlane> planes;
  uint32_t fillColor = 0xFFFFFFFF;
  uint32_t patternColor = 0xFF000000;
  uint8_t pattern = 0;
};

// The clip boundary of a viewport and its border. With `clip` the viewport draws only inside
// `clipRegion`, whose polygons are triangle strips (HxSrVisViewportRegionDef::
// findStripTriangle) that do not overlap: the device tiles the area its clip outline encloses
// with them, and the drawing, its picks and the viewport picks all read the same triangles.
// With `border` the polygons of `borderRegion`, closed outlines, are drawn as lines in the
// border colour (red in the low byte, alpha in the high byte) and weight in pixels.
struct HxSrVisViewportClipDef
{
  bool clip = false;
  bool border = false;
  HxSrVisViewportRegionDef clipRegion;
  uint32_t borderColor = 0;
  int32_t borderWeight = 1;
  HxSrVisViewportRegionDef borderRegion;

  // Whether the viewport draws only inside its clip region: its clip flag is set and the
  // region has polygons.
  bool clips() const { return clip && !clipRegion.empty(); }
};
