// The 2D export view's conveyor, metafiles and transforms, and the 2D export device's render
// devices, without a page: what reaches the end of the conveyor is recorded.
#include "export/Hx2dExportDevice.h"
#include "export/Hx2dExportView.h"
#include "export/PDF2dExportDevice.h"
#include "export/PDF2dExportView.h"
#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SX_PDF_2D_EXPORT;

namespace {

// Stands at the end of the conveyor and keeps the polylines; polygons and points are ignored
// because the tests send lines.
class RecordingGeometry : public HxGiConveyorGeometry
{
public:
  void polylineProc(int n, const HxGePoint3d* pts, const HxGeVector3d*, const HxGeVector3d*, int64_t) override
  {
    polylines.emplace_back(pts, pts + n);
  }
  void polygonProc(int, const HxGePoint3d*, const HxGeVector3d*, const HxGeVector3d*) override {}
  void polypointProc(int, const HxGePoint3d*, const HxCmEntityColor*, const HxCmTransparency*, const HxGeVector3d*,
                     const HxGeVector3d*, const int64_t*, int) override
  {}
  std::vector<std::vector<HxGePoint3d>> polylines;
};

// A view that counts its vectorization passes.
class CountingView : public Hx2dExportView
{
public:
  // The base is still called, so the counted pass really takes place.
  void beginViewVectorization() override
  {
    ++passes;
    Hx2dExportView::beginViewVectorization();
  }
  int passes = 0;
};

// Compares the matrices by what they do to the origin and the three unit points, which together
// determine an affine transform. Rounding up to 1e-9 is accepted.
bool sameMatrix(const HxGeMatrix3d& a, const HxGeMatrix3d& b)
{
  const HxGePoint3d probes[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const HxGePoint3d& p : probes)
    if ((a.transformPoint(p) - b.transformPoint(p)).length() > 1e-9)
      return false;
  return true;
}

class Hx2dExportViewTest : public ::testing::Test
{
protected:
  void SetUp() override { view->setConveyorDestination(sink); }
  void sendLine(double x)
  {
    // The x given by the test tells the lines apart at the sink, and z is 3 so that flattening to
    // 0 can be seen.
    const HxGePoint3d line[] = {{x, 0, 3}, {x, 1, 3}};
    view->conveyorInput().polylineProc(2, line, nullptr, nullptr, -1);
  }
  HxSmartPtr<CountingView> view = HxRxObjectImpl<CountingView>::createObject();
  RecordingGeometry sink;
};

TEST_F(Hx2dExportViewTest, PushedTransformsMultiplyAndPopsLeaveTheBaseTransform)
{
  const HxGeMatrix3d a = HxGeMatrix3d::translation({1, 0, 0});
  const HxGeMatrix3d b = HxGeMatrix3d::scaling(2.0);
  const HxGeMatrix3d base = HxGeMatrix3d::translation({0, 5, 0});
  // The base transform is held apart from the stack: metafileTransform leaves it out, while
  // metafileXform applies it after the stack's product.
  view->setTransformForMetafileGeometry(base);
  view->pushMetafileTransform(a);
  view->pushMetafileTransform(b);
  // The order matters: a * b scales first and then moves, taking x = 1 to 3, where b * a would
  // give 4.
  EXPECT_TRUE(sameMatrix(view->metafileTransform(), a * b));
  EXPECT_TRUE(sameMatrix(view->metafileXform().transform(), base * a * b));
  // Bit 0x02 leaves the stack and the conveyor alone.
  view->pushMetafileTransform(HxGeMatrix3d::scaling(7.0), 0x02);
  // The pop carries the same bit as its push; without the bit it would take b off the stack.
  view->popMetafileTransform(0x02);
  EXPECT_TRUE(sameMatrix(view->metafileTransform(), a * b));
  view->popMetafileTransform();
  EXPECT_TRUE(sameMatrix(view->getMetafileTransform(), a));
  view->popMetafileTransform();
  EXPECT_TRUE(view->getMetafileTransform().isIdentity());
  EXPECT_TRUE(sameMatrix(view->metafileXform().transform(), base));
  EXPECT_TRUE(sameMatrix(view->getTransformForMetafileGeometry(), base));
}

TEST_F(Hx2dExportViewTest, APerspectiveViewPutsThePerspectiveStagesInFrontAndAParallelOneTakesThemOut)
{
  // The addresses of the two clippers, to be compared with whatever stage comes first after each
  // change of view.
  HxGiConveyorGeometry* const mainClipper = &view->mainClipper();
  HxGiConveyorGeometry* const perspectiveClipper = &view->perspectiveClipper();
  EXPECT_EQ(&view->firstStage(), mainClipper);
  // A line is sent in each of the three states, so that both chains and the way back are tried
  // with real geometry.
  sendLine(1);
  view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 10, 10, HxGsViewImpl::kPerspective);
  EXPECT_EQ(&view->firstStage(), perspectiveClipper);
  sendLine(2);
  view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 10, 10, HxGsViewImpl::kPerspective);
  EXPECT_EQ(&view->firstStage(), perspectiveClipper) << "unchanged projection, no rewiring";
  view->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 10, 10, HxGsViewImpl::kParallel);
  EXPECT_EQ(&view->firstStage(), mainClipper);
  sendLine(3);
  // Every line got through either chain and was laid flat by the projector.
  ASSERT_EQ(sink.polylines.size(), 3u);
  // The lines were sent with x from 1 to 3, so these values also show that none was lost or
  // reordered when the stages were rewired.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(sink.polylines[i][0].x, double(i + 1));
    EXPECT_DOUBLE_EQ(sink.polylines[i][0].z, 0.0);
  }
}

