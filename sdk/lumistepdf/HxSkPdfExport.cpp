#include "lumistepdf/HxSkPdfExport.h"

#include "lumistepdf/ImagePages.h"
#include "lumistepdf/PaperViewports.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/params/HxSkPdfExportParams.h"
#include "pdftoolkit/PdfException.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;
// Pixels of the drawn view per millimetre of paper (100 dots per inch), and the most on a side.
constexpr double kPixelsPerMillimetre = 100.0 / 25.4;
constexpr unsigned kMaxPixels = 4096;

HxSkGsDeviceId deviceNamed(const HxSkDatabase& database, const HxString& name)
{
  for (const HxSkGsDeviceId& id : database.getGsDevices())
    if (auto device = id.openObject(); device && device->getName() == name)
      return id;
  return HxSkGsDeviceId();
}

unsigned pixelsFor(double millimetres)
{
  return unsigned(std::clamp(std::round(millimetres * kPixelsPerMillimetre), 1.0, double(kMaxPixels)));
}

// A paper view with viewports is drawn through its own camera (its sheet frames the page)
// with the viewports over it; any other device as the snapshot of its active view.
HxSkResult drawDevicePage(const HxSkGsDeviceId& deviceId, unsigned width, unsigned height,
                          const HxSkPdfExportParams& params, lumistepdf::ViewImage& image)
{
  const HxSkGsViewId activeId = deviceId.openObject()->getActiveView();
  auto paper = activeId.isNull() ? HxSkSmartPtr<HxSkGsView>() : activeId.openObject();
  if (!paper || (paper->getViewportViews().empty() && paper->getSiblingViews().empty()))
    return lumistepdf::snapshotView(deviceId, width, height, params.getBackgroundColor(), params.getZoomToExtents(),
                                    image);
  const lumistepdf::ViewCamera camera = lumistepdf::viewCamera(*paper);
  const HxSkResult drawn = lumistepdf::drawView(*paper, width, height, params.getBackgroundColor(), camera, image);
  if (drawn != eHxSkOk)
    return drawn;
  return lumistepdf::drawPaperViewports(*paper, camera, params.getBackgroundColor(), image);
}

} // namespace

HxSkResult hxSkExportToPdf(const HxSkDatabaseId& databaseId, const HxSkPdfExportParams& params)
{
  auto database = databaseId.isNull() ? HxSkSmartPtr<HxSkDatabase>() : databaseId.openObject();
  if (!database)
    return eHxSkInvalidObjectId;
  const HxVector<HxString>& names = params.deviceNames();
  if (params.getPublish3D() || names.isEmpty())
    return eHxSkInvalidInput;

  std::vector<lumistepdf::ImagePage> pages;
  for (std::size_t i = 0; i < names.length(); ++i)
  {
    const HxSkGsDeviceId device = deviceNamed(*database, names[i]);
    if (device.isNull())
      return eHxSkInvalidObjectId;
    const HxVector<double>& papers = params.paperSizes();
    const double width = 2 * i + 1 < papers.length() ? papers[2 * i] : 210.0;
    const double height = 2 * i + 1 < papers.length() ? papers[2 * i + 1] : 297.0;
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height))
      return eHxSkInvalidInput;
    lumistepdf::ImagePage page;
    page.widthPoints = width * kPointsPerMillimetre;
    page.heightPoints = height * kPointsPerMillimetre;
    const HxSkResult drawn = drawDevicePage(device, pixelsFor(width), pixelsFor(height), params, page.image);
    if (drawn != eHxSkOk)
      return drawn;
    pages.push_back(std::move(page));
  }

  std::string bytes;
  try
  {
    bytes = lumistepdf::writeImagePages(pages);
  }
  catch (const SX_PDF::PdfException&)
  {
    return eHxSkFileWriteError;
  }
  const std::string path = params.getFilePath().toStdString();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file || !file.write(bytes.data(), std::streamsize(bytes.size())))
    return eHxSkFileWriteError;
  return eHxSkOk;
}
