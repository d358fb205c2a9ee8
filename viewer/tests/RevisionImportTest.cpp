#include "ViewerTestSupport.h"

#include "common/ErrorText.h"
#include "common/HxSkFilerTimer.h"
#include "app/ExportPdfTaskImpl.h"
#include "app/RevisionImportTaskImpl.h"
#include "app/Viewer.h"
#include "db/HxGsLayoutHelper.h"
#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxDynamicLinker.h"
#include "kit/HxRxPseudoStaticModule.h"
#include "kit/HxRxVariantValue.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/params/HxSkDwgImportParams.h"
#include "lumiste/params/HxSkPdfExportParams.h"
#include "wf/tests/WfSampleStorage.h"

#include "PdfCheckTools.h"

#include <QTemporaryDir>

#include <cstring>
#include <set>

namespace {

QString qt(const HxString& text)
{
  return QString::fromWCharArray(text.c_str(), text.getLength());
}

// A viewer whose device module the test chooses.
class DeviceModuleViewer : public Viewer
{
public:
  using HxRevisionController::setDeviceModule;
};

// A module that loads but makes no devices.
class PlainModule : public HxRxModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
};

// The loaded device module, counting the devices asked of it; or, without one, a
// graphics-system module that makes none.
class CountingDeviceModule : public HxGsModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
  HxGsBaseVectorizeDevicePtr createDevice() override
  {
    ++made;
    return real ? real->createDevice() : HxGsBaseVectorizeDevicePtr();
  }
  HxGsDevicePtr createBitmapDevice() override { return HxGsDevicePtr(); }

  HxSmartPtr<HxGsModule> real;
  int made = 0;
};

class RevisionImportTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    viewer = std::make_unique<Viewer>();
    params.setBackground(0x102030);
  }
  void TearDown() override
  {
    viewer.reset();
    hxSkUninitialize();
  }

  HxString samplePath()
  {
    const HxString path(dir.filePath("drawing.ksf").toStdWString());
    WfSampleStorage sample(path);
    return path;
  }
  // Layout1 has two viewports (WfSampleStorage::sheets), Layout2 none.
  HxString sheetStoragePath()
  {
    const HxString path(dir.filePath("sheets.ksf").toStdWString());
    HxWfStorage::create(path)->commit(WfSampleStorage::sheets(), WfSampleStorage::annotation(L"ann", L"sheet", 1),
                                      L"master");
    return path;
  }
  std::size_t databaseCount() const { return hxSkGetFactory().getDatabases().size(); }

  // Runs the task as the worker does; the error text, or empty when it succeeded.
  QString runTask()
  {
    RevisionImportTaskImpl task(viewer.get());
    const ErrorText::Outcome outcome = ErrorText::runCatching([&] { task.run(); });
    return outcome.ok ? QString() : outcome.text;
  }

  QTemporaryDir dir;
  HxSkDwgImportParams params;
  std::unique_ptr<Viewer> viewer;
};

TEST_F(RevisionImportTest, OneDevicePerLayoutNamedAfterItWithPaperBackground)
{
  viewer->openStorage(samplePath(), &params);
  ASSERT_EQ(runTask(), QString());

  const HxSkDatabaseId made = viewer->activeDatabase();
  EXPECT_TRUE(viewer->isRevisionFile(made));
  EXPECT_EQ(viewer->findSkDatabase(viewer->database().get()), made);
  struct Expected
  {
    QString device;
    std::uint32_t background;
    QString view;
    QString model;
  };
  const Expected expected[] = {
      {"Model", 0x102030, "Model_View_2", "Model"},
      {"Layout1", 0xADAEAD, "Layout1", "Layout1"},
      {"Layout2", 0xADAEAD, "Layout2", "Layout2"},
  };
  const std::vector<HxSkGsDeviceId> devices = made.openObject()->getGsDevices();
  ASSERT_EQ(devices.size(), 3u);
  for (std::size_t i = 0; i < devices.size(); ++i) {
    HxSkSmartPtr<HxSkGsDevice> device = devices[i].openObject();
    EXPECT_EQ(qt(device->getName()), expected[i].device);
    EXPECT_EQ(device->getBackgroundColor(), expected[i].background) << i;
    bool visualStyles = false;
    device->getOption(HxSkGsDevice::UseVisualStyles, visualStyles);
    EXPECT_TRUE(visualStyles);
    HxSkSmartPtr<HxSkGsView> view = device->getActiveView().openObject();
    EXPECT_EQ(qt(view->getName()), expected[i].view);
    ASSERT_EQ(view->getModels().size(), 1u);
    EXPECT_EQ(qt(view->getModels()[0].openObject()->getName()), expected[i].model);
  }
}

