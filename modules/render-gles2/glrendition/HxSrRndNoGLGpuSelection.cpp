/*
 * Turns a cursor position into the list entry drawn there, then into the entries that entry
 * belongs to. `pickPixel` has to decode with the level the pass was drawn at, as `selectionLevel`
 * settled it. The index it puts into the hit is where `nearestObjects` and `owners` start walking
 * the list backwards. `rangeVertex` and `rangeHolding` then narrow a marker array down to one
 * range.
 */
#include "HxSrRndNoGLGpuSelection.h"

#include "kit/HxError.h"

#include <cstdio>
#include <limits>

namespace GPUSelection {

namespace {

// The order the neighbours of a pixel are tried in: the right-hand column before the left.
const int kSamples[9][2] = {{0, 0}, {1, 1}, {1, 0}, {1, -1}, {0, 1}, {0, -1}, {-1, 1}, {-1, 0}, {-1, -1}};

bool decodeTexel(unsigned level, const Texture& a, const Texture& b, unsigned x, unsigned y, std::size_t count,
                 Hit& hit)
{
  if (x >= a.width || y >= a.height)
    return false;
  // With height 100, y 0 reads row 99; the bounds test above keeps the subtraction from wrapping.
  const unsigned row = a.height - 1 - y;
  const std::uint16_t* t = a.texel(x, row);
  std::uint64_t index = 0, primitive = 0;
  // Levels 1 and 3 weigh channels as 8-bit digits, level 2 as 16-bit ones: channels 5, 1, 0 give
  // entry 261 at level 1, while 5, 1 give 65541 at level 2.
  switch (level) {
  case 1: index = t[0] + 256u * t[1] + 65536u * t[2]; break;
  case 2:
    index = t[0] + 65536ull * t[1];
    primitive = t[2] + 65536ull * t[3];
    break;
  case 3: {
    if (x >= b.width || row >= b.height)
      return false;
    const std::uint16_t* s = b.texel(x, row);
    index = s[0] + 256u * s[1] + 65536u * s[2];
    primitive = t[0] + 256u * t[1] + 65536u * t[2];
    break;
  }
  default: return false;
  }
  if (index >= count)
    return false;
  hit.index = std::uint32_t(index);
  // Primitive 4 starts at vertex 12.
  hit.primitiveStart = level == 1 ? 0 : 3 * primitive;
  return true;
}

} // namespace

unsigned selectionLevel(const unsigned* requested, const char* shadingLanguageVersion, bool drawBuffers)
{
  if (requested && (*requested == 0 || *requested > 3))
    return *requested;
  // A request of 1 or 2 is treated like none: "1.50" gives level 2, while "1.40" leaves the choice
  // to the draw buffers.
  if (!requested || *requested != 3) {
    int major = 0, minor = 0;
    if (shadingLanguageVersion && std::sscanf(shadingLanguageVersion, "%d.%d ", &major, &minor) == 2 &&
        (major >= 2 || minor > 49))
      return 2;
  }
  return drawBuffers ? 3 : 1;
}

bool pickPixel(unsigned level, const Texture& a, const Texture& b, float scale, unsigned x, unsigned y,
               std::size_t count, Hit& hit, const std::function<bool(unsigned, unsigned)>& shown)
{
  // Neighbours are texels, not screen pixels: at scale 0.5, x 11 becomes texel 5 and its
  // neighbours are 4 and 6.
  const long sx = long(float(x) * scale), sy = long(float(y) * scale);
  for (const auto& d : kSamples) {
    // A negative coordinate taken as unsigned is past the texture and skipped.
    const unsigned tx = unsigned(sx + d[0]), ty = unsigned(sy + d[1]);
    if ((!shown || shown(tx, ty)) && decodeTexel(level, a, b, tx, ty, count, hit))
      return true;
  }
  return false;
}

Nearest nearestObjects(const std::vector<Object>& list, std::uint32_t index)
{
  if (index >= list.size())
    throw HxError_InvalidIndex();
  Nearest nearest;
  // The marker arrays a later marker of their kind took the place of.
  bool replaced[8] = {};
  // The index is signed so that the walk can pass entry 0 and end.
  for (std::int64_t i = index; i >= 0; --i) {
    const Object& o = list[std::size_t(i)];
    if (o.kind == Kind::kExplicitId || o.kind == Kind::kMetafile)
      break;
    if (o.kind < Kind::kMarker || o.kind > Kind::kMetafileMarker || nearest.found[o.kind])
      continue;
    const bool array = o.kind == Kind::kMarkerArray || o.kind == Kind::kMetafileMarkerArray;
    if (array && replaced[o.kind])
      continue;
    if (array && o.value == HxSrRndNoGLSelectionRecorder::kArrayEnded) {
      // The array it ended comes further back.
      nearest.ended[o.kind] = true;
      continue;
    }
    nearest.found[o.kind] = true;
    nearest.value[o.kind] = o.value;
    // Walking backwards, a marker met before any array was set later than the array, so arrays
    // further back no longer count.
    if (o.kind == Kind::kMarker && !nearest.found[Kind::kMarkerArray])
      replaced[Kind::kMarkerArray] = true;
    if (o.kind == Kind::kMetafileMarker && !nearest.found[Kind::kMetafileMarkerArray])
      replaced[Kind::kMetafileMarkerArray] = true;
  }
  // An end mark whose array was replaced or never met must not count as ended.
  for (const Kind array : {Kind::kMarkerArray, Kind::kMetafileMarkerArray})
    nearest.ended[array] = nearest.ended[array] && nearest.found[array];
  return nearest;
}

void owners(const std::vector<Object>& list, std::uint32_t index, const Object*& metafile, const Object*& id)
{
  if (index >= list.size())
    throw HxError_InvalidIndex();
  metafile = id = nullptr;
  for (std::int64_t i = index; i >= 0 && !(metafile && id); --i) {
    const Object& o = list[std::size_t(i)];
    // A metafile entry of value 0 is passed over here, though it stops `nearestObjects`.
    if (o.kind == Kind::kMetafile && o.value && !metafile)
      metafile = &o;
    else if (o.kind == Kind::kExplicitId && !id)
      id = &o;
  }
}

const HxSrVisMarker* rangeHolding(const HxSrVisMarker* ranges, std::size_t count, std::uint64_t vertex)
{
  if (!count)
    return nullptr;
  const HxSrVisMarker* holding = ranges;
  // Positions must ascend: with ranges at 0, 6 and 12, vertex 7 gives the second.
  for (std::size_t i = 0; i < count && ranges[i].position <= vertex; ++i)
    holding = ranges + i;
  return holding;
}

std::uint64_t rangeVertex(const Nearest& nearest, Kind array, std::uint64_t vertex)
{
  // No position exceeds the maximum, so `rangeHolding` runs through to the last range.
  return nearest.ended[array] ? std::numeric_limits<std::uint64_t>::max() : vertex;
}

std::vector<std::uint32_t> Data::reset()
{
  scale = 1.0f;
  list.clear();
  textureA = Texture();
  textureB = Texture();
  recording = sceneGraphMode = false;
  level = 0;
  viewportId = 0;
  sceneGraphChanges = 0;
  return arrays.clear();
}

void clearSelectionArray(HxSrRndNoGLPendingBuffers& pending, HxSrRndNoGLSelectionArrays& arrays)
{
  // Context teardown calls this before releasing the pending buffers, so these names go in that
  // release.
  pending.post(arrays.clearAll());
}

} // namespace GPUSelection
