// The selector's record replay: trait and array records change the selector's state,
// draw and point records become vertex data in the writer's pack entries, object
// records are written again, and metafile markers switch writing on and off.

#include <cstring>
#include <vector>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/SrVisError.h"
#include "playback/HxSrVisTtfFontsCacheClient.h"
#include "selector/HxSrVisMetafileDisplayIdConverter.h"
#include "selector/HxSrVisMetafileSelector.h"
#include "writer/HxSrVisMetafileWriter.h"

using Writer = HxSrVisMetafileWriter;
using Filter = HxSrVisMetafileSelectorFilter;
using namespace HxSrVisWrTouchFlags;

namespace {

// Reads a record's fields; a field past the end of the data is refused.
class RecordReader
{
public:
  RecordReader(const uint8_t* begin, const uint8_t* end) : m_p(begin), m_end(end) {}
  template <class T>
  T get()
  {
    T v;
    std::memcpy(&v, take(sizeof v), sizeof v);
    return v;
  }
  // Compares with the bytes left instead of moving the pointer first, so a huge length from the
  // data cannot carry m_p past m_end.
  const uint8_t* take(size_t bytes)
  {
    if (size_t(m_end - m_p) < bytes)
      hxSrVisFailIndex();
    const uint8_t* at = m_p;
    m_p += bytes;
    return at;
  }
  const uint8_t* position() const { return m_p; }
  bool atEnd() const { return m_p >= m_end; }

private:
  const uint8_t* m_p;
  const uint8_t* m_end;
};

uint32_t drawFlags(uint32_t prim)
{
  static const uint32_t kFlags[7] = {0x10003, 0x10001, 0x10011, 0x10009, 0x10002, 0x1000A, 0x10012};
  return prim < 7 ? kFlags[prim] : 0x10000;
}

// Same order as drawFlags with 0x20020 added to each value; a primitive code of 7 or more gets the
// base bits alone.
uint32_t elementFlags(uint32_t prim)
{
  static const uint32_t kFlags[7] = {0x30023, 0x30021, 0x30031, 0x30029, 0x30022, 0x3002A, 0x30032};
  return prim < 7 ? kFlags[prim] : 0x30020;
}

// Cuts one draw record at the marker entries of the selection and metafile registers.
class MarkersIterator
{
public:
  // Holds references to the selector's registers, so entries used up by one draw stay used for the
  // next. A register without an array gets no slot and never cuts. Callers loop over
  // calculateStep, draw the piece, apply the hits and then call next.
  MarkersIterator(HxSrVisMetafileSelector::MarkerRegister& metafile, HxSrVisMetafileSelector::MarkerRegister& selection,
                  uint32_t from, uint32_t end, bool indexed)
      : m_end(end), m_position(from), m_indexed(indexed)
  {
    if (metafile.first)
      m_slots[m_used++] = Slot{&metafile, kMetafileHit};
    if (selection.first)
      m_slots[m_used++] = Slot{&selection, kSelectionHit};
  }
  enum Hit : uint8_t
  {
    kSelectionHit = 1,
    kMetafileHit = 2
  };

  bool more() const { return m_position < m_end; }
  uint32_t position() const { return m_position; }
  uint8_t hits() const { return m_hits; }

