#include "BoxShells.h"
#include "SdkSession.h"
#include "ShadedModelDevice.h"

#include "lumiste/HxSkModelDevice.h"

#include <algorithm>
#include <cmath>

namespace {

std::string fixture(const std::string& name)
{
  return std::string(HFN_TEST_DATA_DIR) + "/" + name;
}

} // namespace

using ModelDevice = SdkSession;

// Two models' boxes, and a hidden one far off that the first view must not frame.
TEST_F(ModelDevice, ShowsEveryModelShadedFromTheFrontRightAboveFramedOnWhatIsShown)
{
  const HxSkDatabaseId db = newDatabase();
  auto database = db.openObject(HxSk::kForWrite);
  const HxSkModelId walls = database->createModel(hx("Walls"));
  const HxSkModelId roof = database->createModel(hx("Roof"));
  appendBox(walls.openObject(HxSk::kForWrite)->appendEntity(hx("wall")), {0, 0, 0}, {10, 1, 3});
  appendBox(roof.openObject(HxSk::kForWrite)->appendEntity(hx("roof")), {0, 0, 3}, {10, 6, 4});
  const HxSkEntityId hidden = roof.openObject(HxSk::kForWrite)->appendEntity(hx("space"));
  appendBox(hidden, {500, 500, 500}, {501, 501, 501});
  hidden.openObject(HxSk::kForWrite)->setVisibility(false);

  const HxSkGsDeviceId device = hxSkCreateModelDevice(*database);
  database.release();
  hfn::test::expectOneShadedModelDevice(db);
  EXPECT_EQ(device.openObject()->getName(), hx("Model"));

  const auto view = device.openObject()->getActiveView().openObject();
  const HxGeVector3d direction = (view->position() - view->target()).normal();
  EXPECT_TRUE(direction.isEqualTo(HxGeVector3d(1, -1, 1).normal(), HxGeTol(1e-9, 1e-9)));
  EXPECT_TRUE(view->upVector().normal().isEqualTo(HxGeVector3d::kZAxis)) << "Z stands up";
  EXPECT_TRUE(view->target().isEqualTo({5, 3, 2}, HxGeTol(1e-9, 1e-9)));
  // Every corner of the shown boxes lies in the viewport, which the scene fills one way.
  const HxGeMatrix3d toDevice = view->worldToDeviceMatrix();
  const HxSkDCRect rect = view->getDeviceRect();
  const double width = double(std::llabs(rect.width())), height = double(std::llabs(rect.height()));
  double xs[2] = {1e300, -1e300}, ys[2] = {1e300, -1e300};
  for (int k = 0; k < 8; ++k) {
    const HxGePoint3d p = toDevice.transformPoint({k & 1 ? 10.0 : 0.0, k & 2 ? 6.0 : 0.0, k & 4 ? 4.0 : 0.0});
    xs[0] = std::min(xs[0], p.x), xs[1] = std::max(xs[1], p.x);
    ys[0] = std::min(ys[0], p.y), ys[1] = std::max(ys[1], p.y);
  }
  EXPECT_GE(xs[0], -1e-6);
  EXPECT_LE(xs[1], width + 1e-6);
  EXPECT_GE(std::min(ys[0], ys[1]), -1e-6);
  EXPECT_LE(std::max(ys[0], ys[1]), height + 1e-6);
  EXPECT_GT(std::max((xs[1] - xs[0]) / width, (ys[1] - ys[0]) / height), 0.95);
}

TEST_F(ModelDevice, ImportedMeshesAndCloudsBringOne)
{
  for (const char* file : {"square_ascii.stl", "square_binary.stl", "two_groups.obj", "scan.pts", "plain.xyz"}) {
    SCOPED_TRACE(file);
    const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(fixture(file)), nullptr, nullptr, nullptr);
    ASSERT_FALSE(db.isNull());
    hfn::test::expectOneShadedModelDevice(db);
  }
}
