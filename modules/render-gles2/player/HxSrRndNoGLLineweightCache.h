#pragma once

#include "HxSrGL2LwdCacheProcessor.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

class HxSrVisFlatMetafileContainer;
class HxSrVisMetafileWriter;
class HxSrRndNoGLMetafileReader;
class HxSrVisArrayWrapper;

// Line draws widened once and kept: for a line draw of a metafile the cache builds a small flat
// metafile of quads that the lineweight vertex shader pushes out to the lineweight, and later
// frames only play it. Entries are kept per source container, sorted by their key (the draw
// record in the container, the marker that selects its range, the positions drawn), and found by
// walking from the last one found: a container's draws come in stream order.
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
  void setContainer(const void* container);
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
  // Frees what is kept for a container; true when there was something. Each cached metafile
  // is handed to `finalize` first, so that the GL buffers made for it while it played go with it.
  bool clearCache(const void* container, const std::function<void(HxSrVisFlatMetafileContainer&)>& finalize = nullptr);
  // Entries and room of a container's storage (0, 0 without one).
  std::pair<std::size_t, std::size_t> storageSize(const void* container) const;
  // Lets the writer of the cached metafiles go; the next build makes another.
  void freeMetafileWriter() { m_writer.reset(); }

private:
  struct Entry
  {
    CachePoint key;
    std::unique_ptr<HxSrVisFlatMetafileContainer> cached;
  };
  struct Storage
  {
    std::vector<Entry> entries;
    std::size_t capacity = 0; // grows 1, 2, 4, ...
  };

  // The current container's storage, looked up once for the draws that follow.
  Storage* locateCache();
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

  std::unique_ptr<HxSrVisMetafileWriter> m_writer;
  std::map<const void*, Storage> m_storages;
  const void* m_container = nullptr;
  Storage* m_pCacheData = nullptr; // null while not located
  std::size_t m_cursorIndex = 0;
};
