/*
 * Walks the records of a metafile and turns them into callback calls for points, lines, triangles,
 * transforms, text and nested content. Each play has its own parser, vertex array and copy of the
 * registers, which hold the skip bits and the cursors into the marker arrays. A nested play
 * through the same object starts from the registers of the play around it, handed over in m_start.
 * Draws are cut into pieces at marker positions, so that selection and filtering can change in the
 * middle of an array. A drawing or marker callback that answers false ends the play.
 */
#include "playback/HxSrVisMetafilePlayback.h"

#include <cstring>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisMetafileParser.h"
#include "format/SrVisError.h"
#include "playback/HxSrVisTtfFontsCacheClient.h"

namespace {

using Parser = HxSrVisMetafileParser;
using Registers = HxSrVisMetafilePlayback::InprocRegisters;

// Copies the bytes instead of casting the pointer, so the value may lie at any alignment in the
// stream.
template <class T>
T fieldValue(const Parser::VarState& s)
{
  T v;
  std::memcpy(&v, s.data, sizeof v);
  return v;
}

// Reads 24 bytes for doubles or 12 for floats, which are widened.
HxGePoint3d pointAt(const uint8_t* p, bool doubles)
{
  if (doubles) {
    double d[3];
    std::memcpy(d, p, sizeof d);
    return {d[0], d[1], d[2]};
  }
  float f[3];
  std::memcpy(f, p, sizeof f);
  return {f[0], f[1], f[2]};
}

// The vertex array a draw reads, checked on every access.
struct VertexSource
{
  const uint8_t* data = nullptr;
  // Counts whole points, not coordinates.
  uint32_t count = 0;
  bool doubles = false;
  bool present = false;

  // The index is 64 bits wide, so a negative int32 and a large uint32 are both caught by the range
  // test instead of wrapping. With a count of 10, index 9 reads floats from byte 108, and index 10
  // fails.
  HxGePoint3d at(int64_t i) const
  {
    if (!present || i < 0 || i >= int64_t(count))
      hxSrVisFailIndex();
    return pointAt(data + size_t(i) * (doubles ? 24 : 12), doubles);
  }
};

// Finds the smallest marker offset in [from, end) among the active slots.
bool nextHit(const Registers& r, int64_t from, int64_t end, int64_t& offset, bool hit[2])
{
  bool any = false;
  for (int s = 0; s < 2; ++s) {
    hit[s] = false;
    // The remaining count is tested before the cursor is read, because a used-up cursor points one
    // past its array.
    if (!(r.active & (1 << s)) || r.remaining[s] == 0)
      continue;
    // Only the marker under each cursor is looked at, so the positions within an array must not
    // decrease.
    const int64_t at = r.cursor[s]->position;
    if (at < from || at >= end)
      continue;
    if (!any || at < offset)
      offset = at;
    any = true;
  }
  if (!any)
    return false;
  // Needs a second pass, since the smallest offset is known only after both slots are seen. With
  // slot 0 at 5 and slot 1 at 3 the offset is 3 and only slot 1 is hit; with equal positions both
  // are.
  for (int s = 0; s < 2; ++s)
    hit[s] = (r.active & (1 << s)) && r.remaining[s] && int64_t(r.cursor[s]->position) == offset;
  return true;
}

void advance(Registers& r, int slot)
{
  ++r.cursor[slot];
  --r.remaining[slot];
}

} // namespace

// Moves the cursors past the markers of a range that is not drawn, without reporting them, so that
// the next draw does not find stale ones under its cursors. The search goes on from the found
// offset, not from the one after it, so several markers at one position are all passed: for
// positions 2, 2 and 7 and a range of 0 to 5, both 2s go and 7 stays.
void HxSrVisMetafilePlayback::annihilateInprocMarkers(InprocRegisters& r, int64_t first, int64_t count)
{
  const int64_t end = first + count;
  bool hit[2];
  int64_t offset = 0;
  while (first < end && nextHit(r, first, end, offset, hit)) {
    first = offset;
    for (int s = 0; s < 2; ++s)
      if (hit[s])
        advance(r, s);
  }
}

