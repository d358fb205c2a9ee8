#pragma once

#include <cstdint>

class HxGeMatrix3d;
class HxGePoint3d;
class HxSrGL2ScShadersRuntime;
class HxBaseMetafileContainer;
class HxSrRndMarkersAccessor;
class HxSrVisTtfFontsCacheClient;

// What the metafile reader asks of its owner: textures, materials, nested metafiles,
// transforms and marker states. Every default is the answer of a reader without an owner.
class HxSrRndNoGLMetafileReaderCallback
{
public:
  enum TextureType
  {
    kDiffuse = 0,
    kOpacity = 1,
    kBumpMap = 2,
    kFourthChannel = 3
  };
  enum PredefinedTextureType
  {
    kLinetype = 0,
    kFilltype = 1,
    kNoise = 2,
    kBlank = 3
  };

  struct TextureBinding
  {
    std::uint32_t name = 0;
    std::uint32_t paletteSize = 0; // 0: no palette
    std::uint32_t paletteName = 0;
    std::uint8_t modulate = 0;
  };

  // The GL wrap modes of a texture entry's wrap kinds: repeat, clamp to edge, clamp to
  // border, mirrored repeat.
  struct MtlCfgCtx
  {
    std::uint32_t wraps[4];
  };

  virtual void metafileGetTextureBinding(TextureType, std::uint64_t textureId, TextureBinding&) {}
  virtual void metafileGetPredefinedTextureBinding(PredefinedTextureType, unsigned index, TextureBinding&) {}
  virtual const void* metafileGetMaterial(std::uint64_t id, const MtlCfgCtx** wraps) { return nullptr; }
  virtual void metafilePlayMetafile(std::uint64_t id) {}
  virtual void metafileProcessUserEntry(unsigned size, const std::uint8_t* data) {}
  virtual void metafilePlayExtensionObject(std::uint64_t id) {}
  virtual void metafileFadingChanged(std::int64_t id, bool fade) {}
  // New state for a selection marker: bit 0 highlighted, bit 1 hidden.
  virtual std::uint8_t metafileCheckMarker(std::uint64_t marker, std::uint8_t state) { return state; }
  virtual std::uint8_t metafileChangeMetafile(const HxBaseMetafileContainer* container, std::uint64_t marker,
                                              std::uint64_t currentMarker, std::uint8_t state, bool)
  {
    return state;
  }
  virtual void metafileSetHighlightBranch(std::uint64_t id) {}
  virtual void metafileSetVisibilityBranch(std::uint64_t id) {}
  // The markers of the highlighting and visibility branches in force, when their owner lists
  // them; each accessor given goes back through `releaseMarkersAccessor`.
  virtual HxSrRndMarkersAccessor* metafileHighlightBranchMarkers() { return nullptr; }
  virtual HxSrRndMarkersAccessor* metafileVisibilityBranchMarkers() { return nullptr; }
  virtual void releaseMarkersAccessor(HxSrRndMarkersAccessor* accessor) {}
  // The attributes of one vertex of a thick line or point, one pointer per row of the
  // lineweight geometry's vertex-data table (stipple coordinate, colour, normal, secondary
  // normal, texture coordinate, flatten depth, opacity and bump-map coordinates, bump tangent
  // and binormal, sprite coordinate, and the selection pass's numbering); null where the vertex
  // has none. A segment's two ends come
  // as two records whose pointers address consecutive vertices of the same arrays.
  struct LwVertexData
  {
    static constexpr unsigned kNumRows = 12;
    float* rows[kNumRows] = {};
    // Copies into this record's attributes the values of the same attributes of `source`.
    void unsafeSet(const LwVertexData& source) const;
  };
  // Segment flags of thick lines and points.
  enum LwdSegmentFlags : std::uint16_t
  {
    kLwdPolyline = 0x1, // one of several segments (points) of a primitive
    kLwdLast = 0x2,     // the last of them
    kLwdSeparate = 0x4, // line list: joins the previous segment only where it starts at its end
    kLwdClosed = 0x8,   // line loop
    kLwdPlain = 0x10    // round, whatever the line style
  };
  // One segment (two points, two vertex records or null) of a thick primitive, or one point.
  virtual void metafileDrawExtendedLine(const HxGePoint3d* points, const LwVertexData* data, std::uint16_t flags) {}
  virtual void metafileDrawExtendedPoint(const HxGePoint3d* point, const LwVertexData* data, std::uint16_t flags) {}
  // True: lineweight drawing is active.
  virtual bool metafileProcessLineweight(std::uint64_t value, std::uint8_t kind, bool overrides) { return false; }
  // The lineweight in pixels (1: thin lines); with thick lines, `style` receives the end
  // style in bits 2-4 and the join style in bits 5-7.
  virtual int metafileGetLineweightConfiguration(std::uint8_t* style) { return 1; }
  virtual void metafileProcessLinestyle(std::uint8_t isDefault, std::uint8_t cap, std::uint8_t join, bool overrides) {}
  virtual void metafilePushTransform(const HxGeMatrix3d& matrix) {}
  virtual void metafilePopTransform() {}
  // False: refused.
  virtual bool metafilePushVisualStyle(std::uint64_t id) { return true; }
  virtual bool metafilePopVisualStyle() { return true; }
  virtual bool metafileSwitchSelectionStyle(unsigned index) { return true; }
  virtual HxSrGL2ScShadersRuntime* metafileGetShadersRuntime() { return nullptr; }
  // The fonts cache whose glyphs text records name by character (text is then written with
  // font keys and character codes), or null (text names its glyph metafiles).
  virtual HxSrVisTtfFontsCacheClient* metafileTtfFontsCache() { return nullptr; }
  // Brackets one text record: the cache to ask for glyphs (null without one), with whatever
  // transform the glyphs are drawn under pushed until the end.
  virtual HxSrVisTtfFontsCacheClient* metafileBeginCachedTtfFont() { return metafileTtfFontsCache(); }
  virtual void metafileEndCachedTtfFont(HxSrVisTtfFontsCacheClient* client) {}

protected:
  ~HxSrRndNoGLMetafileReaderCallback() = default;
};
