#pragma once
// A pack entry: the writer's staging buffer for one batch of geometry sharing one
// primitive kind, one set of per-vertex arrays and one traits state. Each array kind is
// kept in a base form (doubles, byte colours, 32-bit indexes) or a float form (floats,
// 16-bit indexes), chosen per entry by its substitution topology.

#include <cstdint>
#include <new>
#include <type_traits>

#include "insertion/HxSrVisColorRGBA.h"
#include "insertion/HxSrVisWrValueTypes.h"
#include "writer/HxSrVisWrTraitsState.h"
#include "kit/HxVector.h"

// Array kinds in data-set bit order; pack flags carry kind k at bit k + 4.
enum HxSrVisWrArrayKind : uint32_t
{
  kWrVertices = 0,
  kWrIndexes,
  kWrColors,
  kWrPrimaryNormals,
  kWrSecondaryNormals,
  kWrTangentNormals,
  kWrBinormals,
  kWrDiffuseTexCoords,
  kWrOpacityTexCoords,
  kWrBumpTexCoords,
  kWrDepths,
  kWrSpriteCoords,
  kWrSelectionMarkers,
  kWrMetafileMarkers,
  kWrNumKinds
};

// Pack flags: primitive code in bits 0-4, indexed 0x20, per-vertex arrays and markers.
namespace HxSrVisWrPackFlagsSetter {
constexpr uint32_t kLines = 1, kTriangles = 2, kPoints = 3, kStrip = 8, kLoopOrFan = 16;
constexpr uint32_t kIndexed = 0x20;
constexpr uint32_t kMask = 0x3FFFF;
constexpr uint32_t kPerVertexArrays = 0xFFC0;
constexpr uint32_t arrayBit(uint32_t kind)
{
  return 1u << (kind + 4);
}
inline uint32_t family(uint32_t flags)
{
  return flags & 7;
}
// The draw primitive (HxSrVisGeomPrim) of a primitive code, or -1.
int32_t drawPrimitive(uint32_t flags);
// Data-set bits of the arrays the flags require (vertices always).
inline uint32_t requiredDataSet(uint32_t flags)
{
  return ((flags >> 4) & 0x3FFE) | 1u;
}
} // namespace HxSrVisWrPackFlagsSetter

// How the writer's getPackEntry answers: the current or another compatible entry, that or
// a free entry set up for the flags, or always a free entry.
enum HxSrVisWrPackEntryAccessType : uint32_t
{
  kWrFindEntry = 0,
  kWrFindOrCreateEntry = 1,
  kWrCreateEntry = 2
};

struct HxSrVisWrMemorySettings
{
  int32_t growLength = -100;
  uint32_t keptCapacity = 256;
};

// Which arrays of an entry hold data, propagated to the entry manager's union.
struct HxSrVisWrDataSetFlags
{
  // The bit of each array kind, and the sets the writer tests together.
  enum DataSetFlags : uint32_t
  {
    kVertices = 1u << kWrVertices,
    kIndexes = 1u << kWrIndexes,
    kColors = 1u << kWrColors,
    kPrimaryNormals = 1u << kWrPrimaryNormals,
    kSecondaryNormals = 1u << kWrSecondaryNormals,
    kTangentNormals = 1u << kWrTangentNormals,
    kBinormals = 1u << kWrBinormals,
    kDiffuseTexCoords = 1u << kWrDiffuseTexCoords,
    kOpacityTexCoords = 1u << kWrOpacityTexCoords,
    kBumpTexCoords = 1u << kWrBumpTexCoords,
    kDepths = 1u << kWrDepths,
    kSpriteCoords = 1u << kWrSpriteCoords,
    kSelectionMarkers = 1u << kWrSelectionMarkers,
    kMetafileMarkers = 1u << kWrMetafileMarkers,
    kAllArrays = (1u << kWrNumKinds) - 1,
    kMarkers = kSelectionMarkers | kMetafileMarkers,
    kDrawnArrays = kAllArrays & ~kMarkers,                     // what a draw reads
    kAttributeArrays = kDrawnArrays & ~(kVertices | kIndexes), // what a vertex carries besides its point
    kOptionalArrays = kAllArrays & ~(kVertices | kIndexes)     // what a bare point or line lacks
  };

  uint32_t flags = 0;
  uint32_t* managerUnion = nullptr;
  uint32_t* managerCounters = nullptr; // fourteen per-kind counters

