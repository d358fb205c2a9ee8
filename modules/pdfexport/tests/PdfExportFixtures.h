#pragma once

#include "dbroot/HxDbBaseDatabasePE.h"
#include "dbroot/HxDbBaseLayoutPE.h"
#include "export/PDFExportParams.h"
#include "gi/HxGiDrawable.h"

#include <string>
#include <vector>

namespace PdfExportTest
{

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

class TestLayer : public HxRxObject
{
  HX_DECLARE_MEMBERS(TestLayer);

  HxString m_name;
  bool m_off = false;
  bool m_frozen = false;
};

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
  HxString m_current;
  HxString m_fileName;
  int m_openTransactions = 0;
  int m_transactionsStarted = 0;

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
// A file's objects as qpdf lists them, without what differs from one run to the next
// (dates, the file id, the metadata's ids).
std::string stableObjects(const std::string& path);

} // namespace PdfExportTest
