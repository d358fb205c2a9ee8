// Camera: aspect and field, viewport rectangles, projection depth, correction, navigation and links.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/HxSrVisCamera.h"

namespace {

// The corners are stored as given and are not sorted, so a test can pass y0 above y1 to describe a
// surface whose y runs the other way.
HxGsDCRect surfaceRect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
  HxGsDCRect r;
  r.m_min = {x0, y0};
  r.m_max = {x1, y1};
  return r;
}

// A camera attached to a surface, a full-surface viewport, a shading record and extents.
struct CameraFixture {
  HxGsDCRect surface = surfaceRect(0, 0, 800, 600);
  HxSrVisCameraClipDef clip;
  HxSrVisViewportShadingDef shading;
  HxSrVisExtentsDef extents;
  HxSrVisCamera camera;

  // The camera keeps reading the surface and clip it was attached to, so a test may change those
  // members after construction and see the effect. Copying a fixture would leave the copy's camera
  // attached to the records of the first one. The camera is declared last and is therefore
  // destroyed before the records it refers to.
  CameraFixture()
  {
    camera.attachSurface(&surface);
    camera.attachClip(&clip);
    camera.attachShading(&shading);
    camera.attachExtents(&extents);
    extents.extents[0] = HxGeExtents3d(HxGePoint3d(-1, -1, -1), HxGePoint3d(1, 1, 1));
    camera.target() = HxGePoint3d(0, 0, 0);
    camera.position() = HxGePoint3d(0, 0, 10);
  }
};

void expectNear(const HxGePoint3d& a, const HxGePoint3d& b, double tol = 1e-9)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Camera, NewCameraDefaults)
{
  HxSrVisCamera camera;
  EXPECT_EQ(camera.fieldWidth(), 1.0);
  EXPECT_EQ(camera.fieldHeight(), 1.0);
  EXPECT_EQ(camera.lensLength(), 51.0);
  EXPECT_EQ(camera.target(), HxGePoint3d(0, 0, 1));
  EXPECT_EQ(camera.position(), HxGePoint3d(0, 0, 0));
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(camera.matrix(HxSrVisCamera::Matrix(i)).isIdentity());
  EXPECT_EQ(camera.flags(), 0);
}

TEST(Camera, AspectRatioWidensTheField)
{
  HxSrVisCamera camera;
  // The expected fields start from the default field of 1 by 1. An aspect of 2 widens it to 2 by
  // 1, and an aspect of 0.5 heightens it to 1 by 1 / 0.5 = 2. The third rectangle has no width,
  // yet its aspect is 0.005 and not 0, so the field height 1 / 0.005 = 200 stays finite.
  const struct {
    HxGsDCRectDouble rect;
    double aspect, fieldW, fieldH;
  } cases[] = {{{0, 0, 200, 100}, 2.0, 2.0, 1.0}, {{0, 0, 100, 200}, 0.5, 1.0, 2.0}, {{5, 0, 5, 100}, 0.005, 1.0, 200.0}};
  for (const auto& c : cases) {
    const double a = HxSrVisCamera::computeAspectRatio(c.rect);
    EXPECT_DOUBLE_EQ(a, c.aspect);
    EXPECT_DOUBLE_EQ(camera.computeFieldWidth(a), c.fieldW);
    EXPECT_DOUBLE_EQ(camera.computeFieldHeight(a), c.fieldH);
  }
}