  // Sets bit k; the manager's union gains it when it is the first entry with it.
  void raise(uint32_t bit);

  // Counts the bits it is run over into the manager's union (bits of the value mask) or
  // out of it (the others): a union bit stays while any counted record has it.
  struct LogicalResetClient
  {
    HxSrVisWrDataSetFlags& record;
    uint32_t valueMask;
    void operator()(uint32_t bit) const;
  };
};

class HxSrVisWrPackageEntry
{
public:
  template <class D, class F>
  struct VectorsMultiplex
  {
    HxVector<D> base;
    HxVector<F> flt;
    bool baseForm = true;
  };
  using SubstTopology = uint32_t; // bit k set: kind k in float form

  HxSrVisWrPackageEntry();

  // Calls fn with the multiplex of a kind.
  template <class Fn>
  void visit(uint32_t kind, Fn&& fn);
  // Calls fn with the entry's own storage of a kind in its current form.
  template <class Fn>
  void visitActive(uint32_t kind, Fn&& fn)
  {
    visit(kind, [&](auto& m) {
      if (m.baseForm)
        fn(m.base);
      else
        fn(m.flt);
    });
  }
  // As visitActive, but for an array shared with the base entry, the base's storage.
  template <class Fn>
  void visitInUse(uint32_t kind, Fn&& fn)
  {
    if (shares(kind))
      baseEntry->visitInUse(kind, fn);
    else
      visitActive(kind, fn);
  }

  // Inheritance: a rebased entry draws with its base entry's per-vertex arrays (all
  // kinds but indexes and markers) and keeps its own indexes, markers and traits.
  static constexpr uint32_t kSharedKinds = 0xFFD;
  void rebase(HxSrVisWrPackageEntry* base);
  bool shares(uint32_t kind) const { return baseEntry && ((kSharedKinds >> kind) & 1u); }
  HxSrVisWrDataSetFlags& dataSetInUse() { return baseEntry ? baseEntry->dataSetInUse() : dataSet; }
  uint32_t effectiveDataSet() { return dataSet.flags | (baseEntry ? (kSharedKinds & dataSetInUse().flags) : 0u); }
  // Marks kind k as holding data where the entry keeps that array.
  void raiseDataSet(uint32_t kind)
  {
    if (shares(kind))
      dataSetInUse().raise(kind);
    else
      dataSet.raise(kind);
  }

  bool resetSubstTopology(SubstTopology topology);
  SubstTopology computeSubstTopology() const;
  bool isBaseForm(uint32_t kind) const { return !((m_floatForms >> kind) & 1u); }
  void setupGrowOptions(const HxSrVisWrMemorySettings& settings);
  // Empties the arrays that hold data, trimmed to the kept capacity.
  void resetArrays(const HxSrVisWrMemorySettings& settings);
  void clear();
  uint64_t cacheSize();
  // Every per-vertex array the pack flags enable is as long as the vertex array.
  bool validateArrays();
  // Brings the marker arrays in order before a flush; updates the interest flags.
  void validateOptionalArrays(uint32_t& interest, bool withMarkers);
  // One marker array each: trimmed, folded into the entry's trait when one marker covers
  // it all, and the marker trait's interest bit set unless the array starts at 0.
  void validateSelectionMarkers(uint32_t& interest);
  void validateMetafileMarkers(uint32_t& interest);

  uint32_t arrayLength(uint32_t kind);
  // Vertices the entry draws with (its base entry's when shared).
  uint32_t vertexCount() { return arrayLength(kWrVertices); }
  // Vertices of the entry's own storage: 0 while it shares its base entry's.
  uint32_t ownVertexCount() { return shares(kWrVertices) ? 0 : arrayLength(kWrVertices); }
  uint32_t indexCount() { return arrayLength(kWrIndexes); }
  uint32_t elementCount() { return (packFlags & HxSrVisWrPackFlagsSetter::kIndexed) ? indexCount() : vertexCount(); }
  HxVector<HxSrVisMarker>& markers(uint32_t kind);

