#pragma once

#include "HxSrRndNoGLPendingBuffers.h"
#include "HxSrRndNoGLSelectionArrays.h"
#include "HxSrRndNoGLSelectionRecorder.h"
#include "insertion/HxSrVisWrValueTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Picking on the GPU: the viewport is drawn once more with every draw coloured by the index
// of its entry in a list of the objects met while playing (metafiles, ids, markers, draws);
// the pixel under the cursor gives the entry, and walking the list backwards from it gives
// the metafile and markers it belongs to.
namespace GPUSelection {

using Kind = HxSrRndNoGLSelectionRecorder::Kind;

struct Object
{
  std::uint32_t kind = Kind::kNothing;
  std::uint64_t value = 0;
};

// A colour attachment read back: four channels a texel, rows bottom-up.
struct Texture
{
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint16_t> texels;
  bool empty() const { return texels.empty(); }
  const std::uint16_t* texel(std::uint32_t x, std::uint32_t y) const
  {
    return &texels[(std::size_t(y) * width + x) * 4];
  }
};

// A decoded pixel: the list entry and, where the level numbers primitives, the first vertex of
// the primitive counted in triangles.
struct Hit
{
  std::uint32_t index = 0;
  std::uint64_t primitiveStart = 0;
};

// The level a pick draws at: 1 colours only, 2 colours and primitive ids (GLSL 1.50), 3 colours
// and vertex numbering in two targets. "GPUSelectionLevel" 0 or above 3 makes nothing
// decodable; 3 skips the version test.
// `requested`: the device's "GPUSelectionLevel", null when it has none.
unsigned selectionLevel(const unsigned* requested, const char* shadingLanguageVersion, bool drawBuffers);
// Whether a pixel drawn at the level decodes (levels 1 to 3).
inline bool decodable(unsigned level)
{
  return level >= 1 && level <= 3;
}

// The pixel (x, y) counted from the top, or the first of its neighbours that decodes. `shown`,
// where given, tells the texels (counted from the top) the viewport shows from those its clip
// takes away, which are passed over.
bool pickPixel(unsigned level, const Texture& a, const Texture& b, float scale, unsigned x, unsigned y,
               std::size_t count, Hit& hit, const std::function<bool(unsigned, unsigned)>& shown = {});

// The nearest values of the kinds 3 to 7 backwards from `index` down to the first id or
// metafile entry. A marker array is found only while it is in force: a marker of its kind set
// after it replaces it, and once it was disabled (`ended`) its last range names the marker of
// the draws that follow. Throws HxError_InvalidIndex for an index outside the list.
struct Nearest
{
  std::uint64_t value[8] = {};
  bool found[8] = {};
  bool ended[8] = {};
};
Nearest nearestObjects(const std::vector<Object>& list, std::uint32_t index);

// Backwards from `index`: the first metafile entry and the first explicit id (null when none).
void owners(const std::vector<Object>& list, std::uint32_t index, const Object*& metafile, const Object*& id);

// The marker range of a marker array holding `vertex`: the last range starting at or before
// it, the first when it lies before them all. Null for an empty array.
const HxSrVisMarker* rangeHolding(const HxSrVisMarker* ranges, std::size_t count, std::uint64_t vertex);
// The vertex to look the nearest marker array of the kind up at: past them all once it ended.
std::uint64_t rangeVertex(const Nearest& nearest, Kind array, std::uint64_t vertex);

// The rendition's selection state: the list and the read-back of the last pick's drawing.
struct Data
{
  float scale = 1.0f;
  std::vector<Object> list;
  Texture textureA;
  Texture textureB;
  bool recording = false;
  bool sceneGraphMode = false;
  unsigned level = 0;
  std::uint64_t viewportId = 0;
  // The scene graph's count of stream changes when the pass was drawn.
  std::uint64_t sceneGraphChanges = 0;
  HxSrRndNoGLSelectionArrays arrays;

  // Back to idle; answers the GL buffers of the de-indexed copies for the caller to delete.
  std::vector<std::uint32_t> reset();
};

// Frees every selection array kept, de-indexed copies and numbering alike, posting their GL
// buffers to be deleted on the GL thread.
void clearSelectionArray(HxSrRndNoGLPendingBuffers& pending, HxSrRndNoGLSelectionArrays& arrays);

} // namespace GPUSelection