TEST(Camera, ViewportRectangles)
{
  HxGsDCRectDouble d;
  std::int64_t w = 0, h = 0;
  // Both flags start at the opposite of the value expected below, so the checks fail if the call
  // leaves them unwritten.
  bool xr = true, yu = false;
  computeViewportRect(d, surfaceRect(0, 0, 800, 600), {0, 0, 1, 1}, HxGeMatrix3d(), false, &w, &h, &xr, &yu);
  // The surface's y grows from 0 to 600, so the two ends are exchanged: normalized y 0 falls on
  // 600 and y 1 on 0. The height reported below is still +600, although maxY - minY is -600.
  EXPECT_EQ(d.minX, 0);
  EXPECT_EQ(d.minY, 600);
  EXPECT_EQ(d.maxX, 800);
  EXPECT_EQ(d.maxY, 0);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_FALSE(xr);
  EXPECT_TRUE(yu);

  CameraFixture f;
  HxGsDCRect r;
  ASSERT_TRUE(f.camera.viewportRect(r, true));
  EXPECT_EQ(r.m_min.x, 0);
  EXPECT_EQ(r.m_min.y, 600);
  EXPECT_EQ(r.m_max.x, 800);
  EXPECT_EQ(r.m_max.y, 0);

  // With no surface attached there is nothing to measure the viewport against, so the call returns
  // false.
  HxSrVisCamera bare;
  EXPECT_FALSE(bare.viewportRect(r, false));
}

