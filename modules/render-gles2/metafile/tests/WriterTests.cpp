// The metafile writer: packages, trait records, subdivision and markers.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "MetafileTestUtil.h"
#include "format/HxSrVisMetafileValidator.h"
#include "format/SrVisError.h"
#include "gi/HxCmEntityColor.h"
#include "gi/HxCmTransparency.h"
#include "writer/HxSrVisDelayedMappingEntry.h"
#include "writer/HxSrVisMetafileWriter.h"

namespace {

using Writer = HxSrVisMetafileWriter;
using Lines = std::vector<std::string>;
// As a mode argument of the add and reset calls, this bit asks for values to be read from the
// source; with mode 0 nothing is read and an add call merely lengthens the array. The same number
// OR'ed into the flags of getPackEntry means something else: there it goes with entries that are
// given indexes.
constexpr uint32_t kValues = 0x20;
// These are the writer's own primitive codes, not the modes seen in draw records: kTriangles 2
// comes out as DrawArrays 4, kLineStrip 9 as DrawArrays 3, while kLines is 1 in both.
constexpr uint32_t kTriangles = 2, kLines = 1, kLineStrip = 9, kPoints = 3;

// Gives vertices that can be recognised by position: x is the index, so a test can tell from a
// stored coordinate which source vertex landed there. Vertex 8, for example, is (8, 1, z).
std::vector<HxGePoint3d> points(uint32_t n, double z = 0)
{
  std::vector<HxGePoint3d> p(n);
  for (uint32_t i = 0; i < n; ++i)
    p[i] = {double(i), double(i % 7), z};
  return p;
}

// The tests reuse one writer and one container, some of them for several sessions. Each
// beginWriting starts over, so records and entries of the session before do not show up in the
// next expectation.
struct MetafileWriter : ::testing::Test
{
  Writer writer;
  HxSrVisFlatMetafileContainer container;