TEST_F(RevisionImportTest, PaperViewportsAreEmbeddedInTheSheetView)
{
  viewer->openStorage(sheetStoragePath(), &params);
  ASSERT_EQ(runTask(), QString());

  const std::vector<HxSkGsDeviceId> devices = viewer->activeDatabase().openObject()->getGsDevices();
  ASSERT_EQ(devices.size(), 3u);
  HxSkSmartPtr<HxSkGsDevice> sheet = devices[1].openObject();
  const std::vector<HxSkGsViewId> views = sheet->getViews();
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(sheet->getActiveView(), views[0]);
  HxSkSmartPtr<HxSkGsView> paper = views[0].openObject();
  EXPECT_EQ(qt(paper->getName()), "Layout1");

  // The active viewport sits beside the sheet view; the other is embedded in it with its
  // rectangle and outline in sheet units.
  EXPECT_EQ(paper->getSiblingViews(), std::vector<HxSkGsViewId>{views[1]});
  const auto viewports = paper->getViewportViews();
  ASSERT_EQ(viewports.size(), 1u);
  EXPECT_EQ(viewports[0].first, views[2]);
  const HxSkViewportDesc& place = viewports[0].second;
  EXPECT_NEAR(place.lowerLeft.x, 600, 1e-9);
  EXPECT_NEAR(place.lowerLeft.y, 200, 1e-9);
  EXPECT_NEAR(place.upperRight.x, 900, 1e-9);
  EXPECT_NEAR(place.upperRight.y, 500, 1e-9);
  ASSERT_EQ(place.contourCounts, std::vector<std::int32_t>{3});
  const HxGePoint2d triangle[] = {{600, 200}, {900, 200}, {600, 500}};
  ASSERT_EQ(place.contourPoints.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(place.contourPoints[k].x, triangle[k].x, 1e-9) << k;
    EXPECT_NEAR(place.contourPoints[k].y, triangle[k].y, 1e-9) << k;
  }

  const QString names[] = {"Layout1_View_2", "Layout1_View_3"};
  for (std::size_t i = 0; i < 2; ++i) {
    HxSkSmartPtr<HxSkGsView> shown = views[i + 1].openObject();
    EXPECT_EQ(qt(shown->getName()), names[i]);
    // The model view seen through the viewport.
    EXPECT_NEAR(shown->target().x, 5.0, 1e-9);
    EXPECT_NEAR(shown->target().y, 6.0, 1e-9);
    EXPECT_NEAR(shown->fieldHeight(), 10.0, 1e-9);
  }

  HxSkSmartPtr<HxSkGsDevice> bare = devices[2].openObject();
  ASSERT_EQ(bare->getViews().size(), 1u);
  EXPECT_TRUE(bare->getActiveView().openObject()->getViewportViews().empty());
}

