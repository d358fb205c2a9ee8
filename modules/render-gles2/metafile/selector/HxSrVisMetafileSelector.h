#pragma once
// Re-encodes existing metafiles through a pooled writer: replays a source container's
// records into the writer, which packs the geometry anew. On that replay it builds join,
// remove (drop the geometry under chosen metafile markers), extract (the geometry under
// chosen markers into containers of their own) and the inline play of nested metafiles
// and texts. A chain of filters hooks into the replay.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "selector/HxSrVisMetafileSelectorFilter.h"
#include "selector/HxSrVisSelectorArrays.h"
#include "writer/HxSrVisWrPackageEntry.h"
#include "writer/HxSrVisWrTraitsState.h"

class HxBaseMetafileContainer;
class HxSrVisFlatMetafileContainer;
class HxSrVisMetafileContainer;
class HxSrVisMetafileDisplayIdConverter;
class HxSrVisMetafileWriter;
class HxSrVisMetafileWritersPool;
class HxSrVisRenderAbort;
class HxSrVisTtfFontsCacheClient;
class HxGeMatrix3d;

// Bits 0-3 of the first byte configure the writers the selector takes: float arrays,
// 16-bit indexes, double precision, 32-bit indexes (and no vertex limit).
struct HxSrVisWrDataPackSettings
{
  // Bits 0 to 3: float arrays, short indexes, double precision, 32-bit indexes allowed.
  enum Flags : uint8_t
  {
    kByteColors = 0x10
  }; // colours stored as 4 normalised bytes a vertex
  uint8_t flags = 0;
};

class HxSrVisMetafileSelector
{
public:
  enum Mode : uint32_t
  {
    kPlain = 0,
    kRemove = 1,
    kExtract = 2
  };

  class JoinMetafileFilter
  {
  public:
    virtual const HxBaseMetafileContainer* checkInputStream(const HxBaseMetafileContainer* source) = 0;

  protected:
    ~JoinMetafileFilter() = default;
  };

  // A marker array walked by the replay.
  struct MarkerRegister
  {
    const HxSrVisMarker* cursor = nullptr;
    const HxSrVisMarker* first = nullptr;
    uint32_t remaining = 0;
  };

  HxSrVisMetafileSelector(HxSrVisMetafileWritersPool& pool, const HxSrVisWrDataPackSettings& settings);
  ~HxSrVisMetafileSelector();
  HxSrVisMetafileSelector(const HxSrVisMetafileSelector&) = delete;
  HxSrVisMetafileSelector& operator=(const HxSrVisMetafileSelector&) = delete;

  void enableFontsCacheClient(bool on) { m_fontsCacheClient = on ? 1 : 0; }

  void join(const HxBaseMetafileContainer* const* sources, uint32_t count, HxSrVisFlatMetafileContainer* output,
            JoinMetafileFilter* filter = nullptr);
  void remove(const HxBaseMetafileContainer* source, const uint64_t* markers, uint32_t count,
              HxSrVisFlatMetafileContainer* output);
  void extract(const HxBaseMetafileContainer* source, uint64_t marker, HxSrVisFlatMetafileContainer* output);
  void extract(const HxBaseMetafileContainer* source, const uint64_t* markers, uint32_t count,
               HxSrVisFlatMetafileContainer* const* outputs, HxSrVisFlatMetafileContainer* rest);
  bool explodeMetafile(HxSrVisMetafileWriter& writer, uint64_t displayId);
  // 0 write on under the marker, 1 stop writing, 2 end the pass behind the marker.
  uint32_t processMatafileId(uint64_t marker);

  void playMetafileIntoWriter(HxSrVisMetafileWriter& writer, const HxBaseMetafileContainer* source);

