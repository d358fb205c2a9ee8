#include "lumistepdf/HxSkPdfExport.h"

#include "lumistepdf/PaperViewports.h"
#include "lumistepdf/SceneDatabasePE.h"
#include "lumistepdf/SceneDrawing.h"
#include "lumistepdf/SnapshotReuse.h"
#include "lumistepdf/ViewSnapshot.h"

#include "pdfexport/PDFExportParams.h"
#include "kit/HxError.h"
#include "kit/HxMemoryStream.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/params/HxSkPdfExportParams.h"
#include "pdfexport/PdfExportModule.h"

#include <cmath>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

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

// Whether the page of a device lies wider than high: as what its active view frames does
// (the drawing's extents when the page is fitted to them, the sheet of a paper view). A view
// that frames a square keeps the paper as given.
bool framesLandscape(const HxSkGsDeviceId& deviceId, bool zoomToExtents, bool& landscape)
{
  auto device = deviceId.openObject();
  HxSkGsViewId viewId = device ? device->getActiveView() : HxSkGsViewId();
  if (device && viewId.isNull() && !device->getViews().empty())
    viewId = device->getViews().front();
  auto view = viewId.isNull() ? HxSkSmartPtr<HxSkGsView>() : viewId.openObject();
  if (!view)
    return false;
  const lumistepdf::ViewCamera camera =
      lumistepdf::framedCamera(*view, zoomToExtents && lumistepdf::placedViews(*view).empty());
  if (camera.fieldWidth == camera.fieldHeight)
    return false;
  landscape = camera.fieldWidth > camera.fieldHeight;
  return true;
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

void hxSkAddDefaultPdfDevices(const HxSkDatabase& database, HxSkPdfExportParams& params)
{
  for (const HxSkGsDeviceId& id : database.getGsDevices()) {
    auto device = id.openObject();
    if (!device || !device->isActive())
      continue;
    params.deviceNames().push_back(device->getName());
    params.paperSizes().push_back(HxSkPdfExportParams::kDefaultPaperWidth);
    params.paperSizes().push_back(HxSkPdfExportParams::kDefaultPaperHeight);
  }
}

void hxSkTurnPdfPaper(const HxSkGsDeviceId& device, bool zoomToExtents, double& width, double& height)
{
  // The sheet is turned to lie as the view does: a landscape view on A4 gets A4 landscape.
  bool landscape = false;
  if (framesLandscape(device, zoomToExtents, landscape) && landscape != (width > height))
    std::swap(width, height);
}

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
  // The pictures of the export share one offscreen context, and its viewports their devices.
  lumistepdf::SnapshotReuse snapshots;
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
  std::vector<HxString> notes;
  record.m_notes = &notes;
  if (params.getPublish3D()) {
    record.m_flags &= ~uint32_t(kUseHLR);
    record.m_prcMode = 1;
  }
  const HxVector<double>& papers = params.paperSizes();
  for (std::size_t i = 0; i < names.length(); ++i) {
    const HxSkGsDeviceId device = deviceNamed(*database, names[i]);
    if (device.isNull())
      return eHxSkInvalidObjectId;
    double width = 2 * i + 1 < papers.length() ? papers[2 * i] : HxSkPdfExportParams::kDefaultPaperWidth;
    double height = 2 * i + 1 < papers.length() ? papers[2 * i + 1] : HxSkPdfExportParams::kDefaultPaperHeight;
    if (!isPaper(width) || !isPaper(height))
      return eHxSkInvalidInput;
    hxSkTurnPdfPaper(device, params.getZoomToExtents(), width, height);
    drawing->addLayout(device, names[i], width, height);
    record.m_layouts.append(names[i]);
    record.m_pageParams.append(HxGsPageParams(width, height));
  }

  HxSmartPtr<HxPdfExport> exporter = module.get()->create();
  const uint32_t result = exporter->exportPdf(record);
  if (result != 0) {
    // A picture that could not be drawn offscreen says why rather than with the code it ends in.
    const std::string& offscreen = snapshots.problem();
    setMessage(pMessage, offscreen.empty() ? exporter->exportPdfErrorCode(result)
                                           : HxString(("The shaded views cannot be drawn: " + offscreen).c_str()));
    return eHxSkFileWriteError;
  }
  const std::string bytes = outputBytes(*record.m_output);
  std::ofstream file(params.getFilePath().toStdString(), std::ios::binary | std::ios::trunc);
  if (!file || !file.write(bytes.data(), std::streamsize(bytes.size()))) {
    setMessage(pMessage, L"The file cannot be written");
    return eHxSkFileWriteError;
  }
  // Written, but without what lies too far out to be drawn (say which entities those are), or
  // otherwise than asked where the export says so.
  std::wstring text;
  if (!drawing->leftOut().empty()) {
    text = L"Left out, lying too far out to be drawn:";
    for (const HxString& name : drawing->leftOut())
      text += L" \"" + name.str() + L"\"";
  }
  for (const HxString& note : drawing->notes())
    text += (text.empty() ? L"" : L"\n") + note.str();
  for (const HxString& note : notes)
    text += (text.empty() ? L"" : L"\n") + note.str();
  if (!text.empty())
    setMessage(pMessage, HxString(text.c_str()));
  return eHxSkOk;
}
