// Where views lie on their devices: a vectorize device's viewports in device units, and a
// render device's views laid out over a picture.
#include "gs/HxAbstractViewPE.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsDevice.h"
#include "gs/HxGsInitialize.h"

#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
class PlainView : public HxGsViewImpl
{
public:
  int numVectorizers() const override { return 0; }
  HxGsBaseVectorizer* getVectorizer(int) override { return nullptr; }
};

HxGsDCRect rect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
  HxGsDCRect r;
  r.m_min = {x0, y0};
  r.m_max = {x1, y1};
  return r;
}

// A view's camera set through its class's camera extension, which lives while the graphics
// system is initialised.
TEST(HxAbstractViewPE, SetsAViewsCameraWhileTheGraphicsSystemIsInitialised)
{
  auto pView = HxRxObjectImpl<PlainView>::createObject();
  EXPECT_TRUE(HxAbstractViewPE::of(pView.get()).isNull());
  hxgsInitialize();
  const HxAbstractViewPEPtr pCamera = HxAbstractViewPE::of(pView.get());
  ASSERT_FALSE(pCamera.isNull());
  struct Case
  {
    HxGePoint3d target;
    HxGeVector3d direction, up;
    HxGeVector2d offset;
    bool perspective;
    HxGePoint3d position, shownTarget;
  } cases[] = {
      {{2, 3, 0}, {0, 0, 1}, {0, 1, 0}, {}, false, {2, 3, 1}, {2, 3, 0}},
      {{0, 0, 0}, {0, 0, 5}, {0, 1, 0}, {1, 2}, true, {1, 2, 5}, {1, 2, 0}},
      // Looking along y, up along z: the view's right is x.
      {{0, 0, 0}, {0, -3, 0}, {0, 0, 1}, {4, 0}, false, {4, -3, 0}, {4, 0, 0}},
  };
  for (const Case& c : cases) {
    pCamera->setView(pView.get(), c.target, c.direction, c.up, 6, 4, c.perspective, c.offset);
    EXPECT_TRUE(pView->position().isEqualTo(c.position)) << c.position.x << " " << c.position.y;
    EXPECT_TRUE(pView->target().isEqualTo(c.shownTarget));
    EXPECT_DOUBLE_EQ(pView->fieldWidth(), 6);
    EXPECT_DOUBLE_EQ(pView->fieldHeight(), 4);
    EXPECT_EQ(pView->projection(), c.perspective ? HxGsView::kPerspective : HxGsView::kParallel);
  }
  const HxGePoint3d kept = pView->position();
  EXPECT_THROW(pCamera->setView(pView.get(), {}, {0, 0, 0}, {0, 1, 0}, 1, 1, false), HxError);
  EXPECT_THROW(pCamera->setView(pView.get(), {}, {0, 2, 0}, {0, 1, 0}, 1, 1, false), HxError);
  EXPECT_THROW(pCamera->setView(nullptr, {}, {0, 0, 1}, {0, 1, 0}, 1, 1, false), HxError);
  EXPECT_TRUE(pView->position().isEqualTo(kept)) << "a refused camera changes nothing";
  hxgsUninitialize();
  EXPECT_TRUE(HxAbstractViewPE::of(pView.get()).isNull());
}

