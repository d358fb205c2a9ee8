// The writer's vertex-data operations: check the call against the entry, pick the
// entry array's storage form and the value policy, and hand the work to the append or
// overwrite algorithm.

#include <algorithm>
#include <type_traits>
#include <vector>

#include "format/SrVisError.h"
#include "gi/HxCmEntityColor.h"
#include "gi/HxCmTransparency.h"
#include "insertion/InsAlgo.h"
#include "writer/HxSrVisMetafileWriter.h"

using Writer = HxSrVisMetafileWriter;
using namespace InsAlgoProcs;
namespace Pack = HxSrVisWrPackFlagsSetter;

namespace {

// With neither bit set a call brings no source values: an append then accepts a null source, and
// an overwrite has nothing to do.
constexpr uint32_t kModeBits = kValuesGiven | kRepeatPattern;

// Appends through the plain-copy fast path where the policy is a plain copy.
template <class Vec, class Src, class Id, class Setter>
void insertVec(Vec& v, uint32_t n, const Src* src, const Id* ids, uint32_t dstFlags, uint32_t flags,
               const Setter& setter)
{
  using D = typename Vec::value_type;
  // The test is made at compile time because the plain copy needs equal element types; other
  // combinations instantiate just the converting branch.
  if constexpr (std::is_same<D, Src>::value && std::is_same<Setter, DoAlgoSet_Def>::value)
    doInsAlgoDefBranch(&v, n, src, dstFlags, flags, ids);
  else
    doInsAlgoBranch<Setter>(&v, n, src, dstFlags, flags, ids, setter);
}

// An entry array is stored in one of two forms, and baseForm tells which one is live. Both
// policies are passed because the form is known only at run time, and each converts the same
// source type to its own element type.
template <class M, class Src, class Id, class BaseSetter, class FltSetter>
void insertInto(M& m, uint32_t n, const Src* src, const Id* ids, uint32_t dstFlags, uint32_t flags,
                const BaseSetter& bs, const FltSetter& fs)
{
  if (m.baseForm)
    insertVec(m.base, n, src, ids, dstFlags, flags, bs);
  else
    insertVec(m.flt, n, src, ids, dstFlags, flags, fs);
}

// The overwrite twin of insertVec. Besides the source ids it takes a start position and optional
// destination ids, which choose the elements that are replaced.
template <class Vec, class Src, class Id, class Setter>
void resetVec(Vec& v, uint32_t n, const Src* src, uint32_t start, const int32_t* dstIds, const Id* srcIds,
              uint32_t dstFlags, uint32_t flags, const Setter& setter)
{
  using D = typename Vec::value_type;
  if constexpr (std::is_same<D, Src>::value && std::is_same<Setter, DoAlgoSet_Def>::value)
    doResAlgoDefBranch(&v, n, src, dstFlags, flags, start, dstIds, srcIds);
  else
    doResAlgoBranch<Setter>(&v, n, src, dstFlags, flags, start, dstIds, srcIds, setter);
}

template <class M, class Src, class Id, class BaseSetter, class FltSetter>
void resetInto(M& m, uint32_t n, const Src* src, uint32_t start, const int32_t* dstIds, const Id* srcIds,
               uint32_t dstFlags, uint32_t flags, const BaseSetter& bs, const FltSetter& fs)
{
  if (m.baseForm)
    resetVec(m.base, n, src, start, dstIds, srcIds, dstFlags, flags, bs);
  else
    resetVec(m.flt, n, src, start, dstIds, srcIds, dstFlags, flags, fs);
}

// Views packed floats as groups of N. Callers divide their float count by N, so an incomplete last
// group is not read.
template <int N>
const FltDataType<N>* flat(const float* v)
{
  return reinterpret_cast<const FltDataType<N>*>(v);
}

} // namespace

// Checks shared by the appends, made before anything is changed. A null entry or zero count gives
// null and the call quietly ends, while a missing source or an array that the entry was not set up
// with is an error.
Writer::Entry* Writer::checkAdd(Entry* e, uint32_t n, const void* source, uint32_t arrayBit, uint32_t flags)
{
  if (!e || n == 0)
    return nullptr;
  if (!source && (flags & kModeBits))
    hxSrVisFail(kSrVisNullArgument);
  // An array bit of 0 skips this test; vertices use it, as they have no bit of their own.
  if (arrayBit && !(e->packFlags & arrayBit))
    hxSrVisFail(kSrVisInvalidInput);
  return e;
}

// Unlike an append, an overwrite without mode bits or without stored data ends before its
// arguments are examined, so a null source is not reported then.
bool Writer::checkReset(Entry* e, uint32_t n, const void* source, uint32_t arrayBit, uint32_t flags)
{
  if (!e || n == 0 || !(flags & kModeBits) || (m_flags & kNoContainer))
    return false;
  if (!source)
    hxSrVisFail(kSrVisNullArgument);
  if (arrayBit && !(e->packFlags & arrayBit))
    hxSrVisFail(kSrVisInvalidInput);
  return true;
}

// The slot at prim counts calls and the slot at 7 + prim keeps the largest count passed. For
// primitive 2, batches of 100 and 40 leave slot 2 raised by two and slot 9 at no less than 100.
void Writer::countBatch(Entry& e, uint32_t n)
{
  if (!m_statistics)
    return;
  const int32_t prim = Pack::drawPrimitive(e.packFlags);
  // A negative primitive has no slot, and using it as an index would reach outside the counters.
  if (prim < 0)
    return;
  ++m_statistics[prim];
  if (n > m_statistics[7 + prim])
    m_statistics[7 + prim] = n;
}

// Vertices ------------------------------------------------------------------------------