TEST_F(RevisionImportTest, PdfOfAPaperLayoutShowsEachViewportAtItsPlace)
{
  if (!hfn::gl::HxEglOffscreenContext::create(8, 8))
    GTEST_SKIP() << "no offscreen GL";
  viewer->openStorage(sheetStoragePath(), &params);
  ASSERT_EQ(runTask(), QString());
  const HxSkDatabaseId made = viewer->activeDatabase();
  // The viewports' model views get a red square filling what they show.
  HxSkSmartPtr<HxSkGsDevice> sheet = made.openObject()->getGsDevices()[1].openObject();
  const std::vector<HxSkGsViewId> views = sheet->getViews();
  for (std::size_t i = 1; i < views.size(); ++i) {
    HxSkSmartPtr<HxSkGsView> shown = views[i].openObject(HxSk::kForWrite);
    shown->setRenderMode(HxSkGsView::kGouraudShaded);
    auto square =
        shown->getModels()[0].openObject(HxSk::kForWrite)->appendEntity(L"square").openObject(HxSk::kForWrite);
    square->appendShell({{-5, -4, 0}, {15, -4, 0}, {15, 16, 0}, {-5, 16, 0}}, {4, 0, 1, 2, 3});
    square->setColor(HxSkColorDef(255, 0, 0));
  }

  // The 1000-unit sheet on a 100 mm page.
  HxSkPdfExportParams pdf;
  const std::string file = dir.filePath("sheet.pdf").toStdString();
  pdf.setFilePath(HxString(file.c_str()));
  pdf.deviceNames().push_back(HxString(L"Layout1"));
  pdf.paperSizes().push_back(100.0);
  pdf.paperSizes().push_back(100.0);
  pdf.setBackgroundColor(0x00FFFFFF);
  ExportPdfTaskImpl task(made, pdf);
  ASSERT_NO_THROW(task.run());

  const PdfTest::RenderedPixels page = PdfTest::renderFirstPage(file, 50);
  ASSERT_GT(page.width, 100);
  const auto isRed = [](const std::array<int, 3>& c) { return c[0] > 150 && c[1] < 80 && c[2] < 80; };
  const std::array<int, 3> white{255, 255, 255};
  // Sheet point (x, y) is at page column x / 10 % and row (100 - y / 10) %.
  const auto at = [&page](double x, double y) {
    return page.at(int(page.width * x / 1000), int(page.height * (1000 - y) / 1000));
  };
  EXPECT_TRUE(isRed(at(250, 350))) << "inside the active viewport";
  EXPECT_TRUE(isRed(at(120, 480))) << "near the active viewport's corner";
  EXPECT_TRUE(isRed(at(650, 250))) << "inside the second viewport's outline";
  EXPECT_EQ(at(850, 450), white) << "cut away by the outline";
  EXPECT_EQ(at(500, 350), white) << "between the viewports";
  EXPECT_EQ(at(250, 700), white) << "above the first viewport";
}

// A drawn model layout committed twice, the second time on a branch with a circle more: each
// revision shows its own drawing in the Model layout's view.
TEST_F(RevisionImportTest, EachRevisionShowsItsDrawing)
{
  const HxString path(dir.filePath("drawn.ksf").toStdWString());
  {
    HxDbDatabase drawing = WfSampleStorage::drawing();
    drawing.removeObject(WfSampleStorage::kCircle);
    auto storage = HxWfStorage::create(path);
    const HxWfDigest first = storage->commit(drawing, WfSampleStorage::annotation(L"ann", L"a line", 1), L"master");
    storage->setReference(L"feature", first);
    HxDbEntity circle = WfSampleStorage::drawn(WfSampleStorage::kCircle, HxDbEntity::kCircle, {{30, 5, 0}});
    circle.radius = 2;
    drawing.setEntity(circle);
    storage->commit(drawing, WfSampleStorage::annotation(L"ann", L"a circle", 2), L"feature");
  }
  viewer->openStorage(path, &params);
  ASSERT_EQ(runTask(), QString());
  const HxSkDatabaseId made = viewer->activeDatabase();
  const auto modelView = [&] {
    const HxSkGsDeviceId device = made.openObject()->getGsDevices().front();
    return device.openObject()->getActiveView().openObject()->getModels().front().openObject();
  };
  // The storage opens on the branch worked on last.
  ASSERT_EQ(viewer->database()->localBranch(), HxString(L"feature"));
  ASSERT_EQ(modelView()->getEntities().size(), 2u);
  const HxSkGeometryDataId circle = modelView()->getEntities().back().openObject()->getGeometryDataList().front();
  ASSERT_EQ(circle.getType(), HxSkGeometryData::kCircle);
  EXPECT_EQ(circle.openAsCircle()->getRadius(), 2.0);

  ASSERT_TRUE(viewer->switchToBranch(L"master"));
  ASSERT_EQ(runTask(), QString());
  EXPECT_EQ(viewer->activeDatabase(), made);
  ASSERT_EQ(modelView()->getEntities().size(), 1u);
  EXPECT_NEAR(modelView()->getEntities().front().openObject()->getExtents().maxPoint().x, 10.0, 1e-9);

  ASSERT_TRUE(viewer->switchToBranch(L"feature"));
  ASSERT_EQ(runTask(), QString());
  EXPECT_EQ(modelView()->getEntities().size(), 2u) << "the circle is back";
}

