// Selector state transfer: the traits met so far and the enabled arrays handed to a
// pack entry, and the choice of the entry a draw goes into.

#include "format/SrVisError.h"
#include "selector/HxSrVisMetafileSelector.h"
#include "writer/HxSrVisMetafileWriter.h"

using Writer = HxSrVisMetafileWriter;
using Filter = HxSrVisMetafileSelectorFilter;
using Entry = HxSrVisWrPackageEntry;
using namespace HxSrVisWrTouchFlags;

// Opens a trait refinement on the entry, writes the traits held in m_traits and closes it again,
// so the writer sees them as one change. With filtered false the filters are left out: they can
// neither veto a trait nor add their own.
void HxSrVisMetafileSelector::setupState(Writer& writer, Entry* entry, bool filtered) {
  writer.initTraitsRefinement(entry);
  const HxSrVisWrTraitsState& t = m_traits;
  auto pass = [&](uint32_t bit) { return t.holds(bit) && !(filtered && m_filters.isSkipPropertyState(bit)); };
  if (pass(kMetafileMarker)) writer.setMetafileMarker(entry, t.metafileMarker);
  for (uint32_t a = 0; a < kNumAttributes; ++a) {
    // Attributes use switches from 16 and shadings from 24, so attribute 2 is switch 18. A switch
    // not held is passed over, not written as disabled: "never met" and "turned off" are different
    // states.
    if (!t.holdsSwitch(16 + a) || (filtered && m_filters.isSkipAttributeState(a))) continue;
    if (t.switchEnabled(16 + a)) writer.enableAttribute(entry, a); else writer.disableAttribute(entry, a);
  }
  for (uint32_t s = 0; s < kNumShadings; ++s) {
    if (!t.holdsSwitch(24 + s) || (filtered && m_filters.isSkipShadingState(s))) continue;
    if (t.switchEnabled(24 + s))
      writer.enableShading(entry, HxSrVisShading(s));
    else
      writer.disableShading(entry, HxSrVisShading(s));
  }
  if (pass(kColor)) writer.setColor(entry, t.color);
  if (pass(kCullFace)) writer.setCullFace(entry, t.cullFace);
  if (pass(kHLRStencil)) writer.setHLRStencil(entry, t.hlrStencil != 0);
  if (pass(kGeometryMarker)) writer.setGeometryMarker(entry, t.geometryMarker);
  if (pass(kMaterial)) writer.setMaterial(entry, t.material);
  if (pass(kLineStipple)) writer.setLineStipple(entry, t.lineStipple);
  // The held stipple counts from zero while the fill styles start 64 higher, so a held 0 is
  // written as style 64.
  if (pass(kPolygonStipple))
    writer.setPolygonStipple(entry, HxPs::FillStyle(t.polygonStipple + 64u));
  if (pass(kSelectionMarker)) writer.setSelectionMarker(entry, t.selectionMarker);
  if (pass(kVisibilityFlags)) writer.setVisibilityFlags(entry, t.visibilityFlags);
  // Kind 0 is an enumerated lineweight, kinds carrying a double take the double overload with the
  // last argument true for kind 3 alone, and what remains is a width in pixels.
  if (pass(kLineweight)) {
    const HxSrVisLwdSetting& lw = t.lineweight;
    if (lw.kind == 0)
      writer.setLineweight(entry, HxDb::LineWeight(lw.asInt()));
    else if (HxSrVisLwdSetting::carriesDouble(lw.kind)) writer.setLineweight(entry, lw.asDouble(), lw.kind == 3);
    else writer.setLineweightPixels(entry, int32_t(lw.asInt()));
  }
  if (pass(kLineStyle))
    writer.setLineStyle(entry, t.lineStyle.usesDefault(), t.lineStyle.endStyle(), t.lineStyle.joinStyle());
  if (pass(kProgram)) writer.setProgram(entry, t.program);
  if (pass(kVisualStyle)) writer.setVisualStyle(entry, t.visualStyle);
  if (pass(kSelectionStyle)) writer.setSelectionStyle(entry, t.selectionStyle);
  // Filters run after the plain traits and before the refinement closes, so what they write still
  // belongs to it.
  if (filtered)
    m_filters.each(Filter::kSetupState, [&](Filter& f) { f.postprocessSetupState(m_traits, writer, entry); });
  writer.execTraitsRefinement(entry);
}

