#include "MainWindowTestSupport.h"

#include "CorpusFolder.h"

#include "PdfCheckTools.h"

#include "app/HfnViewerMainWindow.h"
#include "app/HxSkUIPalettePanel.h"
#include "app/HxSkUIPanelItem.h"
#include "explorer/HxSkUILumisteObjectExplorer.h"
#include "explorer/HxSkUIPXMObjectTreeExplorer.h"
#include "app/HxSkViewerRecentFilesMenu.h"
#include "properties/HxSkUILumisteObjectProperties.h"
#include "common/StringConversion.h"
#include "common/HxSkUIColorComboBox.h"
#include "app/ThreadTask.h"
#include "app/ThreadWorker.h"
#include "app/Viewer.h"
#include "revisions/HxqRevTab.h"
#include "wf/HxWfStorage.h"
#include "wf/tests/WfSampleStorage.h"
#include "db/HxDbInitialize.h"
#include "kit/HxRxDynamicLinker.h"
#include "common/ViewerSettings.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkCameraEntity.h"
#include "explorer/BrowserItemType.h"
#include "lumiste/HxSkLumiste.h"
#include "params/import/HxSkImportParametersContainer.h"
#include "params/options/HxSkUICommonParamsDlg.h"
#include "params/options/HxSkUIGeneralParamsPage.h"
#include "params/options/HxSkUIPerformanceParamsPage.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPointCloudData.h"
#include "lumiste/HxSkPXMTreeNode.h"
#include "lumiste/HxSkPXMTreeStorage.h"
#include "lumiste/HxSkSelectionSet.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkInsert.h"
#include "view/draggers/HxSkUISelectionOptions.h"
#include "lumiste/HxSkShellData.h"
#include "lumiste/HxSkLineWeightDef.h"
#include "lumiste/HxSkSubEntityData.h"
#include "tools/HxSkUICollisionDetectionResults.h"
#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUICollideDragger.h"

#include <QAction>
#include <QTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStatusBar>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QGuiApplication>
#include <QScreen>
#include <QApplication>
#include <QDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDropEvent>
#include <QSignalSpy>
#include <QSplitter>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include "params/import/HxSkUIImportParameters.h"
#include <QDialogButtonBox>
#include <QTreeWidgetItemIterator>
#include <type_traits>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

namespace {

class MainWindowTest : public MainWindowTestBase
{
protected:
  void SetUp() override
  {
    MainWindowTestBase::SetUp();
    // The tests open files without the import dialogs in the way.
    ViewerSettings().setValue("settings/import_params/stl/flag", 8 | 3);
    ViewerSettings().setValue("settings/import_params/upc/flag", 1);
    ViewerSettings().setValue("settings/import_params/dwg/flag", 4);
    ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
    createWindow();
  }

  QString xyzFile(const QString& name, int points)
  {
    QByteArray text;
    for (int i = 0; i < points; ++i)
      text += QByteArray::number(i % 97) + " " + QByteArray::number(i % 31) + " " + QByteArray::number(i % 7) + "\n";
    return writeFile(name, text);
  }

  // Waits for the queue to drain; answers the texts of the message boxes shown meanwhile.
  QStringList openAndWait(const QStringList& paths)
  {
    ModalCloser closer;
    for (const QString& path : paths)
      window->openFile(path);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 10000));
    QCoreApplication::processEvents();
    return closer.texts();
  }

  int tabCount() const { return window->fileTabs()->count(); }
  static std::size_t databaseCount() { return hxSkGetFactory().getDatabases().size(); }
};

const QString kSample = QStringLiteral(HFN_SOURCE_DIR "/viewer/resources/samples/sample.stl");

TEST_F(MainWindowTest, OpensStlXyzAndTheSceneStreamItWrote)
{
  EXPECT_TRUE(openAndWait({kSample, xyzFile("cloud.xyz", 50)}).isEmpty());
  ASSERT_EQ(tabCount(), 2);
  EXPECT_EQ(window->fileTabs()->tabText(0), "sample.stl");
  EXPECT_EQ(window->fileTabs()->tabText(1), "cloud.xyz");
  EXPECT_NE(window->currentView(), nullptr);

  const QString lsf = dir.filePath("cloud.lsf");
  window->viewer()->activeDatabase().openObject()->writeFile(toHxString(lsf));
  EXPECT_TRUE(openAndWait({lsf}).isEmpty());
  ASSERT_EQ(tabCount(), 3);
  EXPECT_EQ(window->recentFilesMenu()->files().first(), QFileInfo(lsf).absoluteFilePath());
  EXPECT_EQ(window->recentFilesMenu()->files().size(), 3);
}

// A format whose dialog was turned off imports, in the next session, with the choices stored
// for it, not with the SDK's defaults: here every switch of the STL dialog the other way round
// from its default.
TEST_F(MainWindowTest, AFormatWhoseDialogIsTurnedOffImportsWithItsStoredChoices)
{
  ViewerSettings().setValue("settings/import_params/stl/flag", 8 | 4);
  window = std::make_unique<HfnViewerMainWindow>(kPxmExplorerMode);
  EXPECT_TRUE(openAndWait({kSample}).isEmpty());
  const HxSkStlImportParams& params = window->importParameters()->stlParams;
  EXPECT_FALSE(params.getFixNormals());
  EXPECT_FALSE(params.getUnifyDuplicatedVertices());
  EXPECT_TRUE(params.getCalcNormalsAtVertices());
}

TEST_F(MainWindowTest, ExportsTheCurrentViewToPdfAndReportsIt)
{
  ASSERT_TRUE(openAndWait({kSample}).isEmpty());
  window->currentView()->setupDevice();
  ViewerSettings().setValue(QStringLiteral("settings/export_path"), dir.path());
  QStringList shown;
  {
    ModalCloser closer;
    window->exportToPdf();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isExporting(); }, 60000));
    QTest::qWait(100);
    shown = closer.texts();
  }
  EXPECT_EQ(shown, (QStringList{QStringLiteral("PDF export parameters"), QStringLiteral("Completed")}));
  QFile pdf(dir.filePath(QStringLiteral("sample.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  // The device the view drew with is left to the view alone.
  EXPECT_EQ(window->viewer()->activeDatabase().openObject()->getGsDevices().size(), 1u);
}

TEST_F(MainWindowTest, SaveAsWritesTheSceneStreamThatOpensAgainAndReportsAFailure)
{
  ASSERT_TRUE(openAndWait({kSample}).isEmpty());
  auto* action = window->findChild<QAction*>(QStringLiteral("SaveAsAction"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->shortcut(), QKeySequence(QKeySequence::SaveAs));
  QStringList shown;
  {
    ModalCloser closer;
    EXPECT_TRUE(window->saveCurrentAs(dir.filePath(QStringLiteral("saved"))));
    shown = closer.texts();
  }
  EXPECT_EQ(shown, QStringList{QStringLiteral("Completed")});
  const QString lsf = dir.filePath(QStringLiteral("saved.lsf"));
  ASSERT_TRUE(QFileInfo::exists(lsf));
  EXPECT_TRUE(openAndWait({lsf}).isEmpty());
  ASSERT_EQ(tabCount(), 2);
  EXPECT_EQ(window->fileTabs()->tabText(1), "saved.lsf");

  // A folder that is not there: the error is shown and no file is left behind.
  const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/x.lsf"));
  {
    ModalCloser closer;
    EXPECT_FALSE(window->saveCurrentAs(nowhere));
    shown = closer.texts();
  }
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.front().startsWith(QLatin1String("Error: "))) << shown.front().toStdString();
  EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST_F(MainWindowTest, OpensAnObjThroughTheToolkit)
{
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  const QString obj = writeFile("quad.obj", "o Quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
  const QStringList shown = openAndWait({obj});
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
  ASSERT_EQ(tabCount(), 1);
  EXPECT_FALSE(window->viewer()->activeDatabase().openObject()->getModels().empty());
}

// The triangles of every shell of the active database.
std::size_t shellTriangles(const HxSkDatabaseId& db)
{
  std::size_t triangles = 0;
  for (const HxSkModelId& model : db.openObject()->getModels())
    for (const HxSkEntityId& entity : model.openObject()->getEntities())
      for (const HxSkGeometryDataId& geometry : entity.openObject()->getGeometryDataList())
        if (const auto shell = geometry.openAsShell(); !shell.isNull())
          triangles += shell->getFacesCount();
  return triangles;
}

TEST_F(MainWindowTest, OpensAnIfcWithTheImportParameters)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  const QString slab =
      QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_standard_case--Slab_standard_case.ifc");
  HxSkIfcImportParams& params = window->importParameters()->ifcParams;
  params.setNeedPXMTree(true);
  std::vector<std::size_t> triangles;
  for (const double deviation : {50.0, 0.5}) {
    params.setDeviation(deviation);
    const QStringList shown = openAndWait({slab});
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    const HxSkDatabaseId db = window->viewer()->activeDatabase();
    ASSERT_FALSE(db.isNull());
    triangles.push_back(shellTriangles(db));
    EXPECT_EQ(db.openObject()->getPXMTreeStorages().size(), 1u);
  }
  EXPECT_EQ(tabCount(), 2);
  EXPECT_LT(triangles[0], triangles[1]); // the slab's arcs are cut finer

  // A modeler that is not part of the build says so, and nothing is opened.
  params.setModelerType(1);
  const QStringList shown = openAndWait({slab});
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.first().contains("\"Spatial ACIS\" is not available")) << shown.first().toStdString();
  EXPECT_EQ(tabCount(), 2);
}

TEST_F(MainWindowTest, ThePaletteShowsTheSourceTreeWhenTheImportStoredOne)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  window->importParameters()->ifcParams.setNeedPXMTree(true);
  const QString slab =
      QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_standard_case--Slab_standard_case.ifc");
  EXPECT_TRUE(openAndWait({kSample, slab}).isEmpty());
  auto* palette = window->findChild<HxSkUIPalettePanel*>();
  ASSERT_NE(palette, nullptr);
  const auto explorerKind = [&] {
    HxSkUIBaseObjectExplorer* shown = palette->explorer();
    if (!shown || !shown->rootItem())
      return QString();
    return QString::fromLatin1(shown->metaObject()->className()) + ':' + shown->rootItem()->text(0);
  };
  EXPECT_TRUE(explorerKind().startsWith("HxSkUIPXMObjectTreeExplorer:")) << explorerKind().toStdString();
  window->fileTabs()->setCurrentIndex(0);
  EXPECT_EQ(explorerKind(), "HxSkUILumisteObjectExplorer:Database");
  window->fileTabs()->tabCloseRequested(0);
  window->fileTabs()->tabCloseRequested(0);
  EXPECT_EQ(explorerKind(), "");
}

// The General options' "Properties type" picks the palette: "Lumiste and native" shows the
// scene database and its panel even where the import stored a source tree.
TEST_F(MainWindowTest, ThePropertiesTypeOptionPicksTheSceneOrTheSourceTree)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  window->importParameters()->ifcParams.setNeedPXMTree(true);
  const QString slab =
      QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_standard_case--Slab_standard_case.ifc");
  ASSERT_TRUE(openAndWait({slab}).isEmpty());
  auto* palette = window->findChild<HxSkUIPalettePanel*>();
  ASSERT_NE(palette, nullptr);
  const auto choose = [&](const char* kind) {
    QTimer::singleShot(0, [kind] {
      auto* dialog = qobject_cast<HxSkUICommonParamsDlg*>(QApplication::activeModalWidget());
      if (!dialog)
        return;
      for (QComboBox* box : dialog->generalPage()->findChildren<QComboBox*>()) {
        const int at = box->findText(QLatin1String(kind));
        if (at >= 0 && box->findText(QStringLiteral("PXM node")) >= 0) {
          box->setCurrentIndex(at);
          emit box->activated(at);
        }
      }
      dialog->generalPage()->okSl();
      dialog->reject();
    });
    window->onPreferenceMenuClick();
  };
  struct Case
  {
    const char* kind;
    int stored;
    bool sourceTree;
  };
  for (const Case& c : {Case{"Lumiste and native", 0, false}, Case{"PXM node", 1, true}}) {
    SCOPED_TRACE(c.kind);
    choose(c.kind);
    EXPECT_EQ(ViewerSettings().value("settings/general/propertiestype").toInt(), c.stored);
    EXPECT_EQ(qobject_cast<HxSkUIPXMObjectTreeExplorer*>(palette->explorer()) != nullptr, c.sourceTree);
    EXPECT_EQ(qobject_cast<HxSkUILumisteObjectExplorer*>(palette->explorer()) != nullptr, !c.sourceTree);
  }
  // The stored kind holds for the next file opened too.
  choose("Lumiste and native");
  ASSERT_TRUE(openAndWait({slab}).isEmpty());
  EXPECT_NE(qobject_cast<HxSkUILumisteObjectExplorer*>(palette->explorer()), nullptr);
}

