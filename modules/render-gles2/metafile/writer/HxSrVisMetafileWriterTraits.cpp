// Writer traits: one trait at a time (set, drop, touch) and several at once (apply,
// diff against the stream). A change only records itself until geometry is added; it
// flushes the gathered geometry first where the entry's primitive kind cares.

#include "writer/HxSrVisMetafileWriter.h"

#include "format/SrVisError.h"

using namespace HxSrVisWrTouchFlags;
namespace Pack = HxSrVisWrPackFlagsSetter;

namespace {

// Flag positions of the switch traits in the high half of a flags word; positions 20-23 and 29-31
// are not visited by forEachSwitch.
constexpr uint32_t kAttributeBits[kNumAttributes] = {16, 17, 18, 19};
constexpr uint32_t kShadingBits[kNumShadings] = {24, 25, 26, 27, 28};

// Low bits name a trait when set and high bits when clear, so 0xFFFF0000 names nothing while
// 0xFFFE0000 names the switch at bit 16.
bool namesAny(uint32_t flags)
{
  return (flags & 0xFFFFu) || (flags >> 16) != 0xFFFFu;
}
bool namesSwitch(uint32_t flags, uint32_t highBit)
{
  return !((flags >> highBit) & 1u);
}
bool namesValue(uint32_t flags, uint32_t bit)
{
  return (flags >> bit) & 1u;
}

// The handlers of the several-trait operations: each is called with the bit of one value
// trait and works on that trait of its state.
using FlushContext = HxSrVisMetafileWriter::FlushContext;
// Reads the source's value without asking whether the source holds that trait, so the flags passed
// by the caller decide what is copied.
struct HxSrVisWrFlushTraitsWrap
{
  HxSrVisMetafileWriter& writer;
  HxSrVisWrTraitsState& target;
  const HxSrVisWrTraitsState& source;
  FlushContext context;
  void operator()(uint32_t bit) const { writer.setTrait(target, bit, source.value(bit), context); }
};
struct HxSrVisWrDropTraitsWrap
{
  HxSrVisMetafileWriter& writer;
  HxSrVisWrTraitsState& state;
  FlushContext context;
  void operator()(uint32_t bit) const { writer.dropTrait(state, bit, context); }
};
struct HxSrVisWrTouchTraitsWrap
{
  HxSrVisMetafileWriter& writer;
  HxSrVisWrTraitsState& state;
  FlushContext context;
  void operator()(uint32_t bit) const { writer.touchTrait(state, bit, context); }
};

// Calls fn(highBit) for the attributes 0-3, then the shadings 0-4.
template <class Fn>
void forEachSwitch(Fn&& fn)
{
  for (uint32_t b : kAttributeBits)
    fn(b);
  for (uint32_t b : kShadingBits)
    fn(b);
}

HxSrVisWrTraitValue valueOf(uint64_t bits, uint8_t kind = 0)
{
  HxSrVisWrTraitValue v;
  v.bits = bits;
  v.kind = kind;
  return v;
}

} // namespace

// In mode 1 the answer comes from the entry itself, or from the union over the gathered entries
// when the change is tied to none. The other modes use the first element of the fixed table.
uint32_t HxSrVisMetafileWriter::interestOf(FlushContext c) const
{
  if (c.mode != 1)
    return g_traitsInterest[0];
  return c.entry ? c.entry->interestFlags : m_entries.interestUnion();
}

void HxSrVisMetafileWriter::flushForTrait(FlushContext c)
{
  flush(c.entry);
}

// Marking follows the mixed polarity of the flags: bit 3 sets 0x8, while switch 17 clears 0x20000.
// A null entry marks the writer-wide flags.
void HxSrVisMetafileWriter::markModified(Entry* e, uint32_t bit)
{
  uint32_t& modified = e ? e->modifiedFlags : m_modified;
  if (bit < 16)
    modified |= 1u << bit;
  else
    modified &= ~(1u << bit);
}

// Changes the requested state alone, in mode 0. The applied state catches up in
// flushTraitsActivity, which finds the trait through the mark made here.
void HxSrVisMetafileWriter::setValueTrait(Entry* e, uint32_t bit, uint64_t value)
{
  markModified(e, bit);
  setTrait(requested(e), bit, valueOf(value), {e, 0});
}

