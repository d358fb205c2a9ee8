// The module as a host meets it: loaded by name through the kit loader.
#include "PdfCheckTools.h"
#include "PdfExportFixtures.h"

#include "export/PdfExportServiceInterface.h"
#include "kit/HxRxClass.h"
#include "kit/HxRxDynamicLinker.h"
#include "kit/HxRxObjectImpl.h"
#include "module/HxPrcContextForPdfExport.h"
#include "pdfexport/PdfExportModule.h"

#include <gtest/gtest.h>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

// Takes the whole route of a host: load the module by name, ask it for an exporter, export a
// one-layout drawing, then let go of everything and unload. The order at the end matters, because
// the exporter comes from the module and must be gone before the module is.
TEST(PdfExportModuleLoad, LoadedModuleExportsADrawing)
{
  // Declared first, so it is destroyed last, after the module has been unloaded.
  TestClasses classes;
  HxRxModulePtr pModule = hxrxDynamicLinker()->loadModule(L"SX_PdfExport", false);
  ASSERT_FALSE(pModule.isNull());
  EXPECT_EQ(pModule->moduleName(), HxString(L"SX_PdfExport"));
  {
    // The inner scope ends the life of the exporter, the drawing and the parameters before the
    // module is released below. The cast relies on the name loaded above belonging to a
    // PdfExportModule.
    HxSmartPtr<HxPdfExport> pExporter = static_cast<PdfExportModule*>(pModule.get())->create();
    EXPECT_EQ(pExporter->exportPdfErrorCode(0x10006), HxString(L"Pdf version for output file is unsupported."));
    HxSmartPtr<TestDrawing> pDrawing = newDrawing();
    pDrawing->addLayout(L"Model");
    PDFExportParams params = paramsFor(pDrawing.get());
    ASSERT_EQ(pExporter->exportPdf(params), 0u);
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(PdfTest::writeFile("loaded-module.pdf", outputBytes(params))));
  }
  // The test's own reference is dropped before the unload, so that it does not outlast the module
  // it points to.
  pModule.release();
  hxrxDynamicLinker()->unloadModule(L"SX_PdfExport");
  EXPECT_FALSE(hxrxDynamicLinker()->isModuleLoaded(L"SX_PdfExport"));
}

namespace {
// A 3D service as another module would attach it: to the service class the loaded export
// module registered, which it finds by name.
class AttachedService : public PdfExportServiceInterface
{
public:
  // Counted on the service itself, since its contexts carry no state.
  int drawables = 0;

  // Answers for the class registered under the name and leaves other classes to the base. The
  // caller receives a counted reference, hence the addRef before the return.
  HxRxObject* queryX(const HxRxClass* pClass) const override
  {
    // The null test comes first because the lookup gives null while no such class is registered,
    // and a null pClass would then compare equal to it.
    if (pClass && pClass == hxrxFindClass(L"PdfExportServiceInterface")) {
      auto* pSelf = const_cast<AttachedService*>(this);
      pSelf->addRef();
      return pSelf;
    }
    return PdfExportServiceInterface::queryX(pClass);
  }
  HxRxObjectPtr createViewportContext(HxRxObject*) override { return HxRxObjectImpl<Context>::createObject(); }
  uint32_t exportDrawable(HxRxObject*, const HxGiDrawable*, const PDF2PRCExportParams&) override
  {
    ++drawables;
    return 0;
  }
  uint32_t writeViewportStream(const HxSmartPtr<HxStreamBuf>& pStream, HxRxObject*, const PDF2PRCExportParams&) override
  {
    const std::string bytes = "PRC-DATA";
    // The length is that of the string without its terminator, 8 bytes, which the test later looks
    // for in the finished PDF.
    pStream->putBytes(bytes.data(), uint32_t(bytes.size()));
    return 0;
  }

private:
  class Context : public HxRxObject
  {};
};

class EverythingTo3d : public HxPrcContextForPdfExport
{
public:
  bool shouldExportAsPRC(const HxGiDrawable*, const HxGiPathNode*, const HxGsClientViewInfo&,
                         uint32_t& viewportIndex) const override
  {
    // One index for all drawables, so they share a single viewport and a single context.
    viewportIndex = 1;
    return true;
  }
};

class Edge : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    // The last point is lifted to z 40, which gives the line some extent along all three axes.
    const HxGePoint3d edge[] = {{50, 50, 0}, {150, 50, 0}, {150, 150, 40}};
    pWd->geometry().polyline(3, edge);
  }
};
} // namespace

// Loading the module registers the service class, the test hangs its own service on that class,
// and an export with 3D content on must then find it. The counter proves that the drawable
// arrived, and the marker text in the PDF proves that the service's stream was embedded.
TEST(PdfExportModuleLoad, ALoadedModulesThreeDimensionalExportReachesTheAttachedService)
{
  TestClasses classes;
  HxRxModulePtr pModule = hxrxDynamicLinker()->loadModule(L"SX_PdfExport", false);
  ASSERT_FALSE(pModule.isNull());
  HxRxClass* pServiceClass = hxrxFindClass(L"PdfExportServiceInterface");
  ASSERT_NE(pServiceClass, nullptr) << "the module registers the service class";
  auto pService = HxRxObjectImpl<AttachedService>::createObject();
  // Attached before the export starts, since the exporter reaches the service through this class.
  pServiceClass->addX(pServiceClass, pService.get());
  {
    HxSmartPtr<HxPdfExport> pExporter = static_cast<PdfExportModule*>(pModule.get())->create();
    HxSmartPtr<TestDrawing> pDrawing = newDrawing();
    pDrawing->addLayout(L"Model");
    Edge edge;
    pDrawing->m_drawables = {&edge};
    pDrawing->m_viewCenter = {105, 148.5, 0};
    PDFExportParams params = paramsFor(pDrawing.get());
    params.m_prcMode = 1;
    params.m_prcContext = HxRxObjectImpl<EverythingTo3d>::createObject();
    ASSERT_EQ(pExporter->exportPdf(params), 0u);
    EXPECT_EQ(pService->drawables, 1);
    const std::string path = PdfTest::writeFile("loaded-module-3d.pdf", outputBytes(params));
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path));
    EXPECT_NE(PdfTest::objectsText(path).find("PRC-DATA"), std::string::npos);
  }
  // Detached while the class still exists. Unloading the module takes the class away, as the last
  // lookup shows, and pServiceClass must not be used after that.
  pServiceClass->delX(pServiceClass);
  pModule.release();
  hxrxDynamicLinker()->unloadModule(L"SX_PdfExport");
  EXPECT_EQ(hxrxFindClass(L"PdfExportServiceInterface"), nullptr);
}
