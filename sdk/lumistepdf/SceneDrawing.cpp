/*
 * Turns the scene's devices into pages for the PDF export. For a page, setupCurrentViews finds the
 * current layout's active view, and addPageView gives the export device a view with its camera,
 * mode and entities; on a paper view the views placed on it follow, cut to their outlines where
 * they have one. Each view added is also recorded in m_pageViews in the same order, and
 * gsBitmapDevice builds from that list the device that renders shaded views as pictures. The page
 * serial tells it when the list has been set up anew.
 */
#include "lumistepdf/SceneDrawing.h"

#include "lumistepdf/LumisteBitmapDevice.h"
#include "lumistepdf/PaperViewports.h"

#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsViewImpl.h"
#include "kit/HxRxObjectImpl.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkHighlightStyle.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkViewportClipArea.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace lumistepdf {

HX_CONS_DEFINE_MEMBERS(SceneLayout, HxRxObject)
HX_CONS_DEFINE_MEMBERS(SceneDrawing, HxRxObject)

HxRxObjectPtr SceneRenderServices::gsBitmapDevice(HxGsViewImpl* pView, HxRxObject*, std::uint32_t flags) const
{
  // The kept device serves only the page set-up and the flags it was made for. A new set-up raises
  // the serial, so a device holding the previous page's views is not handed out again.
  if (m_pageDevice && m_pageDeviceSerial == m_drawing.pageSerial() && m_pageDeviceFlags == flags)
    return m_pageDevice;
  auto pDevice = HxRxObjectImpl<LumisteBitmapDevice>::createObject();
  const std::vector<PageView>& views = m_drawing.pageViews();
  HxGsBaseVectorizeDevice* pPage = pView ? pView->device() : nullptr;
  // Views are matched by index: view i of the bitmap device must show what view i of the page
  // shows. That holds because addPageView adds to the export device and to m_pageViews together.
  for (int i = 0; pPage && i < pPage->numViews() && i < int(views.size()); ++i) {
    const PageView& view = views[std::size_t(i)];
    pDevice->addSceneView(view.view, view.camera, view.minX, view.minY, view.maxX, view.maxY);
  }
  m_pageDevice = HxRxObjectPtr(pDevice.get());
  m_pageDeviceSerial = m_drawing.pageSerial();
  m_pageDeviceFlags = flags;
  return m_pageDevice;
}

// The services only store the reference, so it does no harm that the drawing is still being built
// when they receive it.
SceneDrawing::SceneDrawing() : m_services(*this)
{}

// Replaces the layers but leaves the layouts alone. The id must open, since it is used untested; a
// layer that does not open is skipped.
void SceneDrawing::setDatabase(const HxSkDatabaseId& database)
{
  m_database = database;
  m_layers.clear();
  auto db = database.openObject();
  for (const HxSkLayerId& id : db->getLayers()) {
    auto layer = id.openObject();
    if (!layer)
      continue;
    m_layers.push_back(SceneLayer::createObject());
    m_layers.back()->m_name = layer->getName();
    m_layers.back()->m_off = !layer->isVisible();
  }
}

// The first layout added becomes the current one. The reference returned stays good when more are
// added, because the vector holds pointers to the layouts and not the layouts themselves.
SceneLayout& SceneDrawing::addLayout(const HxSkGsDeviceId& device, const HxString& name, double width, double height)
{
  m_layouts.push_back(SceneLayout::createObject());
  SceneLayout& layout = *m_layouts.back();
  layout.m_device = device;
  layout.m_name = name;
  layout.m_width = width;
  layout.m_height = height;
  if (m_current.isEmpty())
    m_current = name;
  return layout;
}

SceneLayout* SceneDrawing::findLayout(const HxString& name) const
{
  // Of layouts that share a name, the first one added is found.
  for (const auto& layout : m_layouts)
    if (layout->m_name == name)
      return layout.get();
  return nullptr;
}

namespace {

// The paper camera widened to the page's proportions, as the export fits a field into its
// viewport: viewports placed by it land where they lie on the page.
ViewCamera pageCamera(ViewCamera camera, double pageWidth, double pageHeight)
{
  // The proportions are compared by cross-multiplying, and the field only ever grows, so nothing
  // in it is lost. For a page of 297 by 210 and a field of 100 by 100, 29700 > 21000, so the width
  // becomes 100 * 297 / 210 = 141.4 and the height stays.
  if (pageWidth * camera.fieldHeight > pageHeight * camera.fieldWidth)
    camera.fieldWidth = camera.fieldHeight * pageWidth / pageHeight;
  else
    camera.fieldHeight = camera.fieldWidth * pageHeight / pageWidth;
  return camera;
}

} // namespace

