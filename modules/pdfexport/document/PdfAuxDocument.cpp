// The document skeleton: pages, information, metadata, output intent, palette.
#include "document/PDFAUX.h"

#include "kit/HxAnsiString.h"
#include "kit/HxCharMapper.h"
#include "pdftoolkit/PDFColorProfile.h"
#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFHelperFuncs.h"
#include "pdftoolkit/PDFMetadataStream.h"
#include "pdftoolkit/PdfException.h"

#include <cmath>
#include <ctime>

namespace SX_PDF_2D_EXPORT
{
namespace PDFAUX
{
using SX_PDF::PDFObject;
namespace PDFObjects = SX_PDF::PDFObjects;

namespace
{
// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. A paper width of 595.276 becomes 595 and a height of 841.89 becomes 842.
int roundHalfUp(double value)
{
  const double f = std::floor(value);
  return static_cast<int>(value - f >= 0.5 ? f + 1.0 : f);
}

std::string utf8(const HxString& text)
{
  HxAnsiString bytes;
  HxCharMapper::unicodeToUtf8(text, bytes);
  return std::string(bytes.c_str(), static_cast<size_t>(bytes.getLength()));
}
} // namespace

// The text is a literal, so the returned pointer stays valid for the whole run and must not be
// freed.
const char* builtInProducer()
{
  return "HFN PDF Export v22.8.0.0 (v22.8.0.0)";
}

void createBasePDF4DWG(SX_PDF::PDFDocument& document, const HxArray<HxGsPageParams>& pages,
                       const PDFExportParams& params)
{
  auto tree = SX_PDF::PDFPageNodeDictionary::createObject(document, true);
  for (const HxGsPageParams& paper : pages)
  {
    auto page = SX_PDF::PDFPageDictionary::createObject(document, true);
    auto mediaBox = SX_PDF::PDFRectangle::createObject(document, false);
    mediaBox->set(0, 0, roundHalfUp(paper.getPaperWidth()), roundHalfUp(paper.getPaperHeight()));
    page->AddItem("MediaBox", mediaBox);
    auto content = document.newContentStream();
    // Contents is an array even for a single stream, because updateContentStreamWithCM accepts
    // nothing else and inserts its scaling stream in front of that one item.
    auto contents = SX_PDF::PDFArray::createObject(document, false);
    contents->append(content->stream());
    page->AddItem("Contents", contents);
    // In this mode the page selects DeviceRGB for filling (cs) and stroking (CS) before anything
    // is drawn, and gets its own resource dictionary. In other modes no Resources entry is added
    // here.
    if (params.m_pdfAMode == 2)
    {
      content->cs("DeviceRGB");
      content->CS("DeviceRGB");
      page->AddItem("Resources", createResDictionary4DWG(document));
    }
    tree->AddKids(page);
  }
  auto catalog = SX_PDF::PDFCatalogDictionary::createObject(document, true);
  // The root has to be in place before the functions below run: CreateOutputIntent throws without
  // a catalog, and createDocumentInformation puts PDF/A metadata into it.
  document.setRoot(catalog->object());
  catalog->AddItem("Pages", tree);
}

void createDocumentInformation(SX_PDF::PDFDocument& document, const PDFExportParams& params)
{
  auto info = SX_PDF::PDFDocumentInformation::createObject(document, true);
  SX_PDF::PDFMetadataStream metadata;
  // Each row ties a dictionary key to its parameter and to the matching metadata field, so both
  // places carry the same text.
  const std::pair<const char*, std::pair<const HxString*, std::string*>> fields[] = {
      {"/Title", {&params.m_title, &metadata.title}},       {"/Author", {&params.m_author, &metadata.author}},
      {"/Subject", {&params.m_subject, &metadata.subject}}, {"/Keywords", {&params.m_keywords, &metadata.keywords}},
      {"/Creator", {&params.m_creator, &metadata.creator}}, {"/Producer", {&params.m_producer, &metadata.producer}},
  };
  for (const auto& [key, field] : fields)
  {
    // An empty parameter is left out of both the dictionary and the metadata.
    if (field.first->isEmpty())
      continue;
    PDFObject text;
    SX_PDF::SX_PDF_HELPER_FUNCS::getUnicodeTextString(field.first->str(), text);
    info->AddItem(key, text);
    *field.second = utf8(*field.first);
  }
  // The loop has skipped an empty producer, so the built-in text is entered here, again in both
  // places.
  if (params.m_producer.isEmpty())
  {
    info->AddItem("Producer", PDFObjects::byteString(builtInProducer()));
    metadata.producer = builtInProducer();
  }
  // The clock is read once so that CreationDate and the metadata's creation date agree, as PDF/A
  // requires.
  const std::time_t now = std::time(nullptr);
  info->AddItem("CreationDate", PDFObjects::date(now));
  if (document.isPdfA())
  {
    metadata.creationDate = now;
    metadata.pdfAPart = params.m_pdfAMode;
    metadata.pdfAConformance = 2;
    document.Root().replaceKey("/Metadata", metadata.makeStream(document));
  }
  document.setDocumentInformation(info->object());
}

void CreateOutputIntent(SX_PDF::PDFDocument& document)
{
  auto catalog = SX_PDF::PDFCatalogDictionary::ofDocument(document);
  if (!catalog)
    throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
  // An existing entry is kept, so a repeated call adds no second intent.
  if (catalog->HasItem("OutputIntents"))
    return;
  auto intent = SX_PDF::PDFOutputIntentsDictionary::createObject(document, false);
  intent->setDestOutputProfile(SX_PDF::PDFICCBasedStream::createObject(document, true));
  auto intents = SX_PDF::PDFArray::createObject(document, false);
  intents->append(intent);
  catalog->AddItem("OutputIntents", intents);
}

SX_PDF::PDFSmartPtr<SX_PDF::PDFResourceDictionary> createResDictionary4DWG(SX_PDF::PDFDocument& document)
{
  return SX_PDF::PDFResourceDictionary::createObject(document, true);
}

SX_PDF::PDFSmartPtr<SX_PDF::PDFIndexedRGBColorSpace> CreateIndexedRGBColorSpace(const uint32_t* colors, uint32_t count,
                                                                                SX_PDF::PDFDocument& document)
{
  auto space = SX_PDF::PDFIndexedRGBColorSpace::createObject(document, true);
  // Red comes from the low byte: 0x00112233 gives red 0x33, green 0x22 and blue 0x11. The top byte
  // is ignored, and a count of 0 leaves the table empty.
  for (uint32_t i = 0; i < count; ++i)
    space->getLookup().addRGB(colors[i] & 0xFF, (colors[i] >> 8) & 0xFF, (colors[i] >> 16) & 0xFF);
  return space;
}

SX_PDF::PDFSmartPtr<SX_PDF::PDFIndexedRGBColorSpace> CreateIndexedRGBColorSpace(const uint8_t* bytes, uint32_t length,
                                                                                SX_PDF::PDFDocument& document)
{
  auto space = SX_PDF::PDFIndexedRGBColorSpace::createObject(document, true);
  // The length counts bytes, not colours, so 256 colours need 768.
  space->getLookup().addRGB(bytes, length);
  return space;
}

void createIndexedDWGPalette(SX_PDF::PDFResourceDictionary& resources, const uint32_t* colors, uint32_t count,
                             SX_PDF::PDFDocument& document)
{
  resources.getColorSpace()->AddItem("DWGPalette", CreateIndexedRGBColorSpace(colors, count, document));
}

} // namespace PDFAUX
} // namespace SX_PDF_2D_EXPORT
