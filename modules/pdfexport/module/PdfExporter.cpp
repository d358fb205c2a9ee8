// The exporter: one driver per call, every outcome a result code.
#include "module/PdfExporter.h"

#include "export/CPdfExportImpl.h"
#include "export/CPdfExportImplXObject.h"
#include "gs/HxGsInitialize.h"
#include "kit/HxError.h"
#include "kit/HxMemoryStream.h"
#include "module/HxPrcContextForPdfExportWrapper.h"
#include "module/PdfExportResults.h"
#include "pdftoolkit/PdfException.h"

#include <new>

namespace SX_PDF_2D_EXPORT {
namespace {
// Runs an export step and turns whatever it throws into a result code.
template <class Step>
uint32_t guarded(Step step)
{
  // The catch-all has to stay last, because the handlers are tried in order and it would hide the
  // specific codes.
  try {
    return step();
  } catch (const SX_PDF::PdfException& e) {
    // A number no PDF can hold comes from the drawing: the kit's word for bad input.
    if (e.code() == SX_PDF::PdfException::kNumberOutOfRange)
      return kKitErrorBase | kInvalidInput;
    // The toolkit's codes are result codes already and pass unchanged.
    return e.code();
  } catch (const PdfExceptionEx& e) {
    return e.code();
  } catch (const HxError& e) {
    // Masking to 16 bits keeps the kit's number clear of the 0x20000 mark: kit error 20 becomes
    // 0x20014.
    return kKitErrorBase | (static_cast<uint32_t>(e.code()) & 0xFFFF);
  } catch (const std::bad_alloc&) {
    return kKitErrorBase | kOutOfMemory;
  } catch (...) {
    return kInternalError;
  }
}

HxSmartPtr<HxPrcContextForPdfExportWrapper> prcWrapperOf(const PDFExportParams& params)
{
  // Null stands for an ordinary export: no context, an unregistered wrapper class or a context of
  // another class.
  if (!params.m_prcContext || !HxPrcContextForPdfExportWrapper::desc())
    return HxSmartPtr<HxPrcContextForPdfExportWrapper>();
  return HxPrcContextForPdfExportWrapper::cast(params.m_prcContext.get());
}
} // namespace

PdfExporter::PdfExporter()
{
  hxgsInitialize();
}

PdfExporter::~PdfExporter()
{
  hxgsUninitialize();
}

uint32_t PdfExporter::exportPdf(PDFExportParams& params)
{
  if (!params.m_database && params.m_databases.isEmpty())
    return kDatabaseNull;
  CPdfExportImpl driver;
  return guarded([&]() -> uint32_t {
    if (uint32_t result = driver.init(params))
      return result;
    if (uint32_t result = driver.run())
      return result;
    HxSmartPtr<HxPrcContextForPdfExportWrapper> pWrapper = prcWrapperOf(params);
    // The streams stay in the wrapper for publish3d to fetch, so an export that wants no file ends
    // here with success.
    if (pWrapper && !pWrapper->getWritePdfFile())
      return kPdfOk;
    return driver.exportFile();
  });
}

HxString PdfExporter::exportPdfErrorCode(uint32_t code)
{
  // The mark is stripped to get the kit's own number back, 0x20014 giving error 0x14, whose
  // description is the message.
  if (code & kKitErrorBase) {
    const HxString text = HxError(static_cast<HxResult>(code & ~uint32_t(kKitErrorBase))).description();
    return text.isEmpty() ? HxString(L"Undefined error.") : text;
  }
  return HxString(pdfExportMessage(code));
}

uint32_t PdfExporter::publish3d(PDFExportParams& params, std::map<uint32_t, HxSmartPtr<HxStreamBuf>>& streams)
{
  // A separate set keeps the caller's parameters unchanged. Filling it is guarded too, since
  // createWrapper throws when its class is not registered; that comes back as 0x200FF.
  PDFExportParams prcParams;
  if (uint32_t result = guarded([&]() -> uint32_t {
        fillPdfExportParamsForPRC(params, prcParams);
        return kPdfOk;
      }))
    return result;
  const uint32_t result = exportPdf(prcParams);
  // The caller's map is replaced even when the export failed, so it then holds whatever was
  // collected before the failure.
  if (HxSmartPtr<HxPrcContextForPdfExportWrapper> pWrapper = prcWrapperOf(prcParams))
    streams = pWrapper->streams();
  return result;
}

uint32_t PdfExporter::export2XObject(PDFExportParams& params, PdfExportParamsForXObject* pXObject)
{
  // Checked first because the driver is constructed from the dereferenced pointer.
  if (!pXObject || !pXObject->m_document)
    return kKitErrorBase | 0x14;
  // This changes the caller's own parameters, and the switch stays on after the call.
  if (!params.m_exportToXObject)
    params.m_exportToXObject = true;
  return guarded([&]() -> uint32_t {
    CPdfExportImplXObject driver(*pXObject);
    if (uint32_t result = driver.init(params))
      return result;
    return driver.run();
  });
}

void fillPdfExportParamsForPRC(const PDFExportParams& source, PDFExportParams& target)
{
  target.m_database = source.m_database;
  target.m_version = 17;
  target.m_output = HxMemoryStream::createNew(2048);
  target.m_flags = kDefaultFlags;
  target.m_version = 17;
  // Mode 1 is kept and any other value, 0 included, becomes 2.
  target.m_prcMode = source.m_prcMode == 1 ? 1 : 2;
  // With bit 0x4 set, the two low bits and 0x8 are kept as well: 0xD stays 0xD. With 0x8 alone the
  // low bits are dropped, 0xA becoming 8. With neither, the target keeps its own value less those
  // two bits.
  const uint32_t s = source.m_prcCompression;
  if (s & 0x4)
    target.m_prcCompression = (s & 0x3) | 0x4 | (s & 0x8);
  else if (s & 0x8)
    target.m_prcCompression = 8;
  else
    target.m_prcCompression &= ~uint32_t(0xC);
  HxSmartPtr<HxPrcContextForPdfExportWrapper> pWrapper = HxPrcContextForPdfExportWrapper::createWrapper();
  // A null context, or one that is not a 3D context, leaves the wrapper wrapping none.
  pWrapper->setWrapped(source.m_prcContext);
  target.m_prcContext = pWrapper;
  target.m_palette = source.m_palette;
}

} // namespace SX_PDF_2D_EXPORT