// Makes the array bits of packFlags mirror the slots: set where a slot has data, cleared where it
// has none, other bits kept. Colours in slot 1 give 0x40 and normals in slot 5 give 0x80; the bits
// do not follow slot order.
void HxSrVisMetafileSelector::enableArrays(uint32_t& packFlags) {
  static const uint32_t kSlotFlags[SelectorArrays::kNumSlots] = {
      0, 0x40, 0x800, 0x1000, 0x2000, 0x80, 0x100, 0x200, 0x400, 0x4000, 0x8000};
  // Slot 0 is skipped because vertices have no flag bit.
  for (uint32_t s = 1; s < SelectorArrays::kNumSlots; ++s) {
    if (m_arrays.slot[s].data) packFlags |= kSlotFlags[s]; else packFlags &= ~kSlotFlags[s];
  }
  // Runs last so that a filter can still correct the flags worked out above.
  m_filters.each(Filter::kEnableArray, [&](Filter& f) { f.postprocessEnableArray(m_arrays, packFlags); });
}

namespace {

uint32_t writerKind(uint32_t slot) {
  static const uint32_t kKinds[SelectorArrays::kNumSlots] = {
      kWrVertices, kWrColors, kWrDiffuseTexCoords, kWrOpacityTexCoords, kWrBumpTexCoords,
      kWrPrimaryNormals, kWrSecondaryNormals, kWrTangentNormals, kWrBinormals, kWrDepths,
      kWrSpriteCoords};
  return kKinds[slot];
}

// Copies n elements from element `first` of one slot through the writer's operations.
void copySlot(Writer& w, Entry* e, uint32_t slot, const SelectorArrays::SelectorArray& a,
              uint32_t n, uint32_t first, uint32_t algo) {
  const uint32_t comps = SelectorArrays::components(slot);
  // Counts are in scalars, so first 2 and n 3 on vertices need (2 + 3) * 3 = 15 of them. The
  // 64-bit product cannot wrap past the check.
  if ((uint64_t(first) + n) * comps > a.count) hxSrVisFailIndex();
  const uint32_t kind = writerKind(slot);
  const size_t from = size_t(first) * comps;
  const auto* d = static_cast<const double*>(a.data) + from;
  const auto* f = static_cast<const float*>(a.data) + from;
  // The nulls mean "no indexes"; their types pick the overload, 32-bit beside doubles and 16-bit
  // beside floats.
  const uint16_t* noIds16 = nullptr;
  const int32_t* noIds = nullptr;
  const bool doubles = a.sizeCode == 3;
  // Must come before the switch, whose branches take whatever is not double as float. Bytes pass
  // for colours only.
  if (!doubles && a.sizeCode != 2 && !(slot == 1 && a.sizeCode == 0)) hxSrVisFail(kSrVisBadElementSize);
  switch (slot) {
    case 0:
      // The double overload counts points, the float one scalars: 5 vertices are passed as 5 or as
      // 15. The cases below differ in the same way, except colours and depths.
      if (doubles) w.addVertexes(e, n, reinterpret_cast<const HxGePoint3d*>(d), noIds, algo);
      else w.addVertexes(e, 3 * n, f, noIds16, algo);
      break;
    case 1:
      // Byte colours are stepped by whole colour, hence first and not the scalar offset.
      if (a.sizeCode == 0)
        w.addColors(e, n, static_cast<const HxSrVisColorRGBA*>(a.data) + first, HxSrVisColorRGBA::kRGBA, 255, noIds, algo);
      else if (doubles) w.addColors(e, 4 * n, d, noIds, algo);
      else w.addColors(e, 4 * n, f, noIds16, algo);
      break;
    case 2: case 3: case 4:
      if (doubles) w.addTextureCoordinates(kind, e, n, reinterpret_cast<const HxSrVisWrTextureCoord*>(d), noIds, algo);
      else w.addTextureCoordinates(kind, e, 2 * n, f, noIds16, algo);
      break;
    case 5: case 6: case 7: case 8:
      if (doubles) w.addNormals(kind, e, n, reinterpret_cast<const HxGeVector3d*>(d), false, noIds, algo);
      else w.addNormals(kind, e, 3 * n, f, false, noIds16, algo);
      break;
    case 9:
      if (doubles) w.addDepths(e, n, d, noIds, algo);
      else w.addDepths(e, n, f, noIds16, algo);
      break;
    default:
      if (doubles) w.addSpriteCoordinates(e, n, reinterpret_cast<const HxGeVector2d*>(d), noIds, algo);
      else w.addSpriteCoordinates(e, 2 * n, f, noIds16, algo);
      break;
  }
}

}  // namespace

