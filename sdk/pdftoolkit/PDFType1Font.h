#pragma once

#include <array>
#include <memory>
#include <string>

#include "pdftoolkit/PDFFontBase.h"

namespace SX_PDF
{

// One of the 14 standard Type 1 fonts: never embedded, measured from its own metrics.
class PDFType1Font : public PDFFontBase
{
public:
  enum StandardType1FontsEnum
  {
    kTimesRoman, kTimesBold, kTimesItalic, kTimesBoldItalic,
    kHelvetica, kHelveticaBold, kHelveticaOblique, kHelveticaBoldOblique,
    kCourier, kCourierBold, kCourierOblique, kCourierBoldOblique,
    kSymbol, kZapfDingbats,
  };
  // The PostScript name of a standard font; Helvetica for a value outside the list.
  static std::string standardFontName(int font);

  // The standard font of that PostScript name, or null for any other name.
  static std::shared_ptr<PDFType1Font> create(PDFDocument& document, const std::string& baseFont);
  static bool isStandardFont(const std::string& baseFont);

  const std::string& baseFont() const { return m_baseFont; }
  // Width of 8-bit text (WinAnsi) at font size 1.
  static double getTextBaseWidth(const PDFType1Font& font, const std::string& text);
  // Font bounding box in thousandths of the size: llx, lly, urx, ury.
  static std::array<int, 4> getTextBBox(const PDFType1Font& font);

private:
  std::string m_baseFont;
  int m_metrics = 0;
};

} // namespace SX_PDF