// The import parameters reach every layout device: palette, device rectangle, source
// handles and the time report; the active layout's device is the database's active one.
TEST_F(RevisionImportTest, ImportParametersReachTheLayoutDevices)
{
  const HxString path(dir.filePath("active.ksf").toStdWString());
  {
    HxDbDatabase drawing = WfSampleStorage::drawing();
    drawing.setActiveLayoutId(0x21);
    HxWfStorage::create(path)->commit(drawing, WfSampleStorage::annotation(L"ann", L"sheet", 1), L"master");
  }
  HxSkFilerTimer times;
  times.setImportTime(99);
  times.setTessellationTime(-1);
  params.setProfiling(&times);
  params.setStoreSourceObjects(true);
  params.setDCRect(HxSkDCRect(0, 800, 600, 0));
  viewer->openStorage(path, &params);
  ASSERT_EQ(runTask(), QString());
  const auto made = viewer->activeDatabase().openObject();
  const std::vector<HxSkGsDeviceId> devices = made->getGsDevices();
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(made->getActiveGsDevice(), devices[1]) << "Layout1 is the drawing's active layout";
  EXPECT_EQ(times.getImportTime(), 0) << "the time report reached the receiver";
  EXPECT_GE(times.getTessellationTime(), 0) << "with the time the layouts took to draw";

  // Without a palette of its own, colour 0 is the background, and the palette is the one for
  // that dark background on the grey sheets too: colour 7 is white, and so is the sheet
  // view's border.
  for (const HxSkGsDeviceId& device : devices) {
    const std::vector<std::uint32_t> palette = device.openObject()->getLogicalPalette();
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[0], 0x102030u);
    EXPECT_EQ(palette[7], 0xFFFFFFu);
    EXPECT_EQ(palette[1], 0x0000FFu) << "colour 1 is red";
  }
  {
    const auto sheetView = devices[1].openObject()->getActiveView().openObject();
    ASSERT_TRUE(sheetView->isBorderVisible());
    std::uint32_t border = 0;
    int width = 0;
    sheetView->getBorderProperties(border, width);
    EXPECT_EQ(border, 0xFFFFFFu);
    EXPECT_EQ(width, 2);
  }
  // The paper view takes the whole device rectangle.
  const HxSkDCRect sheet = devices[1].openObject()->getActiveView().openObject()->getDeviceRect();
  EXPECT_EQ(sheet.width(), 800);

  // Each drawn entity keeps the handle of its drawing object.
  const auto model = devices[0].openObject()->getActiveView().openObject()->getModels().front().openObject();
  ASSERT_FALSE(model->getEntities().empty());
  const HxSkRegAppId app = viewer->activeDatabase().openObject(HxSk::kForWrite)->registerApp(L"ExGsLumisteDevice");
  HxSkByteUserData source;
  ASSERT_TRUE(model->getEntities().front().openObject()->getUserData(app, source));
  std::uint64_t handle = 0;
  ASSERT_EQ(source.getSize(), sizeof handle);
  std::memcpy(&handle, source.getBytes().data(), sizeof handle);
  EXPECT_EQ(handle, WfSampleStorage::kLine);

  // A palette given with the parameters is the devices' palette.
  std::vector<std::uint32_t> palette(256, 0x00FF00);
  params.setPalette(palette);
  viewer->closeDatabase(viewer->activeDatabase());
  ASSERT_EQ(runTask(), QString());
  EXPECT_EQ(viewer->activeDatabase().openObject()->getGsDevices().front().openObject()->getLogicalPalette(), palette);
  params.setProfiling(nullptr);
}