TEST(Camera, ViewportRectRoundsHalvesAwayAndSaturates)
{
  CameraFixture f;
  f.surface = surfaceRect(0, 10, 10, 0); // y not upward: no exchange
  const double big = 1e30;
  // 2.5 -> 3 and -2.5 -> -3, then reflected because maxX < minX
  f.clip.normalizedRect = {0.25, 0, -0.25, 0};
  HxGsDCRect r;
  ASSERT_TRUE(f.camera.viewportRect(r, false));
  // On the 10 wide surface the reflection is x' = 10 - x, so 3 becomes 7 and -3 becomes 13.
  // Truncation or rounding halves to even would give 8 and 12 instead, and rounding halves upward
  // would give 7 and 12.
  EXPECT_EQ(r.m_min.x, 10 - 3);
  EXPECT_EQ(r.m_max.x, 10 + 3);
  // 1e30 times the surface width lies far outside a 64-bit integer, and converting such a double
  // directly is undefined in C++. The value has to be clamped before the conversion, which the two
  // limits below check.
  f.clip.normalizedRect = {-big, 0, big, 0};
  ASSERT_TRUE(f.camera.viewportRect(r, false));
  EXPECT_EQ(r.m_min.x, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(r.m_max.x, std::numeric_limits<std::int64_t>::max());
}

TEST(Camera, ViewportOffTheSurfaceAndStraddlingIt)
{
  CameraFixture f;
  // On 800 pixels this runs from -400 to -80, entirely left of the surface, so no visible part
  // remains and the call reports failure.
  f.clip.normalizedRect = {-0.5, 0, -0.1, 1};
  HxGsDCRect r;
  EXPECT_FALSE(f.camera.viewportRect(r, true));

  f.clip.normalizedRect = {-0.25, 0, 0.75, 1}; // x from -200 to 600 on an 800 wide surface
  ASSERT_TRUE(f.camera.viewportRect(r, true));
  EXPECT_EQ(r.m_min.x, 0);
  EXPECT_EQ(r.m_max.x, 600);
  const HxGeMatrix3d c = HxSrVisCamera::computeCorrectionMatrix({-200, 600, 600, 0}, 800, 600);
  // the visible 600 of 800 pixels fill the cube: x' = 2 (x * 800/600 - 200/600) - 1
  const HxGePoint3d left = c.transformPoint(HxGePoint3d(0.25, 0.5, 0.5));
  const HxGePoint3d right = c.transformPoint(HxGePoint3d(1.0, 0.5, 0.5));
  // The point 0.25 lies on the surface's left edge, since -200 + 0.25 * 800 = 0. The formula gives
  // 2 * (1/3 - 1/3) - 1 = -1 there and 2 * (4/3 - 1/3) - 1 = 1 at 1.0. Nothing is cut in y, so the
  // middle stays at 0.
  EXPECT_NEAR(left.x, -1.0, 1e-12);
  EXPECT_NEAR(right.x, 1.0, 1e-12);
  EXPECT_NEAR(left.y, 0.0, 1e-12);
}

// Taking the point on the view axis makes x and y zero, so the result depends on the matrix's
// depth and perspective terms alone.
double depthOf(const HxGeMatrix3d& p, double z) { return p.transformPoint(HxGePoint3d(0, 0, z)).z; }

TEST(Camera, ProjectionDepthRange)
{
  CameraFixture f;
  f.camera.setModified(true);
  f.camera.update();
  const HxGsDCRectDouble rect{0, 600, 800, 0};
  // no depth mode, clips equal: 1e20 .. -1e20
  HxGeMatrix3d p = f.camera.computeProjectionMatrix(rect, &f.shading, f.extents.extents[0]);
  // View z grows toward the eye, so the greatest z is the near end and gets depth 0, while the
  // smallest gets depth 1.
  EXPECT_NEAR(depthOf(p, 1e20), 0.0, 1e-9);
  EXPECT_NEAR(depthOf(p, -1e20), 1.0, 1e-9);
  // one clip on: the box depth widened by 1 (2 .. -2), narrowed by the back clip at -1.5
  f.camera.backClip() = true;
  f.camera.backDistance() = -1.5;
  p = f.camera.computeProjectionMatrix(rect, &f.shading, f.extents.extents[0]);
  // The range is now 2 .. -1.5, so depth is (2 - z) / 3.5; a point at z = 0.25 would land on 0.5.
  EXPECT_NEAR(depthOf(p, 2.0), 0.0, 1e-12);
  EXPECT_NEAR(depthOf(p, -1.5), 1.0, 1e-12);
  // no valid extents: depth passes through, no perspective
  f.camera.perspective() = true;
  p = f.camera.computeProjectionMatrix(rect, &f.shading, HxGeExtents3d());
  EXPECT_NEAR(depthOf(p, 0.25), 0.25, 1e-12);
  EXPECT_EQ(p(3, 2), 0.0);
}

TEST(Camera, PerspectiveDepthRangeIsPulledInsideTheFocalLengthAndShortened)
{
  CameraFixture f;
  f.camera.perspective() = true;
  f.camera.frontClip() = true;
  f.camera.frontDistance() = 1e6;
  f.extents.extents[0] = HxGeExtents3d(HxGePoint3d(-1, -1, -1), HxGePoint3d(1, 1, 1000));
  f.camera.setModified(true);
  f.camera.update();
  const HxGsDCRectDouble rect{0, 100, 100, 0};
  const double focal = HxSrVisCamera::computeFocalLength(51.0, 1.0, 1.0);
  const HxGeMatrix3d p = f.camera.computeProjectionMatrix(rect, &f.shading, f.extents.extents[0]);
  // This term makes the divisor 1 - z / focal. It reaches zero at z = focal and turns negative
  // beyond, so a front distance of 1e6 cannot be used as it stands.
  EXPECT_DOUBLE_EQ(p(3, 2), -1.0 / focal);
  // back -2 (box -1 widened by 1) lands on depth 1; the front, pulled to just inside the
  // focal length, projects so far that the range is cut to 838860.8 in projected depth
  EXPECT_NEAR(depthOf(p, -2.0), 1.0, 1e-9);
  // Projected depth is z / (1 - z / focal), evaluated here at z = -2. The check below uses the
  // inverse, z = d / (1 + d / focal), to find the view z that belongs to the shortened front.
  const double back = -2.0 / (1.0 + 2.0 / focal);
  const double front = back + 838860.8;
  EXPECT_NEAR(depthOf(p, front / (1.0 + front / focal)), 0.0, 1e-9);
}

TEST(Camera, PanZoomAndZoomAboutTheCentre)
{
  CameraFixture f;
  f.camera.pan(400, 0); // half the viewport to the right: the camera moves left by half the field
  // At 800 / 600 the field is 4/3 wide. 400 of 800 pixels is half of that, so the target ends at x
  // = -2/3.
  const double fieldW = f.camera.computeFieldWidth(800.0 / 600.0);
  expectNear(f.camera.target(), HxGePoint3d(-fieldW / 2, 0, 0));
  EXPECT_TRUE(f.camera.flags() & HxSrVisCamera::kModified);

  CameraFixture a, b;
  a.camera.zoom(2.0f);
  // (400, 300) is the centre of the 800 by 600 viewport, so zooming about it must not shift the
  // target. The factor multiplies the field, so 2 shows twice as much.
  b.camera.zoom(400, 300, 2.0f);
  EXPECT_EQ(a.camera.fieldWidth(), 2.0);
  EXPECT_EQ(b.camera.fieldWidth(), 2.0);
  expectNear(b.camera.target(), a.camera.target());
}

TEST(Camera, ZeroSizeViewportIgnoresPixelNavigation)
{
  CameraFixture f;
  // Both x bounds are 0.5, which leaves a viewport of width zero. A pixel distance cannot be
  // scaled by a zero width, so the pixel-based calls below must return without moving the camera
  // or marking it modified.
  f.clip.normalizedRect = {0.5, 0, 0.5, 1};
  f.camera.pan(10, 10);
  f.camera.orbit(10, 10, HxSrVisCamera::kOrbitFree, 0.0f);
  f.camera.zoom(10, 10, 2.0f);
  expectNear(f.camera.target(), HxGePoint3d(0, 0, 0));
  expectNear(f.camera.position(), HxGePoint3d(0, 0, 10));
  EXPECT_EQ(f.camera.flags() & HxSrVisCamera::kModified, 0);
}

TEST(Camera, OrbitAndRotate)
{
  CameraFixture f;
  // The horizontal orbit ignores a purely vertical drag, and the vertical orbit ignores a purely
  // horizontal one. Neither counts as a modification.
  f.camera.orbit(0, 25, HxSrVisCamera::kOrbitHorizontal, 0.0f);
  f.camera.orbit(25, 0, HxSrVisCamera::kOrbitVertical, 0.0f);
  EXPECT_EQ(f.camera.flags() & HxSrVisCamera::kModified, 0);
  expectNear(f.camera.position(), HxGePoint3d(0, 0, 10));

  // A drag of 7/18 of the smaller effective field dimension turns half a turn.
  const double fieldH = f.camera.computeFieldHeight(800.0 / 600.0); // 1.0
  const double radius = fieldH * 7.0 / 18.0;
  // 7/18 of 600 pixels is 233.33, rounded to 233. The turn falls about a quarter of a degree short
  // of 180, which the tolerances below allow for.
  const int dy = static_cast<int>(std::lround(radius / fieldH * 600.0));
  f.extents.extents[0] = HxGeExtents3d(HxGePoint3d(-1, -1, -1), HxGePoint3d(1, 1, 1));
  f.camera.orbit(0, dy, HxSrVisCamera::kOrbitFree, 0.0f);
  EXPECT_NEAR(f.camera.position().z, -10.0, 0.05);
  EXPECT_NEAR(f.camera.axis(1).y, -1.0, 1e-3);

  CameraFixture g;
  // Zero angles leave the position alone but still mark the camera modified, unlike the ignored
  // orbits above.
  g.camera.rotate(0, 0, 0, true);
  expectNear(g.camera.position(), HxGePoint3d(0, 0, 10));
  EXPECT_TRUE(g.camera.flags() & HxSrVisCamera::kModified);
  g.camera.rotate(0, M_PI / 2, 0, false);
  expectNear(g.camera.position(), HxGePoint3d(10, 0, 0));
}

TEST(Camera, ZoomExtentsFitsTheProjectedBox)
{
  CameraFixture f;
  f.extents.extents[1] = HxGeExtents3d(HxGePoint3d(2, 3, -1), HxGePoint3d(6, 5, 1));
  // The expected view comes from the box in slot 1 alone: its centre is ((2 + 6) / 2, (3 + 5) / 2,
  // 0) and its size 4 by 2. Joining it with the fixture's box in slot 0 would move the centre to
  // (2.5, 2, 0). The stored field keeps the box's proportions, not those of the 4:3 surface.
  f.camera.zoomExtents(1.0f);
  expectNear(f.camera.target(), HxGePoint3d(4, 4, 0));
  EXPECT_DOUBLE_EQ(f.camera.fieldWidth(), 4.0);
  EXPECT_DOUBLE_EQ(f.camera.fieldHeight(), 2.0);
}

TEST(Camera, OverlaysFollowOnlyWhenAskedAndSiblingsLead)
{
  // The owner is declared first, so it is destroyed last and outlives the cameras linked to it.
  CameraFixture owner, follower, idle, sibling;
  follower.camera.setOverlayOwnerCamera(&owner.camera);
  follower.camera.setFollowsOwner(true);
  // This camera has the link but was not told to follow, so it must stay where it is.
  idle.camera.setOverlayOwnerCamera(&owner.camera);
  owner.camera.translate(HxGeVector3d(1, 2, 3));
  expectNear(follower.camera.target(), HxGePoint3d(1, 2, 3));
  expectNear(idle.camera.target(), HxGePoint3d(0, 0, 0));

  sibling.camera.setSiblingOwnerCamera(&owner.camera);
  owner.camera.zoom(3.0f);
  // A value of 3 on both cameras shows that the zoom reached each of them once; a second pass
  // through the link would give 9.
  EXPECT_EQ(sibling.camera.fieldWidth(), 3.0);
  EXPECT_EQ(owner.camera.fieldWidth(), 3.0);
}

TEST(Camera, ModificationAndLinks)
{
  HxSrVisCamera parent;
  // The middle camera lives on the heap so that it can be deleted while its parent and its child
  // still exist.
  auto* child = new HxSrVisCamera;
  HxSrVisCamera grandchild;
  child->setParentCamera(&parent);
  grandchild.setParentCamera(child);
  // Setting the same parent again must not enter the child twice, because the deletion below has
  // to leave no trace of it in the parent.
  child->setParentCamera(&parent);
  parent.setModified(true);
  EXPECT_TRUE(grandchild.flags() & HxSrVisCamera::kModified);
  grandchild.setModified(false);
  // Marking passes down to the children, but clearing does not, so the child keeps its own flag.
  parent.setModified(false);
  EXPECT_TRUE(child->flags() & HxSrVisCamera::kModified);
  delete child;
  EXPECT_EQ(grandchild.parentCamera(), nullptr);
  parent.setModified(true); // the deleted child left the parent's set
}

TEST(Camera, UpdateBuildsScreenAndViewMatrices)
{
  CameraFixture f;
  f.camera.setModified(true);
  f.camera.update();
  EXPECT_EQ(f.camera.flags() & HxSrVisCamera::kModified, 0);
  const HxGeMatrix3d& screen = f.camera.matrix(HxSrVisCamera::kScreen);
  // The screen matrix takes 0 .. 1 to pixels: x * 800, and 600 - y * 600, so y 0 is at the bottom
  // pixel edge and y 1 at 0.
  EXPECT_EQ(screen(0, 0), 800);
  EXPECT_EQ(screen(1, 1), -600);
  EXPECT_EQ(screen(1, 3), 600);
  // The eye keeps its z of 10 in view coordinates, which puts the view origin at the target and
  // not at the eye.
  const HxGePoint3d eyeInView = f.camera.matrix(HxSrVisCamera::kView).transformPoint(HxGePoint3d(0, 0, 10));
  expectNear(eyeInView, HxGePoint3d(0, 0, 10));
  // The rightmost matrix acts first: view, then projection, then screen. The target projects to
  // 0.5 in x and y, which the screen matrix turns into 400 and 600 - 300 = 300.
  const HxGePoint3d centre = (f.camera.matrix(HxSrVisCamera::kScreen) * f.camera.matrix(HxSrVisCamera::kProjection) *
                              f.camera.matrix(HxSrVisCamera::kView))
                                 .transformPoint(HxGePoint3d(0, 0, 0));
  EXPECT_NEAR(centre.x, 400, 1e-9);
  EXPECT_NEAR(centre.y, 300, 1e-9);
}

} // namespace
