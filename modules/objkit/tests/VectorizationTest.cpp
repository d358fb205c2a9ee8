// The vectorization framework and the raster services that the export stands on.
#include "ObjKitTestSupport.h"

#include "gs/HxGsBaseMaterialView.h"
#include "gs/HxGsBaseModule.h"
#include "kit/HxRxDynamicLinker.h"
#include "kit/HxRxObjectImpl.h"
#include "rasterkit/HxRxRasterKit.h"

#include <vector>

using namespace ObjKitTest;

namespace {
// A view that records what reaches its sink.
class RecordingView : public HxGsBaseMaterialView, public HxGiGeometrySimplifier
{
public:
  void beginViewVectorization() override
  {
    HxGsBaseMaterialView::beginViewVectorization();
    // The view is its own simplifier, so the geometry it vectorizes comes back to polylineOut.
    output().setDestGeometry(*this);
    log.push_back("begin");
  }
  void endViewVectorization() override { log.push_back("end"); }
  void polylineOut(int count, const HxGePoint3d* points) override
  {
    // Reads the first point, so count must be at least 1. to_string prints six decimals, hence
    // "1.000000" in the expected logs.
    log.push_back("polyline " + std::to_string(count) + " from " + std::to_string(points[0].x));
  }
  // Logs the opacity and whether the view handed over an item from an earlier call. A null answer
  // leaves the view with nothing to hand back next time.
  HxSmartPtr<HxGiMaterialItem> fillMaterialCache(HxSmartPtr<HxGiMaterialItem> prevCache, HxDbStub* pId,
                                                 const HxGiMaterialTraitsData& data) override
  {
    log.push_back("material " + std::to_string(data.opacity) + (prevCache.isNull() ? "" : " cached"));
    return answerItems ? HxRxObjectImpl<HxGiMaterialItem>::createObject() : HxSmartPtr<HxGiMaterialItem>();
  }

  std::vector<std::string> log;
  // Has to be set before the device updates, as fillMaterialCache reads it during the drawing.
  bool answerItems = false;
};

// Pairs the stock vectorize device with recording views, so what runs between the device and the
// log is the framework itself.
class RecordingModule : public HxGsBaseModule
{
public:
  HxGsBaseVectorizeDevicePtr createDeviceObject() override
  {
    return HxRxObjectImpl<HxGsBaseVectorizeDevice>::createObject();
  }
  HxGsViewImplPtr createViewObject() override { return HxRxObjectImpl<RecordingView, HxGsViewImpl>::createObject(); }
};

class VectorizationTest : public RegisteredTest
{};

// Runs the whole path from device update to sink, with two views that draw the same object and
// keep separate logs.
TEST_F(VectorizationTest, DeviceUpdatesEveryViewThroughItsVectorizer)
{
  HxSmartPtr<TestDatabase> pDb = newTestDatabase();
  HxGiMaterialTraitsData material;
  material.opacity = 0.25;
  pDb->m_materials[materialId(7)] = material;
  HxSmartPtr<HxGsBaseModule> pModule(HxRxPseudoStaticModule<RecordingModule, HxGsBaseModule>::createModule(L"Rec"));
  HxGsBaseVectorizeDevicePtr pDevice = pModule->createDevice();
  // The context comes from the test database, which ties material id 7 to the traits stored above.
  pDevice->setUserGiContext(HxDbBaseDatabasePEPtr(pDb.get())->createGiContext(pDb.get()).get());
  // A shell with a hole, drawn twice with the same material.
  const HxGePoint3d vertices[6] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}};
  // A count leads each loop, and a negative count marks a hole: 3 takes vertices 0, 1, 2 and -3
  // takes 3, 4, 5, which makes eight entries.
  const int faces[8] = {3, 0, 1, 2, -3, 3, 4, 5};
  // The lambda refers to the arrays above and the views get the address of the drawing, so all of
  // them must live until update has run.
  const TestDrawable drawing([&](HxGiWorldDraw& wd) {
    wd.subEntityTraits().setMaterial(materialId(7));
    wd.geometry().shell(6, vertices, 8, faces);
    wd.geometry().shell(6, vertices, 8, faces);
  });
  for (int i = 0; i < 2; ++i) {
    HxGsViewImplPtr pView = pDevice->createView();
    pView->add(&drawing);
    pDevice->addView(pView);
  }
  pDevice->update();
  // A triangle arrives as 4 points because its first point is repeated to close it. The outer loop
  // starts at x 0 and the hole at x 1. The material shows up once for two shells, as setting the
  // same id again brings no new call.
  const std::vector<std::string> expected = {"begin",
                                             "material 0.250000",
                                             "polyline 4 from 0.000000",
                                             "polyline 4 from 1.000000",
                                             "polyline 4 from 0.000000",
                                             "polyline 4 from 1.000000",
                                             "end"};
  for (int i = 0; i < pDevice->numViews(); ++i)
    EXPECT_EQ(static_cast<RecordingView*>(pDevice->viewAt(i))->log, expected);
}

