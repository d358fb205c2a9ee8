// The writer's flush: pending entries in writing order, packed into shared arrays,
// their traits written as differences to the stream, then their draw records.

#include <type_traits>
#include <vector>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/SrVisError.h"
#include "writer/HxSrVisMetafileWriter.h"
#include "writer/HxSrVisWrAbandoned.h"
#include "writer/HxSrVisWrSubdivision.h"

using namespace HxSrVisWrTouchFlags;
using Writer = HxSrVisMetafileWriter;
namespace Pack = HxSrVisWrPackFlagsSetter;

namespace {

// Scalar form of an element type as the container stores it.
template <class T>
struct Scalars;
template <>
struct Scalars<HxGePoint3d>
{
  using S = double;
  static constexpr uint32_t n = 3;
};
template <>
struct Scalars<HxGeVector3d>
{
  using S = double;
  static constexpr uint32_t n = 3;
};
template <>
struct Scalars<HxGeVector2d>
{
  using S = double;
  static constexpr uint32_t n = 2;
};
template <>
struct Scalars<HxSrVisWrTextureCoord>
{
  using S = double;
  static constexpr uint32_t n = 2;
};
template <>
struct Scalars<double>
{
  using S = double;
  static constexpr uint32_t n = 1;
};
template <>
struct Scalars<float>
{
  using S = float;
  static constexpr uint32_t n = 1;
};
template <int N>
struct Scalars<FltDataType<N>>
{
  using S = float;
  static constexpr uint32_t n = N;
};
template <>
struct Scalars<HxSrVisColorRGBA>
{
  using S = uint8_t;
  static constexpr uint32_t n = 4;
};
template <>
struct Scalars<HxSrVisMarker>
{
  using S = HxSrVisMarker;
  static constexpr uint32_t n = 1;
};
template <>
struct Scalars<int32_t>
{
  using S = int32_t;
  static constexpr uint32_t n = 1;
};
template <>
struct Scalars<uint16_t>
{
  using S = uint16_t;
  static constexpr uint32_t n = 1;
};

HxSrVisArrayWrapper::Type wrapperType(uint32_t kind)
{
  switch (kind) {
  case kWrVertices: return HxSrVisArrayWrapper::kVertexes;
  case kWrColors: return HxSrVisArrayWrapper::kColors;
  case kWrPrimaryNormals:
  case kWrSecondaryNormals:
  case kWrTangentNormals:
  case kWrBinormals: return HxSrVisArrayWrapper::kNormals;
  case kWrDepths: return HxSrVisArrayWrapper::kDepths;
  case kWrSelectionMarkers:
  case kWrMetafileMarkers: return HxSrVisArrayWrapper::kMarkers;
  default: return HxSrVisArrayWrapper::kTexCoords;
  }
}

uint8_t recordArrayType(uint32_t kind)
{
  static const uint8_t kTypes[kWrNumKinds] = {0, 0, 1, 5, 6, 7, 8, 2, 3, 4, 9, 10, 0, 1};
  return kTypes[kind];
}

// Converts n elements to the container's scalars and sets or concatenates them. Byte
// colours become floats (or doubles) unless `bytes` keeps them as they are.
template <class T>
void storeArray(HxSrVisArrayWrapper& array, const T* data, uint32_t n, bool concat, bool doubles, bool bytes,
                const HxSrVisArrayWrapper::ReallocLogic& growth, HxSrVisArrayWrapper::Type type)
{
  using S = typename Scalars<T>::S;
  const uint32_t count = n * Scalars<T>::n;
  const S* scalars = reinterpret_cast<const S*>(data);
  if constexpr (std::is_same<S, HxSrVisMarker>::value) {
    if (concat)
      array.concatArray(scalars, count, HxSrVisArrayWrapper::kDs128, growth);
    else
      array.setArray(type, scalars, count, HxSrVisArrayWrapper::kDs128);
  } else if constexpr (std::is_same<S, double>::value) {
    if (doubles) {
      if (concat)
        array.concatArray(scalars, count, HxSrVisArrayWrapper::kDs64, growth);
      else
        array.setArray(type, scalars, count, HxSrVisArrayWrapper::kDs64);
    } else {
      if (concat)
        array.concatArray_flt(scalars, count, growth);
      else
        array.setArray_flt(type, scalars, count);
    }
  } else if constexpr (std::is_same<S, float>::value) {
    if (doubles) {
      if (concat)
        array.concatArray_dbl(scalars, count, growth);
      else
        array.setArray_dbl(type, scalars, count);
    } else {
      if (concat)
        array.concatArray(scalars, count, HxSrVisArrayWrapper::kDs32, growth);
      else
        array.setArray(type, scalars, count, HxSrVisArrayWrapper::kDs32);
    }
  } else if constexpr (std::is_same<S, uint8_t>::value) {
    if (bytes) {
      if (concat)
        array.concatArray(scalars, count, HxSrVisArrayWrapper::kDs8, growth);
      else
        array.setArray(type, scalars, count, HxSrVisArrayWrapper::kDs8);
    } else if (doubles) {
      if (concat)
        array.concatArray_dbl(scalars, count, growth);
      else
        array.setArray_dbl(type, scalars, count);
    } else {
      if (concat)
        array.concatArray_flt(scalars, count, growth);
      else
        array.setArray_flt(type, scalars, count);
    }
  }
}

} // namespace

