// The viewer's view handling: navigation of the active viewport, the spread of a view to the
// viewports that show it together, section planes and the clip boundaries picking honours.

#include "HxSrRndLocalRendererImpl.h"

#include "geometry/HxSrVisCamera.h"
#include "geometry/HxSrVisCameraClipDef.h"
#include "srvis/HxSrVisDeviceDefs.h"

#include <vector>

namespace {
// Viewports with this flag show one view together.
constexpr std::uint16_t kSharedView = 0x1;
} // namespace

// The cast turns a negative index into a huge unsigned one, so the single comparison rejects -1 as
// well as an index past the end.
ViewportRec* HxSrRndLocalViewerImpl::activeViewport() const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r || std::uint32_t(m_activeIndex) >= r->viewports().size())
    return nullptr;
  return r->viewports()[std::size_t(m_activeIndex)].get();
}

ViewportRec* HxSrRndLocalViewerImpl::getViewportById(std::uint64_t viewportId) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  return r ? r->findViewport(viewportId) : nullptr;
}

void HxSrRndLocalViewerImpl::markAllViewportsModified()
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!r)
    return;
  // Sending each viewport its own view again redraws it.
  for (const auto& viewport : r->viewports())
    onViewportViewParamsModified(viewport->viewportId, HxSrVisViewParamsDef(viewport->viewParams));
  r->setOverlaysInvalidationStatus(true);
}

// Runs one camera operation on the active viewport in a fixed order: link the cameras to surface
// and extents, load the viewports' views, operate, then send the resulting views back as events.
// The public navigation methods hand their operation in here, and without an active viewport
// nothing happens.
template <class Op>
void HxSrRndLocalViewerImpl::navigate(Op op)
{
  ViewportRec* viewport = activeViewport();
  if (!viewport)
    return;
  HxSrRndBaseLocalRendition* r = localRendition();
  // The viewport's own camera and the cameras linked to it, one following the other: the
  // operation moves them together.
  HxSrVisCamera& camera = viewport->camera;
  std::vector<ViewportRec*> moved{viewport};
  for (const auto& other : r->viewports())
    if (other.get() != viewport &&
        (other->camera.siblingOwnerCamera() == &camera || camera.siblingOwnerCamera() == &other->camera))
      moved.push_back(other.get());
  // A device that gave no surface rectangle draws over the whole window, with rows counted
  // down; the extents zoomExtents fits are the main overlay's when the viewport shows one.
  const HxGsDCRect& surface = r->surfaceDef().deviceRect;
  // For a 64 by 64 output min is (0, 64) and max is (64, 0); the swapped y values express rows
  // that count down.
  const HxGsDCRect window{{0, std::int64_t(r->outputHeight())}, {std::int64_t(r->outputWidth()), 0}};
  // A rectangle without width or without height counts as not given.
  const bool noSurface = surface.m_min.x == surface.m_max.x || surface.m_min.y == surface.m_max.y;
  // The loop below may point the cameras at `window`, which is local to this call. The destructor
  // links them back to the rendition's surface and to each viewport's extents on every way out, an
  // exception from the operation included, so no camera keeps a pointer to a dead rectangle.
  struct Relink
  {
    const std::vector<ViewportRec*>& viewports;
    const HxGsDCRect& surface;
    ~Relink()
    {
      for (ViewportRec* each : viewports) {
        each->camera.attachSurface(&surface);
        each->camera.attachExtents(&each->extents);
      }
    }
  } relink{moved, surface};
  for (ViewportRec* each : moved) {
    const auto main = each->overlayRefs.find(0);
    each->camera.attachSurface(noSurface ? &window : &surface);
    each->camera.attachExtents(main != each->overlayRefs.end() ? &main->second->overlayExtents : &each->extents);
    // The views are loaded into each camera before the operation runs, since linked cameras must
    // start from their viewports' current views to move together.
    each->camera.setViewParams(each->viewParams, true);
    each->camera.update();
  }
  op(camera);
  // The events go out after the operation is complete, so each linked viewport is sent the view
  // its own camera ended with.
  for (ViewportRec* each : moved) {
    each->camera.update();
    onViewportViewParamsModified(each->viewportId, each->camera.viewParams());
  }
  // The view flag passes the new view on to the viewports that share it.
  markViewportModified(*viewport, true, false);
}

