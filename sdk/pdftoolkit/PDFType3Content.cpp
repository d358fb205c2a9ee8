// Type 3 glyph procedures and the ToUnicode map of one-byte codes.
#include "pdftoolkit/PDFType3Content.h"

#include "pdftoolkit/PDFToUnicode.h"

#include <map>

namespace SX_PDF {

// Writes the width operators of Type 3 glyph procedures and the data of their streams. Operators
// pass through write into the text in memory and reach the PDF stream when flush is called, so
// flush must follow the last operator.
void PDFIContentCommands4Type3::d0(double wx, double wy)
{
  write(number(wx) + " " + number(wy) + " d0\n");
}

void PDFIContentCommands4Type3::d1(double wx, double wy, double llx, double lly, double urx, double ury)
{
  std::string text;
  for (double v : {wx, wy, llx, lly, urx, ury})
    text += number(v) + " ";
  write(text + "d1\n");
}

PDFSmartPtr<PDFContentStream4Type3> PDFContentStream4Type3::createObject(PDFDocument& document, bool)
{
  return std::make_shared<PDFContentStream4Type3>(document, document.newStream());
}

// The text is kept, so a later flush stores everything again, not just what was added. The null
// filter and parameters mark the data as unfiltered.
void PDFContentStream4Type3::flush()
{
  m_stream.replaceStreamData(m_text, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
}

PDFSmartPtr<PDFToUnicodeCMap> PDFToUnicodeCMap::createObject(PDFDocument& document, bool)
{
  return std::make_shared<PDFToUnicodeCMap>(document, document.newStream());
}

int PDFToUnicodeCMap::fill(const std::vector<std::pair<uint32_t, uint32_t>>& pairs)
{
  std::map<uint32_t, uint32_t> codeToUnicode;
  for (const auto& [code, unicode] : pairs) {
    // Returning here leaves the stream's data as it was. For a repeated code the last nonzero
    // value wins.
    if (code > 0xFF || unicode > 0x10FFFF)
      return 1;
    // Code 0 stands for no character.
    if (unicode)
      codeToUnicode[code] = unicode;
  }
  m_object.replaceStreamData(toUnicodeCMap(codeToUnicode, 1), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  return 0;
}

} // namespace SX_PDF