template <class T>
uint32_t Writer::writeAppendArray(HxSrVisArrayWrapper::Type type, const T* data, uint32_t n, bool writePosition)
{
  HxSrVisArrayWrapper array;
  storeArray(array, data, n, false, m_flags & kDoublePrecision, m_flags & kByteColors, m_arrayGrowth, type);
  const uint32_t position = m_container->appendArray(std::move(array));
  if (writePosition)
    put(position);
  return position;
}

template <class T>
void Writer::writeConcatArray(uint32_t position, const T* data, uint32_t n, bool writePosition)
{
  HxSrVisArrayWrapper& target = m_container->array(position); // throws outside the list
  // An array that holds bytes goes on taking bytes, whatever the writer's flags are now.
  const bool bytes = target.dataSize() == HxSrVisArrayWrapper::kDs8;
  storeArray(target, data, n, true, m_flags & kDoublePrecision, bytes, m_arrayGrowth, target.type());
  if (writePosition)
    put(position);
}

void Writer::writeEntryArray(Entry& e, uint32_t kind, bool enabled)
{
  const bool marker = kind == kWrSelectionMarkers || kind == kWrMetafileMarkers;
  if (!enabled) {
    if (marker)
      writeEnableMarkerArray(recordArrayType(kind));
    else
      writeEnableArray(recordArrayType(kind));
  }
  e.visitActive(kind, [&](auto& v) {
    if (enabled)
      writeConcatArray(m_packager.arrayIds[kind], v.asArrayPtr(), v.size(), false);
    else
      m_packager.arrayIds[kind] = writeAppendArray(wrapperType(kind), v.asArrayPtr(), v.size(), true);
  });
}

void Writer::flushArrays(uint32_t keep)
{
  const uint32_t drop = m_packager.enabledArrays & ~keep;
  if (!drop)
    return;
  if (writing()) {
    static const uint32_t kOrder[] = {kWrMetafileMarkers,  kWrSelectionMarkers, kWrSpriteCoords,     kWrDepths,
                                      kWrTangentNormals,   kWrBinormals,        kWrOpacityTexCoords, kWrBumpTexCoords,
                                      kWrDiffuseTexCoords, kWrSecondaryNormals, kWrPrimaryNormals,   kWrColors,
                                      kWrVertices};
    for (uint32_t kind : kOrder) {
      if (!(drop & (1u << kind)))
        continue;
      if (kind >= kWrSelectionMarkers)
        writeDisableMarkerArray(recordArrayType(kind));
      else
        writeDisableArray(recordArrayType(kind));
    }
  }
  if (drop & (1u << kWrVertices))
    m_packager.vertexCount = 0;
  if (drop & (1u << kWrIndexes))
    m_packager.indexCount = 0;
  m_packager.enabledArrays &= ~drop;
}

