// The generic playback, and the round trip writer -> filer -> loader -> playback.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "MetafileTestUtil.h"
#include "format/HxSrVisMetafileComparator.h"
#include "gs/HxGsFiler.h"
#include "persistence/HxSrVisMetafilePersistence.h"
#include "playback/HxSrVisMetafilePlayback.h"
#include "playback/HxSrVisTtfFontsCacheClient.h"
#include "writer/HxSrVisMetafileWriter.h"

namespace {

using Lines = std::vector<std::string>;

// Default stream formatting prints whole coordinates without decimals, so the expected strings
// read "(1,0,0)". The push lines go through std::to_string instead and carry six decimals, as in
// "push 2.500000".
std::string pt(const HxGePoint3d& p)
{
  std::ostringstream s;
  s << "(" << p.x << "," << p.y << "," << p.z << ")";
  return s.str();
}

// A recording target: one line per callback.
class Recorder : public HxSrVisMetafilePlaybackCallback
{
public:
  Lines calls;
  // Stays null unless a test sets it, and playing a text record without a fonts cache makes play
  // return false.
  HxSrVisTtfFontsCacheClient* fonts = nullptr;

  bool metafilePlayMetafile(uint64_t id) override { return note("metafile " + std::to_string(id)); }
  // Only the x translation of the matrix is recorded, so two transforms that differ elsewhere give
  // the same line.
  void metafilePushTransform(const HxGeMatrix3d& m) override { note("push " + std::to_string(m(0, 3))); }
  void metafilePopTransform() override { note("pop"); }
  HxSrVisTtfFontsCacheClient* metafileTtfFontsCache() override { return fonts; }
  void metafileProcessUserEntry(uint32_t size, const uint8_t* bytes) override
  {
    // Records the size and the last byte, so {4, 5, 6} becomes "user 3 6". With a size of 0 there
    // is no last byte, and the test on size keeps bytes[size - 1] from being read.
    note("user " + std::to_string(size) + (size ? " " + std::to_string(bytes[size - 1]) : ""));
  }
  bool metafileSelectMarker(uint64_t marker, const HxBaseMetafileContainer*) override
  {
    return note("marker " + std::to_string(marker));
  }
  bool metafilePointProc(const HxGePoint3d* p) override { return note("point " + pt(p[0])); }
  bool metafileLineProc(const HxGePoint3d* p) override { return note("line " + pt(p[0]) + pt(p[1])); }
  bool metafileTriangleProc(const HxGePoint3d* p) override
  {
    // The pointer leads to three consecutive points, where the line callback gets two and the
    // point callback one.
    return note("triangle " + pt(p[0]) + pt(p[1]) + pt(p[2]));
  }

private:
  // Returns true so that the bool callbacks can pass the result straight on, while the void ones
  // drop it.
  bool note(std::string s)
  {
    calls.push_back(std::move(s));
    return true;
  }
};

// Plays the container through a playback and a recorder made for this call, so no option, marker
// set or recorded line carries over from an earlier play. A failed play is reported without
// stopping the test, and the lines recorded until then are still returned.
Lines play(const HxBaseMetafileContainer& c, bool selection = true, HxSrVisTtfFontsCacheClient* fonts = nullptr,
           uint32_t options = 0)
{
  Recorder r;
  r.fonts = fonts;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&r);
  playback.setOptions(options);
  EXPECT_TRUE(playback.play(&c, selection, false));
  return r.calls;
}

