// Cutting a view's lines and faces to its viewport before they reach the page.
#include "PdfCheckTools.h"
#include "TextPattern.h"
#include "PdfExportFixtures.h"

#include "export/ViewportClipper.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace
{
// The box runs from 0 to 10 on both axes. Every call makes a new clipper, so no case depends on an
// earlier one.
ViewportClipper unitBox()
{
  ViewportClipper clipper;
  clipper.setBoundary(0, 0, 10, 10);
  return clipper;
}
} // namespace

// A polyline may come back as several runs, since each return into the box starts a new one. In
// "out and back in" the line leaves at (10, 5), turns outside at x = 15 and re-enters at (10, 8),
// which gives two runs of two points.
TEST(ViewportClipper, PolylinesKeepTheirRunsInsideTheBoundary)
{
  struct Case
  {
    const char* name;
    std::vector<HxGePoint3d> points;
    std::vector<std::vector<HxGePoint2d>> runs;
  };
  // The boundary itself counts as inside, so a line along y = 10 is kept. A line that meets the
  // box only at the corner (0, 0) leaves no run, yet a doubled point inside stays a run of two
  // equal points.
  const Case cases[] = {
    {"inside", {{1, 1, 0}, {9, 9, 0}}, {{{1, 1}, {9, 9}}}},
    {"across", {{-10, 5, 0}, {20, 5, 0}}, {{{0, 5}, {10, 5}}}},
    {"outside", {{-10, -5, 0}, {20, -5, 0}}, {}},
    {"along a side", {{-5, 10, 0}, {5, 10, 0}}, {{{0, 10}, {5, 10}}}},
    {"out and back in", {{5, 5, 0}, {15, 5, 0}, {15, 8, 0}, {5, 8, 0}}, {{{5, 5}, {10, 5}}, {{10, 8}, {5, 8}}}},
    {"bent inside", {{-5, 2, 0}, {2, 2, 0}, {2, 8, 0}}, {{{0, 2}, {2, 2}, {2, 8}}}},
    {"touching a corner", {{-5, 5, 0}, {5, -5, 0}}, {}},
    {"a point inside", {{3, 3, 0}, {3, 3, 0}}, {{{3, 3}, {3, 3}}}},
  };
  for (const Case& c : cases)
  {
    const auto runs = unitBox().clipPolyline(int(c.points.size()), c.points.data());
    // The counts must match before the loops below index both lists.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
    for (size_t r = 0; r < runs.size(); ++r)
    {
      ASSERT_EQ(runs[r].size(), c.runs[r].size()) << c.name;
      for (size_t i = 0; i < runs[r].size(); ++i)
      {
        EXPECT_NEAR(runs[r][i].x, c.runs[r][i].x, 1e-12) << c.name;
        EXPECT_NEAR(runs[r][i].y, c.runs[r][i].y, 1e-12) << c.name;
      }
    }
  }
}

// A loop stays one closed outline, with new points where it crosses the boundary. For the
// triangle, the edge from (14, 2) to (2, 8) crosses x = 10 at y = 4, so the corner (14, 2) gives
// way to (10, 2) and (10, 4).
TEST(ViewportClipper, LoopsAreCutToTheBoundary)
{
  // A square over the box's upper right corner keeps the overlap.
  const auto corner = unitBox().clipLoop({{5, 5}, {15, 5}, {15, 15}, {5, 15}});
  ASSERT_EQ(corner.size(), 4u);
  // Comparing the bounds leaves open at which corner the cut loop starts and which way round it
  // goes.
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const HxGePoint2d& p : corner)
    minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  EXPECT_DOUBLE_EQ(minX, 5.0);
  EXPECT_DOUBLE_EQ(minY, 5.0);
  EXPECT_DOUBLE_EQ(maxX, 10.0);
  EXPECT_DOUBLE_EQ(maxY, 10.0);
  // A loop round the box becomes the box; one beside it vanishes.
  EXPECT_EQ(unitBox().clipLoop({{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}).size(), 4u);
  EXPECT_TRUE(unitBox().clipLoop({{20, 0}, {30, 0}, {30, 10}}).empty());
  // A triangle with one corner cut off gains a point.
  EXPECT_EQ(unitBox().clipLoop({{2, 2}, {14, 2}, {2, 8}}).size(), 4u);
}

// Clipping needs both a boundary and the switch: either one missing turns it off, and here the
// switch is on from the start.
TEST(ViewportClipper, SwitchedOffOrWithoutBoundaryItIsNotActive)
{
  ViewportClipper clipper;
  EXPECT_FALSE(clipper.isActive());
  clipper.setBoundary(0, 0, 1, 1);
  EXPECT_TRUE(clipper.isActive());
  clipper.enable(false);
  EXPECT_FALSE(clipper.isActive());
  clipper.enable(true);
  clipper.clearBoundary();
  EXPECT_FALSE(clipper.isActive());
}

namespace
{
// A line far wider than the viewport that shows it.
class WideLine : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    // The colour is set first because traits apply to the geometry drawn after them.
    pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 0));
    const HxGePoint3d line[] = {{-3000, 0, 0}, {3000, 0, 0}};
    pWd->geometry().polyline(2, line);
  }
};

class ViewportClipExport : public ModuleTest
{
protected:
  // The viewport holds only a pointer to this line, so it is a member that lives through every
  // export of the test.
  WideLine m_line;

  ViewportClipExport()
  {
    addSquareSheet();
    TestViewport viewport = shadedViewport(0.3, 0.3, 0.7, 0.7, 0x100);
    viewport.renderMode = 0;
    viewport.drawables = {&m_line};
    // The line is 6000 long against a view of 100, so both of its ends lie far outside.
    viewport.width = viewport.height = 100.0;
    m_pDrawing->m_viewports = {viewport};
  }

};
} // namespace

TEST_F(ViewportClipExport, ALineGoesOutOnlyAsFarAsItsViewportDirectlyAndThroughTheCache)
{
  const std::string direct = exportSquareSheet("viewport-clip-direct.pdf", 0, false);
  const std::string cached = exportSquareSheet("viewport-clip-cached.pdf", 0, true);
  ASSERT_FALSE(direct.empty() || cached.empty());
  // With the two exports equal, checking the positions in the direct one covers the cached one as
  // well.
  EXPECT_EQ(stableObjects(cached), stableObjects(direct));
  // The sheet is 4724 device units a side; the viewport spans 0.3 to 0.7 of it.
  const std::string text = PdfTest::objectsText(direct);
  // Matches a move and a line at the same height, 2362, which is half of 4724, and captures the
  // two x positions.
  const std::vector<std::vector<std::string>> runs =
      PdfTest::TextPattern("(-?[0-9.]+) 2362 m\n(-?[0-9.]+) 2362 l\n").matchesIn(text);
  ASSERT_FALSE(runs.empty()) << text;
  // The ends should lie near 1417 and 3307, with three device units allowed for rounding.
  EXPECT_NEAR(std::stod(runs.front()[1]), 0.3 * 4724, 3.0);
  EXPECT_NEAR(std::stod(runs.front()[2]), 0.7 * 4724, 3.0);
}
