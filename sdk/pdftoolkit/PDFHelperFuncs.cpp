// Creating fonts and entering them in resource dictionaries.
#include "pdftoolkit/PDFHelperFuncs.h"

#include "pdftoolkit/PDFContentStream.h"

#include <algorithm>
#include <cctype>

namespace SX_PDF {
namespace SX_PDF_HELPER_FUNCS {
namespace {
// Makes fonts or finds them again, and gives them a name in a /Font resource dictionary. TrueType
// based fonts and the numbered Type 3 fonts of a style are kept in the document under a text key,
// so a later request with the same key gets the same font object. The other fonts are created and
// entered directly. A null font becomes an empty result, which callers recognise by the empty
// resource name.
template <class Font>
PDFFontResource<Font> enter(PDFObject resources, std::shared_ptr<Font> font)
{
  if (!font)
    return {};
  return {PDFObjects::addResource(resources, "/Font", "F", font->dictionary()), font};
}

// The font under its name in the resources, entered there when it is not yet.
template <class Font>
PDFFontResource<Font> enterOnce(PDFObject resources, std::shared_ptr<Font> font)
{
  if (!font)
    return {};
  PDFObject fonts = PDFObjects::subDictionary(resources, "/Font");
  // Fonts are compared by object identity, not by content, so only this very dictionary counts as
  // entered. The key "/F3" is returned as "F3".
  for (const std::string& key : fonts.getKeys())
    if (fonts.getKey(key).isSameObjectAs(font->dictionary()))
      return {key.substr(1), font};
  return enter(resources, font);
}

template <class Font>
PDFFontResource<Font> addTrueTypeProgramFont(PDFDocument& document, const PDFFontStyle& style, bool embed,
                                             PDFObject resources, bool& made)
{
  // The kind is part of the key, so a Type 0 and a simple font from one file stay apart. Bold and
  // embedded but not italic ends in "101". Whatever must tell two fonts apart has to appear here.
  const std::string key = std::string(Font::kKind) + "|" + style.fontFile + "|" + std::to_string(style.bold) +
                          std::to_string(style.italic) + std::to_string(embed);
  made = false;
  if (auto font = std::dynamic_pointer_cast<Font>(document.fontWithKey(key)))
    return enterOnce(resources, font);
  auto font = Font::create(document, PDFFontProgram::open(style.fontFile), embed, style);
  made = font != nullptr;
  // A font that could not be made is not stored, so the next request tries the file again.
  if (font)
    document.setFontKey(key, font);
  return enterOnce(resources, font);
}
} // namespace

PDFFontResource<PDFType0Font> addType0Font(PDFDocument& document, const PDFFontStyle& style, bool embed,
                                           bool embedWhole, PDFObject resources, bool& made)
{
  // Either flag asks for embedding and only their combination goes into the key, so requests with
  // embed and with embedWhole share one font.
  return addTrueTypeProgramFont<PDFType0Font>(document, style, embed || embedWhole, resources, made);
}

PDFFontResource<PDFTrueTypeFont> addTrueTypeFont(PDFDocument& document, const PDFFontStyle& style, bool embed,
                                                 bool embedWhole, PDFObject resources, bool& made)
{
  return addTrueTypeProgramFont<PDFTrueTypeFont>(document, style, embed || embedWhole, resources, made);
}

PDFFontResource<PDFType1Font> addType1Font(PDFDocument& document, const std::string& baseFont, PDFObject resources)
{
  return enter(resources, PDFType1Font::create(document, baseFont));
}

PDFFontResource<PDFType3Font> addType3Font(PDFDocument& document, const std::string& name, PDFObject resources,
                                           double unitsPerEm, double lineWeight)
{
  return enter(resources, PDFType3Font::create(document, name, unitsPerEm, lineWeight));
}

PDFFontResource<PDFType3Font> addType3Font(PDFDocument& document, const PDFType3Style& style, int n, double lineWeight,
                                           PDFObject resources)
{
  // The units per em are not part of the key: the value given with the first request holds for
  // later ones. Line weights that are written alike also share a font.
  const std::string key = "Type3|" + style.fontFile + "|" + style.bigFontFile + "|" +
                          PDFIContentCommands::number(lineWeight) + "|" + std::to_string(n);
  auto font = std::dynamic_pointer_cast<PDFType3Font>(document.fontWithKey(key));
  if (!font) {
    // The number is one more than the count of the document's fonts, so with four fonts present
    // the new one is T3F5.
    font = PDFType3Font::create(document, "T3F" + std::to_string(document.fonts().size() + 1), style.unitsPerEm,
                                lineWeight);
    document.setFontKey(key, font);
  }
  PDFObject fonts = PDFObjects::subDictionary(resources, "/Font");
  // The font's own name is the key, so entering it again in the same resources just rewrites the
  // same entry.
  fonts.replaceKey("/" + font->name(), font->dictionary());
  return {font->name(), font};
}

std::shared_ptr<PDFType3Font> getType3FontByName(const PDFDocument& document, const std::string& name)
{
  // The list mixes kinds of fonts; the cast passes over those that are not Type 3, and the first
  // match wins.
  for (const auto& font : document.fonts())
    if (auto type3 = std::dynamic_pointer_cast<PDFType3Font>(font); type3 && type3->name() == name)
      return type3;
  return nullptr;
}

double textHeight(double size, int ascent, int descent)
{
  // Descent is negative below the base line, so subtracting it adds to the height: size 12 with
  // 750 and -250 gives 12.
  return size * (ascent - descent) / 1000.0;
}

bool isShx(const std::string& fontFile)
{
  if (fontFile.size() < 4)
    return false;
  std::string extension = fontFile.substr(fontFile.size() - 4);
  // The lambda takes an unsigned char because tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII letters.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return extension == ".shx";
}

void getUnicodeTextString(const std::wstring& text, PDFObject& string)
{
  string = PDFObjects::textString(text);
}

} // namespace SX_PDF_HELPER_FUNCS
} // namespace SX_PDF