// A negative enable drops the switch, zero turns it off and a positive value turns it on. The
// range test also keeps the shift in markModified below 32.
void HxSrVisMetafileWriter::setSwitch(Entry* e, uint32_t highBit, int enable)
{
  if (highBit >= 32 || (highBit >= 24 + 8))
    return;
  markModified(e, highBit);
  if (enable < 0)
    dropSwitch(requested(e), highBit, {e, 0});
  else
    setSwitch(requested(e), highBit, enable != 0, {e, 0});
}

void HxSrVisMetafileWriter::touchSwitchOf(Entry* e, uint32_t highBit)
{
  if (highBit >= 32)
    return;
  markModified(e, highBit);
  touchSwitch(requested(e), highBit, {e, 0});
}

void HxSrVisMetafileWriter::setColor(Entry* e, const HxSrVisColorRGBA& color)
{
  // Red lands in the lowest byte: red 1, green 2, blue 3, alpha 4 give 0x04030201. Widening before
  // the shift keeps a high alpha out of a sign bit.
  const uint64_t bits =
      uint64_t(color.red) | uint64_t(color.green) << 8 | uint64_t(color.blue) << 16 | uint64_t(color.alpha) << 24;
  setValueTrait(e, kColor, bits);
}

void HxSrVisMetafileWriter::setLineweight(Entry* e, double value, bool worldUnits)
{
  const HxSrVisWrTraitsState& r = requested(e);
  markModified(e, kLineweight);
  // A pixel width in force wins over code and double settings.
  if (r.holds(kLineweight) && r.lineweight.kind == 2 && r.lineweight.asInt() > 0)
    return;
  const HxSrVisLwdSetting s = HxSrVisLwdSetting::fromDouble(worldUnits ? 3 : 1, value);
  setTrait(requested(e), kLineweight, valueOf(s.bits, s.kind), {e, 0});
}

void HxSrVisMetafileWriter::setLineweight(Entry* e, HxDb::LineWeight code)
{
  const HxSrVisWrTraitsState& r = requested(e);
  markModified(e, kLineweight);
  if (r.holds(kLineweight) && r.lineweight.kind == 2 && r.lineweight.asInt() > 0)
    return;
  // The code goes through a signed 64-bit value, so a negative code is sign-extended. Kind 0 marks
  // a code, kind 2 a pixel width.
  setTrait(requested(e), kLineweight, valueOf(uint64_t(int64_t(code)), 0), {e, 0});
}

void HxSrVisMetafileWriter::setLineweightPixels(Entry* e, int32_t pixels)
{
  markModified(e, kLineweight);
  HxSrVisWrTraitsState& r = requested(e);
  // A negative width is stored with kind 2 as well, but it does not block later settings, because
  // the precedence tests ask for a value above zero.
  if (pixels != 0) {
    setTrait(r, kLineweight, valueOf(uint64_t(int64_t(pixels)), 2), {e, 0});
    return;
  }
  // Zero ends the precedence of a pixel width: value 0, kind kept, held.
  r.lineweight.bits = 0;
  r.hold(kLineweight, true);
}

void HxSrVisMetafileWriter::setLineStyle(Entry* e, bool useDefault, HxPs::LineEndStyle endStyle,
                                         HxPs::LineJoinStyle joinStyle)
{
  setValueTrait(e, kLineStyle, HxSrVisLwdStyle(useDefault, endStyle, joinStyle).bits);
}

// A pixel width is zeroed before the drop because dropping a trait that has no default clears its
// hold and leaves the old value in place.
void HxSrVisMetafileWriter::dropTrait(Entry* e, uint32_t bit)
{
  markModified(e, bit);
  HxSrVisWrTraitsState& r = requested(e);
  if (bit == kLineweight && r.holds(kLineweight) && r.lineweight.kind == 2 && r.lineweight.asInt() > 0)
    r.lineweight.bits = 0;
  dropTrait(r, bit, {e, 0});
}

void HxSrVisMetafileWriter::touchTrait(Entry* e, uint32_t bit)
{
  markModified(e, bit);
  touchTrait(requested(e), bit, {e, 0});
}

