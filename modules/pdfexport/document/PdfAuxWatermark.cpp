// Watermarks: a fixed-print annotation whose appearance draws one line of text.
#include "document/PDFAUX.h"

#include "kit/HxError.h"
#include "pdftoolkit/PDFAnnotationDictionaries.h"
#include "pdftoolkit/PDFAnnotations.h"
#include "pdftoolkit/PDFDocumentDictionaries.h"
#include "pdftoolkit/PDFFontProgram.h"
#include "pdftoolkit/PDFHelperFuncs.h"
#include "pdftoolkit/PDFTrueTypeFonts.h"
#include "pdftoolkit/PdfException.h"

#include <cmath>
#include <cstdlib>

namespace SX_PDF_2D_EXPORT {
using SX_PDF::PDFObject;
namespace PDFObjects = SX_PDF::PDFObjects;

namespace {
// Sizes are 16-bit: the search never leaves 1..65535, whatever the width available.
constexpr int kLargestFontSize = 65535;

// The TrueType file that stands in for a standard font where fonts must be embedded.
std::string substituteFontFile(int font)
{
  const std::string name = SX_PDF::PDFType1Font::standardFontName(font);
  const bool bold = name.find("Bold") != std::string::npos;
  const std::string family = name.rfind("Times", 0) == 0     ? "DejaVuSerif"
                             : name.rfind("Courier", 0) == 0 ? "DejaVuSansMono"
                                                             : "DejaVuSans";
  return "/usr/share/fonts/truetype/dejavu/" + family + (bold ? "-Bold" : "") + ".ttf";
}

std::string latin1(const HxString& text)
{
  std::string bytes;
  for (wchar_t ch : text.str())
    bytes += ch < 0x100 ? static_cast<char>(ch) : '?';
  return bytes;
}

// The largest size whose text is narrower than available, or the requested size when
// no size can be (nothing available, or text without width).
int fittedSize(int requested, double baseWidth, int64_t available)
{
  if (available <= 0 || baseWidth <= 0.0)
    return requested;
  int size = std::max(requested, 1);
  if (size * baseWidth >= available) {
    while (size > 1 && size * baseWidth >= available)
      --size;
    return size;
  }
  while (size < kLargestFontSize && size * baseWidth < available)
    ++size;
  return size * baseWidth >= available ? size - 1 : size;
}

// Counter-clockwise by angle (radians) about centre.
HxGeMatrix2d rotationAbout(double angle, const HxGePoint2d& centre)
{
  const HxGeVector2d xAxis(std::cos(angle), std::sin(angle)), yAxis(-std::sin(angle), std::cos(angle));
  const HxGePoint2d origin(centre.x - centre.x * xAxis.x - centre.y * yAxis.x,
                           centre.y - centre.x * xAxis.y - centre.y * yAxis.y);
  return HxGeMatrix2d::coordSystem(origin, xAxis, yAxis);
}
} // namespace

std::pair<int64_t, int64_t> getOffsetAndRotation(const Watermark& watermark, const HxGsDCRect& rect,
                                                 HxGeMatrix2d& matrix, uint16_t& fontSize)
{
  matrix = HxGeMatrix2d();
  SX_PDF::PDFDocument scratch;
  auto font = SX_PDF::PDFType1Font::create(scratch, SX_PDF::PDFType1Font::standardFontName(watermark.m_font));
  const double baseWidth = SX_PDF::PDFType1Font::getTextBaseWidth(*font, latin1(watermark.m_text));
  const auto box = SX_PDF::PDFType1Font::getTextBBox(*font);
  int size = watermark.m_fontSize;
  const int64_t width = rect.m_max.x - rect.m_min.x, height = rect.m_max.y - rect.m_min.y;
  if (watermark.m_scaleToPage) {
    int64_t available = width;
    if (watermark.m_position == 1 || watermark.m_position == 2) {
      const auto diagonal = static_cast<int64_t>(std::sqrt(double(width * width + height * height)));
      available = static_cast<int64_t>(diagonal - diagonal / 10.0);
    }
    size = fittedSize(size, baseWidth, available);
  }
  fontSize = static_cast<uint16_t>(size);
  const double w = size * baseWidth;
  const double h = (box[3] - std::abs(box[1]) + 1) / 1000.0 * size;
  const double descent = std::fabs(box[1] / 1000.0 * watermark.m_fontSize);
  const HxGePoint2d centre(static_cast<double>(rect.m_min.x + rect.m_max.x) * 0.5,
                           static_cast<double>(rect.m_min.y + rect.m_max.y) * 0.5);
  HxGePoint2d origin;
  switch (watermark.m_position) {
  case 0: origin = {centre.x - w / 2, centre.y - h / 2}; break;
  case 1:
  case 2: {
    // A rectangle without width turns by a right angle; one without extent has no diagonal.
    const double diagonalAngle = width == 0 && height == 0 ? 0.0 : std::atan(double(height) / double(width));
    matrix = rotationAbout(watermark.m_position == 1 ? -diagonalAngle : diagonalAngle, centre);
    origin = matrix.transformPoint({centre.x - w / 2, centre.y - h / 2});
    break;
  }
  case 3: origin = {double(rect.m_min.x), rect.m_max.y - h}; break;
  case 4: origin = {rect.m_max.x - w, rect.m_max.y - h}; break;
  case 5: origin = {rect.m_max.x - w, rect.m_min.y + descent}; break;
  case 6: origin = {double(rect.m_min.x), rect.m_min.y + descent}; break;
  default: break;
  }
  return {static_cast<int64_t>(origin.x), static_cast<int64_t>(origin.y)};
}

namespace PDFAUX {
namespace {
// The shared transparency state of an opacity, made once per document.
std::string opacityState(SX_PDF::PDFDocument& document, int opacity, SX_PDF::PDFXObjectForm& form)
{
  const std::string name = "WatermarkGS" + std::to_string(opacity);
  auto catalog = SX_PDF::PDFCatalogDictionary::ofDocument(document);
  auto tree = catalog ? catalog->getPages() : nullptr;
  if (!tree)
    throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
  auto shared = tree->getResources()->getExtGState();
  PDFObject state = shared->Find(name);
  if (!state.isDictionary()) {
    auto made = SX_PDF::PdfExtGState::createObject(document, true);
    made->setAlpha(opacity / 100.0, opacity / 100.0);
    state = made->object();
    shared->AddItem(name, state);
  }
  SX_PDF::PDFResourceDictionary own(document, form.resources());
  if (!own.getExtGState()->HasItem(name))
    own.getExtGState()->AddItem(name, state);
  return name;
}
} // namespace

void CreateWatermark(int index, const HxGsDCRect& pageRect, SX_PDF::PDFDocument& document,
                     const SX_PDF::PDFSmartPtr<SX_PDF::PDFPageDictionary>& page, const PDFExportParams& params)
{
  if (index < 0 || static_cast<unsigned>(index) >= params.m_watermarks.length())
    throw HxError_InvalidIndex();
  const Watermark watermark = params.m_watermarks[static_cast<unsigned>(index)];
  if (!page || watermark.m_text.isEmpty())
    return;
  const int64_t dx = (pageRect.m_max.x - pageRect.m_min.x) / 20, dy = (pageRect.m_max.y - pageRect.m_min.y) / 20;
  HxGsDCRect r;
  r.m_min = {pageRect.m_min.x + dx, pageRect.m_min.y + dy};
  r.m_max = {pageRect.m_max.x - dx, pageRect.m_max.y - dy};
  const std::array<double, 4> box = {double(r.m_min.x), double(r.m_min.y), double(r.m_max.x), double(r.m_max.y)};

  SX_PDF::PDFXObjectForm form = SX_PDF::newXObjectForm(document, box);
  const bool pdfA = params.m_pdfAMode != 0;
  std::string fontResource, shown;
  if (pdfA) {
    // PDF/A embeds every font: a TrueType face of the standard font's family stands in.
    auto font = SX_PDF::PDFType0Font::create(document,
                                             SX_PDF::PDFFontProgram::open(substituteFontFile(watermark.m_font)), true);
    if (!font)
      return;
    fontResource = PDFObjects::addResource(form.resources(), "/Font", "F", font->dictionary());
    std::u32string characters;
    for (wchar_t ch : watermark.m_text.str())
      characters += char32_t(ch);
    shown = font->encode(characters);
  } else {
    fontResource = SX_PDF::SX_PDF_HELPER_FUNCS::addType1Font(
                       document, SX_PDF::PDFType1Font::standardFontName(watermark.m_font), form.resources())
                       .resourceName;
    shown = latin1(watermark.m_text);
  }
  HxGeMatrix2d rotation;
  uint16_t fontSize = 0;
  const std::pair<int64_t, int64_t> origin = getOffsetAndRotation(watermark, r, rotation, fontSize);
  SX_PDF::PDFContentStream& content = *form.content;
  content.q();
  const double red = (watermark.m_color & 0xFF) / 255.0, green = ((watermark.m_color >> 8) & 0xFF) / 255.0,
               blue = ((watermark.m_color >> 16) & 0xFF) / 255.0;
  content.rg(red, green, blue);
  content.RG(red, green, blue);
  // PDF/A-1 has no transparency: its watermarks are opaque.
  if (watermark.m_opacity <= 99 && params.m_pdfAMode != 1)
    content.gs(opacityState(document, watermark.m_opacity, form));
  content.BT();
  content.Tf(fontResource, fontSize);
  content.Tm(rotation.xAxis().x, rotation.xAxis().y, rotation.yAxis().x, rotation.yAxis().y, double(origin.first),
             double(origin.second));
  content.Tj(shown);
  content.ET();
  content.Q();

  if (params.m_pdfAMode == 1) {
    // PDF/A-1 knows no watermark annotations: the form is drawn over the page's content,
    // in points, undoing the content's scaling to device units.
    // The pages share their resources through the page tree.
    auto catalog = SX_PDF::PDFCatalogDictionary::ofDocument(document);
    auto tree = catalog ? catalog->getPages() : nullptr;
    if (!tree)
      throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
    const std::string name = PDFObjects::addResource(tree->getResources()->object(), "/XObject", "Wm", form.stream);
    auto over = document.newContentStream();
    const double s = params.m_geomDPI / 72.0;
    over->q();
    over->cm(s, 0, 0, s, 0, 0);
    over->Do(name);
    over->Q();
    page->getContents()->append(over->stream());
    return;
  }

  auto annotation = SX_PDF::PDFWatermarkAnnotationDictionary::createObject(document, true);
  annotation->AddItem("Rect", form.dictionary().getKey("/BBox"));
  annotation->setPage(page);
  annotation->AddItem("FixedPrint", SX_PDF::PDFFixedPrintDictionary::createObject(document, false));
  annotation->setFlags(196);
  auto appearance = SX_PDF::PDFSubDictionary::createObject(document, false);
  appearance->AddItem("N", form.stream);
  annotation->AddItem("AP", appearance);
  page->getAnnots()->append(annotation);
}

} // namespace PDFAUX
} // namespace SX_PDF_2D_EXPORT