// Copies the same n elements from first out of each enabled slot; a slot too short for that range
// fails in copySlot. Preprocessing filters run first and share one context that lasts for this
// call.
void HxSrVisMetafileSelector::setArrays(Writer& writer, Entry* entry, uint32_t n, uint32_t first) {
  if (!entry) return;
  if (m_filters.has(Filter::kPreprocessSetArray)) {
    SelectorPreprocContext context;
    m_filters.each(Filter::kPreprocessSetArray, [&](Filter& f) {
      f.preprocessSetArrayPart(m_arrays, context, writer, entry, n, first);
    });
  }
  const uint32_t algo = fillAlgo();
  for (uint32_t s = 0; s < SelectorArrays::kNumSlots; ++s)
    if (m_arrays.slot[s].data) copySlot(writer, entry, s, m_arrays.slot[s], n, first, algo);
  m_filters.each(Filter::kSetArray, [&](Filter& f) { f.postprocessSetArrayPart(m_arrays, writer, entry, n, first); });
}

// Copies whole arrays, each slot with its own element count: 12 scalars are 4 vertices in slot 0
// but 3 colours in slot 1.
void HxSrVisMetafileSelector::setArrays(Writer& writer, Entry* entry) {
  if (!entry) return;
  if (m_filters.has(Filter::kPreprocessSetArray)) {
    SelectorPreprocContext context;
    m_filters.each(Filter::kPreprocessSetArray, [&](Filter& f) { f.preprocessSetArray(m_arrays, context, writer, entry); });
  }
  const uint32_t algo = fillAlgo();
  for (uint32_t s = 0; s < SelectorArrays::kNumSlots; ++s) {
    const SelectorArrays::SelectorArray& a = m_arrays.slot[s];
    if (a.data) copySlot(writer, entry, s, a, a.count / SelectorArrays::components(s), 0, algo);
  }
  m_filters.each(Filter::kSetArray, [&](Filter& f) { f.postprocessSetArray(m_arrays, writer, entry); });
}

