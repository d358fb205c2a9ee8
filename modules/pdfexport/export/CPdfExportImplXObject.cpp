// The form XObject driver.
#include "export/CPdfExportImplXObject.h"

#include "kit/HxError.h"
#include "module/PdfExportResults.h"

namespace SX_PDF_2D_EXPORT {

CPdfExportImplXObject::CPdfExportImplXObject(PdfExportParamsForXObject& target)
    : m_type3Optimizer(*target.m_document),
      m_holder(*target.m_document, target.m_fontOptimizer, m_type3Optimizer),
      m_form(target.m_form)
{
  m_holder.m_currentPage = target.m_page;
  m_holder.m_currentContent = m_form.content.get();
}

uint32_t CPdfExportImplXObject::init(const PDFExportParams& params)
{
  if (uint32_t result = startTransactions(params))
    return result;
  const uint32_t result = m_holder.init(params);
  // A form takes exactly one layout.
  if (m_holder.params().m_pageParams.length() > 1)
    return kKitErrorBase | kInvalidInput;
  return result;
}

uint32_t CPdfExportImplXObject::run()
{
  m_type3Optimizer.clear();
  if (uint32_t result = base_run(m_holder, true))
    return result;
  // The caller's font optimizer is left to the caller, who writes the document.
  m_type3Optimizer.Optimize();
  const HxGsPageParams& page = m_holder.params().m_pageParams.at(0);
  if (m_form.stream.isStream())
    m_form.dictionary().replaceKey("/BBox", SX_PDF::PDFObjects::rectangle(0, 0, static_cast<int>(page.getPaperWidth()),
                                                                          static_cast<int>(page.getPaperHeight())));
  return kPdfOk;
}

} // namespace SX_PDF_2D_EXPORT
