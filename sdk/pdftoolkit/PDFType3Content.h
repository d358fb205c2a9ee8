#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pdftoolkit/PDFBaseDictionary.h"
#include "pdftoolkit/PDFContentStream.h"

namespace SX_PDF {

// The content commands of a Type 3 glyph procedure: the path operators and the glyph
// width operators that must come first.
class PDFIContentCommands4Type3 : public PDFIContentCommands
{
public:
  // Glyph width; the glyph sets its own colour.
  void d0(double wx, double wy);
  // Glyph width and bounding box; the glyph takes the colour of the text.
  void d1(double wx, double wy, double llx, double lly, double urx, double ury);
};

// One glyph procedure stream of a Type 3 font, its operators collected in memory.
class PDFContentStream4Type3 : public PDFIContentCommands4Type3
{
public:
  PDFContentStream4Type3(PDFDocument&, PDFObject stream) : m_stream(stream) {}
  // A stream always is an indirect object.
  static PDFSmartPtr<PDFContentStream4Type3> createObject(PDFDocument& document, bool indirect = true);

  const PDFObject& object() const { return m_stream; }
  const std::string& text() const { return m_text; }
  // Stores the collected operators as the stream's data.
  void flush();

protected:
  void write(const std::string& text) override { m_text += text; }

private:
  PDFObject m_stream;
  std::string m_text;
};

// A /ToUnicode CMap stream of one-byte codes.
class PDFToUnicodeCMap : public PDFObjectBase
{
public:
  using PDFObjectBase::PDFObjectBase;
  static PDFSmartPtr<PDFToUnicodeCMap> createObject(PDFDocument& document, bool indirect = true);
  // The (code, Unicode) pairs as the map's data: 0 on success, 1 when a code is beyond one
  // byte or a value beyond Unicode.
  int fill(const std::vector<std::pair<uint32_t, uint32_t>>& pairs);
};

} // namespace SX_PDF