namespace {

// Records where a further strip, loop or fan of a non-indexed entry starts.
void noteRunEnd(HxSrVisWrPackageEntry& e, bool writing)
{
  if (!writing || !(e.packFlags & (Pack::kStrip | Pack::kLoopOrFan)))
    return;
  // Has to run before the new vertices are appended: the current count is where the earlier run
  // ends. After runs of 5 and 4 vertices, a third call has noted 5 and 9. The comparison with the
  // last end avoids noting an empty run.
  const uint32_t m = e.vertexCount();
  if (m != 0 && (e.runEnds.empty() || e.runEnds.last() != m))
    e.runEnds.push_back(m);
}

} // namespace

// The order matters: pending traits first, since they may flush, then the run end, then the
// vertices. An indexed entry is counted in addIndexes instead, where its primitives are formed.
void Writer::addVertexes(Entry* e, uint32_t n, const HxGePoint3d* v, const int32_t* ids, uint32_t flags)
{
  if (!checkAdd(e, n, v, 0, flags))
    return;
  // Trait changes still pending are applied before the entry takes vertices: applied at an
  // indexed entry's indexes, they would flush it half made, its vertices apart from them.
  flushTraitsActivity(e);
  if (!(e->packFlags & Pack::kIndexed)) {
    noteRunEnd(*e, writing());
    countBatch(*e, n);
  }
  if (writing())
    insertInto(e->vertices(), n, v, ids, e->packFlags, flags, DoAlgoSet_Def(), VertexProcs::DoAlgoSet_Flt_Bas());
  // Raised even when nothing is stored, so the entry is known to have received vertices in that
  // case too.
  raiseDataSet(*e, kWrVertices);
}

// Here n counts floats, three to a point: 7 floats make 2 points, and the last one is left unread.
// The ids pick whole points, not single floats.
void Writer::addVertexes(Entry* e, uint32_t n, const float* v, const uint16_t* ids, uint32_t flags)
{
  if (!checkAdd(e, n, v, 0, flags))
    return;
  // Trait changes still pending are applied before the entry takes vertices: applied at an
  // indexed entry's indexes, they would flush it half made, its vertices apart from them.
  flushTraitsActivity(e);
  if (!(e->packFlags & Pack::kIndexed)) {
    noteRunEnd(*e, writing());
    countBatch(*e, n); // the count as passed, in floats
  }
  if (writing() && n / 3)
    insertInto(e->vertices(), n / 3, flat<3>(v), ids, e->packFlags, flags, VertexProcs::DoAlgoSet_Bas_Flt(),
               DoAlgoSet_Def());
  raiseDataSet(*e, kWrVertices);
}

// Overwrites stored vertices in place, without flushing traits or raising the data set. A relative
// start is moved by the entry's base: start 2 with base 100 addresses element 102, whereas an
// absolute start is used as given.
void Writer::resetVertexes(Entry* e, uint32_t n, const HxGePoint3d* v, bool absolute, uint32_t start,
                           const int32_t* dstIds, const int32_t* srcIds, uint32_t flags)
{
  if (!checkReset(e, n, v, 0, flags))
    return;
  resetInto(e->vertices(), n, v, absolute ? start : start + e->vertexBase, dstIds, srcIds, e->packFlags, flags,
            DoAlgoSet_Def(), VertexProcs::DoAlgoSet_Flt_Bas());
}

void Writer::resetVertexes(Entry* e, uint32_t n, const float* v, bool absolute, uint32_t start, const int32_t* dstIds,
                           const uint16_t* srcIds, uint32_t flags)
{
  // Fewer than three floats make no point, so the call ends before the array is touched.
  if (!checkReset(e, n, v, 0, flags) || n / 3 == 0)
    return;
  resetInto(e->vertices(), n / 3, flat<3>(v), absolute ? start : start + e->vertexBase, dstIds, srcIds, e->packFlags,
            flags, VertexProcs::DoAlgoSet_Bas_Flt(), DoAlgoSet_Def());
}

// Indexes -------------------------------------------------------------------------------

namespace {

// The entry whose vertex array an entry's indexes address.
HxSrVisWrPackageEntry& vertexHolder(HxSrVisWrPackageEntry& e)
{
  return e.shares(kWrVertices) ? *e.baseEntry : e;
}

// A zero offset selects the plain policies, which lets matching types take the fast copy.
// Otherwise the incrementing policies add the offset to the values as they are stored.
template <class Src, class Id, class PlainBase, class PlainFlt, class IncBase, class IncFlt>
void insertIndexes(HxSrVisWrPackageEntry& e, uint32_t n, const Src* v, const Id* ids, uint32_t flags, uint32_t offset)
{
  auto& m = e.indexes();
  if (offset == 0)
    insertInto(m, n, v, ids, e.packFlags, flags, PlainBase(), PlainFlt());
  else
    insertInto(m, n, v, ids, e.packFlags, flags, IncBase{offset}, IncFlt{offset});
}

} // namespace

// Besides storing, this turns the caller's numbering into positions in the vertex array. Pending
// traits are applied first because they may flush gathered geometry.
void Writer::addIndexes(Entry* e, uint32_t n, const int32_t* v, const int32_t* ids, bool absolute, uint32_t baseOffset,
                        uint32_t flags)
{
  if (!checkAdd(e, n, v, Pack::kIndexed, flags))
    return;
  flushTraitsActivity(e);
  countBatch(*e, n);
  if (writing()) {
    // A strip, loop or fan takes its indexes in a single call; a second one fails, as run ends are
    // noted for non-indexed entries only.
    if ((e->packFlags & (Pack::kStrip | Pack::kLoopOrFan)) && e->indexCount())
      hxSrVisFail(kSrVisIndexesAlreadySet);
    // With baseOffset 4 and a vertexBase of 100, index 2 is stored as 106, or as 6 when the
    // indexes are absolute.
    const uint32_t offset = baseOffset + (absolute ? 0 : vertexHolder(*e).vertexBase);
    insertIndexes<int32_t, int32_t, DoAlgoSet_Def, IndexProcs::DoAlgoSet_U16_Bas, IndexProcs::DoAlgoSet_BasInc,
                  IndexProcs::DoAlgoSet_U16_BasInc>(*e, n, v, ids, flags, offset);
  }
  raiseDataSet(*e, kWrIndexes);
}

