// The metafile writer: packages, trait records, subdivision and markers.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "MetafileTestUtil.h"
#include "format/HxSrVisMetafileValidator.h"
#include "format/SrVisError.h"
#include "writer/HxSrVisMetafileWriter.h"

namespace {

using Writer = HxSrVisMetafileWriter;
using Lines = std::vector<std::string>;
constexpr uint32_t kValues = 0x20;
constexpr uint32_t kTriangles = 2, kLines = 1, kLineStrip = 9, kPoints = 3;

std::vector<HxSrVisPoint3d> points(uint32_t n, double z = 0) {
  std::vector<HxSrVisPoint3d> p(n);
  for (uint32_t i = 0; i < n; ++i) p[i] = {double(i), double(i % 7), z};
  return p;
}

struct MetafileWriter : ::testing::Test {
  Writer writer;
  HxSrVisFlatMetafileContainer container;

  Writer::Entry* add(uint32_t packFlags, uint32_t n, Writer::AccessType access = Writer::kFindOrCreate,
                     double z = 0) {
    Writer::Entry* e = writer.getPackEntry(packFlags, nullptr, access);
    const auto p = points(n, z);
    writer.addVertexes(e, n, p.data(), nullptr, kValues);
    writer.releasePackEntry(e);
    return e;
  }
  Lines finish() {
    writer.completeWriting(false);
    hxSrVisValidateMetafile(container, HxSrVisMetafileParser::kScheme0);
    return describeRecords(container);
  }
};

TEST_F(MetafileWriter, ConsecutiveCompatibleEntriesShareOnePackage) {
  writer.beginWriting(&container, false);
  add(kTriangles, 3);
  add(kTriangles, 6, Writer::kCreate);
  EXPECT_EQ(finish(), (Lines{"EnableArray 0 0", "DrawArrays 4 0 3", "DrawArrays 4 3 6",
                             "DisableArray 0"}));
  ASSERT_EQ(container.numArrays(), 1u);
  EXPECT_EQ(container.array(0).count(), 27u);
  EXPECT_EQ(container.array(0).dataSize(), HxSrVisArrayWrapper::kDs32);
}

TEST_F(MetafileWriter, LoneLinesAndPointsBecomeSingleRecords) {
  writer.beginWriting(&container, false);
  add(kLines, 2);
  EXPECT_EQ(finish(), (Lines{"VLine 0 0 0 1 1 0"}));
  writer.setFlags(Writer::kDoublePrecision);
  writer.beginWriting(&container, false);
  add(kPoints, 1);
  EXPECT_EQ(finish(), (Lines{"DPoint 0 0 0"}));
}

TEST_F(MetafileWriter, StripsWrittenInBatchesDrawOneRunEach) {
  writer.beginWriting(&container, false);
  Writer::Entry* e = writer.getPackEntry(kLineStrip, nullptr, Writer::kFindOrCreate);
  const auto p = points(9);
  writer.addVertexes(e, 3, p.data(), nullptr, kValues);
  writer.addVertexes(e, 4, p.data(), nullptr, kValues);
  writer.addVertexes(e, 2, p.data(), nullptr, kValues);
  writer.releasePackEntry(e);
  EXPECT_EQ(finish(), (Lines{"EnableArray 0 0", "DrawArrays 3 0 3", "DrawArrays 3 3 4",
                             "DrawArrays 3 7 2", "DisableArray 0"}));
}

TEST_F(MetafileWriter, TraitsAreWrittenAsDifferencesAndReturnToDefaults) {
  writer.beginWriting(&container, false);
  Writer::Entry* a = writer.getPackEntry(kLines, nullptr, Writer::kCreate);
  writer.setColor(a, {255, 0, 0, 255});
  writer.enableAttribute(nullptr, kAttrNoDepthTest);
  writer.setProgram(nullptr, 7);
  const auto p = points(4);
  writer.addVertexes(a, 4, p.data(), nullptr, kValues);
  writer.releasePackEntry(a);
  Writer::Entry* b = writer.getPackEntry(kLines, nullptr, Writer::kCreate);
  writer.setColor(b, {0, 0, 255, 255});
  writer.addVertexes(b, 4, p.data(), nullptr, kValues);
  writer.releasePackEntry(b);
  EXPECT_EQ(finish(), (Lines{"EnableOpt 0", "Color 255 0 0 255", "Program 7", "EnableArray 0 0",
                             "DrawArrays 1 0 4", "Color 0 0 255 255", "DrawArrays 1 4 4",
                             "DisableArray 0", "DisableOpt 0", "Program 18446744073709551615"}));
}

TEST_F(MetafileWriter, TraitRecordsMergeOnlyWhenNothingCameBetween) {
  writer.beginWriting(&container, false);
  HxSrVisWrTraitsState stream;
  HxSrVisWrTraitValue one, zero, red, blue;
  one.bits = 1;
  red.bits = 0xFF0000FF;
  blue.bits = 0xFFFF0000;
  writer.setTrait(stream, HxSrVisWrTouchFlags::kCullFace, one, {nullptr, 2});
  writer.setTrait(stream, HxSrVisWrTouchFlags::kCullFace, zero, {nullptr, 2});
  EXPECT_FALSE(stream.holds(HxSrVisWrTouchFlags::kCullFace));
  writer.setTrait(stream, HxSrVisWrTouchFlags::kColor, red, {nullptr, 2});
  writer.setTrait(stream, HxSrVisWrTouchFlags::kColor, blue, {nullptr, 2});
  writer.setTrait(stream, HxSrVisWrTouchFlags::kColor, blue, {nullptr, 2});  // held already
  writer.setFlags(writer.flags() | Writer::kKeepTraits);
  writer.appendMetafile(99);
  EXPECT_EQ(finish(), (Lines{"CullFace 0", "Color 0 0 255 255", "Metafile 99"}));
}

TEST_F(MetafileWriter, AlignedRecordsArePadded) {
  writer.setFlags(Writer::kAlignRecords);
  writer.beginWriting(&container, false);
  writer.setColor(nullptr, {1, 2, 3, 4});  // five bytes: the metafile record needs padding
  writer.appendMetafile(5);
  writer.completeWriting(true);
  const uint8_t* bytes = container.memoryPtr(0);
  ASSERT_EQ(container.size(), 16u);
  EXPECT_EQ(bytes[5], kMrEmpty);
  EXPECT_EQ(bytes[7], kMrMetafile);
}

TEST_F(MetafileWriter, OnlyTraitRecordsLeaveAnEmptyContainer) {
  writer.beginWriting(&container, false);
  writer.setColor(nullptr, {1, 2, 3, 4});
  writer.appendDummyObject();
  writer.completeWriting(false);
  EXPECT_EQ(container.size(), 0u);
}

TEST_F(MetafileWriter, IndexedEntriesAboveTheLimitAreSubdivided) {
  writer.beginWriting(&container, false);
  const uint32_t n = 70000;  // 23,333 independent triangles and one unused vertex
  Writer::Entry* e = writer.getPackEntry(kTriangles | 0x20, nullptr, Writer::kCreate);
  const auto p = points(n);
  std::vector<int32_t> indexes(n - 1);
  std::iota(indexes.begin(), indexes.end(), 0);
  writer.addVertexes(e, n, p.data(), nullptr, kValues);
  writer.addIndexes(e, n - 1, indexes.data(), nullptr, true, 0, kValues);
  writer.releasePackEntry(e);
  const Lines records = finish();
  uint64_t drawn = 0;
  for (const std::string& r : records) {
    if (r.rfind("DrawElements", 0) == 0) drawn += std::stoul(r.substr(15));
  }
  EXPECT_EQ(drawn, n - 1);
  for (uint32_t i = 0; i < container.numArrays(); ++i) {
    const HxSrVisArrayWrapper& a = container.array(i);
    if (a.type() == HxSrVisArrayWrapper::kVertexes) {
      EXPECT_LE(a.count() / 3, 65534u);
    }
    if (a.type() == HxSrVisArrayWrapper::kIndexes) EXPECT_EQ(a.dataSize(), HxSrVisArrayWrapper::kDs16);
  }
}

TEST_F(MetafileWriter, PlainStripsAboveTheLimitOverlapAtTheCut) {
  writer.setVertexLimits(0xFFFF, 100);
  writer.beginWriting(&container, false);
  add(kLineStrip, 150);
  EXPECT_EQ(finish(), (Lines{"EnableArray 0 0", "DrawArrays 3 0 100", "DisableArray 0",
                             "EnableArray 0 1", "DrawArrays 3 0 51", "DisableArray 0"}));
  EXPECT_EQ(container.array(1).dataAs<float>()[0], 99.0f);
}

TEST_F(MetafileWriter, SelectionMarkersTravelAsArraysShiftedIntoThePackage) {
  writer.beginWriting(&container, false);
  add(kTriangles | 0x10000, 3, Writer::kCreate);  // opens the package: the next shifts by 3
  Writer::Entry* e = writer.getPackEntry(kTriangles | 0x10000, nullptr, Writer::kCreate);
  const auto p = points(6);
  writer.setSelectionMarker(e, 11);
  writer.addVertexes(e, 3, p.data(), nullptr, kValues);
  writer.setSelectionMarker(e, 12);
  writer.addVertexes(e, 3, p.data(), nullptr, kValues);
  writer.releasePackEntry(e);
  const Lines records = finish();
  EXPECT_EQ(records, (Lines{"EnableArray 0 0", "DrawArrays 4 0 3", "EnableMarkerArray 0 1",
                            "DrawArrays 4 3 6", "DisableMarkerArray 0", "DisableArray 0",
                            "SelectionMarker 0"}));
  const auto* marks = container.array(1).dataAs<HxSrVisMarker>();
  ASSERT_EQ(container.array(1).count(), 2u);
  EXPECT_EQ(marks[0].marker, 11u);
  EXPECT_EQ(marks[0].position, 3u);
  EXPECT_EQ(marks[1].marker, 12u);
  EXPECT_EQ(marks[1].position, 6u);
}

TEST_F(MetafileWriter, VertexDataErrorsLeaveTheEntryAlone) {
  writer.beginWriting(&container, false);
  Writer::Entry* strip = writer.getPackEntry(10 | 0x20, nullptr, Writer::kCreate);
  const int32_t idx[] = {0, 1, 2};
  const HxSrVisColorRGBA colors[] = {{1, 2, 3, 4}};
  EXPECT_EQ(thrownCode([&] { writer.addColors(strip, 1, colors, HxSrVisColorRGBA::kRGBA, 255, nullptr, kValues); }),
            long(kSrVisInvalidInput));
  EXPECT_EQ(thrownCode([&] { writer.addVertexes(strip, 3, static_cast<const HxSrVisPoint3d*>(nullptr), nullptr, kValues); }),
            long(kSrVisNullArgument));
  writer.addIndexes(strip, 3, idx, nullptr, true, 0, kValues);
  EXPECT_EQ(thrownCode([&] { writer.addIndexes(strip, 3, idx, nullptr, true, 0, kValues); }),
            long(kSrVisIndexesAlreadySet));
  EXPECT_EQ(strip->indexCount(), 3u);
  EXPECT_EQ(thrownCode([&] { writer.releasePackEntry(nullptr); }), long(kSrVisNullArgument));
  writer.addVertexes(strip, 4, static_cast<const HxSrVisPoint3d*>(nullptr), nullptr, 0);
  EXPECT_EQ(strip->vertexCount(), 4u);  // lengthened only
}

TEST_F(MetafileWriter, ColoursAndIndexesTakeTheEntryStorageForm) {
  writer.setFlags(Writer::kFloatArrays | Writer::kShortIndexes);
  writer.beginWriting(&container, false);
  Writer::Entry* e = writer.getPackEntry(kTriangles | 0x20 | 0x40, nullptr, Writer::kCreate);
  const HxSrVisColorRGBA colors[] = {{0x10, 0x20, 0x30, 0xC3}};
  writer.addColors(e, 3, colors, HxSrVisColorRGBA::kBGRX, 128, nullptr, 0x40);  // repeat one
  ASSERT_FALSE(e->colors().baseForm);
  EXPECT_FLOAT_EQ(e->colors().flt[2].v[0], 0x30 / 255.0f);
  EXPECT_FLOAT_EQ(e->colors().flt[2].v[3], 128 / 255.0f);
  const int32_t wide[] = {70000};
  writer.addIndexes(e, 1, wide, nullptr, true, 0, kValues);
  EXPECT_EQ(e->indexes().flt[0], 4464);
  writer.releasePackEntry(e);
}

TEST_F(MetafileWriter, AnalyserWritesNothingButTracksContent) {
  writer.beginWriting(nullptr, false);
  EXPECT_TRUE(writer.flags() & Writer::kNoContainer);
  Writer::Entry* e = add(kTriangles, 3);
  EXPECT_EQ(e->vertexCount(), 0u);
  writer.completeWriting(false);
  EXPECT_TRUE(writer.contentFlags() & Writer::kContentAnalysed);
}

TEST_F(MetafileWriter, InheritedEntriesDrawWithTheirBaseArrays) {
  writer.beginWriting(&container, false);
  Writer::Entry* base = writer.getPackEntry(kTriangles | 0x20, nullptr, Writer::kCreate);
  const auto p = points(4);
  const int32_t tri[] = {0, 1, 2};
  const int32_t edge[] = {2, 3};
  writer.addVertexes(base, 4, p.data(), nullptr, kValues);
  writer.addIndexes(base, 3, tri, nullptr, true, 0, kValues);
  Writer::Entry* lines = writer.getPackEntry(kLines | 0x20, base, Writer::kCreate);
  writer.inheritPackEntry(lines, base);
  EXPECT_TRUE(writer.isPackEntryInherited(lines, base));
  EXPECT_EQ(lines->vertexCount(), 4u);
  EXPECT_EQ(lines->ownVertexCount(), 0u);
  writer.addIndexes(lines, 2, edge, nullptr, true, 0, kValues);
  writer.movePackEntryAfter(base, lines);  // keeps the dependent right behind its base
  EXPECT_TRUE(writer.isPackEntryAfter(base, lines));
  writer.releasePackEntry(lines);
  writer.releasePackEntry(base);
  EXPECT_EQ(finish(), (Lines{"EnableArray 0 0", "DrawElements 4 3 1", "ILine 2 3", "DisableArray 0"}));
}

TEST_F(MetafileWriter, RefinementReturnsUnspecifiedTraitsToDefaults) {
  writer.beginWriting(&container, false);
  Writer::Entry* e = writer.getPackEntry(kTriangles, nullptr, Writer::kCreate);
  writer.setColor(e, {1, 2, 3, 255});
  writer.setProgram(e, 9);
  writer.initTraitsRefinement(e);
  writer.execTraitsRefinement(e);
  EXPECT_TRUE(e->requestedTraits.holds(HxSrVisWrTouchFlags::kColor));  // no default: kept
  EXPECT_FALSE(e->requestedTraits.holds(HxSrVisWrTouchFlags::kProgram));
  writer.releasePackEntry(e);
  writer.completeWriting(false);
}

}  // namespace