// The central step for value traits: returns early when nothing would change, then flushes or
// records while the state still has the old value, and stores the new value last. Afterwards a
// value equal to a held default is not marked as held.
void HxSrVisMetafileWriter::setTrait(HxSrVisWrTraitsState& s, uint32_t bit, const HxSrVisWrTraitValue& v,
                                     FlushContext c)
{
  if (bit >= kNumValueTraits)
    return;
  if (s.holds(bit) && HxSrVisWrTraitsState::sameValue(bit, s.value(bit), v))
    return;
  // A trait that is not held counts as being at its default, so asking for that default changes
  // nothing.
  if (!s.holds(bit) && defaultsHold(bit) && HxSrVisWrTraitsState::sameValue(bit, m_defaults.value(bit), v))
    return;
  // Geometry gathered so far belongs to the old value, so it has to leave before the change.
  // Markers can instead be noted inside the gathered entries, which saves the flush.
  if (namesValue(interestOf(c), bit)) {
    if (bit == kSelectionMarker || bit == kMetafileMarker)
      changeMarkerTrait(s, bit, v.bits, c);
    else
      flushForTrait(c);
  } else if (c.mode == 2 && writing()) {
    if (bit == kVisualStyle) {
      // Leaving a style other than the default writes the default first: with default A and B
      // held, setting C writes A, then C. Setting A itself writes A once, provided A is a held
      // default.
      const uint64_t popped = m_defaults.visualStyle;
      if (s.holds(bit) && s.visualStyle != popped && (v.bits != popped || !defaultsHold(bit)))
        writeVisualStyle(popped, true);
      writeVisualStyle(v.bits, true);
    } else {
      writeTraitRecord(bit, v, false);
    }
  }
  // The value is replaced only now because changeMarkerTrait and the visual style branch read the
  // previous one from the state.
  s.setValue(bit, v);
  s.hold(bit, true);
  if (defaultsHold(bit) && HxSrVisWrTraitsState::sameValue(bit, m_defaults.value(bit), v))
    s.hold(bit, false);
}

void HxSrVisMetafileWriter::dropTrait(HxSrVisWrTraitsState& s, uint32_t bit, FlushContext c)
{
  if (bit >= kNumValueTraits || !s.holds(bit))
    return;
  // Going through setTrait gives the return to the default the same flush or record as an ordinary
  // change. Without a default, only the hold is cleared and nothing is flushed.
  if (defaultsHold(bit))
    setTrait(s, bit, m_defaults.value(bit), c);
  // Still needed after setTrait, which returns early and leaves the hold set when the held value
  // already equals the default.
  s.hold(bit, false);
}

// Makes the state hold the default's value explicitly, the one case where a held value equals the
// default. The value is copied even when no default is held, and no record is written.
void HxSrVisMetafileWriter::touchTrait(HxSrVisWrTraitsState& s, uint32_t bit, FlushContext c)
{
  if (bit >= kNumValueTraits || s.holds(bit))
    return;
  if (namesValue(interestOf(c), bit))
    flushForTrait(c);
  s.setValue(bit, m_defaults.value(bit));
  s.hold(bit, true);
}

// The switch counterpart of setTrait, with the same order: early returns, flush or record, then
// the new state, and no hold left on a value that equals a held default.
void HxSrVisMetafileWriter::setSwitch(HxSrVisWrTraitsState& s, uint32_t hb, bool enable, FlushContext c)
{
  if (s.holdsSwitch(hb) && s.switchEnabled(hb) == enable)
    return;
  const bool defaultHeld = m_defaults.holdsSwitch(hb);
  if (!s.holdsSwitch(hb) && defaultHeld && m_defaults.switchEnabled(hb) == enable)
    return;
  if (namesSwitch(interestOf(c), hb))
    flushForTrait(c);
  else if (c.mode == 2 && writing())
    writeSwitchRecord(hb, enable);
  s.setSwitchEnabled(hb, enable);
  s.holdSwitch(hb, true);
  if (defaultHeld && m_defaults.switchEnabled(hb) == enable)
    s.holdSwitch(hb, false);
}

void HxSrVisMetafileWriter::dropSwitch(HxSrVisWrTraitsState& s, uint32_t hb, FlushContext c)
{
  if (!s.holdsSwitch(hb))
    return;
  // As for value traits, the default is restored first so that its flush or record takes place,
  // and the hold goes afterwards.
  if (m_defaults.holdsSwitch(hb))
    setSwitch(s, hb, m_defaults.switchEnabled(hb), c);
  s.holdSwitch(hb, false);
}

