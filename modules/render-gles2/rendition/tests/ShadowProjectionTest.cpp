// Shadow projections of distant, spot and point lights fitted to the scene.
#include <gtest/gtest.h>

#include <cmath>

#include "lights/HxSrRndLight.h"
#include "lights/HxSrRndShadowProjection.h"
#include "persistence/HxSrVisRenditionDefs.h"

namespace {
HxSrRndLight light(uint32_t type, HxGePoint3d at, HxGeVector3d direction, float cutOff = 0, float start = 0,
                   float end = 0) {
  HxSrVisLightDef def;
  def.type = type;
  def.flags = 1 | (end > 0 ? 2 : 0);
  def.position = at;
  def.direction = direction;
  def.values[9] = cutOff;
  def.values[7] = start;
  def.values[8] = end;
  HxSrRndLight result;
  result.setFromDef(def);
  return result;
}

HxSrVisExtentsDef scene(HxGePoint3d lo, HxGePoint3d hi) {
  HxSrVisExtentsDef extents;
  extents.extents[1] = HxGeExtents3d(lo, hi);  // the first box stays invalid
  return extents;
}
}  // namespace

TEST(ShadowProjection, DistantLightFitsTheSceneBox) {
  HxSrVisViewBasis basis;
  HxSrVisMatrix4x4Impl<float> matrix;
  HxSrVisViewParamsDef view;
  double far = hxSrRndSetupOrthogonalLightProjection(light(0, {}, {0, 0, -1}), scene({0, 0, 0}, {2, 4, 6}), basis,
                                                     &matrix, &view);
  EXPECT_DOUBLE_EQ(far, 3.0);
  EXPECT_DOUBLE_EQ(basis.origin.z, 3.0);
  EXPECT_DOUBLE_EQ(view.thirdValue, -3.0);
  EXPECT_DOUBLE_EQ(view.lastValue, 3.0);
  // The look-at part maps the origin to the eye space origin, then z scales by -2 / 6.
  EXPECT_NEAR(matrix.at(2, 2) * matrix.at(2, 2) + matrix.at(2, 0) * matrix.at(2, 0) + matrix.at(2, 1) * matrix.at(2, 1),
              1.0 / 9.0, 1e-6);
  double spans = std::fabs(view.values[0]) * std::fabs(view.values[1]);
  EXPECT_DOUBLE_EQ(spans, 8.0) << "the box's widths 2 and 4 across the light";
}

TEST(ShadowProjection, SpotAndPointRanges) {
  HxSrVisViewBasis basis;
  HxSrVisMatrix4x4Impl<float> matrix;
  // Everything behind a spot light: near 0.001, far twice that.
  double far = hxSrRndSetupPerspectiveLightProjection(light(2, {0, 0, 10}, {0, 0, 1}, 30),
                                                      scene({0, 0, 0}, {1, 1, 1}), basis, &matrix, nullptr, -1);
  EXPECT_NEAR(far, 0.002, 1e-12);
  EXPECT_NEAR(matrix.at(0, 0) * matrix.at(0, 0) + matrix.at(0, 1) * matrix.at(0, 1), 3.0, 1e-4)
      << "c = cos 30 / sin 30";

  // A point light with limits 1 to 5: the limits win over the fitted range.
  HxSrVisViewParamsDef view;
  far = hxSrRndSetupPerspectiveLightProjection(light(1, {0, 0, 0}, {0, 0, 1}, 0, 1, 5),
                                               scene({-20, -20, -20}, {20, 20, 20}), basis, nullptr, &view, 0);
  EXPECT_DOUBLE_EQ(far, 5.0);
  EXPECT_DOUBLE_EQ(view.thirdValue, -1.0);
}

TEST(ShadowProjection, BasisFromADegenerateDirection) {
  HxSrRndLightBasis basis;
  basis.makeBasis0(HxGeVector3d(0, 0, 0));
  EXPECT_DOUBLE_EQ(basis.axes[2].z, 1.0);
  EXPECT_NEAR(basis.axes[0].dotProduct(basis.axes[2]), 0.0, 1e-12);
  HxGeVector3d y = basis.axes[2].crossProduct(basis.axes[0]);
  EXPECT_NEAR((y - basis.axes[1]).length(), 0.0, 1e-12);
}