  // Runs the whole life of an entry: obtain, fill, release. The pointer is returned after the
  // release, so the caller may look at the entry but no longer holds a use of it.
  Writer::Entry* add(uint32_t packFlags, uint32_t n, HxSrVisWrPackEntryAccessType access = kWrFindOrCreateEntry,
                     double z = 0)
  {
    // Depending on access, this may return an entry that already holds vertices; addVertexes then
    // appends to it. Each successful call counts one use, which the release below gives back.
    Writer::Entry* e = writer.getPackEntry(packFlags, nullptr, access);
    const auto p = points(n, z);
    writer.addVertexes(e, n, p.data(), nullptr, kValues);
    writer.releasePackEntry(e);
    return e;
  }
  // Ends the session and turns the stream into one string per record. Validation comes in between,
  // so a malformed stream is reported even where a test compares little of the text.
  Lines finish()
  {
    // Has to come first: entries stay gathered in memory until something flushes them, so the
    // container is not complete before this call. Completion also appends the records that return
    // changed traits to their defaults.
    writer.completeWriting(false);
    hxSrVisValidateMetafile(container, HxSrVisMetafileParser::kScheme0);
    return describeRecords(container);
  }
};

TEST_F(MetafileWriter, ConsecutiveCompatibleEntriesShareOnePackage)
{
  writer.beginWriting(&container, false);
  add(kTriangles, 3);
  // kWrCreateEntry forces a second entry although the first would match, which is why two draw
  // records are expected. With the find-or-create access both batches could have gathered in one
  // entry.
  add(kTriangles, 6, kWrCreateEntry);
  // A DrawArrays record reads mode, first vertex, vertex count. The second entry starts at 3
  // because its vertices were appended behind the first three in the shared array.
  EXPECT_EQ(finish(), (Lines{"EnableArray 0 0", "DrawArrays 4 0 3", "DrawArrays 4 3 6", "DisableArray 0"}));
  ASSERT_EQ(container.numArrays(), 1u);
  // An array counts scalars, not vertices: (3 + 6) vertices of three coordinates give 27. Tests
  // that want vertices divide by 3.
  EXPECT_EQ(container.array(0).count(), 27u);
  EXPECT_EQ(container.array(0).dataSize(), HxSrVisArrayWrapper::kDs32);
}

TEST_F(MetafileWriter, LoneLinesAndPointsBecomeSingleRecords)
{
  writer.beginWriting(&container, false);
  // Two vertices make a single line, so the coordinates travel inside the record, (0, 0, 0) to (1,
  // 1, 0), and no vertex array is created or enabled.
  add(kLines, 2);
  EXPECT_EQ(finish(), (Lines{"VLine 0 0 0 1 1 0"}));
  // Flags are changed between sessions here, and the next session picks them up: the same kind of
  // inline record now comes out in its double form, DPoint.
  writer.setFlags(Writer::kDoublePrecision);
  writer.beginWriting(&container, false);
  add(kPoints, 1);
  EXPECT_EQ(finish(), (Lines{"DPoint 0 0 0"}));
}

// Separate strips must not be joined by a stray segment, so every addVertexes call on a strip
// entry starts a run of its own. Runs of 3, 4 and 2 vertices start at 0, 3 and 7 in one array of
// nine.
TEST_F(MetafileWriter, StripsWrittenInBatchesDrawOneRunEach)
{
  writer.beginWriting(&container, false);
  Writer::Entry* e = writer.getPackEntry(kLineStrip, nullptr, kWrFindOrCreateEntry);
  const auto p = points(9);
  writer.addVertexes(e, 3, p.data(), nullptr, kValues);
  writer.addVertexes(e, 4, p.data(), nullptr, kValues);
  writer.addVertexes(e, 2, p.data(), nullptr, kValues);
  writer.releasePackEntry(e);
  EXPECT_EQ(finish(),
            (Lines{"EnableArray 0 0", "DrawArrays 3 0 3", "DrawArrays 3 3 4", "DrawArrays 3 7 2", "DisableArray 0"}));
}

// Follows traits from the setters to the stream. An entry's traits are compared with what the
// stream already holds and the differences alone are written, so the second entry costs one Color
// record.
TEST_F(MetafileWriter, TraitsAreWrittenAsDifferencesAndReturnToDefaults)
{
  writer.beginWriting(&container, false);
  Writer::Entry* a = writer.getPackEntry(kLines, nullptr, kWrCreateEntry);
  writer.setColor(a, {255, 0, 0, 255});
  // A null entry addresses the writer's current traits instead of one entry's. Entry a already
  // exists at this point and still draws with this attribute and the program set next.
  writer.enableAttribute(nullptr, kAttrNoDepthTest);
  writer.setProgram(nullptr, 7);
  const auto p = points(4);
  writer.addVertexes(a, 4, p.data(), nullptr, kValues);
  writer.releasePackEntry(a);
  Writer::Entry* b = writer.getPackEntry(kLines, nullptr, kWrCreateEntry);
  writer.setColor(b, {0, 0, 255, 255});
  writer.addVertexes(b, 4, p.data(), nullptr, kValues);
  writer.releasePackEntry(b);
  // The closing records undo what was changed: the attribute is disabled and the program goes back
  // to its default, all 64 bits set, printed as 18446744073709551615. Colour has no default in
  // force, so no record resets it.
  EXPECT_EQ(finish(), (Lines{"EnableOpt 0", "Color 255 0 0 255", "Program 7", "EnableArray 0 0", "DrawArrays 1 0 4",
                             "Color 0 0 255 255", "DrawArrays 1 4 4", "DisableArray 0", "DisableOpt 0",
                             "Program 18446744073709551615"}));
}

// Works below the entry level: setTrait compares a value with a given state, writes a record and
// updates the state. Two changes in a row of the same trait share one record, as nothing was drawn
// with the first value.
TEST_F(MetafileWriter, TraitRecordsMergeOnlyWhenNothingCameBetween)
{
  writer.beginWriting(&container, false);
  HxSrVisWrTraitsState stream;
  HxSrVisWrTraitValue one, zero, red, blue;
  one.bits = 1;
  // The colour is packed with red in the lowest byte and alpha in the highest, so 0xFF0000FF is
  // opaque red and 0xFFFF0000 below is opaque blue, expected as Color 0 0 255 255.
  red.bits = 0xFF0000FF;
  blue.bits = 0xFFFF0000;
  writer.setTrait(stream, HxSrVisWrTouchFlags::kCullFace, one, {nullptr, 2});
  writer.setTrait(stream, HxSrVisWrTouchFlags::kCullFace, zero, {nullptr, 2});
  // Zero is the default for face culling, so setting it ends the holding. The record is still
  // needed, because the stream had been given the value 1.
  EXPECT_FALSE(stream.holds(HxSrVisWrTouchFlags::kCullFace));
  writer.setTrait(stream, HxSrVisWrTouchFlags::kColor, red, {nullptr, 2});
  writer.setTrait(stream, HxSrVisWrTouchFlags::kColor, blue, {nullptr, 2});
  writer.setTrait(stream, HxSrVisWrTouchFlags::kColor, blue, {nullptr, 2}); // held already
  writer.setFlags(writer.flags() | Writer::kKeepTraits);
  // An object record is needed for the trait records to survive: a container with nothing but
  // traits is emptied on completion.
  writer.appendMetafile(99);
  EXPECT_EQ(finish(), (Lines{"CullFace 0", "Color 0 0 255 255", "Metafile 99"}));
}

TEST_F(MetafileWriter, AlignedRecordsArePadded)
{
  writer.setFlags(Writer::kAlignRecords);
  writer.beginWriting(&container, false);
  // The colour record fills bytes 0 to 4. The metafile id takes eight bytes and must start at a
  // multiple of 8, so its type byte goes to 7, bytes 5 and 6 become Empty records, and the id ends
  // the stream at 16.
  writer.setColor(nullptr, {1, 2, 3, 4}); // five bytes: the metafile record needs padding
  writer.appendMetafile(5);
  writer.completeWriting(true);
  const uint8_t* bytes = container.memoryPtr(0);
  ASSERT_EQ(container.size(), 16u);
  EXPECT_EQ(bytes[5], kMrEmpty);
  EXPECT_EQ(bytes[7], kMrMetafile);
}

// Traits change nothing visible without an object to draw, so such a session leaves zero bytes.
// The dummy object does not count as something drawn.
TEST_F(MetafileWriter, OnlyTraitRecordsLeaveAnEmptyContainer)
{
  writer.beginWriting(&container, false);
  writer.setColor(nullptr, {1, 2, 3, 4});
  writer.appendDummyObject();
  writer.completeWriting(false);
  EXPECT_EQ(container.size(), 0u);
}

// Indexes are stored in 16 bits, so an entry with 70000 vertices has to be split into parts that
// each stay within the vertex limit. The test does not fix where the cuts fall, just that every
// index is drawn and each part is small enough.
TEST_F(MetafileWriter, IndexedEntriesAboveTheLimitAreSubdivided)
{
  writer.beginWriting(&container, false);
  const uint32_t n = 70000; // 23,333 independent triangles and one unused vertex
  Writer::Entry* e = writer.getPackEntry(kTriangles | 0x20, nullptr, kWrCreateEntry);
  const auto p = points(n);
  std::vector<int32_t> indexes(n - 1);
  std::iota(indexes.begin(), indexes.end(), 0);
  writer.addVertexes(e, n, p.data(), nullptr, kValues);
  writer.addIndexes(e, n - 1, indexes.data(), nullptr, true, 0, kValues);
  writer.releasePackEntry(e);
  const Lines records = finish();
  uint64_t drawn = 0;
  for (const std::string& r : records) {
    // Tests for a prefix. The text before the count, "DrawElements 4 ", is 15 characters long, so
    // the substring starts at the index count and stoul stops at the blank after it. This relies
    // on the mode being a single digit.
    if (r.rfind("DrawElements", 0) == 0)
      drawn += std::stoul(r.substr(15));
  }
  // Equality catches both losses and repeats: whole triangles are distributed over the parts,
  // 69,999 indexes in and 69,999 out. Vertices may be stored more than once, indexes may not.
  EXPECT_EQ(drawn, n - 1);
  for (uint32_t i = 0; i < container.numArrays(); ++i) {
    const HxSrVisArrayWrapper& a = container.array(i);
    if (a.type() == HxSrVisArrayWrapper::kVertexes) {
      // The count is in coordinates, hence the division by three. At most 65534 vertices per array
      // means the highest index within it, 65533, fits in 16 bits.
      EXPECT_LE(a.count() / 3, 65534u);
    }
    if (a.type() == HxSrVisArrayWrapper::kIndexes) {
      EXPECT_EQ(a.dataSize(), HxSrVisArrayWrapper::kDs16);
    }
  }
}

TEST_F(MetafileWriter, PlainStripsAboveTheLimitOverlapAtTheCut)
{
  // The second argument is the limit that plain, unindexed entries obey; 100 makes the cut easy to
  // follow by hand.
  writer.setVertexLimits(0xFFFF, 100);
  writer.beginWriting(&container, false);
  add(kLineStrip, 150);
  // The segment across the cut would be lost if the second part began at vertex 100, so vertex 99
  // is written twice: the first part holds 0 to 99, the second 99 to 149, which is 51 vertices.
  EXPECT_EQ(finish(), (Lines{"EnableArray 0 0", "DrawArrays 3 0 100", "DisableArray 0", "EnableArray 0 1",
                             "DrawArrays 3 0 51", "DisableArray 0"}));
  EXPECT_EQ(container.array(1).dataAs<float>()[0], 99.0f);
}

// Markers are recorded against positions inside their entry and become an array when the package
// is written. By then the entry may start anywhere in the shared vertex array, so the positions
// are shifted by that start.
TEST_F(MetafileWriter, SelectionMarkersTravelAsArraysShiftedIntoThePackage)
{
  writer.beginWriting(&container, false);
  add(kTriangles | 0x10000, 3, kWrCreateEntry); // opens the package: the next shifts by 3
  Writer::Entry* e = writer.getPackEntry(kTriangles | 0x10000, nullptr, kWrCreateEntry);
  const auto p = points(6);
  // A marker applies to what is added after it, so it is set before its batch. The batches start
  // at 0 and 3 in the entry; behind the three vertices of the first entry these become 3 and 6.
  writer.setSelectionMarker(e, 11);
  writer.addVertexes(e, 3, p.data(), nullptr, kValues);
  writer.setSelectionMarker(e, 12);
  writer.addVertexes(e, 3, p.data(), nullptr, kValues);
  writer.releasePackEntry(e);
  const Lines records = finish();
  // A list of triangles is not cut between batches as strips are: six vertices go out as one draw,
  // with the marker array telling the two triangles apart. The last record sets the selection
  // marker back to 0.
  EXPECT_EQ(records, (Lines{"EnableArray 0 0", "DrawArrays 4 0 3", "EnableMarkerArray 0 1", "DrawArrays 4 3 6",
                            "DisableMarkerArray 0", "DisableArray 0", "SelectionMarker 0"}));
  const auto* marks = container.array(1).dataAs<HxSrVisMarker>();
  ASSERT_EQ(container.array(1).count(), 2u);
  EXPECT_EQ(marks[0].marker, 11u);
  EXPECT_EQ(marks[0].position, 3u);
  EXPECT_EQ(marks[1].marker, 12u);
  EXPECT_EQ(marks[1].position, 6u);
}

// Each refused call must leave the entry as it was, so that the caller can go on with it. The
// counts checked further down would show any data a failed call had left behind.
TEST_F(MetafileWriter, VertexDataErrorsLeaveTheEntryAlone)
{
  writer.beginWriting(&container, false);
  Writer::Entry* strip = writer.getPackEntry(10 | 0x20, nullptr, kWrCreateEntry);
  const int32_t idx[] = {0, 1, 2};
  const HxSrVisColorRGBA colors[] = {{1, 2, 3, 4}};
  // The entry was requested without the colour bit 0x40, so it has no array the colours could go
  // into.
  EXPECT_EQ(thrownCode([&] { writer.addColors(strip, 1, colors, HxSrVisColorRGBA::kRGBA, 255, nullptr, kValues); }),
            long(kSrVisInvalidInput));
  EXPECT_EQ(
      thrownCode([&] { writer.addVertexes(strip, 3, static_cast<const HxGePoint3d*>(nullptr), nullptr, kValues); }),
      long(kSrVisNullArgument));
  writer.addIndexes(strip, 3, idx, nullptr, true, 0, kValues);
  // An indexed strip takes its indexes in a single call; a second batch would run on into the
  // first strip. The count stays at 3 after the refusal.
  EXPECT_EQ(thrownCode([&] { writer.addIndexes(strip, 3, idx, nullptr, true, 0, kValues); }),
            long(kSrVisIndexesAlreadySet));
  EXPECT_EQ(strip->indexCount(), 3u);
  EXPECT_EQ(thrownCode([&] { writer.releasePackEntry(nullptr); }), long(kSrVisNullArgument));
  // Null is allowed here because mode 0 asks for no values. The entry grows by four vertices, and
  // the count of exactly 4 also shows that the refused null call above had added nothing.
  writer.addVertexes(strip, 4, static_cast<const HxGePoint3d*>(nullptr), nullptr, 0);
  EXPECT_EQ(strip->vertexCount(), 4u); // lengthened only
}

// A flat source shorter than one value is still checked: a null source asked for values is
// an error, as is an entry without the array, although no value would be overwritten.
TEST_F(MetafileWriter, FlatResetsShorterThanOneValueStillCheckTheirArguments)
{
  writer.beginWriting(&container, false);
  // Vertices exist in every entry, but the other arrays must be asked for. This entry has none of
  // them, while the next sets bits 6 to 15 and therefore owns every array the table resets.
  Writer::Entry* bare = writer.getPackEntry(2, nullptr, kWrCreateEntry);
  Writer::Entry* full = writer.getPackEntry(2 | 0xFFC0, nullptr, kWrCreateEntry);
  const float* none = nullptr;
  const float one[3] = {1, 2, 3};
  // Every reset in the table gets one scalar less than a value needs: 2 of 3 for a vertex or
  // normal, 3 of 4 for a colour, 1 of 2 for a coordinate pair. No value is complete, so argument
  // checks are all that is left to observe.
  const struct
  {
    const char* form;
    std::function<void(Writer::Entry*, const float*)> reset;
  } forms[] = {
      {"vertexes",
       [&](Writer::Entry* e, const float* v) { writer.resetVertexes(e, 2, v, true, 0, nullptr, nullptr, kValues); }},
      {"float colours",
       [&](Writer::Entry* e, const float* v) { writer.resetColors(e, 3, v, true, 0, nullptr, nullptr, kValues); }},
      {"double colours",
       [&](Writer::Entry* e, const float* v) {
         // The float pointer serves as a switch here: null asks for a null source, anything else
         // for the double array, so that this overload fits the common signature.
         const double rgb[3] = {0.1, 0.2, 0.3};
         writer.resetColors(e, 3, v ? rgb : nullptr, true, 0, nullptr, nullptr, kValues);
       }},
      {"normals",
       [&](Writer::Entry* e, const float* v) {
         writer.resetNormals(kWrPrimaryNormals, e, 2, v, false, true, 0, nullptr, nullptr, kValues);
       }},
      {"texture coordinates",
       [&](Writer::Entry* e, const float* v) {
         writer.resetTextureCoordinates(kWrDiffuseTexCoords, e, 1, v, true, 0, nullptr, nullptr, kValues);
       }},
      {"sprite coordinates",
       [&](Writer::Entry* e, const float* v) {
         writer.resetSpriteCoordinates(e, 1, v, true, 0, nullptr, nullptr, kValues);
       }},
  };
  for (const auto& f : forms) {
    EXPECT_EQ(thrownCode([&] { f.reset(full, none); }), long(kSrVisNullArgument)) << f.form;
    // thrownCode gives -1 when nothing was thrown. A valid but too short source is accepted
    // quietly.
    EXPECT_EQ(thrownCode([&] { f.reset(full, one); }), -1L) << f.form << ": nothing to overwrite";
    // Vertices are left out because the bare entry has them too, so there is no missing array to
    // complain about.
    if (std::string(f.form) != "vertexes") {
      EXPECT_EQ(thrownCode([&] { f.reset(bare, one); }), long(kSrVisInvalidInput)) << f.form;
    }
  }
}

TEST_F(MetafileWriter, ColoursAndIndexesTakeTheEntryStorageForm)
{
  writer.setFlags(Writer::kFloatArrays | Writer::kShortIndexes);
  writer.beginWriting(&container, false);
  Writer::Entry* e = writer.getPackEntry(kTriangles | 0x20 | 0x40, nullptr, kWrCreateEntry);
  const HxSrVisColorRGBA colors[] = {{0x10, 0x20, 0x30, 0xC3}};
  // With BGRX the bytes are read in the order blue, green, red and an unused one. Red therefore
  // comes from the third byte, 0x30, and since the fourth carries no alpha, the argument 128 is
  // taken instead of 0xC3.
  writer.addColors(e, 3, colors, HxSrVisColorRGBA::kBGRX, 128, nullptr, 0x40); // repeat one
  // An assertion rather than an expectation, as the lines below read the float form, which is not
  // the one in use when baseForm is set.
  ASSERT_FALSE(e->colors().baseForm);
  EXPECT_FLOAT_EQ(e->colors().flt[2].v[0], 0x30 / 255.0f);
  EXPECT_FLOAT_EQ(e->colors().flt[2].v[3], 128 / 255.0f);
  const int32_t wide[] = {70000};
  // A 16-bit entry keeps the low 16 bits of an index: 70000 - 65536 = 4464. Nothing is thrown, so
  // a caller who wants short indexes has to keep them in range.
  writer.addIndexes(e, 1, wide, nullptr, true, 0, kValues);
  EXPECT_EQ(e->indexes().flt[0], 4464);
  writer.releasePackEntry(e);
}

// A writer asked for byte colours stores them as the four bytes a vertex the player reads
// normalised; otherwise they go into the container as floats (or doubles) from 0 to 1.
TEST(MetafileWriterColours, ByteColoursStayBytesInTheContainer)
{
  struct Case
  {
    uint16_t flags;
    HxSrVisArrayWrapper::DataSize stored;
  };
  // The table shows the precedence: kByteColors decides the storage even together with the float
  // or double flags. Without it colours follow the general precision, 32 bits by default.
  const Case cases[] = {{0, HxSrVisArrayWrapper::kDs32},
                        {Writer::kDoublePrecision, HxSrVisArrayWrapper::kDs64},
                        {Writer::kByteColors, HxSrVisArrayWrapper::kDs8},
                        {Writer::kByteColors | Writer::kFloatArrays, HxSrVisArrayWrapper::kDs8},
                        {Writer::kByteColors | Writer::kDoublePrecision, HxSrVisArrayWrapper::kDs8}};
  const HxSrVisColorRGBA colours[] = {{9, 200, 30, 255}, {1, 2, 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Writer w;
    HxSrVisFlatMetafileContainer container;
    w.setFlags(c.flags);
    w.beginWriting(&container, false);
    for (const HxSrVisColorRGBA& colour : colours) {
      // Two rounds with the same flags gather into the same colour array, which is why a single
      // array of 24 components is expected below.
      Writer::Entry* e = w.getPackEntry(kTriangles | 0x40, nullptr, kWrFindOrCreateEntry);
      const auto p = points(3);
      w.addVertexes(e, 3, p.data(), nullptr, kValues);
      w.addColors(e, 3, &colour, HxSrVisColorRGBA::kRGBA, 255, nullptr, 0x40); // one for all three
      w.releasePackEntry(e);
    }
    w.completeWriting(true);
    const HxSrVisArrayWrapper* stored = nullptr;
    for (const HxSrVisArrayWrapper& a : container.arrays())
      stored = a.type() == HxSrVisArrayWrapper::kColors ? &a : stored;
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->dataSize(), c.stored);
    ASSERT_EQ(stored->count(), 4u * 3 * 2);
    // Brings the three storage forms to one scale, 0 to 1, so that a single comparison serves all
    // cases. Bytes need the division by 255, while floats and doubles are stored already scaled.
    std::vector<double> got;
    for (uint32_t i = 0; i < stored->count(); ++i)
      got.push_back(c.stored == HxSrVisArrayWrapper::kDs8    ? stored->dataAs<uint8_t>()[i] / 255.0
                    : c.stored == HxSrVisArrayWrapper::kDs64 ? stored->dataAs<double>()[i]
                                                             : stored->dataAs<float>()[i]);
    for (uint32_t v = 0; v < 6; ++v) {
      // Vertices 0 to 2 belong to the first colour and 3 to 5 to the second, so v / 3 selects the
      // colour.
      const HxSrVisColorRGBA& colour = colours[v / 3];
      const uint8_t bytes[] = {colour.red, colour.green, colour.blue, colour.alpha};
      for (uint32_t k = 0; k < 4; ++k)
        EXPECT_NEAR(got[4 * v + k], bytes[k] / 255.0, 1e-6) << "vertex " << v << " component " << k;
    }
  }
}

TEST_F(MetafileWriter, AnalyserWritesNothingButTracksContent)
{
  // Starting without a container turns the writer into an analyser; it sets kNoContainer by
  // itself.
  writer.beginWriting(nullptr, false);
  EXPECT_TRUE(writer.flags() & Writer::kNoContainer);
  Writer::Entry* e = add(kTriangles, 3);
  // The calls are accepted as usual, so drawing code need not know about the mode, but the
  // vertices are not kept. What remains is the content flag set on completion.
  EXPECT_EQ(e->vertexCount(), 0u);
  writer.completeWriting(false);
  EXPECT_TRUE(writer.contentFlags() & Writer::kContentAnalysed);
}

// An entry can draw with the arrays of another one and add just its own indexes. Here the outline
// uses the triangle's vertices, which are stored and enabled once for both.
TEST_F(MetafileWriter, InheritedEntriesDrawWithTheirBaseArrays)
{
  writer.beginWriting(&container, false);
  Writer::Entry* base = writer.getPackEntry(kTriangles | 0x20, nullptr, kWrCreateEntry);
  const auto p = points(4);
  const int32_t tri[] = {0, 1, 2};
  const int32_t edge[] = {2, 3};
  writer.addVertexes(base, 4, p.data(), nullptr, kValues);
  writer.addIndexes(base, 3, tri, nullptr, true, 0, kValues);
  Writer::Entry* lines = writer.getPackEntry(kLines | 0x20, base, kWrCreateEntry);
  writer.inheritPackEntry(lines, base);
  EXPECT_TRUE(writer.isPackEntryInherited(lines, base));
  // vertexCount follows the inheritance to the base, ownVertexCount does not. Code that asks
  // whether an entry has data of its own must use the second.
  EXPECT_EQ(lines->vertexCount(), 4u);
  EXPECT_EQ(lines->ownVertexCount(), 0u);
  writer.addIndexes(lines, 2, edge, nullptr, true, 0, kValues);
  writer.movePackEntryAfter(base, lines); // keeps the dependent right behind its base
  EXPECT_TRUE(writer.isPackEntryAfter(base, lines));
  writer.releasePackEntry(lines);
  writer.releasePackEntry(base);
  // DrawElements reads mode, index count, number of the index array. Two indexes make a single
  // line, so they are carried in an ILine record instead of an index array.
  EXPECT_EQ(finish(), (Lines{"EnableArray 0 0", "DrawElements 4 3 1", "ILine 2 3", "DisableArray 0"}));
}

TEST_F(MetafileWriter, AnInheritedEntryAddressesItsBaseWhereTheBaseJoinedThePackage)
{
  // Lets indexed entries share a package. Their indexes then have to be shifted by the place where
  // their vertices land, and this also applies to entries that inherit those vertices.
  writer.setFlags(Writer::kJoinIndexed);
  writer.beginWriting(&container, false);
  const int32_t tri[] = {0, 1, 2};
  const int32_t edge[] = {2, 3};
  // The entries are returned unreleased, because base must still be open when the dependent is
  // attached and moved; all three are released together further down.
  auto indexedTriangles = [&](uint32_t n) {
    Writer::Entry* e = writer.getPackEntry(kTriangles | 0x20, nullptr, kWrCreateEntry);
    const auto p = points(n);
    writer.addVertexes(e, n, p.data(), nullptr, kValues);
    writer.addIndexes(e, 3, tri, nullptr, true, 0, kValues);
    return e;
  };
  Writer::Entry* first = indexedTriangles(3);
  Writer::Entry* base = indexedTriangles(4); // joins the package behind the first three vertices
  Writer::Entry* lines = writer.getPackEntry(kLines | 0x20, base, kWrCreateEntry);
  writer.inheritPackEntry(lines, base);
  writer.addIndexes(lines, 2, edge, nullptr, true, 0, kValues);
  writer.movePackEntryAfter(base, lines);
  for (Writer::Entry* e : {first, base, lines})
    writer.releasePackEntry(e);
  // The first entry occupies vertices 0 to 2, so base starts at 3. Its triangle 0, 1, 2 becomes 3,
  // 4, 5 in index array 2, and the edge 2, 3 becomes ILine 5 6, shifted by the base's start as
  // well.
  EXPECT_EQ(finish(),
            (Lines{"EnableArray 0 0", "DrawElements 4 3 1", "DrawElements 4 3 2", "ILine 5 6", "DisableArray 0"}));
  const uint16_t* joined = container.array(2).dataAs<uint16_t>();
  EXPECT_EQ(std::vector<uint16_t>(joined, joined + 3), (std::vector<uint16_t>{3, 4, 5}));
}

// Without indexes, an inheriting entry takes its range from the base: first vertex 3 and count 3,
// so DrawArrays 1 3 3. Starting from 0 would draw the unrelated triangle that opened the package.
TEST_F(MetafileWriter, AnInheritedListDrawsOnlyItsBaseEntrysVertices)
{
  writer.beginWriting(&container, false);
  add(kTriangles, 3);
  Writer::Entry* base = writer.getPackEntry(kTriangles, nullptr, kWrCreateEntry);
  const auto p = points(3);
  writer.addVertexes(base, 3, p.data(), nullptr, kValues);
  Writer::Entry* edges = writer.getPackEntry(kLines, base, kWrCreateEntry);
  writer.inheritPackEntry(edges, base);
  writer.movePackEntryAfter(base, edges);
  writer.releasePackEntry(edges);
  writer.releasePackEntry(base);
  EXPECT_EQ(finish(),
            (Lines{"EnableArray 0 0", "DrawArrays 4 0 3", "DrawArrays 4 3 3", "DrawArrays 1 3 3", "DisableArray 0"}));
}

TEST_F(MetafileWriter, GeneratedSelectionMarkersStartFromTheBase)
{
  struct Row
  {
    bool absolute;
    std::vector<uint32_t> positions;
  };
  // Without the absolute flag, generation starts at the position fixed after the first three
  // vertices, giving 3 and 6 for the two later triangles. With it, counting starts at 0 and all
  // three triangles are marked.
  const Row rows[] = {{false, {3, 6}}, {true, {0, 3, 6}}};
  for (const Row& r : rows) {
    writer.beginWriting(&container, false);
    Writer::Entry* e = writer.getPackEntry(kTriangles | 0x10000, nullptr, kWrCreateEntry);
    const auto p = points(9);
    writer.addVertexes(e, 3, p.data(), nullptr, kValues);
    // Fixes the current vertex count, 3, as the base that later relative operations count from. It
    // must stay between the two addVertexes calls.
    writer.fixAddressation(e);
    writer.addVertexes(e, 6, p.data(), nullptr, kValues);
    const int64_t markers[] = {70, 71, 72};
    writer.generateSelectionMarkers(e, markers, r.absolute, 0);
    const auto& m = e->markers(kWrSelectionMarkers);
    ASSERT_EQ(m.size(), r.positions.size());
    for (uint32_t i = 0; i < m.size(); ++i) {
      EXPECT_EQ(m[i].position, r.positions[i]);
      EXPECT_EQ(m[i].marker, uint64_t(70 + i));
    }
    writer.releasePackEntry(e);
    writer.completeWriting(false);
  }
}

// Covers both halves of delayed mapping. While the entry is open its triangles are collected with
// positions and normals; when the package is written the numbers of the arrays that received its
// coordinates are added.
TEST_F(MetafileWriter, DelayedMappingCollectsTrianglesAndWrittenArrays)
{
  writer.beginWriting(&container, false);
  add(kTriangles, 3); // a package already open: the mapped entry's vertices start at 3
  HxSrVisDelayedMappingEntry mapping;
  writer.startDelayMappingEntry(&mapping);
  // A fan entry with normals and diffuse coordinates. The mapping is checked against both, so all
  // three arrays are filled before useDelayMapping is called.
  Writer::Entry* fan = writer.getPackEntry(18 | 0x80 | 0x800, nullptr, kWrCreateEntry);
  const auto p = points(5);
  const std::vector<HxGeVector3d> n(5, HxGeVector3d{0, 0, 1});
  const std::vector<HxSrVisWrTextureCoord> t(5, HxSrVisWrTextureCoord{0.5, 0.5});
  writer.fixAddressation(fan);
  writer.addVertexes(fan, 5, p.data(), nullptr, kValues);
  writer.addPrimaryNormals(fan, 5, n.data(), false, nullptr, kValues);
  writer.addDiffuseTextureCoordinates(fan, 5, t.data(), nullptr, kValues);
  writer.useDelayMapping(fan);
  // Five fan vertices give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4). Each starts at the
  // centre, and the last index of the last triangle is 4.
  ASSERT_EQ(mapping.elements.size(), 3u);
  for (const auto& el : mapping.elements)
    EXPECT_EQ(el.indexes[0], 0u); // the fan centre
  EXPECT_EQ(mapping.elements[2].indexes[2], 4u);
  EXPECT_EQ(mapping.elements[0].normal.z, 1.0);
  writer.releasePackEntry(fan);
  writer.completeWriting(false);
  // Read after completion, because the number of an array in the container is settled when the
  // package goes out.
  ASSERT_EQ(mapping.arrayIds.size(), 1u); // the diffuse coordinates
  EXPECT_EQ(container.array(mapping.arrayIds[0]).type(), HxSrVisArrayWrapper::kTexCoords);
  EXPECT_EQ(mapping.rebasedCount, 3u);
  // Coordinates can be mapped onto triangles but not onto lines, so a line entry is refused as
  // invalid input although it has vertices.
  Writer::Entry* lines = nullptr;
  EXPECT_EQ(thrownCode([&] {
              writer.beginWriting(&container, false);
              writer.startDelayMappingEntry(&mapping);
              lines = writer.getPackEntry(kLines | 0x800, nullptr, kWrCreateEntry);
              writer.addVertexes(lines, 2, p.data(), nullptr, kValues);
              writer.useDelayMapping(lines);
            }),
            long(kSrVisInvalidInput));
}

// Collection is all or nothing. The first triangle of the list is valid, yet after the second one
// fails, the mapping must hold neither elements nor a link to the entry.
TEST_F(MetafileWriter, DelayedMappingOfABadIndexCollectsNothing)
{
  writer.beginWriting(&container, false);
  HxSrVisDelayedMappingEntry mapping;
  writer.startDelayMappingEntry(&mapping);
  Writer::Entry* e = writer.getPackEntry(kTriangles | 0x20 | 0x80 | 0x800, nullptr, kWrCreateEntry);
  const auto p = points(3);
  const std::vector<HxGeVector3d> n(3, HxGeVector3d{0, 0, 1});
  const std::vector<HxSrVisWrTextureCoord> t(3, HxSrVisWrTextureCoord{0.5, 0.5});
  const int32_t ids[] = {0, 1, 2, 0, 1, 7}; // the second triangle reaches past the vertices
  writer.addVertexes(e, 3, p.data(), nullptr, kValues);
  writer.addPrimaryNormals(e, 3, n.data(), false, nullptr, kValues);
  writer.addDiffuseTextureCoordinates(e, 3, t.data(), nullptr, kValues);
  writer.addIndexes(e, 6, ids, nullptr, true, 0, kValues);
  EXPECT_ANY_THROW(writer.useDelayMapping(e));
  EXPECT_TRUE(mapping.elements.empty());
  EXPECT_EQ(mapping.packEntry, nullptr);
  writer.releasePackEntry(e);
  // The mapping is a local object whose address was handed to the writer, and the writer outlives
  // it. The cache is therefore cleared before the test body ends.
  writer.clearDelayMappingCache();
}

// Entries are reused from session to session, so a base pointer left from an earlier round would
// show up in the next one. Three rounds with alternating direction give both entries a chance to
// have had a base.
TEST_F(MetafileWriter, RecycledEntriesInheritFromNobody)
{
  for (int round = 0; round < 3; ++round) {
    writer.beginWriting(&container, false);
    Writer::Entry* a = writer.getPackEntry(kTriangles | 0x20, nullptr, kWrCreateEntry);
    Writer::Entry* b = writer.getPackEntry(kLines | 0x20, nullptr, kWrCreateEntry);
    // A null base asks whether the entry is independent.
    EXPECT_TRUE(writer.isPackEntryInherited(a, nullptr));
    EXPECT_TRUE(writer.isPackEntryInherited(b, nullptr));
    // Inheriting both ways ends with the later one as its own base, never in a cycle.
    writer.inheritPackEntry(round % 2 ? a : b, round % 2 ? b : a);
    writer.inheritPackEntry(round % 2 ? b : a, round % 2 ? a : b);
    EXPECT_FALSE(a->baseEntry && b->baseEntry);
    writer.releasePackEntry(a);
    writer.releasePackEntry(b);
    writer.completeWriting(false);
  }
}

// Each row sends one source list through addIndexes and compares the stored result. It combines
// the source's primitive type, the list of ids, the base added to relative indexes and the width
// of the entry.
TEST_F(MetafileWriter, IndexesTakeTheBaseAndTheEntryWidth)
{
  struct Row
  {
    uint32_t entry;
    bool shortIndexes;
    bool absolute;
    uint32_t flags;
    std::vector<int32_t> given;
    std::vector<int32_t> ids;
    std::vector<uint32_t> stored;
  };
  const Row rows[] = {
      {kTriangles, false, false, 0x20 | 10, {0, 1, 2, 3}, {}, {100, 101, 102, 102, 101, 103}},
      {kTriangles, false, false, 0x20 | 18, {0, 1, 2, 3}, {}, {100, 101, 102, 100, 102, 103}},
      {kLines, false, true, 0x20 | 17, {5, 6, 7}, {}, {5, 6, 6, 7, 7, 5}},
      {kTriangles, false, true, 0x40 | 2, {7, 8, 9}, {2, 0, 1, 2, 0, 1, 2}, {9, 7, 8, 9, 7, 8, 9}},
      {kTriangles, true, true, 0x20, {70000, -1, 65535}, {}, {4464, 65535, 65535}},
      {kTriangles, true, false, 0x20, {65530, -5, 1}, {}, {4, 5, 11}},
  };
  for (const Row& r : rows) {
    writer.setFlags(r.shortIndexes ? Writer::kShortIndexes : 0);
    writer.beginWriting(&container, false);
    Writer::Entry* e = writer.getPackEntry(r.entry | 0x20, nullptr, kWrCreateEntry);
    // The number of vertices added before fixAddressation becomes the base, 100 for the wide rows.
    // Short rows use 10, which makes 65530 + 10 wrap to 4 and -5 + 10 give 5.
    const auto p = points(r.shortIndexes ? 10 : 100);
    writer.addVertexes(e, uint32_t(p.size()), p.data(), nullptr, kValues);
    writer.fixAddressation(e); // later indexes count from here unless absolute
    if (r.shortIndexes)
      e->vertexBase = 10;
    // With an id list the ids set the count, because one given value can be read several times.
    // Ids 2, 0, 1 pick 9, 7, 8 from the list 7, 8, 9.
    const uint32_t n = uint32_t(r.ids.empty() ? r.given.size() : r.ids.size());
    writer.addIndexes(e, n, r.given.data(), r.ids.empty() ? nullptr : r.ids.data(), r.absolute, 0, r.flags);
    std::vector<uint32_t> stored;
    for (uint32_t i = 0; i < e->indexCount(); ++i)
      stored.push_back(e->indexes().baseForm ? uint32_t(e->indexes().base[i]) : e->indexes().flt[i]);
    EXPECT_EQ(stored, r.stored) << r.flags;
    writer.releasePackEntry(e);
    // Several rows store indexes beyond the vertices of the entry, for example 100 to 103 with
    // vertices 0 to 99. Starting a new session discards them, so they never reach a container.
    writer.beginWriting(&container, false); // drops the entry without writing it
  }
}

TEST_F(MetafileWriter, PackEntryAccessFindsCreatesOrRefuses)
{
  writer.beginWriting(&container, false);
  // Flags without a primitive and combinations that name none, such as 3 | 8, give null instead of
  // an error. Callers building flags from parts have to check the result.
  for (uint32_t flags : {0u, 3u | 8u, 3u | 16u, 1u | 8u | 16u})
    EXPECT_EQ(writer.getPackEntry(flags, nullptr, kWrCreateEntry), nullptr) << flags;
  EXPECT_EQ(writer.getPackEntry(kTriangles, nullptr, kWrFindEntry), nullptr);
  Writer::Entry* a = writer.getPackEntry(kTriangles, nullptr, kWrFindOrCreateEntry);
  EXPECT_EQ(writer.getPackEntry(kTriangles, nullptr, kWrFindOrCreateEntry), a);
  EXPECT_EQ(writer.getPackEntry(kTriangles, nullptr, kWrFindEntry), a);
  // The count holds one use for the creation and one for each of the two finds. Finding an entry
  // therefore obliges the caller to a release of its own.
  EXPECT_EQ(a->useCount, 3u);
  EXPECT_NE(writer.getPackEntry(kTriangles, nullptr, kWrCreateEntry), a);
  Writer::Entry* strip = writer.getPackEntry(10 | 0x20, nullptr, kWrFindOrCreateEntry);
  // An indexed strip accepts indexes once, so an open one cannot be shared; find-or-create makes a
  // new entry every time for these flags.
  EXPECT_NE(writer.getPackEntry(10 | 0x20, nullptr, kWrFindOrCreateEntry), strip); // indexed strips
  Writer::Entry* colours = writer.getPackEntry(kLines | 0x40, nullptr, kWrCreateEntry);
  // An entry with a colour array per vertex does not depend on the current colour, so a change of
  // that trait does not concern it. Plain triangles do depend on it.
  EXPECT_FALSE(colours->interestFlags & (1u << HxSrVisWrTouchFlags::kColor));
  EXPECT_TRUE(a->interestFlags & (1u << HxSrVisWrTouchFlags::kColor));
  writer.completeWriting(false);
}

// An entry is moved together with those that inherit from it, as dependents must stay right behind
// the base whose arrays they draw with. The chain a, b, dep becomes b, dep, a.
TEST_F(MetafileWriter, MovesKeepGroupsTogether)
{
  writer.beginWriting(&container, false);
  Writer::Entry* a = writer.getPackEntry(kTriangles, nullptr, kWrCreateEntry);
  Writer::Entry* b = writer.getPackEntry(kTriangles, nullptr, kWrCreateEntry);
  Writer::Entry* dep = writer.getPackEntry(kLines | 0x20, nullptr, kWrCreateEntry);
  writer.inheritPackEntry(dep, b);
  writer.movePackEntryAfter(b, dep);
  writer.movePackEntryAfter(nullptr, b); // b's whole group goes to the head
  std::vector<Writer::Entry*> order;
  for (Writer::Entry* e = writer.entryManager().head(); e; e = e->chainNext)
    order.push_back(e);
  EXPECT_EQ(order, (std::vector<Writer::Entry*>{b, dep, a}));
  // A null first argument means the head of the chain, but a null entry to move is an error.
  EXPECT_EQ(thrownCode([&] { writer.movePackEntryAfter(a, nullptr); }), long(kSrVisNullArgument));
  writer.completeWriting(false);
}

TEST_F(MetafileWriter, CopySettingsHonoursTheLocks)
{
  struct Row
  {
    uint16_t source;
    uint16_t destination;
    uint16_t expected;
  };
  // Locks are read from the source and keep the destination's flags of that group untouched.
  // kKeepAllSnapshots has a meaning only beside kKeepSnapshots: alone it is not copied, and the
  // destination loses it.
  const Row rows[] = {
      {Writer::kKeepSnapshots | Writer::kLockTraitFlags, Writer::kKeepTraits, Writer::kKeepTraits},
      {Writer::kKeepAllSnapshots, Writer::kKeepAllSnapshots, 0},
      {Writer::kKeepSnapshots | Writer::kKeepAllSnapshots, 0, Writer::kKeepSnapshots | Writer::kKeepAllSnapshots},
      {Writer::kFloatArrays | Writer::kLockArrayFlags, Writer::kDoublePrecision, Writer::kDoublePrecision},
  };
  for (const Row& r : rows) {
    Writer source, destination;
    source.setFlags(r.source);
    destination.setFlags(r.destination);
    source.copySettings(destination, true, false);
    EXPECT_EQ(destination.flags(), r.expected) << r.source;
  }
}

TEST_F(MetafileWriter, EntryTraitsDropAndTouch)
{
  writer.beginWriting(&container, false);
  Writer::Entry* e = writer.getPackEntry(kLines, nullptr, kWrCreateEntry);
  // A reference into the entry, so the checks see every later setter call without fetching the
  // state again.
  HxSrVisWrTraitsState& r = e->requestedTraits;
  // An integer sets a pixel width, kind 2. While it is held, other kinds of line weight are
  // ignored; a width of 0 ends that, after which the double setting is accepted as kind 1.
  writer.setLineweight(e, 3); // pixels win over code and double settings
  writer.setLineweight(e, 0.5, false);
  EXPECT_EQ(r.lineweight.kind, 2);
  writer.setLineweight(e, 0); // ends the precedence
  writer.setLineweight(e, 0.5, false);
  EXPECT_EQ(r.lineweight.kind, 1);
  writer.dropLineweight(e);
  EXPECT_FALSE(r.holds(HxSrVisWrTouchFlags::kLineweight));
  writer.touchProgram(e); // held at the default's value
  EXPECT_TRUE(r.holds(HxSrVisWrTouchFlags::kProgram));
  EXPECT_EQ(r.program, ~uint64_t(0));
  // Attribute switches occupy the bits from 16 up in the state, shadings those from 24. Touching
  // holds the switch at its default, which for lighting is disabled.
  writer.touchAttribute(e, kAttrLighting);
  EXPECT_TRUE(r.holdsSwitch(16 + kAttrLighting));
  EXPECT_FALSE(r.switchEnabled(16 + kAttrLighting));
  writer.setCullFace(e, 0); // the default: nothing held
  EXPECT_FALSE(r.holds(HxSrVisWrTouchFlags::kCullFace));
  // A handle lets calling code keep an entry beyond its release. When the entries are recycled the
  // handle becomes null, where a plain pointer would refer to an entry now used for something
  // else.
  HxSrVisWrCachedPackEntry handle;
  writer.attachCachingEntry(e, handle);
  EXPECT_EQ(handle.get(), e);
  writer.releasePackEntry(e);
  writer.beginWriting(&container, false); // recycles every entry
  EXPECT_EQ(handle.get(), nullptr);
  writer.completeWriting(false);
}

// A setter on an entry changes the requested traits alone. Applying them while vertices are
// already gathered would recolour those too, so the four lines are written first and the entry
// continues empty.
TEST_F(MetafileWriter, ApplyingAnEntrysTraitChangesFlushesTheGeometryGatheredBefore)
{
  writer.beginWriting(&container, false);
  Writer::Entry* e = writer.getPackEntry(kLines, nullptr, kWrCreateEntry);
  const auto p = points(4);
  writer.addVertexes(e, 4, p.data(), nullptr, kValues);
  writer.setColor(e, HxSrVisColorRGBA{1, 2, 3, 255});
  EXPECT_FALSE(e->appliedTraits.holds(HxSrVisWrTouchFlags::kColor));
  writer.applyTraitChanges(e);
  EXPECT_TRUE(e->appliedTraits.holds(HxSrVisWrTouchFlags::kColor));
  EXPECT_EQ(e->modifiedFlags, HxSrVisWrTouchFlags::kNone);
  EXPECT_EQ(e->vertexCount(), 0u) << "the lines drawn under the old colour went out first";
  writer.releasePackEntry(e);
  // No Color record appears because nothing was drawn after the change; a trait is written when an
  // object needs it.
  EXPECT_EQ(finish(), (Lines{"EnableArray 0 0", "DrawArrays 1 0 4", "DisableArray 0"}));
}

TEST_F(MetafileWriter, AttributesAboveSevenAreNeverHeld)
{
  writer.beginWriting(&container, false);
  Writer::Entry* e = writer.getPackEntry(kTriangles, nullptr, kWrCreateEntry);
  const HxSrVisWrTraitsState& r = e->requestedTraits;
  // Taken before the calls, because a new entry may already have bits set; what matters is that
  // they stay the same.
  const uint32_t held = r.setFlags, modified = e->modifiedFlags;
  // Attribute 8 would land on shading 0's bit, attribute 15 on shading 7's.
  writer.enableAttribute(e, 8);
  writer.touchAttribute(e, 15);
  writer.disableAttribute(nullptr, 9);
  EXPECT_EQ(r.setFlags, held);
  EXPECT_EQ(e->modifiedFlags, modified);
  EXPECT_FALSE(r.holdsSwitch(24));
  writer.releasePackEntry(e);
  writer.completeWriting(false);
}

TEST_F(MetafileWriter, DefaultsOfAttributesAndShadingsAboveSevenAreNeverHeld)
{
  // A copy, not a reference: the defaults are compared with their state before the calls, so it
  // must not change along with them.
  const HxSrVisWrTraitsState initial = writer.defaults();
  // Attribute 8 would land on shading 0's bit; attribute 16 and shading 8 beyond the word.
  writer.setAttributeDefaultEnabled(8);
  writer.setAttributeDefaultDisabled(12);
  writer.dropAttributeDefault(15);
  writer.setAttributeDefaultEnabled(16);
  writer.setShadingDefaultEnabled(8);
  writer.dropShadingDefault(40);
  EXPECT_EQ(writer.defaults().setFlags, initial.setFlags);
  EXPECT_EQ(writer.defaults().enabled.attributes, initial.enabled.attributes);
  EXPECT_EQ(writer.defaults().enabled.shadings, initial.enabled.shadings);
}

// With no container there is no data, and the analyser records in dataSet what an entry would have
// received. Markers belong to the entry that is marked, even if its vertices come from a base.
TEST_F(MetafileWriter, AnalysedMarkersMarkTheInheritedEntryItself)
{
  writer.beginWriting(nullptr, false);
  constexpr uint32_t kSelectionMarkers = 0x10000;
  Writer::Entry* base = writer.getPackEntry(kTriangles | kSelectionMarkers, nullptr, kWrCreateEntry);
  Writer::Entry* lines = writer.getPackEntry(kLines | kSelectionMarkers, nullptr, kWrCreateEntry);
  writer.inheritPackEntry(lines, base);
  // The bit in dataSet is numbered by array kind, so it is derived from the kind.
  const uint32_t bit = 1u << kWrSelectionMarkers;
  writer.proxySelectionMarkers(lines);
  EXPECT_TRUE(lines->dataSet.flags & bit);
  EXPECT_FALSE(base->dataSet.flags & bit);
  Writer::Entry* points = writer.getPackEntry(kPoints | kSelectionMarkers, nullptr, kWrCreateEntry);
  writer.inheritPackEntry(points, base);
  const int64_t markers[] = {5};
  writer.generateSelectionMarkers(points, markers, true, 0);
  EXPECT_TRUE(points->dataSet.flags & bit);
  EXPECT_FALSE(base->dataSet.flags & bit);
  for (Writer::Entry* e : {points, lines, base})
    writer.releasePackEntry(e);
  writer.completeWriting(false);
}

TEST_F(MetafileWriter, CacheSizeCountsKeptSnapshots)
{
  Writer plain;
  writer.setFlags(Writer::kKeepSnapshots | Writer::kKeepAllSnapshots);
  HxSrVisFlatMetafileContainer other;
  // The same drawing goes through both writers, so the kept snapshots account for the difference
  // in size between them.
  for (Writer* w : {&writer, &plain}) {
    w->beginWriting(w == &writer ? &container : &other, false);
    w->setColor(nullptr, HxSrVisColorRGBA{1, 2, 3, 255});
    Writer::Entry* e = w->getPackEntry(kTriangles, nullptr, kWrCreateEntry);
    const auto p = points(3);
    w->addVertexes(e, 3, p.data(), nullptr, kValues);
    w->releasePackEntry(e);
    w->flushGlobals();
  }
  // Has to be read while the session is still open, after flushGlobals has written the triangle.
  const size_t snapshots = writer.packager().storedBranch.size() + writer.packager().currentBranch.size();
  ASSERT_GT(snapshots, 0u);
  // A lower bound, since containers may reserve more memory than their elements need. Without the
  // first flag the size is that of the writer object alone.
  EXPECT_GE(writer.cacheSize(true, false),
            plain.cacheSize(true, false) + snapshots * sizeof(HxSrVisWrPackager::Snapshot));
  EXPECT_EQ(writer.cacheSize(false, false), sizeof(Writer));
  writer.completeWriting(false);
  plain.completeWriting(false);
}

// A base with vertices but no indexes has nothing to draw and is not written itself. Its
// dependents still need the vertices, so the data moves on to them instead of being lost with the
// base.
TEST_F(MetafileWriter, DependentsOfAnIncompleteBaseBecomeIndependent)
{
  writer.beginWriting(&container, false);
  Writer::Entry* base = writer.getPackEntry(kTriangles | 0x20, nullptr, kWrCreateEntry);
  const auto p = points(4);
  writer.addVertexes(base, 4, p.data(), nullptr, kValues); // vertices but no indexes
  Writer::Entry* first = writer.getPackEntry(kLines | 0x20, nullptr, kWrCreateEntry);
  Writer::Entry* second = writer.getPackEntry(kLines | 0x20, nullptr, kWrCreateEntry);
  writer.inheritPackEntry(first, base);
  writer.inheritPackEntry(second, base);
  writer.movePackEntryAfter(base, first);
  // Placed behind its sibling, not directly behind the base, which keeps the order of drawing:
  // first, then second.
  writer.movePackEntryAfter(first, second);
  const int32_t a[] = {0, 1}, b[] = {2, 3};
  writer.addIndexes(first, 2, a, nullptr, true, 0, kValues);
  writer.addIndexes(second, 2, b, nullptr, true, 0, kValues);
  for (Writer::Entry* e : {base, first, second})
    writer.releasePackEntry(e);
  EXPECT_EQ(finish(), (Lines{"EnableArray 0 0", "ILine 0 1", "ILine 2 3", "DisableArray 0"}));
  // Four vertices of three coordinates, stored once: both lines use the same copy.
  EXPECT_EQ(container.array(0).count(), 12u); // the copy of the base's four vertices
}

TEST_F(MetafileWriter, DefaultsSetPerTraitAreWhatTheStreamReturnsTo)
{
  // Moves the value the stream returns to from all bits set to 3, hence Program 3 at the end. The
  // colour default is stored but not in force, so the changed colour gets no closing record.
  writer.setProgramDefault(true, 3);
  writer.setColorDefault(false, {9, 9, 9, 255}); // stored, not in force
  writer.setPolygonStippleDefault(true, HxPs::kFsSlantRight);
  writer.beginWriting(&container, false);
  Writer::Entry* a = writer.getPackEntry(kLines, nullptr, kWrCreateEntry);
  writer.setColor(a, {255, 0, 0, 255});
  writer.setProgram(nullptr, 7);
  const auto p = points(2);
  writer.addVertexes(a, 2, p.data(), nullptr, kValues);
  writer.releasePackEntry(a);
  EXPECT_EQ(finish(), (Lines{"Color 255 0 0 255", "Program 7", "VLine 0 0 0 1 1 0", "Program 3"}));
  EXPECT_EQ(writer.defaults().color.red, 9);
  EXPECT_FALSE(writer.defaults().holds(HxSrVisWrTouchFlags::kColor));
  EXPECT_EQ(writer.defaults().polygonStipple, 6); // kept as the fill style minus 64

  struct Case
  {
    void (Writer::*op)(uint32_t);
    uint32_t highBit;
    bool held, enabled;
  };
  // The cases build on one another and must keep their order. Dropping the default of attribute 2
  // clears its held bit but leaves the enabled bit set by the case before.
  const Case cases[] = {{&Writer::setAttributeDefaultEnabled, 16 + 2, true, true},
                        {&Writer::dropAttributeDefault, 16 + 2, false, true}, // the enabled bit stays
                        {&Writer::setAttributeDefaultDisabled, 16 + 2, true, false},
                        {&Writer::setShadingDefaultEnabled, 24 + 1, true, true},
                        {&Writer::dropShadingDefault, 24 + 1, false, true}};
  // The table names the bit in the state word; its low three bits are the number of the switch: 18
  // & 7 = 2 for the attribute, 25 & 7 = 1 for the shading.
  for (const Case& c : cases) {
    (writer.*c.op)(c.highBit & 7);
    EXPECT_EQ(writer.defaults().holdsSwitch(c.highBit), c.held) << c.highBit;
    EXPECT_EQ(writer.defaults().switchEnabled(c.highBit), c.enabled) << c.highBit;
  }
  writer.setupTraitsDefaulting();
  EXPECT_EQ(writer.defaults().program, ~uint64_t(0));
}

// Overriding works on the intersection. For a trait both entries hold, the value of the other one
// wins, a value merely held at its default included. A trait held by one side alone is neither
// added nor removed.
TEST_F(MetafileWriter, AnEntryInheritsOverridesOnlyOfTraitsBothAskFor)
{
  writer.beginWriting(&container, false);
  Writer::Entry* e = writer.getPackEntry(kTriangles, nullptr, kWrCreateEntry);
  Writer::Entry* o = writer.getPackEntry(kTriangles, nullptr, kWrCreateEntry);
  writer.setColor(e, {255, 0, 0, 255});
  writer.setProgram(e, 5);
  writer.setMaterial(e, 8);
  writer.enableAttribute(e, kAttrLighting);
  writer.setColor(o, {0, 0, 255, 255});
  writer.touchProgram(o); // held at the default
  writer.setCullFace(o, 1);
  writer.touchAttribute(o, kAttrLighting);  // held at its default, disabled
  writer.inheritTraitOverrides(e, nullptr); // nothing to inherit from
  writer.inheritTraitOverrides(e, o);
  const HxSrVisWrTraitsState& r = e->requestedTraits;
  EXPECT_EQ(r.color.blue, 255);
  EXPECT_EQ(r.color.red, 0);
  EXPECT_TRUE(r.holds(HxSrVisWrTouchFlags::kProgram)); // the default, still asked for
  EXPECT_EQ(r.program, ~uint64_t(0));
  EXPECT_TRUE(r.holds(HxSrVisWrTouchFlags::kMaterial));
  EXPECT_EQ(r.material, 8u); // the other does not ask for it
  EXPECT_FALSE(r.holds(HxSrVisWrTouchFlags::kCullFace));
  EXPECT_TRUE(r.holdsSwitch(16 + kAttrLighting));
  EXPECT_FALSE(r.switchEnabled(16 + kAttrLighting));
  writer.releasePackEntry(e);
  writer.releasePackEntry(o);
  writer.completeWriting(false);
}

TEST_F(MetafileWriter, RefinementReturnsUnspecifiedTraitsToDefaults)
{
  writer.beginWriting(&container, false);
  Writer::Entry* e = writer.getPackEntry(kTriangles, nullptr, kWrCreateEntry);
  writer.setColor(e, {1, 2, 3, 255});
  writer.setProgram(e, 9);
  // Opens a refinement: traits the caller does not set again before the next call count as
  // unspecified. Nothing is set in between here, so both colour and program are unspecified.
  writer.initTraitsRefinement(e);
  writer.execTraitsRefinement(e);
  EXPECT_TRUE(e->requestedTraits.holds(HxSrVisWrTouchFlags::kColor)); // no default: kept
  EXPECT_FALSE(e->requestedTraits.holds(HxSrVisWrTouchFlags::kProgram));
  writer.releasePackEntry(e);
  writer.completeWriting(false);
}

} // namespace

