// Viewports of paper layouts: stored with the drawing, checked, and laid out by the layout
// helper as views of the layout's device.
#include "db/HxDbDatabase.h"
#include "db/HxGsLayoutHelper.h"
#include "ge/HxGePoint3d.h"
#include "kit/HxError.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr HxDbHandle kModelSpace = 0x10, kPaperSpace = 0x11;
constexpr HxDbHandle kModelLayout = 0x20, kSheet = 0x21;

// Each viewport made here looks at the same model view, 10 units high and centred on (5, 6), so y
// runs from 1 to 11. The number is the handle's last hex digit: 0x32 gets 2 and 0x33 gets 3.
HxDbViewport viewport(HxDbHandle handle, HxDbHandle layout, double x0, double y0, double x1, double y1)
{
  HxDbViewport made;
  made.handle = handle;
  made.layout = layout;
  made.number = int(handle & 0xF);
  made.lowerLeft[0] = x0, made.lowerLeft[1] = y0, made.upperRight[0] = x1, made.upperRight[1] = y1;
  made.viewCenter[0] = 5, made.viewCenter[1] = 6, made.viewHeight = 10;
  return made;
}

// A sheet with a plain viewport, an active one cut to a triangle, and a viewport of the
// model layout that no paper view shows.
std::shared_ptr<HxDbDatabase> sheetDrawing()
{
  auto db = std::make_shared<HxDbDatabase>();
  db->setModelSpaceId(kModelSpace);
  db->setLayout({kModelLayout, L"Model", 0, kModelSpace});
  db->setLayout({kSheet, L"Sheet", 1, kPaperSpace});
  db->setViewport(viewport(0x32, kSheet, 100, 200, 400, 500));
  HxDbViewport cut = viewport(0x33, kSheet, 500, 100, 700, 300);
  cut.active = true;
  cut.contourCounts = {3};
  // Flat x, y pairs in sheet units: the count of 3 uses up all six values. The points are three
  // corners of the viewport's own rectangle.
  cut.contourPoints = {500, 100, 700, 100, 500, 300};
  db->setViewport(cut);
  db->setViewport(viewport(0x34, kModelLayout, 0, 0, 1, 1));
  return db;
}

// Turns a thrown HxError into its code, so that a failing call can be compared in one expression.
// kOk means nothing was thrown; an exception of another type passes through and fails the test.
HxResult errorOf(const std::function<void()>& action)
{
  try {
    action();
  } catch (const HxError& error) {
    return error.code();
  }
  return kOk;
}

TEST(LayoutViewports, StoredWithTheDrawing)
{
  const HxDbDatabase read = HxDbDatabase::fromBytes(sheetDrawing()->toBytes());
  const std::vector<HxDbViewport> sheet = read.layoutViewports(kSheet);
  ASSERT_EQ(sheet.size(), 2u);
  EXPECT_EQ(sheet[0].handle, 0x32u);
  EXPECT_FALSE(sheet[0].active);
  EXPECT_TRUE(sheet[0].contourCounts.empty());
  EXPECT_EQ(sheet[1].number, 3);
  EXPECT_TRUE(sheet[1].active);
  EXPECT_EQ(sheet[1].upperRight[0], 700.0);
  EXPECT_EQ(sheet[1].viewHeight, 10.0);
  EXPECT_EQ(sheet[1].contourCounts, std::vector<std::int32_t>{3});
  EXPECT_EQ(sheet[1].contourPoints, (std::vector<double>{500, 100, 700, 100, 500, 300}));
  EXPECT_EQ(read.layoutViewports(kModelLayout).size(), 1u);
}

