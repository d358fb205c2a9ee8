// Entries above the vertex limit: every primitive and marker survives the split, also for
// the entries that draw with a split entry's arrays.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisMetafileValidator.h"
#include "playback/HxSrVisMetafilePlayback.h"
#include "writer/HxSrVisMetafileWriter.h"
#include "writer/HxSrVisWrAbandoned.h"
#include "writer/SubdivMapping.h"
#include "writer/HxSrVisWrSubdivision.h"

namespace {

using Writer = HxSrVisMetafileWriter;
// The two constants have the same number but different uses: kValues is the last argument of the
// calls that add data, while kIndexed is a flag of the entry.
constexpr uint32_t kValues = 0x20, kIndexed = 0x20;
// An entry needs these flags to hold selection and metafile markers that change inside it.
constexpr uint32_t kSelectionArray = 0x10000, kMetafileArray = 0x20000;

// A primitive by the vertices it joins (vertex i lies at x = i), with its two markers.
struct Drawn
{
  std::vector<int> vertices;
  uint64_t selection = 0;
  uint64_t metafile = 0;
  bool operator<(const Drawn& o) const
  {
    // The order is lexicographic over all three fields, the same ones that equality compares.
    // Drawn can therefore be a map key without merging primitives that differ only in a marker.
    return std::tie(vertices, selection, metafile) < std::tie(o.vertices, o.selection, o.metafile);
  }
  bool operator==(const Drawn& o) const
  {
    return vertices == o.vertices && selection == o.selection && metafile == o.metafile;
  }
};

// GoogleTest finds this function by its name and argument type, and uses it to print readable
// values when a comparison fails.
void PrintTo(const Drawn& d, std::ostream* os)
{
  for (int v : d.vertices)
    *os << v << ' ';
  *os << "s" << d.selection << " m" << d.metafile;
}

// The primitives a pack code draws from a list of vertex numbers, in the writer's own order.
std::vector<std::vector<int>> expand(uint32_t code, const std::vector<int>& v)
{
  std::vector<std::vector<int>> out;
  // The loops below compare sums such as k + 1 with n instead of subtracting from n, which is
  // unsigned and would wrap for an empty list. Vertices that complete no primitive are dropped:
  // 251 vertices give 125 lines. An unknown code gives an empty list.
  const size_t n = v.size();
  switch (code) {
  case 1:
    for (size_t k = 0; k + 1 < n; k += 2)
      out.push_back({v[k], v[k + 1]});
    break;
  case 2:
    for (size_t k = 0; k + 2 < n; k += 3)
      out.push_back({v[k], v[k + 1], v[k + 2]});
    break;
  case 3:
    for (int i : v)
      out.push_back({i});
    break;
  case 9:
    for (size_t k = 0; k + 1 < n; ++k)
      out.push_back({v[k], v[k + 1]});
    break;
  // A loop is a strip plus the segment from the last vertex back to the first, which exists only
  // with at least two vertices.
  case 17:
    for (size_t k = 0; k + 1 < n; ++k)
      out.push_back({v[k], v[k + 1]});
    if (n > 1)
      out.push_back({v[n - 1], v[0]});
    break;
  // Neighbouring triangles are listed without swapping vertices to keep their winding. That does
  // not matter here, since canonical sorts the vertices of each primitive.
  case 10:
    for (size_t k = 0; k + 2 < n; ++k)
      out.push_back({v[k], v[k + 1], v[k + 2]});
    break;
  // Every triangle of a fan shares vertex 0, so five vertices give {0, 1, 2}, {0, 2, 3} and {0, 3,
  // 4}.
  case 18:
    for (size_t k = 1; k + 1 < n; ++k)
      out.push_back({v[0], v[k], v[k + 1]});
    break;
  }
  return out;
}

// Where each primitive of a pack code starts in its vertex list.
std::vector<size_t> starts(uint32_t code, size_t n)
{
  std::vector<size_t> out;
  // Only the number of primitives is needed, so the vertex numbers passed in are dummies.
  const auto count = expand(code, std::vector<int>(n, 0)).size();
  const size_t step = code == 1 ? 2 : code == 2 ? 3 : 1;
  // A fan triangle is taken to start at its first vertex after the shared centre, so triangle k
  // starts at k + 1. Lines and triangles advance by 2 and 3 positions, the other kinds by one.
  for (size_t k = 0; k < count; ++k)
    out.push_back(code == 18 ? k + 1 : k * step);
  if (code == 17 && count)
    out.back() = n - 1;
  return out;
}

std::vector<Drawn> canonical(std::vector<Drawn> d)
{
  // The vertices inside each primitive are sorted before the list is, because the order of the
  // list depends on them. After that, a split may reorder primitives or turn them round without
  // failing a test, but a lost or doubled one still shows.
  for (Drawn& p : d)
    std::sort(p.vertices.begin(), p.vertices.end());
  std::sort(d.begin(), d.end());
  return d;
}

// Plays a container back and lists what it draws under which markers.
class Collector : public HxSrVisMetafilePlaybackCallback
{
public:
  // No callback reports the metafile marker, so it is passed in from outside, whereas selection
  // markers arrive through metafileSelectMarker.
  explicit Collector(uint64_t metafileMarker) : m_metafile(metafileMarker) {}
  bool metafilePlayMetafile(uint64_t) override { return true; }
  void metafilePushTransform(const HxGeMatrix3d&) override {}
  void metafilePopTransform() override {}
  bool metafileSelectMarker(uint64_t marker, const HxBaseMetafileContainer*) override
  {
    // The marker stays in force for every primitive that follows, until the next one is selected.
    m_selection = marker;
    return true;
  }
  bool metafilePointProc(const HxGePoint3d* p) override { return add(p, 1); }
  bool metafileLineProc(const HxGePoint3d* p) override { return add(p, 2); }
  bool metafileTriangleProc(const HxGePoint3d* p) override { return add(p, 3); }
  std::vector<Drawn> drawn;

private:
  bool add(const HxGePoint3d* p, int n)
  {
    Drawn d;
    // points puts vertex i at x = i, so the coordinate gives back the vertex number even after a
    // split has renumbered the indexes.
    for (int i = 0; i < n; ++i)
      d.vertices.push_back(int(p[i].x));
    d.selection = m_selection;
    d.metafile = m_metafile;
    drawn.push_back(d);
    return true;
  }
  uint64_t m_selection = 0;
  uint64_t m_metafile;
};

// Everything drawn: selection markers come with each primitive; the primitives under
// metafile marker m are those drawn when only m is let through, less those that lie before
// the first metafile marker.
std::vector<Drawn> playAll(const HxSrVisFlatMetafileContainer& c, const std::vector<uint64_t>& metafileMarkers)
{
  HxSrVisMetafilePlayback playback;
  playback.setOptions(HxSrVisMetafilePlayback::kTestSelectVisibility);
  // Each call plays the whole container with a new collector and counts equal primitives. Marker 0
  // leaves the playback's marker set untouched; it is used only for an empty marker list, when
  // nothing has been put in the set yet.
  auto play = [&](uint64_t marker) {
    Collector collector(0);
    playback.setCallback(&collector);
    if (marker)
      playback.metafileMarkers() = {marker};
    EXPECT_TRUE(playback.play(&c, true, false));
    std::map<Drawn, int> counts;
    for (Drawn d : canonical(collector.drawn))
      ++counts[d];
    return counts;
  };
  auto listed = [](const std::map<Drawn, int>& counts) {
    std::vector<Drawn> all;
    for (const auto& [d, n] : counts)
      all.insert(all.end(), size_t(n), d);
    return all;
  };
  if (metafileMarkers.empty())
    return listed(play(0));
  // Letting through a marker no entry carries draws only what comes before the first one.
  const std::map<Drawn, int> always = play(~uint64_t(0));
  // One playback is made for each marker, since a primitive does not say which metafile marker it
  // was drawn under.
  std::vector<std::map<Drawn, int>> seen;
  for (uint64_t m : metafileMarkers)
    seen.push_back(play(m));
  std::vector<Drawn> all = listed(always);
  // Each of these playbacks also draws the unmarked primitives, so their number is subtracted. A
  // line drawn once unmarked and once under marker 21 is seen twice with 21 let through, and 2 - 1
  // = 1 copy is listed as marked.
  for (size_t i = 0; i < seen.size(); ++i)
    for (const auto& [d, n] : seen[i]) {
      Drawn marked = d;
      marked.metafile = metafileMarkers[i];
      all.insert(all.end(), size_t(n - (always.count(d) ? always.at(d) : 0)), marked);
    }
  return canonical(all);
}

std::vector<HxGePoint3d> points(uint32_t n)
{
  std::vector<HxGePoint3d> p(n);
  // Only x matters to the comparisons, and it has to stay equal to the vertex number.
  for (uint32_t i = 0; i < n; ++i)
    p[i] = {double(i), double(i % 5), 0};
  return p;
}

// One member that draws with a big base entry's arrays: its pack code, its vertex numbers
// and the markers it sets, each before the index at its position.
struct Member
{
  uint32_t code;
  std::vector<int> indexes;
  // The first value of a pair is a position in indexes, the second the marker. Positions must
  // ascend and stay below the number of indexes, because addMarkedIndexes walks them forward once
  // and markerAt takes the last one that fits.
  std::vector<std::pair<uint32_t, uint64_t>> selection;
  std::vector<std::pair<uint32_t, uint64_t>> metafile;
};

struct MetafileWriterSplit : ::testing::Test
{
  Writer writer;
  HxSrVisFlatMetafileContainer container;