void SceneDrawing::setupCurrentViews(HxGsBaseVectorizeDevice& device)
{
  // The list is emptied and the serial raised before any early return, so that a page without
  // views does not keep those of the page before.
  m_pageViews.clear();
  ++m_pageSerial;
  const SceneLayout* layout = findLayout(m_current);
  auto sceneDevice =
      !layout || layout->m_device.isNull() ? HxSkSmartPtr<HxSkGsDevice>() : layout->m_device.openObject();
  if (!sceneDevice)
    return;
  // A device without an active view shows its first view.
  HxSkGsViewId activeId = sceneDevice->getActiveView();
  if (activeId.isNull() && !sceneDevice->getViews().empty())
    activeId = sceneDevice->getViews().front();
  auto active = activeId.isNull() ? HxSkSmartPtr<HxSkGsView>() : activeId.openObject();
  if (!active)
    return;
  const auto viewports = placedViews(*active);
  // With nothing placed on it, the view fills the whole page. Only here does m_zoomToExtents
  // count: a sheet and its viewports keep their own framing, or the places worked out below would
  // no longer fit.
  if (viewports.empty()) {
    addPageView(device, activeId, framedCamera(*active, m_zoomToExtents), 0.0, 0.0, 1.0, 1.0);
    return;
  }
  // A paper view: the sheet through its own camera, its viewports where they lie on it.
  const ViewCamera paper = pageCamera(framedCamera(*active, false), layout->m_width, layout->m_height);
  addPageView(device, activeId, paper, 0.0, 0.0, 1.0, 1.0);
  // The camera's axes on the sheet. Up is computed again from the other two, so the axes are
  // square to each other even if the camera's up vector leans. Looking down Z with Y up gives
  // right = X and up = Y.
  HxGeVector3d direction = (paper.position - paper.target).normal();
  const HxGeVector3d right = paper.upVector.crossProduct(direction).normal();
  const HxGeVector3d up = direction.crossProduct(right).normal();
  // Where a point of the sheet lies on the page, from 0 to 1 across the field. The target is the
  // middle, hence the 0.5: in a field 400 wide, a point 100 to the right of it gives 100 / 400 +
  // 0.5 = 0.75. The point takes the target's z because viewport corners have only x and y.
  auto fraction = [&](const HxGePoint2d& p, bool alongX) {
    const HxGeVector3d d = HxGePoint3d(p.x, p.y, paper.target.z) - paper.target;
    return alongX ? d.dotProduct(right) / paper.fieldWidth + 0.5 : d.dotProduct(up) / paper.fieldHeight + 0.5;
  };
  // The page in device units, as the export sizes it.
  const double pageWidth = layout->m_width / 25.4 * m_geomDPI, pageHeight = layout->m_height / 25.4 * m_geomDPI;
  for (const auto& [viewId, desc] : viewports) {
    auto view = viewId.openObject();
    if (!view)
      continue;
    // The viewport clips as the views on the screen do, to the area its outline encloses,
    // given by outlines that a clip path fills alike by either rule; an outline that encloses
    // nothing shows nothing of the view. One that crosses itself too often to be resolved
    // here goes to the export as it is: the export's union of the shaded pictures' clips has
    // a budget of its own for such outlines, and says where they are boxed.
    std::optional<HxSkViewportClipArea> area;
    // A viewport without contours leaves the area unset and is bounded by its rectangle alone.
    if (!desc.contourCounts.empty() && area.emplace(desc).empty())
      continue;
    HxGsViewImpl* pView =
        addPageView(device, viewId, framedCamera(*view, false), fraction(desc.lowerLeft, true),
                    fraction(desc.lowerLeft, false), fraction(desc.upperRight, true), fraction(desc.upperRight, false));
    if (!pView || !area)
      continue;
    // Outline points become whole device units from the page's lower left. At 600 units an inch a
    // page 210 mm wide has 4960.6 of them, so the fraction 0.25 lands on 1240.
    const auto onPage = [&](const HxGePoint2d& p) {
      return HxGsDCPoint{std::int64_t(std::lround(fraction(p, true) * pageWidth)),
                         std::int64_t(std::lround(fraction(p, false) * pageHeight))};
    };
    std::vector<int> counts;
    std::vector<HxGsDCPoint> points;
    if (area->boxed()) {
      counts.assign(desc.contourCounts.begin(), desc.contourCounts.end());
      for (const HxGePoint2d& p : desc.contourPoints)
        points.push_back(onPage(p));
    } else
      for (const std::vector<std::uint32_t>& outline : area->outlines()) {
        // The outlines lie end to end in one point list, and the counts tell where each stops: a
        // square with a triangular hole gives counts 4 and 3 and seven points.
        counts.push_back(int(outline.size()));
        for (std::uint32_t corner : outline)
          points.push_back(onPage(area->points()[corner]));
      }
    pView->setViewportClipRegion(counts, points);
  }
}