void HxSrVisMetafileWriter::touchSwitch(HxSrVisWrTraitsState& s, uint32_t hb, FlushContext c)
{
  if (s.holdsSwitch(hb))
    return;
  if (namesSwitch(interestOf(c), hb))
    flushForTrait(c);
  s.setSwitchEnabled(hb, m_defaults.switchEnabled(hb));
  s.holdSwitch(hb, true);
}

void HxSrVisMetafileWriter::dropTraits(HxSrVisWrTraitsState& s, uint32_t flags, FlushContext c)
{
  forEachSwitch([&](uint32_t hb) {
    if (!namesSwitch(flags, hb) || !s.holdsSwitch(hb))
      return;
    if (m_defaults.holdsSwitch(hb))
      setSwitch(s, hb, m_defaults.switchEnabled(hb), c);
    s.holdSwitch(hb, false);
  });
  // The mask leaves bit 15 and the switch half out, so the handler is called for value traits
  // alone.
  hxSrVisFlagsBinTree(flags & 0x7FFFu, HxSrVisWrDropTraitsWrap{*this, s, c});
}

// Takes r's values for the named traits whether or not r holds them; callers limit the flags to
// held traits where that matters.
void HxSrVisMetafileWriter::flushTraits(HxSrVisWrTraitsState& s, const HxSrVisWrTraitsState& r, uint32_t flags,
                                        FlushContext c)
{
  forEachSwitch([&](uint32_t hb) {
    if (namesSwitch(flags, hb))
      setSwitch(s, hb, r.switchEnabled(hb), c);
  });
  hxSrVisFlagsBinTree(flags & 0x7FFFu, HxSrVisWrFlushTraitsWrap{*this, s, r, c});
}

void HxSrVisMetafileWriter::touchTraits(HxSrVisWrTraitsState& s, uint32_t flags, FlushContext c)
{
  forEachSwitch([&](uint32_t hb) {
    if (namesSwitch(flags, hb) && !s.holdsSwitch(hb))
      touchSwitch(s, hb, c);
  });
  hxSrVisFlagsBinTree(flags & 0x7FFFu, HxSrVisWrTouchTraitsWrap{*this, s, c});
}

// Brings s in line with r for the traits named in f, in three passes. With low halves f = 0110, s
// holding 0011 and r holding 0100, bit 1 is dropped and bit 2 is set; bit 0 stays because f does
// not name it.
void HxSrVisMetafileWriter::applyTraitChanges(HxSrVisWrTraitsState& s, const HxSrVisWrTraitsState& r, uint32_t& f,
                                              FlushContext c)
{
  // Low halves name value traits by set bits; high halves switches by clear bits.
  const uint32_t drop = (f & s.setFlags & ~r.setFlags & 0xFFFFu) | ((f | s.setFlags | ~r.setFlags) & 0xFFFF0000u);
  dropTraits(s, drop, c);
  const uint32_t set = (f & r.setFlags & 0xFFFFu) | ((f | r.setFlags) & 0xFFFF0000u);
  flushTraits(s, r, set, c);
  // Computed after the set pass on purpose: a value equal to its default is no longer held by s
  // then, and the touch restores the hold that r has.
  const uint32_t touch = (f & r.setFlags & ~s.setFlags & 0xFFFFu) | ((f | r.setFlags | ~s.setFlags) & 0xFFFF0000u);
  touchTraits(s, touch, c);
  // The flags are the caller's own, so clearing them keeps the next flush from applying the same
  // changes again.
  f = kNone;
}

// Moves pending requests into the applied states, the writer-wide ones before the entry's own.
// Mode 1 makes flushing depend on what the gathered entries are interested in.
void HxSrVisMetafileWriter::flushTraitsActivity(Entry* entry)
{
  if (namesAny(m_modified))
    applyTraitChanges(m_applied, m_requested, m_modified, {nullptr, 1});
  if (entry && namesAny(entry->modifiedFlags))
    applyTraitChanges(entry->appliedTraits, entry->requestedTraits, entry->modifiedFlags, {entry, 1});
}

// The snapshot is stored after the difference, so it captures the stream state that the records
// have just produced.
void HxSrVisMetafileWriter::flushTraitsDiff(const HxSrVisWrTraitsState& target, const HxSrVisWrTraitsStateWrap& flush)
{
  writeTraitsDiff(target, flush.nothingWritten());
  if (m_flags & kKeepSnapshots)
    m_packager.storeState(m_flags & kKeepAllSnapshots);
}

