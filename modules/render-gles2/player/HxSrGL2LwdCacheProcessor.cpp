#include "HxSrGL2LwdCacheProcessor.h"

#include "format/HxSrVisFlatMetafileContainer.h"

namespace {

namespace Pack = HxSrVisWrPackFlagsSetter;
// Indexed triangles with a direction (secondary normal) and a sprite coordinate a vertex.
constexpr std::uint32_t kQuadFlags =
    Pack::kTriangles | Pack::kIndexed | Pack::arrayBit(kWrSecondaryNormals) | Pack::arrayBit(kWrSpriteCoords);
// The values are given for every vertex, not through an index list.
constexpr std::uint32_t kGiven = 0x20;

} // namespace

const std::int32_t HxSrGL2LwdCacheProcessor::condIds[18] = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7};
const HxGeVector2d HxSrGL2LwdCacheProcessor::trailData[8] = {{1, -1}, {1, 1},  {0, -1}, {0, 1},
                                                             {0, 1},  {0, -1}, {1, 1},  {1, -1}};

unsigned HxSrGL2LwdCacheProcessor::carriedComponents(std::uint32_t kind)
{
  switch (kind) {
  case kWrColors: return 4;
  case kWrPrimaryNormals:
  case kWrTangentNormals:
  case kWrBinormals: return 3;
  case kWrDiffuseTexCoords:
  case kWrOpacityTexCoords:
  case kWrBumpTexCoords: return 2;
  case kWrDepths: return 1;
  default: return 0;
  }
}

HxSrGL2LwdCacheProcessor::HxSrGL2LwdCacheProcessor(HxSrVisMetafileWriter& writer,
                                                   HxSrVisFlatMetafileContainer& container,
                                                   const std::vector<Carried>& carried)
    : m_writer(writer), m_carried(carried), m_packFlags(kQuadFlags)
{
  for (const Carried& array : m_carried)
    m_packFlags |= Pack::arrayBit(array.kind);
  m_writer.beginWriting(&container, false);
}

HxSrGL2LwdCacheProcessor::~HxSrGL2LwdCacheProcessor()
{
  m_writer.completeWriting(false);
}

void HxSrGL2LwdCacheProcessor::insLine(const float* positions, std::uint32_t a, std::uint32_t b)
{
  m_entry = m_writer.getPackEntry(m_packFlags, nullptr, kWrFindOrCreateEntry);
  if (!m_entry)
    return;
  const float* pa = positions + std::size_t(a) * 3;
  const float* pb = positions + std::size_t(b) * 3;
  const HxGePoint3d pointA(pa[0], pa[1], pa[2]);
  const HxGePoint3d pointB(pb[0], pb[1], pb[2]);
  insPoint(a, pointA, trailData, pointB - pointA);
  insPoint(b, pointB, trailData + 4, pointA - pointB);
  m_writer.addIndexes(m_entry, 18, condIds, nullptr, false, 0, kGiven);
  m_writer.fixAddressation(m_entry);
  m_writer.releasePackEntry(m_entry);
  m_entry = nullptr;
}

void HxSrGL2LwdCacheProcessor::insPoint(std::uint32_t vertex, const HxGePoint3d& point, const HxGeVector2d* sprite,
                                        const HxGeVector3d& direction)
{
  const HxGePoint3d points[4] = {point, point, point, point};
  m_writer.addVertexes(m_entry, 4, points, nullptr, kGiven);
  for (const Carried& array : m_carried)
    addFourFold(array, vertex);
  float directions[12];
  for (unsigned copy = 0; copy < 4; ++copy) {
    directions[3 * copy] = float(direction.x);
    directions[3 * copy + 1] = float(direction.y);
    directions[3 * copy + 2] = float(direction.z);
  }
  m_writer.addSecondaryNormals(m_entry, 12, directions, false, nullptr, kGiven);
  m_writer.addSpriteCoordinates(m_entry, 4, sprite, nullptr, kGiven);
}

// Four copies of one vertex's values of a carried array, through the writer's operation for
// the array's kind.
void HxSrGL2LwdCacheProcessor::addFourFold(const Carried& array, std::uint32_t vertex)
{
  const unsigned components = carriedComponents(array.kind);
  float values[16];
  for (unsigned copy = 0; copy < 4; ++copy)
    for (unsigned c = 0; c < components; ++c)
      values[copy * components + c] = array.values[std::size_t(vertex) * components + c];
  const std::uint32_t count = 4 * components;
  switch (array.kind) {
  case kWrColors: m_writer.addColors(m_entry, count, values, nullptr, kGiven); break;
  case kWrPrimaryNormals: m_writer.addPrimaryNormals(m_entry, count, values, false, nullptr, kGiven); break;
  case kWrTangentNormals: m_writer.addBumpMappingTNormals(m_entry, count, values, false, nullptr, kGiven); break;
  case kWrBinormals: m_writer.addBumpMappingBNormals(m_entry, count, values, false, nullptr, kGiven); break;
  case kWrDiffuseTexCoords: m_writer.addDiffuseTextureCoordinates(m_entry, count, values, nullptr, kGiven); break;
  case kWrOpacityTexCoords: m_writer.addOpacityTextureCoordinates(m_entry, count, values, nullptr, kGiven); break;
  case kWrBumpTexCoords: m_writer.addBumpMapTextureCoordinates(m_entry, count, values, nullptr, kGiven); break;
  case kWrDepths: m_writer.addDepths(m_entry, count, values, nullptr, kGiven); break;
  default: break;
  }
}