TEST_F(Hx2dExportViewTest, AMetafileRecordsTheConveyorsInputAndPlaysItThroughTheMetafileTransform)
{
  // The device's update manager is told of what the recording takes.
  auto pDevice = HxRxObjectImpl<HxGsBaseVectorizeDevice>::createObject();
  // Passing true has the manager made if there is none yet. The plain device further down is never
  // asked this way and so has none.
  HxGsUpdateManager* pManager = pDevice->getUpdateManager(true);
  view->setDevice(pDevice.get());
  HxGiGeometryMetafilePtr metafile = view->newGsMetafile();
  // From here to endMetafile the conveyor's input goes into the metafile; ending puts the main
  // clipper back in front.
  view->beginMetafile(metafile.get());
  sendLine(4);
  EXPECT_TRUE(sink.polylines.empty()) << "recorded, not drawn";
  view->endMetafile(metafile.get());
  EXPECT_GT(view->recordedSize(), 0);
  EXPECT_EQ(pManager->numRecordings(), 1);
  // The manager's total equals the view's own figure, as this is its one recording.
  EXPECT_EQ(pManager->memoryUsage(), view->recordedSize());
  EXPECT_EQ(&view->firstStage(), static_cast<HxGiConveyorGeometry*>(&view->mainClipper()));

  view->pushMetafileTransform(HxGeMatrix3d::translation({10, 0, 0}));
  ASSERT_EQ(view->transformStack().size(), 1u);
  view->playMetafile(metafile.get());
  EXPECT_FALSE(view->playingMetafile());
  ASSERT_EQ(sink.polylines.size(), 1u);
  // The line was recorded at x = 4 and moved by 10 while playing, so the transform is applied at
  // playback and one pushed after recording still counts.
  EXPECT_DOUBLE_EQ(sink.polylines[0][0].x, 14.0);
  // A transform pushed over another holds both.
  view->pushMetafileTransform(HxGeMatrix3d::translation({0, 5, 0}));
  ASSERT_EQ(view->transformStack().size(), 2u);
  // The top entry is the product of both pushes, (10, 5, 0), and not the last one alone.
  EXPECT_TRUE(sameMatrix(view->transformStack().back(), HxGeMatrix3d::translation({10, 5, 0})));
  view->popMetafileTransform();
  view->popMetafileTransform();
  EXPECT_TRUE(view->transformStack().empty());

  // An empty recording leaves a size of 0.
  view->beginMetafile(metafile.get());
  view->endMetafile(metafile.get());
  EXPECT_EQ(view->recordedSize(), 0);

  // On a device without an update manager nobody keeps account: the size is unknown.
  auto pPlainDevice = HxRxObjectImpl<HxGsBaseVectorizeDevice>::createObject();
  view->setDevice(pPlainDevice.get());
  view->beginMetafile(metafile.get());
  sendLine(5);
  view->endMetafile(metafile.get());
  // Unknown is -1, to be told from the 0 of a recording that is empty.
  EXPECT_EQ(view->recordedSize(), -1);
  // What was recorded on the plain device is not charged to the first device's manager.
  EXPECT_EQ(pManager->numRecordings(), 1);
  // The view belongs to the fixture and outlives the devices of this test, so it is detached
  // before they go.
  view->setDevice(nullptr);
}

