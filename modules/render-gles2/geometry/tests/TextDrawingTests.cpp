// Text drawn as its letters' filled outlines, and as textured cells of the font's atlas where
// a letter has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MetafileTestUtil.h"
#include "fonts/HxSrVisFont.h"
#include "geometry/HxSrVisGeometryDrawWCS.h"
#include "playback/HxSrVisMetafilePlayback.h"

namespace {

struct Triangles : HxSrVisMetafilePlaybackCallback
{
  int count = 0;
  bool metafilePlayMetafile(std::uint64_t) override { return true; }
  void metafilePushTransform(const HxGeMatrix3d&) override {}
  void metafilePopTransform() override {}
  bool metafileTriangleProc(const HxGePoint3d*) override { return ++count, true; }
};

struct TextFixture
{
  HxSrVisMetafileContainer container;
  HxSrVisMetafileWriter writer;
  HxSmartPtr<HxSrVisGeometryDraw> draw;
  TextFixture()
  {
    writer.beginWriting(&container, false);
    draw = HxSrVisGeometryDrawWCS::createObject(&container, &writer, nullptr, false);
  }
  std::vector<std::string> records()
  {
    writer.completeWriting(false);
    return describeRecords(container);
  }
  int triangles()
  {
    Triangles t;
    HxSrVisMetafilePlayback playback;
    playback.setCallback(&t);
    playback.play(&container, false, false);
    return t.count;
  }
};

bool hasRecordStarting(const std::vector<std::string>& records, const std::string& prefix)
{
  return std::any_of(records.begin(), records.end(), [&](const std::string& r) { return r.rfind(prefix, 0) == 0; });
}

struct Corners : HxSrVisMetafilePlaybackCallback
{
  std::vector<HxGePoint3d> points, segmentEnds;
  bool metafilePlayMetafile(std::uint64_t) override { return true; }
  void metafilePushTransform(const HxGeMatrix3d&) override {}
  void metafilePopTransform() override {}
  bool metafileTriangleProc(const HxGePoint3d* p) override { return points.insert(points.end(), p, p + 3), true; }
  bool metafileLineProc(const HxGePoint3d* p) override { return segmentEnds.insert(segmentEnds.end(), p, p + 2), true; }
};

// Letters are filled outlines within their cells, one cell (a unit) apart along the direction
// and hanging from the position along the normal turned by the direction, each drawn around
// by the segments of its outline's loops; a control character, which has none, leaves its
// textured cell empty.
TEST(TextDrawing, LettersAreFilledOutlinesInTheirCells)
{
  auto font = HxSrVisFont::createFont(L"DejaVu Sans", 14, 50, 0, nullptr);
  TextFixture f;
  f.draw->text(HxGePoint3d(), HxGeVector3d(1, 0, 0), HxGeVector3d(0, 0, 1),
               "A\x01"
               "B",
               font.get());
  const auto atlas = font->getTexture();
  ASSERT_TRUE(atlas);
  const std::size_t a = font->glyphShape('A').triangles.size(), b = font->glyphShape('B').triangles.size();
  EXPECT_GT(a, 2u);
  EXPECT_GT(b, 2u);
  const auto records = f.records();
  EXPECT_TRUE(
      hasRecordStarting(records, "InitTexture " + std::to_string(reinterpret_cast<std::uintptr_t>(atlas.get()))));
  EXPECT_TRUE(hasRecordStarting(records, "UninitTexture"));
  Corners corners;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&corners);
  playback.play(&f.container, false, false);
  // The textured cell first, then the letters' outlines.
  ASSERT_EQ(corners.points.size(), 3 * (2 + a + b));
  const auto inCell = [](const HxGePoint3d& p, double left) {
    return p.x >= left && p.x <= left + 1.0 && p.y >= 0.0 && p.y <= 1.0;
  };
  // The normal (0, 0, 1) crossed with the direction (1, 0, 0) lays the cells from y 0 to 1.
  for (std::size_t i = 0; i < corners.points.size(); ++i)
    EXPECT_TRUE(inCell(corners.points[i], i < 6 ? 1.0 : i < 6 + 3 * a ? 0.0 : 2.0)) << i;
  // A segment for every point of every loop, the loops closed.
  const std::size_t aSegments = font->glyphShape('A').loopEnds.back(),
                    bSegments = font->glyphShape('B').loopEnds.back();
  ASSERT_EQ(corners.segmentEnds.size(), 2 * (aSegments + bSegments));
  for (std::size_t i = 0; i < corners.segmentEnds.size(); ++i)
    EXPECT_TRUE(inCell(corners.segmentEnds[i], i < 2 * aSegments ? 0.0 : 2.0)) << i;
}

TEST(TextDrawing, NothingWithoutTextAndNoTrianglesWithoutAnAtlas)
{
  auto font = HxSrVisFont::createFont(L"DejaVu Sans", 14, 50, 0, nullptr);
  TextFixture empty;
  empty.draw->text(HxGePoint3d(), HxGeVector3d(1, 0, 0), HxGeVector3d(0, 0, 1), "", font.get());
  empty.draw->text(HxGePoint3d(), HxGeVector3d(1, 0, 0), HxGeVector3d(0, 0, 1), "A", nullptr);
  EXPECT_FALSE(hasRecordStarting(empty.records(), "InitTexture"));

  auto missing = HxSrVisFont::createFont(L"No Such Typeface", 14, 50, 0, nullptr);
  TextFixture none;
  const HxGePoint3d anchor[] = {{0, 0, 0}}; // a container without geometry is written empty
  none.draw->polypoint(1, anchor);
  none.draw->text(HxGePoint3d(), HxGeVector3d(1, 0, 0), HxGeVector3d(0, 0, 1), "AB", missing.get());
  EXPECT_FALSE(hasRecordStarting(none.records(), "InitTexture"));
  EXPECT_EQ(none.triangles(), 0);
}

} // namespace
