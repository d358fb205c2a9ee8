// The exporter's message table and the defaults of the parameter record.
#include "PdfExportFixtures.h"

#include "kit/HxResult.h"
#include "kit/HxRxObjectImpl.h"
#include "module/PdfExporter.h"

#include <gtest/gtest.h>

using namespace SX_PDF_2D_EXPORT;

// Compares the text for each code with a literal. The codes fall in two runs, 0 to 8 and 0x10000
// to 0x10011, and the last four rows probe outside them: 9 and 0x10012 sit one past each run,
// 0xFFFF one below the second, and 0x12345 far beyond. A new message at the end of a run therefore
// has to replace the probe that now holds its code.
TEST(PdfExportMessages, TableIsExact)
{
  const std::pair<uint32_t, const wchar_t*> table[] = {
      {0, L"No error."},
      {1, L"Unknown exception in pdf export."},
      {2, L"Array is empty."},
      {3, L"Array must be sorted."},
      {4, L"Element is duplicated."},
      {5, L"Document of OCG is null."},
      {6, L"There is no requested key in the dictionary."},
      {7, L"Base name for the unique property is not defined."},
      {8, L"This way is not implemented yet."},
      {0x10000, L"Internal error."},
      {0x10001, L"Cannot convert SHX font to PDF font format."},
      {0x10002, L"Paper size or margins are invalid."},
      {0x10003, L"Output stream is uninit."},
      {0x10004, L"Database hasn't specified layout name."},
      {0x10005, L"Input parameter database is null."},
      {0x10006, L"Pdf version for output file is unsupported."},
      {0x10007, L"Number of Layouts are not equal to number of pages."},
      {0x10008, L"Cannot restore page parameters from layout."},
      {0x10009, L"Cannot restore font descriptor from font."},
      {0x1000A, L"Layout overall viewport is invalid."},
      {0x1000B, L"Cannot calculate view extents."},
      {0x1000C, L"Layer support required v1.5."},
      {0x1000D, L"Invalid resolution value (DPI)."},
      {0x1000E, L"Missing PdfExportService service."},
      {0x1000F, L"EnablePRC cannot be used with UseHLR flag."},
      {0x10010, L"Version 1.6 or higher required for 3d entities processing."},
      {0x10011, L"PdfExportService missed."},
      {9, L"Undefined error."},
      {0x10012, L"Undefined error."},
      {0x12345, L"Undefined error."},
      {0xFFFF, L"Undefined error."},
  };
  // The exporter is built directly, with no module loaded, so looking up a message must not depend
  // on module start-up.
  HxSmartPtr<PdfExporter> pExporter = HxRxObjectImpl<PdfExporter>::createObject();
  for (const auto& [code, text] : table)
    EXPECT_EQ(pExporter->exportPdfErrorCode(code), HxString(text)) << std::hex << code;
  // A kit error's own text.
  EXPECT_EQ(pExporter->exportPdfErrorCode(0x20000 + kInvalidIndex), HxString(hxResultMessage(kInvalidIndex)));
}

// Pins the values a default-constructed record starts with, then shows that assigned records do
// not share later changes to their arrays.
TEST(PdfExportParams, DefaultsAndCopyOnWrite)
{
  PDFExportParams params;
  EXPECT_EQ(params.m_version, 17);
  EXPECT_EQ(params.m_background, 0xFFFFFFu);
  EXPECT_EQ(params.m_bitmapDPI, 72);
  EXPECT_EQ(params.m_geomDPI, 600);
  EXPECT_EQ(params.m_colorImagesDPI, 400);
  EXPECT_EQ(params.m_bwImagesDPI, 400);
  // 0xB06 has five bits set: 0x800, 0x200, 0x100, 0x4 and 0x2. Changing the default of any one
  // flag changes this number.
  EXPECT_EQ(params.m_flags, 0xB06u);
  EXPECT_TRUE(params.m_clipRasterImages);
  EXPECT_EQ(params.m_imageQuality, 50);
  EXPECT_EQ(params.m_reserved2, 0xFFFFFFu);
  // The four pointers are joined with "or", so a single one that is not null fails the check.
  EXPECT_FALSE(params.m_database || params.m_output || params.m_palette || params.m_prcContext);
  EXPECT_TRUE(params.m_layouts.isEmpty() && params.m_pageParams.isEmpty() && params.m_watermarks.isEmpty());
  EXPECT_EQ(params.m_pdfAMode + params.m_prcMode + params.m_colorPolicy + params.m_solidHatchMode, 0);

  params.m_layouts.append(HxString(L"A"));
  PDFExportParams copy;
  // The copy exists before it is assigned to, so this runs the assignment operator and not the
  // copy constructor.
  copy = params;
  copy.m_layouts.append(HxString(L"B"));
  // Appending "B" through the copy must leave the source at one layout while the copy has two. A
  // plainly shared array would show two in both.
  EXPECT_EQ(params.m_layouts.length(), 1u);
  EXPECT_EQ(copy.m_layouts.length(), 2u);
}
