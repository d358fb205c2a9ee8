// The view volume built from a camera holds exactly the points the camera projects
// into its viewport (or into a pick rectangle), for parallel and perspective views.

#include <gtest/gtest.h>

#include <random>

#include "ViewportCamera.h"
#include "queries/HxSrRndSgCameraQueryBuilder.h"
#include "queries/HxSrRndSgVolumes.h"

namespace {

struct CameraQueryTest : ::testing::TestWithParam<bool>, ViewportCamera {
  CameraQueryTest() {
    extents.extents[0] = HxGeExtents3d({-5, -5, -5}, {5, 5, 5});
    camera.position() = {3, -4, 12};
    camera.target() = {1, 1, 0};
    camera.fieldWidth() = 6;
    camera.fieldHeight() = 4;
    camera.perspective() = GetParam();
    camera.setModified(true);
    camera.update();
  }
  // Projects a world point to the screen; false when it lies behind the eye or too
  // close to the window's edge to decide.
  bool project(const HxGePoint3d& p, const HxGsDCRect& window, bool& inside) {
    const HxGeMatrix3d& view = camera.matrix(HxSrVisCamera::kView);
    const HxGeMatrix3d& proj = camera.matrix(HxSrVisCamera::kProjection);
    if (camera.perspective() && view.transformPoint(p).z > -1.0 / proj(3, 2) - 0.5) return false;
    const HxGePoint3d s = (camera.matrix(HxSrVisCamera::kScreen) * proj * view).transformPoint(p);
    const double edges[4] = {s.x - window.m_min.x, window.m_max.x - s.x, s.y - window.m_min.y, window.m_max.y - s.y};
    for (double e : edges)
      if (std::fabs(e) < 1e-3) return false;
    inside = edges[0] > 0 && edges[1] > 0 && edges[2] > 0 && edges[3] > 0;
    return true;
  }
  // exact false: the volume may keep more than the window shows (a perspective pick
  // off the view axis is a symmetric pyramid around the ray through its centre).
  void expectSameAsProjection(HxSrRndSgQuery* query, const HxGsDCRect& window, bool exact = true) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> coord(-8, 8);
    const auto* volume = static_cast<const HxSrRndSgVolume*>(query->basicShape());
    int seen = 0, decided = 0;
    for (int i = 0; i < 20000; ++i) {
      const HxGePoint3d p(coord(rng), coord(rng), coord(rng));
      bool inside = false;
      if (!project(p, window, inside)) continue;
      ++decided;
      seen += inside;
      const bool kept = volume->intersectWith(p, HxSrRndSgShape::kIntersects) != 0;
      if (exact || inside) EXPECT_EQ(kept, inside) << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_GT(seen, 50);
    EXPECT_LT(seen, decided - 50);
  }
};

TEST_P(CameraQueryTest, ViewportVolumeMatchesTheProjection) {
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

TEST_P(CameraQueryTest, PickRectangleIsFlippedAgainstTheScreenHeight) {
  HxGsDCRect pick;  // device rectangle, y down from the top
  pick.m_min = {100, 50};
  pick.m_max = {300, 250};
  HxGsDCRect window;  // the same rectangle with y up, as the screen matrix has it
  window.m_min = {100, 600 - 250};
  window.m_max = {300, 600 - 50};
  HxSrRndSgCameraSelectionQueryBuilder builder;
  HxSrRndSgQuery* query = builder.setCamera(camera, &pick);
  expectSameAsProjection(query, window, !camera.perspective());
  EXPECT_NE(query->distCalc(), nullptr);
}

TEST_P(CameraQueryTest, PicksUnderAMetafileTransformCarryIt) {
  for (bool moved : {false, true}) {
    HxSrVisViewParamsDef params = camera.viewParams();
    params.matrices[HxSrVisCamera::kMetafile] = moved ? HxGeMatrix3d::translation({0, 0, 3}) : HxGeMatrix3d();
    camera.setViewParams(params, true);
    HxSrRndSgCameraSelectionQueryBuilder builder;
    HxSrRndSgQuery* query = builder.setCamera(camera, nullptr);
    EXPECT_EQ(query->queryTransform() != nullptr, moved);
    if (moved) EXPECT_EQ(query->queryTransform()->flags() & 0x7F, HxSrRndSgQueryTransform::kTranslation);
  }
}

INSTANTIATE_TEST_SUITE_P(ParallelAndPerspective, CameraQueryTest, ::testing::Bool());

}  // namespace