// One play: the parser position, local registers and the current vertex array.
class HxSrVisMetafilePlayback::Run
{
public:
  // The callback reference is valid because play() has tested the pointer. The cast gives null for
  // a container that is not flat; such a one still plays until a record asks for an array.
  Run(HxSrVisMetafilePlayback& owner, const HxBaseMetafileContainer& c, bool selection, bool highlight)
      : m_o(owner),
        m_cb(*owner.m_callback),
        m_container(c),
        m_arrays(dynamic_cast<const HxSrVisFlatMetafileContainer*>(&c)),
        m_selection(selection),
        m_tested(testedBits(owner.m_options, selection, highlight)),
        m_regs(owner.m_start)
  {
    m_parser.initialize(&c, (owner.m_options & kSchemeOne) ? Parser::kScheme1 : Parser::kScheme0);
  }

  // Ends with true at the closing record type and with false as soon as a record does. Handlers
  // may leave fields unread, since the next step asks for a whole record.
  bool run()
  {
    for (;;) {
      const Parser::VarState& s = m_parser.nextStep(Parser::kNextRecord);
      if (s.recType == kMrNumTypes)
        return true;
      if (!record(s.recType))
        return false;
    }
  }

private:
  // Builds the mask that a visibility record's flags are tested against; a common bit hides what
  // follows. Highlighting takes the other bit of a pair: a highlighted selection with only the
  // select test and kVisibilityPair10 on gives 0x08 | 0x20 = 0x28. With neither test on, the mask
  // is 0 and no flags hide anything.
  static uint8_t testedBits(uint32_t o, bool selection, bool highlight)
  {
    uint8_t bits = 0;
    if (o & kTestDrawVisibility)
      bits |= uint8_t((highlight ? 0x04 : 0x01) | ((o & kVisibilityPair10) ? 0x10 : 0) |
                      ((o & kVisibilityPair40) ? 0x40 : 0));
    if ((o & kTestSelectVisibility) && selection)
      bits |= uint8_t((highlight ? 0x08 : 0x02) | ((o & kVisibilityPair10) ? 0x20 : 0) |
                      ((o & kVisibilityPair40) ? 0x80 : 0));
    return bits;
  }

  // Fails when the record has no further item, so a handler cannot read past its record.
  const Parser::VarState& field()
  {
    const Parser::VarState& s = m_parser.nextStep(Parser::kNextItem);
    if (s.kind <= 0)
      hxSrVisFailIndex();
    return s;
  }
  template <class T>
  T read()
  {
    return fieldValue<T>(field());
  }
  HxGePoint3d readPoint(bool doubles) { return pointAt(field().data, doubles); }

  const HxSrVisArrayWrapper& arrayAt(uint32_t position)
  {
    if (!m_arrays)
      hxSrVisFailIndex();
    return m_arrays->array(position);
  }