// The 16-bit variant follows the same steps; here the plain copy serves the compact storage form,
// and the base form converts.
void Writer::addIndexes(Entry* e, uint32_t n, const uint16_t* v, const uint16_t* ids, bool absolute,
                        uint32_t baseOffset, uint32_t flags)
{
  if (!checkAdd(e, n, v, Pack::kIndexed, flags))
    return;
  flushTraitsActivity(e);
  countBatch(*e, n);
  if (writing()) {
    if ((e->packFlags & (Pack::kStrip | Pack::kLoopOrFan)) && e->indexCount())
      hxSrVisFail(kSrVisIndexesAlreadySet);
    const uint32_t offset = baseOffset + (absolute ? 0 : vertexHolder(*e).vertexBase);
    insertIndexes<uint16_t, uint16_t, IndexProcs::DoAlgoSet_Bas_U16, DoAlgoSet_Def, IndexProcs::DoAlgoSet_Bas_U16Inc,
                  IndexProcs::DoAlgoSet_U16Inc>(*e, n, v, ids, flags, offset);
  }
  raiseDataSet(*e, kWrIndexes);
}

// The base of the index array shifts the start position alone. The values in v are written without
// an offset, so the caller passes them already in the numbering of the vertex array.
void Writer::resetIndexes(Entry* e, uint32_t n, const int32_t* v, bool absolute, uint32_t start, const int32_t* dstIds,
                          const int32_t* srcIds, uint32_t flags)
{
  if (!checkReset(e, n, v, Pack::kIndexed, flags))
    return;
  resetInto(e->indexes(), n, v, absolute ? start : start + e->indexBase, dstIds, srcIds, e->packFlags, flags,
            DoAlgoSet_Def(), IndexProcs::DoAlgoSet_U16_Bas());
}

// As with the 32-bit variant, absolute concerns where the indexes are written and not what they
// refer to.
void Writer::resetIndexes(Entry* e, uint32_t n, const uint16_t* v, bool absolute, uint32_t start, const int32_t* dstIds,
                          const uint16_t* srcIds, uint32_t flags)
{
  if (!checkReset(e, n, v, Pack::kIndexed, flags))
    return;
  resetInto(e->indexes(), n, v, absolute ? start : start + e->indexBase, dstIds, srcIds, e->packFlags, flags,
            IndexProcs::DoAlgoSet_Bas_U16(), DoAlgoSet_Def());
}

// Colours -------------------------------------------------------------------------------

void Writer::addColors(Entry* e, uint32_t n, const HxSrVisColorRGBA* v, HxSrVisColorRGBA::ColorRep rep, uint8_t alpha,
                       const int32_t* ids, uint32_t flags)
{
  if (!checkAdd(e, n, v, Pack::arrayBit(kWrColors), flags))
    return;
  if (writing()) {
    // Float storage needs this conversion for representation 0 too, since the element types
    // differ.
    const ColorProcs::DoAlgoSet_Flt_Bas flt{rep, alpha};
    // Representation 0 copies the colour unchanged: the plain-copy path serves it.
    if (rep == HxSrVisColorRGBA::kRGBA)
      insertInto(e->colors(), n, v, ids, e->packFlags, flags, DoAlgoSet_Def(), flt);
    else
      insertInto(e->colors(), n, v, ids, e->packFlags, flags, ColorProcs::DoAlgoSet_Bas{rep, alpha}, flt);
  }
  raiseDataSet(*e, kWrColors);
}

// Composes colour i from v and alphaSource at the same source position. The checks are written out
// here because checkAdd can test one source pointer and this call has two.
void Writer::addColors(Entry* e, uint32_t n, const HxSrVisColorRGBA* v, HxSrVisColorRGBA::ColorRep rep,
                       const HxSrVisColorRGBA* alphaSource, HxSrVisColorRGBA::ColorRep alphaRep, const int32_t* ids,
                       uint32_t flags)
{
  if (!e || n == 0)
    return;
  if ((!v || !alphaSource) && (flags & kModeBits))
    hxSrVisFail(kSrVisNullArgument);
  if (!(e->packFlags & Pack::arrayBit(kWrColors)))
    hxSrVisFail(kSrVisInvalidInput);
  if (writing()) {
    auto& m = e->colors();
    const ColorProcs::DoAlgoSet_Bas2 base{rep, alphaRep};
    const ColorProcs::DoAlgoSet_Flt_Bas2 flt{rep, alphaRep};
    // The getter delivers the colour and its alpha partner together; with ids, both are looked up
    // through the same id. The lambda is generic so that it serves both storage forms.
    auto run = [&](auto& vec, const auto& setter) {
      if (ids)
        doInsAlgo(&vec, n, v, e->packFlags, flags, ColorProcs::DoAlgoGetId_Bas2<int32_t>{ids, alphaSource}, setter);
      else
        doInsAlgo(&vec, n, v, e->packFlags, flags, ColorProcs::DoAlgoGetAt_Bas2{alphaSource}, setter);
    };
    if (m.baseForm) {
      // The plain copy is tried just for representation 0 without ids. If it reports that it did
      // not handle the call, the composing path does the work.
      if (rep != HxSrVisColorRGBA::kRGBA || ids || !doInsAlgoDef(&m.base, n, v, e->packFlags, flags))
        run(m.base, base);
    } else {
      run(m.flt, flt);
    }
  }
  raiseDataSet(*e, kWrColors);
}

