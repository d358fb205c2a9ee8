// Creating fonts and entering them in resource dictionaries.
#include "pdftoolkit/PDFHelperFuncs.h"

#include <algorithm>
#include <cctype>

namespace SX_PDF
{
namespace SX_PDF_HELPER_FUNCS
{
namespace
{
template <class Font> PDFFontResource<Font> enter(PDFObject resources, std::shared_ptr<Font> font)
{
  if (!font)
    return {};
  return {PDFObjects::addResource(resources, "/Font", "F", font->dictionary()), font};
}
} // namespace

PDFFontResource<PDFType0Font> addType0Font(PDFDocument& document, const std::string& fontFile, PDFObject resources,
                                           bool embed)
{
  return enter(resources, PDFType0Font::create(document, PDFFontProgram::open(fontFile), embed));
}

PDFFontResource<PDFTrueTypeFont> addTrueTypeFont(PDFDocument& document, const std::string& fontFile,
                                                 PDFObject resources, bool embed)
{
  return enter(resources, PDFTrueTypeFont::create(document, PDFFontProgram::open(fontFile), embed));
}

PDFFontResource<PDFType1Font> addType1Font(PDFDocument& document, const std::string& baseFont, PDFObject resources)
{
  return enter(resources, PDFType1Font::create(document, baseFont));
}

PDFFontResource<PDFType3Font> addType3Font(PDFDocument& document, const std::string& name, PDFObject resources,
                                           double scale, double lineWeight)
{
  return enter(resources, PDFType3Font::create(document, name, scale, lineWeight));
}

std::shared_ptr<PDFType3Font> getType3FontByName(const PDFDocument& document, const std::string& name)
{
  for (const auto& font : document.fonts())
    if (auto type3 = std::dynamic_pointer_cast<PDFType3Font>(font); type3 && type3->name() == name)
      return type3;
  return nullptr;
}

double textHeight(double size, int ascent, int descent)
{
  return size * (ascent - descent) / 1000.0;
}

bool isShx(const std::string& fontFile)
{
  if (fontFile.size() < 4)
    return false;
  std::string extension = fontFile.substr(fontFile.size() - 4);
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension == ".shx";
}

void getUnicodeTextString(const std::wstring& text, PDFObject& string)
{
  string = PDFObjects::textString(text);
}

} // namespace SX_PDF_HELPER_FUNCS
} // namespace SX_PDF