  // State transfer into the writer.
  void setupState(HxSrVisMetafileWriter& writer, HxSrVisWrPackageEntry* entry, bool filtered);
  void enableArrays(uint32_t& packFlags);
  void setArrays(HxSrVisMetafileWriter& writer, HxSrVisWrPackageEntry* entry);
  void setArrays(HxSrVisMetafileWriter& writer, HxSrVisWrPackageEntry* entry, uint32_t n, uint32_t first);
  HxSrVisWrPackageEntry* getIndexedPackEntry(HxSrVisMetafileWriter& writer, uint32_t packFlags,
                                             HxSrVisWrCachedPackEntry& indexed, HxSrVisWrCachedPackEntry& plain);
  HxSrVisWrPackageEntry* getNonIndexedPackEntry(HxSrVisMetafileWriter& writer, uint32_t packFlags,
                                                HxSrVisWrCachedPackEntry& plain);
  // Whether indexed entries take only the vertices their indexes use (see m_compact).
  bool compactsVertices() const;
  // Gives the holder the vertices the n indexes use that it lacks, and answers the indexes
  // rewritten to address them there. An index outside the source arrays is refused.
  const int32_t* compactIndexes(HxSrVisMetafileWriter& writer, HxSrVisWrPackageEntry* holder, const void* indexes,
                                uint32_t sizeCode, uint32_t n);

  HxSrVisMetafileSelectorFilterManager& filters() { return m_filters; }
  HxSrVisWrTraitsState& traits() { return m_traits; }
  SelectorArrays& arrays() { return m_arrays; }
  void clearArrays() { m_arrays.clear(); }
  void setDirectDraws(bool on) { m_directDraws = on ? 1 : 0; }

  // Owner-set before an operation; not owned.
  HxSrVisMetafileDisplayIdConverter* converter;
  HxSrVisTtfFontsCacheClient* fontsCache = nullptr;
  // Asked between the sources of a join and inside its writer's long steps; once it answers
  // true the operation throws HxSrVisWrAbandoned and its output holds nothing usable.
  const HxSrVisRenderAbort* abort = nullptr;

protected:
  class Replay;
  friend class Replay;
  class WriterLease;

  void resetOperation(Mode mode, const uint64_t* markers, uint32_t count);
  // A nested replay starts at the start of its container and leaves the pass state alone.
  void replay(HxSrVisMetafileWriter& writer, const HxBaseMetafileContainer* source, bool nested);
  uint32_t fillAlgo();
  void explodeTtfText(HxSrVisMetafileWriter& writer, uint64_t key1, uint64_t key2, const uint32_t* codes,
                      uint32_t count, const HxGeMatrix3d& matrix, const double* direction);
  void explodeTtfText(HxSrVisMetafileWriter& writer, const HxGeMatrix3d& matrix, const double* direction,
                      uint32_t count, const uint64_t* glyphIds, const double* advances);
  template <class GlyphFn>
  void playGlyphs(HxSrVisMetafileWriter& writer, const HxGeMatrix3d& matrix, const double* direction, uint32_t count,
                  GlyphFn&& glyph);

  HxSrVisWrTraitsState m_traits;
  HxSrVisMetafileWritersPool& m_pool;
  const HxSrVisWrDataPackSettings& m_settings;
  SelectorArrays m_arrays;
  Mode m_mode = kPlain;
  const uint64_t* m_markers = nullptr;
  HxSrVisFlatMetafileContainer* const* m_outputs = nullptr;
  uint32_t m_markerCount = 0;
  const HxBaseMetafileContainer* m_resumeSource = nullptr;
  uint32_t m_resumeOffset = 0; // 0 with no source: at the start
  uint8_t m_switch = 0, m_restGiven = 0, m_done = 0, m_directDraws = 0;
  // Nested metafiles and glyphs played inline at once, at most kMaxNestedReplays deep.
  static constexpr uint32_t kMaxNestedReplays = 64;
  uint32_t m_nestedDepth = 0;
  MarkerRegister m_selectionRegister;
  MarkerRegister m_metafileRegister;
  // An extract takes a small part of a big stream, often of one member of a union: copying
  // the whole of each source array set into the output, once per extract, made taking a
  // union apart quadratic in time and left every part holding its union's vertices. The
  // arrays in force when the indexed entry was made, and where each used source vertex
  // went in it.
  struct CompactVertices
  {
    SelectorArrays arrays;
    std::unordered_map<uint32_t, uint32_t> placed;
    std::vector<int32_t> indexes;
  };
  CompactVertices m_compact;
  uint8_t m_fontsCacheClient = 0;
  HxSrVisMetafileSelectorFilterManager m_filters;
};
