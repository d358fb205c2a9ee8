/*
 * Keeps the quads of widened line draws with the container they came from and has the reader play
 * them again. A draw looks up the reader's cache point in the current container's sorted entries,
 * builds and inserts the quads on a miss, then plays them. Storages register themselves in a
 * shared, locked set, because containers may be destroyed or marked released on other threads.
 * Their quads are queued there until collectReleased passes them to the finalizer on the playing
 * thread, so that call has to be made regularly.
 */
#include "HxSrRndNoGLLineweightCache.h"

#include "HxSrRndNoGLMetafileReader.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "writer/HxSrVisMetafileWriter.h"

#include <algorithm>

HxSrRndNoGLLineweightCache::HxSrRndNoGLLineweightCache() : m_shared(std::make_shared<Shared>())
{}
HxSrRndNoGLLineweightCache::~HxSrRndNoGLLineweightCache() = default;

HxSrRndNoGLLineweightCache::Storage::Storage(std::shared_ptr<Shared> sharedWith) : shared(std::move(sharedWith))
{
  // The parameter has been moved from by now, so the lock is reached through the member.
  std::lock_guard<std::mutex> hold(shared->lock);
  shared->live.insert(this);
}

HxSrRndNoGLLineweightCache::Storage::~Storage()
{
  // Its container went, perhaps on another thread: the quads' buffers wait for the GL thread.
  std::lock_guard<std::mutex> hold(shared->lock);
  // Erased under the lock, so collectReleased cannot walk into a storage being destroyed. The
  // guard ends before the shared member goes, which may be the last owner of the mutex.
  shared->live.erase(this);
  for (Entry& entry : entries)
    if (entry.cached)
      shared->released.push_back(std::move(entry.cached));
}

void HxSrRndNoGLLineweightCache::setContainer(const HxBaseMetafileContainer* container)
{
  // Setting the same container again keeps the cursor, which is only a starting point for the
  // search.
  if (container != m_container) {
    m_container = container;
    m_pCacheData = nullptr;
    m_cursorIndex = 0;
  }
}

bool HxSrRndNoGLLineweightCache::drawArraysCache(HxSrRndNoGLMetafileReader& reader, unsigned mode, int first, int count,
                                                 int lineweight)
{
  // The builder runs inside drawCache and only on a miss, so capturing the arguments by reference
  // is enough.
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
  // A null result has two meanings, told apart by this flag: no entry yet, or an entry saying the
  // draw cannot be cached. Only the first one builds.
  bool found = false;
  const HxSrVisFlatMetafileContainer* cached = findCache(reader.m_cachePoint, found);
  // A draw with arrays the quads cannot carry is kept as null: drawn as it is, not tried again.
  if (!found)
    cached = insertCacheElement(reader.m_cachePoint, build());
  if (!cached)
    return false;
  // A lineweight of 0 is played as 1.
  reader.playCachedMetafile(*cached, std::max(lineweight, 1));
  return true;
}

HxSrRndNoGLLineweightCache::Storage* HxSrRndNoGLLineweightCache::storageOf(const HxBaseMetafileContainer* container)
{
  // Answers null for no container, for one without a player cache and for a cache of another type.
  return container ? dynamic_cast<Storage*>(container->playerCache()) : nullptr;
}

HxSrRndNoGLLineweightCache::Storage* HxSrRndNoGLLineweightCache::locateCache()
{
  // Looked up at every draw: a container freed and another made at its address has none.
  Storage* storage = storageOf(m_container);
  if (storage != m_pCacheData) {
    m_pCacheData = storage;
    m_cursorIndex = 0;
  }
  return storage;
}

const HxSrVisFlatMetafileContainer* HxSrRndNoGLLineweightCache::findCache(const CachePoint& key, bool& found)
{
  found = false;
  Storage* storage = locateCache();
  if (!storage || storage->entries.empty())
    return nullptr;
  std::vector<Entry>& entries = storage->entries;
  // The entries may have been emptied and refilled since the last lookup, so a cursor of 7 over a
  // single entry becomes 0. The empty case has returned already, as size() - 1 would wrap.
  m_cursorIndex = std::min(m_cursorIndex, entries.size() - 1);
  // With keys 10, 20, 30 and the cursor on 10, a search for 25 walks up to 30 and back to 20. It
  // misses, and the cursor is left beside the place where 25 belongs.
  while (entries[m_cursorIndex].key < key && m_cursorIndex + 1 < entries.size())
    ++m_cursorIndex;
  while (key < entries[m_cursorIndex].key && m_cursorIndex > 0)
    --m_cursorIndex;
  found = entries[m_cursorIndex].key == key;
  return found ? entries[m_cursorIndex].cached.get() : nullptr;
}

