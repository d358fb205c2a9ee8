#include "lumistepdf/HxSkPdfExport.h"

#include "lumistepdf/SceneDatabasePE.h"
#include "lumistepdf/SceneDrawing.h"

#include "pdfexport/PDFExportParams.h"
#include "kit/HxError.h"
#include "kit/HxMemoryStream.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/params/HxSkPdfExportParams.h"
#include "pdfexport/PdfExportModule.h"

#include <cmath>
#include <fstream>
#include <mutex>

namespace {

using namespace SX_PDF_2D_EXPORT;

const wchar_t* const kExportModule = L"SX_PdfExport";

// Fonts embedded, layers as optional content, the caller's paper for every page, hidden
// lines removed by the export itself.
constexpr uint32_t kSceneFlags =
    kFontEmbedding | kLayers | kDocumentOption1 | kDocumentOption2 | kZoomToExtents | kUseHLR;

HxSkGsDeviceId deviceNamed(const HxSkDatabase& database, const HxString& name)
{
  for (const HxSkGsDeviceId& id : database.getGsDevices())
    if (auto device = id.openObject(); device && device->getName() == name)
      return id;
  return HxSkGsDeviceId();
}

bool isPaper(double millimetres)
{
  return millimetres > 0.0 && std::isfinite(millimetres);
}

void setMessage(HxString* pMessage, const HxString& text)
{
  if (pMessage)
    *pMessage = text;
}

// The module loaded for the life of the object.
class LoadedModule
{
public:
  LoadedModule()
  {
    try {
      m_module = hxrxDynamicLinker()->loadModule(HxString(kExportModule), false);
    } catch (const HxError& error) {
      m_error = error.description();
    }
  }
  ~LoadedModule()
  {
    if (m_module) {
      m_module = HxRxModulePtr();
      hxrxDynamicLinker()->unloadModule(HxString(kExportModule));
    }
  }
  PdfExportModule* get() const { return static_cast<PdfExportModule*>(m_module.get()); }
  const HxString& error() const { return m_error; }

private:
  HxRxModulePtr m_module;
  HxString m_error;
};

std::string outputBytes(HxStreamBuf& stream)
{
  std::string bytes(static_cast<size_t>(stream.length()), '\0');
  stream.rewind();
  if (!bytes.empty())
    stream.getBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bytes;
}

} // namespace

HxSkResult hxSkExportToPdf(const HxSkDatabaseId& databaseId, const HxSkPdfExportParams& params, HxString* pMessage)
{
  auto database = databaseId.isNull() ? HxSkSmartPtr<HxSkDatabase>() : databaseId.openObject();
  if (!database)
    return eHxSkInvalidObjectId;
  const HxVector<HxString>& names = params.deviceNames();
  if (names.isEmpty())
    return eHxSkInvalidInput;

  // The export classes are registered once per process at a time.
  static std::mutex s_exporting;
  std::lock_guard<std::mutex> lock(s_exporting);
  LoadedModule module;
  if (!module.get()) {
    setMessage(pMessage, module.error());
    return eHxSkNotInitialized;
  }
  lumistepdf::SceneExportClasses classes;
  HxSmartPtr<lumistepdf::SceneDrawing> drawing = lumistepdf::SceneDrawing::createObject();
  drawing->setDatabase(databaseId);
  drawing->m_zoomToExtents = params.getZoomToExtents();

  PDFExportParams record;
  drawing->m_geomDPI = record.m_geomDPI;
  record.m_database = drawing.get();
  record.m_output = HxMemoryStream::createNew();
  record.m_flags = kSceneFlags;
  record.m_searchableText = 3;
  // Text drawn as geometry stays searchable through an invisible copy.
  record.m_deviceOption1 = true;
  // Filled polygons of the drawing's plane are solid hatches: one path each, as they stand.
  record.m_solidHatchMode = 2;
  record.m_background = params.getBackgroundColor() & 0xFFFFFF;
  record.m_creator = L"HFN Viewer";
  if (params.getPublish3D()) {
    record.m_flags &= ~uint32_t(kUseHLR);
    record.m_prcMode = 1;
  }
  const HxVector<double>& papers = params.paperSizes();
  for (std::size_t i = 0; i < names.length(); ++i) {
    const HxSkGsDeviceId device = deviceNamed(*database, names[i]);
    if (device.isNull())
      return eHxSkInvalidObjectId;
    const double width = 2 * i + 1 < papers.length() ? papers[2 * i] : 210.0;
    const double height = 2 * i + 1 < papers.length() ? papers[2 * i + 1] : 297.0;
    if (!isPaper(width) || !isPaper(height))
      return eHxSkInvalidInput;
    drawing->addLayout(device, names[i], width, height);
    record.m_layouts.append(names[i]);
    record.m_pageParams.append(HxGsPageParams(width, height));
  }

  HxSmartPtr<HxPdfExport> exporter = module.get()->create();
  const uint32_t result = exporter->exportPdf(record);
  if (result != 0) {
    setMessage(pMessage, exporter->exportPdfErrorCode(result));
    return eHxSkFileWriteError;
  }
  const std::string bytes = outputBytes(*record.m_output);
  std::ofstream file(params.getFilePath().toStdString(), std::ios::binary | std::ios::trunc);
  if (!file || !file.write(bytes.data(), std::streamsize(bytes.size()))) {
    setMessage(pMessage, L"The file cannot be written");
    return eHxSkFileWriteError;
  }
  // Written, but without what lies too far out to be drawn: say which entities those are.
  if (!drawing->leftOut().empty()) {
    std::wstring text = L"Left out, lying too far out to be drawn:";
    for (const HxString& name : drawing->leftOut())
      text += L" \"" + name.str() + L"\"";
    setMessage(pMessage, HxString(text.c_str()));
  }
  return eHxSkOk;
}
