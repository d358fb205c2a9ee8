#pragma once

#include "dbroot/HxDbBaseDatabasePE.h"
#include "dbroot/HxDbBaseLayoutPE.h"
#include "pdfexport/PDFExportParams.h"
#include "gi/HxGiContext.h"
#include "gi/HxGiDrawable.h"
#include "kit/HxRxModule.h"
#include "lumistepdf/SceneLayer.h"
#include "module/HxPdfExportModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace PdfExportTest {

// Draws what its function draws, and counts how often it is asked to.
class Sketch : public HxGiDrawable
{
public:
  explicit Sketch(std::function<void(HxGiWorldDraw*)> draw) : m_draw(std::move(draw)) {}
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    ++m_draws;
    m_draw(pWd);
  }
  mutable int m_draws = 0;

private:
  std::function<void(HxGiWorldDraw*)> m_draw;
};

// A layout's paper in millimetres.
class TestLayout : public HxRxObject
{
  HX_DECLARE_MEMBERS(TestLayout);

  HxString m_name;
  HxString m_media = L"ISO_A4";
  double m_width = 210.0, m_height = 297.0;
  double m_left = 0.0, m_right = 0.0, m_top = 0.0, m_bottom = 0.0;
  int m_rotation = 0;
  bool m_scaleLineweights = false;
  bool m_useStandardScale = false;
  double m_standardScale = 1.0;
  double m_paperUnits = 1.0, m_drawingUnits = 1.0;
  bool m_millimetres = true;
};

// Layers are the scene export's own, with the layer extension it registers.
using TestLayer = lumistepdf::SceneLayer;

// A viewport of a layout: where it lies on the paper (fractions from the lower left), the
// viewport entity it stands for, its render mode and what it shows over which field.
struct TestViewport
{
  double minX = 0.0, minY = 0.0, maxX = 1.0, maxY = 1.0;
  uint64_t objectId = 0;
  int renderMode = 0;
  std::vector<const HxGiDrawable*> drawables;
  HxGePoint3d center;
  double width = 1.0, height = 1.0;
  // An outline the viewport is clipped to, in device units; none when empty.
  std::vector<int> clipCounts;
  std::vector<HxGsDCPoint> clipPoints;
  // Depth clipping of the view: distances from the centre towards the camera, which looks
  // down the z axis.
  bool frontClipped = false, backClipped = false;
  double frontClip = 0.0, backClip = 0.0;
};

// A shaded (Gouraud) viewport over that part of the paper.
TestViewport shadedViewport(double minX, double minY, double maxX, double maxY, uint64_t objectId);

// A drawing with layouts and layers that counts its transactions.
class TestDrawing : public HxRxObject
{
  HX_DECLARE_MEMBERS(TestDrawing);

  std::vector<HxSmartPtr<TestLayout>> m_layouts;
  std::vector<HxSmartPtr<TestLayer>> m_layers;
  // What every layout shows: one view of these drawables over this field (drawing units).
  std::vector<const HxGiDrawable*> m_drawables;
  HxGePoint3d m_viewCenter;
  double m_viewWidth = 210.0, m_viewHeight = 297.0;
  // That view's lineweight table; none when empty.
  std::vector<std::uint8_t> m_lineweightEnum;
  // Further views every layout shows, after the one above.
  std::vector<TestViewport> m_viewports;
  // The host's services (not owned); none when null.
  HxDbBaseHostAppServices* m_pServices = nullptr;
  // Whether its drawing context plots, and by which plot styles: a colour index of the
  // table plots in the colour it maps to.
  bool m_plotGeneration = false;
  HxGiDefaultContext::PStyleType m_plotStyleType = HxGiDefaultContext::kPsNone;
  std::map<std::uint16_t, HxCmEntityColor> m_plotColors;
  // Whether the view plots transparency.
  bool m_plotTransparency = true;
  // Drawables the drawing context's filter keeps out of embedded 3D content.
  std::vector<const HxGiDrawable*> m_keptOutOf3d;
  // Whether its text iterator gives control codes as they stand.
  bool m_rawTexts = false;
  HxString m_current;
  HxString m_fileName;
  int m_openTransactions = 0;
  int m_transactionsStarted = 0;
  // The mode of the last layout set-up, and whether it fitted the views to the drawing.
  uint32_t m_layoutSetupMode = 0;
  bool m_zoomedToExtents = false;
  // How far within the paper (device units, each side) the printable area that setting
  // the views up reports lies.
  int64_t m_printableInset = 0;
  // The drawing's extents that fitting the views hands back; none when invalid.
  HxGeExtents3d m_extents;
  // The layers that were frozen while the views were fitted to the drawing.
  std::vector<HxString> m_frozenWhileZoomed;
  // Each layout set-up of a render device's helper, in order: the helper, the rectangle,
  // the mode, whether it fitted the views to the drawing and the extents it was handed.
  struct RenderSetup
  {
    const HxGsDevice* pHelper = nullptr;
    HxGsDCRect rect;
    uint32_t mode = 0;
    bool zoomed = false;
    HxGeExtents3d extents;
  };
  std::vector<RenderSetup> m_renderSetups;
  // The helper that draws a render device's views; the device itself when unset.
  std::function<HxGsDevicePtr(HxGsDevice*)> m_renderLayoutHelper;
  // The drawing context made last, as the export left it.
  HxSmartPtr<HxGiDefaultContext> m_lastContext;
  // Whether the drawing has layout objects: each page after the first of one layout goes
  // on from the object of the page before. The pages set up from an object, each as how
  // many pages of its layout came before it, and the devices they were set up on.
  bool m_layoutObjects = false;
  std::vector<int> m_pagesFromLayoutObjects;
  std::vector<bool> m_layoutObjectsOnRenderDevices;

  TestLayout& addLayout(const wchar_t* name);
  TestLayer& addLayer(const wchar_t* name, bool off, bool frozen);
};

// Registers the test classes and their protocol extensions for the life of the object.
class TestClasses
{
public:
  TestClasses();
  ~TestClasses();
};

HxSmartPtr<TestDrawing> newDrawing();
// Defaults plus a memory output stream and the drawing.
SX_PDF_2D_EXPORT::PDFExportParams paramsFor(TestDrawing* pDrawing);
// The bytes the export wrote to the params' output stream.
std::string outputBytes(const SX_PDF_2D_EXPORT::PDFExportParams& params);
// A test with the export module loaded and a drawing of its own for the test to fill.
class ModuleTest : public ::testing::Test
{
protected:
  ModuleTest() { m_pModule->initApp(); }
  ~ModuleTest() override
  {
    m_pModule->uninitApp();
    m_pModule->deleteModule();
  }

  // A layout "Sheet" of 200 x 200 mm.
  void addSquareSheet();
  // Exports the sheet onto a 200 x 200 page with these flags, directly or through the
  // graphics cache; the written file's path, or empty when the export failed.
  std::string exportSquareSheet(const std::string& name, uint32_t flags, bool useGsCache);

  TestClasses m_classes;
  using Module = HxRxMacModule<SX_PDF_2D_EXPORT::HxPdfExportModule>;
  Module* m_pModule = Module::createModule(nullptr, L"SX_PdfExport");
  HxSmartPtr<TestDrawing> m_pDrawing = newDrawing();
};

// A file's objects as qpdf lists them, without what differs from one run to the next
// (dates, the file id, the metadata's ids).
std::string stableObjects(const std::string& path);

} // namespace PdfExportTest
