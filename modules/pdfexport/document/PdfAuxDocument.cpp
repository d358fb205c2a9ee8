// The document skeleton: pages, information, metadata, output intent, palette.
#include "document/PDFAUX.h"

#include "kit/HxAnsiString.h"
#include "kit/HxCharMapper.h"
#include "pdftoolkit/PDFColorProfile.h"
#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFMetadataStream.h"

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

const char* builtInProducer()
{
  return "HFN PDF Export v22.8.0.0 (v22.8.0.0)";
}

void createBasePDF4DWG(SX_PDF::PDFDocument& document, const HxArray<HxGsPageParams>& pages,
                       const PDFExportParams& params)
{
  PDFObject tree = document.newDictionary(true, "Pages");
  PDFObject kids = document.newArray();
  for (const HxGsPageParams& paper : pages)
  {
    PDFObject page = document.newDictionary(true, "Page");
    page.replaceKey("/Parent", tree);
    page.replaceKey("/MediaBox", PDFObjects::rectangle(0, 0, roundHalfUp(paper.getPaperWidth()),
                                                       roundHalfUp(paper.getPaperHeight())));
    auto content = document.newContentStream();
    PDFObject contents = document.newArray();
    contents.appendItem(content->stream());
    page.replaceKey("/Contents", contents);
    if (params.m_pdfAMode == 2)
    {
      content->cs("DeviceRGB");
      content->CS("DeviceRGB");
      page.replaceKey("/Resources", createResDictionary4DWG(document));
    }
    kids.appendItem(page);
  }
  tree.replaceKey("/Kids", kids);
  tree.replaceKey("/Count", PDFObjects::integer(pages.length()));
  PDFObject catalog = document.newDictionary(true, "Catalog");
  document.setRoot(catalog);
  catalog.replaceKey("/Pages", tree);
}

void createDocumentInformation(SX_PDF::PDFDocument& document, const PDFExportParams& params)
{
  PDFObject info = document.newDictionary(true);
  SX_PDF::PDFMetadataStream metadata;
  const std::pair<const char*, std::pair<const HxString*, std::string*>> fields[] = {
      {"/Title", {&params.m_title, &metadata.title}},       {"/Author", {&params.m_author, &metadata.author}},
      {"/Subject", {&params.m_subject, &metadata.subject}}, {"/Keywords", {&params.m_keywords, &metadata.keywords}},
      {"/Creator", {&params.m_creator, &metadata.creator}}, {"/Producer", {&params.m_producer, &metadata.producer}},
  };
  for (const auto& [key, field] : fields)
  {
    if (field.first->isEmpty())
      continue;
    info.replaceKey(key, PDFObjects::textString(field.first->str()));
    *field.second = utf8(*field.first);
  }
  if (params.m_producer.isEmpty())
  {
    info.replaceKey("/Producer", PDFObjects::byteString(builtInProducer()));
    metadata.producer = builtInProducer();
  }
  const std::time_t now = std::time(nullptr);
  info.replaceKey("/CreationDate", PDFObjects::date(now));
  if (document.isPdfA())
  {
    metadata.creationDate = now;
    metadata.pdfAPart = params.m_pdfAMode;
    metadata.pdfAConformance = 2;
    document.Root().replaceKey("/Metadata", metadata.makeStream(document));
  }
  document.setDocumentInformation(info);
}

void CreateOutputIntent(SX_PDF::PDFDocument& document)
{
  PDFObject catalog = document.Root();
  if (catalog.hasKey("/OutputIntents"))
    return;
  PDFObject intents = document.newArray();
  intents.appendItem(SX_PDF::newOutputIntent(document));
  catalog.replaceKey("/OutputIntents", intents);
}

PDFObject createResDictionary4DWG(SX_PDF::PDFDocument& document)
{
  return document.newDictionary(true);
}

PDFObject CreateIndexedRGBColorSpace(const uint32_t* colors, uint32_t count, SX_PDF::PDFDocument& document)
{
  std::string lookup;
  for (uint32_t i = 0; i < count; ++i)
  {
    lookup += static_cast<char>(colors[i] & 0xFF);
    lookup += static_cast<char>((colors[i] >> 8) & 0xFF);
    lookup += static_cast<char>((colors[i] >> 16) & 0xFF);
  }
  PDFObject space = document.newArray(true);
  space.appendItem(PDFObjects::name("Indexed"));
  space.appendItem(PDFObjects::name("DeviceRGB"));
  space.appendItem(PDFObjects::integer(count ? count - 1 : 0));
  space.appendItem(document.newStream(lookup));
  return space;
}

void createIndexedDWGPalette(PDFObject resources, const uint32_t* colors, uint32_t count,
                             SX_PDF::PDFDocument& document)
{
  PDFObjects::subDictionary(resources, "/ColorSpace")
      .replaceKey("/DWGPalette", CreateIndexedRGBColorSpace(colors, count, document));
}

} // namespace PDFAUX
} // namespace SX_PDF_2D_EXPORT