TEST_F(Hx2dExportViewTest, PicturesNeedMoreThanAPlacementUnlessTheyLieAlongTheAxes)
{
  // The picture's u has to run along x and its v along y, at whatever lengths. The last row lies
  // along the axes too, but with the two swapped, and already needs more than a placement.
  const struct
  {
    HxGeVector3d u, v;
    bool transparency;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, false},
      {{3, 0, 0}, {0, 2, 0}, false},
      {{1, 1, 0}, {-1, 1, 0}, true},
      {{0, 1, 0}, {1, 0, 0}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Hx2dExportView::isTransparency(c.u, c.v), c.transparency) << c.u.x << "," << c.u.y;
}

TEST_F(Hx2dExportViewTest, OnlyAViewOfSomeWidthAndHeightIsVectorizedAndOnlyHiddenLinesTheDeviceRemovesKeepTheirRegen)
{
  auto pDevice = HxRxObjectImpl<PDF2dExportDevice>::createObject();
  HxGsDCRect out;
  out.m_min = {0, 0};
  out.m_max = {100, 100};
  pDevice->onSize(out);
  view->setDevice(pDevice.get());
  // Left and right are both 0.25, which leaves a strip without width, and update must then start
  // no pass.
  view->setViewport(0.25, 0.0, 0.25, 1.0);
  view->update();
  EXPECT_EQ(view->passes, 0) << "no width";
  view->setViewport(0.0, 0.0, 1.0, 1.0);
  view->update();
  EXPECT_EQ(view->passes, 1);
  EXPECT_EQ(view->numVectorizersInUse(), 0) << "every vectorizer given back";

  // Mode 2 keeps its display regeneration when the device removes hidden lines itself. Without
  // that, and in modes 0 and 5 whatever the switch says, the view is regenerated for output.
  const struct
  {
    int mode;
    bool useHLR;
    HxGsBaseVectorizeViewMT::RegenType regen;
  } cases[] = {
      {2, true, HxGsBaseVectorizeViewMT::kForDisplay},
      {2, false, HxGsBaseVectorizeViewMT::kForOutput},
      {0, true, HxGsBaseVectorizeViewMT::kForOutput},
      {5, true, HxGsBaseVectorizeViewMT::kForOutput},
  };
  for (const auto& c : cases) {
    // Set again for each row, since adjustRenderMode may have changed it in the row before.
    view->setRegenType(HxGsBaseVectorizeViewMT::kForDisplay);
    view->setMode(c.mode);
    pDevice->setUseHLR(c.useHLR);
    view->adjustRenderMode();
    EXPECT_EQ(view->getRegenType(), c.regen) << c.mode << " " << c.useHLR;
  }
  // A view left to its searchable text says so in its client view information.
  EXPECT_FALSE(view->exportSearchableTextOnly());
  view->setViewportObjectId(42);
  view->setExportSearchableTextOnly();
  EXPECT_TRUE(view->exportSearchableTextOnly());
  EXPECT_EQ(view->clientViewInfo().viewportFlags, 0x18u);
  EXPECT_EQ(view->clientViewInfo().viewportObjectId, 42u);
  EXPECT_EQ(view->device(), pDevice.get());
  // Detached for the same reason as above: pDevice ends with the test, the view does not.
  view->setDevice(nullptr);
}

TEST_F(Hx2dExportViewTest, APassClearsTheSinksSimplificationFlagsAndAPdfViewStartsWithItsOwn)
{
  // Of the bits set here, 0x15 together, beginning a pass clears 0x14 and leaves 0x01.
  view->setDrawContextFlags(0x14 | 0x01, true);
  view->beginViewVectorization();
  EXPECT_EQ(view->drawContextFlags(), 0x01u);
  view->endViewVectorization();
  auto pDevice = HxRxObjectImpl<PDF2dExportDevice>::createObject();
  // The cast relies on the PDF device making views of this class. The temporary returned by
  // createView lives to the end of the statement, so the new pointer has taken its reference by
  // then.
  HxSmartPtr<PDF2dExportView> pdfView(static_cast<PDF2dExportView*>(pDevice->createView().get()));
  EXPECT_EQ(pdfView->drawContextFlags(), 0x200u);
  EXPECT_TRUE(pdfView->isAnalyticLinetypingCircles());
  EXPECT_TRUE(pdfView->isAnalyticLinetypingComplexCurves());
}

