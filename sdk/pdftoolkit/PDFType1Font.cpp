// The standard 14 fonts and their metrics.
#include "pdftoolkit/PDFType1Font.h"

#include <algorithm>
#include <cstring>

namespace SX_PDF
{
namespace
{
// Makes fonts for the standard 14 names and measures text from a built-in table. findMetrics turns
// a name into a row index, which create keeps in the font. The measuring functions read that row
// without a check, so they rely on the index create stored.
struct Base14Metrics
{
  const char* name;
  int descent;
  int ascent;
  int widths[224]; // codes 32..255
};

const Base14Metrics kBase14[] = {
#include "Base14Metrics.inc"
};

int findMetrics(const std::string& baseFont)
{
  // The names must match exactly, case included.
  for (size_t i = 0; i < std::size(kBase14); ++i)
    if (baseFont == kBase14[i].name)
      return static_cast<int>(i);
  return -1;
}
} // namespace

std::string PDFType1Font::standardFontName(int font)
{
  // The number is used directly as a row index, so the rows must stand in the order callers number
  // the fonts.
  return font >= 0 && font < static_cast<int>(std::size(kBase14)) ? kBase14[font].name : "Helvetica";
}

bool PDFType1Font::isStandardFont(const std::string& baseFont)
{
  return findMetrics(baseFont) >= 0;
}

std::shared_ptr<PDFType1Font> PDFType1Font::create(PDFDocument& document, const std::string& baseFont)
{
  const int metrics = findMetrics(baseFont);
  if (metrics < 0)
    return nullptr;
  auto font = std::make_shared<PDFType1Font>();
  font->m_baseFont = baseFont;
  font->m_metrics = metrics;
  font->m_dictionary = document.newDictionary(true, "Font");
  font->m_dictionary.replaceKey("/Subtype", PDFObjects::name("Type1"));
  font->m_dictionary.replaceKey("/BaseFont", PDFObjects::name(baseFont));
  // Symbol and ZapfDingbats keep their built-in encodings.
  if (baseFont != "Symbol" && baseFont != "ZapfDingbats")
    font->m_dictionary.replaceKey("/Encoding", PDFObjects::name("WinAnsiEncoding"));
  return font;
}

double PDFType1Font::getTextBaseWidth(const PDFType1Font& font, const std::string& text)
{
  const Base14Metrics& metrics = kBase14[font.m_metrics];
  // Codes below 32 have no entry and add nothing. 'A' (65) reads widths[33]; widths 500 and 250
  // sum to 750 and give 0.75.
  long total = 0;
  for (unsigned char ch : text)
    if (ch >= 32)
      total += metrics.widths[ch - 32];
  return total / 1000.0;
}

std::array<int, 4> PDFType1Font::getTextBBox(const PDFType1Font& font)
{
  const Base14Metrics& metrics = kBase14[font.m_metrics];
  // The right edge is the widest advance in the row.
  const int widest = *std::max_element(std::begin(metrics.widths), std::end(metrics.widths));
  return {0, metrics.descent, widest, metrics.ascent};
}

} // namespace SX_PDF