HxSrVisWrTraitsStateWrap::HxSrVisWrTraitsStateWrap(HxSrVisMetafileWriter& writer)
    : m_writer(writer), m_nothingWritten(writer.beginFlushSnapshots())
{}

HxSrVisWrTraitsStateWrap::~HxSrVisWrTraitsStateWrap()
{
  m_writer.endFlushSnapshots(m_nothingWritten);
}

bool Writer::beginFlushSnapshots()
{
  m_packager.currentBranch.clear();
  return m_contentFlags == 0;
}

void Writer::endFlushSnapshots(bool nothingWritten)
{
  if ((m_flags & kKeepSnapshots) && nothingWritten)
    m_packager.storedBranch = m_packager.currentBranch;
}

void Writer::flushGlobals()
{
  flush(nullptr);
  flushArrays(0);
  m_packager.lastPackFlags = 0;
  flushTraitsActivity(nullptr);
  const HxSrVisWrTraitsStateWrap traits(*this);
  flushTraitsDiff(m_applied, traits);
}

// Writes one entry that passed the checks: package decision, traits, arrays, draws.
class HxSrVisWrFlush
{
public:
  HxSrVisWrFlush(Writer& w, const HxSrVisWrTraitsStateWrap& traits) : m_w(w), m_p(w.m_packager), m_traits(traits) {}

  void writeEntry(Writer::Entry& x, uint32_t interest)
  {
    const uint32_t n = x.ownVertexCount();
    const bool indexed = x.packFlags & Pack::kIndexed;
    const uint32_t limit = m_w.vertexLimit(indexed);
    if (Pack::family(m_p.lastPackFlags)) {
      const bool join = !(x.packFlags & Pack::kPerVertexArrays & ~m_p.lastPackFlags) &&
                        (!indexed || (m_w.m_flags & Writer::kJoinIndexed) || x.baseEntry) &&
                        !((x.packFlags ^ m_p.lastPackFlags) & Pack::kIndexed) && uint64_t(n) + m_p.vertexCount <= limit;
      m_w.flushArrays(join ? x.effectiveDataSet() : 0);
    }
    m_p.lastPackFlags = x.packFlags;
    writeTraits(x, interest);
    // The arrays an inherited entry shares are its base entry's, written with the base.
    const uint32_t shared = x.baseEntry ? Writer::Entry::kSharedKinds : 0u;
    const uint32_t own = x.dataSet.flags & HxSrVisWrDataSetFlags::kAllArrays & ~shared;
    if (!m_w.writing()) {
      m_w.m_contentFlags |= Writer::kContentAnalysed;
      m_p.enabledArrays |= own;
      return;
    }
    const uint32_t v0 = m_p.vertexCount;
    const Mode mode = writeArrays(x, own, n, v0, indexed);
    // An inherited entry's indexes address its base entry's vertices where they stand.
    writeDraws(x, mode, x.baseEntry ? m_baseVertexStart : v0);
  }

private:
  enum class Mode
  {
    kArrays,
    kElements,
    kSinglePoint,
    kSingleLine
  };