// A scene stream saved from an IFC model keeps no source tree: opened again, the palette says so.
TEST_F(MainWindowTest, AReopenedSceneStreamSaysItHoldsNoSourceTree)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  window->importParameters()->ifcParams.setNeedPXMTree(true);
  ASSERT_TRUE(
      openAndWait({QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Basic_geometric_shape--Extruded_solid.ifc")}).isEmpty());
  auto* palette = window->findChild<HxSkUIPalettePanel*>();
  ASSERT_NE(palette, nullptr);
  ASSERT_NE(qobject_cast<HxSkUIPXMObjectTreeExplorer*>(palette->explorer()), nullptr);
  EXPECT_EQ(palette->explorerItem()->title(), "Explorer");
  const QString lsf = dir.filePath(QStringLiteral("solid.lsf"));
  {
    ModalCloser closer;
    ASSERT_TRUE(window->saveCurrentAs(lsf));
  }
  ASSERT_TRUE(openAndWait({lsf}).isEmpty());
  EXPECT_NE(qobject_cast<HxSkUILumisteObjectExplorer*>(palette->explorer()), nullptr);
  EXPECT_EQ(palette->explorerItem()->title(), "Explorer: the scene stream holds no source model tree");
  window->fileTabs()->setCurrentIndex(0);
  EXPECT_EQ(palette->explorerItem()->title(), "Explorer");
  // A file imported without a tree is not a scene stream that lost one.
  ASSERT_TRUE(openAndWait({kSample}).isEmpty());
  EXPECT_EQ(palette->explorerItem()->title(), "Explorer");
}

// With the IFC dialog turned off, the model-tree mode alone asks for the source tree.
TEST_F(MainWindowTest, AnIfcOpenedWithoutItsDialogStillBuildsTheSourceTree)
{
  window = std::make_unique<HfnViewerMainWindow>(kPxmExplorerMode);
  window->importParameters()->ifcParams.setNeedPXMTree(false);
  const QString slab =
      QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_standard_case--Slab_standard_case.ifc");
  EXPECT_TRUE(openAndWait({slab}).isEmpty());
  const HxSkDatabaseId db = window->viewer()->activeDatabase();
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(db.openObject()->getPXMTreeStorages().size(), 1u);
}

TEST_F(MainWindowTest, FailedLoadsReportTheSystemsMessagesAndOpenNothing)
{
  struct Case
  {
    const char* name;
    QByteArray bytes;
    const char* expected;
  };
  const Case cases[] = {
      {"damaged.lsf", QByteArray("LSF\x01 this is not a scene stream", 31), "Error: Can't load the file"},
      {"plan.qqq", QByteArray("AC1032 pretend drawing"),
       "The import module or some of the modules which are need for the import module is missed."},
      // A damaged IFC file is reported as one that could not be read, not as a missing importer.
      {"noise.ifc", QByteArray("\x8f\x02\xd7\x11\x00\xfe\x5a\x93", 8), "Error: Can't load the file"},
      {"missing.stl", QByteArray(), "Error: "},
  };
  for (const Case& c : cases) {
    QString path = writeFile(c.name, c.bytes);
    if (c.bytes.isEmpty())
      QFile::remove(path);
    const QStringList shown = openAndWait({path});
    ASSERT_EQ(shown.size(), 1) << c.name;
    EXPECT_TRUE(shown.first().startsWith("Error: ")) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(c.expected)) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(c.name)) << shown.first().toStdString();
  }
  // The missing importer's message ends with the system's own sentence.
  EXPECT_TRUE(openAndWait({writeFile("again.qqq", "AC1032")}).first().endsWith(cases[1].expected));
  EXPECT_EQ(tabCount(), 0);
  EXPECT_EQ(databaseCount(), 0u);
}

TEST_F(MainWindowTest, FilesOpenedDuringALoadAreQueuedInOrder)
{
  const QString big = xyzFile("big.xyz", 20000);
  const QString second = xyzFile("second.xyz", 10);
  window->openFile(big);
  window->openFile(second);
  window->openFile(kSample);
  EXPECT_EQ(window->pendingFiles(), QStringList({second, kSample}));
  openAndWait({});
  ASSERT_EQ(tabCount(), 3);
  EXPECT_EQ(window->fileTabs()->tabText(0), "big.xyz");
  EXPECT_EQ(window->fileTabs()->tabText(1), "second.xyz");
  EXPECT_EQ(window->fileTabs()->tabText(2), "sample.stl");
}

TEST_F(MainWindowTest, ClosingCancelsTheRunningLoadAndLeavesNoDatabase)
{
  window->openFile(xyzFile("big.xyz", 200000));
  window->openFile(kSample);
  EXPECT_TRUE(window->isLoading());
  window->close();
  EXPECT_FALSE(window->isLoading());
  EXPECT_TRUE(window->pendingFiles().isEmpty());
  QTest::qWait(50);
  EXPECT_EQ(tabCount(), 0);
  EXPECT_EQ(databaseCount(), 0u);
}

TEST_F(MainWindowTest, ShutDownReleasesDatabasesAndStartupModules)
{
  openAndWait({kSample});
  EXPECT_EQ(databaseCount(), 1u);
  // Start-up loaded the kit's modules by name after initialising the drawing-database kit.
  EXPECT_TRUE(hxIsInitialized());
  const std::vector<HxString> loaded = window->viewer()->loadedModules();
  EXPECT_EQ(loaded, HxRevisionController::startupModules());
  for (const HxString& name : loaded)
    EXPECT_TRUE(hxrxDynamicLinker()->isModuleLoaded(name)) << toQString(name).toStdString();
  window.reset();
  EXPECT_FALSE(hxIsInitialized());
  EXPECT_EQ(databaseCount(), 0u);
  for (const HxString& name : loaded)
    EXPECT_FALSE(hxrxDynamicLinker()->isModuleLoaded(name)) << toQString(name).toStdString();
  EXPECT_EQ(ThreadWorker::instance(), nullptr);
}

TEST_F(MainWindowTest, RejectedChooseDialogEmptiesTheOfferedItems)
{
  for (bool accept : {false, true}) {
    HxSkFilerFeedbackForChooseObject request(L"Choose views");
    request.getFilerFeedbackItemForChooseArrayPtr()->push_back({L"Sheets\\A-101", true});
    request.getFilerFeedbackItemForChooseArrayPtr()->push_back({L"3D", false});
    ModalCloser closer(accept);
    std::thread importer([&request] { HfnViewerMainWindow::callChooseDialog(request); });
    // The importer waits until the dialog on this thread has been answered.
    while (!QTest::qWaitFor([&] { return !closer.texts().isEmpty(); }, 50))
      ;
    importer.join();
    EXPECT_EQ(closer.texts().first(), "Choose views");
    EXPECT_EQ(request.getFilerFeedbackItemForChooseArray().size(), accept ? 2u : 0u);
  }
}

} // namespace

namespace {

TEST_F(MainWindowTest, CommittedOptionsAreStoredAndReachTheCurrentView)
{
  openAndWait({kSample});
  HxSkUIBaseView* view = window->currentView();
  ASSERT_NE(view, nullptr);

  HxSkUIGeneralParamsPage general(window->generalOptions(), window->importParameters());
  QObject::connect(&general, &HxSkUIGeneralParamsPage::okBtnSg, window.get(), &HfnViewerMainWindow::setGeneral);
  findButton(&general, "Enable Grid")->click();
  general.okSl();
  EXPECT_TRUE(window->generalOptions().m_enableGrid);
  EXPECT_TRUE(view->generalOptions().m_enableGrid);
  EXPECT_EQ(ViewerSettings().value("settings/general/flag").toUInt() & 32u, 32u);

  HxSkUIPerformanceParamsPage performance(window->performanceOptions());
  QObject::connect(&performance, &HxSkUIPerformanceParamsPage::okBtnDownSg, window.get(),
                   &HfnViewerMainWindow::setPerformance);
  findButton(&performance, "Fixed frame rate")->click();
  performance.okSl();
  EXPECT_TRUE(view->performanceOptions().m_fixedFrameRate);
  HxSkUIPerformanceOptions stored;
  stored.loadFromRegister(QString());
  EXPECT_TRUE(stored.m_fixedFrameRate);

  // A slot reached by something other than its page changes nothing.
  window->setGeneral();
  EXPECT_TRUE(window->generalOptions().m_enableGrid);
}

TEST_F(MainWindowTest, ClosingATabRemovesItsDatabase)
{
  openAndWait({kSample, xyzFile("close.xyz", 5)});
  ASSERT_EQ(databaseCount(), 2u);
  window->closeFileTab(0);
  EXPECT_EQ(tabCount(), 1);
  EXPECT_EQ(databaseCount(), 1u);
  EXPECT_EQ(window->viewer()->databaseCount(), 1u);
  EXPECT_FALSE(window->viewer()->activeDatabase().isNull());
}

// An IFC model of as many boxes as asked, each a product of its own in one building.
// An IFC file of `count` proxies in a storey, each the extrusion of the profile #51 that
// `profile` writes, 1 m up.
QByteArray ifcOfProducts(int count, const QByteArray& profile)
{
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
  auto guid = [](int n) {
    QByteArray id(22, '0');
    for (int i = 21; n > 0; --i, n /= 64)
      id[i] = kDigits[n % 64];
    return id;
  };
  QByteArray text =
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
      "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n"
      "#1=IFCPROJECT('0xScRe4drECQ4DMSqUjd6d',$,'p',$,$,$,$,(#2),#3);\n"
      "#2=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.0E-5,#10,$);\n"
      "#3=IFCUNITASSIGNMENT((#4));\n#4=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n"
      "#10=IFCAXIS2PLACEMENT3D(#11,$,$);\n#11=IFCCARTESIANPOINT((0.,0.,0.));\n"
      "#12=IFCDIRECTION((0.,0.,1.));\n#13=IFCAXIS2PLACEMENT2D(#14,$);\n#14=IFCCARTESIANPOINT((0.,0.));\n"
      "#20=IFCLOCALPLACEMENT($,#10);\n"
      "#30=IFCSITE('2kTvXnbbzCWw8lcMd1dR4o',$,'s',$,$,#20,$,$,.ELEMENT.,$,$,$,$,$);\n"
      "#31=IFCRELAGGREGATES('3kTvXnbbzCWw8lcMd1dR4o',$,$,$,#1,(#30));\n"
      "#33=IFCBUILDING('5kTvXnbbzCWw8lcMd1dR4o',$,'b',$,$,#20,$,$,.ELEMENT.,$,$,$);\n"
      "#34=IFCRELAGGREGATES('6kTvXnbbzCWw8lcMd1dR4o',$,$,$,#33,(#35));\n"
      "#35=IFCBUILDINGSTOREY('7kTvXnbbzCWw8lcMd1dR4o',$,'storey',$,$,#20,$,$,.ELEMENT.,0.);\n"
      "#36=IFCRELAGGREGATES('8kTvXnbbzCWw8lcMd1dR4o',$,$,$,#30,(#33));\n"
      "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42));\n#42=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50));\n"
      "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n" +
      profile;
  QByteArray contained;
  for (int i = 0; i < count; ++i) {
    const QByteArray id = QByteArray::number(100 + i);
    text += "#" + id + "=IFCBUILDINGELEMENTPROXY('" + guid(i + 1) + "',$,'box " + QByteArray::number(i) +
            "',$,$,#20,#41,$,$);\n";
    contained += (i ? ",#" : "#") + id;
  }
  text += "#32=IFCRELCONTAINEDINSPATIALSTRUCTURE('4kTvXnbbzCWw8lcMd1dR4o',$,$,$,(" + contained + "),#35);\n";
  return text + "ENDSEC;\nEND-ISO-10303-21;\n";
}

QByteArray ifcOfBoxes(int boxes)
{
  return ifcOfProducts(boxes, "#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n");
}

// Closing a large model's tab takes time that grows with its tree, not with its square: the
// tree of a 50 MB model (49,500 items) once froze the window for 20 s.
TEST_F(MainWindowTest, ClosingALargeModelsTabTakesTimeInProportionToItsTree)
{
  window = std::make_unique<HfnViewerMainWindow>(kPxmExplorerMode);
  window->resize(1000, 700);
  window->show();
  auto closingTime = [&](int boxes) {
    const QString path = writeFile(QStringLiteral("boxes%1.ifc").arg(boxes), ifcOfBoxes(boxes));
    EXPECT_TRUE(openAndWait({path}).isEmpty());
    auto* tree = window->findChild<HxSkUIPXMObjectTreeExplorer*>();
    EXPECT_NE(tree, nullptr);
    if (!tree)
      return qint64(0);
    // Opened down to the storey's elements, as a user looking for one does.
    for (QTreeWidgetItem* item = tree->topLevelItem(0); item; item = item->child(item->childCount() - 1)) {
      item->setExpanded(true);
      if (item->text(0).startsWith(QLatin1String("IfcBuildingStorey")))
        break;
    }
    int items = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      ++items;
    EXPECT_GT(items, boxes) << "every box has its item";
    QElapsedTimer clock;
    clock.start();
    window->closeFileTab(0);
    QCoreApplication::processEvents();
    const qint64 taken = clock.elapsed();
    EXPECT_EQ(tabCount(), 0);
    return taken;
  };
  const qint64 small = closingTime(5000);
  const qint64 large = closingTime(20000);
  EXPECT_LT(large, 2000) << "ms";
  // Four times the items: sixteen times the time if it grew with the square.
  EXPECT_LT(large, std::max<qint64>(8 * small, 400)) << small << " ms for 5,000 items";
}

TEST_F(MainWindowTest, SplitterPositionsSurviveARestart)
{
  auto showAndSettle = [](HfnViewerMainWindow& w) {
    w.resize(1000, 700);
    w.show();
    QCoreApplication::processEvents();
  };
  auto paletteSizes = [](HfnViewerMainWindow& w) { return w.findChild<QSplitter*>()->sizes(); };
  auto dockWidth = [](HfnViewerMainWindow& w) {
    return w.findChild<QDockWidget*>(QStringLiteral("PaletteDock"))->width();
  };
  showAndSettle(*window);
  const QList<int> defaultSizes = paletteSizes(*window);
  const int total = defaultSizes.value(0) + defaultSizes.value(1);
  window->findChild<QSplitter*>()->setSizes({total / 4, total - total / 4});
  auto* dock = window->findChild<QDockWidget*>(QStringLiteral("PaletteDock"));
  window->resizeDocks({dock}, {410}, Qt::Horizontal);
  QCoreApplication::processEvents();
  const QList<int> movedSizes = paletteSizes(*window);
  const int movedWidth = dockWidth(*window);
  ASSERT_NE(movedSizes, defaultSizes);
  window->close();

  window = std::make_unique<HfnViewerMainWindow>(kSceneExplorerMode);
  showAndSettle(*window);
  EXPECT_EQ(paletteSizes(*window), movedSizes);
  EXPECT_EQ(dockWidth(*window), movedWidth);
  EXPECT_TRUE(ViewerSettings().contains("settings/splitter/palette"));
}

TEST_F(MainWindowTest, DroppedFilesOpen)
{
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(kSample), QUrl::fromLocalFile(xyzFile("drop.xyz", 5))});
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Straight to the window: the application only routes drops that a drag started.
  static_cast<QObject*>(window.get())->event(&drop);
  openAndWait({});
  EXPECT_EQ(tabCount(), 2);
}

} // namespace