// Four doubles make a colour, so n = 10 gives two colours and the last two doubles are not read.
void Writer::addColors(Entry* e, uint32_t n, const double* rgba, const int32_t* ids, uint32_t flags)
{
  if (!checkAdd(e, n, rgba, Pack::arrayBit(kWrColors), flags))
    return;
  if (writing() && n / 4)
    insertInto(e->colors(), n / 4, reinterpret_cast<const ColorProcs::DblType*>(rgba), ids, e->packFlags, flags,
               ColorProcs::DoAlgoSet_Bas_Dbl(), ColorProcs::DoAlgoSet_Flt_Dbl());
  raiseDataSet(*e, kWrColors);
}

// Grouped in fours like the doubles, with the plain copy now serving the float form and the byte
// form converting.
void Writer::addColors(Entry* e, uint32_t n, const float* rgba, const uint16_t* ids, uint32_t flags)
{
  if (!checkAdd(e, n, rgba, Pack::arrayBit(kWrColors), flags))
    return;
  if (writing() && n / 4)
    insertInto(e->colors(), n / 4, flat<4>(rgba), ids, e->packFlags, flags, ColorProcs::DoAlgoSet_Bas_Flt(),
               DoAlgoSet_Def());
  raiseDataSet(*e, kWrColors);
}

// Colours are stored per vertex, so a relative start is moved by vertexBase, the same base that
// the vertices use.
void Writer::resetColors(Entry* e, uint32_t n, const HxSrVisColorRGBA* v, HxSrVisColorRGBA::ColorRep rep, uint8_t alpha,
                         bool absolute, uint32_t start, const int32_t* dstIds, const int32_t* srcIds, uint32_t flags)
{
  if (!checkReset(e, n, v, Pack::arrayBit(kWrColors), flags))
    return;
  const uint32_t at = absolute ? start : start + e->vertexBase;
  const ColorProcs::DoAlgoSet_Flt_Bas flt{rep, alpha};
  if (rep == HxSrVisColorRGBA::kRGBA)
    resetInto(e->colors(), n, v, at, dstIds, srcIds, e->packFlags, flags, DoAlgoSet_Def(), flt);
  else
    resetInto(e->colors(), n, v, at, dstIds, srcIds, e->packFlags, flags, ColorProcs::DoAlgoSet_Bas{rep, alpha}, flt);
}

namespace {

// An entity colour's word holds blue, green and red in its low three bytes: read as a byte
// colour that is representation 5, whose alpha comes from elsewhere.
static_assert(sizeof(HxCmEntityColor) == sizeof(HxSrVisColorRGBA), "an entity colour is one 32-bit word");

// Valid because both types are one word wide, so the array stride is unchanged; the assertion
// above stops the build if that ceases to hold.
const HxSrVisColorRGBA* asBytes(const HxCmEntityColor* v)
{
  return reinterpret_cast<const HxSrVisColorRGBA*>(v);
}

// Transparencies as an alpha source in representation 3 (the alpha in the first byte), one
// for every source position the call reads.
std::vector<HxSrVisColorRGBA> alphaSource(uint32_t n, const HxCmTransparency* alphas, const int32_t* ids,
                                          uint32_t flags)
{
  if (!alphas)
    return {};
  // The source positions the call reads: every one with values, a pattern's period when it
  // repeats one.
  const uint32_t reads = (flags & kValuesGiven)     ? n
                         : (flags & kRepeatPattern) ? std::min(n, (flags & kTopologyMask) + 1)
                                                    : 0;
  uint32_t count = reads;
  // Ids may skip around, so the array has to reach the highest one: ids 2, 7, 5 need 8 elements.
  // The ids must not be negative, and alphas must cover that whole range.
  if (ids && reads)
    count = uint32_t(*std::max_element(ids, ids + reads)) + 1;
  std::vector<HxSrVisColorRGBA> out(count);
  for (uint32_t i = 0; i < count; ++i)
    out[i].red = alphas[i].alpha();
  return out;
}

// Overwrites colours composed from a colour and an alpha-source colour at the same source
// position; the plain copy serves representation 0 in byte storage.
template <class Vec, class Setter>
void resetWithAlphaSource(Vec& vec, uint32_t n, const HxSrVisColorRGBA* v, const HxSrVisColorRGBA* alphas,
                          bool plainCopy, uint32_t start, const int32_t* dstIds, const int32_t* srcIds,
                          uint32_t dstFlags, uint32_t flags, const Setter& setter)
{
  // The number of elements written depends on both topologies and the mode, not on n alone, and
  // the destination check needs that number.
  const uint32_t outputs = overwriteCount(dstFlags & kTopologyMask, flags & kTopologyMask, n, flags);
  if (outputs == 0)
    return;
  // Made before the first write, so a bad destination is found while the array is still unchanged.
  checkDestination(&vec, start, outputs, dstIds);
  // The plain copy needs byte colours on both sides, so it is compiled for that storage alone. A
  // false result falls through to the composing path.
  if constexpr (std::is_same<typename Vec::value_type, HxSrVisColorRGBA>::value)
    if (plainCopy && !srcIds && doResAlgoDef(&vec, n, v, start, dstIds, dstFlags, flags))
      return;
  const auto run = [&](const auto& dst) {
    if (srcIds)
      doResAlgo(&vec, n, v, start, dstFlags, flags, dst, ColorProcs::DoAlgoGetId_Bas2<int32_t>{srcIds, alphas}, setter);
    else
      doResAlgo(&vec, n, v, start, dstFlags, flags, dst, ColorProcs::DoAlgoGetAt_Bas2{alphas}, setter);
  };
  if (dstIds)
    run(DoAlgoGetId_Def<int32_t>{dstIds});
  else
    run(DoAlgoGetAt_Def());
}

} // namespace