  void writeTraits(Writer::Entry& x, uint32_t interest)
  {
    HxSrVisWrTraitsState target = m_w.m_applied;
    const HxSrVisWrTraitsState& a = x.appliedTraits;
    target.setFlags = (target.setFlags | (a.setFlags & 0xFFFFu)) & (a.setFlags | 0xFFFFu);
    for (uint32_t hb = 16; hb < 32; ++hb)
      if (a.holdsSwitch(hb))
        target.setSwitchEnabled(hb, a.switchEnabled(hb));
    target.copyValues(a, a.setFlags & 0xFFFFu);
    if (!(interest & (1u << kSelectionMarker)))
      m_p.streamState.hold(kSelectionMarker, false);
    if (!(interest & (1u << kMetafileMarker)))
      m_p.streamState.hold(kMetafileMarker, false);
    target.setFlags = (target.setFlags & interest & 0xFFFFu) | ((target.setFlags | interest) & 0xFFFF0000u);
    m_w.flushTraitsDiff(target, m_traits);
  }

  Mode writeArrays(Writer::Entry& x, uint32_t own, uint32_t n, uint32_t v0, bool indexed)
  {
    Mode mode = indexed ? Mode::kElements : Mode::kArrays;
    static const uint32_t kOrder[] = {kWrVertices,         kWrColors,         kWrPrimaryNormals, kWrSecondaryNormals,
                                      kWrDiffuseTexCoords, kWrTangentNormals, kWrBinormals,      kWrBumpTexCoords,
                                      kWrOpacityTexCoords, kWrDepths,         kWrSpriteCoords,   kWrSelectionMarkers,
                                      kWrMetafileMarkers};
    for (uint32_t kind : kOrder) {
      if (!(own & (1u << kind)))
        continue;
      const bool enabled = m_p.enabledArrays & (1u << kind);
      if (kind == kWrVertices && !enabled && !indexed && !(x.dataSet.flags & HxSrVisWrDataSetFlags::kOptionalArrays)) {
        const uint32_t family = Pack::family(x.packFlags);
        if (family == Pack::kLines && n == 2) {
          mode = Mode::kSingleLine;
          continue;
        }
        if (family == Pack::kPoints && n == 1) {
          mode = Mode::kSinglePoint;
          continue;
        }
      }
      const bool marker = kind >= kWrSelectionMarkers;
      if (marker && !indexed) {
        if (kind == kWrSelectionMarkers)
          m_w.rebaseSelectionMarkers(x, v0);
        else
          m_w.rebaseMetafileMarkers(x, v0);
      }
      m_w.writeEntryArray(x, kind, enabled);
      m_p.enabledArrays |= 1u << kind;
      if ((Pack::arrayBit(kind) & 0x3E00) && !m_w.m_delayed.empty())
        m_w.flushDelayMappingCache(Pack::arrayBit(kind), m_p.arrayIds[kind], v0);
      if (kind == kWrVertices) {
        m_baseVertexStart = v0;
        m_p.vertexCount += n;
      }
      if (marker && !x.markers(kind).empty()) {
        HxSrVisWrTraitValue last;
        last.bits = x.markers(kind).last().marker;
        const uint32_t bit = kind == kWrSelectionMarkers ? kSelectionMarker : kMetafileMarker;
        m_w.setTrait(m_p.streamState, bit, last, {nullptr, 0});
      }
    }
    return mode;
  }

  void writeDraws(Writer::Entry& x, Mode mode, uint32_t v0)
  {
    const uint32_t prim = uint32_t(Pack::drawPrimitive(m_p.lastPackFlags));
    switch (mode) {
    case Mode::kArrays: {
      uint32_t from = v0;
      for (uint32_t i = 0; i < x.runEnds.size(); ++i) {
        const uint32_t end = v0 + x.runEnds[i];
        m_w.writeDrawArrays(prim, int32_t(from), int32_t(end - from));
        from = end;
      }
      m_w.writeDrawArrays(prim, int32_t(from), int32_t(m_p.vertexCount - from));
      break;
    }
    case Mode::kSinglePoint:
    case Mode::kSingleLine:
      if (x.vertices().baseForm)
        writeSingle(mode, x.vertices().base.asArrayPtr());
      else
        writeSingle(mode, x.vertices().flt.asArrayPtr());
      break;
    case Mode::kElements:
      if (x.indexes().baseForm)
        writeElements(x, prim, v0, x.indexes().base);
      else
        writeElements(x, prim, v0, x.indexes().flt);
      break;
    }
  }