namespace {

// An import on the worker that asks which views to import.
class AskingTask : public ThreadTask
{
public:
  explicit AskingTask(HxSkFilerFeedbackForChooseObject& request) : m_request(request) {}
  Kind kind() const override { return Kind::FileLoad; }
  void run() override { HfnViewerMainWindow::callChooseDialog(m_request); }

private:
  HxSkFilerFeedbackForChooseObject& m_request;
};

TEST_F(MainWindowTest, ClosingAnswersAPendingChooseRequest)
{
  HxSkFilerFeedbackForChooseObject request(L"Views");
  request.getFilerFeedbackItemForChooseArrayPtr()->push_back({L"A", true});
  AskingTask task(request);
  ThreadWorker* worker = ThreadWorker::instance();
  worker->setTask(&task);
  worker->start();
  // The request is queued to this thread, which closes the window before it gets to it.
  window->close();
  EXPECT_TRUE(worker->isFinished());
  EXPECT_EQ(request.getFilerFeedbackItemForChooseArray().size(), 0u);
}

} // namespace

#include <QToolBar>
#include <QToolButton>

#include <cstdlib>

namespace {

// Whether two images show the same picture: going through a premultiplied pixmap may move a
// translucent pixel's channels by a rounding step, depending on the raster engine's code path.
bool samePicture(const QImage& a, const QImage& b)
{
  if (a.size() != b.size())
    return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      for (int shift : {0, 8, 16, 24})
        if (std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)) > 2)
          return false;
    }
  return true;
}

TEST_F(MainWindowTest, ToolPanelButtonsShowTheirIconsAndToolTips)
{
  struct Button
  {
    const char* toolTip;
    const char* image;
  };
  const Button expected[] = {{"Open a file", ":/images/open.png"}, {"Options", ":/images/options.png"}};
  auto* panel = window->findChild<QToolBar*>(QStringLiteral("ToolPanel"));
  ASSERT_NE(panel, nullptr);
  QList<QToolButton*> buttons;
  for (QAction* action : panel->actions())
    buttons << qobject_cast<QToolButton*>(panel->widgetForAction(action));
  ASSERT_EQ(buttons.size(), 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(buttons[i], nullptr);
    EXPECT_EQ(buttons[i]->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(buttons[i]->toolTip(), expected[i].toolTip);
    const QImage shown = buttons[i]->icon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage image = QImage(expected[i].image).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << expected[i].image;
    EXPECT_TRUE(samePicture(shown, image)) << expected[i].image;
  }
}

} // namespace

namespace {

// Whatever the viewer cannot import is reported, whether named on the command line (which
// opens through openFile) or dropped: a file of no known type gets the missing importer's
// message; a folder, whatever format its name gives, is said to be a folder.
TEST_F(MainWindowTest, UnknownTypesAndFoldersAreReportedNotIgnored)
{
  struct Case
  {
    QString path;
    const char* expected;
  };
  const Case cases[] = {
      {writeFile("notes.txt", "just text"), "is missed."}, {writeFile("README", "no extension"), "is missed."},
      {dir.filePath("models"), "it is a folder"},          {dir.filePath("folder.stl"), "it is a folder"},
      {dir.filePath("x.ifc"), "it is a folder"},           {dir.filePath("x.step"), "it is a folder"},
      {dir.filePath("x.dxf"), "it is a folder"},           {dir.filePath("x.lsf"), "it is a folder"},
  };
  for (const char* folder : {"models", "folder.stl", "x.ifc", "x.step", "x.dxf", "x.lsf"})
    QDir(dir.path()).mkdir(folder);
  for (bool dropped : {false, true}) {
    for (const Case& c : cases) {
      ModalCloser closer;
      if (dropped) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(c.path)});
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(window.get())->event(&drop);
      } else {
        window->openFile(c.path);
      }
      EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 10000));
      QCoreApplication::processEvents();
      const QStringList shown = closer.texts();
      ASSERT_EQ(shown.size(), 1) << c.path.toStdString() << (dropped ? " dropped" : "");
      EXPECT_TRUE(shown.first().startsWith("Error: ")) << shown.first().toStdString();
      EXPECT_TRUE(shown.first().contains(c.expected)) << shown.first().toStdString();
      EXPECT_TRUE(shown.first().contains(QFileInfo(c.path).fileName())) << shown.first().toStdString();
    }
  }
  EXPECT_EQ(tabCount(), 0);
  EXPECT_EQ(databaseCount(), 0u);
}

} // namespace

namespace {

// A cut file opens with what it held, and one message says what was read and what is
// missing; a whole file opens without a word.
TEST_F(MainWindowTest, CutFilesOpenWithAMessageOfWhatIsMissing)
{
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  const QString quad = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";
  struct Case
  {
    QString path;
    const char* expected;
  };
  const Case cases[] = {
      {QStringLiteral(HFN_SOURCE_DIR "/sdk/lumiste/tests/data/short.pts"),
       "PTS: a header gives 4 points, its block holds 2: 2 points read, 2 missing"},
      {writeFile("cut.obj", (quad + "usem").toUtf8()), "OBJ: the file ends inside a statement at line 6 (\"usem\"); 1 "
                                                       "face in 1 group read, the rest of the file is missing"},
      {writeFile("whole.obj", quad.toUtf8()), nullptr},
  };
  int tabs = 0;
  // An IFC file cut inside a record: the record is named once, by its number.
  QFile sample(QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Basic_geometric_shape--Extruded_solid.ifc"));
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  const QByteArray whole = sample.readAll();
  const QString cutIfc = writeFile("cut.ifc", whole.left(whole.size() * 80 / 100));
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  // Said to be cut short before the import, then what the import could not read.
  const QStringList cutShown = openAndWait({cutIfc});
  ASSERT_EQ(cutShown.size(), 2) << cutShown.join('|').toStdString();
  EXPECT_TRUE(cutShown.first().contains("is cut short")) << cutShown.first().toStdString();
  const QRegularExpression record(QStringLiteral("#(\\d+): line \\d+"));
  const QRegularExpressionMatch named = record.match(cutShown.last());
  ASSERT_TRUE(named.hasMatch()) << cutShown.last().toStdString();
  const QRegularExpression sameRecord(QLatin1Char('#') + named.captured(1) + QStringLiteral("(?!\\d)"));
  EXPECT_EQ(cutShown.last().count(sameRecord), 1) << cutShown.last().toStdString();
  EXPECT_FALSE(cutShown.last().contains(QLatin1String("#0"))) << cutShown.last().toStdString();
  EXPECT_TRUE(cutShown.first().contains(QLatin1Char('#') + named.captured(1))) << cutShown.join('|').toStdString();
  tabs = tabCount();
  for (const Case& c : cases) {
    const QStringList shown = openAndWait({c.path});
    EXPECT_EQ(tabCount(), ++tabs) << c.path.toStdString();
    if (!c.expected) {
      EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
      continue;
    }
    ASSERT_EQ(shown.size(), 1) << c.path.toStdString();
    EXPECT_TRUE(shown.first().startsWith(QString("The file \"%1\" was opened with what could be read.").arg(c.path)))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().endsWith(c.expected)) << shown.first().toStdString();
  }
}

// A file read whole whose import only notes how it drew some items (another way than asked)
// says it was read whole, with the notes, not that it was opened with what could be read.
TEST_F(MainWindowTest, AFileReadWholeSaysSoWithTheImportsNotes)
{
  HFN_SKIP_WITHOUT_CORPUS();
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  const QString file = QString::fromStdString((hfn_test::corpusFolder() / "ifc/real3/ac21_testwall.ifc").string());
  const QStringList shown = openAndWait({file});
  ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
  EXPECT_TRUE(shown.first().startsWith(QString("The file \"%1\" was read whole.").arg(file)))
      << shown.first().toStdString();
  EXPECT_TRUE(shown.first().contains("drawn another way")) << shown.first().toStdString();
  EXPECT_EQ(tabCount(), 1);
}

} // namespace

#include "view/HxSkUIProgressDialog.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// A long load shows the progress dialog while the worker runs and goes with it; Cancel
// ends the load with nothing opened and nothing said, and the next queued file opens.
TEST_F(MainWindowTest, LongLoadsShowProgressAndCancelFromIt)
{
  const QString big = xyzFile("big.xyz", 4000000);
  QElapsedTimer clock;
  clock.start();
  window->openFile(big);
  window->openFile(kSample);
  ASSERT_NE(window->loadProgress(), nullptr);
  EXPECT_FALSE(window->loadProgress()->isVisible()); // short loads never show it
  ASSERT_TRUE(QTest::qWaitFor([this] { return window->loadProgress() && window->loadProgress()->isVisible(); }, 10000));
  // Qt's coarse timers may fire up to 5 % early.
  EXPECT_GE(clock.elapsed(), HfnViewerMainWindow::kLoadProgressDelayMs * 95 / 100);
  EXPECT_EQ(window->loadProgress()->textLabel()->text(), "Loading big.xyz...");
  EXPECT_TRUE(window->isLoading()) << "the load ended before its progress showed";

  ModalCloser closer;
  window->loadProgress()->cancelButton()->click();
  // Generous: a sanitized build on a busy machine stops the big read late.
  EXPECT_TRUE(QTest::qWaitFor([this] { return window->fileTabs()->count() == 1 && !window->isLoading(); }, 60000));
  QCoreApplication::processEvents();
  EXPECT_TRUE(closer.texts().isEmpty()) << closer.texts().join('|').toStdString();
  ASSERT_EQ(tabCount(), 1);
  EXPECT_EQ(window->fileTabs()->tabText(0), "sample.stl");
  EXPECT_EQ(databaseCount(), 1u);
  EXPECT_EQ(window->loadProgress(), nullptr);
}

TEST_F(MainWindowTest, RevisionStorageOpensWithItsLayoutsAndFollowsBranchSwitches)
{
  const QString path = dir.filePath("drawing.ksf");
  WfSampleStorage sample(toHxString(path));
  EXPECT_TRUE(openAndWait({path}).isEmpty());
  ASSERT_EQ(tabCount(), 1);
  EXPECT_EQ(window->fileTabs()->tabText(0), "drawing.ksf");
  auto* devices = qobject_cast<QTabWidget*>(window->fileTabs()->widget(0));
  ASSERT_NE(devices, nullptr);
  QStringList names;
  for (int i = 0; i < devices->count(); ++i)
    names << devices->tabText(i);
  EXPECT_EQ(names, QStringList({"Model", "Layout1", "Layout2"}));
  HxqRevTab* tab = window->revisionTab();
  EXPECT_TRUE(tab->isEnabled());
  EXPECT_FALSE(tab->isHidden());

  // Choosing the other branch refreshes the same database: no new tab, no new database.
  const std::size_t databases = databaseCount();
  {
    ModalCloser closer;
    tab->findChild<QComboBox*>()->setCurrentIndex(2);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 10000));
    EXPECT_TRUE(closer.texts().isEmpty());
  }
  EXPECT_TRUE(tab->isEnabled());
  EXPECT_EQ(tabCount(), 1);
  EXPECT_EQ(databaseCount(), databases);
  EXPECT_EQ(window->viewer()->currentBranchName(), HxString(L"feature"));

  // A damaged storage is refused and the open one stays.
  const QString bad = writeFile("bad.ksf", "HFNKSF\r\n broken");
  const QStringList texts = openAndWait({bad});
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].contains("damaged")) << texts[0].toStdString();
  EXPECT_EQ(tabCount(), 1);
  EXPECT_EQ(window->viewer()->storage()->path(), toHxString(path));
}

// A paper layout's views, seen in the view page: the sheet's own view is outlined, the active
// viewport names the sheet as its sibling owner and the other viewport as its viewport owner.
TEST_F(MainWindowTest, APaperLayoutsViewPagesShowTheirOwnersAndSaveTheirClipsWithACamera)
{
  const QString path = dir.filePath("sheets.ksf");
  HxWfStorage::create(toHxString(path))
      ->commit(WfSampleStorage::sheets(), WfSampleStorage::annotation(L"ann", L"sheet", 1), L"master");
  EXPECT_TRUE(openAndWait({path}).isEmpty());
  const HxSkDatabaseId database = window->viewer()->activeDatabase();
  HxSkSmartPtr<HxSkGsDevice> sheet = database.openObject()->getGsDevices()[1].openObject();
  ASSERT_EQ(toQString(sheet->getName()), QStringLiteral("Layout1"));
  const std::vector<HxSkGsViewId> views = sheet->getViews();
  ASSERT_EQ(views.size(), 3u);
  std::uint32_t color = 0;
  int width = 0;
  views[0].openObject()->getBorderProperties(color, width);
  EXPECT_EQ(color, sheet->getLogicalPalette()[7]);
  EXPECT_EQ(width, 2);
  views[2].openObject(HxSk::kForWrite)->setNeedSaveInFile(false);

  HxSkUILumisteObjectProperties* panel = window->sceneProperties();
  ASSERT_NE(panel->getActiveView(), nullptr);
  const auto editor = [panel](const QString& label) -> QWidget* {
    for (QTreeWidgetItemIterator it(panel->tree()); *it; ++it)
      if ((*it)->text(0) == label)
        return panel->tree()->itemWidget(*it, 1);
    return nullptr;
  };
  struct Case
  {
    std::size_t view;
    const char* sibling;
    const char* viewport;
    bool saved;
  };
  const Case cases[] = {{0, "", "", true}, {1, "Layout1", "", true}, {2, "", "Layout1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    panel->setHxSkObject(views[c.view], kBrowserView);
    auto* sibling = qobject_cast<QLineEdit*>(editor("Owner (sibling):"));
    auto* viewport = qobject_cast<QLineEdit*>(editor("Owner (viewport object): "));
    auto* saved = qobject_cast<QCheckBox*>(editor("Need save in file:"));
    ASSERT_TRUE(sibling && viewport && saved);
    EXPECT_EQ(sibling->text(), QLatin1String(c.sibling));
    EXPECT_EQ(viewport->text(), QLatin1String(c.viewport));
    EXPECT_TRUE(sibling->isReadOnly() && viewport->isReadOnly());
    EXPECT_EQ(saved->isChecked(), c.saved);
  }

  // A camera saved from a view takes its two clips; the view widget keeps it in its main model.
  panel->getActiveView()->setupDevice();
  views[0].openObject(HxSk::kForWrite)->setFrontClip(true, 2.5);
  views[0].openObject(HxSk::kForWrite)->setBackClip(false, -7.0);
  panel->setHxSkObject(views[0], kBrowserView);
  auto* save = qobject_cast<QPushButton*>(editor("Save as camera:"));
  ASSERT_NE(save, nullptr);
  save->click();
  const HxSkModelId main = panel->getActiveView()->mainModelId();
  const std::vector<HxSkEntityId> entities = main.openObject()->getEntities();
  ASSERT_FALSE(entities.empty());
  ASSERT_EQ(entities.back().getType(), kHxSkCamera);
  const auto camera = entities.back().openObjectAsCamera();
  bool on = false;
  double distance = 0.0;
  camera->getFrontClip(on, distance);
  EXPECT_TRUE(on);
  EXPECT_EQ(distance, 2.5);
  camera->getBackClip(on, distance);
  EXPECT_FALSE(on);
  EXPECT_EQ(distance, -7.0);
}

} // namespace