namespace {

// Several entries may hang on one base, each behind the one before it in the chain. The check
// counts draws, the base's and one per sibling, so a sibling dropped when the group is written
// shows at once.
TEST_F(MetafileWriter, EverySiblingInheritingOneBaseEntryIsDrawn)
{
  writer.beginWriting(&container, false);
  const auto p = points(4);
  const int32_t triangle[] = {0, 1, 2};
  Writer::Entry* base = writer.getPackEntry(kTriangles | 0x20 | 0x10000, nullptr, kWrCreateEntry);
  writer.addVertexes(base, 4, p.data(), nullptr, kValues);
  writer.addIndexes(base, 3, triangle, nullptr, false, 0, kValues);
  writer.releasePackEntry(base);
  Writer::Entry* previous = base;
  for (int sibling = 0; sibling < 3; ++sibling) {
    Writer::Entry* e = writer.getPackEntry(kTriangles | 0x20 | 0x10000, nullptr, kWrCreateEntry);
    writer.inheritPackEntry(e, base);
    writer.addIndexes(e, 3, triangle, nullptr, false, 0, kValues);
    // Passing the previous sibling, not the base, keeps the siblings in the order of their
    // creation.
    writer.movePackEntryAfter(previous, e);
    writer.releasePackEntry(e);
    previous = e;
  }
  const Lines records = finish();
  EXPECT_EQ(std::count_if(records.begin(), records.end(),
                          [](const std::string& r) { return r.rfind("DrawElements", 0) == 0; }),
            4);
}

} // namespace