  bool record(uint32_t type)
  {
    switch (type) {
    case kMrEnableArray: enableArray(); return true;
    case kMrDisableArray:
      // From here on, reading a vertex fails until another vertex array is enabled.
      if (read<uint8_t>() == kArrVertexes)
        m_vertices = VertexSource();
      return true;
    case kMrDrawArrays: {
      const uint8_t mode = read<uint8_t>();
      const int32_t first = read<int32_t>();
      const int32_t count = read<int32_t>();
      if (first < 0 || count < 0)
        hxSrVisFailIndex();
      return draw(mode, first, count, nullptr);
    }
    case kMrDrawElements: {
      const uint8_t mode = read<uint8_t>();
      const int32_t count = read<int32_t>();
      const HxSrVisArrayWrapper& indexes = arrayAt(read<uint32_t>());
      // The count is in indexes and is checked here, because vertex() reads the index array
      // without a check of its own.
      if (count < 0 || uint32_t(count) > indexes.count())
        hxSrVisFailIndex();
      return draw(mode, 0, count, &indexes);
    }
    case kMrVPoint:
    case kMrDPoint: {
      const HxGePoint3d p = readPoint(type == kMrDPoint);
      return m_regs.skip || point(p);
    }
    case kMrIPoint: {
      // The vertex is fetched before the skip test, so a bad index fails even where the point is
      // not drawn.
      const HxGePoint3d p = m_vertices.at(read<int32_t>());
      return m_regs.skip || point(p);
    }
    case kMrVLine:
    case kMrDLine: {
      // A braced list is evaluated from left to right, so the first point in the stream becomes
      // the line's start. The indexed line below relies on the same order.
      const HxGePoint3d l[2] = {readPoint(type == kMrDLine), readPoint(type == kMrDLine)};
      return m_regs.skip || m_cb.metafileLineProc(l);
    }
    case kMrILine: {
      const int32_t i = read<int32_t>();
      const HxGePoint3d l[2] = {m_vertices.at(i), m_vertices.at(read<int32_t>())};
      return m_regs.skip || m_cb.metafileLineProc(l);
    }
    case kMrUserEntry: userEntry(); return true;
    case kMrSelectionMarker: {
      const uint64_t marker = read<uint64_t>();
      return !m_selection || m_cb.metafileSelectMarker(marker, &m_container);
    }
    case kMrEnableMarkerArray: enableMarkerArray(); return true;
    case kMrDisableMarkerArray: {
      const uint8_t slot = read<uint8_t>();
      if (slot < 2)
        m_regs.active &= uint8_t(~(1u << slot));
      return true;
    }
    case kMrVisibilityFlags: setSkip(2, (read<uint8_t>() & m_tested) != 0); return true;
    case kMrGeomMarker: setSkip(1, !m_cb.metafileGeomVisibility(HxSrVisGeomType(read<uint8_t>()))); return true;
    case kMrMetafileMarker: {
      const uint64_t marker = read<uint64_t>();
      // An empty marker set means no filter. Otherwise what follows is skipped unless its marker
      // is in the set.
      if (!m_o.m_markers.empty())
        setSkip(4, !m_o.m_markers.count(marker));
      return true;
    }
    case kMrPushMatrix: {
      // A record of another kind pushes the identity, so the pop that follows still has a
      // transform to take off.
      HxGeMatrix3d m = HxGeMatrix3d::kIdentity;
      if (read<uint8_t>() == kPushMatrix)
        std::memcpy(&m, field().data, sizeof m);
      m_cb.metafilePushTransform(m);
      return true;
    }
    case kMrPopMatrix: m_cb.metafilePopTransform(); return true;
    case kMrMetafile: {
      const uint64_t id = read<uint64_t>();
      // The answer is dropped, so a nested metafile that fails or stops does not end this play.
      nested([&] { m_cb.metafilePlayMetafile(id); });
      return true;
    }
    case kMrExtensionObject: {
      const uint64_t id = read<uint64_t>();
      nested([&] { m_cb.metafilePlayExtensionObject(id); });
      return true;
    }
    case kMrTtfText: return m_regs.skip ? true : text();
    default: return true;
    }
  }

  // Each cause of skipping has its own bit: 1 for geometry type, 2 for visibility flags, 4 for the
  // marker filter. Clearing one leaves the others: a skip of 3 with bit 1 cleared is 2, and still
  // hides.
  void setSkip(uint8_t bit, bool on) { m_regs.skip = on ? uint8_t(m_regs.skip | bit) : uint8_t(m_regs.skip & ~bit); }

  void enableArray()
  {
    const uint8_t type = read<uint8_t>();
    const uint32_t position = read<uint32_t>();
    if (type != kArrVertexes)
      return;
    const HxSrVisArrayWrapper& a = arrayAt(position);
    const bool doubles = a.dataSize() == HxSrVisArrayWrapper::kDs64;
    if (!doubles && a.dataSize() != HxSrVisArrayWrapper::kDs32)
      hxSrVisFailIndex();
    // The array counts coordinates, so 12 of them make 4 vertices. The data is not copied and must
    // outlive the run.
    m_vertices = VertexSource{a.dataAs<uint8_t>(), a.count() / 3, doubles, true};
  }