// Each layout device gets the properties it has: the database it draws into, whether it
// keeps source handles and, after the Model layout named its model, the shared model name,
// which makes every viewport show that one model space instead of a copy of its own.
TEST_F(RevisionImportTest, LayoutDevicesGetTheirPropertiesAndShareTheModelSpace)
{
  params.setStoreSourceObjects(true);
  viewer->openStorage(sheetStoragePath(), &params);
  ASSERT_EQ(runTask(), QString());
  const Viewer::LayoutDevices* helpers = viewer->layoutDevices(viewer->database().get());
  ASSERT_NE(helpers, nullptr);
  ASSERT_EQ(helpers->size(), 3u);
  // The Model layout names its model "Model"; its device hears the name after that, the
  // sheets' devices before they are drawn.
  for (std::size_t i = 0; i < helpers->size(); ++i) {
    const HxRxDictionary& properties = (*helpers)[i]->properties();
    EXPECT_EQ(properties.keys(), (std::vector<HxString>{L"ModelName", L"SkDatabaseID", L"WriteUserData"}))
        << "properties without an effect here are not offered";
    EXPECT_NE(HxRxVariantValue(properties.getAt(L"SkDatabaseID").get())->getInt64(), 0);
    EXPECT_TRUE(HxRxVariantValue(properties.getAt(L"WriteUserData").get())->getBool()) << i;
    EXPECT_EQ(qt(HxRxVariantValue(properties.getAt(L"ModelName").get())->getString()), "Model") << i;
  }

  const auto made = viewer->activeDatabase().openObject();
  const std::vector<HxSkGsDeviceId> devices = made->getGsDevices();
  ASSERT_EQ(devices.size(), 3u);
  const HxSkModelId modelSpace = devices[0].openObject()->getActiveView().openObject()->getModels().front();
  const std::vector<HxSkGsViewId> views = devices[1].openObject()->getViews();
  ASSERT_EQ(views.size(), 3u);
  EXPECT_NE(views[0].openObject()->getModels().front(), modelSpace) << "the sheet has its own model";
  for (std::size_t i = 1; i < views.size(); ++i)
    EXPECT_EQ(views[i].openObject()->getModels().front(), modelSpace) << "viewport " << i;
  EXPECT_EQ(made->getModels().size(), 3u) << "the model space and the two sheets";

  // A refresh fills the shared model once, not once per viewport.
  const std::size_t drawn = modelSpace.openObject()->getEntities().size();
  ASSERT_GT(drawn, 0u);
  ASSERT_TRUE(viewer->updateCurrentRevision());
  EXPECT_EQ(modelSpace.openObject()->getEntities().size(), drawn);
}

TEST_F(RevisionImportTest, LaterRunsRefreshTheSameDatabase)
{
  viewer->openStorage(samplePath(), &params);
  EXPECT_FALSE(viewer->updateCurrentRevision());
  ASSERT_EQ(runTask(), QString());
  const std::size_t count = databaseCount();
  const HxSkDatabaseId made = viewer->activeDatabase();

  HxString message;
  ASSERT_TRUE(viewer->switchToBranch(L"feature", &message));
  ASSERT_EQ(runTask(), QString());
  EXPECT_EQ(databaseCount(), count);
  EXPECT_EQ(viewer->activeDatabase(), made);
  EXPECT_TRUE(viewer->updateCurrentRevision());
  EXPECT_FALSE(viewer->switchToBranch(L"feature", &message));
  EXPECT_EQ(qt(message), "There is nothing to switch");
}

TEST_F(RevisionImportTest, ClosedRevisionTabIsConvertedAnewAndRefreshesAfterwards)
{
  viewer->openStorage(samplePath(), &params);
  ASSERT_EQ(runTask(), QString());
  viewer->closeDatabase(viewer->activeDatabase());
  EXPECT_TRUE(viewer->findSkDatabase(viewer->database().get()).isNull());

  ASSERT_EQ(runTask(), QString());
  const HxSkDatabaseId again = viewer->activeDatabase();
  EXPECT_EQ(viewer->findSkDatabase(viewer->database().get()), again);
  ASSERT_TRUE(viewer->switchToBranch(L"feature"));
  EXPECT_EQ(runTask(), QString());
  EXPECT_EQ(again.openObject()->getGsDevices().size(), 3u);
}

