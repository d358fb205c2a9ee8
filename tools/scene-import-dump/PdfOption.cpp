/*
 * Reads the trailing --pdf arguments, applies the chosen render mode to the database's views and
 * runs the PDF export. parsePdfOption accepts only mode names that renderModeNamed knows, and
 * exportPdf looks the stored name up again through the same function. exportPdfJson wraps
 * exportPdf and turns its result and message into a JSON object. Setting a mode changes the views
 * in the database itself, and the old modes are not put back.
 */
#include "PdfOption.h"

#include "SceneSummary.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/params/HxSkPdfExportParams.h"
#include "lumistepdf/HxSkPdfExport.h"

#include <cstring>

namespace {

bool renderModeNamed(const std::string& name, HxSkGsView::RenderMode& mode)
{
  if (name == "wireframe")
    mode = HxSkGsView::kWireframe;
  else if (name == "hidden")
    mode = HxSkGsView::kHiddenLine;
  else if (name == "shaded")
    mode = HxSkGsView::kGouraudShaded;
  else
    return false;
  return true;
}

// Every view, paper viewports' own views among them, is drawn in that mode.
void setRenderMode(const HxSkDatabase& database, HxSkGsView::RenderMode mode)
{
  for (const HxSkGsDeviceId& deviceId : database.getGsDevices()) {
    auto device = deviceId.openObject();
    if (!device)
      continue;
    for (const HxSkGsViewId& viewId : device->getViews())
      if (auto view = viewId.openObject(HxSk::kForWrite))
        view->setRenderMode(mode);
  }
}

} // namespace

std::optional<PdfOption> parsePdfOption(int argc, char** argv, int first)
{
  PdfOption option;
  int i = first;
  // Anything else at this place is no error here: the path stays empty, and judging the arguments
  // is left to the caller.
  if (i >= argc || std::strcmp(argv[i], "--pdf") != 0)
    return option;
  if (i + 1 >= argc)
    return std::nullopt;
  option.path = argv[i + 1];
  i += 2;
  if (i < argc && std::strcmp(argv[i], "--mode") == 0) {
    HxSkGsView::RenderMode mode;
    if (i + 1 >= argc || !renderModeNamed(argv[i + 1], mode))
      return std::nullopt;
    option.mode = argv[i + 1];
    i += 2;
  }
  // Leftover arguments void the whole option: in "--pdf a.pdf --mode hidden x" i stops one short
  // of argc.
  if (i != argc)
    return std::nullopt;
  return option;
}

HxSkResult exportPdf(const HxSkDatabaseId& databaseId, const PdfOption& option, HxString& message)
{
  auto database = databaseId.openObject();
  if (!database)
    return eHxSkInvalidObjectId;
  HxSkGsView::RenderMode mode;
  // mode is set only when renderModeNamed returns true, so it is read only behind this test.
  if (!option.mode.empty() && renderModeNamed(option.mode, mode))
    setRenderMode(*database, mode);
  HxSkPdfExportParams params;
  params.setFilePath(HxString(option.path.c_str()));
  hxSkAddDefaultPdfDevices(*database, params);
  return hxSkExportToPdf(databaseId, params, &message);
}

std::string exportPdfJson(const HxSkDatabaseId& databaseId, const PdfOption& option, bool& written)
{
  HxString message;
  const HxSkResult result = exportPdf(databaseId, option, message);
  written = result == eHxSkOk;
  std::string text = message.toStdString();
  // A failure that brings no message still reports its result code.
  if (!written && text.empty())
    text = "export to pdf error " + std::to_string(int(result));
  return "{\"written\": " + std::string(written ? "true" : "false") + ", \"message\": " + jsonString(text) + "}";
}
