#include "scene/LayoutSheets.h"

#include "document/DxfDocumentReader.h"
#include "geometry/Ocs.h"
#include "geometry/Reach.h"
#include "io/MessageText.h"
#include "scene/EntityWriter.h"
#include "scene/ViewportClip.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkViewportDesc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

namespace dxfimport {
namespace {

// The model layout's view takes the number the first model viewport has.
constexpr int kModelViewportId = 2;
// Room left around a sheet shown whole.
constexpr double kSheetMargin = 1.05;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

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

// A viewport names the layers it freezes by their handles, one group each: 331 as AutoCAD
// writes them, 341 as other writers do.
std::vector<std::string> frozenLayersOf(const DxfRecord& viewport, const DxfDrawing& drawing)
{
  std::map<std::string, std::string> byHandle;
  for (const auto& entry : drawing.layers)
    if (!entry.second.handle.empty())
      byHandle.emplace(tableKey(entry.second.handle), entry.second.name);
  std::vector<std::string> names;
  for (const DxfGroup& group : viewport.groups) {
    if (group.code != 331 && group.code != 341)
      continue;
    const auto found = byHandle.find(tableKey(group.value));
    if (found != byHandle.end() && std::find(names.begin(), names.end(), found->second) == names.end())
      names.push_back(found->second);
  }
  return names;
}

bool finite(const HxGeVector3d& v)
{
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The camera a viewport looks at the model with.
struct ViewportCamera
{
  HxGePoint3d position, target;
  HxGeVector3d up;
};

ViewportCamera viewportCamera(const SheetViewport& viewport)
{
  HxGeVector3d direction = viewport.direction;
  if (!finite(direction) || direction.isZeroLength())
    direction = HxGeVector3d(0.0, 0.0, 1.0);
  direction = direction.normal();
  // The view's plane has the direction's arbitrary axes, turned back by the twist: a twist
  // turns the model on the sheet counter-clockwise.
  const HxGeMatrix3d plane = ocsToWorld(direction);
  const double twist = std::isfinite(viewport.twist) ? viewport.twist : 0.0;
  const HxGeMatrix3d turn = HxGeMatrix3d::rotation(-twist, direction);
  const HxGeVector3d across = turn.transformVector(plane.transformVector(HxGeVector3d(1.0, 0.0, 0.0)));
  const HxGeVector3d up = turn.transformVector(plane.transformVector(HxGeVector3d(0.0, 1.0, 0.0)));
  ViewportCamera camera;
  camera.target = viewport.target + across * viewport.viewCenter[0] + up * viewport.viewCenter[1];
  camera.position = camera.target + direction;
  camera.up = up;
  return camera;
}

} // namespace

namespace {

// The first value of the viewport that lies too far off for a view to frame, by its name;
// null when all lie within reach.
const char* beyondReach(const SheetViewport& v, double& value)
{
  const std::pair<const char*, double> values[] = {{"centre", v.center[0]},
                                                   {"centre", v.center[1]},
                                                   {"width", v.width},
                                                   {"height", v.height},
                                                   {"view centre", v.viewCenter[0]},
                                                   {"view centre", v.viewCenter[1]},
                                                   {"view height", v.viewHeight},
                                                   {"view width", v.viewHeight * v.width / v.height},
                                                   {"target", v.target.x},
                                                   {"target", v.target.y},
                                                   {"target", v.target.z}};
  for (const auto& [name, number] : values)
    if (!withinReach(number)) {
      value = number;
      return name;
    }
  return nullptr;
}

} // namespace

namespace {

// The sheet's entities by their handles, the first of a handle written twice; made once for
// all the viewports that clip, so that many of them cost no search through the sheet each.
class EntitiesByHandle
{
public:
  explicit EntitiesByHandle(const std::vector<DxfRecord>& entities) : m_entities(entities) {}