// The camera's frame and the field fitted into the viewport: the target at the viewport's
// centre, the view's right and up along the device's x and y, depth towards the camera.
TEST(HxGsViewImpl, ViewingAndEyeToScreenMatricesFollowTheCameraAndViewport)
{
  auto pDevice = HxRxObjectImpl<HxGsBaseVectorizeDevice>::createObject();
  pDevice->onSize(rect(0, 0, 1000, 500));
  auto pView = HxRxObjectImpl<PlainView>::createObject();
  pView->setDevice(pDevice.get());
  struct Case
  {
    HxGePoint3d position, target;
    HxGeVector3d up;
    double fieldWidth, fieldHeight;
    HxGePoint3d world, eye, device;
  } cases[] = {
      // Top view of a 20 x 10 field: 50 device units a drawing unit.
      {{5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 20, 10, {6, 7, 3}, {1, 2, 3}, {550, 350, 3}},
      // The smaller scale wins: a 100 x 10 field is fitted by its width.
      {{0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 100, 10, {10, -1, 0}, {10, -1, 0}, {600, 240, 0}},
      // Front view: looking along +y, up along z, the view's right is x.
      {{0, -5, 0}, {0, 0, 0}, {0, 0, 1}, 20, 10, {2, 4, 1}, {2, 1, -4}, {600, 300, -4}},
      // A field without size takes scale 1.
      {{0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 0, 0, {3, 4, 0}, {3, 4, 0}, {503, 254, 0}},
  };
  for (const Case& c : cases) {
    pView->setView(c.position, c.target, c.up, c.fieldWidth, c.fieldHeight);
    const HxGePoint3d eye = pView->viewingMatrix().transformPoint(c.world);
    EXPECT_TRUE(eye.isEqualTo(c.eye)) << eye.x << " " << eye.y << " " << eye.z;
    const HxGePoint3d device = pView->eyeToScreenMatrix().transformPoint(eye);
    EXPECT_TRUE(device.isEqualTo(c.device)) << device.x << " " << device.y << " " << device.z;
  }
  // Half of the device: the field's centre moves with the viewport.
  pView->setViewport(0.5, 0.0, 1.0, 1.0);
  pView->setView({0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 10, 10);
  EXPECT_TRUE(pView->eyeToScreenMatrix().transformPoint({1, 0, 0}).isEqualTo({800, 250, 0}));
}

TEST(HxGsViewImpl, FrontAndBackClipsAreOffUntilSwitchedOnAndTakeOnlyFiniteDistances)
{
  auto pView = HxRxObjectImpl<PlainView>::createObject();
  PlainView& view = *pView;
  EXPECT_FALSE(view.isFrontClipped());
  EXPECT_FALSE(view.isBackClipped());
  view.setFrontClip(2.5);
  view.setBackClip(-4.0);
  view.setEnableFrontClip(true);
  EXPECT_TRUE(view.isFrontClipped());
  EXPECT_FALSE(view.isBackClipped());
  EXPECT_EQ(view.frontClip(), 2.5);
  EXPECT_EQ(view.backClip(), -4.0);
  for (const double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW(view.setFrontClip(bad), HxError);
    EXPECT_THROW(view.setBackClip(bad), HxError);
  }
  EXPECT_EQ(view.frontClip(), 2.5);
  EXPECT_EQ(view.backClip(), -4.0);
}

TEST(HxGsViewImpl, ViewportsAreFractionsOfTheDeviceOutput)
{
  auto pDevice = HxRxObjectImpl<HxGsBaseVectorizeDevice>::createObject();
  pDevice->onSize(rect(100, 50, 1100, 550));
  auto pView = HxRxObjectImpl<PlainView>::createObject();
  pView->setDevice(pDevice.get());
  struct Case
  {
    double x0, y0, x1, y1;
    HxGsDCRect expected;
    bool onScreen;
  } cases[] = {
      {0.0, 0.0, 1.0, 1.0, rect(100, 50, 1100, 550), true},  {0.1, 0.2, 0.5, 0.6, rect(200, 150, 600, 350), true},
      {0.5, 0.6, 0.1, 0.2, rect(200, 150, 600, 350), false}, {1.2, 0.0, 1.5, 1.0, rect(1300, 50, 1600, 550), false},
      {0.3, 0.3, 0.3, 0.8, rect(400, 200, 400, 450), false},
  };
  for (const Case& c : cases) {
    pView->setViewport(c.x0, c.y0, c.x1, c.y1);
    const HxGsDCRect r = pView->screenRect();
    EXPECT_EQ(r.m_min.x, c.expected.m_min.x) << c.x0;
    EXPECT_EQ(r.m_min.y, c.expected.m_min.y) << c.x0;
    EXPECT_EQ(r.m_max.x, c.expected.m_max.x) << c.x0;
    EXPECT_EQ(r.m_max.y, c.expected.m_max.y) << c.x0;
    EXPECT_EQ(pView->isViewportOnScreen(), c.onScreen) << c.x0;
  }
}

// Records where its views fall and paints each part in the view's number.
class RecordingDevice : public HxGsDevice
{
public:
  std::vector<ViewArea> m_areas;

protected:
  void drawView(int view, const ViewArea& area, HxGiRasterImageRGB& image) override
  {
    m_areas.push_back(area);
    for (int y = area.partTop; y < area.partTop + area.partHeight; ++y)
      for (int x = area.partLeft; x < area.partLeft + area.partWidth; ++x)
        image.setPixel(unsigned(x), unsigned(y), std::uint8_t(view + 1), 0, 0);
  }
};

TEST(HxGsDevice, ViewsFallOnThePictureWhereTheirViewportsSay)
{
  auto pDevice = HxRxObjectImpl<RecordingDevice>::createObject();
  pDevice->setBackgroundColor(0x102030);
  pDevice->addView(0.0, 0.0, 0.5, 0.5); // lower left
  pDevice->addView(0.5, 0.5, 1.0, 1.0); // upper right
  // Rows run top-down: the lower left quarter is the picture's bottom left.
  pDevice->onSize(rect(0, 100, 200, 0));
  pDevice->update();
  auto image = pDevice->rasterImage();
  ASSERT_TRUE(image);
  auto red = [&](unsigned x, unsigned y) { return int(image->scanLine(y)[3 * x]); };
  EXPECT_EQ(red(10, 90), 1);
  EXPECT_EQ(red(190, 10), 2);
  EXPECT_EQ(red(190, 90), 0x10) << "the background";
  EXPECT_EQ(int(image->scanLine(90)[3 * 190 + 2]), 0x30);

  // Laid out over a rectangle shifted left by 150: the first view falls off the picture,
  // the second keeps only its right part.
  pDevice->m_areas.clear();
  for (int i = 0; i < 2; ++i)
    pDevice->setViewport(i, rect(-150, 100, 50, 0));
  pDevice->update();
  ASSERT_EQ(pDevice->m_areas.size(), 1u);
  EXPECT_DOUBLE_EQ(pDevice->m_areas[0].left, -50.0);
  EXPECT_EQ(pDevice->m_areas[0].partLeft, 0);
  EXPECT_EQ(pDevice->m_areas[0].partWidth, 50);
  EXPECT_EQ(pDevice->m_areas[0].partHeight, 50);

  pDevice->showView(1, false);
  pDevice->m_areas.clear();
  pDevice->update();
  EXPECT_TRUE(pDevice->m_areas.empty());
  EXPECT_THROW(pDevice->setViewport(2, rect(0, 0, 1, 1)), HxError_InvalidIndex);
}

TEST(HxGsDevice, KeepsItsOwnCopyOfTheLogicalPalette)
{
  auto pDevice = HxRxObjectImpl<RecordingDevice>::createObject();
  int count = -1;
  EXPECT_EQ(pDevice->getLogicalPalette(count), nullptr);
  EXPECT_EQ(count, 0);
  {
    std::vector<std::uint32_t> given = {0x000000, 0x0000FF, 0x00FF00};
    pDevice->setLogicalPalette(given.data(), int(given.size()));
    given.assign(given.size(), 0xABCDEF);
  }
  const std::uint32_t* pPalette = pDevice->getLogicalPalette(count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(pPalette[1], 0x0000FFu) << "the colours it was given, not the caller's later ones";
  EXPECT_EQ(pPalette[2], 0x00FF00u);
  pDevice->setLogicalPalette(nullptr, 256);
  EXPECT_EQ(pDevice->getLogicalPalette(count), nullptr);
  EXPECT_EQ(count, 0);
}
} // namespace
