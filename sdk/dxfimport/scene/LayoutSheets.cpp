#include "scene/LayoutSheets.h"

#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkViewportDesc.h"

#include <algorithm>
#include <cmath>

namespace dxfimport {
namespace {

// The model layout's view takes the number the first model viewport has.
constexpr int kModelViewportId = 2;
// Room left around a sheet shown whole.
constexpr double kSheetMargin = 1.05;

// A view looking straight down on the centre, showing the field.
void lookDown(HxSkGsView& view, double x, double y, double width, double height)
{
  view.setView(HxGePoint3d(x, y, 1.0), HxGePoint3d(x, y, 0.0), HxGeVector3d(0.0, 1.0, 0.0), std::max(width, 1e-9),
               std::max(height, 1e-9));
}

void showFlat(HxSkGsView& view)
{
  // Fills of solids and hatches show only where faces are shaded.
  view.setRenderMode(HxSkGsView::kFlatShaded);
}

} // namespace

std::vector<SheetViewport> sheetViewports(const std::vector<DxfRecord>& entities)
{
  std::vector<SheetViewport> viewports;
  for (const DxfRecord& r : entities) {
    if (r.type != "VIEWPORT")
      continue;
    SheetViewport v;
    v.id = int(r.integer(69, 2));
    v.center[0] = r.real(10);
    v.center[1] = r.real(20);
    v.width = r.real(40);
    v.height = r.real(41);
    // Plan views: the view centre is given about the view target.
    v.viewCenter[0] = r.real(12) + r.real(17);
    v.viewCenter[1] = r.real(22) + r.real(27);
    v.viewHeight = r.real(45, v.height);
    if (v.id <= 1 || r.integer(68, 1) == 0 || !(v.width > 0.0) || !(v.height > 0.0) || !(v.viewHeight > 0.0))
      continue;
    viewports.push_back(v);
  }
  return viewports;
}

LayoutSheets::LayoutSheets(HxSkDatabase& database, const ImportSettings& settings, const HxSkDCRect& deviceRect)
    : m_database(database), m_settings(settings), m_rect(deviceRect)
{
  // Without the application's size the sheets are laid out on a square of 1000 pixels.
  if (m_rect.width() <= 0 || std::llabs(m_rect.height()) <= 0)
    m_rect = HxSkDCRect(0, 1000, 1000, 0);
}

HxSkGsDeviceId LayoutSheets::newDevice(const std::wstring& name)
{
  const HxSkGsDeviceId id = m_database.createGsDevice(name);
  HxSkSmartPtr<HxSkGsDevice> device = id.openObject(HxSk::kForWrite);
  device->setBackgroundColor(m_settings.background);
  // A palette of the user's own shows the colour indexes; otherwise the device's default does.
  if (!m_settings.palette.empty())
    device->setLogicalPalette(m_settings.palette.data(),
                              std::uint32_t(std::min<std::size_t>(m_settings.palette.size(), 256)));
  return id;
}

HxSkGsDeviceId LayoutSheets::addModelLayout(const std::wstring& name, const HxSkModelId& model)
{
  const HxSkGsDeviceId id = newDevice(name);
  HxSkSmartPtr<HxSkGsDevice> device = id.openObject(HxSk::kForWrite);
  const std::wstring& layout = name;
  const HxSkGsViewId viewId = device->createView(HxString().format(L"%ls_View_%d", layout.c_str(), kModelViewportId));
  HxSkSmartPtr<HxSkGsView> view = viewId.openObject(HxSk::kForWrite);
  view->addModel(model);
  model.openObject(HxSk::kForWrite)->setName(L"Model");
  view->setDeviceRect(m_rect);
  showFlat(*view);
  const HxGeExtents3d extents = model.openObject()->getExtents();
  if (extents.isValidExtents()) {
    const HxGePoint3d& a = extents.minPoint();
    const HxGePoint3d& b = extents.maxPoint();
    lookDown(*view, (a.x + b.x) / 2, (a.y + b.y) / 2, (b.x - a.x) * kSheetMargin, (b.y - a.y) * kSheetMargin);
  }
  device->setActiveView(viewId);
  return id;
}

HxSkGsDeviceId LayoutSheets::addPaperLayout(const std::wstring& name, const HxSkModelId& sheet,
                                            const HxSkModelId& model, const std::vector<SheetViewport>& viewports)
{
  const HxSkGsDeviceId id = newDevice(name);
  HxSkSmartPtr<HxSkGsDevice> device = id.openObject(HxSk::kForWrite);
  const std::wstring& layout = name;
  const HxSkGsViewId paperId = device->createView(layout);
  HxSkSmartPtr<HxSkGsView> paper = paperId.openObject(HxSk::kForWrite);
  paper->addModel(sheet);
  sheet.openObject(HxSk::kForWrite)->setName(layout);
  paper->setDeviceRect(m_rect);
  showFlat(*paper);
  device->setActiveView(paperId);

  // The sheet: what the layout draws and where its viewports sit.
  HxGeExtents3d extents = sheet.openObject()->getExtents();
  for (const SheetViewport& v : viewports) {
    extents.addPoint({v.center[0] - v.width / 2, v.center[1] - v.height / 2, 0.0});
    extents.addPoint({v.center[0] + v.width / 2, v.center[1] + v.height / 2, 0.0});
  }
  if (!extents.isValidExtents())
    return id;
  const HxGePoint3d& a = extents.minPoint();
  const HxGePoint3d& b = extents.maxPoint();
  const double width = double(m_rect.width()), height = double(std::llabs(m_rect.height()));
  const double sheetWidth = std::max((b.x - a.x) * kSheetMargin, 1e-9),
               sheetHeight = std::max((b.y - a.y) * kSheetMargin, 1e-9);
  const double pixelsPerUnit = std::min(width / sheetWidth, height / sheetHeight);
  const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
  lookDown(*paper, cx, cy, width / pixelsPerUnit, height / pixelsPerUnit);

  // Each viewport: a view of the model in its place on the sheet.
  const auto deviceX = [&](double x) {
    return std::llround(double(m_rect.m_xMin) + width / 2 + (x - cx) * pixelsPerUnit);
  };
  const auto deviceY = [&](double y) { return std::llround(height / 2 - (y - cy) * pixelsPerUnit); };
  for (const SheetViewport& v : viewports) {
    const HxSkGsViewId viewId = device->createView(HxString().format(L"%ls_View_%d", layout.c_str(), v.id));
    {
      HxSkSmartPtr<HxSkGsView> view = viewId.openObject(HxSk::kForWrite);
      view->addModel(model);
      showFlat(*view);
      const double left = v.center[0] - v.width / 2, right = v.center[0] + v.width / 2;
      const double bottom = v.center[1] - v.height / 2, top = v.center[1] + v.height / 2;
      view->setDeviceRect(HxSkDCRect(deviceX(left), deviceX(right), deviceY(bottom), deviceY(top)));
      lookDown(*view, v.viewCenter[0], v.viewCenter[1], v.viewHeight * v.width / v.height, v.viewHeight);
    }
    HxSkViewportDesc desc;
    desc.lowerLeft = HxGePoint2d(v.center[0] - v.width / 2, v.center[1] - v.height / 2);
    desc.upperRight = HxGePoint2d(v.center[0] + v.width / 2, v.center[1] + v.height / 2);
    paper->setViewportView(viewId, desc);
  }
  return id;
}

} // namespace dxfimport
