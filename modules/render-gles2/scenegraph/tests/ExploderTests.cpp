// Gaps of nested metafile calls, nested metafiles with their transforms, and gap-free
// transformed copies.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MetafileTestUtil.h"
#include "format/HxSrVisMetaRecType.h"
#include "graph/HxSrRndSgExploder.h"

namespace {

// Writes records from letters: P push (identity flag 0), M metafile, O pop, E empty,
// S selection marker, D draw arrays, T push of a translation by 5 in x.
void write(HxSrVisMetafileContainer& c, const std::string& records, uint64_t firstId = 100)
{
  StreamBuilder b(c);
  uint64_t id = firstId;
  for (char r : records)
    switch (r) {
    case 'P': b.type(kMrPushMatrix).put(uint8_t(0)); break;
    case 'T': b.type(kMrPushMatrix).put(uint8_t(1)).put(HxGeMatrix3d::translation({5, 0, 0})); break;
    case 'I': b.type(kMrPushMatrix).put(uint8_t(1)).put(HxGeMatrix3d()); break;
    case 'M': b.type(kMrMetafile).put(id++); break;
    case 'O': b.type(kMrPopMatrix); break;
    case 'E': b.type(kMrEmpty); break;
    case 'S': b.type(kMrSelectionMarker).put(uint64_t(1)); break;
    case 'D': b.type(kMrDrawArrays).put(uint8_t(4)).put(int32_t(0)).put(int32_t(0)); break;
    case 'L': b.type(kMrVLine).put(1.f).put(2.f).put(3.f).put(4.f).put(5.f).put(6.f); break;
    // A text without glyphs, placed by a shift of 2 in y: second layout scheme...
    case 'X': b.type(kMrTtfText).put(HxGeMatrix3d::translation({0, 2, 0})).repeat(0.0, 3).put(uint32_t(0)); break;
    // ... and the first, where two cache keys lead.
    case 'K':
      b.type(kMrTtfText).put(uint64_t(1)).put(uint64_t(2)).put(HxGeMatrix3d::translation({0, 2, 0}));
      b.repeat(0.0, 3).put(uint32_t(0));
      break;
    }
}

std::string gapsOf(const HxSrRndSgExploder& e)
{
  std::string out;
  for (const auto& g : e.gaps())
    out += std::to_string(g.start) + "-" + std::to_string(g.end) + " ";
  return out;
}

TEST(Exploder, GapsCoverNestedCallsWithTheirMatchedPushes)
{
  struct Case
  {
    const char* records;
    const char* gaps;
    uint32_t nested;
  };
  const Case cases[] = {
      {"PMO", "0-12 ", 1},        // push (2 bytes), metafile (9), pop (1)
      {"PPMO", "2-14 ", 1},       // the unmatched first push stays in the copy
      {"PMOM", "0-12 12-21 ", 2}, // a call after the pops gets a gap of its own
      {"MEM", "0-19 ", 2},        // one gap across an empty record
      {"MSM", "0-27 ", 2},        // ... and across a selection marker
      {"MDM", "0-9 19-28 ", 2},   {"M", "0-9 ", 1}, {"D", "0-0 ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    HxSrVisMetafileContainer stream;
    write(stream, c.records);
    HxSrRndSgExploder exploder(HxSrRndSgExploder::kIdentity);
    EXPECT_EQ(exploder.analyze(&stream), c.nested > 0);
    EXPECT_EQ(exploder.numNested(), c.nested);
    EXPECT_EQ(gapsOf(exploder), c.gaps);
  }
}

struct Nested : HxSrRndSgExploder::Callback
{
  void nestedMetafile(uint64_t id, const HxGeMatrix3d* m) override
  {
    calls.push_back(std::to_string(id) + (m ? " x" + std::to_string(int((*m)(0, 3))) : " none"));
  }
  std::vector<std::string> calls;
};

TEST(Exploder, NestedMetafilesComeWithTheTransformInForce)
{
  HxSrVisMetafileContainer stream;
  write(stream, "IMOTMOMO"); // the last pop has no push: ignored
  const HxGeMatrix3d given = HxGeMatrix3d::translation({1, 0, 0});
  struct Case
  {
    const HxGeMatrix3d* matrix;
    std::vector<std::string> calls;
  };
  const Case cases[] = {{nullptr, {"100 none", "101 x5", "102 none"}}, {&given, {"100 x1", "101 x6", "102 x1"}}};
  for (const Case& c : cases) {
    HxSrRndSgExploder exploder(HxSrRndSgExploder::kIdentity);
    Nested nested;
    exploder.process(&stream, &nested, c.matrix);
    EXPECT_EQ(nested.calls, c.calls);
  }
}

TEST(Exploder, CopiesLeaveGapsOutAndMoveInlinePoints)
{
  HxSrVisMetafileContainer stream;
  write(stream, "LPMO");
  HxSrRndSgExploder exploder(HxSrRndSgExploder::kIdentity);
  exploder.analyze(&stream);
  EXPECT_EQ(exploder.flags() & (HxSrRndSgExploder::kHasContent | HxSrRndSgExploder::kInlineCoords),
            HxSrRndSgExploder::kHasContent | HxSrRndSgExploder::kInlineCoords);
  const HxGeMatrix3d shift = HxGeMatrix3d::translation({10, 0, 0});
  auto copy = exploder.cloneData(&stream, &shift);
  ASSERT_EQ(copy->size(), 25u); // the line alone
  float f[6];
  std::memcpy(f, copy->memoryPtr(1), sizeof f);
  EXPECT_EQ(f[0], 11.f);
  EXPECT_EQ(f[3], 14.f);
  std::memcpy(f, stream.memoryPtr(1), sizeof f);
  EXPECT_EQ(f[0], 1.f); // the source is never written
}

TEST(Exploder, CopiesPlaceTextsByTheMatrix)
{
  struct Case
  {
    const char* records;
    uint32_t flags;
    uint32_t matrixAt;
  };
  const Case cases[] = {{"XPMO", HxSrRndSgExploder::kIdentity, 1}, {"KPMO", HxSrRndSgExploder::kFontCache, 17}};
  const HxGeMatrix3d shift = HxGeMatrix3d::translation({10, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    HxSrVisMetafileContainer stream;
    write(stream, c.records);
    HxSrRndSgExploder exploder(c.flags);
    exploder.analyze(&stream);
    auto copy = exploder.cloneData(&stream, &shift);
    HxGeMatrix3d placed, source;
    std::memcpy(&placed, copy->memoryPtr(c.matrixAt), sizeof placed);
    std::memcpy(&source, stream.memoryPtr(c.matrixAt), sizeof source);
    EXPECT_EQ(placed(0, 3), 10.0);
    EXPECT_EQ(placed(1, 3), 2.0);
    EXPECT_EQ(source(0, 3), 0.0); // the source is never written
  }
}

TEST(Exploder, CopiesPlaceArraysOfTheirOwnAndWholeCopiesKeepTheCalls)
{
  HxSrVisMetafileContainer stream;
  write(stream, "DPMO");
  const double point[] = {1, 0, 0}, normal[] = {1, 0, 0}, colour[] = {1, 0, 0};
  HxSrVisArrayWrapper a, n, c;
  a.setArray_flt(HxSrVisArrayWrapper::kVertexes, point, 3);
  n.setArray_flt(HxSrVisArrayWrapper::kNormals, normal, 3);
  c.setArray_flt(HxSrVisArrayWrapper::kColors, colour, 3);
  stream.appendArray(std::move(a));
  stream.appendArray(std::move(n));
  stream.appendArray(std::move(c));
  // A quarter turn about z, then a shift along x.
  HxGeMatrix3d turn = HxGeMatrix3d::translation({10, 0, 0});
  turn(0, 0) = 0, turn(0, 1) = -1, turn(1, 0) = 1, turn(1, 1) = 0;

  HxSrRndSgExploder exploder(HxSrRndSgExploder::kIdentity);
  exploder.analyze(&stream);
  auto copy = exploder.cloneData(&stream, &turn);
  auto& arrays = dynamic_cast<HxSrVisFlatMetafileContainer&>(*copy);
  ASSERT_EQ(arrays.numArrays(), 3u);
  const float* p = arrays.array(0).dataAs<float>();
  EXPECT_FLOAT_EQ(p[0], 10.f);
  EXPECT_FLOAT_EQ(p[1], 1.f);
  const float* q = arrays.array(1).dataAs<float>();
  EXPECT_NEAR(q[0], 0.f, 1e-6);
  EXPECT_FLOAT_EQ(q[1], 1.f); // turned, not shifted
  EXPECT_FLOAT_EQ(arrays.array(2).dataAs<float>()[0], 1.f);
  EXPECT_FLOAT_EQ(stream.array(0).dataAs<float>()[0], 1.f); // the source keeps its arrays
  EXPECT_EQ(copy->size(), 10u);                             // the draw record alone

  auto whole = HxSrRndSgExploder::cloneStreamData(&stream, false, &turn);
  EXPECT_EQ(whole->size(), stream.size());
  EXPECT_FLOAT_EQ(dynamic_cast<HxSrVisFlatMetafileContainer&>(*whole).array(0).dataAs<float>()[0], 10.f);
  EXPECT_EQ(HxSrRndSgExploder::cloneStreamData(nullptr, false, &turn), nullptr);
}

} // namespace
