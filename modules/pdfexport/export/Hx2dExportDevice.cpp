// The 2D export device: its geometry and the render devices of viewports drawn as pictures.
#include "export/Hx2dExportDevice.h"

#include "dbroot/HxDbBaseDatabasePE.h"
#include "dbroot/HxGsDbRootLinkage.h"
#include "export/Hx2dExportView.h"
#include "export/NrcClipUnion.h"
#include "kit/HxError.h"
#include "kit/HxRoundToLong.h"
#include "kit/HxRxVariantValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace SX_PDF_2D_EXPORT {
namespace {
// The base device renders at most this many pixels a side.
constexpr double kMostRenderPixels = 1000.0;
} // namespace

Hx2dExportDevice::~Hx2dExportDevice() = default;

void Hx2dExportDevice::update(HxGsDCRect* pUpdatedRect)
{
  updateRenderedViews();
  HxGsBaseVectorizeDevice::update(pUpdatedRect);
}

Hx2dExportGeometry& Hx2dExportDevice::geometry()
{
  if (!m_pGeometry)
    m_pGeometry = createGeometry();
  return *m_pGeometry;
}

HxGsDevice* Hx2dExportDevice::renderDeviceAt(int index) const
{
  if (index < 0 || index >= numRenderDevices())
    throw HxError_InvalidIndex();
  return m_renderDevices[size_t(index)].device.get();
}

HxGsDevice* Hx2dExportDevice::renderLayoutHelperAt(int index) const
{
  if (index < 0 || index >= numRenderDevices())
    throw HxError_InvalidIndex();
  return m_renderDevices[size_t(index)].layoutHelper.get();
}

void Hx2dExportDevice::setRenderLayoutHelperAt(int index, HxGsDevice* pHelper)
{
  if (index < 0 || index >= numRenderDevices())
    throw HxError_InvalidIndex();
  m_renderDevices[size_t(index)].layoutHelper = pHelper;
}

HxGsDevice* Hx2dExportDevice::drawingDeviceAt(int index) const
{
  HxGsDevice* pHelper = renderLayoutHelperAt(index);
  return pHelper ? pHelper : renderDeviceAt(index);
}

int Hx2dExportDevice::renderDeviceIndexOf(uint64_t viewportObjectId) const
{
  const auto it = viewportDevices().find(viewportObjectId);
  return it == viewportDevices().end() ? -1 : it->second;
}

int Hx2dExportDevice::getSupportedColorBits(int colorBits, bool)
{
  switch (colorBits) {
  case 4:
  case 8: return 8;
  case 16:
  case 24: return 24;
  case 32: return 32;
  default: return 1;
  }
}

bool Hx2dExportDevice::isRenderDeviceRequired(const HxGsViewImpl& view) const
{
  return view.isVisible() && view.mode() > 1;
}

double Hx2dExportDevice::renderAreaMultiplier(unsigned width, unsigned height, ShadedViewportExportMode& mode) const
{
  mode = ShadedViewportExportMode::kNone;
  const double largest = double(std::max(width, height));
  return largest > kMostRenderPixels ? kMostRenderPixels / largest : 1.0;
}

void Hx2dExportDevice::setRenderDevice(bool enable)
{
  m_renderDevices.clear();
  m_viewportDevices.clear();
  if (!enable)
    return;
  std::vector<HxGsViewImpl*> views;
  for (int i = 0; i < numViews(); ++i)
    if (HxGsViewImpl* pView = viewAt(i); pView && isRenderDeviceRequired(*pView))
      views.push_back(pView);
  if (views.empty() || createRenderDevices(views))
    return;
  for (HxGsViewImpl* pView : views) {
    // Views of one viewport object share its device.
    if (m_viewportDevices.count(pView->viewportObjectId()))
      continue;
    HxGsDevicePtr pDevice = createRenderDevice(pView);
    if (!pDevice)
      continue;
    m_renderDevices.push_back({pDevice, HxGsDevicePtr(), SavedGsModelData()});
    m_viewportDevices[pView->viewportObjectId()] = numRenderDevices() - 1;
  }
}

bool Hx2dExportDevice::createRenderDevices(const std::vector<HxGsViewImpl*>&)
{
  return false;
}

HxGsDevicePtr Hx2dExportDevice::createRenderDevice(HxGsViewImpl* pView) const
{
  HxRxObject* pDb = m_pRenderDatabase;
  HxDbBaseHostAppServices* pServices = HxGsDbRootLinkage::getDatabaseDbBaseHostAppServices(pDb);
  if (!pServices)
    return HxGsDevicePtr();
  uint32_t flags = 2;
  if (m_useHLR)
    flags |= pView->mode() == 2 ? 1 | 4 : 1;
  HxRxObjectPtr pDevice = pServices->gsBitmapDevice(pView, pDb, flags);
  return HxGsDevicePtr(dynamic_cast<HxGsDevice*>(pDevice.get()));
}

bool Hx2dExportDevice::viewHasMatchingRenderDevice(const HxGsViewImpl* pView, int index) const
{
  if (renderDeviceIndexOf(pView->viewportObjectId()) != index || !pView->isViewportOnScreen())
    return false;
  return pView->mode() > 2 || (pView->mode() == 2 && !m_useHLR);
}

