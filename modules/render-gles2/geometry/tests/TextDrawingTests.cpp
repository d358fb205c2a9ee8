// Text drawn as textured glyph cells of a font's atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MetafileTestUtil.h"
#include "fonts/HxSrVisFont.h"
#include "geometry/HxSrVisGeometryDrawWCS.h"
#include "playback/HxSrVisMetafilePlayback.h"

namespace {

struct Triangles : HxSrVisMetafilePlaybackCallback {
  int count = 0;
  bool metafilePlayMetafile(std::uint64_t) override { return true; }
  void metafilePushTransform(const HxGeMatrix3d&) override {}
  void metafilePopTransform() override {}
  bool metafileTriangleProc(const HxGePoint3d*) override { return ++count, true; }
};

struct TextFixture {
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

TEST(TextDrawing, GlyphCellsAreTexturedFromTheAtlas)
{
  auto font = HxSrVisFont::createFont(L"DejaVu Sans", 14, 50, 0, nullptr);
  TextFixture f;
  f.draw->text(HxGePoint3d(), HxGeVector3d(1, 0, 0), HxGeVector3d(0, 0, 1), "A\x01" "B", font.get());
  const auto atlas = font->getTexture();
  ASSERT_TRUE(atlas);
  const auto records = f.records();
  EXPECT_TRUE(hasRecordStarting(records, "InitTexture " + std::to_string(reinterpret_cast<std::uintptr_t>(atlas.get()))));
  EXPECT_TRUE(hasRecordStarting(records, "UninitTexture"));
  EXPECT_EQ(f.triangles(), 6); // the control character leaves its cell empty but is drawn as a cell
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
  const auto records = none.records();
  EXPECT_TRUE(hasRecordStarting(records, "InitTexture 0"));
  EXPECT_TRUE(hasRecordStarting(records, "UninitTexture"));
  EXPECT_EQ(none.triangles(), 0);
}

} // namespace