// Turns the step from the stream's state to the target into records, using mode 2. The stream
// state is updated along the way, so a later call writes only what differs from then on.
void HxSrVisMetafileWriter::writeTraitsDiff(const HxSrVisWrTraitsState& target, bool nothingWritten)
{
  HxSrVisWrTraitsState& s = m_packager.streamState;
  // Nothing is to be recorded here, so the target is taken over whole as the new stream state.
  if (!writing() || ((m_flags & kKeepTraits) && nothingWritten)) {
    s = target;
    return;
  }
  const FlushContext c{nullptr, 2};
  // Traits that the target no longer holds go back to their defaults first. One without a default
  // is left at the value last written, since there is nothing to return to.
  forEachSwitch([&](uint32_t hb) {
    if (s.holdsSwitch(hb) && m_defaults.holdsSwitch(hb) && !target.holdsSwitch(hb)) {
      setSwitch(s, hb, m_defaults.switchEnabled(hb), c);
      // Clears the hold that setSwitch leaves when the stream already had the default's value.
      s.holdSwitch(hb, false);
    }
  });
  for (uint32_t bit = 0; bit < kNumValueTraits; ++bit)
    if (s.holds(bit) && defaultsHold(bit) && !target.holds(bit))
      dropTrait(s, bit, c);
  // The target's own flags name what it holds, and setTrait and setSwitch skip what the stream
  // already has.
  flushTraits(s, target, target.setFlags, c);
}

void HxSrVisMetafileWriter::setColorDefault(bool has, const HxSrVisColorRGBA& color)
{
  const uint64_t bits =
      uint64_t(color.red) | uint64_t(color.green) << 8 | uint64_t(color.blue) << 16 | uint64_t(color.alpha) << 24;
  setValueDefault(kColor, has, {bits});
}

// The value is stored even without a default, because touchTrait copies it from here regardless.
void HxSrVisMetafileWriter::setValueDefault(uint32_t bit, bool hasDefault, const HxSrVisWrTraitValue& v)
{
  if (bit >= kNumValueTraits)
    return;
  m_defaults.setValue(bit, v);
  m_defaults.hold(bit, hasDefault);
}

void HxSrVisMetafileWriter::setSwitchDefault(uint32_t highBit, int enabled)
{
  // An attribute or shading above 7 has no bit: it never has a default.
  if (highBit >= 32)
    return;
  // Removing a default leaves its on or off state behind, which touchSwitch would still copy.
  if (enabled < 0) {
    m_defaults.holdSwitch(highBit, false);
    return;
  }
  m_defaults.setSwitchEnabled(highBit, enabled != 0);
  m_defaults.holdSwitch(highBit, true);
}

// Records a marker change inside gathered entries that have an array for it, and flushes when none
// can take it. Outside writing, raising the data-set flag stands in for the array element.
void HxSrVisMetafileWriter::changeMarkerTrait(HxSrVisWrTraitsState& s, uint32_t bit, uint64_t marker, FlushContext c)
{
  const uint32_t kind = bit == kSelectionMarker ? kWrSelectionMarkers : kWrMetafileMarkers;
  // Has to be read before setTrait stores the new value: it becomes the marker of geometry
  // gathered earlier.
  const uint64_t previous = s.holds(bit) ? s.value(bit).bits : m_defaults.value(bit).bits;
  auto appendTo = [&](Entry& e) {
    if (writing())
      HxSrVisMetafileWriter_appendMarker(e, e.markers(kind), previous, marker);
    else
      e.dataSet.raise(kind);
  };
  if (c.entry) {
    if (c.entry->packFlags & Pack::arrayBit(kind))
      appendTo(*c.entry);
    else
      flush(c.entry);
    return;
  }
  if (m_entries.dataSetUnion() == 0) {
    flush(nullptr);
    return;
  }
  bool any = false;
  for (Entry* e = m_entries.head(); e; e = e->chainNext) {
    // Entries without this marker array, or with no data yet, are passed over and do not count as
    // having taken the change.
    if (!(e->packFlags & Pack::arrayBit(kind)) || !e->dataSet.flags)
      continue;
    appendTo(*e);
    any = true;
  }
  if (!any)
    flush(nullptr);
}