// The alpha replaces the one that an entity colour lacks in its low three bytes; checks and
// storage are left to the byte-colour overload.
void Writer::addColors(Entry* e, uint32_t n, const HxCmEntityColor* v, uint8_t alpha, const int32_t* ids,
                       uint32_t flags)
{
  addColors(e, n, asBytes(v), HxSrVisColorRGBA::kBGRX, alpha, ids, flags);
}

void Writer::addColors(Entry* e, uint32_t n, const HxCmEntityColor* v, const HxCmTransparency* alphas,
                       const int32_t* ids, uint32_t flags)
{
  // alphaSource reads the ids and transparencies before the forwarded call makes its checks, so a
  // call that would end early must not get that far.
  const bool reads = e && n && (flags & kModeBits);
  const auto source = reads ? alphaSource(n, alphas, ids, flags) : std::vector<HxSrVisColorRGBA>();
  // Null transparencies are passed on as null so that the overload reports the missing source. The
  // temporary array lives until that call returns.
  addColors(e, n, asBytes(v), HxSrVisColorRGBA::kBGRX, alphas ? source.data() : nullptr, HxSrVisColorRGBA::kABGR, ids,
            flags);
}

void Writer::resetColors(Entry* e, uint32_t n, const HxSrVisColorRGBA* v, HxSrVisColorRGBA::ColorRep rep,
                         const HxSrVisColorRGBA* alphaSource, HxSrVisColorRGBA::ColorRep alphaRep, bool absolute,
                         uint32_t start, const int32_t* dstIds, const int32_t* srcIds, uint32_t flags)
{
  // checkReset takes one source pointer, so the two are folded together: if either is null, it
  // sees null and fails.
  if (!checkReset(e, n, v && alphaSource ? v : nullptr, Pack::arrayBit(kWrColors), flags))
    return;
  const uint32_t at = absolute ? start : start + e->vertexBase;
  auto& m = e->colors();
  const bool plainCopy = rep == HxSrVisColorRGBA::kRGBA;
  // Float storage passes false for the plain copy, because even representation 0 has to be
  // converted there.
  if (m.baseForm)
    resetWithAlphaSource(m.base, n, v, alphaSource, plainCopy, at, dstIds, srcIds, e->packFlags, flags,
                         ColorProcs::DoAlgoSet_Bas2{rep, alphaRep});
  else
    resetWithAlphaSource(m.flt, n, v, alphaSource, false, at, dstIds, srcIds, e->packFlags, flags,
                         ColorProcs::DoAlgoSet_Flt_Bas2{rep, alphaRep});
}

// Representation 5 is what makes the byte overload read the entity colour's channels in the right
// order.
void Writer::resetColors(Entry* e, uint32_t n, const HxCmEntityColor* v, uint8_t alpha, bool absolute, uint32_t start,
                         const int32_t* dstIds, const int32_t* srcIds, uint32_t flags)
{
  resetColors(e, n, asBytes(v), HxSrVisColorRGBA::kBGRX, alpha, absolute, start, dstIds, srcIds, flags);
}

void Writer::resetColors(Entry* e, uint32_t n, const HxCmEntityColor* v, const HxCmTransparency* alphas, bool absolute,
                         uint32_t start, const int32_t* dstIds, const int32_t* srcIds, uint32_t flags)
{
  // Adds the no-container test to the conditions used when appending, since checkReset would turn
  // such a call away and the alphas would be built for nothing.
  const bool reads = e && n && (flags & kModeBits) && !(m_flags & kNoContainer);
  const auto source = reads ? alphaSource(n, alphas, srcIds, flags) : std::vector<HxSrVisColorRGBA>();
  resetColors(e, n, asBytes(v), HxSrVisColorRGBA::kBGRX, alphas ? source.data() : nullptr, HxSrVisColorRGBA::kABGR,
              absolute, start, dstIds, srcIds, flags);
}

// Here n counts doubles while start counts colours; fewer than four doubles overwrite nothing.
void Writer::resetColors(Entry* e, uint32_t n, const double* rgba, bool absolute, uint32_t start, const int32_t* dstIds,
                         const int32_t* srcIds, uint32_t flags)
{
  if (!checkReset(e, n, rgba, Pack::arrayBit(kWrColors), flags) || n / 4 == 0)
    return;
  resetInto(e->colors(), n / 4, reinterpret_cast<const ColorProcs::DblType*>(rgba),
            absolute ? start : start + e->vertexBase, dstIds, srcIds, e->packFlags, flags,
            ColorProcs::DoAlgoSet_Bas_Dbl(), ColorProcs::DoAlgoSet_Flt_Dbl());
}

// The float count is divided by four, but start, dstIds and srcIds remain in whole colours.
void Writer::resetColors(Entry* e, uint32_t n, const float* rgba, bool absolute, uint32_t start, const int32_t* dstIds,
                         const uint16_t* srcIds, uint32_t flags)
{
  if (!checkReset(e, n, rgba, Pack::arrayBit(kWrColors), flags) || n / 4 == 0)
    return;
  resetInto(e->colors(), n / 4, flat<4>(rgba), absolute ? start : start + e->vertexBase, dstIds, srcIds, e->packFlags,
            flags, ColorProcs::DoAlgoSet_Bas_Flt(), DoAlgoSet_Def());
}

// Normals -------------------------------------------------------------------------------

