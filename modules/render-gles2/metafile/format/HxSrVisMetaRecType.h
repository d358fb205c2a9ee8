#pragma once
// Record types of a display metafile and the enumerations the records carry.

#include <cstdint>

#include "format/HxPsPlotStyles.h"

enum HxSrVisMetaRecType : uint8_t {
  kMrEmpty = 0,
  kMrEnableOpt = 1,
  kMrDisableOpt = 2,
  kMrColor = 3,
  kMrEnableArray = 4,
  kMrDisableArray = 5,
  kMrDrawArrays = 6,
  kMrDrawElements = 7,
  kMrCullFace = 8,
  kMrLStipple = 9,
  kMrPStipple = 10,
  kMrVPoint = 11,
  kMrVLine = 12,
  kMrIPoint = 13,
  kMrILine = 14,
  kMrHLRStencil = 15,
  kMrEnableShading = 16,
  kMrDisableShading = 17,
  kMrMaterial = 18,
  kMrUserEntry = 19,
  kMrInitTexture = 20,
  kMrUninitTexture = 21,
  kMrSelectionMarker = 22,
  kMrEnableMarkerArray = 23,
  kMrDisableMarkerArray = 24,
  kMrVisibilityFlags = 25,
  kMrLineweight = 26,
  kMrLinestyle = 27,
  kMrProgram = 28,
  kMrTtfText = 29,
  kMrPushMatrix = 30,
  kMrPopMatrix = 31,
  kMrMetafile = 32,
  kMrGeomMarker = 33,
  kMrVisualStyle = 34,
  kMrMetafileMarker = 35,
  kMrExtensionObject = 36,
  kMrSelectionStyle = 37,
  kMrDPoint = 38,
  kMrDLine = 39,
  kMrNumTypes = 40  // also the parser's end-of-stream marker
};

// Attributes switched by EnableOpt / DisableOpt.
enum HxSrVisAttribute : uint8_t {
  kAttrNoDepthTest = 0,
  kAttrBlending = 1,
  kAttrLighting = 2,
  kAttrHighlighting = 3
};

// Shader switches of EnableShading / DisableShading; values 2 to 4 are further switches
// whose effect belongs to the reader.
enum HxSrVisShading : uint8_t {
  kShadingVertexColors = 0,
  kShadingSecondaryNormals = 1
};

// Primitive modes of DrawArrays / DrawElements, numbered as the GL modes.
enum HxSrVisGeomPrim : uint8_t {
  kPrimPoints = 0,
  kPrimLines = 1,
  kPrimLineLoop = 2,
  kPrimLineStrip = 3,
  kPrimTriangles = 4,
  kPrimTriangleStrip = 5,
  kPrimTriangleFan = 6
};

enum HxSrVisMetaRecArrayType : uint8_t {
  kArrVertexes = 0,
  kArrColors = 1,
  kArrDiffuseTexCoords = 2,
  kArrOpacityTexCoords = 3,
  kArrBumpTexCoords = 4,
  kArrPrimaryNormals = 5,
  kArrSecondaryNormals = 6,
  kArrBumpTNormals = 7,
  kArrBumpBNormals = 8,
  kArrDepths = 9,
  kArrSpriteCoords = 10,
  kArrStippleCoords = 11,
  kArrReserved12 = 12,
  kArrSelectionIds = 13,
  kArrNumTypes = 14
};

enum HxSrVisMetaRecMarkerType : uint8_t { kMarkSelection = 0, kMarkMetafile = 1 };

enum HxSrVisFaceCulling : uint8_t { kCullNone = 0, kCullBack = 1, kCullFront = 2, kCullDefault = 3 };

enum HxSrVisPushMatrixType : uint8_t { kPushIdentity = 0, kPushMatrix = 1 };

enum HxSrVisLwdKind : uint8_t {
  kLwdDbLineweight = 0,
  kLwdDeviceScaled = 1,
  kLwdPixels = 2,
  kLwdWorldUnits = 3
};

// The kind of geometry a GeomMarker announces; the render settings tie each kind to the
// element switches that show it. Other values are drawn in no render mode.
enum HxSrVisGeomType : uint8_t
{
  kGeomTypeUnspecified = 0, // hidden by "Disable by default"
  kGeomType2dFacets = 1,
  kGeomType2dFacetsUnordered = 2, // hidden under the 2d draw order
  kGeomType3dFacets = 3,
  kGeomType3dFacetsUnordered = 4,
  kGeomTypeRasterImages = 5,
  kGeomType2dWireframes = 6,
  kGeomType3dWireframes = 7,
  kGeomTypeIsolines = 8,
  kGeomTypeEdges = 9, // shown with 3d wireframes or isolines
  kGeomTypeUnlitDefault = 10,
  kGeomTypeShadedWireframes = 11,
  kGeomTypeIntersections = 12,
  kGeomTypeSilhouettes = 13
};

// The Linestyle trait as one packed byte: bit 0 always set, bit 1 the default-style flag,
// bits 2-4 the end style, bits 5-7 the join style.
struct HxSrVisLwdStyle
{
  uint8_t bits = 0x4B;

  HxSrVisLwdStyle() = default;
  explicit HxSrVisLwdStyle(uint8_t packed) : bits(packed) {}
  HxSrVisLwdStyle(bool useDefault, HxPs::LineEndStyle end, HxPs::LineJoinStyle join)
      : bits(uint8_t(1u | (useDefault ? 2u : 0u) | (uint32_t(end) & 7u) << 2 | (uint32_t(join) & 7u) << 5))
  {}
  bool usesDefault() const { return (bits & 2u) != 0; }
  HxPs::LineEndStyle endStyle() const { return HxPs::LineEndStyle((bits >> 2) & 7u); }
  HxPs::LineJoinStyle joinStyle() const { return HxPs::LineJoinStyle((bits >> 5) & 7u); }
  // Equal default flags, and with the flag clear equal end and join styles.
  bool operator==(const HxSrVisLwdStyle& o) const
  {
    return usesDefault() == o.usesDefault() && (usesDefault() || (bits & 0xFCu) == (o.bits & 0xFCu));
  }
  bool operator!=(const HxSrVisLwdStyle& o) const { return !(*this == o); }
};

// Number of components per element that readers use for an array record type.
uint32_t hxSrVisArrayTypeComponents(uint32_t arrayType);

// Display name of a record type, "Unknown" above 37 (diagnostics only).
const wchar_t* chunkDecode(uint32_t recType);

// Whether geometry of a GeomMarker kind is drawn in a render mode (0 to 6).
uint8_t isGeomTypeVisible(HxSrVisGeomType geomType, uint32_t renderMode);