  // Length of the next piece and the slots whose entries apply behind it.
  uint32_t calculateStep()
  {
    // Example: a draw from 0 to 30 with a selection entry at 12 and a metafile entry at 20 yields
    // pieces of 12, 8 and 10, the last with no hits. A piece can be 0 long when an entry applies
    // at once; next then still uses that entry up, so the loop ends.
    m_hits = 0;
    uint32_t smallest = m_end;
    uint32_t candidates[2] = {m_end, m_end};
    for (uint32_t s = 0; s < m_used; ++s) {
      Slot& slot = m_slots[s];
      if (!due(slot))
        continue;
      uint32_t at = std::max(slot.reg->cursor->position, m_position); // late entries apply now
      if (m_indexed) {
        // In indexed draws an entry whose position is lower than the one before it is held back to
        // the end of the draw. With 10 indexes and entries at 4 and then 0, the first piece is 4
        // long, the second 6, and the entry at 0 applies behind it.
        if (slot.runsToEnd)
          at = m_end;
        if (slot.reg->remaining > 1 && slot.reg->cursor[1].position < slot.reg->cursor->position)
          slot.nextIsLower = true;
      }
      candidates[s] = at;
      smallest = std::min(smallest, at);
    }
    for (uint32_t s = 0; s < m_used; ++s)
      if (due(m_slots[s]) && candidates[s] == smallest)
        m_hits |= m_slots[s].kind;
    m_step = smallest - m_position;
    return m_step;
  }
  const HxSrVisMarker* current(Hit kind) const
  {
    for (uint32_t s = 0; s < m_used; ++s)
      if (m_slots[s].kind == kind)
        return m_slots[s].reg->cursor;
    return nullptr;
  }
  void next()
  {
    for (uint32_t s = 0; s < m_used; ++s) {
      Slot& slot = m_slots[s];
      if (!(m_hits & slot.kind) || slot.reg->remaining == 0)
        continue;
      --slot.reg->remaining;
      ++slot.reg->cursor;
      if (m_indexed) {
        slot.runsToEnd = slot.nextIsLower;
        slot.nextIsLower = false;
      }
    }
    m_position += m_step;
    m_step = 0;
    m_hits = 0;
  }

private:
  struct Slot
  {
    HxSrVisMetafileSelector::MarkerRegister* reg = nullptr;
    uint8_t kind = 0;
    bool runsToEnd = false;
    bool nextIsLower = false;
  };
  // An entry exactly at the end is due too and applies behind the last piece, for whatever is
  // drawn next.
  bool due(const Slot& s) const { return s.reg->remaining && s.reg->cursor->position <= m_end; }

  Slot m_slots[2];
  uint32_t m_used = 0;
  uint32_t m_end;
  uint32_t m_position;
  uint32_t m_step = 0;
  uint8_t m_hits = 0;
  bool m_indexed;
};

} // namespace

// One pass over one container. Traits, arrays and marker registers live in the selector and
// outlast the pass, while the writing switch and the two cached pack entries belong to this
// object. Records that change state are applied even while writing is off, so output that starts
// again later carries them.
class HxSrVisMetafileSelector::Replay
{
public:
  Replay(HxSrVisMetafileSelector& s, Writer& w, const HxBaseMetafileContainer& c)
      : m_s(s), m_w(w), m_c(c), m_arrays(dynamic_cast<const HxSrVisFlatMetafileContainer*>(&c))
  {}

  ~Replay()
  {
    // Runs on every way out, an exception included, so neither cached entry stays attached after
    // the pass.
    m_plain.detach();
    m_indexed.detach();
  }

  // Returns the offset to resume at after a stop, or -1 at the end of the stream.
  int64_t run(uint32_t from, bool writing)
  {
    m_writing = writing;
    const uint8_t* begin = m_c.memoryPtr(0);
    RecordReader r(begin + from, begin + m_c.size());
    while (!r.atEnd()) {
      const uint8_t* start = r.position();
      const int64_t stop = record(r, start);
      if (stop >= 0)
        return stop;
    }
    // Successive index draws can share this entry, so its addressation is settled here, after the
    // last record, or in enableArray when the vertices change.
    if (Entry* e = m_indexed.get())
      m_w.fixAddressation(e);
    return -1;
  }

private:
  using Entry = HxSrVisWrPackageEntry;

  const HxSrVisArrayWrapper& arrayAt(uint32_t position) const
  {
    // Arrays are looked up in flat containers only; with any other kind m_arrays is null and a
    // record that names an array is refused.
    if (!m_arrays)
      hxSrVisFailIndex();
    return m_arrays->array(position);
  }
  int64_t offsetOf(const uint8_t* p) const { return int64_t(p - m_c.memoryPtr(0)); }

  void setValue(uint32_t bit, uint64_t bits, uint8_t kind = 0)
  {
    HxSrVisWrTraitValue v;
    v.bits = bits;
    v.kind = kind;
    m_s.m_traits.setValue(bit, v);
    m_s.m_traits.hold(bit, true);
  }
  // An attribute or shading above 7 has no bit: its record changes nothing.
  void setAttribute(uint8_t attribute, bool on)
  {
    // Without the test attribute 8 would land on bit 24, the switch of shading 0.
    if (attribute < 8)
      setSwitch(16u + attribute, on);
  }
  void setSwitch(uint32_t highBit, bool on)
  {
    // Attributes use bits 16 to 23 and shadings 24 to 31, so shading 3 is bit 27, while shading 8
    // would be bit 32 and is dropped.
    if (highBit >= 32)
      return;
    m_s.m_traits.setSwitchEnabled(highBit, on);
    m_s.m_traits.holdSwitch(highBit, true);
  }