// The base device: render devices from a hook, pictures counted.
class BaseDevice : public Hx2dExportDevice
{
public:
  // Draws nothing; it exists so that render devices can be made and counted.
  class NullDevice : public HxGsDevice
  {
  protected:
    void drawView(int, const ViewArea&, HxGiRasterImageRGB&) override {}
  };
  class FlatGeometry : public Hx2dExportGeometry
  {
  public:
    uint32_t getDeviceType() const override { return kTessellateCurves; }
  };
  HxGsDevicePtr createRenderDevice(HxGsViewImpl*) const override { return HxRxObjectImpl<NullDevice>::createObject(); }
  std::unique_ptr<Hx2dExportGeometry> createGeometry() const override { return std::make_unique<FlatGeometry>(); }
  // Counts the call instead of drawing, which lets the test see that update asked for no picture.
  void exportAsPicture(HxGsDevice*, const HxGeExtents3d&, const HxGeExtents3d&, const std::vector<int>&,
                       const std::vector<HxGsDCPoint>&, unsigned, unsigned, ShadedViewportExportMode) override
  {
    ++pictures;
  }
  int pictures = 0;
};

TEST(Hx2dExportDevice, ViewsOfOneViewportObjectShareARenderDeviceAndTheBaseExportsNoPictures)
{
  auto pDevice = HxRxObjectImpl<BaseDevice>::createObject();
  HxGsDCRect out;
  out.m_min = {0, 0};
  out.m_max = {3000, 2000};
  pDevice->onSize(out);
  // The views with modes 3 and 4 both show object 7 and share index 0. Mode 0 of object 8 gets no
  // render device, and mode 2 of object 9 gets index 1.
  const struct
  {
    int mode;
    uint64_t object;
  } views[] = {{3, 7}, {4, 7}, {0, 8}, {2, 9}};
  for (const auto& v : views) {
    HxGsViewImplPtr pView(HxRxObjectImpl<Hx2dExportView>::createObject().get());
    pView->setMode(v.mode);
    pView->setViewportObjectId(v.object);
    pDevice->addView(pView);
  }
  // Called after the views are added, because the render devices are made for the views present.
  pDevice->setRenderDevice(true);
  EXPECT_EQ(pDevice->numRenderDevices(), 2) << "one for object 7, one for the hidden-line view of 9";
  EXPECT_EQ(pDevice->renderDeviceIndexOf(7), 0);
  EXPECT_EQ(pDevice->renderDeviceIndexOf(8), -1) << "wireframe is line work";
  EXPECT_EQ(pDevice->renderDeviceIndexOf(9), 1);
  // Two devices have the indices 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(pDevice->renderDeviceAt(2), HxError_InvalidIndex);

  // Starts as tiles so that the change to kNone can be seen.
  ShadedViewportExportMode mode = ShadedViewportExportMode::kTiles;
  // An area of 3000 by 2000 is reduced to a third, 1000 by about 667, while 800 by 600 is kept at
  // full size.
  EXPECT_DOUBLE_EQ(pDevice->renderAreaMultiplier(3000, 2000, mode), 1000.0 / 3000.0);
  EXPECT_EQ(mode, ShadedViewportExportMode::kNone);
  EXPECT_DOUBLE_EQ(pDevice->renderAreaMultiplier(800, 600, mode), 1.0);
  pDevice->update();
  // No picture comes out although two render devices are there.
  EXPECT_EQ(pDevice->pictures, 0);
  EXPECT_EQ(pDevice->geometry().getDeviceType(), Hx2dExportGeometry::kTessellateCurves) << "made on first use";

  // Switching off drops the render devices even though the views remain.
  pDevice->setRenderDevice(false);
  EXPECT_EQ(pDevice->numRenderDevices(), 0);
}

} // namespace