  // Writes a base of `n` vertices drawn as triangles and the members inheriting from it;
  // answers what the written metafile must draw.
  std::vector<Drawn> write(uint32_t n, const std::vector<Member>& members)
  {
    writer.beginWriting(&container, false);
    // The base is released only after all members are written, since each of them is created from
    // it and inherits its arrays.
    Writer::Entry* base = writer.getPackEntry(2 | kIndexed, nullptr, kWrCreateEntry);
    const auto p = points(n);
    // The indexes are cut to whole triangles: 70000 vertices give 69999 indexes and 23333
    // triangles. The vertex left over is stored but not drawn by the base.
    std::vector<int32_t> tri(n - n % 3);
    std::iota(tri.begin(), tri.end(), 0);
    writer.addVertexes(base, n, p.data(), nullptr, kValues);
    writer.addIndexes(base, uint32_t(tri.size()), tri.data(), nullptr, true, 0, kValues);
    std::vector<Drawn> expected;
    // The expectation is worked out from the input alone and never read back from the writer, so a
    // mistake in the split cannot hide in it.
    for (const auto& t : expand(2, std::vector<int>(tri.begin(), tri.end())))
      expected.push_back({t, 0, 0});
    // Each member is moved behind the previous one, the first behind the base, so the entries stay
    // in the order of the list.
    Writer::Entry* after = base;
    for (const Member& m : members) {
      const bool marked = !m.selection.empty() || !m.metafile.empty();
      // A member with marks of either kind gets both marker arrays; one without marks gets
      // neither.
      const uint32_t flags = m.code | kIndexed | (marked ? kSelectionArray | kMetafileArray : 0);
      Writer::Entry* e = writer.getPackEntry(flags, base, kWrCreateEntry);
      // The member takes its vertices from the base. Only indexes are added to it afterwards, and
      // they number the base's vertices.
      writer.inheritPackEntry(e, base);
      addMarkedIndexes(e, m);
      writer.movePackEntryAfter(after, e);
      after = e;
      appendExpected(m, expected);
      writer.releasePackEntry(e);
    }
    writer.releasePackEntry(base);
    writer.completeWriting(false);
    // The structure is checked before anything is played, so a malformed container is reported
    // here and not as a puzzling difference in the drawn primitives.
    hxSrVisValidateMetafile(container, HxSrVisMetafileParser::kScheme0);
    return canonical(expected);
  }

