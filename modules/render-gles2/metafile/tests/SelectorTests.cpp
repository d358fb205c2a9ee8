// The selector: join, remove, extract and explode, with its filters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MetafileTestUtil.h"
#include "format/HxSrVisMetafileValidator.h"
#include "playback/HxSrVisMetafilePlayback.h"
#include "selector/HxSrVisMSColorOnVerticesFilter.h"
#include "selector/HxSrVisMSDepthFilter.h"
#include "selector/HxSrVisMSExplodeFilter.h"
#include "selector/HxSrVisMSExtentsFilter.h"
#include "selector/HxSrVisMSStripsConvertionFilter.h"
#include "selector/HxSrVisMSTransformFilter.h"
#include "selector/HxSrVisMetafileSelector.h"
#include "selector/HxSrVisMetafileTraitsGrabber.h"
#include "writer/HxSrVisMetafileWriter.h"
#include "writer/HxSrVisMetafileWritersPool.h"

namespace {

using Writer = HxSrVisMetafileWriter;
using Lines = std::vector<std::string>;

// Triangles (as their first x coordinate) that a container draws.
class TriangleCollector : public HxSrVisMetafilePlaybackCallback
{
public:
  // Lines are recorded here as well as triangles, one entry for each primitive. An x coordinate
  // therefore identifies a primitive only because the sources place them at different x.
  std::vector<double> xs;
  std::vector<uint64_t> nested;
  bool metafilePlayMetafile(uint64_t id) override
  {
    // The nested metafile is noted by its id and not played from here, so its triangles do not
    // reach xs through this class. A test can tell a reference that survived from one that was
    // expanded.
    nested.push_back(id);
    return true;
  }
  // The collector applies no matrix of its own. It stores the points as the player hands them
  // over.
  void metafilePushTransform(const HxGeMatrix3d&) override {}
  void metafilePopTransform() override {}
  bool metafileTriangleProc(const HxGePoint3d* p) override
  {
    xs.push_back(p[0].x);
    return true;
  }
  bool metafileLineProc(const HxGePoint3d* p) override
  {
    xs.push_back(p[0].x);
    return true;
  }
};

TriangleCollector collect(const HxBaseMetafileContainer& c)
{
  // The playback keeps a pointer to t, so both live in this function and t is returned only after
  // playing has ended. No marker is inserted, so nothing is filtered by marker.
  TriangleCollector t;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&t);
  EXPECT_TRUE(playback.play(&c, false, false));
  return t;
}

// Adds one triangle at x under the current global traits.
void triangleAt(Writer& w, double x, uint32_t flags = 2)
{
  // The first point carries x itself, and that is the value TriangleCollector stores. A triangle
  // made with x = 5 shows up as 5 in xs.
  const HxGePoint3d p[] = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
  auto* e = w.getPackEntry(flags, nullptr, kWrCreateEntry);
  w.addVertexes(e, 3, p, nullptr, 0x20);
  w.releasePackEntry(e);
}

// A source of one triangle per marker section: markers[i] over a triangle at x = i.
void sections(HxSrVisMetafileContainer& c, const std::vector<uint64_t>& markers)
{
  // The marker is set with a null entry, which makes it a global trait, and it must come before
  // the triangle it is to cover. Markers may repeat: {10, 20, 30, 20} gives two sections marked
  // 20, at x = 1 and x = 3.
  Writer w;
  w.beginWriting(&c, false);
  for (size_t i = 0; i < markers.size(); ++i) {
    w.setMetafileMarker(nullptr, markers[i]);
    triangleAt(w, double(i));
  }
  w.completeWriting(false);
}

// Every test gets a fresh fixture, so filters pushed in one test cannot reach another. The
// selector is constructed from the pool and the settings, so it has to be declared after them:
// members are built in declaration order and destroyed in reverse.
struct MetafileSelector : ::testing::Test
{
  HxSrVisMetafileWritersPool pool{nullptr, 4};
  HxSrVisWrDataPackSettings settings;
  HxSrVisMetafileSelector selector{pool, settings};
};