  // Handles one record; returns the resume offset of a stop, or -1 to go on.
  int64_t record(RecordReader& r, const uint8_t* start)
  {
    const uint8_t type = r.get<uint8_t>();
    switch (type) {
    case kMrEnableOpt:
    case kMrDisableOpt: setAttribute(r.get<uint8_t>(), type == kMrEnableOpt); break;
    case kMrEnableShading:
    case kMrDisableShading: setSwitch(24 + r.get<uint8_t>(), type == kMrEnableShading); break;
    case kMrColor: {
      uint32_t c = r.get<uint32_t>();
      setValue(kColor, c);
      break;
    }
    case kMrCullFace: setValue(kCullFace, r.get<uint8_t>()); break;
    case kMrLStipple: setValue(kLineStipple, r.get<uint8_t>()); break;
    case kMrPStipple: setValue(kPolygonStipple, r.get<uint8_t>()); break;
    case kMrHLRStencil: setValue(kHLRStencil, r.get<uint8_t>() != 0); break;
    case kMrMaterial: setValue(kMaterial, r.get<uint64_t>()); break;
    case kMrSelectionMarker: setValue(kSelectionMarker, r.get<uint64_t>()); break;
    case kMrVisibilityFlags: setValue(kVisibilityFlags, r.get<uint8_t>()); break;
    case kMrLineweight: {
      const uint8_t kind = r.get<uint8_t>();
      // Kinds that carry a double keep its raw 8 bytes. The others are 2-byte signed values,
      // widened with their sign so that -1 becomes 64 set bits. The kind is kept beside the bits,
      // which cannot be read without it.
      if (HxSrVisLwdSetting::carriesDouble(kind))
        setValue(kLineweight, r.get<uint64_t>(), kind);
      else
        setValue(kLineweight, uint64_t(int64_t(r.get<int16_t>())), kind);
      break;
    }
    case kMrLinestyle: {
      // A nonzero byte has no fields behind it. Otherwise end and join are packed above bit 0: end
      // 2 and join 1 give 1 + 8 + 32 = 41. Declaring them in this order also fixes the order they
      // are read in.
      if (r.get<uint8_t>()) {
        setValue(kLineStyle, 0x4B);
      } else {
        const uint8_t end = r.get<uint8_t>(), join = r.get<uint8_t>();
        setValue(kLineStyle, 1u + 4u * (end & 7u) + 32u * (join & 7u));
      }
      break;
    }
    case kMrProgram: setValue(kProgram, r.get<uint64_t>()); break;
    case kMrGeomMarker: setValue(kGeometryMarker, r.get<uint8_t>()); break;
    case kMrVisualStyle: setValue(kVisualStyle, r.get<uint64_t>()); break;
    case kMrSelectionStyle: setValue(kSelectionStyle, r.get<uint32_t>()); break;
    case kMrEnableArray: {
      // Read into a local first: C++ does not fix the order in which call arguments are evaluated,
      // so two reads in one call could swap the fields.
      const uint8_t arrayType = r.get<uint8_t>();
      enableArray(arrayType, r.get<uint32_t>());
      break;
    }
    case kMrDisableArray: {
      const uint8_t t = r.get<uint8_t>();
      if (t < SelectorArrays::kNumSlots)
        m_s.m_arrays.slot[t] = SelectorArrays::SelectorArray();
      break;
    }
    case kMrEnableMarkerArray: {
      const uint8_t kind = r.get<uint8_t>();
      enableMarkers(kind, r.get<uint32_t>());
      break;
    }
    case kMrDisableMarkerArray: {
      const uint8_t kind = r.get<uint8_t>();
      if (kind == 0)
        m_s.m_selectionRegister = MarkerRegister();
      if (kind == 1)
        m_s.m_metafileRegister = MarkerRegister();
      break;
    }
    case kMrUserEntry: {
      const uint32_t n = r.get<uint32_t>();
      // The bytes are taken even when writing is off, since the next record begins right behind
      // them; the other records follow the same rule.
      const uint8_t* bytes = r.take(n);
      if (m_writing) {
        m_s.setupState(m_w, nullptr, true);
        m_w.appendUserEntry(bytes, n);
      }
      break;
    }
    case kMrInitTexture: {
      const uint64_t id = r.get<uint64_t>();
      const bool flag = r.get<uint8_t>() != 0;
      if (m_writing) {
        m_s.setupState(m_w, nullptr, true);
        m_w.appendInitTexture(id, flag);
      }
      break;
    }
    case kMrUninitTexture:
      if (m_writing)
        m_w.appendUninitTexture();
      break;
    case kMrExtensionObject: {
      const uint64_t id = r.get<uint64_t>();
      if (m_writing) {
        // Extension objects, nested metafiles and texts ask for the unfiltered set-up; user
        // entries, texture starts and matrices ask for the filtered one, which leaves some traits
        // to the filters.
        m_s.setupState(m_w, nullptr, false);
        m_w.appendExtensionObject(id);
      }
      break;
    }
    case kMrMetafileMarker: {
      const uint64_t marker = r.get<uint64_t>();
      const uint32_t answer = m_s.processMatafileId(marker);
      if (answer == 0) {
        setValue(kMetafileMarker, marker);
        m_writing = true;
      } else if (answer == 1) {
        m_writing = false;
      } else {
        // Resumes behind the marker, so the next pass does not meet it again; the marker is not
        // stored as a trait in this case.
        return offsetOf(r.position());
      }
      break;
    }
    case kMrVPoint:
    case kMrDPoint:
    case kMrVLine:
    case kMrDLine: {
      const bool doubles = type == kMrDPoint || type == kMrDLine;
      const uint32_t vertices = (type == kMrVLine || type == kMrDLine) ? 2 : 1;
      const uint8_t* coords = r.take(vertices * 3 * (doubles ? 8 : 4));
      if (m_writing)
        pointRecord(coords, vertices, doubles);
      break;
    }
    case kMrIPoint:
    case kMrILine: {
      const uint32_t n = type == kMrILine ? 2 : 1;
      int32_t indexes[2];
      for (uint32_t i = 0; i < n; ++i)
        indexes[i] = r.get<int32_t>();
      if (m_writing)
        indexRecord(indexes, n);
      break;
    }
    case kMrDrawArrays: {
      const uint8_t prim = r.get<uint8_t>();
      const int32_t first = r.get<int32_t>(), count = r.get<int32_t>();
      if (first < 0 || count < 0)
        hxSrVisFailIndex();
      drawArrays(prim, uint32_t(first), uint32_t(count));
      break;
    }
    case kMrDrawElements: {
      const uint8_t prim = r.get<uint8_t>();
      const int32_t count = r.get<int32_t>();
      const uint32_t position = r.get<uint32_t>();
      if (count < 0)
        hxSrVisFailIndex();
      drawElements(prim, uint32_t(count), arrayAt(position));
      break;
    }
    case kMrPushMatrix: {
      const uint8_t kind = r.get<uint8_t>();
      HxGeMatrix3d m = HxGeMatrix3d::kIdentity;
      if (kind == kPushMatrix)
        std::memcpy(&m, r.take(sizeof m), sizeof m);
      uint32_t value = 0;
      m_s.m_filters.each(Filter::kTransforms, [&](Filter& f) { f.processMetafileTransform(&m, value, false); });
      // Any nonzero answer keeps the push out of the writer. The pop asks the filters again, so a
      // filter that takes over a push must take over its pop as well. Neither looks at m_writing,
      // so pairs stay whole across marker switches.
      if (value == 0) {
        m_s.setupState(m_w, nullptr, true);
        m_w.appendPushMatrix(kind, &m(0, 0));
      }
      break;
    }
    case kMrPopMatrix: {
      uint32_t value = 0;
      m_s.m_filters.each(Filter::kTransforms, [&](Filter& f) { f.processMetafileTransform(nullptr, value, false); });
      if (value == 0) {
        m_s.setupState(m_w, nullptr, true);
        m_w.appendPopMatrix();
      }
      break;
    }
    case kMrMetafile: return nestedMetafile(r.get<uint64_t>(), start, r.position());
    case kMrTtfText: text(r); break;
    default: break; // Empty and unknown bytes are consumed one at a time
    }
    return -1;
  }

