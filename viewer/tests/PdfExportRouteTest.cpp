// File > "Export to PDF..." through the main window: the export runs on the worker through
// the PDF export module and writes vectors, text and layers.
#include "MainWindowTestSupport.h"

#include "PdfCheckTools.h"
#include "app/HfnViewerMainWindow.h"
#include "common/StringConversion.h"
#include "common/ViewerSettings.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"
#include "view/HxSkUIBaseView.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

class PdfExportRoute : public MainWindowTestBase
{
protected:
  void SetUp() override
  {
    MainWindowTestBase::SetUp();
    ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
    ViewerSettings().setValue(QStringLiteral("settings/export_path"), dir.path());
    createWindow();
  }

  // Chooses File > "Export to PDF...", accepts the dialog and waits for the worker; the
  // titles and texts of the dialogs and messages shown.
  QStringList exportThroughTheMenu()
  {
    QAction* action = nullptr;
    for (QAction* menu : window->menuBar()->actions())
      if (menu->menu() && menu->text().remove('&') == QLatin1String("File"))
        for (QAction* item : menu->menu()->actions())
          if (item->text().remove('&') == QLatin1String("Export to PDF..."))
            action = item;
    EXPECT_NE(action, nullptr);
    if (!action)
      return {};
    ModalCloser closer;
    action->trigger();
    // The dialog is accepted; the export goes on on the worker while the window waits.
    EXPECT_TRUE(window->isExporting());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isExporting(); }, 60000));
    QTest::qWait(100);
    return closer.texts();
  }

  // A drawing: lines on one layer, a text on another, seen from above in wireframe; the
  // text's layer totally invisible when asked.
  QString writeDrawing(bool notesTotallyInvisible = false)
  {
    const HxSkDatabaseId id = hxSkGetFactory().createDatabase();
    auto db = id.openObject(HxSk::kForWrite);
    const HxSkLayerId walls = db->createLayer(L"Walls");
    const HxSkLayerId notes = db->createLayer(L"Notes");
    notes.openObject(HxSk::kForWrite)->setTotallyInvisible(notesTotallyInvisible);
    const HxSkTextStyleId style = db->createTextStyle(L"Sans");
    style.openObject(HxSk::kForWrite)->setFontName(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const HxSkModelId model = db->createModel(L"Plan");
    auto plan = model.openObject(HxSk::kForWrite);
    auto outline = plan->appendEntity(L"outline").openObject(HxSk::kForWrite);
    outline->appendPolyline({{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}, {0, 0, 0}});
    outline->setLayer(walls);
    // A slab seen from above: a wireframe view draws its edges, not its area.
    outline->appendShell({{60, 10, 0}, {90, 10, 0}, {90, 20, 0}, {60, 20, 0}}, {3, 0, 1, 2, 3, 0, 2, 3});
    auto label = plan->appendEntity(L"label").openObject(HxSk::kForWrite);
    const HxSkGeometryDataId text = label->appendText(L"Kitchen", {20, 30, 0}, 6.0);
    text.openAsText(HxSk::kForWrite)->setTextStyle(style);
    label->setLayer(notes);
    auto device = db->createGsDevice(L"Plan").openObject(HxSk::kForWrite);
    device->setActive(true);
    const HxSkGsViewId viewId = device->createView();
    auto view = viewId.openObject(HxSk::kForWrite);
    view->addModel(model);
    view->setRenderMode(HxSkGsView::kWireframe);
    view->setView({50, 30, 100}, {50, 30, 0}, {0, 1, 0}, 120, 80);
    device->setActiveView(viewId);
    const QString path = dir.filePath(QStringLiteral("plan.lsf"));
    db->writeFile(toHxString(path));
    return path;
  }
};

TEST_F(PdfExportRoute, ADrawingKeepsItsLinesTextAndLayers)
{
  open(writeDrawing());
  ASSERT_NE(window->currentView(), nullptr);
  window->currentView()->setupDevice();
  EXPECT_EQ(exportThroughTheMenu(),
            (QStringList{QStringLiteral("PDF export parameters"), QStringLiteral("Completed")}));

  const std::string pdf = dir.filePath(QStringLiteral("plan.pdf")).toStdString();
  std::string report;
  ASSERT_TRUE(PdfTest::qpdfCheckPasses(pdf, &report)) << report;
  EXPECT_NE(PdfTest::run("pdftotext '" + pdf + "' -").output.find("Kitchen"), std::string::npos);
  const std::string objects = PdfTest::objectsText(pdf);
  EXPECT_NE(objects.find("/OCProperties"), std::string::npos);
  EXPECT_NE(objects.find("(Walls)"), std::string::npos);
  EXPECT_NE(objects.find("(Notes)"), std::string::npos);
  EXPECT_NE(objects.find("/FontFile2"), std::string::npos) << "the text's font is embedded";
  // The outline is drawn as a stroked path, not a picture.
  EXPECT_EQ(objects.find("/Subtype /Image"), std::string::npos);
  EXPECT_NE(objects.find(" l\n"), std::string::npos);
  EXPECT_EQ(objects.find("\nf*\n"), std::string::npos) << "nothing filled in a wireframe view";
  EXPECT_EQ(objects.find("\nf\n"), std::string::npos);
  // The layer's default white is drawn in the foreground colour of the light page.
  EXPECT_EQ(objects.find("1 1 1 RG"), std::string::npos);
}