  void enableMarkerArray()
  {
    const uint8_t slot = read<uint8_t>();
    const uint32_t position = read<uint32_t>();
    // Slot 0 holds selection markers and slot 1 filter markers. A slot that this play has no use
    // for stays inactive, so draws are not cut for it; a slot number above 1 is never wanted,
    // which also keeps the indexing below in range.
    const bool wanted = (slot == 0 && m_selection) || (slot == 1 && !m_o.m_markers.empty());
    if (!wanted)
      return;
    const HxSrVisArrayWrapper& a = arrayAt(position);
    // Checked before the data is read as marker structures.
    if (a.type() != HxSrVisArrayWrapper::kMarkers || a.dataSize() != HxSrVisArrayWrapper::kDs128)
      hxSrVisFailIndex();
    m_regs.cursor[slot] = a.dataAs<HxSrVisMarker>();
    m_regs.remaining[slot] = a.count();
    m_regs.active |= uint8_t(1u << slot);
  }

  void userEntry()
  {
    const uint32_t size = read<uint32_t>();
    const uint8_t* bytes = nullptr;
    if (size) {
      bytes = field().data; // the bytes lie one after another in the stream
      // Steps through the other bytes one item each, so a size larger than the record fails before
      // the callback sees the pointer.
      for (uint32_t i = 1; i < size; ++i)
        field();
    }
    m_cb.metafileProcessUserEntry(size, bytes);
  }

  template <class Fn>
  void nested(Fn&& call)
  {
    // Lends this play's registers to the plays started by the call, and puts the old ones back
    // even when it throws. A nested run works on a copy, so the markers it uses up do not move the
    // cursors here.
    const Registers saved = m_o.m_start;
    m_o.m_start = m_regs;
    struct Restore
    {
      HxSrVisMetafilePlayback& o;
      const Registers& saved;
      ~Restore() { o.m_start = saved; }
    } restore{m_o, saved};
    call();
  }

  bool point(const HxGePoint3d& p)
  {
    const HxGePoint3d twice[2] = {p, p};
    return m_cb.metafilePointProc(twice);
  }

  // Without indexes, i is the vertex number itself; with them it is a place in the index array,
  // whose entry is then checked against the vertex count.
  HxGePoint3d vertex(int64_t i, const HxSrVisArrayWrapper* indexes) const
  {
    if (!indexes)
      return m_vertices.at(i);
    switch (indexes->dataSize()) {
    case HxSrVisArrayWrapper::kDs8: return m_vertices.at(indexes->dataAs<uint8_t>()[i]);
    case HxSrVisArrayWrapper::kDs16: return m_vertices.at(indexes->dataAs<uint16_t>()[i]);
    case HxSrVisArrayWrapper::kDs32: return m_vertices.at(indexes->dataAs<uint32_t>()[i]);
    case HxSrVisArrayWrapper::kDs64: return m_vertices.at(uint32_t(indexes->dataAs<uint64_t>()[i]));
    default: hxSrVisFailIndex();
    }
  }

