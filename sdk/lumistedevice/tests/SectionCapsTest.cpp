// The caps a section closes a solid's cut with, without a GL: what they cover, where they lie
// and face, their outlines, and cuts that do not close.
#include "renderer/SectionCaps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using lumistedevice::DisplayBatch;
using lumistedevice::SectionCaps;

// The twelve triangles of a box's faces, wound to face out (in, for a cavity).
void addBox(DisplayBatch& batch, const HxGePoint3d& lo, const HxGePoint3d& hi, bool cavity = false)
{
  const auto corner = [&](int k) {
    return HxGePoint3d((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
  };
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads)
    for (const int k : {0, 1, 2, 0, 2, 3})
      batch.addPosition(corner(q[cavity ? (4 - k) % 4 : k]));
}

DisplayBatch solid(std::uint32_t color)
{
  DisplayBatch batch;
  batch.color = color;
  return batch;
}

HxGePlane plane(const HxGePoint3d& origin, const HxGeVector3d& normal)
{
  const HxGeVector3d u = normal.perpVector().normal();
  return HxGePlane(origin, u, normal.crossProduct(u));
}

struct Covered
{
  double area = 0;
  int triangleBatches = 0, lineBatches = 0;
  double outline = 0;
  HxGeVector3d facing;
  double lowestZ = 1e9, highestZ = -1e9;
};

Covered covered(const SectionCaps& caps)
{
  Covered c;
  for (const DisplayBatch& batch : caps.batches) {
    const lumistedevice::VertexFloats& p = batch.positions;
    if (batch.kind == DisplayBatch::kLines) {
      ++c.lineBatches;
      for (std::size_t v = 0; v + 6 <= p.size(); v += 6)
        c.outline += HxGePoint3d(p[v], p[v + 1], p[v + 2]).distanceTo(HxGePoint3d(p[v + 3], p[v + 4], p[v + 5]));
      continue;
    }
    ++c.triangleBatches;
    for (std::size_t t = 0; t + 9 <= p.size(); t += 9) {
      const HxGePoint3d a(p[t], p[t + 1], p[t + 2]), b(p[t + 3], p[t + 4], p[t + 5]), d(p[t + 6], p[t + 7], p[t + 8]);
      const HxGeVector3d n = (b - a).crossProduct(d - a);
      c.area += n.length() / 2;
      c.facing = c.facing + n;
      for (const HxGePoint3d& q : {a, b, d}) {
        c.lowestZ = std::min(c.lowestZ, q.z);
        c.highestZ = std::max(c.highestZ, q.z);
      }
    }
  }
  return c;
}

// A unit cube cut level at half height (what lies below goes), and a hollow cube with a
// cavity: the cap covers the cut, ring and all, a little into the cut-away side, facing it.
TEST(SectionCapsTest, CapsCoverTheCutFacingTheCutAwaySideInTheSolidsColour)
{
  DisplayBatch cube = solid(0x3366CC);
  addBox(cube, {0, 0, 0}, {1, 1, 1});
  DisplayBatch hollow = solid(0x3366CC);
  addBox(hollow, {0, 0, 0}, {1, 1, 1});
  addBox(hollow, {0.25, 0.25, 0.25}, {0.75, 0.75, 0.75}, true);
  const struct
  {
    const char* name;
    const DisplayBatch& batch;
    double area;
    double outline;
  } cases[] = {{"cube", cube, 1.0, 4}, {"hollow cube", hollow, 0.75, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SectionCaps caps = lumistedevice::sectionCaps({c.batch}, {plane({0, 0, 0.5}, {0, 0, 1})});
    EXPECT_FALSE(caps.openCuts);
    const Covered got = covered(caps);
    ASSERT_EQ(got.triangleBatches, 1);
    EXPECT_NEAR(got.area, c.area, 1e-6);
    EXPECT_LT(got.facing.z, 0) << "facing down, to where the cut-away part was";
    // A little into the cut-away side, by a share of the solid's size.
    EXPECT_LT(got.lowestZ, 0.5);
    EXPECT_GT(got.lowestZ, 0.499);
    EXPECT_NEAR(got.highestZ, got.lowestZ, 1e-9);
    EXPECT_EQ(caps.batches.front().color, 0x3366CCu);
    ASSERT_EQ(got.lineBatches, 1);
    EXPECT_NEAR(got.outline, c.outline, 1e-6);
    EXPECT_NE(caps.batches.back().color, 0x3366CCu) << "the outline is drawn darker";
  }
}

// Two planes: each cap keeps only what the other plane keeps, a half of the cube's cut each,
// and so do the outlines (half their length each).
TEST(SectionCapsTest, EachCapIsClippedByTheOtherPlanes)
{
  DisplayBatch cube = solid(0x3366CC);
  addBox(cube, {0, 0, 0}, {1, 1, 1});
  const SectionCaps caps =
      lumistedevice::sectionCaps({cube}, {plane({0, 0, 0.5}, {0, 0, 1}), plane({0.5, 0, 0}, {-1, 0, 0})});
  const Covered got = covered(caps);
  EXPECT_EQ(got.triangleBatches, 2);
  EXPECT_NEAR(got.area, 1.0, 1e-6);
  EXPECT_EQ(got.lineBatches, 2);
  EXPECT_NEAR(got.outline, 4.0, 1e-6);
}

// A box without one side is cut open: its cut does not close and gets no cap; a plane that
// misses the box and a cut asked for without faces give no faces either.
TEST(SectionCapsTest, OpenShellsMissedSolidsAndOutlinesAloneHaveNoFaces)
{
  DisplayBatch open = solid(0xFFFFFF);
  addBox(open, {0, 0, 0}, {1, 1, 1});
  open.positions.resize(open.positions.size() - 2 * 9); // the side at x = 1
  const HxGePlane upright = plane({0.5, 0, 0}, {1, 0, 0});
  const SectionCaps cutOpen = lumistedevice::sectionCaps({open}, {plane({0, 0, 0.5}, {0, 0, 1})});
  EXPECT_TRUE(cutOpen.openCuts);
  EXPECT_EQ(covered(cutOpen).triangleBatches, 0);

  DisplayBatch cube = solid(0xFFFFFF);
  addBox(cube, {0, 0, 0}, {1, 1, 1});
  const SectionCaps missed = lumistedevice::sectionCaps({cube}, {plane({0, 0, 2}, {0, 0, 1})});
  EXPECT_FALSE(missed.openCuts);
  EXPECT_TRUE(missed.batches.empty());

  const SectionCaps outlines = lumistedevice::sectionCaps({cube}, {upright}, false);
  const Covered got = covered(outlines);
  EXPECT_EQ(got.triangleBatches, 0);
  EXPECT_EQ(got.lineBatches, 1);
  EXPECT_NEAR(got.outline, 4.0, 1e-6);
}

} // namespace