  void writeSingle(Mode mode, const HxGePoint3d* p)
  {
    if (mode == Mode::kSinglePoint)
      m_w.writePoint(p[0]);
    else
      m_w.writeLine(p[0], p[1]);
  }
  void writeSingle(Mode mode, const FltDataType<3>* p)
  {
    if (mode == Mode::kSinglePoint)
      m_w.writePointFlt(p[0]);
    else
      m_w.writeLineFlt(p[0], p[1]);
  }

  template <class Vec>
  void writeElements(Writer::Entry& x, uint32_t prim, uint32_t v0, Vec& v)
  {
    using Index = typename Vec::value_type;
    const uint32_t count = v.size();
    // An indexed entry that joins a package addresses the vertices behind the earlier ones.
    if (v0)
      for (uint32_t i = 0; i < count; ++i)
        v[i] = Index(uint32_t(v[i]) + v0);
    const uint32_t family = Pack::family(x.packFlags);
    if (family == Pack::kLines && count == 2)
      m_w.writeIndexLine(int32_t(v[0]), int32_t(v[1]));
    else if (family == Pack::kPoints && count == 1)
      m_w.writeIndexPoint(int32_t(v[0]));
    else if (count)
      m_w.writeDrawElements(prim, int32_t(count), v.asArrayPtr());
  }

  Writer& m_w;
  HxSrVisWrPackager& m_p;
  const HxSrVisWrTraitsStateWrap& m_traits;
  // Where the vertices written last start in the package: an inherited entry, written
  // right behind its base entry or a sibling, draws with them.
  uint32_t m_baseVertexStart = 0;
};

namespace {

// Copies an entry's own storage of a kind into another entry's of the same form.
// Gives the destination its own copy of the source's array: the old buffer freed, the copy
// exactly as long as the source. An array copied onto itself stays as it is.
template <class V>
struct HxSrVisMetafileWriter_selfRebase_copier
{
  static void call(HxVector<V>& dst, const HxVector<V>& src, HxSrVisWrPackageEntryMultiArrayProcStubContext)
  {
    if (&dst == &src)
      return;
    dst.setPhysicalLength(0);
    if (src.empty())
      return;
    dst.setPhysicalLength(src.size());
    dst.insert(dst.end(), src.begin(), src.end());
  }
};

// Gives an entry its own copy of another entry's storage of each kind it is run over.
using HxSrVisWrOwnArraysCopier = HxSrVisWrPackageEntryMultiArraysProc<HxSrVisMetafileWriter_selfRebase_copier,
                                                                      HxSrVisWrPackageEntryBasicArraysProvider,
                                                                      HxSrVisWrPackageEntryMultiArrayProcStubContext>;
const HxSrVisWrPackageEntryMultiArrayProcStubContext kNoContext{};

} // namespace

void Writer::selfRebase(Entry& x)
{
  Entry* base = x.baseEntry;
  if (!base)
    return;
  const uint32_t shared = Pack::requiredDataSet(x.packFlags) & Entry::kSharedKinds;
  hxSrVisFlagsBinTree(shared, HxSrVisWrOwnArraysCopier{x, *base, kNoContext});
  x.dataSet.flags |= base->dataSet.flags & shared;
  x.rebase(&x);
  // Siblings that follow inherit from the now independent entry.
  for (Entry* f = x.chainNext; f && f->baseEntry == base; f = f->chainNext)
    f->rebase(&x);
}