namespace {

// Relies on the normal kinds being numbered without gaps between the two ends.
bool isNormalKind(uint32_t kind)
{
  return kind >= kWrPrimaryNormals && kind <= kWrBinormals;
}

} // namespace

// The kind is tested before the entry, so a wrong kind fails even with a null entry or a zero
// count. Only then can the kind safely select an array.
void Writer::addNormals(uint32_t kind, Entry* e, uint32_t n, const HxGeVector3d* v, bool negate, const int32_t* ids,
                        uint32_t flags)
{
  if (!isNormalKind(kind))
    hxSrVisFail(kSrVisInvalidInput);
  if (!checkAdd(e, n, v, Pack::arrayBit(kind), flags))
    return;
  if (writing()) {
    auto& m = e->normals(kind);
    // Negation is a policy of its own in both storage forms, which also keeps negated doubles off
    // the plain-copy path.
    if (negate)
      insertInto(m, n, v, ids, e->packFlags, flags, NormalProcs::DoAlgoSet_BasNeg(),
                 NormalProcs::DoAlgoSet_Flt_BasNeg());
    else
      insertInto(m, n, v, ids, e->packFlags, flags, DoAlgoSet_Def(), NormalProcs::DoAlgoSet_Flt_Bas());
  }
  raiseDataSet(*e, kind);
}

// Three floats make a normal, with an incomplete group left out. Negated floats need their own
// policy even in float storage, where unchanged ones are copied directly.
void Writer::addNormals(uint32_t kind, Entry* e, uint32_t n, const float* v, bool negate, const uint16_t* ids,
                        uint32_t flags)
{
  if (!isNormalKind(kind))
    hxSrVisFail(kSrVisInvalidInput);
  if (!checkAdd(e, n, v, Pack::arrayBit(kind), flags))
    return;
  if (writing() && n / 3) {
    auto& m = e->normals(kind);
    if (negate)
      insertInto(m, n / 3, flat<3>(v), ids, e->packFlags, flags, NormalProcs::DoAlgoSet_Bas_FltNeg(),
                 NormalProcs::DoAlgoSet_FltNeg());
    else
      insertInto(m, n / 3, flat<3>(v), ids, e->packFlags, flags, NormalProcs::DoAlgoSet_Bas_Flt(), DoAlgoSet_Def());
  }
  raiseDataSet(*e, kind);
}

// The kind decides both the array and the bit that checkReset looks for, so an entry without that
// kind of normal is refused before its array is asked for.
void Writer::resetNormals(uint32_t kind, Entry* e, uint32_t n, const HxGeVector3d* v, bool negate, bool absolute,
                          uint32_t start, const int32_t* dstIds, const int32_t* srcIds, uint32_t flags)
{
  if (!isNormalKind(kind))
    hxSrVisFail(kSrVisInvalidInput);
  if (!checkReset(e, n, v, Pack::arrayBit(kind), flags))
    return;
  const uint32_t at = absolute ? start : start + e->vertexBase;
  if (negate)
    resetInto(e->normals(kind), n, v, at, dstIds, srcIds, e->packFlags, flags, NormalProcs::DoAlgoSet_BasNeg(),
              NormalProcs::DoAlgoSet_Flt_BasNeg());
  else
    resetInto(e->normals(kind), n, v, at, dstIds, srcIds, e->packFlags, flags, DoAlgoSet_Def(),
              NormalProcs::DoAlgoSet_Flt_Bas());
}

// As in addNormals, negate affects the values and not the choice of elements; start is counted in
// normals, not floats.
void Writer::resetNormals(uint32_t kind, Entry* e, uint32_t n, const float* v, bool negate, bool absolute,
                          uint32_t start, const int32_t* dstIds, const uint16_t* srcIds, uint32_t flags)
{
  if (!isNormalKind(kind))
    hxSrVisFail(kSrVisInvalidInput);
  if (!checkReset(e, n, v, Pack::arrayBit(kind), flags) || n / 3 == 0)
    return;
  const uint32_t at = absolute ? start : start + e->vertexBase;
  if (negate)
    resetInto(e->normals(kind), n / 3, flat<3>(v), at, dstIds, srcIds, e->packFlags, flags,
              NormalProcs::DoAlgoSet_Bas_FltNeg(), NormalProcs::DoAlgoSet_FltNeg());
  else
    resetInto(e->normals(kind), n / 3, flat<3>(v), at, dstIds, srcIds, e->packFlags, flags,
              NormalProcs::DoAlgoSet_Bas_Flt(), DoAlgoSet_Def());
}

// Texture and sprite coordinates, depths ---------------------------------------------------

namespace {

// A range test like the one for normals: it depends on the texture-coordinate kinds being
// consecutive.
bool isTexCoordKind(uint32_t kind)
{
  return kind >= kWrDiffuseTexCoords && kind <= kWrBumpTexCoords;
}

} // namespace

// Pairs of doubles match the base form and can be copied as they stand; the float form narrows
// them through its policy.
void Writer::addTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const HxSrVisWrTextureCoord* v,
                                   const int32_t* ids, uint32_t flags)
{
  if (!isTexCoordKind(kind))
    hxSrVisFail(kSrVisInvalidInput);
  if (!checkAdd(e, n, v, Pack::arrayBit(kind), flags))
    return;
  if (writing())
    insertInto(e->texCoords(kind), n, v, ids, e->packFlags, flags, DoAlgoSet_Def(), TexCoordProcs::DoAlgoSet_Flt_Bas());
  raiseDataSet(*e, kind);
}