void HxSrRndLocalViewerImpl::pan(int dx, int dy)
{
  navigate([&](HxSrVisCamera& camera) { camera.pan(dx, dy); });
}

void HxSrRndLocalViewerImpl::zoom(float factor)
{
  navigate([&](HxSrVisCamera& camera) { camera.zoom(factor); });
}

void HxSrRndLocalViewerImpl::zoom(int x, int y, float factor)
{
  navigate([&](HxSrVisCamera& camera) { camera.zoom(x, y, factor); });
}

void HxSrRndLocalViewerImpl::orbit(int dx, int dy, OrbitType type, float factor)
{
  // The ignored part is cleared before the test for an empty drag, so a purely vertical drag in
  // horizontal mode ends below without touching the camera.
  if (type == kOrbitHorizontal)
    dy = 0;
  else if (type == kOrbitVertical)
    dx = 0;
  const ViewportRec* viewport = activeViewport();
  if ((dx == 0 && dy == 0) || !viewport || (viewport->def.flags & kSharedView))
    return;
  navigate([&](HxSrVisCamera& camera) { camera.orbit(dx, dy, HxSrVisCamera::OrbitType(type), factor); });
}

void HxSrRndLocalViewerImpl::zoomExtents(float factor)
{
  navigate([&](HxSrVisCamera& camera) { camera.zoomExtents(factor); });
}

void HxSrRndLocalViewerImpl::translate(const HxGeVector3d& v)
{
  navigate([&](HxSrVisCamera& camera) { camera.translate(v); });
}

void HxSrRndLocalViewerImpl::rotate(double ax, double ay, double az, bool viewAxes)
{
  navigate([&](HxSrVisCamera& camera) { camera.rotate(ax, ay, az, viewAxes); });
}

void HxSrRndLocalViewerImpl::markViewportModified(std::uint64_t viewportId, bool view, bool shading)
{
  if (ViewportRec* viewport = getViewportById(viewportId))
    markViewportModified(*viewport, view, shading);
}

// `view` and `shading` say what the viewports of a shared view take over from this one. A viewport
// with its own view ends after its own redraw.
void HxSrRndLocalViewerImpl::markViewportModified(ViewportRec& viewport, bool view, bool shading)
{
  HxSrRndBaseLocalRendition* r = localRendition();
  // Sending a viewport its own view again redraws it.
  const HxSrVisViewParamsDef params = viewport.viewParams;
  onViewportViewParamsModified(viewport.viewportId, params);
  if (!(viewport.def.flags & kSharedView))
    return;
  const HxSrVisViewportShadingDef shadingDef = viewport.shading;
  for (const auto& other : r->viewports()) {
    if (other.get() == &viewport)
      continue;
    const bool shares = other->def.flags & kSharedView;
    if (shares && shading)
      onViewportShadingModified(other->viewportId, shadingDef);
    // When `view` is set, sharing viewports get this view and the others their own again. When it
    // is not, sharing viewports just get their own view again and the rest are left out.
    if (shares && view)
      onViewportViewParamsModified(other->viewportId, params);
    else if (view || shares)
      onViewportViewParamsModified(other->viewportId, HxSrVisViewParamsDef(other->viewParams));
  }
}

// Section planes ---------------------------------------------------------------------------------

void HxSrRndLocalViewerImpl::addSectionPlane(std::uint64_t viewportId, const HxSrVisSectionPlane& plane)
{
  if (ViewportRec* viewport = getViewportById(viewportId))
    viewport->sectioning.planes.push_back(plane);
}

void HxSrRndLocalViewerImpl::removeSectionPlane(std::uint64_t viewportId)
{
  ViewportRec* viewport = getViewportById(viewportId);
  if (viewport && !viewport->sectioning.planes.isEmpty())
    viewport->sectioning.planes.removeLast();
}