  void enableArray(uint8_t type, uint32_t position)
  {
    if (type >= SelectorArrays::kNumSlots)
      return;
    const HxSrVisArrayWrapper& a = arrayAt(position);
    m_s.m_arrays.slot[type] = SelectorArrays::SelectorArray{a.data(), a.count(), a.dataSize()};
    if (type == kArrVertexes) {
      // Indexes already added address the old vertices, so the indexed entry is finished and
      // dropped before draws use the new array.
      if (Entry* e = m_indexed.get())
        m_w.fixAddressation(e);
      m_indexed.detach();
    }
  }

  void enableMarkers(uint8_t kind, uint32_t position)
  {
    if (kind > 1)
      return;
    const HxSrVisArrayWrapper& a = arrayAt(position);
    // dataAs reinterprets the memory as markers, so other element types or sizes must not pass.
    if (a.type() != HxSrVisArrayWrapper::kMarkers || a.dataSize() != HxSrVisArrayWrapper::kDs128)
      hxSrVisFailIndex();
    MarkerRegister& reg = kind == 0 ? m_s.m_selectionRegister : m_s.m_metafileRegister;
    reg.first = reg.cursor = a.dataAs<HxSrVisMarker>();
    reg.remaining = a.count();
  }

  void pointRecord(const uint8_t* coords, uint32_t vertices, bool doubles)
  {
    uint32_t flags = vertices == 1 ? 0x30003u : 0x30001u;
    m_s.m_filters.each(Filter::kEnableArray, [&](Filter& f) { f.postprocessEnableArray(m_s.m_arrays, flags); });
    Entry* e = m_s.getNonIndexedPackEntry(m_w, flags, m_plain);
    if (!e)
      return;
    // The record's coordinates are copied out: records carry no alignment.
    double dbl[6];
    float flt[6];
    const void* aligned = doubles ? static_cast<const void*>(dbl) : static_cast<const void*>(flt);
    std::memcpy(doubles ? static_cast<void*>(dbl) : static_cast<void*>(flt), coords, vertices * 3 * (doubles ? 8 : 4));
    SelectorArrays::SelectorArray& slot = m_s.m_arrays.slot[kArrVertexes];
    // The count is in numbers, not vertices, and the size code is the power of two of an element's
    // bytes: a line in doubles gives count 6 and code 3.
    slot = SelectorArrays::SelectorArray{aligned, vertices * 3, doubles ? 3u : 2u};
    m_s.setArrays(m_w, e, vertices, 0);
    slot = SelectorArrays::SelectorArray(); // the record's coordinates go with the record
    m_w.fixAddressation(e);
    m_w.releasePackEntry(e);
  }

