#pragma once

#include <cstdint>

class HxGeMatrix3d;
class HxSrGL2ScShadersRuntime;
class HxBaseMetafileContainer;
class HxSrRndMarkersAccessor;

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
  // True: lineweight drawing is active.
  virtual bool metafileProcessLineweight(std::uint64_t value, std::uint8_t kind, bool overrides) { return false; }
  // The lineweight in pixels (1: thin lines); with thick lines, `style` receives the end
  // style in bits 2-4 and the join style in bits 5-7.
  virtual int metafileGetLineweightConfiguration(std::uint8_t* style) { return 1; }
  // True: thick points are drawn as round dots of the lineweight, else as plain points.
  virtual bool metafileRoundPoints() { return true; }
  // Which GPU paths the current lineweight may take: point sprites (allowed, and within the GL
  // point-size limit) and wide lines (allowed, and within the GL line-width limit).
  enum LineweightPaths : std::uint32_t
  {
    kPointSpritesPath = 1,
    kWideLinesPath = 2
  };
  virtual std::uint32_t metafileLineweightPaths() { return 0; }
  virtual void metafileProcessLinestyle(std::uint8_t isDefault, std::uint8_t cap, std::uint8_t join, bool overrides) {}
  virtual void metafilePushTransform(const HxGeMatrix3d& matrix) {}
  virtual void metafilePopTransform() {}
  // False: refused.
  virtual bool metafilePushVisualStyle(std::uint64_t id) { return true; }
  virtual bool metafilePopVisualStyle() { return true; }
  virtual bool metafileSwitchSelectionStyle(unsigned index) { return true; }
  virtual HxSrGL2ScShadersRuntime* metafileGetShadersRuntime() { return nullptr; }

protected:
  ~HxSrRndNoGLMetafileReaderCallback() = default;
};
