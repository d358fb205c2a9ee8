// The full-document driver: skeleton, page loop, write-out.
#include "export/CPdfExportImpl.h"

#include "document/PDFAUX.h"
#include "io/PDFLinearizer.h"
#include "kit/HxMemoryStream.h"
#include "module/PdfExportResults.h"
#include "pdftoolkit/PdfException.h"

namespace SX_PDF_2D_EXPORT {
namespace {
SX_PDF::PDFVersion::Versions toolkitVersion(int version)
{
  return version >= 10 && version <= 17 ? static_cast<SX_PDF::PDFVersion::Versions>(version)
                                        : SX_PDF::PDFVersion::kUnknown;
}

// Appends all bytes to the stream; false when it did not take them all.
bool putAll(HxStreamBuf& stream, const std::string& bytes)
{
  const uint64_t before = stream.tell();
  stream.putBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return stream.tell() - before == bytes.size();
}
} // namespace

CPdfExportImpl::~CPdfExportImpl()
{
  m_holder.m_currentContent = nullptr;
  m_holder.m_currentPage = SX_PDF::PDFObject();
  m_document.clearDictionaries();
}

uint32_t CPdfExportImpl::init(const PDFExportParams& params)
{
  if (uint32_t result = startTransactions(params))
    return result;
  if (uint32_t result = m_holder.init(params))
    return result;
  const PDFExportParams& checked = m_holder.params();
  m_document.setStreamOptions(checked.hasFlag(kDocumentOption1), checked.hasFlag(kDocumentOption2),
                              checked.m_documentOption3);
  m_document.setPdfA(checked.m_pdfAMode != 0);
  m_document.setTmpStream(
      [pOutput = checked.m_output](const std::string& bytes) { return pOutput && putAll(*pOutput, bytes); });
  m_document.setLinearized(checked.hasFlag(kLinearize));
  return kPdfOk;
}

uint32_t CPdfExportImpl::run()
{
  const PDFExportParams& params = m_holder.params();
  PDFAUX::createBasePDF4DWG(m_document, params.m_pageParams, params);
  PDFAUX::createDocumentInformation(m_document, params);
  if (m_document.isPdfA())
    PDFAUX::CreateOutputIntent(m_document);
  auto catalog = SX_PDF::PDFCatalogDictionary::ofDocument(m_document);
  auto tree = catalog ? catalog->getPages() : nullptr;
  if (!tree)
    throw SX_PDF::PdfException(SX_PDF::PdfException::kKeyNotFound);
  tree->AddItem("Resources", PDFAUX::createResDictionary4DWG(m_document));
  m_fontOptimizer.clear(params.hasFlag(kFontEmbeddingVariant), params.hasFlag(kFontEmbedding));
  m_type3Optimizer.clear();
  const uint32_t result = base_run(m_holder, false);
  // A failed page loop writes no file, so its fonts stay as they are.
  if (result == kPdfOk) {
    m_fontOptimizer.Optimize(m_document);
    m_type3Optimizer.Optimize();
  }
  return result;
}

uint32_t CPdfExportImpl::exportFile()
{
  const PDFExportParams& params = m_holder.params();
  if (!params.hasFlag(kLinearize))
    return m_document.writeToTmpStream(toolkitVersion(params.m_version)) ? kPdfOk : kInternalError;
  const std::string bytes = m_document.write(toolkitVersion(params.m_version));
  if (bytes.empty())
    return kInternalError;
  // The whole document is complete in memory before the linearized file is written.
  HxSmartPtr<HxStreamBuf> pMemory = HxMemoryStream::createNew(2048);
  if (!putAll(*pMemory, bytes))
    return kInternalError;
  return PDFLinearizer::linearize(pMemory, params.m_output) ? kPdfOk : kInternalError;
}

} // namespace SX_PDF_2D_EXPORT
