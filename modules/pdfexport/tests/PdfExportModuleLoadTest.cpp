// The module as a host meets it: loaded by name through the kit loader.
#include "PdfCheckTools.h"
#include "PdfExportFixtures.h"

#include "kit/HxRxDynamicLinker.h"
#include "module/PdfExportModule.h"

#include <gtest/gtest.h>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

TEST(PdfExportModuleLoad, LoadedModuleExportsADrawing)
{
  TestClasses classes;
  HxRxModulePtr pModule = hxrxDynamicLinker()->loadModule(L"SX_PdfExport", false);
  ASSERT_FALSE(pModule.isNull());
  EXPECT_EQ(pModule->moduleName(), HxString(L"SX_PdfExport"));
  {
    HxSmartPtr<HxPdfExport> pExporter = static_cast<PdfExportModule*>(pModule.get())->create();
    EXPECT_EQ(pExporter->exportPdfErrorCode(0x10006), HxString(L"Pdf version for output file is unsupported."));
    HxSmartPtr<TestDrawing> pDrawing = newDrawing();
    pDrawing->addLayout(L"Model");
    PDFExportParams params = paramsFor(pDrawing.get());
    ASSERT_EQ(pExporter->exportPdf(params), 0u);
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(PdfTest::writeFile("loaded-module.pdf", outputBytes(params))));
  }
  pModule.release();
  hxrxDynamicLinker()->unloadModule(L"SX_PdfExport");
  EXPECT_FALSE(hxrxDynamicLinker()->isModuleLoaded(L"SX_PdfExport"));
}