// Writes a metafile exercising packages, markers, strips, lines, points and objects.
void writeSample(HxSrVisMetafileWriter& w, HxSrVisMetafileContainer& c)
{
  // The writer is bound to the container here and must reach completeWriting before the container
  // is played or compared.
  w.beginWriting(&c, false);
  const HxGePoint3d quad[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  auto* fan = w.getPackEntry(2 | 0x10000, nullptr, kWrCreateEntry);
  w.setSelectionMarker(fan, 7);
  // Four fan vertexes become two triangles, (0,1,2) and (0,2,3), both under marker 7.
  w.addVertexes(fan, 4, quad, nullptr, 0x20 | 18); // a fan converted into triangles
  w.setSelectionMarker(fan, 8);
  // Three vertexes give one more triangle in the same entry. The marker changed in between, so it
  // must come out under 8.
  w.addVertexes(fan, 3, quad, nullptr, 0x20);
  w.releasePackEntry(fan);
  auto* lines = w.getPackEntry(9, nullptr, kWrCreateEntry);
  // Three vertexes without indexes play as a strip of two lines, 0-1 and 1-2.
  w.addVertexes(lines, 3, quad, nullptr, 0x20);
  w.releasePackEntry(lines);
  auto* indexed = w.getPackEntry(1 | 0x20, nullptr, kWrCreateEntry);
  const int32_t loop[] = {0, 1, 2, 3};
  w.addVertexes(indexed, 4, quad, nullptr, 0x20);
  // Four indexes give four pairs: 0-1, 1-2, 2-3 and the closing 3-0. The entry is requested last,
  // yet its lines are the first ones played.
  w.addIndexes(indexed, 4, loop, nullptr, true, 0, 0x20 | 17); // a loop as line pairs
  w.releasePackEntry(indexed);
  const uint8_t user[] = {4, 5, 6};
  w.appendUserEntry(user, 3);
  HxGeMatrix3d m = HxGeMatrix3d::kIdentity;
  // The value lands in the one matrix element that the recorder prints.
  m(0, 3) = 2.5;
  w.appendPushMatrix(1, &m(0, 0));
  w.appendPoint({9, 9, 9});
  // Balances the push, with a single point drawn between the two.
  w.appendPopMatrix();
  w.appendMetafile(40);
  w.completeWriting(false);
}

TEST(MetafilePlayback, HandsGeometryMarkersAndObjectsToTheCallback)
{
  HxSrVisMetafileWriter writer;
  HxSrVisMetafileContainer c;
  writeSample(writer, c);
  const Lines calls = play(c);
  // Writing order by priority: the indexed loop, then the triangles with their markers,
  // then the strip.
  const Lines expected = {"line (0,0,0)(1,0,0)",
                          "line (1,0,0)(1,1,0)",
                          "line (1,1,0)(0,1,0)",
                          "line (0,1,0)(0,0,0)",
                          "marker 7",
                          "triangle (0,0,0)(1,0,0)(1,1,0)",
                          "triangle (0,0,0)(1,1,0)(0,1,0)",
                          "marker 8",
                          "triangle (0,0,0)(1,0,0)(1,1,0)",
                          "marker 0", // the stream returns to the default marker after the marked triangles
                          "line (0,0,0)(1,0,0)",
                          "line (1,0,0)(1,1,0)",
                          "user 3 6",
                          "push 2.500000",
                          "point (9,9,9)",
                          "pop",
                          "metafile 40"};
  // Whole lists are compared, so a missing, additional or reordered callback fails the test.
  EXPECT_EQ(calls, expected);
  // Without the selection flag no marker reaches the callback.
  for (const std::string& call : play(c, false))
    EXPECT_EQ(call.rfind("marker", 0), std::string::npos);
}

TEST(MetafilePlayback, RoundTripThroughTheFilerGivesTheSameRecords)
{
  struct Row
  {
    uint16_t flags;
  };
  // The same sample is written with the default flags, with double precision, and with float
  // arrays, short indexes and aligned records together, since the record layout that is saved
  // depends on the writer's flags.
  const Row rows[] = {{0},
                      {HxSrVisMetafileWriter::kDoublePrecision},
                      {HxSrVisMetafileWriter::kFloatArrays | HxSrVisMetafileWriter::kShortIndexes |
                       HxSrVisMetafileWriter::kAlignRecords}};
  for (const Row& r : rows) {
    HxSrVisMetafileWriter writer;
    writer.setFlags(r.flags);
    HxSrVisMetafileContainer original;
    writeSample(writer, original);
    HxGsFiler filer;
    hxSrVisSaveMetafileData(filer, original);
    HxGsFiler reader;
    // A second filer over the saved bytes reads them from the start, independently of where the
    // first one stopped writing.
    reader.setBuffer(filer.buffer());
    // Starts empty. The load has to put a container into it, or the dereference below has nothing
    // to refer to.
    HxSmartPtr<HxSrVisMetafileContainer> holder;
    hxSrVisLoadMetafileData(reader, holder, nullptr);
    const HxSrVisMetafileContainer& loaded = *holder;
    HxSrVisMetafileComparator cmp;
    // Three views of the result are checked: the comparator, the text of the records, and the
    // callbacks that a play makes. On a failure the writer flags tell which row it was.
    EXPECT_TRUE(cmp.compare(original, loaded, HxSrVisMetafileParser::kScheme0)) << r.flags;
    EXPECT_EQ(describeRecords(loaded), describeRecords(original)) << r.flags;
    EXPECT_EQ(play(loaded), play(original)) << r.flags;
  }
}

// Two segments of one pack entry carry the metafile markers 5 and 6. With only 6 in the playback's
// set, the second segment alone is drawn.
TEST(MetafilePlayback, MetafileMarkerSetSelectsGeometry)
{
  HxSrVisMetafileWriter writer;
  HxSrVisMetafileContainer c;
  writer.beginWriting(&c, false);
  const HxGePoint3d seg[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  auto* e = writer.getPackEntry(1 | 0x20000, nullptr, kWrCreateEntry);
  writer.setMetafileMarker(e, 5);
  writer.addVertexes(e, 2, seg, nullptr, 0x20);
  writer.setMetafileMarker(e, 6);
  // Offset by two points, so this segment runs from (2,0,0) to (3,0,0) and can't be mistaken for
  // the first.
  writer.addVertexes(e, 2, seg + 2, nullptr, 0x20);
  writer.releasePackEntry(e);
  writer.completeWriting(false);
  Recorder r;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&r);
  playback.metafileMarkers().insert(6);
  // The selection argument is false, so this filter works without selection markers being played.
  EXPECT_TRUE(playback.play(&c, false, false));
  EXPECT_EQ(r.calls, (Lines{"line (2,0,0)(3,0,0)"}));
  EXPECT_EQ(play(c).size(), 2u); // an empty set lets everything through
}

// A writer given up half-way, as a union's is when its task stops, is written with next: the
// metafile markers of the write given up must not mark the next one's geometry.
TEST(MetafilePlayback, AWriteGivenUpLeavesNoMarkersToTheNext)
{
  HxSrVisMetafileWriter writer;
  const HxGePoint3d seg[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  // Leaves the write open on purpose: the caller decides whether it is abandoned or completed. The
  // writer is captured by reference, so both calls go through the same one.
  auto write = [&](HxSrVisMetafileContainer& c, uint64_t first, uint64_t second) {
    writer.beginWriting(&c, false);
    auto* e = writer.getPackEntry(1 | 0x20000, nullptr, kWrCreateEntry);
    writer.setMetafileMarker(e, first);
    writer.addVertexes(e, 2, seg, nullptr, 0x20);
    writer.setMetafileMarker(e, second);
    writer.addVertexes(e, 2, seg + 2, nullptr, 0x20);
    writer.releasePackEntry(e);
  };
  HxSrVisMetafileContainer givenUp, next;
  write(givenUp, 5, 6);
  // Ends the first write without completing it. Markers 5 and 6 have to go with it, because the
  // next write starts on the same writer.
  writer.abandonWriting();
  write(next, 7, 8);
  writer.completeWriting(false);
  // The pair type is written out for the first element because a braced element alone gives the
  // compiler no type to deduce. Markers 7 and 8 are tried one at a time, and each must bring back
  // just its own segment.
  for (const auto& [marker, line] :
       {std::pair<uint64_t, const char*>{7, "line (0,0,0)(1,0,0)"}, {8, "line (2,0,0)(3,0,0)"}}) {
    SCOPED_TRACE(marker);
    Recorder r;
    HxSrVisMetafilePlayback playback;
    playback.setCallback(&r);
    playback.metafileMarkers().insert(marker);
    EXPECT_TRUE(playback.play(&next, false, false));
    EXPECT_EQ(r.calls, (Lines{line}));
  }
}

class OneFont : public HxSrVisTtfFontsCacheClient
{
public:
  // Hands itself out as the font handle for key 1 and null for other keys. The text record below
  // stores 1 as its first key.
  void* getFontCache(uint64_t key1, uint64_t) override { return key1 == 1 ? this : nullptr; }
  // Gives each character the same advance of 2 and an id of 1000 plus its code, so 'a' (97)
  // becomes metafile 1097 and 'b' becomes 1098.
  uint64_t getCharMetafile(void*, uint32_t code, double& advance) override
  {
    advance = 2.0;
    return 1000 + code;
  }
};

TEST(MetafilePlayback, TextExpandsIntoGlyphMetafiles)
{
  HxSrVisFlatMetafileContainer c;
  {
    StreamBuilder b(c);
    b.type(kMrTtfText).put<uint64_t>(1).put<uint64_t>(0);
    HxGeMatrix3d m = HxGeMatrix3d::kIdentity;
    // After the matrix come three doubles, the character count and the codes. The first glyph is
    // pushed at 0 and the second at 2, which is the first one's advance.
    b.put(m).put(1.0).put(0.0).put(0.0).put<uint32_t>(2).put<uint32_t>('a').put<uint32_t>('b');
  }
  OneFont fonts;
  EXPECT_EQ(play(c, false, &fonts),
            (Lines{"push 0.000000", "metafile 1097", "pop", "push 2.000000", "metafile 1098", "pop"}));
  Recorder r;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&r);
  EXPECT_FALSE(playback.play(&c, false, false)); // no fonts cache stops the play
  // A null container is answered with false, not with an exception.
  EXPECT_FALSE(playback.play(nullptr, false, false));
}

TEST(MetafilePlayback, RefusesDrawsOutsideTheArrays)
{
  HxSrVisFlatMetafileContainer c;
  const float v[] = {0, 0, 0, 1, 1, 1};
  c.appendArray();
  // Six floats make two vertexes, numbered 0 and 1.
  c.array(0).setArray(HxSrVisArrayWrapper::kVertexes, v, 6, HxSrVisArrayWrapper::kDs32);
  {
    StreamBuilder b(c);
    b.type(kMrEnableArray).put<uint8_t>(0).put<uint32_t>(0);
    // Starts at vertex 1 and takes two, so it asks for vertex 2, one past the end of the array.
    b.type(kMrDrawArrays).put<uint8_t>(kPrimLines).put<int32_t>(1).put<int32_t>(2);
  }
  Recorder r;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&r);
  // The draw must end in a thrown error, not in a result of false or a read beyond the array.
  EXPECT_NE(thrownCode([&] { playback.play(&c, false, false); }), -1);
}

