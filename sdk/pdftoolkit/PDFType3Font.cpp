// Type 3 fonts: character procedures, differences, widths and ToUnicode.
#include "pdftoolkit/PDFType3Font.h"

#include "pdftoolkit/PDFToUnicode.h"

namespace SX_PDF {

// Builds a Type 3 font in two stages. create makes the dictionary and registers the font with the
// document, addGlyph gathers glyphs by code in m_glyphs, and complete turns them into procedures,
// encoding, widths and the ToUnicode map. Glyphs must therefore be added before complete runs.
std::shared_ptr<PDFType3Font> PDFType3Font::create(PDFDocument& document, const std::string& name, double unitsPerEm,
                                                   double lineWeight)
{
  auto font = std::make_shared<PDFType3Font>();
  font->m_name = name;
  // Zero, negative or NaN units would spoil the division in getScale, so they become 1000, a scale
  // of 1.
  font->m_unitsPerEm = unitsPerEm > 0.0 ? unitsPerEm : 1000.0;
  font->m_lineWeight = lineWeight;
  font->m_dictionary = document.newDictionary(true, "Font");
  font->m_dictionary.replaceKey("/Subtype", PDFObjects::name("Type3"));
  font->m_dictionary.replaceKey("/Name", PDFObjects::name(name));
  PDFObject matrix = QPDFObjectHandle::newArray();
  for (double v : {0.001, 0.0, 0.0, 0.001, 0.0, 0.0})
    matrix.appendItem(PDFObjects::real(v));
  font->m_dictionary.replaceKey("/FontMatrix", matrix);
  font->m_dictionary.replaceKey("/FontBBox", PDFObjects::rectangle(0, 0, 0, 0));
  font->m_dictionary.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
  document.registerFont(font);
  return font;
}

void PDFType3Font::addGlyph(uint8_t code, double width, const std::string& operators, uint32_t unicode)
{
  m_glyphs[code] = Glyph{width, operators, unicode};
}

void PDFType3Font::complete(PDFDocument& document)
{
  // A font whose glyphs a caller wrote itself (the export's Type 3 optimizer) is complete.
  if (m_dictionary.hasKey("/CharProcs"))
    return;
  PDFObject procs = QPDFObjectHandle::newDictionary();
  PDFObject differences = QPDFObjectHandle::newArray();
  PDFObject widths = QPDFObjectHandle::newArray();
  std::map<uint32_t, uint32_t> toUnicode;
  // The map is sorted by code, so its ends are the lowest and highest codes. Without glyphs both
  // are 0 and /Widths gets a single zero.
  const int first = m_glyphs.empty() ? 0 : m_glyphs.begin()->first;
  const int last = m_glyphs.empty() ? 0 : m_glyphs.rbegin()->first;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end
  // when last is 255.
  for (int code = first; code <= last; ++code) {
    const auto it = m_glyphs.find(static_cast<uint8_t>(code));
    // /Widths needs an entry for every code from first to last, gaps included. Glyphs at 65 and 67
    // give three widths, the middle one 0, while /Differences becomes [65 /g65 67 /g67].
    widths.appendItem(PDFObjects::real(it == m_glyphs.end() ? 0.0 : it->second.width));
    if (it == m_glyphs.end())
      continue;
    const std::string glyphName = "g" + std::to_string(code);
    // d0: the glyph sets its own colour; its width is that of the /Widths entry.
    procs.replaceKey("/" + glyphName, document.newStream(PDFObjects::real(it->second.width).unparse() + " 0 d0\n" +
                                                         it->second.operators));
    differences.appendItem(PDFObjects::integer(code));
    differences.appendItem(PDFObjects::name(glyphName));
    // A glyph without a character is still drawn but gets no ToUnicode entry.
    if (it->second.unicode)
      toUnicode[static_cast<uint32_t>(code)] = it->second.unicode;
  }
  PDFObject encoding = QPDFObjectHandle::newDictionary();
  encoding.replaceKey("/Type", PDFObjects::name("Encoding"));
  encoding.replaceKey("/Differences", differences);
  // Once this key is set, another call to complete returns at the top, so glyphs added later are
  // not written.
  m_dictionary.replaceKey("/CharProcs", procs);
  m_dictionary.replaceKey("/Encoding", encoding);
  m_dictionary.replaceKey("/FirstChar", PDFObjects::integer(first));
  m_dictionary.replaceKey("/LastChar", PDFObjects::integer(last));
  m_dictionary.replaceKey("/Widths", widths);
  // A zero box tells readers nothing about the glyphs' extent, which the standard allows.
  m_dictionary.replaceKey("/FontBBox", PDFObjects::rectangle(0, 0, 0, 0));
  m_dictionary.replaceKey("/ToUnicode", document.newStream(toUnicodeCMap(toUnicode, 1)));
}

} // namespace SX_PDF
