#include "HxSrRndNoGLLineweightCache.h"

#include "HxSrRndNoGLMetafileReader.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "writer/HxSrVisMetafileWriter.h"

#include <algorithm>

HxSrRndNoGLLineweightCache::HxSrRndNoGLLineweightCache() = default;
HxSrRndNoGLLineweightCache::~HxSrRndNoGLLineweightCache() = default;

void HxSrRndNoGLLineweightCache::setContainer(const void* container)
{
  if (container != m_container) {
    m_container = container;
    m_pCacheData = nullptr;
    m_cursorIndex = 0;
  }
}

bool HxSrRndNoGLLineweightCache::drawArraysCache(HxSrRndNoGLMetafileReader& reader, unsigned mode, int first, int count,
                                                 int lineweight)
{
  return drawCache(reader, lineweight, [&] { return buildLwdArrayCache(reader, mode, first, count); });
}

bool HxSrRndNoGLLineweightCache::drawElementsCache(HxSrRndNoGLMetafileReader& reader, unsigned mode, int count,
                                                   const HxSrVisArrayWrapper& indices, unsigned offset, int lineweight)
{
  return drawCache(reader, lineweight, [&] { return buildLwdElementsCache(reader, mode, count, indices, offset); });
}

std::unique_ptr<HxSrVisFlatMetafileContainer>
HxSrRndNoGLLineweightCache::buildLwdArrayCache(HxSrRndNoGLMetafileReader& reader, unsigned mode, int first, int count)
{
  bool drawable = true;
  std::unique_ptr<HxSrVisFlatMetafileContainer> quads =
      reader.buildLineQuads(mode, first, std::int64_t(first) + count, nullptr, drawable);
  return drawable ? std::move(quads) : nullptr;
}

std::unique_ptr<HxSrVisFlatMetafileContainer>
HxSrRndNoGLLineweightCache::buildLwdElementsCache(HxSrRndNoGLMetafileReader& reader, unsigned mode, int count,
                                                  const HxSrVisArrayWrapper& indices, unsigned offset)
{
  bool drawable = true;
  std::unique_ptr<HxSrVisFlatMetafileContainer> quads =
      reader.buildLineQuads(mode, offset, std::int64_t(offset) + count, &indices, drawable);
  return drawable ? std::move(quads) : nullptr;
}

bool HxSrRndNoGLLineweightCache::drawCache(HxSrRndNoGLMetafileReader& reader, int lineweight,
                                           const std::function<std::unique_ptr<HxSrVisFlatMetafileContainer>()>& build)
{
  bool found = false;
  const HxSrVisFlatMetafileContainer* cached = findCache(reader.m_cachePoint, found);
  // A draw with arrays the quads cannot carry is kept as null: drawn as it is, not tried again.
  if (!found)
    cached = insertCacheElement(reader.m_cachePoint, build());
  if (!cached)
    return false;
  reader.playCachedMetafile(*cached, std::max(lineweight, 1));
  return true;
}

HxSrRndNoGLLineweightCache::Storage* HxSrRndNoGLLineweightCache::locateCache()
{
  if (!m_pCacheData) {
    auto it = m_storages.find(m_container);
    m_pCacheData = it != m_storages.end() ? &it->second : nullptr;
  }
  return m_pCacheData;
}

const HxSrVisFlatMetafileContainer* HxSrRndNoGLLineweightCache::findCache(const CachePoint& key, bool& found)
{
  found = false;
  Storage* storage = locateCache();
  if (!storage || storage->entries.empty())
    return nullptr;
  std::vector<Entry>& entries = storage->entries;
  m_cursorIndex = std::min(m_cursorIndex, entries.size() - 1);
  while (entries[m_cursorIndex].key < key && m_cursorIndex + 1 < entries.size())
    ++m_cursorIndex;
  while (key < entries[m_cursorIndex].key && m_cursorIndex > 0)
    --m_cursorIndex;
  found = entries[m_cursorIndex].key == key;
  return found ? entries[m_cursorIndex].cached.get() : nullptr;
}

const HxSrVisFlatMetafileContainer*
HxSrRndNoGLLineweightCache::insertCacheElement(const CachePoint& key,
                                               std::unique_ptr<HxSrVisFlatMetafileContainer> cached)
{
  if (!locateCache())
    m_pCacheData = &m_storages[m_container];
  Storage& storage = *m_pCacheData;
  if (storage.entries.size() == storage.capacity) {
    storage.capacity = storage.capacity ? storage.capacity * 2 : 1;
    storage.entries.reserve(storage.capacity);
  }
  std::vector<Entry>& entries = storage.entries;
  // Next to the cursor the failed lookup left: before it when the key is below its entry.
  std::size_t at = 0;
  if (!entries.empty()) {
    m_cursorIndex = std::min(m_cursorIndex, entries.size() - 1);
    at = key < entries[m_cursorIndex].key ? m_cursorIndex : m_cursorIndex + 1;
  }
  entries.insert(entries.begin() + std::ptrdiff_t(at), Entry{key, std::move(cached)});
  m_cursorIndex = at;
  return entries[at].cached.get();
}

std::unique_ptr<HxSrVisFlatMetafileContainer> HxSrRndNoGLLineweightCache::build(const float* positions,
                                                                                std::size_t vertices,
                                                                                const std::vector<Segment>& segments,
                                                                                const std::vector<Carried>& carried)
{
  for (const Carried& array : carried) {
    if (!HxSrGL2LwdCacheProcessor::carriedComponents(array.kind))
      return nullptr;
    vertices = std::min(vertices, array.vertices);
  }
  if (!m_writer)
    m_writer = std::make_unique<HxSrVisMetafileWriter>();
  auto container = std::make_unique<HxSrVisFlatMetafileContainer>();
  {
    HxSrGL2LwdCacheProcessor processor(*m_writer, *container, carried);
    for (const Segment& segment : segments)
      if (segment.first < vertices && segment.second < vertices)
        processor.insLine(positions, segment.first, segment.second);
  }
  return container;
}

bool HxSrRndNoGLLineweightCache::clearCache(const void* container,
                                            const std::function<void(HxSrVisFlatMetafileContainer&)>& finalize)
{
  auto it = m_storages.find(container);
  if (it == m_storages.end())
    return false;
  if (container == m_container) {
    m_pCacheData = nullptr;
    m_cursorIndex = 0;
  }
  if (finalize)
    for (Entry& entry : it->second.entries)
      if (entry.cached)
        finalize(*entry.cached);
  m_storages.erase(it);
  // Nothing kept: the writer's buffers need not wait for the next line draw.
  if (m_storages.empty())
    freeMetafileWriter();
  return true;
}

std::pair<std::size_t, std::size_t> HxSrRndNoGLLineweightCache::storageSize(const void* container) const
{
  auto it = m_storages.find(container);
  return it == m_storages.end() ? std::make_pair(std::size_t(0), std::size_t(0))
                                : std::make_pair(it->second.entries.size(), it->second.capacity);
}