namespace {
// Crosses the source type, the width of the id list and the storage. All given depths are exactly
// representable as floats, so one exact expectation serves both storages.
TEST_F(MetafileWriter, DepthsAreOverwrittenFromDoublesOrFloatsInEitherStorage)
{
  constexpr uint32_t kDepthArray = 0x4000;
  const uint16_t shortIds[] = {2, 0};
  const int32_t wideIds[] = {2, 0};
  for (const bool floatArrays : {false, true}) {
    SCOPED_TRACE(floatArrays ? "float storage" : "double storage");
    Writer w;
    HxSrVisFlatMetafileContainer c;
    if (floatArrays)
      w.setFlags(Writer::kFloatArrays);
    w.beginWriting(&c, false);
    Writer::Entry* e = w.getPackEntry(kTriangles | kDepthArray, nullptr, kWrCreateEntry);
    const auto p = points(3);
    w.addVertexes(e, 3, p.data(), nullptr, kValues);
    const double zeros[] = {0, 0, 0};
    w.addDepths(e, 3, zeros, nullptr, kValues);
    const float given[] = {0.25f, 0.5f, 0.75f};
    // Writes two depths from position 1 on, reading the source through the ids 2 and 0: position 1
    // gets 0.75 and position 2 gets 0.25. The next call puts more[2], which is 7, at position 0.
    w.resetDepths(e, 2, given, true, 1, nullptr, shortIds, kValues); // from floats, through 16-bit ids
    const double more[] = {9, 8, 7};
    w.resetDepths(e, 1, more, true, 0, nullptr, wideIds, kValues);
    std::vector<double> depths;
    auto& stored = e->depths();
    for (uint32_t i = 0; i < 3; ++i)
      depths.push_back(stored.baseForm ? stored.base[i] : double(stored.flt[i]));
    EXPECT_EQ(stored.baseForm, !floatArrays);
    EXPECT_EQ(depths, (std::vector<double>{7, 0.75, 0.25}));
    w.releasePackEntry(e);
  }
}
} // namespace