std::uint32_t HxSrRndLocalViewerImpl::sectionPlanesNumber(std::uint64_t viewportId) const
{
  const ViewportRec* viewport = getViewportById(viewportId);
  return viewport ? viewport->sectioning.planes.length() : 0;
}

const HxSrVisSectionPlane* HxSrRndLocalViewerImpl::getSectionPlane(std::uint64_t viewportId, std::uint32_t index) const
{
  const ViewportRec* viewport = getViewportById(viewportId);
  if (!viewport || index >= viewport->sectioning.planes.length())
    return nullptr;
  // Points into the viewport's own array, so the pointer must not be kept across adding or
  // removing planes.
  return viewport->sectioning.planes.asArrayPtr() + index;
}

void HxSrRndLocalViewerImpl::transformSectionPlanes(std::uint64_t viewportId, const HxGeMatrix3d& xform)
{
  ViewportRec* viewport = getViewportById(viewportId);
  if (!viewport)
    return;
  for (HxSrVisSectionPlane& plane : viewport->sectioning.planes) {
    HxGePoint3d origin(plane.origin[0], plane.origin[1], plane.origin[2]);
    HxGeVector3d normal(plane.normal[0], plane.normal[1], plane.normal[2]);
    origin.transformBy(xform);
    // A vector takes the matrix's scale and rotation but not its shift, and the result is not
    // brought back to unit length: (1, 0, 0) under a doubling of x becomes (2, 0, 0).
    normal.transformBy(xform);
    plane = {{float(origin.x), float(origin.y), float(origin.z)},
             {float(normal.x), float(normal.y), float(normal.z)},
             {plane.extra[0], plane.extra[1], plane.extra[2]}};
  }
}

// Clip boundaries ---------------------------------------------------------------------------------

// The triangles of the boundary's strips, as the viewport's drawing is limited to them.
bool HxSrRndLocalViewerImpl::insideClipBoundary(const ViewportRec& viewport, double x, double y,
                                                bool& hasBoundary) const
{
  // `hasBoundary` lets the caller tell the two false answers apart: no boundary at all, or a point
  // outside one.
  const HxSrVisViewportClipDef* clip = host() ? host()->viewportClip(viewport.viewportId) : nullptr;
  hasBoundary = clip && clip->clips();
  return hasBoundary && clip->clipRegion.stripsHold(x, y);
}

// Overlay views ------------------------------------------------------------------------------

namespace {
bool codirectional(HxGeVector3d a, HxGeVector3d b)
{
  // Zero vectors are dealt with first, as they have no direction to normalise; two of them count
  // as equal.
  if (a.isZeroLength() || b.isZeroLength())
    return a.isZeroLength() && b.isZeroLength();
  return a.normal().isEqualTo(b.normal());
}

// Axis directions, position and target count. Axis lengths and the matrices are left out, so an
// overlay with another projection still has the same view.
bool sameView(const HxSrVisViewParamsDef& a, const HxSrVisViewParamsDef& b)
{
  for (int i = 0; i < 3; ++i)
    if (!codirectional(a.axes[i], b.axes[i]))
      return false;
  return a.origin.isEqualTo(b.origin) && a.secondPoint.isEqualTo(b.secondPoint);
}
} // namespace

void HxSrRndLocalViewerImpl::onOverlayViewParamsOverride(std::uint64_t viewportId, std::uint64_t overlayId,
                                                         bool override, const HxSrVisViewParamsDef& def)
{
  HxSrRndLocalRendererBase<HxSrRndLocalViewer>::onOverlayViewParamsOverride(viewportId, overlayId, override, def);
  const OverlayRef* ref = getOverlay(viewportId, overlayId);
  // Ending an override returns before the mark is set again, so the last answer stands.
  if (!override || !ref)
    return;
  setOverlayFollowsViewport(viewportId, overlayId, sameView(def, ref->viewport->viewParams));
}