  // Typed access to the multiplex of each kind.
  VectorsMultiplex<HxGePoint3d, FltDataType<3>>& vertices()
  {
    return shares(kWrVertices) ? baseEntry->vertices() : m_vertices;
  }
  VectorsMultiplex<int32_t, uint16_t>& indexes() { return m_indexes; }
  VectorsMultiplex<HxSrVisColorRGBA, FltDataType<4>>& colors()
  {
    return shares(kWrColors) ? baseEntry->colors() : m_colors;
  }
  VectorsMultiplex<HxGeVector3d, FltDataType<3>>& normals(uint32_t kind)
  {
    return shares(kind) ? baseEntry->normals(kind) : m_normals[kind - kWrPrimaryNormals];
  }
  VectorsMultiplex<HxSrVisWrTextureCoord, FltDataType<2>>& texCoords(uint32_t kind)
  {
    return shares(kind) ? baseEntry->texCoords(kind) : m_texCoords[kind - kWrDiffuseTexCoords];
  }
  VectorsMultiplex<double, float>& depths() { return shares(kWrDepths) ? baseEntry->depths() : m_depths; }
  VectorsMultiplex<HxGeVector2d, FltDataType<2>>& sprites()
  {
    return shares(kWrSpriteCoords) ? baseEntry->sprites() : m_sprites;
  }

  uint32_t packFlags = 0;
  uint32_t useCount = 0;
  uint32_t vertexBase = 0;
  uint32_t indexBase = 0;
  HxSrVisWrDataSetFlags dataSet;
  uint32_t interestFlags = HxSrVisWrTouchFlags::kNone;
  HxVector<uint32_t> runEnds; // grow length -200
  HxSrVisWrTraitsState appliedTraits;
  HxSrVisWrTraitsState requestedTraits;
  uint32_t modifiedFlags = HxSrVisWrTouchFlags::kNone;
  uint32_t savedFlags = HxSrVisWrTouchFlags::kNone;

  // Links kept by the entry manager: the writing order, and the free or active list.
  HxSrVisWrPackageEntry* poolPrev = nullptr;
  HxSrVisWrPackageEntry* poolNext = nullptr;
  HxSrVisWrPackageEntry* chainPrev = nullptr;
  HxSrVisWrPackageEntry* chainNext = nullptr;
  HxSrVisWrPackageEntry* baseEntry = nullptr;
  bool registered = false;
  uint32_t generation = 0; // counts releases, so holders notice a recycled entry
  uint32_t branchKey = 0;

private:
  void validateMarkerArray(uint32_t kind, uint32_t& interest);

  uint32_t m_floatForms = 0;
  VectorsMultiplex<HxGePoint3d, FltDataType<3>> m_vertices;
  VectorsMultiplex<int32_t, uint16_t> m_indexes;
  VectorsMultiplex<HxSrVisColorRGBA, FltDataType<4>> m_colors;
  VectorsMultiplex<HxGeVector3d, FltDataType<3>> m_normals[4];
  VectorsMultiplex<HxSrVisWrTextureCoord, FltDataType<2>> m_texCoords[3];
  VectorsMultiplex<double, float> m_depths;
  VectorsMultiplex<HxGeVector2d, FltDataType<2>> m_sprites;
  VectorsMultiplex<HxSrVisMarker, HxSrVisMarker> m_markers[2];
};

using HxSrVisWrPackEntry = HxSrVisWrPackageEntry;

// A handle that follows one pack entry while it lives: once the writer releases or
// recycles the entry, the handle answers null.
class HxSrVisWrCachedPackEntry
{
public:
  void attach(HxSrVisWrPackageEntry* entry)
  {
    m_entry = entry;
    m_generation = entry ? entry->generation : 0;
  }
  void detach() { m_entry = nullptr; }
  HxSrVisWrPackageEntry* get() const
  {
    return m_entry && m_entry->registered && m_entry->generation == m_generation ? m_entry : nullptr;
  }

private:
  HxSrVisWrPackageEntry* m_entry = nullptr;
  uint32_t m_generation = 0;
};

template <class Fn>
void HxSrVisWrPackageEntry::visit(uint32_t kind, Fn&& fn)
{
  switch (kind) {
  case kWrVertices: fn(m_vertices); break;
  case kWrIndexes: fn(m_indexes); break;
  case kWrColors: fn(m_colors); break;
  case kWrPrimaryNormals:
  case kWrSecondaryNormals:
  case kWrTangentNormals:
  case kWrBinormals: fn(m_normals[kind - kWrPrimaryNormals]); break;
  case kWrDiffuseTexCoords:
  case kWrOpacityTexCoords:
  case kWrBumpTexCoords: fn(m_texCoords[kind - kWrDiffuseTexCoords]); break;
  case kWrDepths: fn(m_depths); break;
  case kWrSpriteCoords: fn(m_sprites); break;
  case kWrSelectionMarkers:
  case kWrMetafileMarkers: fn(m_markers[kind - kWrSelectionMarkers]); break;
  default: break;
  }
}