// A sub-entity chosen in the scene explorer shows the entity page's rows for what it keeps
// itself.
TEST_F(MainWindowTest, ASubEntityChosenInTheExplorerShowsTheEntityPage)
{
  const QString lsf = dir.filePath(QStringLiteral("grouped.lsf"));
  HxSkGeometryDataId frame;
  {
    HxSkDatabaseId built = hxSkGetFactory().createDatabase();
    auto db = built.openObject(HxSk::kForWrite);
    const HxSkLayerId walls = db->createLayer(L"walls");
    auto wall =
        db->createModel(L"Model").openObject(HxSk::kForWrite)->appendEntity(L"wall").openObject(HxSk::kForWrite);
    wall->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {3, 0, 1, 2});
    frame = wall->appendSubEntity({wall->appendShell({{2, 0, 0}, {3, 0, 0}, {3, 1, 0}}, {3, 0, 1, 2}),
                                   wall->appendPolyline({{2, 0, 0}, {3, 1, 0}})});
    auto group = frame.openAsSubEntity(HxSk::kForWrite);
    group->setName(L"Frame");
    group->setLayer(walls);
    group->setLineWeight(HxSkLineWeightDef(std::uint8_t(4)));
    group.release();
    wall.release();
    db->writeFile(toHxString(lsf));
    db.release();
    hxSkGetFactory().removeDatabase(built);
  }
  ASSERT_TRUE(openAndWait({lsf}).isEmpty());
  auto* scene = qobject_cast<HxSkUILumisteObjectExplorer*>(window->findChild<HxSkUIPalettePanel*>()->explorer());
  ASSERT_NE(scene, nullptr);
  QTreeWidgetItem* item = scene->rootItem();
  for (const char* text : {"Models", "Model<Model>", "Entity<wall>", "SubEntity<Frame>"}) {
    QTreeWidgetItem* parent = item;
    item = nullptr;
    for (int i = 0; parent && i < parent->childCount(); ++i)
      if (parent->child(i)->text(0) == QLatin1String(text))
        item = parent->child(i);
    ASSERT_NE(item, nullptr) << text;
    item->setExpanded(true);
  }
  HxSkUILumisteObjectProperties* panel = window->sceneProperties();
  QSignalSpy nativeOff(panel, &HxSkUILumisteObjectProperties::enableObjectNativePropertiesSg);
  scene->setCurrentItem(item);
  ASSERT_EQ(panel->currentKind(), kBrowserGeometry);
  EXPECT_TRUE(panel->lastError().isEmpty()) << panel->lastError().toStdString();
  ASSERT_EQ(nativeOff.count(), 1) << "a sub-entity carries no source handle";
  EXPECT_FALSE(nativeOff[0][0].toBool());

  QStringList tops;
  for (int i = 0; i < panel->tree()->topLevelItemCount(); ++i)
    tops << panel->tree()->topLevelItem(i)->text(0);
  EXPECT_EQ(tops, (QStringList{"Color", "Lineweight", "Linetype:", "Transparency", "Layer",
                               "TextStyle:", "Material:", "Visual style:", "Visibility", "Modeling matrix",
                               "Target display mode:", "Linetype scale", "Auto regen:", "Selectability:", "Misc",
                               "Shell normals visibility", "Shell sharp edges visibility"}));
  // A row's editor, alone or beside its buttons.
  const auto row = [panel](const QString& label, auto* kind) -> decltype(kind) {
    using Editor = std::remove_pointer_t<decltype(kind)>;
    for (QTreeWidgetItemIterator it(panel->tree()); *it; ++it)
      if (QWidget* widget = (*it)->text(0) == label ? panel->tree()->itemWidget(*it, 1) : nullptr)
        return qobject_cast<Editor*>(widget) ? qobject_cast<Editor*>(widget) : widget->findChild<Editor*>();
    return nullptr;
  };
  auto* layer = row("Layer", static_cast<QComboBox*>(nullptr));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->currentText(), "walls");
  auto* geometries = row("Num of geometries:", static_cast<QLineEdit*>(nullptr));
  ASSERT_NE(geometries, nullptr);
  EXPECT_EQ(geometries->text(), "2");

  auto* lineweight = row("Lineweight", static_cast<QLineEdit*>(nullptr));
  ASSERT_NE(lineweight, nullptr);
  EXPECT_EQ(lineweight->text(), "4");
}

TEST_F(MainWindowTest, PropertiesPanelFollowsTheCurrentView)
{
  auto* panel = window->findChild<HxSkUILumisteObjectProperties*>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getActiveView(), nullptr);
  EXPECT_TRUE(openAndWait({kSample}).isEmpty());
  EXPECT_EQ(panel->getActiveView(), window->currentView());
  window->closeFileTab(0);
  EXPECT_EQ(panel->getActiveView(), nullptr);
}

namespace {

// The text of the panel's "Filename:" row, or an empty string.
QString filenameRow(const HxSkUILumisteObjectProperties& panel)
{
  for (QTreeWidgetItemIterator it(panel.tree()); *it; ++it)
    if ((*it)->text(0) == QLatin1String("Filename:"))
      if (QWidget* editor = panel.tree()->itemWidget(*it, 1))
        if (auto* line =
                qobject_cast<QLineEdit*>(editor) ? qobject_cast<QLineEdit*>(editor) : editor->findChild<QLineEdit*>())
          return line->text();
  return QString();
}

} // namespace

TEST_F(MainWindowTest, SaveAsIsOfferedOnlyWithADocument)
{
  QAction* saveAs = window->findChild<QAction*>(QStringLiteral("SaveAsAction"));
  ASSERT_NE(saveAs, nullptr);
  EXPECT_FALSE(saveAs->isEnabled());
  ASSERT_TRUE(openAndWait({kSample}).isEmpty());
  EXPECT_TRUE(saveAs->isEnabled());
  window->closeFileTab(0);
  EXPECT_FALSE(saveAs->isEnabled());
}

// The IFC import dialog offers "Don't show this dialog again": ticked and accepted, the next
// IFC opens without it.
TEST_F(MainWindowTest, TheIfcImportDialogCanBeToldNotToShowAgain)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", false);
  const QString ifc = QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Basic_geometric_shape--Extruded_solid.ifc");
  int shown = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<HxSkUIImportParameters*>(QApplication::activeModalWidget());
    if (!dialog)
      return;
    ++shown;
    EXPECT_TRUE(dialog->dontShowCheckBox()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->dontShowCheckBox()->text(), QStringLiteral("Don't show this dialog again"));
    dialog->dontShowCheckBox()->setChecked(true);
    dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
  });
  ticker.start(20);
  window->openFile(ifc);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 10000));
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(ViewerSettings().value("settings/import_params/ifc/dontshow").toBool());
  window->openFile(ifc);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 10000));
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, 1) << "the second open asked again";
  EXPECT_EQ(tabCount(), 2);
}

// A real model opened through the IFC dialog as it comes up (its defaults tick "Use Scene
// Graph") is drawn through the scene graph, and shows what its display lists show, whole and
// in near views, parallel and in perspective, whose camera volume leaves parts of it out.
// (Named for the views drawn under X, where it runs.)
class ViewWidgetInTheWindowTest : public MainWindowTest
{
protected:
  // IFC files open through their dialog, accepted with its defaults as it comes up.
  void acceptIfcDialogs()
  {
    ViewerSettings().setValue("settings/import_params/ifc/dontshow", false);
    QObject::connect(&m_dialogs, &QTimer::timeout, [] {
      if (auto* dialog = qobject_cast<HxSkUIImportParameters*>(QApplication::activeModalWidget()))
        dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    m_dialogs.start(20);
  }

  // A window of its own opens the file and draws it whole (a model opens shaded); where the
  // view has GL, it is then put in wireframe (Ctrl+1) and drawn whole again. Null where it
  // did not open or draw.
  HxSkUIBaseView* openInWireframe(const QString& path)
  {
    createWindow();
    window->resize(1000, 700);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
      return nullptr;
    window->openFile(path);
    if (!QTest::qWaitFor([this] { return !window->isLoading(); }, 30000))
      return nullptr;
    HxSkUIBaseView* view = window->currentView();
    if (!view || !QTest::qWaitFor([view] { return view->hasDrawn(); }, 30000))
      return nullptr;
    if (!view->context() || !view->context()->isValid())
      return view;
    window->findChild<QAction*>(QStringLiteral("RenderMode1"))->trigger();
    QTest::qWait(100);
    return QTest::qWaitFor([view] { return !view->hasMoreToDraw(); }, 30000) ? view : nullptr;
  }
  // Ctrl+5: the first step of the shaded drawing is painted, the rest is being built.
  bool shade(HxSkUIBaseView* view)
  {
    window->findChild<QAction*>(QStringLiteral("RenderMode4"))->trigger();
    return QTest::qWaitFor([view] { return view->hasMoreToDraw(); }, 10000);
  }

  QTimer m_dialogs;
};

// While a large model's shaded drawing is being built after Ctrl+5 from wireframe, closing
// its tab or quitting, asked through the event loop a moment later as a click is, does not
// wait for the drawing: it is built a step at a time between the window's events, and what
// is left of it is never built. After its first step the whole drawing was built in one
// paint, which the click waited for (2.7 s here, 10 to 14 s on a 250 MB model). Nor does it
// wait for a union of display lists the scene graph's worker is joining: that is given up
// half-way (it took the click up to a second on this model under load).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitized build runs the step in progress and the teardown two to three times slower
// than the release build, whose bound this is.
constexpr qint64 kCloseBoundMs = 3000;
#else
constexpr qint64 kCloseBoundMs = 1000;
#endif

TEST_F(ViewWidgetInTheWindowTest, ClosingOrQuittingWhileALargeModelIsShadedDoesNotWaitForTheDrawing)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "no X display with OpenGL";
  // Through the IFC dialog's defaults, as a user opens it: drawn through the scene graph.
  acceptIfcDialogs();
  // 6,000 cylinders of 20 m.
  const QString path = writeFile("cylinders.ifc", ifcOfProducts(6000, "#51=IFCCIRCLEPROFILEDEF(.AREA.,$,#13,20.);\n"));
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "tab closed");
    // It opens shaded: drawn whole, then in wireframe, drawn whole again.
    HxSkUIBaseView* view = openInWireframe(path);
    ASSERT_NE(view, nullptr);
    if (!view->context() || !view->context()->isValid())
      GTEST_SKIP() << "no GL context";
    ASSERT_TRUE(shade(view));
    // A user's click a moment later: what it waits for is counted from then.
    constexpr int kClickAfter = 200;
    QElapsedTimer clock;
    clock.start();
    qint64 taken = -1;
    QTimer::singleShot(kClickAfter, window.get(), [&] {
      RecordProperty(quit ? "quitWaitMs" : "tabWaitMs", int(clock.elapsed() - kClickAfter));
      if (quit) {
        window->close();
        window.reset();
      } else {
        window->closeFileTab(0);
      }
      taken = clock.elapsed() - kClickAfter;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken >= 0; }, 60000));
    RecordProperty(quit ? "quitMs" : "tabCloseMs", int(taken));
    EXPECT_LT(taken, kCloseBoundMs) << "ms";
    if (window) {
      EXPECT_EQ(tabCount(), 0);
    }
  }
}

// Once the steps of a large model's shaded drawing are built, the frame that draws the whole
// model is drawn a slice at a time between the window's events too, shown once whole: from
// Ctrl+5 until the model shows shaded the window never keeps an event waiting for long, and a
// close or a quit asked for while the frame is drawn does not wait for it. That frame was one
// piece of work, which a click waited for (a second and more on a large model).
TEST_F(ViewWidgetInTheWindowTest, ClosingOrQuittingAsTheWholeShadedModelIsDrawnDoesNotWaitForItsFrame)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "no X display with OpenGL";
  acceptIfcDialogs();
  const QString path = writeFile("cylinders.ifc", ifcOfProducts(6000, "#51=IFCCIRCLEPROFILEDEF(.AREA.,$,#13,20.);\n"));
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "tab closed");
    HxSkUIBaseView* view = openInWireframe(path);
    ASSERT_NE(view, nullptr);
    if (!view->context() || !view->context()->isValid())
      GTEST_SKIP() << "no GL context";
    // A beat of the event loop each millisecond: the longest gap between two is what an event
    // could have waited for.
    QElapsedTimer sinceBeat;
    qint64 longestGap = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceBeat.restart()); });
    sinceBeat.start();
    beat.start(1);
    ASSERT_TRUE(shade(view));
    // Drawn whole, shaded: the gaps of the whole way there.
    ASSERT_TRUE(QTest::qWaitFor([view] { return !view->hasMoreToDraw(); }, 60000));
    beat.stop();
    RecordProperty(quit ? "longestGapBeforeQuitMs" : "longestGapBeforeCloseMs", int(longestGap));
    EXPECT_LT(longestGap, kCloseBoundMs) << "ms";

    // In wireframe again, then shaded once more, to be closed as the frame is drawn.
    window->findChild<QAction*>(QStringLiteral("RenderMode1"))->trigger();
    QTest::qWait(100);
    ASSERT_TRUE(QTest::qWaitFor([view] { return !view->hasMoreToDraw(); }, 30000));
    ASSERT_TRUE(shade(view));
    // Once the steps are all built, with the frame yet to be shown (its drawing is what is
    // left), a click comes: what it waits for is counted from then.
    const HxSkGsDeviceId device = view->deviceId();
    QElapsedTimer clock;
    qint64 taken = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (clock.isValid() || device.openObject()->hasMoreToDraw() || !view->hasMoreToDraw())
        return;
      watch.stop();
      clock.start();
      QTimer::singleShot(0, window.get(), [&] {
        if (quit) {
          window->close();
          window.reset();
        } else {
          window->closeFileTab(0);
        }
        taken = clock.elapsed();
      });
    });
    watch.start(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken >= 0 || (!clock.isValid() && !view->hasMoreToDraw()); }, 60000));
    ASSERT_GE(taken, 0) << "the frame was shown before the steps were seen built";
    RecordProperty(quit ? "quitInFrameMs" : "tabCloseInFrameMs", int(taken));
    EXPECT_LT(taken, kCloseBoundMs) << "ms";
    if (window) {
      EXPECT_EQ(tabCount(), 0);
    }
  }
}