// A 3D point has to be reduced to a pair, so both storage forms use a converting policy and
// neither takes the plain copy.
void Writer::addTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const HxGePoint3d* v, const int32_t* ids,
                                   uint32_t flags)
{
  if (!isTexCoordKind(kind))
    hxSrVisFail(kSrVisInvalidInput);
  if (!checkAdd(e, n, v, Pack::arrayBit(kind), flags))
    return;
  if (writing())
    insertInto(e->texCoords(kind), n, v, ids, e->packFlags, flags, TexCoordProcs::DoAlgoSet_Bas_P3d(),
               TexCoordProcs::DoAlgoSet_Flt_P3d());
  raiseDataSet(*e, kind);
}

// Two-double points are texture-coordinate pairs as they stand.
static_assert(sizeof(HxGePoint2d) == sizeof(HxSrVisWrTextureCoord), "a 2D point is a u, v pair");

// The cast keeps n and the ids unchanged, because one point corresponds to one pair; checks are
// made in the overload.
void Writer::addTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const HxGePoint2d* v, const int32_t* ids,
                                   uint32_t flags)
{
  addTextureCoordinates(kind, e, n, reinterpret_cast<const HxSrVisWrTextureCoord*>(v), ids, flags);
}

// Two floats make a pair, so 5 floats give 2 pairs. The 16-bit ids count pairs.
void Writer::addTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const float* v, const uint16_t* ids,
                                   uint32_t flags)
{
  if (!isTexCoordKind(kind))
    hxSrVisFail(kSrVisInvalidInput);
  if (!checkAdd(e, n, v, Pack::arrayBit(kind), flags))
    return;
  if (writing() && n / 2)
    insertInto(e->texCoords(kind), n / 2, flat<2>(v), ids, e->packFlags, flags, TexCoordProcs::DoAlgoSet_Bas_Flt(),
               DoAlgoSet_Def());
  raiseDataSet(*e, kind);
}

// Texture coordinates follow the vertex numbering, hence vertexBase for a relative start,
// whichever kind is overwritten.
void Writer::resetTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const HxSrVisWrTextureCoord* v, bool absolute,
                                     uint32_t start, const int32_t* dstIds, const int32_t* srcIds, uint32_t flags)
{
  if (!isTexCoordKind(kind))
    hxSrVisFail(kSrVisInvalidInput);
  if (!checkReset(e, n, v, Pack::arrayBit(kind), flags))
    return;
  resetInto(e->texCoords(kind), n, v, absolute ? start : start + e->vertexBase, dstIds, srcIds, e->packFlags, flags,
            DoAlgoSet_Def(), TexCoordProcs::DoAlgoSet_Flt_Bas());
}

void Writer::resetTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const HxGePoint2d* v, bool absolute,
                                     uint32_t start, const int32_t* dstIds, const int32_t* srcIds, uint32_t flags)
{
  resetTextureCoordinates(kind, e, n, reinterpret_cast<const HxSrVisWrTextureCoord*>(v), absolute, start, dstIds,
                          srcIds, flags);
}

// Uses the same two conversions as the append from 3D points, so overwritten and appended
// coordinates are derived alike.
void Writer::resetTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const HxGePoint3d* v, bool absolute,
                                     uint32_t start, const int32_t* dstIds, const int32_t* srcIds, uint32_t flags)
{
  if (!isTexCoordKind(kind))
    hxSrVisFail(kSrVisInvalidInput);
  if (!checkReset(e, n, v, Pack::arrayBit(kind), flags))
    return;
  resetInto(e->texCoords(kind), n, v, absolute ? start : start + e->vertexBase, dstIds, srcIds, e->packFlags, flags,
            TexCoordProcs::DoAlgoSet_Bas_P3d(), TexCoordProcs::DoAlgoSet_Flt_P3d());
}

// A single float is too short for a pair and leaves the array as it was; longer input is cut to
// whole pairs.
void Writer::resetTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const float* v, bool absolute, uint32_t start,
                                     const int32_t* dstIds, const uint16_t* srcIds, uint32_t flags)
{
  if (!isTexCoordKind(kind))
    hxSrVisFail(kSrVisInvalidInput);
  if (!checkReset(e, n, v, Pack::arrayBit(kind), flags) || n / 2 == 0)
    return;
  resetInto(e->texCoords(kind), n / 2, flat<2>(v), absolute ? start : start + e->vertexBase, dstIds, srcIds,
            e->packFlags, flags, TexCoordProcs::DoAlgoSet_Bas_Flt(), DoAlgoSet_Def());
}

// Sprite coordinates have one array per entry, so no kind has to be tested; the array bit alone
// tells whether the entry accepts them.
void Writer::addSpriteCoordinates(Entry* e, uint32_t n, const HxGeVector2d* v, const int32_t* ids, uint32_t flags)
{
  if (!checkAdd(e, n, v, Pack::arrayBit(kWrSpriteCoords), flags))
    return;
  if (writing())
    insertInto(e->sprites(), n, v, ids, e->packFlags, flags, DoAlgoSet_Def(), SpriteCoordProcs::DoAlgoSet_Flt_Bas());
  raiseDataSet(*e, kWrSpriteCoords);
}

// The count is in floats, two to each sprite coordinate, and is halved before the append.
void Writer::addSpriteCoordinates(Entry* e, uint32_t n, const float* v, const uint16_t* ids, uint32_t flags)
{
  if (!checkAdd(e, n, v, Pack::arrayBit(kWrSpriteCoords), flags))
    return;
  if (writing() && n / 2)
    insertInto(e->sprites(), n / 2, flat<2>(v), ids, e->packFlags, flags, SpriteCoordProcs::DoAlgoSet_Bas_Flt(),
               DoAlgoSet_Def());
  raiseDataSet(*e, kWrSpriteCoords);
}