// Must follow a failed findCache for the same key: the place is taken from the cursor alone, and
// any other cursor could break the sorted order both walks rely on.
const HxSrVisFlatMetafileContainer*
HxSrRndNoGLLineweightCache::insertCacheElement(const CachePoint& key,
                                               std::unique_ptr<HxSrVisFlatMetafileContainer> cached)
{
  Storage* located = locateCache();
  if (!located && m_container) {
    located = new Storage(m_shared);
    m_container->setPlayerCache(located);
    // Recorded now, so that the next locateCache sees no change of storage and keeps the cursor.
    m_pCacheData = located;
  }
  if (!located)
    return nullptr;
  Storage& storage = *located;
  if (storage.entries.size() == storage.capacity) {
    storage.capacity = storage.capacity ? storage.capacity * 2 : 1;
    storage.entries.reserve(storage.capacity);
  }
  std::vector<Entry>& entries = storage.entries;
  // Next to the cursor the failed lookup left: before it when the key is below its entry.
  std::size_t at = 0;
  if (!entries.empty()) {
    m_cursorIndex = std::min(m_cursorIndex, entries.size() - 1);
    // After the missed search for 25 the cursor is on 20, so the entry goes in at index 2, between
    // 20 and 30.
    at = key < entries[m_cursorIndex].key ? m_cursorIndex : m_cursorIndex + 1;
  }
  entries.insert(entries.begin() + std::ptrdiff_t(at), Entry{key, std::move(cached)});
  m_cursorIndex = at;
  // The pointer stays good when later insertions move the entries, since each entry owns its
  // metafile through a unique_ptr.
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
    // Limits the draw to vertices present in every array: 100 positions with 60 colours leave 60,
    // and a segment naming vertex 60 or above is skipped.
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

bool HxSrRndNoGLLineweightCache::clearCache(const HxBaseMetafileContainer* container, const Finalize& finalize)
{
  Storage* storage = storageOf(container);
  if (!storage)
    return false;
  if (finalize)
    for (Entry& entry : storage->entries)
      if (entry.cached)
        finalize(*entry.cached);
  // The quads are finalized and dropped before the storage is detached, so its destructor finds
  // none to queue for a second finalizing.
  storage->entries.clear();
  container->setPlayerCache(nullptr);
  if (container == m_container) {
    m_pCacheData = nullptr;
    m_cursorIndex = 0;
  }
  freeWriterWhenIdle();
  return true;
}

void HxSrRndNoGLLineweightCache::markReleased(const HxBaseMetafileContainer* container)
{
  if (Storage* storage = storageOf(container)) {
    // The storage's flag is set before the common one. In the other order a collection in between
    // could clear the common flag and pass this storage by.
    storage->released.store(true, std::memory_order_release);
    m_shared->marked.store(true, std::memory_order_release);
  }
}

void HxSrRndNoGLLineweightCache::collectReleased(const Finalize& finalize)
{
  // Quads are moved here under the lock but finalized after it is released, so threads destroying
  // containers do not wait for that work.
  std::vector<std::unique_ptr<HxSrVisFlatMetafileContainer>> gone;
  {
    std::lock_guard<std::mutex> hold(m_shared->lock);
    gone.swap(m_shared->released);
    // A released container may still be played later: it starts again without quads. The
    // storages are walked only after a release, not at every update.
    if (m_shared->marked.exchange(false, std::memory_order_acq_rel))
      for (Storage* storage : m_shared->live)
        if (storage->released.exchange(false, std::memory_order_acq_rel)) {
          for (Entry& entry : storage->entries)
            if (entry.cached)
              gone.push_back(std::move(entry.cached));
          // Null entries go too, so draws that could not be cached are tried again. The storage
          // itself stays with its container.
          storage->entries.clear();
          storage->capacity = 0;
        }
  }
  if (gone.empty())
    return;
  if (finalize)
    for (auto& cached : gone)
      finalize(*cached);
  gone.clear();
  // Takes the same non-recursive lock, so it can only be called once the block above has ended.
  freeWriterWhenIdle();
}

void HxSrRndNoGLLineweightCache::freeWriterWhenIdle()
{
  std::lock_guard<std::mutex> hold(m_shared->lock);
  if (m_shared->live.empty())
    freeMetafileWriter();
}

std::pair<std::size_t, std::size_t>
HxSrRndNoGLLineweightCache::storageSize(const HxBaseMetafileContainer* container) const
{
  const Storage* storage = storageOf(container);
  return storage ? std::make_pair(storage->entries.size(), storage->capacity)
                 : std::make_pair(std::size_t(0), std::size_t(0));
}