TEST_F(MetafileSelector, JoinTagsEverySourceWithItsAddress)
{
  HxSrVisMetafileContainer a, b, c, out;
  sections(a, {1});
  sections(b, {2});
  sections(c, {3});
  const HxBaseMetafileContainer* sources[] = {&a, &b, &c};
  selector.join(sources, 3, &out);
  hxSrVisValidateMetafile(out, HxSrVisMetafileParser::kScheme0);
  EXPECT_EQ(collect(out).xs.size(), 3u);
  // The sources share one entry whose metafile-marker array keeps them apart.
  TriangleCollector second;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&second);
  // Only the section that b was written with is let through. Each source has a single section, so
  // all three triangles lie at x = 0. It is the length of the result, one entry instead of three,
  // that shows the others were held back.
  playback.metafileMarkers().insert(2);
  EXPECT_TRUE(playback.play(&out, false, false));
  EXPECT_EQ(second.xs, (std::vector<double>{0}));
}

TEST_F(MetafileSelector, AnAttributeRecordAboveSevenChangesNoShading)
{
  HxSrVisMetafileContainer src, out;
  Writer w;
  w.beginWriting(&src, false);
  w.writeEnableAttribute(8); // a record no writer setter makes: it has no attribute bit
  triangleAt(w, 0);
  w.completeWriting(false);
  const HxBaseMetafileContainer* sources[] = {&src};
  selector.join(sources, 1, &out);
  // The unusual record must not cost the triangle that follows it. The loop after this then
  // requires that no record of the output mentions shading.
  EXPECT_EQ(collect(out).xs.size(), 1u);
  for (const std::string& line : describeRecords(out))
    EXPECT_EQ(line.find("Shading"), std::string::npos) << line;
}

TEST_F(MetafileSelector, RemoveDropsTheListedSections)
{
  HxSrVisMetafileContainer src, out, none;
  sections(src, {10, 20, 30});
  // The middle section is dropped, so the result must close up around it: x = 0 and x = 2 remain,
  // in their old order.
  const uint64_t drop[] = {20};
  selector.remove(&src, drop, 1, &out);
  EXPECT_EQ(collect(out).xs, (std::vector<double>{0, 2}));
  // A marker that no section carries is no error. The result then draws everything the source
  // draws.
  const uint64_t unused[] = {99};
  selector.remove(&src, unused, 1, &none);
  EXPECT_EQ(collect(none).xs, (std::vector<double>{0, 1, 2}));
}

TEST_F(MetafileSelector, ExtractTakesOneOrSeveralSections)
{
  HxSrVisMetafileContainer src, single;
  // Marker 20 occurs twice with another section between, so extracting it has to gather both, at x
  // = 1 and x = 3, and not stop at the first match.
  sections(src, {10, 20, 30, 20});
  selector.extract(&src, 20, &single);
  EXPECT_EQ(collect(single).xs, (std::vector<double>{1, 3}));

  HxSrVisMetafileContainer abx;
  sections(abx, {10, 77, 30});
  HxSrVisMetafileContainer first, second, rest;
  // The outputs run parallel to the wanted markers: the section marked 10 goes to first and the
  // one marked 30 to second. What matches neither, here marker 77 at x = 1, lands in rest.
  HxSrVisFlatMetafileContainer* outputs[] = {&first, &second};
  const uint64_t wanted[] = {10, 30};
  selector.extract(&abx, wanted, 2, outputs, &rest);
  EXPECT_EQ(collect(first).xs, (std::vector<double>{0}));
  EXPECT_EQ(collect(second).xs, (std::vector<double>{2}));
  EXPECT_EQ(collect(rest).xs, (std::vector<double>{1}));
}

// A source of one quad at x drawn as two indexed triangles, its last vertex used first.
void indexedQuad(HxSrVisMetafileContainer& c, double x)
{
  Writer w;
  w.beginWriting(&c, false);
  const HxGePoint3d p[] = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}, {x + 1, 1, 0}};
  // The first triangle starts at vertex 3, whose x is x + 1, and the second at vertex 2, whose x
  // is x. A collector therefore sees {x + 1, x}, which is why the test below sorts before
  // comparing.
  const int32_t indexes[] = {3, 1, 2, 2, 1, 0};
  auto* e = w.getPackEntry(2 | 0x20, nullptr, kWrCreateEntry);
  w.addVertexes(e, 4, p, nullptr, 0x20);
  w.addIndexes(e, 6, indexes, nullptr, true, 0, 0x20);
  w.releasePackEntry(e);
  w.completeWriting(false);
}

uint32_t vertexCount(const HxSrVisFlatMetafileContainer& c)
{
  // Vertex arrays count single coordinates, three for each vertex, hence the division. The sum
  // runs over all vertex arrays, so it holds however the vertices are spread over entries.
  uint32_t n = 0;
  for (const HxSrVisArrayWrapper& a : c.arrays())
    if (a.type() == HxSrVisArrayWrapper::kVertexes)
      n += a.count() / 3;
  return n;
}