namespace {
// Depths are appended in either storage: doubles narrowed to the nearest float (ties to even,
// out of range to infinities), floats widened exactly, one float per depth, repeats and fans
// converted value by value.
TEST_F(MetafileWriter, DepthsAreAppendedInEitherStorage)
{
  constexpr uint32_t kDepthArray = 0x4000, kRepeat = 0x40, kFan = 18;
  const double tie = 16777216.0; // 2^24: above it floats are 2 apart
  // Above 2^24 a float holds even integers alone. 2^24 + 1 lies halfway and goes down to 2^24;
  // 2^24 + 3 lies halfway and goes up to 2^24 + 4, the neighbour with the even mantissa. 1e39
  // exceeds the float range, and 1e-46 rounds to 0.
  const double wide[] = {0.1, tie + 1, tie + 3, 1e39, -1e39, 1e-46};
  const float narrow[] = {0.1f, 0.5f, 0.75f};
  const double fan[] = {1, 2, 3, 4};
  const double repeated[] = {2.5};
  const float one[] = {0.125f};
  const uint16_t fourTimes[] = {0, 0, 0, 0};
  const float inf = std::numeric_limits<float>::infinity();
  const struct
  {
    const char* name;
    std::function<void(Writer&, Writer::Entry*)> add;
    // One expectation per storage. Widening a float does not recover lost digits, so 0.1f stays
    // double(0.1f) in double storage and is not 0.1.
    std::vector<double> inFloats, inDoubles;
  } cases[] = {
      {"doubles",
       [&](Writer& w, Writer::Entry* e) { w.addDepths(e, 6, wide, nullptr, kValues); },
       {double(0.1f), tie, tie + 4, inf, -inf, 0.0},
       {0.1, tie + 1, tie + 3, 1e39, -1e39, 1e-46}},
      {"floats, count undivided",
       [&](Writer& w, Writer::Entry* e) { w.addDepths(e, 3, narrow, nullptr, kValues); },
       {double(0.1f), 0.5, 0.75},
       {double(0.1f), 0.5, 0.75}},
      {"one float through 16-bit ids",
       [&](Writer& w, Writer::Entry* e) { w.addDepths(e, 4, one, fourTimes, kValues); },
       {0.125, 0.125, 0.125, 0.125},
       {0.125, 0.125, 0.125, 0.125}},
      {"repeat of one",
       [&](Writer& w, Writer::Entry* e) { w.addDepths(e, 5, repeated, nullptr, kRepeat); },
       {2.5, 2.5, 2.5, 2.5, 2.5},
       {2.5, 2.5, 2.5, 2.5, 2.5}},
      {"fan into triangles",
       [&](Writer& w, Writer::Entry* e) { w.addDepths(e, 4, fan, nullptr, kValues | kFan); },
       {1, 2, 3, 1, 3, 4},
       {1, 2, 3, 1, 3, 4}},
  };
  for (const auto& c : cases)
    for (const bool floatArrays : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (floatArrays ? ", float storage" : ", double storage"));
      Writer w;
      HxSrVisFlatMetafileContainer container;
      if (floatArrays)
        w.setFlags(Writer::kFloatArrays);
      w.beginWriting(&container, false);
      Writer::Entry* e = w.getPackEntry(kTriangles | kDepthArray, nullptr, kWrCreateEntry);
      c.add(w, e);
      const auto& stored = e->depths();
      const std::vector<double>& expected = floatArrays ? c.inFloats : c.inDoubles;
      // Asserted before the loop, which indexes the stored array by the length of the expected
      // one.
      ASSERT_EQ(stored.baseForm ? stored.base.size() : stored.flt.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(stored.baseForm ? stored.base[i] : double(stored.flt[i]), expected[i]) << i;
      w.releasePackEntry(e);
    }
}
} // namespace