// Insert trees of far more placements than a page could hold: 100 by 100 copies of a block of
// 100 by 100 lines, and blocks that each place two of the next, 40 levels deep (2^40
// placements in a few kilobytes). Each exports framed on its extents, and the export ends.
TEST_F(PdfExportRoute, InsertTreesOfBillionsOfPlacementsExportAndTheExportEnds)
{
  ViewerSettings().setValue("settings/import_params/dwg/flag", 4); // no import dialog
  for (const char* name : {"InsertArrayOfInsertArrays", "BlocksThatPlaceTwoOfTheNext40Deep"}) {
    SCOPED_TRACE(name);
    open(QStringLiteral(HFN_SOURCE_DIR "/sdk/dxfimport/tests/data/%1.dxf").arg(name));
    ASSERT_NE(window->currentView(), nullptr);
    window->currentView()->setupDevice();
    EXPECT_EQ(exportThroughTheMenu(),
              (QStringList{QStringLiteral("PDF export parameters"), QStringLiteral("Completed")}));
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(dir.filePath(QStringLiteral("%1.pdf").arg(name)).toStdString(), &report))
        << report;
  }
}

// What the screen does not draw, the PDF does not write either.
TEST_F(PdfExportRoute, TheTextOfATotallyInvisibleLayerIsLeftOut)
{
  open(writeDrawing(true));
  ASSERT_NE(window->currentView(), nullptr);
  window->currentView()->setupDevice();
  EXPECT_EQ(exportThroughTheMenu(),
            (QStringList{QStringLiteral("PDF export parameters"), QStringLiteral("Completed")}));
  const std::string pdf = dir.filePath(QStringLiteral("plan.pdf")).toStdString();
  std::string report;
  ASSERT_TRUE(PdfTest::qpdfCheckPasses(pdf, &report)) << report;
  EXPECT_EQ(PdfTest::run("pdftotext '" + pdf + "' -").output.find("Kitchen"), std::string::npos);
  EXPECT_NE(PdfTest::objectsText(pdf).find(" l\n"), std::string::npos) << "the outline stays";
}

TEST_F(PdfExportRoute, AnIfcViewInHiddenLinesIsWrittenAsVectors)
{
  open(QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Basic_geometric_shape--Extruded_solid.ifc"));
  HxSkUIBaseView* view = window->currentView();
  ASSERT_NE(view, nullptr);
  view->setupDevice();
  view->getActiveSkViewPtr()->setRenderMode(HxSkGsView::kHiddenLine);
  const QStringList shown = exportThroughTheMenu();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("PDF export parameters"), QStringLiteral("Completed")}));

  const QString base = QFileInfo(window->fileTabs()->tabText(window->fileTabs()->currentIndex())).completeBaseName();
  const std::string pdf = dir.filePath(base + QStringLiteral(".pdf")).toStdString();
  std::string report;
  ASSERT_TRUE(PdfTest::qpdfCheckPasses(pdf, &report)) << report;
  const std::string objects = PdfTest::objectsText(pdf);
  EXPECT_EQ(objects.find("/Subtype /Image"), std::string::npos);
  EXPECT_NE(objects.find(" l\n"), std::string::npos);
}

TEST_F(PdfExportRoute, AShadedViewIsAPictureAndAFailureShowsTheModulesMessage)
{
  open(QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Basic_geometric_shape--Extruded_solid.ifc"));
  HxSkUIBaseView* view = window->currentView();
  ASSERT_NE(view, nullptr);
  view->setupDevice();
  view->getActiveSkViewPtr()->setRenderMode(HxSkGsView::kGouraudShaded);
  EXPECT_EQ(exportThroughTheMenu(),
            (QStringList{QStringLiteral("PDF export parameters"), QStringLiteral("Completed")}));
  const QString base = QFileInfo(window->fileTabs()->tabText(window->fileTabs()->currentIndex())).completeBaseName();
  const std::string pdf = dir.filePath(base + QStringLiteral(".pdf")).toStdString();
  std::string report;
  ASSERT_TRUE(PdfTest::qpdfCheckPasses(pdf, &report)) << report;
  EXPECT_NE(PdfTest::objectsText(pdf).find("/Subtype /Image"), std::string::npos);

  // Embedded 3D needs a PRC service that the viewer does not register: the module says so.
  ViewerSettings().setValue(QStringLiteral("settings/export_params/pdf/ispublish"), true);
  const QStringList shown = exportThroughTheMenu();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Error: export to pdf error: ")) && shown[1].endsWith('.'))
      << shown[1].toStdString();
}

} // namespace