  void indexRecord(const int32_t* indexes, uint32_t n)
  {
    uint32_t flags = n == 1 ? 0x30023u : 0x30021u;
    m_s.enableArrays(flags);
    Entry* e = m_s.getIndexedPackEntry(m_w, flags, m_indexed, m_plain);
    if (!e)
      return;
    // The rewritten indexes address vertices in the m_indexed entry, so the record's own ones must
    // not reach the writer after this.
    if (m_s.compactsVertices())
      indexes = m_s.compactIndexes(m_w, m_indexed.get(), indexes, 2, n);
    SelectorArrays::SelectorArray list{indexes, n, 2};
    m_s.m_filters.each(Filter::kAddIndexes, [&](Filter& f) { f.preprocessAddIndexes(e, n, list); });
    m_w.addIndexes(e, n, indexes, nullptr, false, 0, m_s.fillAlgo());
    m_w.releasePackEntry(e);
  }

  void applyHits(const MarkersIterator& it)
  {
    // Runs after the piece is written, since the entries apply behind it, and before next, which
    // moves the cursors. Unlike a marker record, a marker inside a draw never ends the pass: every
    // answer except 1 writes on under it.
    if (it.hits() & MarkersIterator::kSelectionHit)
      setValue(kSelectionMarker, it.current(MarkersIterator::kSelectionHit)->marker);
    if (it.hits() & MarkersIterator::kMetafileHit) {
      const uint64_t marker = it.current(MarkersIterator::kMetafileHit)->marker;
      if (m_s.processMatafileId(marker) == 1) {
        m_writing = false;
      } else {
        setValue(kMetafileMarker, marker);
        m_writing = true;
      }
    }
  }