// Draws with materials 7, 8 and 7 again, so the third change returns to an id that the view has
// already met.
TEST_F(VectorizationTest, MaterialViewHandsBackWhatItCachedForAnId)
{
  HxSmartPtr<TestDatabase> pDb = newTestDatabase();
  HxGiMaterialTraitsData first, second;
  first.opacity = 0.25;
  second.opacity = 0.5;
  pDb->m_materials[materialId(7)] = first;
  pDb->m_materials[materialId(8)] = second;
  const HxGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};
  const TestDrawable drawing([&](HxGiWorldDraw& wd) {
    for (int id : {7, 8, 7}) {
      wd.subEntityTraits().setMaterial(materialId(id));
      wd.geometry().polyline(2, line);
    }
  });
  HxSmartPtr<HxGsBaseModule> pModule(HxRxPseudoStaticModule<RecordingModule, HxGsBaseModule>::createModule(L"Rec"));
  // A new device and view for each pass keep items of one pass out of the next.
  for (const bool answerItems : {false, true}) {
    SCOPED_TRACE(answerItems);
    HxGsBaseVectorizeDevicePtr pDevice = pModule->createDevice();
    pDevice->setUserGiContext(HxDbBaseDatabasePEPtr(pDb.get())->createGiContext(pDb.get()).get());
    HxGsViewImplPtr pView = pDevice->createView();
    RecordingView* pRecording = static_cast<RecordingView*>(pView.get());
    pRecording->answerItems = answerItems;
    pView->add(&drawing);
    pDevice->addView(pView);
    pDevice->update();
    // If the first call for id 7 returned an item, the third gets it back as prevCache. Without
    // items the call is made again with a null one.
    const std::string again = answerItems ? "material 0.250000 cached" : "material 0.250000";
    EXPECT_EQ(pRecording->log,
              (std::vector<std::string>{"begin", "material 0.250000", "polyline 2 from 0.000000", "material 0.500000",
                                        "polyline 2 from 0.000000", again, "polyline 2 from 0.000000", "end"}));
  }
}

// Checks the encoded bytes rather than decoding the images again.
TEST_F(VectorizationTest, RasterServicesWriteJpegAndBmp)
{
  HxRxModulePtr pModule = hxrxDynamicLinker()->loadModule(L"RxRasterKit", false);
  ASSERT_FALSE(pModule.isNull());
  HxRxRasterKit* pRaster = static_cast<HxRxRasterKit*>(pModule.get());
  HxGiRasterImageRGB image(3, 2);
  // One pixel in the right column of the top row, with three different channel values, shows both
  // row order and channel order.
  image.setPixel(2, 0, 10, 20, 30);
  HxSmartPtr<HxStreamBuf> pJpeg = ObjKit::HxObjFiles::newMemoryStream();
  ASSERT_TRUE(pRaster->convertRasterImage(&image, HxRxRasterKit::kJpeg, pJpeg.get()));
  const std::string jpeg = textOf(pJpeg.get());
  // A JPEG stream opens with the start marker FF D8, followed by the FF of the next marker, and
  // closes with the end marker FF D9.
  EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
  HxSmartPtr<HxStreamBuf> pBmp = ObjKit::HxObjFiles::newMemoryStream();
  ASSERT_TRUE(pRaster->convertRasterImage(&image, HxRxRasterKit::kBmp, pBmp.get()));
  const std::string bmp = textOf(pBmp.get());
  // 54 bytes of headers, then two rows of three pixels: 9 bytes each, padded to 12 as BMP rows
  // fill multiples of four. That makes 78.
  ASSERT_EQ(bmp.size(), 54u + 2u * 12u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // The top row is stored last, pixels as blue, green, red.
  EXPECT_EQ(bmp.substr(54 + 12 + 6, 3), "\x1E\x14\x0A");
  HxGiRasterImageRGB empty(0, 0);
  // An image without pixels and an unknown format are both refused by returning false.
  EXPECT_FALSE(pRaster->convertRasterImage(&empty, HxRxRasterKit::kJpeg, pJpeg.get()));
  EXPECT_FALSE(pRaster->convertRasterImage(&image, 0x12345678u, pJpeg.get()));
  // The reference is dropped before the unload; pRaster is a plain pointer into the same module
  // and must not be used from here on.
  pModule.release();
  hxrxDynamicLinker()->unloadModule(L"RxRasterKit");
}
} // namespace