namespace {
// Each normal and texture-coordinate array is overwritten through its own reset: from a start,
// the source read through an index list, normals negated on request; the other arrays of the
// entry keep their values.
TEST_F(MetafileWriter, EachNormalAndTextureArrayIsOverwrittenThroughItsOwnReset)
{
  using NormalsReset = void (Writer::*)(Writer::Entry*, uint32_t, const HxGeVector3d*, bool, bool, uint32_t,
                                        const int32_t*, const int32_t*, uint32_t);
  using CoordsReset = void (Writer::*)(Writer::Entry*, uint32_t, const HxSrVisWrTextureCoord*, bool, uint32_t,
                                       const int32_t*, const int32_t*, uint32_t);
  const std::pair<uint32_t, NormalsReset> normals[] = {{kWrPrimaryNormals, &Writer::resetPrimaryNormals},
                                                       {kWrSecondaryNormals, &Writer::resetSecondaryNormals},
                                                       {kWrTangentNormals, &Writer::resetBumpMappingTNormals},
                                                       {kWrBinormals, &Writer::resetBumpMappingBNormals}};
  const std::pair<uint32_t, CoordsReset> coords[] = {{kWrDiffuseTexCoords, &Writer::resetDiffuseTextureCoordinates},
                                                     {kWrOpacityTexCoords, &Writer::resetOpacityTextureCoordinates},
                                                     {kWrBumpTexCoords, &Writer::resetBumpMapTextureCoordinates}};
  // Requests every normal and texture-coordinate array at once, so a reset that reached the wrong
  // one would be seen. The loops rely on the kinds being numbered without a gap.
  uint32_t flags = kTriangles;
  for (uint32_t kind = kWrPrimaryNormals; kind <= kWrBumpTexCoords; ++kind)
    flags |= HxSrVisWrPackFlagsSetter::arrayBit(kind);
  const int32_t sourceIds[] = {1, 0};
  const HxGeVector3d up{0, 0, 1}, east{1, 0, 0};
  const HxSrVisWrTextureCoord half{0.5, 0.5}, corner{1, 0};
  // Resets the array `reset` of the kinds 3 to 9 on an entry whose arrays are all zero; the
  // normals and coordinates each kind holds afterwards.
  const auto after = [&](uint32_t resetKind) {
    Writer w;
    HxSrVisFlatMetafileContainer c;
    w.beginWriting(&c, false);
    Writer::Entry* e = w.getPackEntry(flags, nullptr, kWrCreateEntry);
    const auto p = points(3);
    w.addVertexes(e, 3, p.data(), nullptr, kValues);
    const std::vector<HxGeVector3d> zeros(3, HxGeVector3d{0, 0, 0});
    const std::vector<HxSrVisWrTextureCoord> origins(3, HxSrVisWrTextureCoord{0, 0});
    // A reset overwrites existing values and does not lengthen an array, so each one is filled
    // with zeros first.
    for (const auto& [kind, reset] : normals)
      w.addNormals(kind, e, 3, zeros.data(), false, nullptr, kValues);
    for (const auto& [kind, reset] : coords)
      w.addTextureCoordinates(kind, e, 3, origins.data(), nullptr, kValues);
    const HxGeVector3d givenNormals[] = {up, east};
    const HxSrVisWrTextureCoord givenCoords[] = {half, corner};
    for (const auto& [kind, reset] : normals)
      if (kind == resetKind)
        (w.*reset)(e, 2, givenNormals, true, true, 1, nullptr, sourceIds, kValues);
    for (const auto& [kind, reset] : coords)
      if (kind == resetKind)
        (w.*reset)(e, 2, givenCoords, true, 1, nullptr, sourceIds, kValues);
    // Collects the values of all kinds, not just the reset one, so the caller can also check that
    // the others are still zero.
    std::map<uint32_t, std::vector<double>> held;
    for (const auto& [kind, reset] : normals)
      for (uint32_t i = 0; i < 3; ++i) {
        const HxGeVector3d& v = e->normals(kind).base[i];
        held[kind].insert(held[kind].end(), {v.x, v.y, v.z});
      }
    for (const auto& [kind, reset] : coords)
      for (uint32_t i = 0; i < 3; ++i) {
        const HxSrVisWrTextureCoord& t = e->texCoords(kind).base[i];
        held[kind].insert(held[kind].end(), {t.u, t.v});
      }
    w.releasePackEntry(e);
    return held;
  };
  for (uint32_t reset = kWrPrimaryNormals; reset <= kWrBumpTexCoords; ++reset) {
    SCOPED_TRACE(reset);
    for (const auto& [kind, values] : after(reset)) {
      const bool normal = kind < kWrDiffuseTexCoords;
      // Three values per array: nine components for normals, six for coordinate pairs.
      std::vector<double> expected(normal ? 9 : 6, 0.0);
      if (kind == reset && normal)
        expected = {0, 0, 0, -1, 0, 0, 0, 0, -1}; // east then up, negated
      else if (kind == reset)
        expected = {0, 0, 1, 0, 0.5, 0.5};
      // The reset starts at position 1 and reads its source in the order 1, 0, so position 0 stays
      // zero. Negating a zero component gives -0.0, which compares equal to 0.
      EXPECT_EQ(values, expected) << "array " << kind;
    }
  }
}
} // namespace

// The write functions put out records directly and do not touch the tracked traits. That is why no
// records returning to the defaults follow the metafile record, unlike after the setters.
TEST_F(MetafileWriter, EachTraitHasItsOwnRecordWriter)
{
  writer.beginWriting(&container, false);
  HxSrVisLwdSetting pixels = HxSrVisLwdSetting::fromInt(2, 3);
  writer.writeCullFace(kCullBack, false);
  writer.writeHLRStencil(true, false);
  writer.writeGeometryMarker(kGeomType3dFacetsUnordered, false);
  writer.writeColor({10, 20, 30, 40}, false);
  writer.writeLineStipple(2, false);
  writer.writePolygonStipple(HxPs::kFsSlantRight, false);
  writer.writeVisibilityFlags(5, false);
  writer.writeLineweight(pixels, false);
  writer.writeLineStyle(HxSrVisLwdStyle(false, HxPs::kLesSquare, HxPs::kLjsDiamond), false);
  writer.writeProgram(11, false);
  writer.writeMaterial(12, false);
  writer.writeVisualStyle(13, false);
  writer.writeSelectionStyle(14, false);
  writer.writeSelectionMarker(15, false);
  writer.writeMetafileMarker(16, false);
  writer.writeEnableAttribute(1);
  writer.writeDisableAttribute(2);
  writer.writeEnableShading(HxSrVisShading(3));
  writer.writeDisableShading(HxSrVisShading(4));
  writer.appendMetafile(99); // a container of trait records alone is emptied
  EXPECT_EQ(finish(),
            (Lines{"CullFace 1",  "HLRStencil 1",      "GeomMarker 4",      "Color 10 20 30 40",  "LStipple 2",
                   "PStipple 6",  "VisibilityFlags 5", "Lineweight 2 3",    "Linestyle 0 1 3",    "Program 11",
                   "Material 12", "VisualStyle 13",    "SelectionStyle 14", "SelectionMarker 15", "MetafileMarker 16",
                   "EnableOpt 1", "DisableOpt 2",      "EnableShading 3",   "DisableShading 4",   "Metafile 99"}));
}

// While nothing follows a trait record, its value can be replaced in place, since no object has
// used it. The force flag prevents that, and so does a value of another layout, such as an integer
// weight after a double.
TEST_F(MetafileWriter, ARecordWriterTakesOverTheValueJustWrittenUnlessForced)
{
  writer.beginWriting(&container, false);
  writer.writeProgram(1, false);
  writer.writeProgram(2, false); // replaces the value of the record before
  writer.writeProgram(3, true);
  writer.writeLineweight(HxSrVisLwdSetting::fromDouble(1, 0.5), false);
  writer.writeLineweight(HxSrVisLwdSetting::fromInt(0, 9), false); // an integer after a double: its own record
  writer.writeEnableAttribute(0);
  writer.writeEnableAttribute(0); // switches never merge
  writer.appendMetafile(99);
  EXPECT_EQ(finish(), (Lines{"Program 2", "Program 3", "Lineweight 1 0.5", "Lineweight 0 9", "EnableOpt 0",
                             "EnableOpt 0", "Metafile 99"}));
}

namespace {

// Trait records encoded straight from the record layouts, apart from the writer: the type
// byte, the fields in layout order, and in aligned streams the Empty records that put the
// type byte where the record's widest field needs it.
struct TraitRecordBytes
{
  // In packed streams padTo does nothing, so the same building code describes both stream forms.
  bool aligned = false;
  std::vector<uint8_t> bytes;

  // The remainder is the place wanted for the next type byte. With modulus 8 and remainder 7, a
  // stream of five bytes gets two Empty bytes and the type lands on 7.
  void padTo(uint32_t modulus, uint32_t remainder)
  {
    while (aligned && bytes.size() % modulus != remainder)
      bytes.push_back(kMrEmpty);
  }
  // Copies the value in the byte order of the machine, which is how the comparison expects it in
  // the stream.
  template <class T>
  void field(const T& value)
  {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
  }
  void byteRecord(uint8_t type, uint8_t value) { bytes.insert(bytes.end(), {type, value}); }
  void idRecord(uint8_t type, uint64_t id)
  {
    // The type byte goes right before a multiple of 8, so the id after it is aligned.
    padTo(8, 7);
    bytes.push_back(type);
    field(id);
  }
};

} // namespace

// The traits the test asks for, as the records should carry them; every object record
// is preceded by the records of the traits that differ from the defaults.
struct AskedTraits
{
  // The members start with the values of the first object; the test edits them between objects, in
  // step with its calls to the writer.
  bool blending = true;
  HxSrVisColorRGBA color{10, 20, 30, 40};
  HxSrVisLwdSetting lineweight = HxSrVisLwdSetting::fromDouble(kLwdWorldUnits, 0.25);
  bool defaultLineStyle = false;
  bool program = true;
};