TEST_F(ViewWidgetInTheWindowTest, ARealIfcOpenedThroughItsDialogsDefaultsIsDrawnThroughTheSceneGraph)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "no X display with OpenGL";
  acceptIfcDialogs();
  window->openFile(QStringLiteral(HFN_SAMPLES_DIR "/ifc2x3/xbim_4walls1floorSite.ifc"));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 20000));
  m_dialogs.stop();
  HxSkUIBaseView* view = window->currentView();
  ASSERT_NE(view, nullptr);
  window->resize(800, 600);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_TRUE(QTest::qWaitFor([view] { return view->hasDrawn(); }, 10000));
  if (!view->context() || !view->context()->isValid())
    GTEST_SKIP() << "no GL context";
  HxSkUIGeneralOptions general = view->generalOptions();
  ASSERT_TRUE(general.m_useSceneGraph);
  bool sceneGraph = false;
  view->deviceId().openObject()->getOption(HxSkGsDevice::UseSceneGraph, sceneGraph);
  EXPECT_TRUE(sceneGraph);

  // The figures drawn over the frame would count as the model.
  general.m_enableWcs = general.m_enableFps = general.m_enableViewCube = false;
  auto frame = [view](const HxSkUIGeneralOptions& options) {
    view->setGeneralOptions(options);
    view->updateGL();
    QCoreApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  // The whole building, then near views in which the camera's volume leaves part of it out.
  struct Case
  {
    const char* what;
    HxSkGsView::RenderMode mode;
    HxSkGsView::Projection projection;
    double zoom, shift; // shift: of the camera to the right, in fields
  };
  const Case cases[] = {
      {"wireframe", HxSkGsView::kWireframe, HxSkGsView::kParallel, 1.0, 0.0},
      {"shaded", HxSkGsView::kGouraudShaded, HxSkGsView::kParallel, 1.0, 0.0},
      {"shaded near a corner", HxSkGsView::kGouraudShaded, HxSkGsView::kParallel, 3.0, 0.3},
      {"shaded in perspective near a corner", HxSkGsView::kGouraudShaded, HxSkGsView::kPerspective, 2.0, 0.25},
  };
  HxSkSmartPtr<HxSkGsView> camera = view->getActiveSkViewPtr();
  const HxGePoint3d position = camera->position(), target = camera->target();
  const HxGeVector3d up = camera->upVector();
  const double width = camera->fieldWidth(), height = camera->fieldHeight();
  for (const Case& c : cases) {
    camera->setView(position, target, up, width, height, c.projection);
    camera->zoom(c.zoom);
    camera->dolly(HxGeVector3d(c.shift * width, 0.0, 0.0));
    camera->setRenderMode(c.mode);
    general.m_useSceneGraph = true;
    const QImage throughSceneGraph = frame(general);
    general.m_useSceneGraph = false;
    const QImage throughLists = frame(general);
    ASSERT_EQ(throughSceneGraph.size(), throughLists.size());
    const QRgb background = throughLists.pixel(1, 1);
    int model = 0, differing = 0;
    for (int y = 0; y < throughLists.height(); ++y)
      for (int x = 0; x < throughLists.width(); ++x) {
        model += throughLists.pixel(x, y) != background;
        differing += throughSceneGraph.pixel(x, y) != throughLists.pixel(x, y);
      }
    ASSERT_GT(model, throughLists.width() * throughLists.height() / 50) << "the building is drawn: " << c.what;
    EXPECT_LT(differing, model / 50) << "the scene graph draws what the lists draw: " << c.what;
  }
}

// An IFC file that cannot be imported is refused before its import dialog asks for settings.
TEST_F(MainWindowTest, AnIfcThatIsMissingOrNotIfcIsRefusedBeforeItsDialog)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", false);
  const struct
  {
    QString path;
    const char* reason;
  } cases[] = {
      {dir.filePath(QStringLiteral("missing.ifc")), "the file does not exist"},
      {writeFile("notes.ifc", "These are my notes, not a model.\n"), "it is not an IFC file"},
      {writeFile("commented.ifc", "/* ISO-10303-21; */ DATA;\n"), "it is not an IFC file"},
      {writeFile("empty.ifc", ""), "the file is empty"},
      {writeFile("blank.ifc", "\r\n  \n"), "the file is empty"},
  };
  for (const auto& c : cases) {
    const QStringList shown = openAndWait({c.path});
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString() << " (a dialog came first)";
    EXPECT_TRUE(shown.first().startsWith("Error: Can't load the file")) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QFileInfo(c.path).fileName())) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(c.reason)) << shown.first().toStdString();
  }
  EXPECT_EQ(tabCount(), 0);
  // A real IFC file still gets its dialog.
  const QStringList shown =
      openAndWait({QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Basic_geometric_shape--Extruded_solid.ifc")});
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_FALSE(shown.first().startsWith("Error")) << shown.first().toStdString();
  EXPECT_EQ(tabCount(), 1);
}

// An IFC cut short is said to be so before its dialog asks for settings, and what can be read
// of it is opened, as a file that is whole but for a bad record is.
TEST_F(MainWindowTest, AnIfcCutShortIsSaidSoBeforeItsDialogAndOpensWithWhatCanBeRead)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", false);
  QFile whole(QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Basic_geometric_shape--Extruded_solid.ifc"));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  QByteArray text = whole.readAll();
  const int end = text.lastIndexOf("ENDSEC;");
  ASSERT_GT(end, 0);
  text.truncate(end - 4);
  const QString cut = writeFile("cut.ifc", text);
  const QStringList shown = openAndWait({cut});
  ASSERT_GE(shown.size(), 2) << shown.join('|').toStdString();
  EXPECT_TRUE(shown.first().contains("cut.ifc\" is cut short: it ends inside record #")) << shown.first().toStdString();
  EXPECT_TRUE(shown.first().contains("What is read before the cut is imported.")) << shown.first().toStdString();
  EXPECT_FALSE(shown[1].startsWith("Error")) << "the dialog did not follow: " << shown[1].toStdString();
  EXPECT_EQ(tabCount(), 1);
}

TEST_F(MainWindowTest, PropertiesPanelShowsTheFileOfTheCurrentTab)
{
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  const QString quad = QStringLiteral("o Quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
  const QStringList files = {writeFile("a.obj", quad.toUtf8()), kSample, writeFile("c.obj", quad.toUtf8())};
  ASSERT_TRUE(openAndWait(files).isEmpty());
  ASSERT_EQ(tabCount(), 3);
  HxSkUILumisteObjectProperties* panel = window->sceneProperties();
  for (int tab : {2, 0, 1, 2}) {
    window->fileTabs()->setCurrentIndex(tab);
    // A view learns its file when it is first set up (its first paint); the page follows.
    window->currentView()->setupDevice();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->getActiveView(), window->currentView()) << tab;
    EXPECT_EQ(filenameRow(*panel).toStdString(), files[tab].toStdString()) << tab;
  }
}

// An entity chosen in one file's tree is not kept by that file's view once another tab's tree
// takes the palette, and coming back to the file builds its tree afresh over that view.
TEST_F(MainWindowTest, AChoiceInATreeLeavesItsViewWhenTheTabChanges)
{
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  const QString quad = QStringLiteral("o Quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
  ASSERT_TRUE(openAndWait({writeFile("a.obj", quad.toUtf8()), writeFile("b.obj", quad.toUtf8())}).isEmpty());
  ASSERT_EQ(tabCount(), 2);
  auto* palette = window->findChild<HxSkUIPalettePanel*>();
  ASSERT_NE(palette, nullptr);
  HxSkUIBaseView* second = window->currentView();
  ASSERT_NE(second, nullptr);
  second->setupDevice();
  HxSkUIBaseObjectExplorer* tree = palette->explorer();
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(tree->rootItem(), nullptr);
  // Down the first child of each level below "Models" to the first entity.
  QTreeWidgetItem* item = nullptr;
  for (int i = 0; i < tree->rootItem()->childCount(); ++i)
    if (tree->rootItem()->child(i)->text(0) == "Models")
      item = tree->rootItem()->child(i);
  ASSERT_NE(item, nullptr);
  while (item && HxSkUIBaseObjectExplorer::itemData(item)->m_type != kBrowserEntity) {
    item->setExpanded(true);
    item = item->childCount() ? item->child(0) : nullptr;
  }
  ASSERT_NE(item, nullptr);
  tree->setCurrentItem(item);
  ASSERT_EQ(second->explorerSelection(), QList<QTreeWidgetItem*>{item});
  const QString chosen = item->text(0);

  window->fileTabs()->setCurrentIndex(0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(second->explorerSelection().isEmpty()) << "the view keeps no item of a tree that went";
  window->fileTabs()->setCurrentIndex(1);
  QCoreApplication::processEvents();
  ASSERT_NE(palette->explorer(), nullptr);
  EXPECT_NE(palette->explorer()->rootItem(), nullptr);
  EXPECT_EQ(palette->explorer()->getActiveView(), second);
  // The tree built anew takes its current item back: the view holds that item of the new tree.
  QTreeWidgetItem* back = palette->explorer()->currentItem();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->text(0), chosen);
  EXPECT_EQ(second->explorerSelection(), QList<QTreeWidgetItem*>{back});
}

namespace {

// An axis-aligned cube as an OBJ object; vertex numbers continue after `base`.
QByteArray objCube(const char* name, double x0, double size, int base)
{
  QByteArray text = QByteArray("o ") + name + "\n";
  for (int i = 0; i < 8; ++i)
    text += "v " + QByteArray::number(x0 + ((i & 1) ? size : 0)) + " " + QByteArray::number((i & 2) ? size : 0) + " " +
            QByteArray::number((i & 4) ? size : 0) + "\n";
  const int faces[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
  for (const auto& face : faces)
    text += "f " + QByteArray::number(base + face[0]) + " " + QByteArray::number(base + face[1]) + " " +
            QByteArray::number(base + face[2]) + " " + QByteArray::number(base + face[3]) + "\n";
  return text;
}

// Runs the collide tool as a user does: the entity chosen as side A, Enter, side A moved by
// the step, Enter for the results. False when the tool did not start.
bool collideMoved(HfnViewerMainWindow& window, HxSkUIBaseView* view, const HxSkEntityId& entity,
                  const HxGeVector3d& step)
{
  window.collideAction()->setChecked(true);
  auto* tool = dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get());
  if (!tool)
    return false;
  HxSkSelectionSetPtr sideA(std::make_shared<HxSkSelectionSet>());
  sideA->append(entity, {{entity}, {}, {}});
  tool->merge(sideA);
  QTest::keyClick(view, Qt::Key_Return);
  tool->moveSideA(step);
  QTest::keyClick(view, Qt::Key_Return);
  return true;
}

HxSkEntityId entityNamed(const HxSkModelId& model, const std::wstring& name)
{
  for (const HxSkEntityId& entity : model.openObject()->getEntities())
    if (entity.openObject()->getName().c_str() == name)
      return entity;
  return HxSkEntityId();
}

} // namespace

namespace {

// What a row of the properties panel shows: a line edit's text, a box's current entry, a
// check box's state, a colour box's or swatch's red, green and blue; "(none)" for a row not
// there.
QString shownIn(const QTreeWidget* tree, const QString& label)
{
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
    if ((*it)->text(0) != label)
      continue;
    QWidget* widget = tree->itemWidget(*it, 1);
    if (auto* color = qobject_cast<HxSkUIColorComboBox*>(widget)) {
      const HxSkRGBColor c = color->currentColor().getColor();
      return QStringLiteral("%1 %2 %3").arg(c.red).arg(c.green).arg(c.blue);
    }
    if (auto* box = qobject_cast<QComboBox*>(widget))
      return box->currentText();
    if (auto* check = qobject_cast<QCheckBox*>(widget))
      return check->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto* swatch = qobject_cast<QPushButton*>(widget)) {
      const QColor c(swatch->styleSheet().section(QLatin1Char(' '), -1));
      return QStringLiteral("%1 %2 %3").arg(c.red()).arg(c.green()).arg(c.blue());
    }
    if (auto* edit = widget ? (qobject_cast<QLineEdit*>(widget) ? qobject_cast<QLineEdit*>(widget)
                                                                : widget->findChild<QLineEdit*>())
                            : nullptr)
      return edit->text();
    return QString();
  }
  return QStringLiteral("(none)");
}

// The rows under a row, by label.
QStringList childLabels(const QTreeWidget* tree, const QString& label)
{
  QStringList labels;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
    if ((*it)->text(0) == label) {
      for (int i = 0; i < (*it)->childCount(); ++i)
        labels << (*it)->child(i)->text(0);
      break;
    }
  return labels;
}

} // namespace