// Each failed conversion reaches the worker as an error, and leaves no database behind.
TEST_F(RevisionImportTest, FailedConversionIsAnErrorAndLeavesNoDatabase)
{
  struct Case
  {
    const char* what;
    bool brokenLayout;
    QString text;
  };
  const Case cases[] = {
      {"no revision checked out", false, "no revision is checked out"},
      {"a layout with a negative tab order", true, "could not be converted"},
  };
  for (const Case& c : cases) {
    if (c.brokenLayout) {
      const HxString path(dir.filePath("broken.ksf").toStdWString());
      HxDbDatabase drawing = WfSampleStorage::drawing();
      drawing.setLayout({0x23, L"Broken", -1, 0x11});
      HxWfStorage::create(path)->commit(drawing, WfSampleStorage::annotation(L"a", L"m", 1), L"master");
      viewer->openStorage(path, &params);
    }
    const std::size_t before = databaseCount();
    EXPECT_TRUE(runTask().contains(c.text)) << c.what;
    EXPECT_EQ(databaseCount(), before) << c.what;
    EXPECT_TRUE(viewer->findSkDatabase(viewer->database().get()).isNull()) << c.what;
  }
}

// The import makes each layout's device through the device module and sets the layout up on
// it: one device per converted layout, whose properties the layout's drawing reads.
TEST_F(RevisionImportTest, DeviceModuleMakesOneDevicePerConvertedLayout)
{
  // The counting module lets go of the loaded one before the viewer unloads it.
  viewer.reset();
  auto* chooser = new DeviceModuleViewer;
  viewer.reset(chooser);
  HxSmartPtr<CountingDeviceModule> counting(HxRxPseudoStaticModule<CountingDeviceModule>::createModule(L"Counting"));
  counting->real = HxGsModule::cast(hxrxDynamicLinker()->getModule(L"ExLumisteDevice.sxv").get());
  ASSERT_FALSE(counting->real.isNull()) << "the loaded device module is a graphics-system module";
  chooser->setDeviceModule(counting.get());

  viewer->openStorage(samplePath(), &params);
  ASSERT_EQ(runTask(), QString());
  EXPECT_EQ(counting->made, 3);
  const Viewer::LayoutDevices* helpers = viewer->layoutDevices(viewer->database().get());
  ASSERT_NE(helpers, nullptr);
  ASSERT_EQ(helpers->size(), 3u);
  std::set<const HxGsBaseVectorizeDevice*> devices;
  for (const auto& helper : *helpers) {
    ASSERT_FALSE(helper->gsDevice().isNull());
    devices.insert(helper->gsDevice().get());
    EXPECT_EQ(&helper->properties(), &helper->gsDevice()->properties());
  }
  EXPECT_EQ(devices.size(), 3u) << "each layout has a device of its own";
  EXPECT_EQ(viewer->activeDatabase().openObject()->getGsDevices().size(), 3u);
}

// Without a graphics-system module to make devices the revision is not converted, and no
// database is left behind.
TEST_F(RevisionImportTest, ModuleThatMakesNoDevicesConvertsNothing)
{
  struct Case
  {
    const char* what;
    HxRxModulePtr module;
    QString text;
  };
  const Case cases[] = {
      {"a module that is no graphics-system module", HxRxPseudoStaticModule<PlainModule>::createModule(L"Plain"),
       "the module ExLumisteDevice.sxv is not loaded"},
      {"a graphics-system module without devices",
       HxRxPseudoStaticModule<CountingDeviceModule, HxRxModule>::createModule(L"Empty"), "could not be converted"},
  };
  for (const Case& c : cases) {
    viewer.reset();
    auto* chooser = new DeviceModuleViewer;
    viewer.reset(chooser);
    chooser->setDeviceModule(c.module.get());
    viewer->openStorage(samplePath(), &params);
    const std::size_t before = databaseCount();
    EXPECT_TRUE(runTask().contains(c.text)) << c.what;
    EXPECT_EQ(databaseCount(), before) << c.what;
    EXPECT_EQ(viewer->layoutDevices(viewer->database().get()), nullptr) << c.what;
  }
}

} // namespace