// Keeps marker positions increasing. With 6 elements, no markers, previous 10 and marker 20, the
// array becomes (10 at 0), (20 at 6). A further marker 30 before new geometry replaces the last
// one, giving (30 at 6).
void HxSrVisMetafileWriter_appendMarker(HxSrVisWrPackEntry& e, HxVector<HxSrVisMarker>& a, uint64_t previous,
                                        uint64_t marker)
{
  const uint32_t count = e.elementCount();
  if (count != 0 && (a.empty() || a[0].position != 0)) {
    // Geometry gathered before the first marker keeps the marker that was in force.
    a.insertAt(0, HxSrVisMarker{previous, 0, 0});
  }
  if (!a.empty() && a.last().position == count) {
    a.last().marker = marker;
    a.last().reserved = 0;
  } else {
    a.push_back(HxSrVisMarker{marker, count, 0});
  }
}

// Moves markers along when the entry's vertices end up behind others: positions 0 and 6 with a
// shift of 100 become 100 and 106.
void HxSrVisMetafileWriter::rebaseMarkers(Entry& e, uint32_t kind, uint32_t shift)
{
  // Positions of an indexed entry count indexes, which no vertex written before moves.
  if (!shift || (e.packFlags & HxSrVisWrPackFlagsSetter::kIndexed))
    return;
  HxVector<HxSrVisMarker>& a = e.markers(kind);
  for (uint32_t i = 0; i < a.size(); ++i)
    a[i].position += shift;
}

// Differs from changeMarkerTrait in taking the previous marker from the caller and in not
// flushing; the entry's pack flags are not consulted.
void HxSrVisMetafileWriter::appendSelectionMarker(Entry* e, uint64_t previous, uint64_t marker)
{
  if (!e)
    return;
  if (writing())
    HxSrVisMetafileWriter_appendMarker(*e, e->markers(kWrSelectionMarkers), previous, marker);
  else
    e->dataSet.raise(kWrSelectionMarkers);
}

void HxSrVisMetafileWriter::appendMetafileMarker(Entry* e, uint64_t previous, uint64_t marker)
{
  if (!e)
    return;
  if (writing())
    HxSrVisMetafileWriter_appendMarker(*e, e->markers(kWrMetafileMarkers), previous, marker);
  else
    e->dataSet.raise(kWrMetafileMarkers);
}

// Where both entries hold a trait, the other's value replaces this entry's: own 0110 and theirs
// 0011 change bit 1 alone. Traits held by one side stay as they are.
void HxSrVisMetafileWriter::inheritTraitOverrides(Entry* entry, Entry* other)
{
  if (!entry || !other)
    return;
  HxSrVisWrTraitsState& mine = entry->requestedTraits;
  const uint32_t own = mine.setFlags, theirs = other->requestedTraits.setFlags;
  // Value traits are named by set bits, attributes and shadings by cleared ones.
  const uint32_t both = (own & theirs & 0xFFFFu) | ((own | theirs) & 0xFFFF0000u);
  flushTraits(mine, other->requestedTraits, both, {entry, 0});
  // A value equal to its default is no longer held after the copy: the entry keeps asking for it.
  touchTraits(mine, (both & ~mine.setFlags & 0xFFFFu) | (both & 0xFFFF0000u), {entry, 0});
}

// Sets the pending marks aside so that modifiedFlags collects just what is specified between this
// call and execTraitsRefinement, which merges them back.
void HxSrVisMetafileWriter::initTraitsRefinement(Entry* entry)
{
  if (!entry)
    return;
  entry->savedFlags = entry->modifiedFlags;
  entry->modifiedFlags = kNone;
}

// With held 0111, defaults 0011 and modified 0001, the drop is 0010. Saved marks 1000 then merge
// to 1011, so the dropped trait is also marked and its drop reaches the applied state later.
void HxSrVisMetafileWriter::execTraitsRefinement(Entry* entry)
{
  if (!entry)
    return;
  const uint32_t held = entry->requestedTraits.setFlags;
  const uint32_t defaults = m_defaults.setFlags;
  const uint32_t modified = entry->modifiedFlags;
  // Held, with a default, and not specified again since the init.
  const uint32_t drop = (held & defaults & ~modified & 0xFFFFu) | ((held | defaults | ~modified) & 0xFFFF0000u);
  // Value marks are joined by OR, switch marks by AND, since a cleared bit is what names a switch.
  entry->modifiedFlags =
      ((entry->savedFlags | modified | drop) & 0xFFFFu) | (entry->savedFlags & modified & drop & 0xFFFF0000u);
  dropTraits(entry->requestedTraits, drop, {entry, 0});
}