  bool draw(uint8_t mode, int64_t start, int64_t count, const HxSrVisArrayWrapper* indexes)
  {
    // While a marker array is active, bit 4 alone does not drop the draw, because a marker inside
    // the range may clear it. The other bits cannot change within a draw.
    const uint8_t gate = m_regs.active ? uint8_t(m_regs.skip & ~4u) : m_regs.skip;
    if (gate) {
      // The markers of a skipped draw must still be used up, or the next draw would start with
      // them.
      if (m_regs.active)
        annihilateInprocMarkers(m_regs, start, count);
      return true;
    }
    const int64_t end = start + count;
    // Each round draws the piece before the next marker, then applies that marker. With 10
    // vertices and filter markers at 0 and 6, the first round draws nothing and sets the filter,
    // the second draws 0 to 5 under the first marker, and the third finds no marker and draws 6 to
    // 9.
    for (int64_t pos = start; pos < end;) {
      int64_t offset = end;
      bool hit[2] = {false, false};
      const bool any = nextHit(m_regs, pos, end, offset, hit);
      if (offset > pos && m_regs.skip == 0 && !emit(mode, pos, offset, indexes, hit))
        return false;
      pos = offset;
      if (!any)
        break;
      if (hit[1])
        setSkip(4, !m_o.m_markers.count(m_regs.cursor[1]->marker));
      if (hit[0] && !m_cb.metafileSelectMarker(m_regs.cursor[0]->marker, &m_container))
        return false;
      // Only now may the cursors move, since the piece and both marker steps above read the
      // markers under them. A second marker at the same position is met in the next round, with an
      // empty piece.
      for (int s = 0; s < 2; ++s)
        if (hit[s])
          advance(m_regs, s);
    }
    return true;
  }

  // Draws the vertices from a up to, but not including, b as a primitive of its own: strips, loops
  // and fans are not joined across a marker. Vertices left over are ignored, so 7 vertices give
  // two separate triangles.
  bool emit(uint8_t mode, int64_t a, int64_t b, const HxSrVisArrayWrapper* indexes, const bool hit[2])
  {
    const int64_t n = b - a;
    auto v = [&](int64_t k) { return vertex(a + k, indexes); };
    switch (mode) {
    case kPrimPoints: return points(a, b, indexes, hit);
    case kPrimLines:
      for (int64_t k = 0; k + 1 < n; k += 2)
        if (!line(v(k), v(k + 1)))
          return false;
      return true;
    case kPrimLineLoop:
      // The closing line comes first, then the strip draws the rest: 4 vertices give 1 + 3 lines.
      if (n >= 1 && !line(v(0), v(n - 1)))
        return false;
      [[fallthrough]];
    case kPrimLineStrip:
      for (int64_t k = 0; k + 1 < n; ++k)
        if (!line(v(k), v(k + 1)))
          return false;
      return true;
    case kPrimTriangles:
      for (int64_t k = 0; k + 2 < n; k += 3)
        if (!triangle(v(k), v(k + 1), v(k + 2)))
          return false;
      return true;
    case kPrimTriangleStrip:
      for (int64_t k = 0; k + 2 < n; ++k) {
        // Each odd triangle swaps its first two vertices to keep the winding of the even ones: 0,
        // 1, 2 is followed by 2, 1, 3.
        const bool odd = k & 1;
        if (!triangle(v(odd ? k + 1 : k), v(odd ? k : k + 1), v(k + 2)))
          return false;
      }
      return true;
    case kPrimTriangleFan:
      // Every triangle shares the first vertex, so 5 vertices give 3 triangles.
      for (int64_t k = 1; k + 1 < n; ++k)
        if (!triangle(v(0), v(k), v(k + 1)))
          return false;
      return true;
    default: return true;
    }
  }

  bool points(int64_t a, int64_t b, const HxSrVisArrayWrapper* indexes, const bool hit[2])
  {
    const int64_t n = b - a;
    // For a set of more than 100 points whose drawable selects by itself, the first point stands
    // for all of them. If the callback declines, the points are drawn singly below.
    if (!indexes && n >= 101 && m_o.canDrawablePerformSelectionItself(nullptr)) {
      m_o.m_resumeMarker = 0;
      if (m_cb.metafilePolyPointProc(vertex(a, indexes), nullptr))
        return true;
    }
    if (!indexes && n == 1) {
      // The marker hit is the one that ends this piece, so the point's own marker is taken as one
      // less: a next marker of 8 gives 7.
      const int64_t base = hit[0] ? int64_t(m_regs.cursor[0]->marker) - 1 : int64_t(m_o.getCurrentSelectionMarker());
      // An earlier call has already answered for the markers below the resume marker. The
      // comparison is unsigned, so a base of -1 becomes the largest value and is never dropped.
      if (uint64_t(base) < m_o.m_resumeMarker)
        return true;
      // Reset first, so that if the drawable does not select by itself, no later point is dropped.
      m_o.m_resumeMarker = 0;
      if (m_o.canDrawablePerformSelectionItself(&m_o.m_resumeMarker) &&
          m_cb.metafilePolyPointProc(vertex(a, indexes), &base))
        return true;
    }
    for (int64_t k = a; k < b; ++k)
      if (!point(vertex(k, indexes)))
        return false;
    return true;
  }

