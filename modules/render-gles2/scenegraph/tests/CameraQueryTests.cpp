// The view volume built from a camera holds exactly the points the camera projects
// into its viewport (or into a pick rectangle), for parallel and perspective views.

#include <gtest/gtest.h>

#include <random>

#include "ViewportCamera.h"
#include "queries/HxSrRndSgCameraQueryBuilder.h"
#include "queries/HxSrRndSgVolumes.h"

namespace {

struct CameraQueryTest : ::testing::TestWithParam<bool>, ViewportCamera
{
  CameraQueryTest()
  {
    extents.extents[0] = HxGeExtents3d({-5, -5, -5}, {5, 5, 5});
    camera.position() = {3, -4, 12};
    camera.target() = {1, 1, 0};
    camera.fieldWidth() = 6;
    camera.fieldHeight() = 4;
    camera.perspective() = GetParam();
    camera.setModified(true);
    camera.update();
  }
  // Projects a world point to the screen; false when it lies behind the eye or within
  // `undecided` pixels of the window's edge.
  bool project(const HxGePoint3d& p, const HxGsDCRect& window, double undecided, bool& inside)
  {
    const HxGeMatrix3d& view = camera.matrix(HxSrVisCamera::kView);
    const HxGeMatrix3d& proj = camera.matrix(HxSrVisCamera::kProjection);
    if (camera.perspective() && view.transformPoint(p).z > -1.0 / proj(3, 2) - 0.5)
      return false;
    const HxGePoint3d s = (camera.matrix(HxSrVisCamera::kScreen) * proj * view).transformPoint(p);
    const double edges[4] = {s.x - window.m_min.x, window.m_max.x - s.x, s.y - window.m_min.y, window.m_max.y - s.y};
    for (double e : edges)
      if (std::fabs(e) < undecided)
        return false;
    inside = edges[0] > 0 && edges[1] > 0 && edges[2] > 0 && edges[3] > 0;
    return true;
  }
  // Points within `undecided` pixels of the window's edge are left out. The points are drawn
  // one coordinate after another so that every compiler tests the same ones.
  void expectSameAsProjection(HxSrRndSgQuery* query, const HxGsDCRect& window, double undecided = 1e-3)
  {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> coord(-8, 8);
    const auto* volume = static_cast<const HxSrRndSgVolume*>(query->basicShape());
    int seen = 0, decided = 0;
    for (int i = 0; i < 20000; ++i) {
      HxGePoint3d p;
      p.x = coord(rng);
      p.y = coord(rng);
      p.z = coord(rng);
      bool inside = false;
      if (!project(p, window, undecided, inside))
        continue;
      ++decided;
      seen += inside;
      const bool kept = volume->intersectWith(p, HxSrRndSgShape::kIntersects) != 0;
      EXPECT_EQ(kept, inside) << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_GT(seen, 50);
    EXPECT_LT(seen, decided - 50);
  }
};

TEST_P(CameraQueryTest, ViewportVolumeMatchesTheProjection)
{
  HxSrRndSgCameraQueryBuilder builder;
  HxSrRndSgQuery* query = builder.setCamera(camera, nullptr);
  expectSameAsProjection(query, surface);
}

// Built at construction into the caller's query, which the builder holds only while it lives.
TEST_P(CameraQueryTest, AQueryGivenWithTheCameraIsBuiltAtConstruction)
{
  HxSrRndSgRef<HxSrRndSgQuery> query(new HxSrRndSgQuery());
  const uint32_t alone = query->numRefs();
  {
    HxSrRndSgCameraQueryBuilder builder(query.get(), &camera, nullptr);
    EXPECT_EQ(builder.query(), query.get());
    EXPECT_EQ(query->numRefs(), alone + 1);
  }
  EXPECT_EQ(query->numRefs(), alone);
  expectSameAsProjection(query.get(), surface);

  HxSrRndSgCameraQueryBuilder nothing(nullptr, nullptr, nullptr);
  EXPECT_EQ(nothing.query()->basicShape(), nullptr) << "no camera: nothing built";
}

TEST_P(CameraQueryTest, PickRectangleIsFlippedAgainstTheScreenHeight)
{
  HxGsDCRect pick; // device rectangle, y down from the top
  pick.m_min = {100, 50};
  pick.m_max = {300, 250};
  HxGsDCRect window; // the same rectangle with y up, as the screen matrix has it
  window.m_min = {100, 600 - 250};
  window.m_max = {300, 600 - 50};
  HxSrRndSgCameraSelectionQueryBuilder builder;
  HxSrRndSgQuery* query = builder.setCamera(camera, &pick);
  // A perspective pick is a pyramid symmetric about the ray through the rectangle's centre,
  // its angles those of the rectangle's half sizes on the view axis: off the axis it strays
  // from the rectangle by up to 11 of its 200 pixels near the corners, inwards and outwards.
  expectSameAsProjection(query, window, camera.perspective() ? 16.0 : 1e-3);
  EXPECT_NE(query->distCalc(), nullptr);
}

TEST_P(CameraQueryTest, PicksUnderAMetafileTransformCarryIt)
{
  for (bool moved : {false, true}) {
    HxSrVisViewParamsDef params = camera.viewParams();
    params.matrices[HxSrVisCamera::kMetafile] = moved ? HxGeMatrix3d::translation({0, 0, 3}) : HxGeMatrix3d();
    camera.setViewParams(params, true);
    HxSrRndSgCameraSelectionQueryBuilder builder;
    HxSrRndSgQuery* query = builder.setCamera(camera, nullptr);
    EXPECT_EQ(query->queryTransform() != nullptr, moved);
    if (moved) {
      EXPECT_EQ(query->queryTransform()->flags() & 0x7F, HxSrRndSgQueryTransform::kTranslation);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ParallelAndPerspective, CameraQueryTest, ::testing::Bool());

} // namespace