// The records follow a fixed order, switches first and then the traits by bit, whatever order the
// setters were called in. Unchanged traits, such as material 12, are expected again before each
// object.
void objectRecords(TraitRecordBytes& out, const AskedTraits& t, uint64_t metafile)
{
  if (t.blending)
    out.byteRecord(kMrEnableOpt, kAttrBlending);
  out.byteRecord(kMrEnableShading, kShadingSecondaryNormals);
  out.byteRecord(kMrCullFace, kCullFront);
  out.byteRecord(kMrHLRStencil, 1);
  out.byteRecord(kMrGeomMarker, 7);
  out.bytes.insert(out.bytes.end(), {kMrColor, t.color.red, t.color.green, t.color.blue, t.color.alpha});
  out.byteRecord(kMrLStipple, 5);
  out.byteRecord(kMrPStipple, HxPs::kFsCrosshatch - 64);
  out.byteRecord(kMrVisibilityFlags, 6);
  // Type and kind take a byte each before the number, so the record starts two bytes ahead of the
  // boundary: remainder 6 of 8 for a double. A 16-bit integer just needs an even start.
  if (HxSrVisLwdSetting::carriesDouble(t.lineweight.kind)) {
    out.padTo(8, 6);
    out.bytes.insert(out.bytes.end(), {kMrLineweight, t.lineweight.kind});
    out.field(t.lineweight.asDouble());
  } else {
    out.padTo(2, 0);
    out.bytes.insert(out.bytes.end(), {kMrLineweight, t.lineweight.kind});
    out.field(int16_t(t.lineweight.asInt()));
  }
  if (!t.defaultLineStyle)
    out.bytes.insert(out.bytes.end(), {kMrLinestyle, 0, HxPs::kLesSquare, HxPs::kLjsBevel});
  if (t.program)
    out.idRecord(kMrProgram, 11);
  out.idRecord(kMrMaterial, 12);
  out.idRecord(kMrVisualStyle, 13);
  out.padTo(4, 3);
  out.bytes.push_back(kMrSelectionStyle);
  out.field(uint32_t(14));
  out.idRecord(kMrMetafile, metafile);
}

TEST(MetafileWriterTraitBytes, EveryTraitSetOnTheWriterIsWrittenAsItsRecordLayoutSays)
{
  for (const uint16_t flags : {uint16_t(0), uint16_t(Writer::kAlignRecords)}) {
    SCOPED_TRACE(flags);
    Writer writer;
    HxSrVisFlatMetafileContainer container;
    writer.setFlags(flags);
    writer.beginWriting(&container, false);
    // One buffer collects the records of all three objects, because padding depends on the offset
    // from the start of the stream.
    TraitRecordBytes expected;
    expected.aligned = flags & Writer::kAlignRecords;
    AskedTraits asked;

    // Every trait away from its default; the diff writes switches, then traits by bit.
    writer.enableAttribute(nullptr, kAttrBlending);
    writer.enableShading(nullptr, kShadingSecondaryNormals);
    writer.setCullFace(nullptr, kCullFront);
    writer.setHLRStencil(nullptr, true);
    writer.setGeometryMarker(nullptr, kGeomType3dWireframes);
    writer.setColor(nullptr, asked.color);
    writer.setLineStipple(nullptr, 5);
    writer.setPolygonStipple(nullptr, HxPs::kFsCrosshatch);
    writer.setVisibilityFlags(nullptr, 6);
    writer.setLineweight(nullptr, 0.25, true);
    writer.setLineStyle(nullptr, false, HxPs::kLesSquare, HxPs::kLjsBevel);
    writer.setProgram(nullptr, 11);
    writer.setMaterial(nullptr, 12);
    writer.setVisualStyle(nullptr, 13);
    writer.setSelectionStyle(nullptr, 14);
    writer.appendMetafile(99);
    objectRecords(expected, asked, 99);

    // Changes, and traits back at their defaults that then write nothing.
    writer.dropAttribute(nullptr, kAttrBlending);
    writer.setColor(nullptr, {1, 2, 3, 4});
    // The type of the argument selects the kind: a database line weight here, a plain int32_t
    // below a pixel width, and the double above a width in world units.
    writer.setLineweight(nullptr, HxDb::kLnWt035);
    writer.setLineStyle(nullptr, true, HxPs::kLesButt, HxPs::kLjsMiter);
    writer.dropProgram(nullptr);
    writer.appendMetafile(98);
    asked.blending = asked.program = false;
    asked.defaultLineStyle = true;
    asked.color = {1, 2, 3, 4};
    asked.lineweight = HxSrVisLwdSetting::fromInt(kLwdDbLineweight, HxDb::kLnWt035);
    objectRecords(expected, asked, 98);

    writer.setLineweight(nullptr, int32_t(4)); // a pixel width
    writer.appendMetafile(97);
    asked.lineweight = HxSrVisLwdSetting::fromInt(kLwdPixels, 4);
    objectRecords(expected, asked, 97);

    writer.completeWriting(false);
    ASSERT_EQ(container.size(), expected.bytes.size());
    EXPECT_EQ(std::vector<uint8_t>(container.memoryPtr(0), container.memoryPtr(0) + container.size()), expected.bytes);
  }
}

// The words include none, single bits at both ends, whole halves and alternating patterns.
// Comparing sequences rather than sets checks the order and that no bit is visited twice.
TEST(WriterFlagClients, TheDispatcherCallsEverySetBitOnceInIncreasingOrder)
{
  for (uint32_t word : {0u, 0x1u, 0x8000u, 0x80000000u, 0x3FFFu, 0xFFFF0000u, 0xA5A5A5A5u, 0x01000100u, ~0u}) {
    SCOPED_TRACE(word);
    std::vector<uint32_t> called, expected;
    hxSrVisFlagsBinTree(word, [&](uint32_t bit) { called.push_back(bit); });
    for (uint32_t bit = 0; bit < 32; ++bit)
      if ((word >> bit) & 1u)
        expected.push_back(bit);
    EXPECT_EQ(called, expected);
  }
}

TEST(WriterFlagClients, CountedSetsKeepAUnionBitWhileAnySetHasIt)
{
  using HxSrVisWrTouchFlagsWithRegs::LogicalMergeClient;
  // The steps run on the same targets and counters, so each row depends on the ones before it. The
  // negative target mirrors the positive one with every bit inverted.
  struct Step
  {
    uint32_t flags;
    bool increment;
    uint16_t positive, negative; // the targets after the step, polarity true and false
  };
  const Step steps[] = {
      {0x0000, true, 0x0000, 0xFFFF},  // no bit, no handler
      {0x8001, true, 0x8001, 0x7FFE},  // bit 15 is merged too
      {0x0001, true, 0x8001, 0x7FFE},  // bit 0 counted twice
      {0x0001, false, 0x8001, 0x7FFE}, // still once
      {0x8001, false, 0x0000, 0xFFFF},
      {0x0002, false, 0x0000, 0xFFFF}, // counting out what was never in changes nothing
  };
  uint16_t positive = 0, negative = 0xFFFF;
  // Each target needs counters of its own: every dispatch counts, so shared counters would take
  // each step twice.
  int32_t positiveCounters[16] = {}, negativeCounters[16] = {};
  for (const Step& s : steps) {
    hxSrVisFlagsBinTree(s.flags, LogicalMergeClient{positive, positiveCounters, true, s.increment});
    hxSrVisFlagsBinTree(s.flags, LogicalMergeClient{negative, negativeCounters, false, s.increment});
    EXPECT_EQ(positive, s.positive) << std::hex << s.flags;
    EXPECT_EQ(negative, s.negative) << std::hex << s.flags;
  }

  // Data-set records: the value mask counts bits in, the others out.
  uint32_t setUnion = 0, counters[kWrNumKinds] = {};
  // Bit 2 is counted by both records and bit 0 by the first alone. Counting the first out removes
  // bit 0, while bit 2 stays with a count of one, leaving 0x4.
  HxSrVisWrDataSetFlags a{0x5, &setUnion, counters}, b{0x4, &setUnion, counters};
  hxSrVisFlagsBinTree(a.flags, HxSrVisWrDataSetFlags::LogicalResetClient{a, ~0u});
  hxSrVisFlagsBinTree(b.flags, HxSrVisWrDataSetFlags::LogicalResetClient{b, ~0u});
  EXPECT_EQ(setUnion, 0x5u);
  hxSrVisFlagsBinTree(a.flags, HxSrVisWrDataSetFlags::LogicalResetClient{a, 0});
  EXPECT_EQ(setUnion, 0x4u) << "b still has bit 2";
  // Null targets mark a record that takes no part in the counting.
  HxSrVisWrDataSetFlags unmanaged{0x1, nullptr, nullptr};
  hxSrVisFlagsBinTree(unmanaged.flags, HxSrVisWrDataSetFlags::LogicalResetClient{unmanaged, ~0u});
  EXPECT_EQ(setUnion, 0x4u) << "an entry the manager does not count reaches no union";
}

TEST(WriterFlagClients, AResetArrayKeepsAtMostTheSettingsCapacity)
{
  struct Case
  {
    uint32_t capacity, kept, after;
  };
  // A reset empties the array but may keep its memory for the next use: capacity 1000 is cut to
  // 256, capacity 100 is left alone and not grown, and a limit of 0 gives everything back.
  for (const Case& c : {Case{1000, 256, 256}, Case{100, 256, 100}, Case{100, 0, 0}}) {
    HxVector<double> v;
    v.setPhysicalLength(c.capacity);
    v.resize(c.capacity / 2);
    HxSrVisWrPackageEntry_resetArrays<double>::call(v, HxSrVisWrMemorySettings{-100, c.kept});
    EXPECT_EQ(v.size(), 0u);
    EXPECT_EQ(v.physicalLength(), c.after) << c.capacity << " kept " << c.kept;
  }
}