// A pick of a face, an edge or a vertex shows, in the properties panel, what that one part
// of the shell or point cloud sets for itself, as the scene stream keeps it.
TEST_F(MainWindowTest, APickedFaceEdgeOrVertexShowsWhatItSetsForItself)
{
  const QString path = dir.filePath("parts.lsf");
  {
    HxSkDatabaseId database = hxSkGetFactory().createDatabase();
    auto db = database.openObject(HxSk::kForWrite);
    const HxSkLayerId glass = db->createLayer(L"Glass");
    const HxSkMaterialId steel = db->createMaterial(L"Steel");
    const HxSkLinetypeId fence = db->createLinetype(L"Fence");
    auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
    auto entity = model->appendEntity(L"pane").openObject(HxSk::kForWrite);
    const HxSkGeometryDataId shellId =
        entity->appendShell({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {3, 0, 1, 2, 3, 1, 3, 2});
    auto shell = shellId.openAsShell(HxSk::kForWrite);
    shell->setFaceColors({HxSkColorDef(), HxSkColorDef(HxSkRGBColor{200, 10, 20})});
    shell->setFaceLayers({HxSkLayerId(), glass});
    shell->setFaceMaterials({HxSkMaterialId(), steel});
    shell->setFaceTransparencies({-1.0, 0.25});
    shell->setFaceVisibilities({0, 2});
    shell->setFaceFillOrigins({{0, 0}, {0.5, 1.5}});
    shell->setFaceFillDirections({{1, 0}, {0, -1}});
    HxSkMapperDef box;
    box.setProjection(HxSkMapperDef::kBox);
    shell->setFaceMappers({HxSkMapperDef(), box});
    shell->setEdgeColors({{}, {}, {}, {}, HxSkColorDef(HxSkRGBColor{0, 0, 255})});
    shell->setEdgeLayers({{}, {}, {}, {}, glass});
    shell->setEdgeLinetypes({{}, {}, {}, {}, fence});
    shell->setEdgeVisibilities({0, 0, 0, 0, 2});
    shell->setMapperCoordinates({{0, 0}, {0.25, 0.75}});
    shell.release();
    const HxSkGeometryDataId cloudId = entity->appendPointCloud({{3, 0, 0}, {4, 0, 0}}, {{1, 2, 3}, {40, 50, 60}});
    cloudId.openAsPointCloud(HxSk::kForWrite)->setNormals({{0, 0, 1}, {0, 1, 0}});
    entity.release();
    model.release();
    db->writeFile(toHxString(path));
    db.release();
    hxSkGetFactory().removeDatabase(database);
  }
  ASSERT_TRUE(openAndWait({path}).isEmpty());
  HxSkUIBaseView* view = window->currentView();
  ASSERT_NE(view, nullptr);
  view->setupDevice();
  const HxSkModelId model = window->viewer()->activeDatabase().openObject()->getModels().front();
  const HxSkEntityId pane = entityNamed(model, L"pane");
  ASSERT_FALSE(pane.isNull());
  const std::vector<HxSkGeometryDataId> geometries = pane.openObject()->getGeometryDataList();
  ASSERT_EQ(geometries.size(), 2u);
  const QTreeWidget* tree = nullptr;

  struct Case
  {
    const char* name;
    std::size_t geometry;
    HxSkSubGeometryId::Type type;
    std::int32_t index;
    const char* title;
    std::vector<std::pair<QString, QString>> rows;
  };
  const Case cases[] = {
      {"face 1",
       0,
       HxSkSubGeometryId::kFaces,
       1,
       "Face info",
       {{"Index:", "1"},
        {"Number of vertices:", "3"},
        {"Color:", "200 10 20"},
        {"Layer:", "Glass"},
        {"Projection:", "Box"},
        {"Material:", "Steel"},
        {"Transparency:", "0.25"},
        {"Visibility:", "unchecked"}}},
      {"face 0 sets nothing",
       0,
       HxSkSubGeometryId::kFaces,
       0,
       "Face info",
       {{"Layer:", ""}, {"Material:", ""}, {"Transparency:", "0"}, {"Visibility:", "checked"}}},
      {"edge 4",
       0,
       HxSkSubGeometryId::kEdges,
       4,
       "Edge info",
       {{"Index:", "(none)"},
        {"Color:", "0 0 255"},
        {"Layer:", "Glass"},
        {"Linetype:", "Fence"},
        {"Visibility:", "unchecked"}}},
      {"shell vertex 1",
       0,
       HxSkSubGeometryId::kVertices,
       1,
       "Vertex info",
       {{"Index:", "1"}, {"Color:", "(none)"}, {"Position:", "(none)"}}},
      {"cloud vertex 1",
       1,
       HxSkSubGeometryId::kVertices,
       1,
       "Vertex info",
       {{"Index:", "1"}, {"Color:", "40 50 60"}, {"Mapping coordinates", "(none)"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxSkSelectionOptions options;
    options.setLevel(HxSkSelectionOptions::kSubGeometry);
    HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>(options));
    HxSkSubItemPath at{{pane}, {geometries[c.geometry]}, {}};
    at.subGeometry = {c.type, {c.index}};
    pick->append(pane, at);
    view->selectSl(pick, false, true, model);
    QCoreApplication::processEvents();
    tree = window->sceneProperties()->tree();
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->topLevelItemCount(), 0);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), c.title);
    for (const auto& [label, value] : c.rows)
      EXPECT_EQ(shownIn(tree, label), value) << label.toStdString();
  }
  // The rows of each kind, in the order the pages give them; the last pick was the cloud's.
  EXPECT_EQ(childLabels(tree, "Vertex info"), QStringList({"Index:", "Position:", "Color:", "Normal"}));
  EXPECT_EQ(childLabels(tree, "Normal"), QStringList({"X:", "Y:", "Z:"}));
}

// An IFC file's source tree in the palette: its project is bound to the view's model once the
// view has its device, and the file's item chosen again selects what the project holds.
TEST_F(MainWindowTest, TheSourceTreesProjectStandsForTheViewsModelAndTheFileItemForTheProject)
{
  window->importParameters()->ifcParams.setNeedPXMTree(true);
  ASSERT_TRUE(
      openAndWait({QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_standard_case--Slab_standard_case.ifc")})
          .isEmpty());
  auto* explorer = qobject_cast<HxSkUIPXMObjectTreeExplorer*>(window->findChild<HxSkUIPalettePanel*>()->explorer());
  ASSERT_NE(explorer, nullptr);
  HxSkUIBaseView* view = window->currentView();
  view->setupDevice();
  QCoreApplication::processEvents();
  QTreeWidgetItem* root = explorer->rootItem();
  ASSERT_NE(root, nullptr);
  ASSERT_GT(root->childCount(), 0);
  const auto project =
      std::dynamic_pointer_cast<HxSkPXMTreeNode>(HxSkUIBaseObjectExplorer::itemData(root->child(0))->m_node);
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->linkedModel(), view->mainModelId());
  ASSERT_NE(explorer->activeDevice(), nullptr);
  EXPECT_EQ(explorer->activeDevice()->m_dbItem, root);
  EXPECT_EQ(explorer->activeDevice()->m_nodes.count(project), 1u);

  const HxSkModelId model = view->mainModelId();
  const std::vector<HxSkEntityId> drawn = model.openObject()->getEntities();
  ASSERT_FALSE(drawn.empty());
  explorer->setCurrentItem(root->child(0));
  explorer->setCurrentItem(root);
  const HxSkSelectionSetPtr chosen = view->highlightedSelectionSet();
  ASSERT_FALSE(chosen.isNull()) << "the file's item selects the project's entities";
  for (const HxSkEntityId& entity : drawn)
    EXPECT_TRUE(chosen->isMember(entity));
}

// The palette's source tree shows the stored tree as it stands: each node's item names it by
// its caption, an opened item lists the node's children in order, and choosing a drawn node's
// item selects its entities in the view.
TEST_F(MainWindowTest, TheSourceTreeShowsEveryNodeAndItsItemsSelectInTheView)
{
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  window->importParameters()->ifcParams.setNeedPXMTree(true);
  ASSERT_TRUE(openAndWait({QStringLiteral(HFN_SAMPLES_DIR "/ifc2x3/xbim_4walls1floorSite.ifc")}).isEmpty());
  auto* explorer = qobject_cast<HxSkUIPXMObjectTreeExplorer*>(window->findChild<HxSkUIPalettePanel*>()->explorer());
  ASSERT_NE(explorer, nullptr);
  HxSkUIBaseView* view = window->currentView();
  view->setupDevice();
  QCoreApplication::processEvents();
  const std::vector<HxSkPXMTreeStorageId> storages =
      window->viewer()->activeDatabase().openObject()->getPXMTreeStorages();
  ASSERT_EQ(storages.size(), 1u);
  const HxRxModelTreeBaseNodePtr stored = storages.front().openObject()->getModelTree()->getRootNode();
  QTreeWidgetItem* root = explorer->rootItem();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(HxSkUIBaseObjectExplorer::itemData(root)->m_node, stored);

  std::size_t nodes = 0, chosen = 0;
  std::vector<QTreeWidgetItem*> pending{root};
  while (!pending.empty()) {
    QTreeWidgetItem* item = pending.back();
    pending.pop_back();
    const auto node = std::dynamic_pointer_cast<HxSkPXMTreeNode>(HxSkUIBaseObjectExplorer::itemData(item)->m_node);
    ASSERT_NE(node, nullptr);
    ++nodes;
    const QString caption = toQString(node->caption());
    if (item != root) {
      EXPECT_TRUE(item->text(0) == caption || item->text(0).startsWith(caption + " ("))
          << item->text(0).toStdString() << " for " << caption.toStdString();
    }
    const std::vector<HxRxModelTreeBaseNodePtr> children = node->childNodes();
    item->setExpanded(true);
    QCoreApplication::processEvents();
    if (!children.empty()) {
      ASSERT_EQ(std::size_t(item->childCount()), children.size()) << caption.toStdString();
      for (int i = 0; i < item->childCount(); ++i) {
        EXPECT_EQ(HxSkUIBaseObjectExplorer::itemData(item->child(i))->m_node, children[std::size_t(i)]);
        pending.push_back(item->child(i));
      }
    }
    const std::vector<HxSkEntityId> entities = node->linkedEntities();
    if (item == root || entities.empty())
      continue;
    explorer->setCurrentItem(root);
    explorer->setCurrentItem(item);
    const HxSkSelectionSetPtr selected = view->highlightedSelectionSet();
    ASSERT_FALSE(selected.isNull()) << caption.toStdString();
    for (const HxSkEntityId& entity : entities)
      EXPECT_TRUE(selected->isMember(entity)) << caption.toStdString();
    ++chosen;
  }
  EXPECT_GE(nodes, 8u) << "the project, site, building, storey and the elements in it";
  EXPECT_GE(chosen, 5u) << "the four walls and the floor";
}

// A PDF exported while the collision tool holds its copies and its pair isolated shows the
// model once: the tool's copies, tints and X-Ray reach no page.
TEST_F(MainWindowTest, AnExportAfterCollideCarriesNoneOfTheToolsGeometryOrStyles)
{
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  ViewerSettings().setValue(QStringLiteral("settings/export_path"), dir.path());
  const QString obj = writeFile("pair.obj", objCube("A", 0, 1, 0) + objCube("B", 3, 1, 8));
  ASSERT_TRUE(openAndWait({obj}).isEmpty());
  HxSkUIBaseView* view = window->currentView();
  view->setupDevice();
  view->getActiveSkViewId().openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::kGouraudShaded);
  const HxSkEntityId a = entityNamed(view->mainModelId(), L"A");
  ASSERT_TRUE(collideMoved(*window, view, a, {2.5, 0, 0}));
  auto* tool = dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get());
  auto* frame = qobject_cast<HxSkUICollisionDetectionResults*>(window->sceneProperties()->externalFrame());
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->table()->rowCount(), 1);
  emit frame->table()->itemDoubleClicked(frame->table()->item(0, 1));
  ASSERT_TRUE(frame->isIsolated());
  {
    ModalCloser closer;
    window->exportToPdf();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isExporting(); }, 60000));
    QTest::qWait(100);
    EXPECT_EQ(closer.texts().last(), QStringLiteral("Completed"));
  }
  const std::string pdf = dir.filePath(QStringLiteral("pair.pdf")).toStdString();
  ASSERT_TRUE(QFile::exists(QString::fromStdString(pdf)));
  const PdfTest::CommandResult images = PdfTest::run("pdfimages -list '" + pdf + "'");
  ASSERT_EQ(images.status, 0) << images.output;
  // A header of two lines, then one line per picture.
  const int pictures = int(std::count(images.output.begin(), images.output.end(), '\n')) - 2;
  EXPECT_LE(pictures, 1) << images.output;
  EXPECT_TRUE(tool == dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get())) << "the tool goes on";
  EXPECT_FALSE(a.openObject()->getVisualStyle().isNull()) << "side A's source is see-through again";

  // A scene stream saved meanwhile keeps the source's own look too.
  const QString lsf = dir.filePath(QStringLiteral("pair.lsf"));
  {
    ModalCloser closer;
    ASSERT_TRUE(window->saveCurrentAs(lsf));
  }
  HxSkDatabaseId saved = hxSkGetFactory().readFile(toHxString(lsf));
  ASSERT_FALSE(saved.isNull());
  const HxSkModelId model = saved.openObject()->findModel(view->mainModelId().openObject()->getName());
  ASSERT_FALSE(model.isNull());
  EXPECT_TRUE(entityNamed(model, L"A").openObject()->getVisualStyle().isNull());
  hxSkGetFactory().removeDatabase(saved);
}

