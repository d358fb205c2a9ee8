#pragma once

#include <memory>
#include <string>

#include "pdftoolkit/PDFTrueTypeFonts.h"
#include "pdftoolkit/PDFType1Font.h"
#include "pdftoolkit/PDFType3Font.h"

namespace SX_PDF {
namespace SX_PDF_HELPER_FUNCS {

// A font entered in a resource dictionary under its resource name. An empty name means
// the font could not be made (unreadable file, not a standard font).
template <class Font>
struct PDFFontResource
{
  std::string resourceName;
  std::shared_ptr<Font> font;
};

// The document's font for a TrueType style, made on the style's first use and entered in the
// resources (once: a font entered there already keeps its name). `embed` embeds the program
// (to be subset once the text is known), `embedWhole` the whole program. `made` is set when
// the font was made by this call, cleared when an earlier one served. A Type 0 font needs a
// program with Unicode characters, a simple TrueType font takes a symbol font as well; an
// empty name when the font cannot be made.
PDFFontResource<PDFType0Font> addType0Font(PDFDocument& document, const PDFFontStyle& style, bool embed,
                                           bool embedWhole, PDFObject resources, bool& made);
PDFFontResource<PDFTrueTypeFont> addTrueTypeFont(PDFDocument& document, const PDFFontStyle& style, bool embed,
                                                 bool embedWhole, PDFObject resources, bool& made);
PDFFontResource<PDFType1Font> addType1Font(PDFDocument& document, const std::string& baseFont, PDFObject resources);
PDFFontResource<PDFType3Font> addType3Font(PDFDocument& document, const std::string& name, PDFObject resources,
                                           double unitsPerEm, double lineWeight);
// What a stroke-font text style asks of its Type 3 fonts: the files of its font and big
// font, and the units per height of its font.
struct PDFType3Style
{
  std::string fontFile;
  std::string bigFontFile;
  double unitsPerEm = 1000.0;
};
// The n-th Type 3 font of a style drawn at that line weight (in the stroke font's units),
// made on first request and entered in the resources under its own name, which is its
// resource name wherever it is entered.
PDFFontResource<PDFType3Font> addType3Font(PDFDocument& document, const PDFType3Style& style, int n, double lineWeight,
                                           PDFObject resources);
// The Type 3 font of that name made earlier in the document, or null.
std::shared_ptr<PDFType3Font> getType3FontByName(const PDFDocument& document, const std::string& name);
// Height of text of the given size in a font whose em box spans ascent to descent.
double textHeight(double size, int ascent, int descent);
// True for a font file name of an SHX (compiled shape) font.
bool isShx(const std::string& fontFile);
// Sets the text string object to the wide text; the encoding written is the toolkit's
// (PDFDocEncoding when the text fits, else UTF-16BE).
void getUnicodeTextString(const std::wstring& text, PDFObject& string);

} // namespace SX_PDF_HELPER_FUNCS
} // namespace SX_PDF
