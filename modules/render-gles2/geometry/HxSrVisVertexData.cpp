// Vertex-data flags and the hand-over of attribute arrays to the writer.
#include "geometry/HxSrVisVertexData.h"

#include <vector>

#include "writer/HxSrVisMetafileWriter.h"

namespace {

// Reports which vertex attributes are present as a bit mask, cuts a set down to a mask, and passes
// the present arrays to the writer. A null pointer means the attribute is absent. packFlags and
// maskedBy use the same bits, so they must change together. Before writing, values are copied into
// a fresh array, in the order picks gives or from the start when picks is null.
template <class T>
std::vector<T> gather(const T* values, std::uint32_t count, const std::uint32_t* picks)
{
  std::vector<T> out(count);
  for (std::uint32_t i = 0; i < count; ++i)
    out[i] = values[picks ? picks[i] : i];
  return out;
}

std::vector<HxSrVisWrTextureCoord> texCoords(const HxGePoint2d* values, std::uint32_t count,
                                             const std::uint32_t* picks)
{
  std::vector<HxSrVisWrTextureCoord> out(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const HxGePoint2d& p = values[picks ? picks[i] : i];
    out[i] = {p.x, p.y};
  }
  return out;
}

} // namespace

unsigned HxSrVisVertexData::packFlags() const
{
  unsigned flags = 0;
  if (colors)
    flags |= 0x40;
  // Normal arrays take consecutive bits from 0x80 up: index 2 gives 0x200.
  for (int i = 0; i < kNumNormalArrays; ++i)
    if (normals[i])
      flags |= 0x80u << i;
  if (diffuseTexCoords)
    flags |= 0x800;
  if (opacityTexCoords)
    flags |= 0x1000;
  if (bumpTexCoords)
    flags |= 0x2000;
  if (depths)
    flags |= 0x4000;
  return flags;
}

HxSrVisVertexData HxSrVisVertexData::maskedBy(unsigned flags) const
{
  // Copies the pointers, not the arrays, so the result is usable only as long as the caller's
  // arrays live.
  HxSrVisVertexData masked = *this;
  if (!(flags & 0x40))
    masked.colors = nullptr;
  for (int i = 0; i < kNumNormalArrays; ++i)
    if (!(flags & (0x80u << i)))
      masked.normals[i] = nullptr;
  if (!(flags & 0x800))
    masked.diffuseTexCoords = nullptr;
  if (!(flags & 0x1000))
    masked.opacityTexCoords = nullptr;
  if (!(flags & 0x2000))
    masked.bumpTexCoords = nullptr;
  if (!(flags & 0x4000))
    masked.depths = nullptr;
  return masked;
}

void hxSrVisAppendVertexData(HxSrVisMetafileWriter* writer, HxSrVisWrPackageEntry* entry, std::uint32_t count,
                             const HxSrVisVertexData& data, const std::uint32_t* picks)
{
  if (!entry || !writer)
    return;
  constexpr std::uint32_t kGiven = 0x20;
  // The gathered copy lives until the end of this statement, so its pointer must not be kept past
  // the call. The same holds for the calls below.
  if (data.colors)
    writer->addColors(entry, count, gather(data.colors, count, picks).data(), data.colorRep, 255, nullptr, kGiven);
  // Entry i gives the kind for normals[i], so the order here has to match the order of that array.
  const std::uint32_t normalKinds[] = {kWrPrimaryNormals, kWrSecondaryNormals, kWrTangentNormals, kWrBinormals};
  for (int i = 0; i < HxSrVisVertexData::kNumNormalArrays; ++i)
    if (data.normals[i])
      writer->addNormals(normalKinds[i], entry, count, gather(data.normals[i], count, picks).data(), false, nullptr,
                         kGiven);
  const HxGePoint2d* coords[] = {data.diffuseTexCoords, data.opacityTexCoords, data.bumpTexCoords};
  const std::uint32_t coordKinds[] = {kWrDiffuseTexCoords, kWrOpacityTexCoords, kWrBumpTexCoords};
  for (int i = 0; i < 3; ++i)
    if (coords[i])
      writer->addTextureCoordinates(coordKinds[i], entry, count, texCoords(coords[i], count, picks).data(), nullptr,
                                    kGiven);
  if (data.depths)
    writer->addDepths(entry, count, gather(data.depths, count, picks).data(), nullptr, kGiven);
}