// Finds the entry for an indexed draw. With nothing held, the entry becomes the vertex holder and
// is cached in indexed. Later draws keep that holder, and a different entry inherits from it
// instead of getting copies. When the writer has no entry, null is returned and both caches stay
// as they were.
Entry* HxSrVisMetafileSelector::getIndexedPackEntry(Writer& writer, uint32_t flags,
                                                    HxSrVisWrCachedPackEntry& indexed,
                                                    HxSrVisWrCachedPackEntry& plain) {
  Entry* held = indexed.get();
  Entry* entry = nullptr;
  if (held) {
    // A lookup that creates nothing; only the comparison with held matters, so the reference is
    // given back at once. Finding nothing also counts as different.
    Entry* found = writer.getPackEntry(flags, nullptr, kWrFindEntry);
    if (found) writer.releasePackEntry(found);
    if (found != held)
      entry = writer.getPackEntry(flags, held, kWrFindOrCreateEntry);
  }
  if (!entry) {
    entry = writer.getPackEntry(flags, nullptr, kWrFindOrCreateEntry);
    if (!entry) return nullptr;  // a primitive the writer has no entry for
    // The move needs the previous entry, so it must precede the attach that replaces it.
    if (Entry* last = plain.get()) {
      if (last != entry) writer.movePackEntryAfter(last, entry);
    }
    plain.attach(entry);
  }
  setupState(writer, entry, true);
  if (!held) {
    writer.flushTraitsActivity(entry);
    // Only the array descriptors are copied here, so the source data must outlive them;
    // compactIndexes brings in vertices as draws use them. Numbering restarts with the new holder.
    if (compactsVertices()) {
      m_compact.arrays = m_arrays;
      m_compact.placed.clear();
    } else {
      setArrays(writer, entry);
    }
    indexed.attach(entry);
  } else if (entry != held) {
    writer.inheritPackEntry(entry, held);
    writer.fixAddressation(entry);
  }
  return entry;
}

bool HxSrVisMetafileSelector::compactsVertices() const
{
  // Filters see whole arrays; direct draws keep the source's addressing.
  return m_mode == kExtract && !m_directDraws && !m_filters.supportedCallbacks();
}

// Renumbers source vertices in order of first use and copies just the new ones into holder. On a
// fresh holder, indexes 7, 8, 9, 8, 20 become 0, 1, 2, 1, 3, copied as runs 7 to 9 and 20. Numbers
// last across calls, but the returned buffer is overwritten by the next one.
const int32_t* HxSrVisMetafileSelector::compactIndexes(Writer& writer, Entry* holder, const void* indexes,
                                                       uint32_t sizeCode, uint32_t n)
{
  const SelectorArrays& source = m_compact.arrays;
  // Without a vertex array the limit is zero, so the first index fails.
  const uint64_t vertices = source.slot[0].data ? source.slot[0].count / 3 : 0;
  const uint32_t algo = fillAlgo();
  // New vertices are copied in runs of consecutive source vertices.
  uint32_t runFirst = 0, runLength = 0;
  auto copyRun = [&] {
    for (uint32_t s = 0; s < SelectorArrays::kNumSlots && runLength; ++s)
      if (source.slot[s].data)
        copySlot(writer, holder, s, source.slot[s], runLength, runFirst, algo);
    runLength = 0;
  };
  m_compact.indexes.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    // Reading 32-bit indexes as unsigned turns a negative one into a huge value, which the range
    // check rejects.
    const uint32_t v =
        sizeCode == 1 ? static_cast<const uint16_t*>(indexes)[i] : static_cast<const uint32_t*>(indexes)[i];
    if (v >= vertices)
      hxSrVisFailIndex();
    // The size is taken before the insertion, so a new vertex gets the next free number and a
    // known one keeps its own.
    const auto [at, added] = m_compact.placed.emplace(v, uint32_t(m_compact.placed.size()));
    if (added) {
      // A gap or a step back ends the run; it is copied before the new one starts, keeping the
      // copies in numbering order.
      if (runLength && v != runFirst + runLength)
        copyRun();
      if (!runLength)
        runFirst = v;
      ++runLength;
    }
    m_compact.indexes[i] = int32_t(at->second);
  }
  // The last run has no successor to trigger its copy.
  copyRun();
  return m_compact.indexes.data();
}

// Unlike the indexed path this loads no arrays; the caller gets an entry with just its state set.
Entry* HxSrVisMetafileSelector::getNonIndexedPackEntry(Writer& writer, uint32_t flags,
                                                       HxSrVisWrCachedPackEntry& plain) {
  Entry* entry = writer.getPackEntry(flags, nullptr, kWrFindOrCreateEntry);
  if (!entry) return nullptr;
  plain.attach(entry);
  setupState(writer, entry, true);
  return entry;
}