  // Indexes go in as runs between marker positions (strips, loops and fans take one run).
  void addMarkedIndexes(Writer::Entry* e, const Member& m)
  {
    // s and f point to the next unused mark of each kind. With 36 indexes, selection marks at 0
    // and 9 and metafile marks at 0 and 21, the runs are 0 to 9, 9 to 21 and 21 to 36.
    uint32_t s = 0, f = 0, from = 0;
    const auto n = uint32_t(m.indexes.size());
    while (from < n) {
      for (; s < m.selection.size() && m.selection[s].first == from; ++s)
        writer.setSelectionMarker(e, m.selection[s].second);
      for (; f < m.metafile.size() && m.metafile[f].first == from; ++f)
        writer.setMetafileMarker(e, m.metafile[f].second);
      // Marks at the current position have been used up by the loops above, so the next one lies
      // further on. Each run therefore holds at least one index and the loop ends.
      uint32_t to = n;
      if (s < m.selection.size())
        to = std::min(to, m.selection[s].first);
      if (f < m.metafile.size())
        to = std::min(to, m.metafile[f].first);
      writer.addIndexes(e, to - from, &m.indexes[from], nullptr, true, 0, kValues);
      from = to;
    }
  }

  static uint64_t markerAt(const std::vector<std::pair<uint32_t, uint64_t>>& marks, size_t position)
  {
    // The last mark at or before the position wins, and 0 stands for none. With marks at 0, 10 and
    // 26 valued 11, 12 and 13, position 12 answers 12 and position 26 answers 13.
    uint64_t value = 0;
    for (const auto& [at, marker] : marks)
      if (at <= position)
        value = marker;
    return value;
  }