  const DxfRecord* find(const std::string& handle)
  {
    if (!m_indexed) {
      for (const DxfRecord& r : m_entities)
        if (r.has(5))
          m_byHandle.emplace(tableKey(r.text(5)), &r);
      m_indexed = true;
    }
    const auto found = m_byHandle.find(tableKey(handle));
    return found == m_byHandle.end() ? nullptr : found->second;
  }

private:
  const std::vector<DxfRecord>& m_entities;
  std::unordered_map<std::string, const DxfRecord*> m_byHandle;
  bool m_indexed = false;
};

// A viewport's clip outline: that of the sheet's entity it names as its boundary when its flag
// says it clips to one. A boundary that is missing or encloses nothing leaves the rectangle,
// and the report says so.
std::vector<HxGePoint2d> clipOf(const DxfRecord& viewport, EntitiesByHandle& entities, const ImportSettings& settings,
                                ImportReport& report)
{
  constexpr long long kClippedByBoundary = 0x10000;
  if (!(viewport.integer(90) & kClippedByBoundary) || !viewport.has(340))
    return {};
  const DxfRecord* boundary = entities.find(viewport.text(340));
  std::vector<HxGePoint2d> clip;
  if (boundary)
    for (const Point2& p : viewportClipOutline(*boundary, settings.facetResolution))
      clip.emplace_back(p.x, p.y);
  if (clip.empty())
    report.note(viewport.place + ": VIEWPORT " + std::to_string(viewport.integer(69, 2)) + " is clipped to its " +
                "rectangle: its boundary " + printable(viewport.text(340)) +
                (boundary ? " encloses no outline" : " is not on its sheet"));
  return clip;
}

} // namespace

std::vector<SheetViewport> sheetViewports(const std::vector<DxfRecord>& entities, const DxfDrawing& drawing,
                                          const ImportSettings& settings, ImportReport& report)
{
  std::vector<SheetViewport> viewports;
  EntitiesByHandle byHandle(entities);
  for (const DxfRecord& r : entities) {
    if (r.type != "VIEWPORT")
      continue;
    SheetViewport v;
    v.id = int(r.integer(69, 2));
    v.center[0] = r.real(10);
    v.center[1] = r.real(20);
    v.width = r.real(40);
    v.height = r.real(41);
    v.viewCenter[0] = r.real(12);
    v.viewCenter[1] = r.real(22);
    v.viewHeight = r.real(45, v.height);
    v.direction = HxGeVector3d(r.real(16), r.real(26), r.real(36, 1.0));
    v.target = pointOf(r, 17);
    v.twist = r.real(51) * kDegree;
    if (v.id <= 1 || r.integer(68, 1) == 0 || !(v.width > 0.0) || !(v.height > 0.0) || !(v.viewHeight > 0.0))
      continue;
    double value = 0.0;
    if (const char* what = beyondReach(v, value)) {
      char number[32];
      std::snprintf(number, sizeof number, "%.3g", value);
      report.note(r.place + ": VIEWPORT " + std::to_string(v.id) + " left out: its " + what + " of " + number +
                  " is more than a view can frame");
      continue;
    }
    v.frozenLayers = frozenLayersOf(r, drawing);
    v.clip = clipOf(r, byHandle, settings, report);
    viewports.push_back(v);
  }
  return viewports;
}

LayoutSheets::LayoutSheets(HxSkDatabase& database, const ImportSettings& settings, const HxSkDCRect& deviceRect,
                           SceneTables& tables)
    : m_database(database), m_settings(settings), m_rect(deviceRect), m_tables(tables)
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
      const ViewportCamera camera = viewportCamera(v);
      view->setView(camera.position, camera.target, camera.up, v.viewHeight * v.width / v.height, v.viewHeight);
      for (const std::string& layer : v.frozenLayers)
        view->hideLayer(m_tables.layer(layer));
    }
    HxSkViewportDesc desc;
    desc.lowerLeft = HxGePoint2d(v.center[0] - v.width / 2, v.center[1] - v.height / 2);
    desc.upperRight = HxGePoint2d(v.center[0] + v.width / 2, v.center[1] + v.height / 2);
    if (!v.clip.empty()) {
      desc.contourCounts = {std::int32_t(v.clip.size())};
      desc.contourPoints = v.clip;
    }
    paper->setViewportView(viewId, desc);
  }
  return id;
}

} // namespace dxfimport