TEST(LayoutViewports, BadViewportsAreRefused)
{
  auto db = sheetDrawing();
  // Starts from a plain viewport and applies one change, so that a refusal points to that change.
  // All cases share handle 0x40, which must still be absent afterwards.
  const auto stored = [&db](const std::function<void(HxDbViewport&)>& change) {
    HxDbViewport bad = viewport(0x40, kSheet, 0, 0, 1, 1);
    change(bad);
    return errorOf([&] { db->setViewport(bad); });
  };
  // Four points are claimed, but six values make only three.
  EXPECT_EQ(stored([](HxDbViewport& v) { v.contourCounts = {4}, v.contourPoints = {0, 0, 1, 0, 1, 1}; }),
            kInvalidInput);
  EXPECT_EQ(stored([](HxDbViewport& v) { v.contourCounts = {2}, v.contourPoints = {0, 0, 1, 0}; }), kInvalidInput);
  // Five values leave the third point without its y.
  EXPECT_EQ(stored([](HxDbViewport& v) { v.contourCounts = {3}, v.contourPoints = {0, 0, 1, 0, 1}; }), kInvalidInput);
  EXPECT_EQ(stored([](HxDbViewport& v) { v.viewHeight = 0; }), kInvalidInput);
  EXPECT_EQ(db->findObject(0x40), nullptr);

  // The sheet's handle exists but belongs to another class, while 0x99 names nothing; the two
  // cases give different codes.
  EXPECT_EQ(errorOf([&] { db->getViewport(kSheet); }), kNotThatKindOfClass);
  EXPECT_EQ(errorOf([&] { db->getViewport(0x99); }), kInvalidInput);
  // Damaged records: cut short at every byte, and a contour claiming more points than follow.
  const std::string whole = db->findObject(0x33)->data;
  // The raw bytes are stored unchecked, so the damage has to be caught when the record is read.
  // The loop ends one byte short of the full record, which is valid.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    db->setObject(0x50, HxDbDatabase::kViewportClass, whole.substr(0, cut));
    EXPECT_NE(errorOf([&] { db->getViewport(0x50); }), kOk) << cut;
  }
  std::string inflated = whole;
  // Steps back over the six 8-byte coordinates (48 bytes) and four bytes more. One byte changes
  // and the length stays the same, so this is not another cut-short case.
  inflated[inflated.size() - 6 * 8 - 4] = char(0x7F);
  db->setObject(0x50, HxDbDatabase::kViewportClass, inflated);
  EXPECT_NE(errorOf([&] { db->getViewport(0x50); }), kOk);
}

TEST(LayoutViewports, PaperHelperHasAViewPerViewportPlacedOnTheDevice)
{
  auto db = sheetDrawing();
  const auto model = HxGsLayoutHelper::setupLayoutViews(db, kModelLayout);
  EXPECT_EQ(model->numViews(), 1);
  EXPECT_EQ(model->activeView(), 0);
  EXPECT_EQ(dynamic_cast<HxGsPaperLayoutHelper*>(model.get()), nullptr);

  const auto sheet = HxGsLayoutHelper::setupLayoutViews(db, kSheet);
  sheet->onSize(0, 800, 0, 600);
  ASSERT_EQ(sheet->numViews(), 3);
  EXPECT_NE(dynamic_cast<HxGsPaperLayoutHelper*>(sheet.get()), nullptr);
  EXPECT_TRUE(sheet->isPaperLayout());
  EXPECT_EQ(sheet->clientViewInfo(0).flags, std::uint32_t(HxDbClientViewInfo::kPaperSpaceView));
  EXPECT_EQ(sheet->clientViewInfo(1).viewportId, 2);
  EXPECT_EQ(sheet->clientViewInfo(2).flags, 0u);
  // View 0 is the sheet, so the second viewport, the active one, is view 2.
  EXPECT_EQ(sheet->activeView(), 2);

  // Device y runs down from the top of the 600-pixel device.
  int rect[4];
  sheet->getViewport(1, rect);
  // Sheet y 200 to 500 becomes 600 - 500 = 100 to 600 - 200 = 400; x is unchanged.
  EXPECT_EQ((std::vector<int>(rect, rect + 4)), (std::vector<int>{100, 400, 100, 400}));
  sheet->getViewport(0, rect);
  EXPECT_EQ((std::vector<int>(rect, rect + 4)), (std::vector<int>{0, 800, 0, 600}));
  // The model view's centre lands on the viewport's centre, 10 units on its 300 pixels.
  const HxGePoint3d centre = sheet->worldToDeviceMatrix(1).transformPoint(HxGePoint3d(5, 6, 0));
  EXPECT_NEAR(centre.x, 250, 1e-9);
  EXPECT_NEAR(centre.y, 250, 1e-9);
  // y 11 is half the view height above the centre, so it lands on the viewport's top edge: sheet y
  // 500, device y 100.
  const HxGePoint3d top = sheet->worldToDeviceMatrix(1).transformPoint(HxGePoint3d(5, 11, 0));
  EXPECT_NEAR(top.y, 100, 1e-9);

  std::vector<std::int32_t> counts;
  std::vector<double> points;
  sheet->viewportClipRegion(2, counts, points);
  EXPECT_EQ(counts, std::vector<std::int32_t>{3});
  EXPECT_EQ(points, (std::vector<double>{500, 500, 700, 500, 500, 300}));
  // The vectors still hold the triangle from the call before, so this also checks that they are
  // emptied.
  sheet->viewportClipRegion(1, counts, points);
  EXPECT_TRUE(counts.empty() && points.empty());
  EXPECT_EQ(errorOf([&] { sheet->getViewport(3, rect); }), kInvalidIndex);
}

} // namespace