HxGsViewImpl* SceneDrawing::addPageView(HxGsBaseVectorizeDevice& device, const HxSkGsViewId& viewId,
                                        const ViewCamera& camera, double minX, double minY, double maxX, double maxY)
{
  auto view = viewId.openObject();
  HxGsViewImplPtr pView = device.createView();
  // Leaving here adds nothing to the device or to m_pageViews, so the two stay in step.
  if (!view || !pView)
    return nullptr;
  pView->setViewport(std::clamp(minX, 0.0, 1.0), std::clamp(minY, 0.0, 1.0), std::clamp(maxX, 0.0, 1.0),
                     std::clamp(maxY, 0.0, 1.0));
  // Each view is its own viewport object, so that each shaded one gets its own picture.
  pView->setViewportObjectId(m_pageViews.size() + 1);
  pView->setMode(int(view->getRenderMode()));
  pView->setView(camera.position, camera.target, camera.upVector, camera.fieldWidth, camera.fieldHeight,
                 view->isPerspective() ? HxGsViewImpl::kPerspective : HxGsViewImpl::kParallel);
  // This relies on the order of the render modes: those above wireframe draw faces filled, the
  // others draw lines.
  const bool filled = view->getRenderMode() > HxSkGsView::kWireframe;
  const std::map<std::uint64_t, int> highlighted = view->getHighlightStyleIndexes();
  const std::vector<HxSkHighlightStyleId> styles = view->getDevice().openObject()->getHighlightStyles();
  const auto highlightOf = [&](const HxSkEntityId& entity) -> std::optional<SceneEntityDrawable::Highlight> {
    // An entity without an entry, or whose style index is out of range or whose style no longer
    // opens, is drawn in its own colours.
    const auto found = highlighted.find(entity.getHandle());
    if (found == highlighted.end() || found->second < 0 || std::size_t(found->second) >= styles.size())
      return std::nullopt;
    auto style = styles[std::size_t(found->second)].openObject();
    if (!style)
      return std::nullopt;
    const auto colour = [](const HxSkRGBColorDef& def) {
      const HxSkRGBColor rgb = def.getColor();
      return HxCmEntityColor(rgb.red, rgb.green, rgb.blue);
    };
    const auto entry = HxSkHighlightStyle::k3DEntry;
    return SceneEntityDrawable::Highlight{colour(style->getFacesColor(entry)), colour(style->getEdgesColor(entry)),
                                          style->getFacesTransparency(entry), style->getEdgesTransparency(entry)};
  };
  const double lineweightScale = view->getLineweightScale();
  const bool pointLineweights =
      view->getDevice().openObject()->getLineWeightConfiguration(HxSkGsDevice::kLineWeightPoints) == 1;
  for (const HxSkModelId& model : pageModels(*view))
    for (const HxSkEntityId& entity : model.openObject()->getEntities())
      pView->add(drawableFor(entity, filled, highlightOf(entity), lineweightScale, pointLineweights));
  // Both lists grow here, before the measurement views are added below, so that indexes keep
  // matching and the next viewport object id, taken from the list's size, is a new one.
  device.addView(pView);
  m_pageViews.push_back({viewId, camera, minX, minY, maxX, maxY});
  for (const HxString& name : farEntities(*view))
    m_leftOut.insert(name);
  // A measurement shown over the view is drawn over it on the page, through its camera.
  for (const HxSkGsViewId& measurement : measurementViewsOver(*view))
    addPageView(device, measurement, camera, minX, minY, maxX, maxY);
  return pView.get();
}

const HxGiDrawable* SceneDrawing::drawableFor(const HxSkEntityId& entity, bool filled,
                                              const std::optional<SceneEntityDrawable::Highlight>& highlight,
                                              double lineweightScale, bool pointLineweights)
{
  // The face colour's word takes the upper 32 bits and the edge colour's the lower: words 2 and 3
  // give 0x200000003.
  const std::uint64_t key = highlight ? std::uint64_t(highlight->faces.word()) << 32 | highlight->edges.word() : 0;
  // Looking up a new key makes an empty entry, which is filled below through the reference. Later
  // views that ask for the same key get the same drawable; the map owns it, and the views are
  // given a plain pointer.
  std::unique_ptr<SceneEntityDrawable>& drawable =
      m_drawables[{entity.getHandle(), filled, key, lineweightScale, pointLineweights}];
  if (!drawable) {
    drawable = std::make_unique<SceneEntityDrawable>(entity, filled, highlight);
    drawable->setLineweights(lineweightScale, pointLineweights);
    // The drawables report into the drawing's own sets and draw on one shared budget, so what one
    // view spends on placed blocks is gone for the next.
    drawable->setLeftOut(&m_leftOut);
    drawable->setNotes(&m_notes);
    drawable->setPlacementBudget(&m_placementsLeft);
  }
  return drawable.get();
}

} // namespace lumistepdf