// How a per-array processor reaches an entry's array of one kind: its own storage in the
// form its substitution topology gives, or, for an array it shares, its base entry's.
struct HxSrVisWrPackageEntryBasicArraysProvider
{
  template <class Fn>
  static void visit(HxSrVisWrPackageEntry& e, uint32_t kind, Fn&& fn)
  {
    e.visitActive(kind, fn);
  }
};
struct HxSrVisWrPackageEntryRebasedArraysProvider
{
  template <class Fn>
  static void visit(HxSrVisWrPackageEntry& e, uint32_t kind, Fn&& fn)
  {
    e.visitInUse(kind, fn);
  }
};
// The context of the per-array operations that need none.
struct HxSrVisWrPackageEntryMultiArrayProcStubContext
{};

// Dispatcher clients that run a per-array operation Op<V>::call on the array of each bit:
// of one entry, or of a destination and a source entry where both keep it in one form.
template <template <class> class Op, class Provider, class Context>
struct HxSrVisWrPackageEntryMultiArrayProc
{
  HxSrVisWrPackageEntry& entry;
  const Context& context;
  void operator()(uint32_t bit) const
  {
    if (bit >= kWrNumKinds)
      return;
    Provider::visit(entry, bit, [&](auto& a) { Op<typename std::decay_t<decltype(a)>::value_type>::call(a, context); });
  }
};
template <template <class> class Op, class Provider, class Context>
struct HxSrVisWrPackageEntryMultiArraysProc
{
  HxSrVisWrPackageEntry& destination;
  HxSrVisWrPackageEntry& source;
  const Context& context;
  void operator()(uint32_t bit) const
  {
    if (bit >= kWrNumKinds)
      return;
    Provider::visit(destination, bit, [&](auto& d) {
      Provider::visit(source, bit, [&](auto& s) {
        using D = std::decay_t<decltype(d)>;
        if constexpr (std::is_same<D, std::decay_t<decltype(s)>>::value)
          Op<typename D::value_type>::call(d, s, context);
      });
    });
  }
};

// Empties an array, keeping room for at most `kept` items. Giving room back takes a smaller
// block: where none can be had the array keeps its room, since emptying runs where nothing
// may throw (as a flush ends by an exception).
template <class V>
void hxSrVisWrEmptyArray(HxVector<V>& v, std::size_t kept) noexcept
{
  v.clear();
  if (v.physicalLength() <= kept)
    return;
  try {
    v.setPhysicalLength(typename HxVector<V>::size_type(kept));
  } catch (const HxError&) {
  } catch (const std::bad_alloc&) {}
}

// Empties one array, keeping at most the settings' capacity.
template <class V>
struct HxSrVisWrPackageEntry_resetArrays
{
  static void call(HxVector<V>& v, const HxSrVisWrMemorySettings& settings) noexcept
  {
    hxSrVisWrEmptyArray(v, settings.keptCapacity);
  }
};

// Calls fn(bit) for every set bit of a flags word, from bit 0 upwards. Bytes, nibbles and
// pairs are tested before single bits, so the empty groups of a sparse word cost one test.
template <class Fn>
void hxSrVisFlagsBinTreePair(uint32_t flags, uint32_t bit, Fn& fn)
{
  if (flags & 1u)
    fn(bit);
  if (flags & 2u)
    fn(bit + 1);
}
template <class Fn>
void hxSrVisFlagsBinTreeNibble(uint32_t flags, uint32_t bit, Fn& fn)
{
  if (flags & 0x3u)
    hxSrVisFlagsBinTreePair(flags, bit, fn);
  if (flags & 0xCu)
    hxSrVisFlagsBinTreePair(flags >> 2, bit + 2, fn);
}
template <class Fn>
void hxSrVisFlagsBinTree(uint32_t flags, Fn&& fn)
{
  for (uint32_t bit = 0; flags; flags >>= 8, bit += 8) {
    if (flags & 0x0Fu)
      hxSrVisFlagsBinTreeNibble(flags, bit, fn);
    if (flags & 0xF0u)
      hxSrVisFlagsBinTreeNibble(flags >> 4, bit + 4, fn);
  }
}