  static void appendExpected(const Member& m, std::vector<Drawn>& expected)
  {
    // A primitive takes the markers in force where it starts, even if later vertices of it lie
    // behind the next mark. This is why expand and starts must list primitives in the same order.
    const auto prims = expand(m.code, m.indexes);
    const auto at = starts(m.code, m.indexes.size());
    for (size_t k = 0; k < prims.size(); ++k)
      expected.push_back({prims[k], markerAt(m.selection, at[k]), markerAt(m.metafile, at[k])});
  }

  void expectVertexArraysWithin(uint32_t limit)
  {
    for (uint32_t i = 0; i < container.numArrays(); ++i) {
      // The limit holds for each vertex array by itself, not for their sum. The count is in
      // coordinates, three for each vertex.
      const HxSrVisArrayWrapper& a = container.array(i);
      if (a.type() == HxSrVisArrayWrapper::kVertexes) {
        EXPECT_LE(a.count() / 3, limit);
      }
    }
  }
};

std::vector<int> spread(uint32_t count, uint32_t stride, uint32_t n)
{
  // The strides used share no factor with n, so the numbers do not repeat. Neighbouring indexes
  // lie far apart, as in 0, 71, 142 for stride 71, so many primitives join vertices that a split
  // by ranges would separate.
  std::vector<int> v(count);
  for (uint32_t i = 0; i < count; ++i)
    v[i] = int((i * stride) % n);
  return v;
}

std::vector<uint64_t> metafileMarkersOf(const std::vector<Member>& members)
{
  // playAll adds the primitives once for each marker in the list, so the markers have to differ
  // across all members of a row.
  std::vector<uint64_t> out;
  for (const Member& m : members)
    for (const auto& mark : m.metafile)
      out.push_back(mark.second);
  return out;
}

TEST_F(MetafileWriterSplit, InheritedLinesOfASplitTriangleEntryAreAllDrawn)
{
  // The base alone has more vertices than one part may hold, and the 100 inherited lines reach
  // over nearly its whole range: the last index is 199 * 347 = 69053.
  const uint32_t n = 70000;
  const std::vector<Member> members = {{1, spread(200, 347, n), {}, {}}};
  const auto expected = write(n, members);
  EXPECT_EQ(playAll(container, {}), expected);
  expectVertexArraysWithin(writer.vertexLimit(true));
}

TEST_F(MetafileWriterSplit, EveryInheritedKindKeepsItsIndexesAndMarkers)
{
  // With the limit of 60 set below, 240 vertices need at least four parts, which tests the split
  // with little data.
  const uint32_t n = 240;
  struct Row
  {
    const char* name;
    std::vector<Member> members;
  };
  // Marks inside a member sit where a primitive starts, at even positions for lines and at
  // multiples of three for triangles. The strip has its marks only at 0, because its indexes go in
  // as one run.
  const std::vector<Row> rows = {
      {"lines", {{1, spread(40, 37, n), {}, {}}}},
      {"points", {{3, spread(25, 53, n), {}, {}}}},
      {"triangles", {{2, spread(30, 71, n), {}, {}}}},
      {"line strip", {{9, spread(20, 61, n), {}, {}}}},
      {"line loop", {{17, spread(12, 97, n), {}, {}}}},
      {"triangle strip", {{10, spread(16, 43, n), {}, {}}}},
      {"triangle fan", {{18, spread(14, 89, n), {}, {}}}},
      {"two sharers", {{1, spread(20, 37, n), {}, {}}, {3, spread(9, 101, n), {}, {}}}},
      {"selection markers", {{1, spread(40, 37, n), {{0, 11}, {10, 12}, {26, 13}}, {}}}},
      {"metafile markers", {{2, spread(30, 71, n), {}, {{0, 21}, {12, 22}}}}},
      {"both marker arrays", {{2, spread(36, 61, n), {{0, 31}, {9, 32}}, {{0, 41}, {21, 42}}}}},
      {"markers on a strip", {{9, spread(20, 61, n), {{0, 51}}, {{0, 52}}}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    writer.setVertexLimits(60, 60);
    const auto expected = write(n, r.members);
    EXPECT_EQ(playAll(container, metafileMarkersOf(r.members)), expected) << r.name;
    expectVertexArraysWithin(60);
  }
}

TEST_F(MetafileWriterSplit, PlainStripsFansAndLoopsLoseNoPrimitive)
{
  struct Row
  {
    uint32_t code;
    uint32_t vertices;
  };
  // These entries have no indexes. Some counts leave vertices over: 251 vertices make 125 lines
  // and one spare, 250 make 83 triangles and one spare. The loop must keep its closing segment
  // from 249 to 0 although its ends fall into different parts, and each part of the fan needs the
  // centre vertex.
  for (const Row r : {Row{9, 250}, Row{17, 250}, Row{10, 251}, Row{18, 250}, Row{1, 251}, Row{2, 250}}) {
    // Only the second limit is lowered. It is the one that governs entries without indexes, as the
    // check against 100 at the end of the loop requires.
    writer.setVertexLimits(0xFFFF, 100);
    writer.beginWriting(&container, false);
    Writer::Entry* e = writer.getPackEntry(r.code, nullptr, kWrCreateEntry);
    const auto p = points(r.vertices);
    writer.addVertexes(e, r.vertices, p.data(), nullptr, kValues);
    writer.releasePackEntry(e);
    writer.completeWriting(false);
    hxSrVisValidateMetafile(container, HxSrVisMetafileParser::kScheme0);
    std::vector<int> all(r.vertices);
    std::iota(all.begin(), all.end(), 0);
    std::vector<Drawn> expected;
    for (const auto& prim : expand(r.code, all))
      expected.push_back({prim, 0, 0});
    EXPECT_EQ(playAll(container, {}), canonical(expected)) << r.code;
    expectVertexArraysWithin(100);
  }
}

TEST(MetafileWriterSubdivideMarks, MarkersFromTheCutMoveRepositioned)
{
  using Marks = std::vector<std::pair<uint64_t, uint32_t>>;
  struct Row
  {
    Marks source;
    // Marks at or behind cut move to the new entry, and their positions are then counted from
    // start. The two differ by one when the new entry repeats the vertex before the cut: with cut
    // 100 and start 99, position 120 becomes 21. With shift set, one more is added: 150 - 99 + 1 =
    // 52.
    uint32_t cut, start;
    bool shift;
    Marks kept, moved;
  };
  const Row rows[] = {
      // The marker in force at the cut is carried to position 0 of the new entry.
      {{{1, 0}, {2, 40}, {3, 120}}, 100, 99, false, {{1, 0}, {2, 40}}, {{2, 0}, {3, 21}}},
      // A marker right at the start needs no carried one.
      {{{1, 0}, {2, 99}}, 99, 99, false, {{1, 0}}, {{2, 0}}},
      // Fans keep their centre vertex first: positions move up by one.
      {{{1, 0}, {2, 150}}, 100, 99, true, {{1, 0}}, {{1, 0}, {2, 52}}},
      // Nothing at or behind the cut: nothing moves.
      {{{1, 0}, {2, 10}}, 100, 99, false, {{1, 0}, {2, 10}}, {}},
      // Everything at or behind the cut moves.
      {{{5, 100}, {6, 130}}, 100, 100, false, {}, {{5, 0}, {6, 30}}},
  };
  for (const Row& r : rows) {
    HxVector<HxSrVisMarker> src, dst;
    for (const auto& [marker, position] : r.source)
      src.push_back(HxSrVisMarker{marker, position, 0});
    // Both lists are changed: src keeps the marks before the cut and dst, empty here, receives the
    // others.
    SubdivMapping::subdivide_marks(src, dst, r.cut, r.start, r.shift);
    Marks kept, moved;
    for (const auto& m : src)
      kept.push_back({m.marker, m.position});
    for (const auto& m : dst)
      moved.push_back({m.marker, m.position});
    EXPECT_EQ(kept, r.kept) << r.cut << " " << r.start;
    EXPECT_EQ(moved, r.moved) << r.cut << " " << r.start;
  }
}

} // namespace

TEST(SubdivMappingHelpers, VerticesTravelWithEveryAttributeAndAnArrayIsCutAsAWhole)
{
  HxSrVisMetafileWriter writer;
  HxSrVisFlatMetafileContainer container;
  writer.beginWriting(&container, false);
  // The entry has a colour array beside its vertices, so the test can see whether the two stay in
  // step.
  constexpr uint32_t kColouredTriangles = 2 | 0x40;
  auto* src = writer.getPackEntry(kColouredTriangles, nullptr, kWrCreateEntry);
  auto* dst = writer.getPackEntry(kColouredTriangles, nullptr, kWrCreateEntry);
  const HxGePoint3d p[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  const HxSrVisColorRGBA c[] = {{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}, {40, 0, 0, 255}};
  writer.addVertexes(src, 4, p, nullptr, 0x20);
  writer.addColors(src, 4, c, HxSrVisColorRGBA::kRGBA, 255, nullptr, 0x20);
  writer.addVertexes(dst, 1, p, nullptr, 0x20);
  writer.addColors(dst, 1, c, HxSrVisColorRGBA::kRGBA, 255, nullptr, 0x20);

  // Each vertex is shown as its x followed by its red value. Vertex 3 of the source reads 3, 40,
  // and any slip between the arrays would break such a pair.
  auto reds = [](HxSrVisWrPackageEntry& e) {
    std::vector<double> out;
    for (uint32_t i = 0; i < e.vertexCount(); ++i)
      out.insert(out.end(), {e.vertices().base[i].x, double(e.colors().base[i].red)});
    return out;
  };
  SubdivMapping::addVertex(*dst, *src, 3, HxSrVisWrDataSetFlags::kAttributeArrays);
  EXPECT_EQ(reds(*dst), (std::vector<double>{0, 10, 3, 40}));
  // The last argument is the first vertex to copy, and everything from there to the end follows:
  // vertices 2 and 3.
  SubdivMapping::addVertexes(*dst, *src, 2);
  EXPECT_EQ(reds(*dst), (std::vector<double>{0, 10, 3, 40, 2, 30, 3, 40}));
  // The source has vertices 0 to 3, so 4 is the first number out of range. It has to be refused
  // before any array grows, otherwise vertices and colours would differ in length.
  EXPECT_THROW(SubdivMapping::addVertex(*dst, *src, 4, HxSrVisWrDataSetFlags::kAttributeArrays), HxError);
  EXPECT_EQ(dst->vertexCount(), 4u) << "a refused vertex leaves the entry alone";
  // The argument is the number of vertices to keep, and every array is cut to it, the colours
  // included.
  SubdivMapping::truncate(*dst, 1);
  EXPECT_EQ(reds(*dst), (std::vector<double>{0, 10}));
  EXPECT_EQ(dst->colors().base.size(), 1u);
  writer.releasePackEntry(src);
  writer.releasePackEntry(dst);
}

TEST(SubdivMappingHelpers, ARebasedDestinationCopiesIntoTheArraysItSharesWithItsBase)
{
  HxSrVisMetafileWriter writer;
  HxSrVisFlatMetafileContainer container;
  writer.beginWriting(&container, false);
  constexpr uint32_t kColouredTriangles = 2 | 0x40;
  auto* src = writer.getPackEntry(kColouredTriangles, nullptr, kWrCreateEntry);
  auto* base = writer.getPackEntry(kColouredTriangles | 0x20, nullptr, kWrCreateEntry);
  auto* dependent = writer.getPackEntry(kColouredTriangles | 0x20, base, kWrCreateEntry);
  // From here on the dependent entry uses the base's arrays, so the calls below that name the
  // dependent act on data stored in the base.
  writer.inheritPackEntry(dependent, base);
  const HxGePoint3d p[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  const HxSrVisColorRGBA c[] = {{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}, {40, 0, 0, 255}};
  writer.addVertexes(src, 4, p, nullptr, 0x20);
  writer.addColors(src, 4, c, HxSrVisColorRGBA::kRGBA, 255, nullptr, 0x20);
  writer.addVertexes(base, 1, p, nullptr, 0x20);
  writer.addColors(base, 1, c, HxSrVisColorRGBA::kRGBA, 255, nullptr, 0x20);

  // The values are read from the base on purpose, because that is where a vertex added through the
  // dependent must arrive.
  auto reds = [&] {
    std::vector<double> out;
    for (uint32_t i = 0; i < base->vertices().base.size(); ++i)
      out.insert(out.end(), {base->vertices().base[i].x, double(base->colors().base[i].red)});
    return out;
  };
  SubdivMapping::addVertex(*dependent, *src, 3, HxSrVisWrDataSetFlags::kAttributeArrays);
  EXPECT_EQ(reds(), (std::vector<double>{0, 10, 3, 40}));
  // The dependent reports the shared count: the base's one vertex and the one just added.
  EXPECT_EQ(dependent->vertexCount(), 2u);
  // Cutting through the dependent shortens the base's arrays too, since there is only one set of
  // them.
  SubdivMapping::truncate(*dependent, 1);
  EXPECT_EQ(reds(), (std::vector<double>{0, 10}));
  for (auto* e : {src, base, dependent})
    writer.releasePackEntry(e);
}

namespace {

// Answers true from its n-th question on (never with n = 0), counting the questions.
struct CountingAbort : HxSrVisRenderAbort
{
  explicit CountingAbort(uint32_t abortAt) : abortAt(abortAt) {}
  // asked is raised before it is compared, so the first question is number 1 and abortAt = 0
  // matches none. Once the answer is yes it stays yes, and asked still counts on, which would
  // expose a writer that keeps asking.
  bool isAborted() const override { return ++asked == abortAt || (abortAt && asked > abortAt); }
  uint32_t abortAt;
  mutable uint32_t asked = 0;
};

// A split of a large entry runs for seconds in a union's write: it asks again and again
// whether the write is still wanted, gives it up at whichever question answers yes, and the
// writer that gave it up writes the next metafile whole, with nothing of the abandoned one.
TEST_F(MetafileWriterSplit, ASplitAskedToStopGivesTheWriteUpAndTheNextWriteIsWhole)
{
  const uint32_t n = 70000; // 23,333 triangles, split in two at 65,535 vertices
  CountingAbort never(0);
  // This first run is never stopped. It gives the expected drawing and the number of questions a
  // whole write asks.
  writer.setAbort(&never);
  const auto expected = write(n, {});
  ASSERT_EQ(playAll(container, {}), expected);
  // Asked inside each pass of the split, not only once for the whole write.
  const uint32_t questions = never.asked;
  // The first, a middle and the last question are tried below. That relies on the same input
  // asking the same questions in every run.
  EXPECT_GT(questions, 8u);
  for (const uint32_t at : {1u, questions / 2, questions}) {
    SCOPED_TRACE(at);
    const auto emptyContainer = [this] {
      container.clearSrVisFlatContainer();
      container.freeBuffer();
    };
    // The container still holds the complete result of the previous write. It is emptied so that
    // the later comparison cannot succeed on leftovers.
    emptyContainer();
    CountingAbort abort(at);
    writer.setAbort(&abort);
    // The exception leaves write halfway, with the base entry still held and the metafile not
    // completed.
    EXPECT_THROW(write(n, {}), HxSrVisWrAbandoned);
    EXPECT_EQ(abort.asked, at) << "no question after the one that stopped it";
    // The writer has to drop the unfinished write before it can begin another one.
    writer.abandonWriting();
    // The abort object is local to this round of the loop, so the writer must let go of it before
    // it goes out of scope. The write below must also not be stopped again.
    writer.setAbort(nullptr);
    emptyContainer();
    EXPECT_EQ(write(n, {}), expected);
    // This is the real test of the second write. write answers what should be drawn, while this
    // compares what the container actually draws.
    EXPECT_EQ(playAll(container, {}), expected);
    expectVertexArraysWithin(writer.vertexLimit(true));
  }
}

} // namespace