  void drawArrays(uint8_t prim, uint32_t first, uint32_t count)
  {
    if (!m_s.m_arrays.slot[kArrVertexes].data)
      return;
    m_s.m_filters.context().count = count;
    uint32_t flags = drawFlags(prim);
    m_s.enableArrays(flags);
    flags |= 0x20000;
    // Direct draws are not cut: the whole range goes into one entry, the writer is asked to proxy
    // the marker arrays, and the registers do not advance here.
    if (m_s.m_directDraws) {
      if (Entry* e = m_writing ? m_s.getNonIndexedPackEntry(m_w, flags, m_plain) : nullptr) {
        m_s.setArrays(m_w, e, count, first);
        if (m_s.m_selectionRegister.first)
          m_w.proxySelectionMarkers(e);
        if (m_s.m_metafileRegister.first)
          m_w.proxyMetafileMarkers(e);
        m_w.fixAddressation(e);
        m_w.releasePackEntry(e);
      }
    } else if (count > 0) {
      // This runs with writing off too, because a marker in the range can switch it on. Example:
      // first 100, count 30 and an entry at 112 give 12 vertices from 100 and 18 from 112. Both
      // values were non-negative int32, so the sum fits uint32.
      MarkersIterator it(m_s.m_metafileRegister, m_s.m_selectionRegister, first, first + count, false);
      while (it.more()) {
        const uint32_t n = it.calculateStep();
        Entry* e = (m_writing && n) ? m_s.getNonIndexedPackEntry(m_w, flags, m_plain) : nullptr;
        if (e) {
          m_s.setArrays(m_w, e, n, it.position());
          m_w.fixAddressation(e);
          m_w.releasePackEntry(e);
        }
        applyHits(it);
        it.next();
      }
    }
    m_s.m_filters.context().count = 0;
  }

  void addIndexPiece(uint32_t flags, const HxSrVisArrayWrapper& indexes, uint32_t from, uint32_t n)
  {
    Entry* e = m_s.getIndexedPackEntry(m_w, flags, m_indexed, m_plain);
    if (!e)
      return;
    uint32_t ds = indexes.dataSize();
    SelectorArrays::SelectorArray list{indexes.dataAs<uint8_t>() + (size_t(from) << ds), n, ds};
    if (m_s.compactsVertices()) {
      list.data = m_s.compactIndexes(m_w, m_indexed.get(), list.data, ds, n);
      // compactIndexes answers int32 whatever the source size, so the code must change with the
      // data or the 16-bit branch below would read it wrongly.
      list.sizeCode = ds = HxSrVisArrayWrapper::kDs32;
    }
    // A filter may replace list.data but must keep element size and count, because the calls below
    // use ds and n.
    m_s.m_filters.each(Filter::kAddIndexes, [&](Filter& f) { f.preprocessAddIndexes(e, n, list); });
    if (ds == HxSrVisArrayWrapper::kDs32)
      m_w.addIndexes(e, n, static_cast<const int32_t*>(list.data), nullptr, false, 0, m_s.fillAlgo());
    else
      m_w.addIndexes(e, n, static_cast<const uint16_t*>(list.data), nullptr, false, 0, m_s.fillAlgo());
    m_w.releasePackEntry(e);
  }

  void drawElements(uint8_t prim, uint32_t count, const HxSrVisArrayWrapper& indexes)
  {
    m_s.m_filters.context().count = count;
    uint32_t flags = elementFlags(prim);
    m_s.enableArrays(flags);
    const uint32_t ds = indexes.dataSize();
    // The code serves as a shift and picks the pointer type in addIndexPiece, which handles just
    // these two sizes.
    if (ds != HxSrVisArrayWrapper::kDs16 && ds != HxSrVisArrayWrapper::kDs32)
      hxSrVisFail(kSrVisBadElementSize);
    if (count > indexes.count())
      hxSrVisFailIndex();
    // Compacting checks the indexes it writes; the others are never read.
    if (!m_s.compactsVertices())
      checkIndexes(indexes, count);
    if (m_s.m_directDraws) {
      if (Entry* e = m_writing ? m_s.getIndexedPackEntry(m_w, flags, m_indexed, m_plain) : nullptr) {
        if (m_s.m_selectionRegister.first)
          m_w.proxySelectionMarkers(e);
        if (m_s.m_metafileRegister.first)
          m_w.proxyMetafileMarkers(e);
        m_w.releasePackEntry(e);
        addIndexPiece(flags, indexes, 0, count);
      }
    } else if (count > 0) {
      MarkersIterator it(m_s.m_metafileRegister, m_s.m_selectionRegister, 0, count, true);
      while (it.more()) {
        const uint32_t n = it.calculateStep();
        if (m_writing && n)
          addIndexPiece(flags, indexes, it.position(), n);
        applyHits(it);
        it.next();
      }
    }
    m_s.m_filters.context().count = 0;
  }