void Hx2dExportDevice::setupViewsVisibility()
{
  for (int i = 0; i < numRenderDevices(); ++i) {
    HxGsDevice* pDevice = drawingDeviceAt(i);
    // Views pair by position: the j-th view of the render device draws the j-th view here.
    for (int j = 0; j < pDevice->numViews() && j < numViews(); ++j) {
      auto* pView = dynamic_cast<Hx2dExportView*>(viewAt(j));
      if (!viewHasMatchingRenderDevice(viewAt(j), i))
        pDevice->showView(j, false);
      else if (searchableTextInRenderedViews() && pView)
        pView->setExportSearchableTextOnly();
      else
        viewAt(j)->hide();
    }
  }
}

void Hx2dExportDevice::adjustRenderMode()
{
  for (int i = 0; i < numViews(); ++i)
    if (auto* pView = dynamic_cast<Hx2dExportView*>(viewAt(i)))
      pView->adjustRenderMode();
}

void Hx2dExportDevice::updateRenderedViews()
{
  setupViewsVisibility();
  adjustRenderMode();
  const HxGsDCRect& out = outputRect();
  const unsigned width = unsigned(std::abs(out.m_max.x - out.m_min.x));
  const unsigned height = unsigned(std::abs(out.m_max.y - out.m_min.y));
  for (int k = 0; k < numRenderDevices(); ++k) {
    HxGsDevice* pDevice = drawingDeviceAt(k);
    // A context whose drawables the graphics system may cache lets a render device that
    // offers it cache blocks and update in part.
    if (const HxGiDefaultContext* pContext = userGiContext(); pContext && pContext->useGsCache())
      for (const wchar_t* name : {L"BlocksCache", L"ForcePartialUpdate"})
        if (pDevice->properties().has(name))
          pDevice->properties().putAt(name, HxRxVariantValue(true).get());
    ShadedViewportExportMode mode = ShadedViewportExportMode::kNone;
    const double multiplier = renderAreaMultiplier(width, height, mode);
    if (mode == ShadedViewportExportMode::kNone)
      return;
    const unsigned W = unsigned(HxRoundToLong(width * multiplier));
    const unsigned H = unsigned(HxRoundToLong(multiplier * height));

    // The visible views by viewport object, in the order the objects first appear.
    std::vector<std::pair<uint64_t, std::vector<int>>> groups;
    for (int j = 0; j < pDevice->numViews() && j < numViews(); ++j) {
      if (!pDevice->isViewVisible(j))
        continue;
      pDevice->showView(j, false);
      const uint64_t id = viewAt(j)->viewportObjectId();
      auto group = std::find_if(groups.begin(), groups.end(), [id](const auto& g) { return g.first == id; });
      if (group == groups.end())
        group = groups.insert(groups.end(), {id, {}});
      group->second.push_back(j);
    }
    for (const auto& group : groups) {
      for (int j : group.second)
        pDevice->showView(j, true);
      HxGeExtents3d renderArea, exportArea;
      std::vector<int> clipCounts;
      std::vector<HxGsDCPoint> clipPoints;
      bool found = false;
      calculateRenderDeviceClipping(pDevice, renderArea, exportArea, clipCounts, clipPoints, k, found);
      if (found)
        exportAsPicture(pDevice, renderArea, exportArea, clipCounts, clipPoints, W, H, mode);
      for (int j : group.second)
        pDevice->showView(j, false);
    }
  }
}

void Hx2dExportDevice::calculateRenderDeviceClipping(HxGsDevice* pDevice, HxGeExtents3d& renderArea,
                                                     HxGeExtents3d& exportArea, std::vector<int>& clipCounts,
                                                     std::vector<HxGsDCPoint>& clipPoints, int index, bool& found) const
{
  found = false;
  bool clipOpen = true;
  for (int i = 0; i < pDevice->numViews() && i < numViews(); ++i) {
    const HxGsViewImpl* pView = viewAt(i);
    if (!pDevice->isViewVisible(i) || renderDeviceIndexOf(pView->viewportObjectId()) != index)
      continue;
    found = true;
    const HxGsDCRect rect = pView->screenRect();
    exportArea.addPoint({double(rect.m_min.x), double(rect.m_min.y), 0.0});
    exportArea.addPoint({double(rect.m_max.x), double(rect.m_max.y), 0.0});
    if (!clipOpen)
      continue;
    if (pView->viewportClipCounts().empty()) {
      // This view shows its whole rectangle: no outline limits the picture.
      clipCounts.clear();
      clipPoints.clear();
      clipOpen = false;
      continue;
    }
    // An outline too intricate to be cut in good time clips by its box, and the export says so.
    if (!unionNrcClips(clipCounts, clipPoints, pView->viewportClipCounts(), pView->viewportClipPoints(), clipCounts,
                       clipPoints, m_pClipBudget))
      ++m_clipsCutToTheirBoxes;
  }
  if (!found)
    return;
  // The render raster runs from the output's corner with y turned upside down.
  const HxGsDCRect& out = outputRect();
  const double width = double(std::abs(out.m_max.x - out.m_min.x));
  const double height = double(std::abs(out.m_max.y - out.m_min.y));
  const double outMinX = double(std::min(out.m_min.x, out.m_max.x));
  const double outMinY = double(std::min(out.m_min.y, out.m_max.y));
  ShadedViewportExportMode mode = ShadedViewportExportMode::kNone;
  const double m = renderAreaMultiplier(unsigned(width), unsigned(height), mode);
  const HxGePoint3d& lo = exportArea.minPoint();
  const HxGePoint3d& hi = exportArea.maxPoint();
  renderArea.addPoint({(lo.x - outMinX) * m, (outMinY - hi.y + height) * m, 0.0});
  renderArea.addPoint({(hi.x - outMinX) * m, (outMinY - lo.y + height) * m, 0.0});
}

} // namespace SX_PDF_2D_EXPORT