// Sources joined share one indexed entry; each one extracted again takes its own four
// vertices only, however many the joined entry holds, and draws its own two triangles.
TEST_F(MetafileSelector, AnExtractedSectionKeepsOnlyTheVerticesItsIndexesUse)
{
  constexpr int kSources = 50;
  // The vector gets its full size at once and never grows. The addresses of its elements are used
  // as the join's sources and later as markers, and a reallocation would invalidate both.
  std::vector<HxSrVisMetafileContainer> sources(kSources);
  std::vector<const HxBaseMetafileContainer*> list;
  for (int i = 0; i < kSources; ++i) {
    indexedQuad(sources[i], 10.0 * i);
    list.push_back(&sources[i]);
  }
  HxSrVisMetafileContainer joined;
  selector.join(list.data(), kSources, &joined);
  // 50 sources of 4 vertices give 200. This is asserted first because the later check, that a part
  // holds only 4, says something only if the joined metafile really holds many more.
  ASSERT_EQ(vertexCount(joined), 4u * kSources);
  // The first, a middle and the last source are tried, so that offsets at both ends of the shared
  // arrays are covered. Source 17 was drawn at x = 170, so its part must give {170, 171}.
  for (const int i : {0, 17, kSources - 1}) {
    HxSrVisMetafileContainer part;
    // The sources were written without markers of their own, so after the join a source is found
    // under its address.
    selector.extract(&joined, reinterpret_cast<uintptr_t>(&sources[i]), &part);
    hxSrVisValidateMetafile(part, HxSrVisMetafileParser::kScheme0);
    EXPECT_EQ(vertexCount(part), 4u) << i;
    std::vector<double> xs = collect(part).xs;
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<double>{10.0 * i, 10.0 * i + 1})) << i;
  }
}

TEST_F(MetafileSelector, MarkerArraysCutADrawRecord)
{
  HxSrVisMetafileContainer src, out;
  Writer w;
  w.beginWriting(&src, false);
  // The entry asks for a marker array of its own, so that both markers can apply to ranges inside
  // one entry instead of splitting it into two.
  auto* e = w.getPackEntry(1 | 0x20000, nullptr, kWrCreateEntry);
  std::vector<HxGePoint3d> p;
  for (int i = 0; i < 10; ++i)
    p.push_back({double(i), 0, 0});
  // A marker set on the entry covers what is added after it: 5 covers vertices 0 to 3, and 6
  // covers vertices 4 to 9. The order of these four calls is what defines the ranges.
  w.setMetafileMarker(e, 5);
  w.addVertexes(e, 4, p.data(), nullptr, 0x20);
  w.setMetafileMarker(e, 6);
  w.addVertexes(e, 6, p.data() + 4, nullptr, 0x20);
  w.releasePackEntry(e);
  w.completeWriting(false);
  // The entry draws five lines, starting at x = 0, 2, 4, 6 and 8. Removing marker 6 has to shorten
  // the draw to the first two, not keep or drop the entry as a whole.
  const uint64_t drop[] = {6};
  selector.remove(&src, drop, 1, &out);
  EXPECT_EQ(collect(out).xs, (std::vector<double>{0, 2})); // two lines from vertices 0 to 3
}

TEST_F(MetafileSelector, ExplodePlaysNestedMetafilesInPlace)
{
  HxSrVisMetafileContainer nested, src, out;
  sections(nested, {1});
  Writer w;
  w.beginWriting(&src, false);
  HxGeMatrix3d shift = HxGeMatrix3d::kIdentity;
  // The last column holds the translation, so this moves x by 100.
  shift(0, 3) = 100;
  w.appendPushMatrix(1, &shift(0, 0));
  // The record refers to the container by address, so nested has to stay alive until the join
  // below has read it. Its place between the push and the pop puts it under the shift.
  w.appendMetafile(reinterpret_cast<uintptr_t>(&nested));
  w.appendPopMatrix();
  w.completeWriting(false);
  EXPECT_EQ(collect(src).nested.size(), 1u);

  HxSrVisMSExplodeFilter explode(HxSrVisMSExplodeFilter::kNestedMetafiles);
  // The filter stack is given the address of a local filter, so the filter is popped again before
  // it goes out of scope.
  selector.filters().push(&explode);
  const HxBaseMetafileContainer* sources[] = {&src};
  selector.join(sources, 1, &out);
  selector.filters().pop();
  // The output has neither a nested reference nor a matrix record left. The shift must therefore
  // already be in the vertices, and the triangle written at x = 0 is found at 100.
  const TriangleCollector t = collect(out);
  EXPECT_TRUE(t.nested.empty());
  EXPECT_EQ(t.xs, (std::vector<double>{100}));
  for (const std::string& r : describeRecords(out))
    EXPECT_EQ(r.find("Matrix"), std::string::npos) << r;
}