  // Indexes must address the enabled vertex array.
  void checkIndexes(const HxSrVisArrayWrapper& indexes, uint32_t count) const
  {
    const SelectorArrays::SelectorArray& v = m_s.m_arrays.slot[kArrVertexes];
    // Three numbers make a vertex: a count of 30 allows indexes 0 to 9. Without a vertex array no
    // index passes, and a negative 32-bit index fails because it is read as unsigned.
    const uint64_t vertices = v.data ? v.count / 3 : 0;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t index = indexes.dataSize() == HxSrVisArrayWrapper::kDs16 ? indexes.dataAs<uint16_t>()[i]
                                                                              : indexes.dataAs<uint32_t>()[i];
      if (index >= vertices)
        hxSrVisFailIndex();
    }
  }

  int64_t nestedMetafile(uint64_t id, const uint8_t* start, const uint8_t* behind)
  {
    uint32_t value = 0;
    m_s.m_filters.each(Filter::kTransforms, [&](Filter& f) { f.processNestedMetafile(&id, m_w, value); });
    if (value == Filter::kPlayInline) {
      if (const HxSrVisMetafileContainer* nested = m_s.converter->displayIdToMetafilePtr(id))
        m_s.replay(m_w, nested, true);
      uint32_t completed = 0;
      m_s.m_filters.each(Filter::kTransforms, [&](Filter& f) { f.extractionCompleted(&id, m_w, completed); });
      return completed == Filter::kStopPass ? offsetOf(behind) : -1;
    }
    // Points at the record's own start, so the resumed pass reads this nested metafile again.
    if (value == Filter::kStopPass)
      return offsetOf(start);
    if (value == 0 && m_writing) {
      m_s.setupState(m_w, nullptr, false);
      m_w.appendMetafile(id);
    }
    return -1;
  }

  void text(RecordReader& r)
  {
    // The two layouts differ: keys with 4-byte codes, or 8-byte ids each with an advance. The
    // record does not say which it is, so enableFontsCacheClient must match the source.
    const bool schemeZero = m_s.m_fontsCacheClient & 1;
    uint64_t key1 = 0, key2 = 0;
    if (schemeZero) {
      key1 = r.get<uint64_t>();
      key2 = r.get<uint64_t>();
    }
    HxGeMatrix3d m;
    std::memcpy(&m, r.take(sizeof m), sizeof m);
    double direction[3];
    std::memcpy(direction, r.take(sizeof direction), sizeof direction);
    const uint32_t n = r.get<uint32_t>();
    std::vector<uint32_t> codes;
    std::vector<uint64_t> ids;
    std::vector<double> advances;
    // The lists grow as fields are read, so an oversized n ends in a refused read instead of a
    // huge allocation up front.
    for (uint32_t i = 0; i < n; ++i) {
      if (schemeZero) {
        codes.push_back(r.get<uint32_t>());
      } else {
        ids.push_back(r.get<uint64_t>());
        advances.push_back(r.get<double>());
      }
    }
    m_s.m_filters.each(Filter::kTextTransform, [&](Filter& f) { f.processTtfTextTransform(m, direction); });
    uint32_t value = 0;
    // A null id tells the filters that a text is asking. Any nonzero answer but kPlayInline leaves
    // the text out without stopping the pass.
    m_s.m_filters.each(Filter::kTransforms, [&](Filter& f) { f.processNestedMetafile(nullptr, m_w, value); });
    if (value == Filter::kPlayInline) {
      if (schemeZero)
        m_s.explodeTtfText(m_w, key1, key2, codes.data(), n, m, direction);
      else
        m_s.explodeTtfText(m_w, m, direction, n, ids.data(), advances.data());
    } else if (value == 0 && m_writing) {
      m_s.setupState(m_w, nullptr, false);
      if (schemeZero)
        m_w.appendTtfText(key1, key2, codes.data(), n, &m(0, 0), direction);
      else
        m_w.appendTtfText(&m(0, 0), direction, n, ids.data(), advances.data());
    }
  }

  HxSrVisMetafileSelector& m_s;
  Writer& m_w;
  const HxBaseMetafileContainer& m_c;
  const HxSrVisFlatMetafileContainer* m_arrays;
  bool m_writing = true;
  HxSrVisWrCachedPackEntry m_plain;
  HxSrVisWrCachedPackEntry m_indexed;
};

void HxSrVisMetafileSelector::playMetafileIntoWriter(Writer& writer, const HxBaseMetafileContainer* source)
{
  replay(writer, source, false);
}