  bool line(const HxGePoint3d& p, const HxGePoint3d& q)
  {
    const HxGePoint3d l[2] = {p, q};
    return m_cb.metafileLineProc(l);
  }
  bool triangle(const HxGePoint3d& p, const HxGePoint3d& q, const HxGePoint3d& r)
  {
    const HxGePoint3d t[3] = {p, q, r};
    return m_cb.metafileTriangleProc(t);
  }

  // Plays a text as one nested metafile for each glyph. Scheme one has glyph ids and advances in
  // the record itself; the other has font keys and character codes, which the font cache turns
  // into glyphs. A missing cache ends the play, while a missing font only leaves out this text.
  bool text()
  {
    const bool schemeOne = m_o.m_options & kSchemeOne;
    HxSrVisTtfFontsCacheClient* cache = nullptr;
    void* font = nullptr;
    if (!schemeOne) {
      const uint64_t key1 = read<uint64_t>();
      const uint64_t key2 = read<uint64_t>();
      cache = m_cb.metafileTtfFontsCache();
      if (!cache)
        return false;
      font = cache->getFontCache(key1, key2);
      if (!font)
        return true;
    }
    HxGeMatrix3d m;
    std::memcpy(&m, field().data, sizeof m);
    HxGeVector3d direction;
    std::memcpy(&direction, field().data, 3 * sizeof(double));
    const uint32_t count = read<uint32_t>();
    nested([&] {
      for (uint32_t i = 0; i < count; ++i) {
        uint64_t glyph = 0;
        double advanceBy = 0;
        if (schemeOne) {
          glyph = read<uint64_t>();
          advanceBy = read<double>();
        } else {
          glyph = cache->getCharMetafile(font, read<uint32_t>(), advanceBy);
        }
        // Each glyph has its own push and pop, so the transforms stay balanced whatever the
        // glyph's play answers.
        m_cb.metafilePushTransform(m);
        m_cb.metafilePlayMetafile(glyph);
        m_cb.metafilePopTransform();
        if (i + 1 == count)
          break;
        // The step is multiplied on the right, so it is taken in the text's own coordinates and
        // turned and scaled by its matrix. With direction (1, 0, 0) and advances of 2 and 3, the
        // third glyph starts 5 units along.
        m = m * HxGeMatrix3d::translation(direction * advanceBy);
      }
    });
    return true;
  }

  HxSrVisMetafilePlayback& m_o;
  HxSrVisMetafilePlaybackCallback& m_cb;
  const HxBaseMetafileContainer& m_container;
  const HxSrVisFlatMetafileContainer* m_arrays;
  bool m_selection;
  uint8_t m_tested;
  Registers m_regs;
  Parser m_parser;
  // Not handed to nested plays: each metafile must enable its own vertex array.
  VertexSource m_vertices;
};

bool HxSrVisMetafilePlayback::play(const HxBaseMetafileContainer* container, bool selection, bool highlight)
{
  if (!container || !m_callback)
    return false;
  // A callback plays nested metafiles through this object again; metafiles that name each
  // other in a cycle are played to a depth no drawing needs, before the stack runs out.
  if (m_playing >= kMaxNestedPlays)
    return true;
  // Lowers the nesting count on every way out, also by an exception; a count left raised would in
  // time make each play return at once.
  struct Playing
  {
    uint32_t& count;
    ~Playing() { --count; }
  } playing{++m_playing};
  m_resumeMarker = 0;
  Run run(*this, *container, selection, highlight);
  return run.run();
}