namespace {
// These overloads flatten the value types into plain lists, so heldValues can treat both storages
// and all arrays alike.
std::vector<double> components(const HxGeVector3d& v)
{
  return {v.x, v.y, v.z};
}
std::vector<double> components(const HxGeVector2d& v)
{
  return {v.x, v.y};
}
std::vector<double> components(const HxSrVisWrTextureCoord& t)
{
  return {t.u, t.v};
}
template <int N>
std::vector<double> components(const FltDataType<N>& f)
{
  return std::vector<double>(f.v, f.v + N);
}

// The first count values of an array in either storage, as doubles.
template <class M>
std::vector<double> heldValues(const M& m, uint32_t count)
{
  std::vector<double> out;
  for (uint32_t i = 0; i < count; ++i) {
    // An entry keeps an array either in its base form or as floats, and baseForm tells which of
    // the two is filled.
    const auto c = m.baseForm ? components(m.base[i]) : components(m.flt[i]);
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

// The float, 2D-point and 3D-point forms of the normal, texture and sprite operations, in
// double and in float storage: float counts are in floats, 16-bit source lists pick the
// values, negation is honoured, points give their x and y.
TEST_F(MetafileWriter, FloatAndPointFormsAppendAndOverwriteInEitherStorage)
{
  uint32_t flags = kTriangles | HxSrVisWrPackFlagsSetter::arrayBit(kWrSpriteCoords);
  for (uint32_t kind = kWrPrimaryNormals; kind <= kWrBumpTexCoords; ++kind)
    flags |= HxSrVisWrPackFlagsSetter::arrayBit(kind);
  // As a source list this reads the second value first.
  const uint16_t swap[] = {1, 0};
  for (const bool floatArrays : {false, true}) {
    SCOPED_TRACE(floatArrays ? "float storage" : "double storage");
    Writer w;
    HxSrVisFlatMetafileContainer c;
    if (floatArrays)
      w.setFlags(Writer::kFloatArrays);
    w.beginWriting(&c, false);
    Writer::Entry* e = w.getPackEntry(flags, nullptr, kWrCreateEntry);
    const auto p = points(3);
    w.addVertexes(e, 3, p.data(), nullptr, kValues);
    // Ten floats are three normals; the tenth is left over.
    const float normals[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 9};
    w.addPrimaryNormals(e, 10, normals, true, nullptr, kValues);
    w.addSecondaryNormals(e, 9, normals, false, nullptr, kValues);
    const float up[] = {0, 0, 2, 0, 2, 0};
    // Six floats are two normals. Read in swapped order and negated, (0, 2, 0) and (0, 0, 2) land
    // as (0, -2, 0) at position 1 and (0, 0, -2) at position 2; position 0 keeps what was
    // appended.
    w.resetSecondaryNormals(e, 6, up, true, true, 1, nullptr, swap, kValues);
    const HxGePoint2d flat[] = {{0.25, 0.5}, {1, 2}, {3, 4}};
    w.addDiffuseTextureCoordinates(e, 3, flat, nullptr, kValues);
    const HxGePoint3d solid[] = {{5, 6, 7}, {8, 9, 10}};
    // Replaces the first two pairs by x and y of the points, (5, 6) and (8, 9), dropping z. The
    // third pair, (3, 4), stays.
    w.resetDiffuseTextureCoordinates(e, 2, solid, true, 0, nullptr, nullptr, kValues);
    const float pairs[] = {0.5f, 0.75f, 0.125f, 1.5f, 2, 3};
    w.addOpacityTextureCoordinates(e, 6, pairs, nullptr, kValues);
    w.resetOpacityTextureCoordinates(e, 4, pairs, true, 1, nullptr, swap, kValues);
    w.addSpriteCoordinates(e, 6, pairs, nullptr, 0x40);                            // the first pair, three times
    w.resetSpriteCoordinates(e, 3, pairs + 2, true, 2, nullptr, nullptr, kValues); // three floats: one pair
    EXPECT_EQ(e->normals(kWrPrimaryNormals).baseForm, !floatArrays);
    EXPECT_EQ(heldValues(e->normals(kWrPrimaryNormals), 3), (std::vector<double>{-1, 0, 0, 0, -1, 0, 0, 0, -1}));
    EXPECT_EQ(heldValues(e->normals(kWrSecondaryNormals), 3), (std::vector<double>{1, 0, 0, 0, -2, 0, 0, 0, -2}));
    EXPECT_EQ(heldValues(e->texCoords(kWrDiffuseTexCoords), 3), (std::vector<double>{5, 6, 8, 9, 3, 4}));
    EXPECT_EQ(heldValues(e->texCoords(kWrOpacityTexCoords), 3),
              (std::vector<double>{0.5, 0.75, 0.125, 1.5, 0.5, 0.75}));
    EXPECT_EQ(heldValues(e->sprites(), 3), (std::vector<double>{0.5, 0.75, 0.5, 0.75, 0.125, 1.5}));
    w.releasePackEntry(e);
  }
}

// 16-bit indexes overwrite an entry's indexes of either width from its index base, through
// a 16-bit source list, with no base offset added.
TEST_F(MetafileWriter, SixteenBitIndexesOverwriteEitherIndexWidth)
{
  const uint16_t given[] = {4, 5, 6};
  const uint16_t ids[] = {2, 0};
  for (const bool shortIndexes : {false, true}) {
    SCOPED_TRACE(shortIndexes ? "16-bit entry" : "32-bit entry");
    writer.setFlags(shortIndexes ? Writer::kShortIndexes : 0);
    writer.beginWriting(&container, false);
    Writer::Entry* e = writer.getPackEntry(kTriangles | 0x20, nullptr, kWrCreateEntry);
    const auto p = points(8);
    writer.addVertexes(e, 8, p.data(), nullptr, kValues);
    const int32_t first[] = {0, 1, 2, 3, 4, 5};
    writer.addIndexes(e, 6, first, nullptr, true, 0, kValues);
    // The start given to a relative reset counts from this base: 3 + 1 puts the two values at
    // positions 4 and 5. Through the ids 2 and 0 they are 6 and 4.
    e->indexBase = 3;
    writer.resetIndexes(e, 2, given, false, 1, nullptr, ids, kValues);
    writer.resetIndexes(e, 1, given, true, 0, nullptr, nullptr, 0); // no mode bit: nothing
    std::vector<uint32_t> stored;
    for (uint32_t i = 0; i < e->indexCount(); ++i)
      stored.push_back(e->indexes().baseForm ? uint32_t(e->indexes().base[i]) : e->indexes().flt[i]);
    EXPECT_EQ(e->indexes().baseForm, !shortIndexes);
    EXPECT_EQ(stored, (std::vector<uint32_t>{0, 1, 2, 3, 6, 4}));
    writer.releasePackEntry(e);
    writer.beginWriting(&container, false);
  }
}
} // namespace

namespace {
// Packs each colour with red in the highest byte and alpha in the lowest, so the expected words
// read as RRGGBBAA. Floats are scaled by 255 and rounded, which brings both storages to the same
// words.
std::vector<uint32_t> colourWords(HxSrVisWrPackageEntry& e)
{
  std::vector<uint32_t> out;
  const auto& m = e.colors();
  for (uint32_t i = 0; i < e.vertexCount(); ++i) {
    uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
      if (m.baseForm) {
        const uint8_t bytes[] = {m.base[i].red, m.base[i].green, m.base[i].blue, m.base[i].alpha};
        word = word << 8 | bytes[k];
      } else {
        word = word << 8 | uint32_t(std::lround(m.flt[i].v[k] * 255));
      }
    }
    out.push_back(word);
  }
  return out;
}

// Entity colours take red, green and blue from their word and the alpha from the byte or
// the transparencies; an alpha source only supplies the alpha of a representation without
// one; double and float colours overwrite as well. In byte and in float storage.
TEST_F(MetafileWriter, ColoursFromEntityColoursAlphaSourcesAndScalarsInEitherStorage)
{
  const HxCmEntityColor entity[] = {HxCmEntityColor(10, 20, 30), HxCmEntityColor(40, 50, 60)};
  const HxCmTransparency glass[] = {HxCmTransparency(0), HxCmTransparency(51)};
  const HxSrVisColorRGBA own[] = {{1, 2, 3, 4}}, alphaFrom[] = {{0, 0, 0, 204}};
  const int32_t second[] = {1};
  const double doubles[] = {1, 0.2, 0, 1};
  const float floats[] = {0, 0, 1, 0.2f};
  for (const bool floatArrays : {false, true}) {
    SCOPED_TRACE(floatArrays ? "float storage" : "byte storage");
    Writer w;
    HxSrVisFlatMetafileContainer c;
    if (floatArrays)
      w.setFlags(Writer::kFloatArrays);
    w.beginWriting(&c, false);
    Writer::Entry* e =
        w.getPackEntry(kTriangles | HxSrVisWrPackFlagsSetter::arrayBit(kWrColors), nullptr, kWrCreateEntry);
    const auto p = points(10);
    // All ten vertices come first, because colourWords runs over the vertex count; the four
    // addColors calls then supply 2 + 2 + 2 + 4 colours.
    w.addVertexes(e, 10, p.data(), nullptr, kValues);
    w.addColors(e, 2, entity, uint8_t(128), nullptr, kValues);
    w.addColors(e, 2, entity, glass, nullptr, kValues);
    w.addColors(e, 2, entity, glass, second, 0x40);    // the second colour and transparency, twice
    // Mode 0 lengthens the array without values. Positions 6 to 9 are the targets of the four
    // resets that follow.
    w.addColors(e, 4, entity, uint8_t(0), nullptr, 0); // room only
    // The RGBA source has an alpha of its own, 4, so the separate alpha source is ignored. The
    // same colour read as RGBX in the next call has none and takes 204, or 0xCC.
    w.resetColors(e, 1, own, HxSrVisColorRGBA::kRGBA, alphaFrom, HxSrVisColorRGBA::kRGBA, true, 6, nullptr, nullptr,
                  kValues);
    w.resetColors(e, 1, own, HxSrVisColorRGBA::kRGBX, alphaFrom, HxSrVisColorRGBA::kRGBA, true, 7, nullptr, nullptr,
                  kValues);
    // Scalar sources are counted in components, so 4 means one colour; 0.2 becomes 51, or 0x33.
    w.resetColors(e, 4, doubles, true, 8, nullptr, nullptr, kValues);
    w.resetColors(e, 4, floats, true, 9, nullptr, nullptr, kValues);
    EXPECT_EQ(e->colors().baseForm, !floatArrays);
    EXPECT_EQ(colourWords(*e), (std::vector<uint32_t>{0x0A141E80, 0x28323C80, 0x0A141E00, 0x28323C33, 0x28323C33,
                                                      0x28323C33, 0x01020304, 0x010203CC, 0xFF3300FF, 0x0000FF33}));
    // RGBX needs an alpha from somewhere, so a null alpha source is an error for this
    // representation.
    EXPECT_THROW(w.resetColors(e, 1, own, HxSrVisColorRGBA::kRGBX, nullptr, HxSrVisColorRGBA::kRGBA, true, 0, nullptr,
                               nullptr, kValues),
                 HxError);
    w.releasePackEntry(e);
  }
}

// A flush writes complete entries and passes over a held one whose requested arrays are not all
// filled. The lines, created later, are thus written before the user entry and the triangles after
// it.
TEST_F(MetafileWriter, AHeldEntryNotYetCompleteKeepsItsDataThroughAFlush)
{
  writer.beginWriting(&container, false);
  Writer::Entry* held = writer.getPackEntry(kTriangles | 0x40, nullptr, kWrCreateEntry);
  const auto p = points(3);
  writer.addVertexes(held, 3, p.data(), nullptr, kValues);
  add(kLines, 4);
  // Null is accepted along with a size of 0; an entry of zero bytes has nothing to read.
  writer.appendUserEntry(nullptr, 0); // flushes while the triangles still lack their colours
  const HxSrVisColorRGBA colors[3] = {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}};
  writer.addColors(held, 3, colors, HxSrVisColorRGBA::kRGBA, 255, nullptr, kValues);
  writer.releasePackEntry(held);
  EXPECT_EQ(finish(), (Lines{"EnableArray 0 0", "DrawArrays 1 0 4", "DisableArray 0", "UserEntry 0", "EnableArray 0 1",
                             "EnableArray 1 2", "DrawArrays 4 0 3", "DisableArray 1", "DisableArray 0"}));
}

// New vertices asked for through a dependent end up in the base, so reserving must reach through
// as well: room for 4 + 1000 there, with the vertex count unchanged.
TEST_F(MetafileWriter, ReservingForAnInheritedEntryGrowsTheArraysItDrawsWith)
{
  writer.beginWriting(&container, false);
  Writer::Entry* base = writer.getPackEntry(kTriangles | 0x20, nullptr, kWrCreateEntry);
  const auto p = points(4);
  writer.addVertexes(base, 4, p.data(), nullptr, kValues);
  Writer::Entry* lines = writer.getPackEntry(kLines | 0x20, base, kWrCreateEntry);
  writer.inheritPackEntry(lines, base);
  writer.reserveVertexes(lines, 1000);
  EXPECT_GE(base->vertices().base.physicalLength(), 1004u);
  EXPECT_EQ(base->vertexCount(), 4u);
  writer.releasePackEntry(lines);
  writer.releasePackEntry(base);
  writer.completeWriting(false);
}

TEST(MetafileWriterObjects, ObjectRecordsMissingTheirDataAreRefused)
{
  struct Case
  {
    const char* name;
    bool withContainer;
    std::function<void(Writer&)> append;
    long code;
    uint32_t content; // content flags once the call returned or threw
  };
  // The cases differ in when the check happens. The matrix is tested while writing, after the
  // flush, so an analyser never notices; the bytes of a user entry are tested first, with or
  // without a container, and no content flag is set.
  const Case cases[] = {
      // The pending geometry goes out before the record refuses the missing matrix.
      {"push without matrix", true, [](Writer& w) { w.appendPushMatrix(1, nullptr); }, kSrVisNullArgument,
       Writer::kContentArrays | Writer::kContentGeometry},
      {"analysed push without matrix", false, [](Writer& w) { w.appendPushMatrix(1, nullptr); }, -1,
       Writer::kContentAnalysed},
      {"user entry without bytes", true, [](Writer& w) { w.appendUserEntry(nullptr, 4); }, kSrVisNullArgument, 0},
      {"analysed user entry without bytes", false, [](Writer& w) { w.appendUserEntry(nullptr, 4); }, kSrVisNullArgument,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Writer w;
    HxSrVisFlatMetafileContainer container;
    w.beginWriting(c.withContainer ? &container : nullptr, false);
    Writer::Entry* e = w.getPackEntry(kTriangles, nullptr, kWrCreateEntry);
    const auto p = points(3);
    w.addVertexes(e, 3, p.data(), nullptr, kValues);
    w.releasePackEntry(e);
    EXPECT_EQ(thrownCode([&] { c.append(w); }), c.code);
    EXPECT_EQ(w.contentFlags(), c.content);
  }
}

TEST_F(MetafileWriter, TextWithMoreCodesThanTheStreamCanSizeIsRefusedWhole)
{
  writer.beginWriting(&container, false);
  const double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const double direction[3] = {1, 0, 0};
  const uint32_t codes[1] = {65};
  const uint32_t before = writer.position();
  // The codes take four bytes each, and 0x40000000 of them make 2^32 bytes, which no 32-bit size
  // can hold. The call must refuse before it reads the codes, as the array here has a single
  // element.
  EXPECT_EQ(thrownCode([&] { writer.appendTtfText(1, 2, codes, 0x40000000u, matrix, direction); }), kSrVisOutOfMemory);
  // The position must not move: a record begun and then abandoned would leave the stream
  // unreadable from there on.
  EXPECT_EQ(writer.position(), before);
  EXPECT_FALSE(writer.contentFlags() & Writer::kContentGeometry);
  writer.completeWriting(false);
}

} // namespace