void HxSrVisMetafileSelector::replay(Writer& writer, const HxBaseMetafileContainer* source, bool nested)
{
  // Metafiles may name each other in a cycle: what is played inline stops at a depth no
  // drawing needs, before the stack runs out.
  if (nested && m_nestedDepth >= kMaxNestedReplays)
    return;
  // Lowers the depth on every return and exception below. Only nested replays count, and the
  // refusal above returns before the guard exists, so nothing is lowered that was not raised.
  struct Depth
  {
    uint32_t& depth;
    const bool counted;
    ~Depth()
    {
      if (counted)
        --depth;
    }
  } depth{m_nestedDepth, nested};
  if (nested)
    ++m_nestedDepth;
  if (!source || source->size() == 0) {
    // Marks the source as played to its end. A nested replay must not set it, as its outer pass is
    // still running.
    if (!nested)
      m_done = 1;
    return;
  }
  // The saved offset counts only for the container it was taken from; a different source starts at
  // 0.
  const bool resuming = !nested && m_resumeSource == source;
  const uint32_t from = resuming ? m_resumeOffset : 0;
  // Every pass begins with writing on, except a resumed one with m_switch set, where m_restGiven
  // decides.
  const bool writing = (resuming && m_switch) ? m_restGiven != 0 : true;
  if (from >= source->size()) {
    if (!nested)
      m_done = 1;
    return;
  }
  Replay run(*this, writer, *source);
  const int64_t stop = run.run(from, writing);
  // A stop inside a nested container ends only its own replay; saved, it would overwrite the outer
  // source's resume place.
  if (nested)
    return;
  if (stop < 0) {
    m_done = 1;
  } else {
    m_resumeSource = source;
    m_resumeOffset = uint32_t(stop);
  }
}

template <class GlyphFn>
void HxSrVisMetafileSelector::playGlyphs(Writer& writer, const HxGeMatrix3d& matrix, const double* direction,
                                         uint32_t count, GlyphFn&& glyph)
{
  HxGeMatrix3d w = matrix;
  for (uint32_t i = 0; i < count; ++i) {
    double advance = 0;
    const HxSrVisMetafileContainer* c = glyph(i, advance);
    uint32_t value = 0;
    const HxGeMatrix3d place = m_directDraws ? HxGeMatrix3d::kIdentity : w;
    m_filters.each(Filter::kTransforms, [&](Filter& f) { f.processMetafileTransform(&place, value, true); });
    // A glyph without a container draws nothing, but filters still see its begin and end and its
    // advance still counts.
    if (c)
      replay(writer, c, true);
    value = 0;
    m_filters.each(Filter::kTransforms, [&](Filter& f) { f.processMetafileTransform(nullptr, value, true); });
    if (i + 1 == count)
      break;
    // From an identity matrix, direction (1, 0, 0) and advances 2, 3 and 4 put the glyphs at x =
    // 0, 2 and 5; the last advance is unused.
    w = w * HxGeMatrix3d::translation(HxGeVector3d(direction[0], direction[1], direction[2]) * advance);
  }
  // Sent even for no glyphs, so filters that chose inline play get their closing call.
  uint32_t value = 0;
  m_filters.each(Filter::kTransforms, [&](Filter& f) { f.extractionCompleted(nullptr, writer, value); });
}

void HxSrVisMetafileSelector::explodeTtfText(Writer& writer, uint64_t key1, uint64_t key2, const uint32_t* codes,
                                             uint32_t count, const HxGeMatrix3d& matrix, const double* direction)
{
  void* font = fontsCache ? fontsCache->getFontCache(key1, key2) : nullptr;
  // With no glyphs left the callback never runs, so it needs no test of fontsCache or font, and
  // playGlyphs still reports completion.
  if (!font)
    count = 0;
  playGlyphs(writer, matrix, direction, count, [&](uint32_t i, double& advance) {
    return converter->displayIdToMetafilePtr(fontsCache->getCharMetafile(font, codes[i], advance));
  });
}

void HxSrVisMetafileSelector::explodeTtfText(Writer& writer, const HxGeMatrix3d& matrix, const double* direction,
                                             uint32_t count, const uint64_t* glyphIds, const double* advances)
{
  playGlyphs(writer, matrix, direction, count, [&](uint32_t i, double& advance) {
    advance = advances[i];
    return converter->metafileIdToMetafilePtr(glyphIds[i]);
  });
}