TEST_F(MainWindowTest, CollideToolSendsItsPairsToThePropertiesAreaAndEscapeClearsThem)
{
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  // B lies two units past A: side A touches it only once moved.
  const QString obj = writeFile("boxes.obj", objCube("A", 0, 1, 0) + objCube("B", 3, 1, 8));
  ASSERT_TRUE(openAndWait({obj}).isEmpty());
  HxSkUIBaseView* view = window->currentView();
  ASSERT_NE(view, nullptr);
  view->setupDevice();
  const HxSkEntityId a = entityNamed(view->mainModelId(), L"A");
  ASSERT_FALSE(a.isNull());
  ASSERT_NE(view->selectDragger(), nullptr);
  EXPECT_FALSE(view->selectDragger()->isModelTreeMode()) << "a window over the scene explorer";

  bool inMenu = false;
  for (QAction* menu : window->menuBar()->actions())
    inMenu = inMenu || (menu->menu() && menu->menu()->actions().contains(window->collideAction()));
  EXPECT_TRUE(inMenu);
  EXPECT_EQ(window->collideAction()->text(), QStringLiteral("Collide"));

  // A closed palette opens again to take the results.
  auto* dock = window->findChild<QDockWidget*>(QStringLiteral("PaletteDock"));
  ASSERT_NE(dock, nullptr);
  dock->hide();
  window->collideAction()->setChecked(true);
  EXPECT_FALSE(dock->isHidden());
  auto* tool = dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get());
  ASSERT_NE(tool, nullptr);
  HxSkSelectionSetPtr sideA(std::make_shared<HxSkSelectionSet>());
  sideA->append(a, {{a}, {}, {}});
  tool->merge(sideA);
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_EQ(tool->collideState(), 1);
  tool->moveSideA({2.5, 0, 0});
  ASSERT_EQ(tool->results().size(), 1u);

  HxSkUILumisteObjectProperties* properties = window->sceneProperties();
  EXPECT_EQ(properties->externalFrame(), nullptr) << "results wait for the second Enter";
  QTest::keyClick(view, Qt::Key_Return);
  auto* frame = qobject_cast<HxSkUICollisionDetectionResults*>(properties->externalFrame());
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->table()->rowCount(), 1);
  EXPECT_EQ(QSet<QString>({frame->table()->item(0, 1)->text(), frame->table()->item(0, 2)->text()}),
            QSet<QString>({QStringLiteral("A_copy"), QStringLiteral("B")}));

  // Saving while the pair is isolated saves the model's look, not the isolation's.
  emit frame->table()->itemDoubleClicked(frame->table()->item(0, 1));
  ASSERT_TRUE(frame->isIsolated());
  const QString lsf = dir.filePath(QStringLiteral("collided.lsf"));
  {
    ModalCloser closer;
    ASSERT_TRUE(window->saveCurrentAs(lsf));
  }
  EXPECT_FALSE(frame->isIsolated());
  const HxSkDatabaseId saved = hxSkGetFactory().readFile(toHxString(lsf));
  ASSERT_FALSE(saved.isNull());
  for (const HxSkGsDeviceId& device : saved.openObject()->getGsDevices())
    for (const HxSkGsViewId& gsView : device.openObject()->getViews())
      EXPECT_TRUE(gsView.openObject()->getVisualStyle().isNull());

  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_EQ(properties->externalFrame(), nullptr);
  EXPECT_EQ(dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get()), nullptr);
  EXPECT_FALSE(window->collideAction()->isChecked());
  EXPECT_TRUE(view->mainModelId().openObject()->getEntities().size() == 2u) << "the copies went with the tool";

  // Started again and closed from the main window, the tool goes the same way.
  window->collideAction()->setChecked(true);
  ASSERT_NE(dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get()), nullptr);
  window->collideAction()->setChecked(false);
  EXPECT_EQ(dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get()), nullptr);
}

// The window as the program starts it, in model-tree mode: the picking tools of its views are
// made in that mode (the right-click menu checks "Nested entity" again only in it), and a part
// that an assembly's insert places, picked at the nested level, collides where it shows.
TEST_F(MainWindowTest, CollideOnANestedPickFindsTheCollisionsOfThePart)
{
  // The "pin" of a bracket's block stands at x -3..-2, the "plate" at 0..1.
  const QString lsf = dir.filePath(QStringLiteral("bracket.lsf"));
  {
    HxSkDatabaseId scene = hxSkGetFactory().createDatabase();
    auto db = scene.openObject(HxSk::kForWrite);
    const HxSkBlockId parts = db->createBlock(L"Parts");
    appendCubeShell(*parts.openObject(HxSk::kForWrite), L"pin", 0, 1);
    auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
    model->appendInsert(parts, L"bracket").openObjectAsInsert(HxSk::kForWrite)->setPosition({-3, 0, 0});
    appendCubeShell(*model, L"plate", 0, 1);
    model.release();
    db->writeFile(toHxString(lsf));
    db.release();
    hxSkGetFactory().removeDatabase(scene);
  }
  window = std::make_unique<HfnViewerMainWindow>(kPxmExplorerMode);
  window->show();
  HxSkUISelectionOptions nested;
  nested.m_level = 1;
  ViewerSettings().setValue(QStringLiteral("settings/selection_opt/collide_dragger"), QVariant::fromValue(nested));
  ASSERT_TRUE(openAndWait({lsf}).isEmpty());
  HxSkUIBaseView* view = window->currentView();
  ASSERT_NE(view, nullptr);
  view->setupDevice();
  ASSERT_NE(view->selectDragger(), nullptr);
  EXPECT_TRUE(view->selectDragger()->isModelTreeMode());
  const HxSkEntityId plate = entityNamed(view->mainModelId(), L"plate");

  window->collideAction()->setChecked(true);
  auto* tool = dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get());
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->isModelTreeMode());
  const HxGePoint3d pin = view->getActiveSkViewPtr()->worldToDeviceMatrix().transformPoint(HxGePoint3d(-2.5, 0.5, 0.5));
  {
    ModalCloser closer;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->toWidgetPoint(qRound(pin.x), qRound(pin.y)));
    EXPECT_TRUE(closer.texts().isEmpty()) << closer.texts().join('|').toStdString();
  }
  ASSERT_FALSE(tool->selectionSet().isNull());
  ASSERT_EQ(tool->selectionSet()->numItems(), 1u);
  EXPECT_EQ(tool->selectionSet()->items().front().path.entities.size(), 2u) << "the pin inside the bracket";
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_EQ(tool->collideState(), 1);
  tool->moveSideA({2.5, 0, 0});
  ASSERT_EQ(tool->results().size(), 1u);
  EXPECT_TRUE(view->getActiveSkViewPtr()->isHighlighted(plate));
  QTest::keyClick(view, Qt::Key_Return);
  auto* frame = qobject_cast<HxSkUICollisionDetectionResults*>(window->sceneProperties()->externalFrame());
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->table()->rowCount(), 1);
  // The part is copied into the holder of picked parts, not into an entity of its own.
  EXPECT_EQ(QSet<QString>({frame->table()->item(0, 1)->text(), frame->table()->item(0, 2)->text()}),
            QSet<QString>({QStringLiteral("TempCollideModel"), QStringLiteral("plate")}));
}

// "Close" on the panel ends the session as turning the tool off does: the moved copy goes,
// nothing stays highlighted, and the model looks and lies as before.
TEST_F(MainWindowTest, ClosingTheCollisionPanelEndsTheCollideSession)
{
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  const QString obj = writeFile("boxes.obj", objCube("A", 0, 1, 0) + objCube("B", 3, 1, 8));
  ASSERT_TRUE(openAndWait({obj}).isEmpty());
  HxSkUIBaseView* view = window->currentView();
  view->setupDevice();
  const HxSkModelId main = view->mainModelId();
  const HxSkEntityId a = entityNamed(main, L"A"), b = entityNamed(main, L"B");
  const HxGeExtents3d aBefore = a.openObject()->getExtents();
  window->collideAction()->setChecked(true);
  auto* tool = dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get());
  ASSERT_NE(tool, nullptr);
  HxSkSelectionSetPtr sideA(std::make_shared<HxSkSelectionSet>());
  sideA->append(a, {{a}, {}, {}});
  tool->merge(sideA);
  QTest::keyClick(view, Qt::Key_Return);
  tool->moveSideA({2.5, 0, 0});
  QTest::keyClick(view, Qt::Key_Return);
  auto* frame = qobject_cast<HxSkUICollisionDetectionResults*>(window->sceneProperties()->externalFrame());
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(view->getActiveSkViewPtr()->isHighlighted(b));
  ASSERT_FALSE(a.openObject()->getVisualStyle().isNull()) << "side A's source is see-through";

  QPushButton* close = nullptr;
  for (QPushButton* button : frame->findChildren<QPushButton*>())
    if (button->text() == QStringLiteral("Close"))
      close = button;
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(window->sceneProperties()->externalFrame(), nullptr);
  EXPECT_EQ(dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get()), nullptr);
  EXPECT_FALSE(window->collideAction()->isChecked());
  EXPECT_FALSE(view->getActiveSkViewPtr()->isHighlighted(b));
  EXPECT_FALSE(view->getActiveSkViewPtr()->isHighlighted(a));
  EXPECT_TRUE(a.openObject()->getVisualStyle().isNull()) << "its own look back";
  EXPECT_EQ(a.openObject()->getExtents().minPoint(), aBefore.minPoint());
  for (const HxSkModelId& model : view->getActiveSkViewPtr()->getModels())
    EXPECT_NE(model.openObject()->getName(), HxString(L"$HFN_SKVIEWER_COLLIDEMODEL")) << "the copies are gone";
  EXPECT_EQ(main.openObject()->getEntities().size(), 2u);
}

namespace {

const QString kAssemblyStep = QStringLiteral(HFN_SOURCE_DIR "/sdk/dtkimport/tests/data/assembly.step");
const QString kTrimmedIges = QStringLiteral(HFN_SOURCE_DIR "/sdk/dtkimport/tests/data/trimmed.igs");

// Closed formats say so before any dialog asks for their settings, and nothing opens.
TEST_F(MainWindowTest, FormatsThatCannotBeReadSaySoBeforeAnyDialog)
{
  ViewerSettings().remove("settings/import_params/dwg/flag");
  struct Case
  {
    const char* file;
    const char* name;
  };
  const Case cases[] = {
      {"plan.dwg", "DWG"},           {"plan.dgn", "DGN"},       {"sheet.dwf", "DWF"},  {"site.nwd", "NWD"},
      {"house.rvt", "Revit"},        {"part.prc", "PRC"},       {"part.jt", "JT"},     {"part.x_t", "Parasolid"},
      {"part.SLDPRT", "SolidWorks"}, {"part.catpart", "CATIA"}, {"scan.rcp", "ReCap"},
  };
  for (const Case& c : cases) {
    const QString path = writeFile(c.file, "not read");
    const QStringList shown = openAndWait({path});
    ASSERT_EQ(shown.size(), 1) << c.file << ": " << shown.join('|').toStdString();
    EXPECT_EQ(shown.first(),
              QString("Opening %1 files is not supported by this build.\n\"%2\" was not opened.").arg(c.name, path));
  }
  EXPECT_EQ(tabCount(), 0);
  EXPECT_EQ(databaseCount(), 0u);
}

// STEP and IGES open through their importer with the dialog's settings and the source
// tree; a cut copy says where it stops and leaves the files already open as they were.
TEST_F(MainWindowTest, OpensStepAndIgesAndACutCopyLosesNothing)
{
  window = std::make_unique<HfnViewerMainWindow>(kPxmExplorerMode);
  // "Import Brep as Brep" at a facet resolution of 2, shown and accepted.
  ViewerSettings().setValue("settings/import_params/dtk/flag", 32);
  ViewerSettings().setValue("settings/import_params/dtk/brepfacetres", 2.0);
  QStringList shown = openAndWait({kAssemblyStep});
  EXPECT_EQ(shown, QStringList{"Import parameters"});
  ASSERT_EQ(tabCount(), 1);
  HxSkDatabaseId db = window->viewer()->activeDatabase();
  ASSERT_FALSE(db.isNull());
  std::vector<std::wstring> names;
  for (const HxSkEntityId& id : db.openObject()->getModels().front().openObject()->getEntities()) {
    names.push_back(id.openObject()->getName().c_str());
    for (const HxSkGeometryDataId& geometry : id.openObject()->getGeometryDataList())
      EXPECT_DOUBLE_EQ(geometry.openAsBrep()->getFacetRes(), 2.0);
  }
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Red block", L"Blue pin"}));
  auto* palette = window->findChild<HxSkUIPalettePanel*>();
  ASSERT_NE(palette, nullptr);
  ASSERT_NE(palette->explorer()->rootItem(), nullptr);
  EXPECT_EQ(palette->explorer()->rootItem()->text(0), "assembly.step");
  ASSERT_GE(palette->explorer()->rootItem()->childCount(), 1);
  // The assembly's item counts the parts under it.
  EXPECT_EQ(palette->explorer()->rootItem()->child(0)->text(0), "Bracket assembly (2)");

  ViewerSettings().setValue("settings/import_params/dtk/flag", 4);
  EXPECT_TRUE(openAndWait({kTrimmedIges}).isEmpty());
  ASSERT_EQ(tabCount(), 2);
  QFile whole(kAssemblyStep);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  const QString cut = writeFile("cut.step", bytes.left(bytes.size() / 2));
  shown = openAndWait({cut});
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.first().startsWith(QString("Error: Can't load the file \"%1\": STEP: the file is cut short: it "
                                               "ends at line ")
                                           .arg(cut)))
      << shown.first().toStdString();
  EXPECT_EQ(tabCount(), 2);
  EXPECT_EQ(databaseCount(), 2u);
  EXPECT_EQ(window->fileTabs()->tabText(0), "assembly.step");
  EXPECT_EQ(window->fileTabs()->tabText(1), "trimmed.igs");
}

// A coil at the finest facet resolution: Open CASCADE would mesh its tube for many minutes.
// Cancel, and closing the window, end its import within a second once it has begun to cut.
TEST_F(MainWindowTest, CancelAndCloseEndALongStepOrIgesImportWithinASecond)
{
  // "Import Brep as Brep" at the finest facet resolution, through the dialog, which the closer accepts.
  ViewerSettings().setValue("settings/import_params/dtk/flag", 32);
  ViewerSettings().setValue("settings/import_params/dtk/brepfacetres", 0.01);
  const QString coil = QStringLiteral(HFN_SOURCE_DIR "/sdk/dtkimport/tests/data/coil.igs");
  const auto startCutting = [&] {
    {
      ModalCloser accept;
      window->openFile(coil);
    }
    // The importer says 45 % once the file is read and the faces are being cut.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !window->isLoading() || window->loadProgress()->progressBar()->value() >= 45; }, 20000));
    ASSERT_TRUE(window->isLoading()) << "the import ended before it was cut short";
  };
  for (const bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "closing" : "Cancel");
    startCutting();
    ModalCloser closer;
    QElapsedTimer clock;
    clock.start();
    if (closing) {
      window->close();
    } else {
      window->loadProgress()->reject();
      EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 20000));
    }
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(window->isLoading());
    EXPECT_TRUE(closer.texts().isEmpty()) << closer.texts().join('|').toStdString();
    EXPECT_EQ(tabCount(), 0);
    EXPECT_EQ(databaseCount(), 0u);
  }
}

// The progress dialog of a STEP load turns from busy to the share the importer has done.
TEST_F(MainWindowTest, AStepLoadShowsHowFarItHasCome)
{
  ViewerSettings().setValue("settings/import_params/dtk/flag", 4);
  window->openFile(QStringLiteral(HFN_SOURCE_DIR "/tests/samples/opencascade/linkrods.step"));
  ASSERT_NE(window->loadProgress(), nullptr);
  EXPECT_EQ(window->loadProgress()->progressBar()->maximum(), 0) << "busy until the importer says more";
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return !window->loadProgress() || window->loadProgress()->progressBar()->maximum() == 100; }, 20000));
  ASSERT_NE(window->loadProgress(), nullptr) << "the load ended before its progress was read";
  const int shown = window->loadProgress()->progressBar()->value();
  EXPECT_GE(shown, 0);
  EXPECT_LE(shown, 100);
  EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isLoading(); }, 60000));
  EXPECT_EQ(tabCount(), 1);
}