void Writer::resetSpriteCoordinates(Entry* e, uint32_t n, const HxGeVector2d* v, bool absolute, uint32_t start,
                                    const int32_t* dstIds, const int32_t* srcIds, uint32_t flags)
{
  if (!checkReset(e, n, v, Pack::arrayBit(kWrSpriteCoords), flags))
    return;
  resetInto(e->sprites(), n, v, absolute ? start : start + e->vertexBase, dstIds, srcIds, e->packFlags, flags,
            DoAlgoSet_Def(), SpriteCoordProcs::DoAlgoSet_Flt_Bas());
}

// Positions are in sprite coordinates on both sides, while n is in floats.
void Writer::resetSpriteCoordinates(Entry* e, uint32_t n, const float* v, bool absolute, uint32_t start,
                                    const int32_t* dstIds, const uint16_t* srcIds, uint32_t flags)
{
  if (!checkReset(e, n, v, Pack::arrayBit(kWrSpriteCoords), flags) || n / 2 == 0)
    return;
  resetInto(e->sprites(), n / 2, flat<2>(v), absolute ? start : start + e->vertexBase, dstIds, srcIds, e->packFlags,
            flags, SpriteCoordProcs::DoAlgoSet_Bas_Flt(), DoAlgoSet_Def());
}

// A depth is a single number, so n is the element count in both the double and the float variant.
void Writer::addDepths(Entry* e, uint32_t n, const double* v, const int32_t* ids, uint32_t flags)
{
  if (!checkAdd(e, n, v, Pack::arrayBit(kWrDepths), flags))
    return;
  if (writing())
    insertInto(e->depths(), n, v, ids, e->packFlags, flags, DoAlgoSet_Def(), DepthProcs::DoAlgoSet_Flt_Bas());
  raiseDataSet(*e, kWrDepths);
}

void Writer::addDepths(Entry* e, uint32_t n, const float* v, const uint16_t* ids, uint32_t flags)
{
  if (!checkAdd(e, n, v, Pack::arrayBit(kWrDepths), flags))
    return;
  // No division here, unlike the other float variants: with one float per depth there can be no
  // incomplete group.
  if (writing())
    insertInto(e->depths(), n, v, ids, e->packFlags, flags, DepthProcs::DoAlgoSet_Bas_Flt(), DoAlgoSet_Def());
  raiseDataSet(*e, kWrDepths);
}

void Writer::resetDepths(Entry* e, uint32_t n, const double* v, bool absolute, uint32_t start, const int32_t* dstIds,
                         const int32_t* srcIds, uint32_t flags)
{
  if (!checkReset(e, n, v, Pack::arrayBit(kWrDepths), flags))
    return;
  resetInto(e->depths(), n, v, absolute ? start : start + e->vertexBase, dstIds, srcIds, e->packFlags, flags,
            DoAlgoSet_Def(), DepthProcs::DoAlgoSet_Flt_Bas());
}

// The source type matches float storage, so that form can use the plain copy and the double form
// widens the values.
void Writer::resetDepths(Entry* e, uint32_t n, const float* v, bool absolute, uint32_t start, const int32_t* dstIds,
                         const uint16_t* srcIds, uint32_t flags)
{
  if (!checkReset(e, n, v, Pack::arrayBit(kWrDepths), flags))
    return;
  resetInto(e->depths(), n, v, absolute ? start : start + e->vertexBase, dstIds, srcIds, e->packFlags, flags,
            DepthProcs::DoAlgoSet_Bas_Flt(), DoAlgoSet_Def());
}

// Capacity ------------------------------------------------------------------------------

namespace {
// Room for n further elements of one array, its length unchanged.
template <class V>
struct HxSrVisMetafileWriter_reserveVertexes
{
  static void call(HxVector<V>& v, uint32_t n)
  {
    // The sum is formed in 64 bits because a 32-bit one would wrap: a length of 0xFFFFFFF0 plus
    // 0x20 would come out as 0x10, and the array would look large enough.
    if (uint64_t(v.length()) + n > 0xFFFFFFFFu)
      hxSrVisFail(kSrVisOutOfMemory);
    // Reallocates just when the present capacity falls short, and then to the exact size needed.
    if (v.physicalLength() < v.length() + n)
      v.reallocate(v.length() + n);
  }
};

// Binds the reserve step to a provider, which finds the array for a kind. The functions below
// differ in that provider.
template <class Provider>
using HxSrVisWrReserveProc =
    HxSrVisWrPackageEntryMultiArrayProc<HxSrVisMetafileWriter_reserveVertexes, Provider, uint32_t>;
} // namespace

// A hint about coming vertices: it changes capacity and no lengths, so leaving it out affects
// speed and not the result.
void Writer::reserveVertexes(Entry* e, uint32_t n)
{
  if (!e || n == 0 || (m_flags & kNoContainer))
    return;
  // Shifting by 4 turns the pack flags' array bits into kind numbers, so flag bit 6 becomes kind
  // 2. The 1 adds the vertices, which have no array bit.
  const uint32_t kinds = 1u | ((e->packFlags & Pack::kPerVertexArrays) >> 4);
  hxSrVisFlagsBinTree(kinds, HxSrVisWrReserveProc<HxSrVisWrPackageEntryRebasedArraysProvider>{*e, n});
}

// Asking for index room in an entry without indexes is an error, not a silent no-op, though a null
// entry or zero count is ignored first.
void Writer::reserveIndexes(Entry* e, uint32_t n)
{
  if (!e || n == 0 || (m_flags & kNoContainer))
    return;
  if (!(e->packFlags & Pack::kIndexed))
    hxSrVisFail(kSrVisInvalidInput);
  // One array is concerned, so the handler is called directly with its kind instead of going
  // through a flags word.
  HxSrVisWrReserveProc<HxSrVisWrPackageEntryBasicArraysProvider>{*e, n}(kWrIndexes);
}
