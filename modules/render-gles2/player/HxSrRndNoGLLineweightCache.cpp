#include "HxSrRndNoGLLineweightCache.h"

#include "format/HxSrVisFlatMetafileContainer.h"
#include "writer/HxSrVisMetafileWriter.h"
#include "writer/HxSrVisWrPackageEntry.h"

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

#include <algorithm>
#include <cmath>

namespace {

namespace Pack = HxSrVisWrPackFlagsSetter;
// Indexed triangles with a direction (secondary normal) and a sprite coordinate a vertex.
constexpr std::uint32_t kQuadFlags =
    Pack::kTriangles | Pack::kIndexed | Pack::arrayBit(kWrSecondaryNormals) | Pack::arrayBit(kWrSpriteCoords);
constexpr std::uint32_t kGiven = 0x20;
// Six triangles over the eight vertices of a segment.
const std::int32_t kQuadIndexes[18] = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7};
// Sprite coordinates: x 1 pushed outward past the end, 0 at the end; y the side.
const HxGeVector2d kFirstEnd[4] = {{1, -1}, {1, 1}, {0, -1}, {0, 1}};
const HxGeVector2d kSecondEnd[4] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}};

} // namespace

HxSrRndNoGLLineweightCache::HxSrRndNoGLLineweightCache() = default;
HxSrRndNoGLLineweightCache::~HxSrRndNoGLLineweightCache() = default;

void HxSrRndNoGLLineweightCache::setContainer(const void* container)
{
  if (container != m_container) {
    m_container = container;
    m_cursor = 0;
  }
}

const HxSrVisFlatMetafileContainer* HxSrRndNoGLLineweightCache::find(const Key& key, bool& found)
{
  found = false;
  auto it = m_storages.find(m_container);
  if (it == m_storages.end() || it->second.entries.empty())
    return nullptr;
  std::vector<Entry>& entries = it->second.entries;
  m_cursor = std::min(m_cursor, entries.size() - 1);
  while (entries[m_cursor].key < key && m_cursor + 1 < entries.size())
    ++m_cursor;
  while (key < entries[m_cursor].key && m_cursor > 0)
    --m_cursor;
  found = entries[m_cursor].key == key;
  return found ? entries[m_cursor].cached.get() : nullptr;
}

const HxSrVisFlatMetafileContainer*
HxSrRndNoGLLineweightCache::insert(const Key& key, std::unique_ptr<HxSrVisFlatMetafileContainer> cached)
{
  Storage& storage = m_storages[m_container];
  if (storage.entries.size() == storage.capacity) {
    storage.capacity = storage.capacity ? storage.capacity * 2 : 1;
    storage.entries.reserve(storage.capacity);
  }
  std::vector<Entry>& entries = storage.entries;
  // Next to the cursor the failed lookup left: before it when the key is below its entry.
  std::size_t at = 0;
  if (!entries.empty()) {
    m_cursor = std::min(m_cursor, entries.size() - 1);
    at = key < entries[m_cursor].key ? m_cursor : m_cursor + 1;
  }
  entries.insert(entries.begin() + std::ptrdiff_t(at), Entry{key, std::move(cached)});
  m_cursor = at;
  return entries[at].cached.get();
}

unsigned HxSrRndNoGLLineweightCache::carriedComponents(std::uint32_t kind)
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

namespace {

// Four copies of one vertex's values of a carried array, as the writer takes them.
void addFourFold(HxSrVisMetafileWriter& writer, HxSrVisMetafileWriter::Entry* entry,
                 const HxSrRndNoGLLineweightCache::Carried& array, std::uint32_t vertex)
{
  const unsigned components = HxSrRndNoGLLineweightCache::carriedComponents(array.kind);
  float values[16];
  for (unsigned copy = 0; copy < 4; ++copy)
    for (unsigned c = 0; c < components; ++c)
      values[copy * components + c] = array.values[std::size_t(vertex) * components + c];
  const std::uint32_t count = 4 * components;
  switch (array.kind) {
  case kWrColors: writer.addColors(entry, count, values, nullptr, kGiven); break;
  case kWrDepths: writer.addDepths(entry, count, values, nullptr, kGiven); break;
  case kWrDiffuseTexCoords:
  case kWrOpacityTexCoords:
  case kWrBumpTexCoords: writer.addTextureCoordinates(array.kind, entry, count, values, nullptr, kGiven); break;
  default: writer.addNormals(array.kind, entry, count, values, false, nullptr, kGiven); break;
  }
}

} // namespace

std::unique_ptr<HxSrVisFlatMetafileContainer> HxSrRndNoGLLineweightCache::build(const float* positions,
                                                                                std::size_t vertices,
                                                                                const std::vector<Segment>& segments,
                                                                                const std::vector<Carried>& carried)
{
  std::uint32_t flags = kQuadFlags;
  for (const Carried& array : carried) {
    if (!carriedComponents(array.kind))
      return nullptr;
    flags |= Pack::arrayBit(array.kind);
    vertices = std::min(vertices, array.vertices);
  }
  if (!m_writer)
    m_writer = std::make_unique<HxSrVisMetafileWriter>();
  auto container = std::make_unique<HxSrVisFlatMetafileContainer>();
  HxSrVisMetafileWriter& writer = *m_writer;
  writer.beginWriting(container.get(), false);
  struct Complete
  {
    HxSrVisMetafileWriter& writer;
    ~Complete() { writer.completeWriting(false); }
  } complete{writer};
  for (const Segment& segment : segments) {
    if (segment.first >= vertices || segment.second >= vertices)
      continue;
    const float* a = positions + std::size_t(segment.first) * 3;
    const float* b = positions + std::size_t(segment.second) * 3;
    HxSrVisMetafileWriter::Entry* entry = writer.getPackEntry(flags, nullptr, HxSrVisMetafileWriter::kFindOrCreate);
    if (!entry)
      continue;
    auto end = [&](std::uint32_t vertex, const float* p, const float* other, const HxGeVector2d* sprite) {
      const HxGePoint3d point(p[0], p[1], p[2]);
      const HxGeVector3d direction(other[0] - p[0], other[1] - p[1], other[2] - p[2]);
      const HxGePoint3d points[4] = {point, point, point, point};
      const HxGeVector3d directions[4] = {direction, direction, direction, direction};
      writer.addVertexes(entry, 4, points, nullptr, kGiven);
      for (const Carried& array : carried)
        addFourFold(writer, entry, array, vertex);
      writer.addNormals(kWrSecondaryNormals, entry, 4, directions, false, nullptr, kGiven);
      writer.addSpriteCoordinates(entry, 4, sprite, nullptr, kGiven);
    };
    end(segment.first, a, b, kFirstEnd);
    end(segment.second, b, a, kSecondEnd);
    writer.addIndexes(entry, 18, kQuadIndexes, nullptr, false, 0, kGiven);
    writer.fixAddressation(entry);
    writer.releasePackEntry(entry);
  }
  return container;
}

bool HxSrRndNoGLLineweightCache::clearCache(const void* container)
{
  if (container == m_container)
    m_cursor = 0;
  return m_storages.erase(container) > 0;
}

std::pair<std::size_t, std::size_t> HxSrRndNoGLLineweightCache::storageSize(const void* container) const
{
  auto it = m_storages.find(container);
  return it == m_storages.end() ? std::make_pair(std::size_t(0), std::size_t(0))
                                : std::make_pair(it->second.entries.size(), it->second.capacity);
}