// The Enter that accepts an import's dialog, held down: it repeats while the import runs and
// its report shows. An empty STL file and an IGES file of one line at 1E308 say so, as the
// import does headless, and the report stays until a key is pressed anew (a repeat closed it
// as it came, and left an empty window without a word).
TEST_F(MainWindowTest, AnImportsReportOutlastsAHeldEnterKey)
{
  // Each import asks with its dialog first, which the first press accepts.
  ViewerSettings().setValue("settings/import_params/stl/flag", 3);
  ViewerSettings().setValue("settings/import_params/dtk/flag", 0);
  window->showMaximized();
  QFile line(QStringLiteral(HFN_SOURCE_DIR "/sdk/dtkimport/tests/data/huge_line.igs"));
  ASSERT_TRUE(line.open(QIODevice::ReadOnly));
  const QString oneHugeLine =
      writeFile("one_huge_line.igs", line.readAll().replace("110,0.,0.,0.,10.,0.,0.;", "110,0.,0.,0.,1E99,0.,0;"));
  const struct
  {
    QString path;
    const char* named;
  } cases[] = {
      {writeFile("empty.stl", ""), "STL: not an STL file"},
      {oneHugeLine, "IGES: the LINE at D3 holds the number 1.E308, past any geometry; it is left out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    QStringList stayed;
    int repeats = 0;
    bool held = false;
    ulong time = 1000;
    // A key event as the window system sends it, at its time.
    const auto send = [&time](QWidget* to, QEvent::Type type, bool repeat) {
      QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
      key.setTimestamp(time);
      QApplication::sendEvent(to->focusWidget() ? to->focusWidget() : to, &key);
    };
    QTimer keyboard;
    QObject::connect(&keyboard, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      QWidget* target = modal ? modal : window.get();
      time += 40;
      // The report read, a fresh press closes it.
      if (auto* box = qobject_cast<QMessageBox*>(modal); box && ++repeats > 10) {
        stayed << box->text();
        send(box, QEvent::KeyRelease, false);
        time += 200;
        send(box, QEvent::KeyPress, false);
        return;
      }
      // Repeats come flagged, or as a release and a press at one time where the window
      // system cannot flag them.
      if (held && repeats % 2 == 0)
        send(target, QEvent::KeyRelease, false);
      send(target, QEvent::KeyPress, held && repeats % 2 == 1);
      held = true;
    });
    keyboard.start(20);
    window->openFile(c.path);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isLoading() && !QApplication::activeModalWidget(); }, 30000));
    keyboard.stop();
    ASSERT_EQ(stayed.size(), 1) << "the report was closed by the held key";
    EXPECT_TRUE(stayed.first().startsWith("Error: Can't load the file")) << stayed.first().toStdString();
    EXPECT_TRUE(stayed.first().contains(c.named)) << stayed.first().toStdString();
  }
  EXPECT_EQ(tabCount(), 0);
}

// Files named on the command line open in turn, as the start-up opens them into the shown
// window: a file the import refuses says why, one it keeps a part of opens with what it
// left out named, and the viewer goes on with the next.
TEST_F(MainWindowTest, CommandLineFilesThatAreRefusedOrPartlyKeptSaySo)
{
  ViewerSettings().setValue("settings/import_params/dtk/flag", 4);
  window->showMaximized();
  QFile line(QStringLiteral(HFN_SOURCE_DIR "/sdk/dtkimport/tests/data/huge_line.igs"));
  ASSERT_TRUE(line.open(QIODevice::ReadOnly));
  const QString hugeLines =
      writeFile("huge_lines.igs", line.readAll().replace("110,0.,0.,0.,10.,0.,0.;", "110,0.,0.,0.,1E99,0.,0;"));
  const QString emptyStl = writeFile("empty.stl", "solid empty\nendsolid empty\n");
  const QString data = QStringLiteral(HFN_SOURCE_DIR "/sdk/dtkimport/tests/data/");
  const QStringList shown =
      openAndWait({data + "subfigure_group_cycle.igs", data + "group_cycles.igs", emptyStl, hugeLines});
  ASSERT_EQ(shown.size(), 4) << shown.join('|').toStdString();
  struct Expected
  {
    QString start, named;
  };
  const Expected expected[] = {
      {"The file \"" + data + "subfigure_group_cycle.igs\" was opened with what could be read.",
       "IGES: the SUBFIGURE INSTANCE at D9 names the SUBFIGURE DEFINITION at D5, which holds it; it is left out"},
      {"The file \"" + data + "group_cycles.igs\" was opened with what could be read.",
       "IGES: the GROUP at D13 names the GROUP at D11, which holds it; it is left out"},
      {"Error: Can't load the file \"" + emptyStl + "\": ", "STL: the file holds no triangles"},
      {"Error: Can't load the file \"" + hugeLines + "\": ",
       "IGES: the LINE at D3 holds the number 1.E308, past any geometry; it is left out"},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(shown[i].startsWith(expected[i].start)) << shown[i].toStdString();
    EXPECT_TRUE(shown[i].contains(expected[i].named)) << shown[i].toStdString();
  }
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(tabCount(), 2);
  EXPECT_EQ(window->fileTabs()->tabText(0), "subfigure_group_cycle.igs");
  EXPECT_EQ(window->fileTabs()->tabText(1), "group_cycles.igs");
  // Each keeps its two lines.
  for (int i = 0; i < 2; ++i) {
    auto* view = window->fileTabs()->widget(i)->findChild<HxSkUIBaseView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->databaseId().openObject()->getModels().front().openObject()->getEntities().size(), 2u);
  }
  EXPECT_EQ(databaseCount(), 2u);
}

} // namespace

// Collide's results come up in front, on the tab that holds them, also when another tab of the
// palette was in front, and the palette keeps its width: over the scene panel and over the
// source tree's node panel.
TEST_F(MainWindowTest, CollideResultsComeUpInFrontAndKeepThePaletteWidth)
{
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  window->importParameters()->ifcParams.setNeedPXMTree(true);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const QString files[] = {
      writeFile("boxes.obj", objCube("A", 0, 1, 0) + objCube("B", 3, 1, 8)),
      QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc")};
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    ASSERT_TRUE(openAndWait({file}).isEmpty());
    HxSkUIBaseView* view = window->currentView();
    ASSERT_NE(view, nullptr);
    view->setupDevice();
    auto* palette = window->findChild<HxSkUIPalettePanel*>();
    ASSERT_NE(palette, nullptr);
    QTabWidget* tabs = palette->propertiesTabs();
    ASSERT_GT(tabs->count(), 1);
    tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const int width = palette->width();
    ASSERT_TRUE(collideMoved(*window, view, view->mainModelId().openObject()->getEntities().front(), {0.1, 0, 0}));
    QCoreApplication::processEvents();
    auto* shown = qobject_cast<HxSkUIBaseObjectProperties*>(tabs->widget(0));
    ASSERT_NE(shown, nullptr);
    auto* frame = qobject_cast<HxSkUICollisionDetectionResults*>(shown->externalFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(tabs->currentIndex(), 0) << "the results are in front";
    EXPECT_TRUE(frame->isVisible());
    EXPECT_LE(palette->width(), width + 8) << "the palette keeps its width";
    window->collideAction()->setChecked(false);
    window->closeFileTab(0);
  }
}

// The Open dialog starts in the folder of the file opened last, however it was opened (here
// as from the command line), not in the working folder.
TEST_F(MainWindowTest, TheOpenDialogStartsWhereTheLastFileCameFrom)
{
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  ASSERT_TRUE(QDir(dir.path()).mkpath("models/site"));
  const QString folder = QDir(dir.filePath("models/site")).absolutePath();
  ASSERT_NE(QDir::currentPath(), folder);
  const QString model = writeFile("models/site/cube.obj", objCube("A", 0, 1, 0));
  ASSERT_TRUE(openAndWait({model}).isEmpty());
  QString startedIn;
  QTimer answer;
  answer.setInterval(20);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      startedIn = dialog->directory().absolutePath();
      dialog->reject();
    }
  });
  answer.start();
  window->onOpenFileClick();
  EXPECT_EQ(startedIn, folder);
}

// The Open dialog's columns read whole: each of size, type and date is as wide as what it
// shows, and the names keep the rest.
TEST_F(MainWindowTest, TheOpenDialogShowsItsColumnsWhole)
{
  writeFile("a model with a rather long name of its own.obj", "v 0 0 0\n");
  ViewerSettings().setValue("default_dir", dir.path());
  bool checked = false;
  QTimer answer;
  answer.setInterval(20);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QTreeView* details = dialog ? dialog->findChild<QTreeView*>() : nullptr;
    if (!details || !details->model() || details->model()->rowCount(details->rootIndex()) == 0)
      return;
    QHeaderView* header = details->header();
    const QAbstractItemView* view = details;
    for (int column = 1; column < header->count(); ++column) {
      if (header->isSectionHidden(column))
        continue;
      SCOPED_TRACE(column);
      EXPECT_GE(header->sectionSize(column), view->sizeHintForColumn(column)) << "the column is cut";
    }
    EXPECT_GE(header->sectionSize(0), view->sizeHintForColumn(0)) << "the name is cut";
    checked = true;
    dialog->reject();
  });
  answer.start();
  window->onOpenFileClick();
  EXPECT_TRUE(checked);
}

// A click on the background starts a selection rectangle: the status bar says what it waits
// for until it ends.
TEST_F(MainWindowTest, ASelectionRectangleSaysWhatItWaitsFor)
{
  ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_TRUE(openAndWait({writeFile("cube.obj", objCube("A", 0, 1, 0))}).isEmpty());
  HxSkUIBaseView* view = window->currentView();
  ASSERT_NE(view, nullptr);
  view->setupDevice();
  const QPoint background(4, view->height() - 4);
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, background);
  EXPECT_TRUE(window->statusBar()->currentMessage().startsWith("Selection rectangle"))
      << window->statusBar()->currentMessage().toStdString();
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, background + QPoint(20, -20));
  EXPECT_EQ(window->statusBar()->currentMessage(), QString()) << "the rectangle ended";
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, background);
  EXPECT_FALSE(window->statusBar()->currentMessage().isEmpty());
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_EQ(window->statusBar()->currentMessage(), QString()) << "Esc ended it";

  // The prompt belongs to its view: it goes when another tab is shown, comes back with its
  // view while the rectangle still waits there, and goes with its view's tab.
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, background);
  ASSERT_FALSE(window->statusBar()->currentMessage().isEmpty());
  for (const char* name : {"b.obj", "c.obj", "d.obj"}) {
    ASSERT_TRUE(openAndWait({writeFile(name, objCube("B", 0, 1, 0))}).isEmpty());
    EXPECT_EQ(window->statusBar()->currentMessage(), QString()) << name;
  }
  QTest::keyClick(window->currentView(), Qt::Key_Escape);
  window->fileTabs()->setCurrentIndex(0);
  EXPECT_TRUE(window->statusBar()->currentMessage().startsWith("Selection rectangle"));
  window->fileTabs()->setCurrentIndex(1);
  EXPECT_EQ(window->statusBar()->currentMessage(), QString());
  window->fileTabs()->setCurrentIndex(0);
  window->closeFileTab(0);
  EXPECT_EQ(window->statusBar()->currentMessage(), QString()) << "its view went";
}

// The faces colour viewer of the properties panel lists one colour box per face; the box
// is locked as the panel is read-only, and a colour it sends is written back to the shell
// when the viewer's OK is pressed, not when it is cancelled.
TEST_F(MainWindowTest, TheFacesColorViewerWritesAChangedColorBackToTheShell)
{
  const QString path = dir.filePath("colors.lsf");
  {
    HxSkDatabaseId database = hxSkGetFactory().createDatabase();
    auto db = database.openObject(HxSk::kForWrite);
    auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
    auto entity = model->appendEntity(L"pane").openObject(HxSk::kForWrite);
    const HxSkGeometryDataId shellId =
        entity->appendShell({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {3, 0, 1, 2, 3, 1, 3, 2});
    shellId.openAsShell(HxSk::kForWrite)->setFaceColors({HxSkColorDef(255, 0, 0), HxSkColorDef()});
    entity.release();
    model.release();
    db->writeFile(toHxString(path));
    db.release();
    hxSkGetFactory().removeDatabase(database);
  }
  ASSERT_TRUE(openAndWait({path}).isEmpty());
  const HxSkModelId model = window->viewer()->activeDatabase().openObject()->getModels().front();
  const HxSkGeometryDataId shell = entityNamed(model, L"pane").openObject()->getGeometryDataList().front();
  HxSkUILumisteObjectProperties* panel = window->sceneProperties();
  panel->setHxSkObject(shell, kBrowserGeometry);
  QPushButton* button = nullptr;
  for (QTreeWidgetItemIterator it(panel->tree()); *it; ++it)
    if ((*it)->text(0) == QLatin1String("Faces colors"))
      button = qobject_cast<QPushButton*>(panel->tree()->itemWidget(*it, 1));
  ASSERT_NE(button, nullptr);

  const HxSkRGBColor picked{10, 200, 30};
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    QStringList rows;
    bool locked = false;
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
          return;
        for (QTreeWidgetItemIterator it(dialog->findChild<QTreeWidget*>()); *it; ++it)
          rows << (*it)->text(0);
        for (HxSkUIColorComboBox* box : dialog->findChildren<HxSkUIColorComboBox*>())
          if (box->property("index").toUInt() == 1) {
            locked = box->isReadOnly();
            emit box->colorChanged(HxSkColorDef(picked));
          }
        accept ? dialog->accept() : dialog->reject();
      });
    });
    button->click();
    EXPECT_EQ(rows, (QStringList{"Face_0", "Face_1"}));
    EXPECT_TRUE(locked);
    const std::vector<HxSkColorDef> colors = shell.openAsShell()->getFaceColors();
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0], HxSkColorDef(255, 0, 0));
    if (accept) {
      EXPECT_EQ(colors[1].getType(), HxSkColorDef::kColor);
      EXPECT_EQ(colors[1].getColor(), picked);
    } else {
      EXPECT_EQ(colors[1].getType(), HxSkColorDef::kDefault);
    }
  }
}
