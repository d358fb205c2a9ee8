#pragma once

#include "HxSrGL2LwdCacheProcessor.h"
#include "format/HxFlatMetafileContainer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

class HxBaseMetafileContainer;
class HxSrVisFlatMetafileContainer;
class HxSrVisMetafileWriter;
class HxSrRndNoGLMetafileReader;
class HxSrVisArrayWrapper;

// Line draws widened once and kept: for a line draw of a metafile the cache builds a small flat
// metafile of quads that the lineweight vertex shader pushes out to the lineweight, and later
// frames only play it. Each source container keeps its own entries (its player cache), sorted
// by their key (the draw record in the container, the marker that selects its range, the
// positions drawn) and found by walking from the last one found: a container's draws come in
// stream order. The entries go with their container, on whatever thread it goes; the quads'
// buffer objects are given back on the playing thread at its next `collectReleased`.
class HxSrRndNoGLLineweightCache
{
public:
  // The draw record's number in its container, the marker that selects its range and the
  // address of the positions it draws (a container written again draws other arrays).
  using CachePoint = std::tuple<std::uint64_t, std::uint64_t, std::uintptr_t>;
  // A segment: the numbers of its two vertices.
  using Segment = std::pair<std::uint32_t, std::uint32_t>;

  HxSrRndNoGLLineweightCache();
  ~HxSrRndNoGLLineweightCache();
  HxSrRndNoGLLineweightCache(const HxSrRndNoGLLineweightCache&) = delete;
  HxSrRndNoGLLineweightCache& operator=(const HxSrRndNoGLLineweightCache&) = delete;

  // The container being played; the cursor starts again at its first entry.
  void setContainer(const HxBaseMetafileContainer* container);
  // The cached metafile of `key` in the current container: found (`found` true; null when the
  // draw cannot be cached), else none yet.
  const HxSrVisFlatMetafileContainer* findCache(const CachePoint& key, bool& found);
  // Keeps `cached` (null: the draw cannot be cached) under `key`; answers it.
  const HxSrVisFlatMetafileContainer* insertCacheElement(const CachePoint& key,
                                                         std::unique_ptr<HxSrVisFlatMetafileContainer> cached);
  using Carried = HxSrGL2LwdCacheProcessor::Carried;

  // The draw of `count` vertices from `first`, or of `count` indices of `indices` from
  // `offset`, played by `reader` from the quads kept under its cache point, built from the draw
  // on first use; false when the draw cannot be cached (the reader then draws it otherwise).
  bool drawArraysCache(HxSrRndNoGLMetafileReader& reader, unsigned mode, int first, int count, int lineweight);
  bool drawElementsCache(HxSrRndNoGLMetafileReader& reader, unsigned mode, int count,
                         const HxSrVisArrayWrapper& indices, unsigned offset, int lineweight);

  // The quads of the segments over the positions (three floats a vertex): each segment end is
  // four vertices with its direction and sprite coordinates, two triangles a side, and the
  // carried arrays' values of its vertex.
  std::unique_ptr<HxSrVisFlatMetafileContainer> build(const float* positions, std::size_t vertices,
                                                      const std::vector<Segment>& segments,
                                                      const std::vector<Carried>& carried = {});
  using Finalize = std::function<void(HxSrVisFlatMetafileContainer&)>;
  // Frees what is kept for a container; true when there was something. Each cached metafile
  // is handed to `finalize` first, so that the GL buffers made for it while it played go with it.
  // The playing thread only.
  bool clearCache(const HxBaseMetafileContainer* container, const Finalize& finalize = nullptr);
  // Any thread: what the container keeps is freed at the playing thread's next
  // `collectReleased` (it may be playing the container meanwhile), or with the container.
  void markReleased(const HxBaseMetafileContainer* container);
  // The playing thread: hands the quads of containers gone or marked released to `finalize`
  // and frees them.
  void collectReleased(const Finalize& finalize);
  // Entries and room of a container's storage (0, 0 without one).
  std::pair<std::size_t, std::size_t> storageSize(const HxBaseMetafileContainer* container) const;
  // Lets the writer of the cached metafiles go; the next build makes another.
  void freeMetafileWriter() { m_writer.reset(); }

private:
  struct Entry
  {
    CachePoint key;
    std::unique_ptr<HxSrVisFlatMetafileContainer> cached;
  };
  struct Storage;
  // What every storage and the cache share: the storages alive and the quads of those gone,
  // which wait for the playing thread's GL context. It outlives the cache while a container
  // still keeps a storage.
  struct Shared
  {
    std::mutex lock;
    std::set<Storage*> live;
    std::vector<std::unique_ptr<HxSrVisFlatMetafileContainer>> released;
    // Set when some storage was marked released since the last collection.
    std::atomic<bool> marked{false};
  };
  struct Storage : HxBaseMetafileContainer::PlayerCache
  {
    explicit Storage(std::shared_ptr<Shared> shared);
    ~Storage() override;
    std::vector<Entry> entries;
    std::size_t capacity = 0; // grows 1, 2, 4, ...
    std::atomic<bool> released{false};
    std::shared_ptr<Shared> shared;
  };

  // The current container's storage, or null without one.
  Storage* locateCache();
  static Storage* storageOf(const HxBaseMetafileContainer* container);
  // The quads of a draw, or null when it has arrays the quads cannot carry.
  static std::unique_ptr<HxSrVisFlatMetafileContainer> buildLwdArrayCache(HxSrRndNoGLMetafileReader& reader,
                                                                          unsigned mode, int first, int count);
  static std::unique_ptr<HxSrVisFlatMetafileContainer> buildLwdElementsCache(HxSrRndNoGLMetafileReader& reader,
                                                                             unsigned mode, int count,
                                                                             const HxSrVisArrayWrapper& indices,
                                                                             unsigned offset);
  // Both draws: the kept quads of the reader's cache point, or those `build` makes, played.
  bool drawCache(HxSrRndNoGLMetafileReader& reader, int lineweight,
                 const std::function<std::unique_ptr<HxSrVisFlatMetafileContainer>()>& build);
  // No container keeps quads: the writer's buffers need not wait for the next line draw.
  void freeWriterWhenIdle();

  std::unique_ptr<HxSrVisMetafileWriter> m_writer;
  std::shared_ptr<Shared> m_shared;
  const HxBaseMetafileContainer* m_container = nullptr;
  // Compared only, never followed: the storage the cursor walked last.
  const Storage* m_pCacheData = nullptr;
  std::size_t m_cursorIndex = 0;
};