// An inner transform applies inside the outer one, as the player draws it: a triangle at
// x = 1 scaled by 2 inside a shift by 100 starts at 102. A text under the shift places its
// glyphs (triangles at x = 0, advance 10) once, not twice.
TEST_F(MetafileSelector, ExplodedTransformsNestAsThePlayerDrawsThem)
{
  HxGeMatrix3d shift = HxGeMatrix3d::translation(HxGeVector3d(100, 0, 0));
  HxGeMatrix3d twice = HxGeMatrix3d::scaling(2);
  HxGeMatrix3d textMatrix = HxGeMatrix3d::kIdentity;
  HxSrVisMetafileContainer inner, glyph;
  {
    // One writer makes both containers in turn: it can begin the next one as soon as the previous
    // is completed.
    Writer w;
    w.beginWriting(&inner, false);
    w.appendPushMatrix(1, &twice(0, 0));
    triangleAt(w, 1);
    w.appendPopMatrix();
    w.completeWriting(false);
    w.beginWriting(&glyph, false);
    triangleAt(w, 0);
    w.completeWriting(false);
  }
  struct Row
  {
    const char* what;
    bool text;
    std::vector<double> xs;
  };
  // For the nested metafile, scaling comes first: 1 * 2 + 100 = 102, whereas the wrong order would
  // give (1 + 100) * 2 = 202. For the text, the glyphs start at 100 and at 100 + 10 = 110. A shift
  // applied twice would put them at 200 and 210.
  const Row rows[] = {{"nested metafile", false, {102}}, {"text", true, {100, 110}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    HxSrVisMetafileContainer src, out;
    Writer w;
    w.beginWriting(&src, false);
    w.appendPushMatrix(1, &shift(0, 0));
    if (row.text) {
      // Both letters use the same glyph container, so only the advance along the direction, here
      // the x axis, tells them apart.
      const uint64_t glyphs[] = {reinterpret_cast<uintptr_t>(&glyph), reinterpret_cast<uintptr_t>(&glyph)};
      const double advances[] = {10, 10};
      const double direction[] = {1, 0, 0};
      w.appendTtfText(&textMatrix(0, 0), direction, 2, glyphs, advances);
    } else {
      w.appendMetafile(reinterpret_cast<uintptr_t>(&inner));
    }
    w.appendPopMatrix();
    w.completeWriting(false);
    HxSrVisMSExplodeFilter explode(HxSrVisMSExplodeFilter::kNestedMetafiles | HxSrVisMSExplodeFilter::kTexts);
    selector.filters().push(&explode);
    const HxBaseMetafileContainer* sources[] = {&src};
    selector.join(sources, 1, &out);
    selector.filters().pop();
    EXPECT_EQ(collect(out).xs, row.xs);
  }
}

// A source that plays itself: exploding it copies its triangle to a depth and then stops,
// instead of recursing until the stack runs out.
TEST_F(MetafileSelector, ExplodingACycleOfNestedMetafilesStops)
{
  HxSrVisMetafileContainer src, out;
  Writer w;
  w.beginWriting(&src, false);
  triangleAt(w, 0);
  // The source is still being written at this point. That is fine because only its address is
  // recorded, and the join follows it once the source is complete.
  w.appendMetafile(reinterpret_cast<uintptr_t>(&src));
  w.completeWriting(false);
  HxSrVisMSExplodeFilter explode(HxSrVisMSExplodeFilter::kNestedMetafiles);
  selector.filters().push(&explode);
  const HxBaseMetafileContainer* sources[] = {&src};
  selector.join(sources, 1, &out);
  selector.filters().pop();
  const TriangleCollector t = collect(out);
  // At the depth limit the reference is dropped and not written out, otherwise the result would
  // still lead back into the cycle.
  EXPECT_TRUE(t.nested.empty());
  EXPECT_EQ(t.xs.size(), 65u) << "the source and 64 nested copies";
}

TEST_F(MetafileSelector, StripsBecomeListsWithOneDepthPerVertex)
{
  struct Row
  {
    uint32_t limit;
    uint32_t vertices;
    bool depthArray;
  };
  // The strip has five vertices and four segments. With limit 100 it becomes a list of 4 * 2 = 8
  // vertices. With limit 5 it has as many vertices as the limit and stays a strip of 5.
  const Row rows[] = {{100, 8, true}, {5, 5, true}};
  for (const Row& r : rows) {
    HxSrVisMetafileContainer src, out;
    Writer w;
    w.beginWriting(&src, false);
    const HxGePoint3d p[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    auto* e = w.getPackEntry(9, nullptr, kWrCreateEntry);
    w.addVertexes(e, 5, p, nullptr, 0x20);
    w.releasePackEntry(e);
    w.completeWriting(false);

    HxSrVisMSStripsConvertionFilter strips;
    strips.enable(kPrimLineStrip, r.limit);
    // A single depth is given for the whole source, so the filter has to repeat it for every
    // vertex that is written.
    const double depths[] = {0.25};
    HxSrVisMSDepthFilter depth(depths);
    // The strips filter goes in first, so that the depth filter fills as many values as the
    // converted list has vertices. Filling by the strip's own count would give 5 depths for 8
    // vertices.
    selector.filters().push(&strips);
    selector.filters().push(&depth);
    const HxBaseMetafileContainer* sources[] = {&src};
    selector.join(sources, 1, &out);
    selector.filters().pop();
    selector.filters().pop();
    EXPECT_EQ(selector.filters().rewriteOptions() & 1, 1u); // popping keeps the option
    hxSrVisValidateMetafile(out, HxSrVisMetafileParser::kScheme0);
    uint32_t vertices = 0, depthCount = 0;
    for (uint32_t i = 0; i < out.numArrays(); ++i) {
      if (out.array(i).type() == HxSrVisArrayWrapper::kVertexes)
        vertices += out.array(i).count() / 3;
      if (out.array(i).type() == HxSrVisArrayWrapper::kDepths)
        depthCount += out.array(i).count();
    }
    EXPECT_EQ(vertices, r.vertices) << r.limit;
    EXPECT_EQ(depthCount, r.vertices) << r.limit;
    EXPECT_EQ(collect(out).xs.size(), 4u); // the same four segments either way
  }
}

TEST_F(MetafileSelector, TransformColourAndExtentsFilters)
{
  HxSrVisMetafileContainer src, out;
  Writer w;
  w.beginWriting(&src, false);
  w.setColor(nullptr, {9, 8, 7, 255});
  triangleAt(w, 1);
  w.completeWriting(false);

  HxSrVisMSTransformFilter transform;
  HxGeMatrix3d scale = HxGeMatrix3d::kIdentity;
  scale(0, 0) = scale(1, 1) = scale(2, 2) = 2;
  transform.setMatrix(scale);
  HxSrVisMSColorOnVerticesFilter colour;
  // The colour moves into the vertices, so the colour record is skipped. The last loop of the main
  // part checks that no record starting with "Color" is left.
  colour.skipper.skipPropertyState(HxSrVisWrTouchFlags::kColor);
  colour.skipper.skipShadingState(0);
  HxSrVisMSExtentsFilter extents;
  // The box has to start out empty, so that only the points of this join count.
  extents.resetExtents();
  // The order matters: extents comes after transform and so measures the scaled triangle. Its x
  // runs from 1 * 2 = 2 to 2 * 2 = 4, and its y up to 1 * 2 = 2.
  selector.filters().push(&transform);
  selector.filters().push(&colour);
  selector.filters().push(&extents);
  const HxBaseMetafileContainer* sources[] = {&src};
  selector.join(sources, 1, &out);
  // pop answers false once the stack is empty, so this removes all three filters. The filters
  // themselves live on, and extents can still be asked for its result.
  while (selector.filters().pop()) {}
  EXPECT_EQ(extents.extents().minPoint().x, 2.0);
  EXPECT_EQ(extents.extents().maxPoint().x, 4.0);
  EXPECT_EQ(extents.extents().maxPoint().y, 2.0);
  EXPECT_EQ(collect(out).xs, (std::vector<double>{2}));
  // Without this flag, the check inside the loop would pass unnoticed if no colour array had been
  // written at all.
  bool colours = false;
  for (uint32_t i = 0; i < out.numArrays(); ++i)
    if (out.array(i).type() == HxSrVisArrayWrapper::kColors) {
      colours = true;
      EXPECT_FLOAT_EQ(out.array(i).dataAs<float>()[0], 9 / 255.0f);
    }
  EXPECT_TRUE(colours);
  for (const std::string& r : describeRecords(out))
    EXPECT_EQ(r.rfind("Color", 0), std::string::npos) << r;

  float normal[3] = {0, 0, 1}, moved[3];
  HxSrVisMSTransformFilter::intXformNormal(scale, normal, moved, 3);
  EXPECT_FLOAT_EQ(moved[2], 1.0f); // normals keep their length
}

TEST_F(MetafileSelector, FilterHelpersFollowTheFillAlgorithm)
{
  HxSrVisMSStripsConvertionFilter strips;
  HxSrVisMSDepthFilter depth(nullptr);
  // Outside a filter stack there is no algorithm to follow, so the count comes back unchanged.
  EXPECT_EQ(depth.calcCountByInsAlgo(10), 10u);
  EXPECT_EQ(depth.getFillAlgo(), 0x40u);
  selector.filters().push(&strips);
  selector.filters().push(&depth);
  struct Row
  {
    uint32_t algo;
    uint32_t count;
    uint32_t fill;
  };
  // The low bits are the pack code. Ten vertices of a line strip (9) have 9 segments, so 18 list
  // vertices; a loop (17) has 10, so 20. Triangle strips (10) and fans (18) have 8 triangles, so
  // 24. With no such code the count stays 10. In each fill value 0x40 takes the place of 0x20:
  // 0x29 becomes 0x49.
  const Row rows[] = {{0x29, 18, 0x49}, {0x31, 20, 0x51}, {0x2A, 24, 0x4A}, {0x32, 24, 0x52}, {0x20, 10, 0x40}};
  for (const Row& r : rows) {
    // The filters on the stack read this shared context, so a change shows in depth at once,
    // without pushing it again.
    selector.filters().context().fillAlgo = r.algo;
    EXPECT_EQ(depth.calcCountByInsAlgo(10), r.count) << r.algo;
    EXPECT_EQ(depth.getFillAlgo(), r.fill) << r.algo;
  }
  selector.filters().pop();
  selector.filters().pop();
}

} // namespace

namespace {

TEST(MetafileTraitsGrabber, ReportsInputAndOutputTraitsAndCountsPrimitives)
{
  HxSrVisMetafileWritersPool pool(nullptr, 2);
  HxSrVisWrDataPackSettings settings;
  HxSrVisMetafileTraitsGrabber grabber(pool, settings);
  // A null source gives a null writer, so there is nothing to hand back to the pool in that case.
  EXPECT_EQ(grabber.grab(nullptr), nullptr);

  HxSrVisMetafileContainer src;
  Writer w;
  w.beginWriting(&src, false);
  w.setColor(nullptr, {1, 2, 3, 255});
  triangleAt(w, 0);
  // The program is set only after the first triangle. It must therefore be missing from the traits
  // the stream starts with and present in those it ends with, while the colour, set before any
  // drawing, belongs to the start.
  w.setProgram(nullptr, 7);
  triangleAt(w, 5);
  w.completeWriting(true); // the stream ends with the program still set

  Writer* writer = grabber.grab(&src);
  ASSERT_NE(writer, nullptr);
  const HxSrVisWrPackager& p = writer->packager();
  // front and back are undefined on an empty container, so both branches are asserted before the
  // references below are taken.
  ASSERT_FALSE(p.storedBranch.empty());
  ASSERT_FALSE(p.currentBranch.empty());
  const HxSrVisWrTraitsState& in = p.storedBranch.front().state;
  const HxSrVisWrTraitsState& out = p.currentBranch.back().state;
  EXPECT_TRUE(in.holds(HxSrVisWrTouchFlags::kColor));
  EXPECT_FALSE(in.holds(HxSrVisWrTouchFlags::kProgram));
  EXPECT_TRUE(out.holds(HxSrVisWrTouchFlags::kProgram));
  EXPECT_EQ(out.program, 7u);
  // One triangle was drawn on each side of the change of program, and the count covers both.
  EXPECT_EQ(grabber.statistics[kPrimTriangles], 2u);
  EXPECT_TRUE(writer->flags() & Writer::kNoContainer);
  EXPECT_FALSE(writer->flags() & Writer::kKeepSnapshots); // settings put back
  // The writer came from the pool and goes back to it. The references p, in and out point into the
  // writer, so they must not be used after this.
  pool.give(writer);
}

} // namespace