// A callback that plays each nested metafile through the same playback, as the scene graph's
// calculators do, over a metafile that names itself: the plays stop at a depth instead of
// recursing until the stack runs out.
TEST(MetafilePlayback, NestedPlaysOfACycleStopAtADepth)
{
  struct Nesting : Recorder
  {
    HxSrVisMetafilePlayback playback;
    // The id is the address of a container. The call is recorded first and the container then
    // played through the same playback object, which is how that object can count the depth.
    bool metafilePlayMetafile(uint64_t id) override
    {
      Recorder::metafilePlayMetafile(id);
      return playback.play(reinterpret_cast<const HxBaseMetafileContainer*>(uintptr_t(id)), false, false);
    }
  } nesting;
  HxSrVisMetafileContainer c;
  HxSrVisMetafileWriter w;
  w.beginWriting(&c, false);
  w.appendPoint({1, 2, 3});
  // The container names itself, after the point. Every play that gets started therefore records
  // one point before it nests further.
  w.appendMetafile(reinterpret_cast<uintptr_t>(&c));
  w.completeWriting(false);
  nesting.playback.setCallback(&nesting);
  // Running into the depth limit does not make the outermost play fail.
  EXPECT_TRUE(nesting.playback.play(&c, false, false));
  // One outer play and 64 nested ones give 65 points, so a changed depth limit changes this
  // number.
  EXPECT_EQ(std::count(nesting.calls.begin(), nesting.calls.end(), "point (1,2,3)"), 65)
      << "the outer play and 64 nested ones";
}

} // namespace