void Writer::detachSharers(Entry& x)
{
  for (Entry* f = x.chainNext; f && f->baseEntry == &x; f = f->chainNext) {
    const uint32_t shared = Pack::requiredDataSet(f->packFlags) & Entry::kSharedKinds;
    // The sharer's own storage of these kinds is empty: it takes the base's forms.
    f->resetSubstTopology((f->computeSubstTopology() & ~shared) | (x.computeSubstTopology() & shared));
    const HxSrVisWrOwnArraysCopier copy{*f, x, kNoContext};
    hxSrVisFlagsBinTree(shared & x.dataSet.flags, [&](uint32_t kind) {
      copy(kind);
      f->dataSet.raise(kind);
    });
    f->rebase(f);
  }
}

void Writer::flush(Entry* entry)
{
  if (!entry && m_entries.dataSetUnion() == 0)
    return;
  if (entry && !(entry->dataSet.flags & ((entry->packFlags & Pack::kIndexed) ? HxSrVisWrDataSetFlags::kIndexes
                                                                             : HxSrVisWrDataSetFlags::kVertices)))
    return;
  const HxSrVisWrTraitsStateWrap traits(*this);
  HxSrVisWrFlush writer(*this, traits);
  HxSrVisWrReleaseBranch released(m_entries, m_memory);
  Entry* stop = entry ? entry->chainNext : nullptr;
  while (stop && stop->baseEntry)
    stop = stop->chainNext; // the whole group of the entry
  Entry* previous = nullptr;
  // The base the previous entry had when it was taken: releasing a written entry clears it,
  // and its later siblings must still count as placed.
  Entry* previousBase = nullptr;
  for (Entry* x = m_entries.head(); x && x != stop;) {
    hxSrVisCheckAbandoned(m_abort);
    uint32_t interest = x->interestFlags;
    x->validateOptionalArrays(interest, !(m_flags & kNoContainer));
    Entry* next = x->chainNext;
    const uint32_t effective = x->effectiveDataSet();
    if (effective == 0) {
      x = next;
      continue;
    }
    const uint32_t required = Pack::requiredDataSet(x->packFlags) & HxSrVisWrDataSetFlags::kDrawnArrays;
    const bool complete = (effective & required) == required;
    // An inherited entry is written only right behind its base entry or a sibling.
    Entry* base = x->baseEntry;
    const bool placed = !base || (previous && (previous == base || previousBase == base));
    // An entry done with, written or not, is released and the walk moves on.
    const auto passOn = [&] {
      released.add(*x);
      if (x->useCount == 0)
        m_entries.releaseEntry(*x);
      previous = x;
      previousBase = base;
      x = next;
    };
    if (!complete || !placed || (!(m_flags & kNoContainer) && !x->validateArrays())) {
      // Unwritten data is dropped only when nobody holds the entry; a holder may still
      // complete it for a later flush.
      if (x->useCount == 0) {
        passOn();
      } else {
        previous = x;
        previousBase = base;
        x = next;
      }
      continue;
    }
    // An indexed entry whose base entry cannot be written takes its own copy.
    if ((x->packFlags & Pack::kIndexed) && base) {
      const uint32_t baseRequired = Pack::requiredDataSet(base->packFlags) & HxSrVisWrDataSetFlags::kDrawnArrays;
      if ((base->effectiveDataSet() & baseRequired) != baseRequired)
        selfRebase(*x);
    }
    const bool indexed = x->packFlags & Pack::kIndexed;
    if (x->ownVertexCount() > vertexLimit(indexed)) {
      // Entries drawing with x's arrays are split on their own when the flush reaches them.
      detachSharers(*x);
      Entry* first = hardEntrySubdivision(*x, released);
      if (first != x) {
        // The entry was emptied; writing goes on with the first new entry.
        x = first;
        continue;
      }
      next = x->chainNext;
    }
    writer.writeEntry(*x, interest);
    passOn();
  }
}

HxSrVisMetafileWriter::Entry* HxSrVisMetafileWriter::hardEntrySubdivision(Entry& entry, HxSrVisWrReleaseBranch& emptied)
{
  HxSrVisWrSubdivision split(*this, m_entries, m_memory, vertexLimit(entry.packFlags & Pack::kIndexed));
  return split.run(entry, emptied);
}
