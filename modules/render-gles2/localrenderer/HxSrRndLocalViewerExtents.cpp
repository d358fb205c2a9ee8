// The viewer's scene depth and view extents: what the depth range of each overlay holds.

#include "HxSrRndLocalRendererImpl.h"

#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"

namespace {

using Renderer = HxSrRndLocalRendererBase<HxSrRndLocalViewer>;

constexpr std::uint16_t kMetafileVisible = 0x1;
constexpr std::uint16_t kSharesCamera = 0x1;

// Unites the scene extents of the visible metafiles it is handed.
class VisibleExtentsSelector : public Renderer::MetafilesSelector
{
public:
  bool metafileCallback(HxSrVisMetafileContainer* container, Renderer& renderer, bool, std::uint64_t,
                        std::uint64_t) override
  {
    // Returning true keeps the walk going, so a hidden metafile is passed over without ending the
    // search.
    if (!(container->displayFlags() & kMetafileVisible))
      return true;
    HxSrRndBaseLocalRendition* r = renderer.localRendition();
    const HxSrRndSgStream* stream = HxSrRndBaseLocalRendition::sceneGraphStream(container);
    // A container that has no scene-graph stream, or whose stream has no expand in this scene
    // graph, adds nothing to the union.
    const HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, &r->sceneGraph()) : nullptr;
    HxGeExtents3d extents;
    if (expand && expand->extents(extents) && extents.isValidExtents())
      m_united.addExt(extents);
    return true;
  }
  const HxGeExtents3d& united() const { return m_united; }

private:
  HxGeExtents3d m_united;
};

bool sameExtents(const HxGeExtents3d& a, const HxGeExtents3d& b)
{
  return a.minPoint().isEqualTo(b.minPoint()) && a.maxPoint().isEqualTo(b.maxPoint());
}

} // namespace

// Walks the metafiles of each overlay in drawing order and stores the union of the visible ones as
// the overlay's scene extents. The answer is true even when the viewport is missing, so it does
// not tell whether anything changed.
bool HxSrRndLocalViewerImpl::recomputeSceneDepth(std::uint64_t viewportId)
{
  ViewportRec* viewport = getViewportById(viewportId);
  if (!viewport)
    return true;
  std::vector<std::uint64_t> overlayIds;
  for (const auto& entry : viewport->overlayRefs)
    overlayIds.push_back(entry.first);
  bool changed = false;
  for (std::uint64_t overlayId : overlayIds) {
    VisibleExtentsSelector selector;
    traverseMetafilesList(&selector, true, viewportId, overlayId);
    OverlayRef* ref = getOverlay(viewportId, overlayId);
    // With nothing visible the union stays invalid and the overlay keeps the extents it had,
    // instead of getting empty ones.
    if (!ref || !selector.united().isValidExtents())
      continue;
    HxGeExtents3d& scene = ref->overlayExtents.extents[0];
    if (scene.isValidExtents() && sameExtents(scene, selector.united()))
      continue;
    scene = selector.united();
    changed = true;
  }
  if (changed) {
    // The viewport's extents are the union of its overlays'.
    viewport->extents = HxSrVisExtentsDef();
    for (auto& [id, each] : viewport->overlayRefs)
      viewport->extents += each->overlayExtents;
    // Neither view nor shading changed, so both flags are false: the viewport is sent its own view
    // again, which redraws it.
    markViewportModified(*viewport, false, false);
  }
  return true;
}

// A viewport that shares its camera answers with its sibling's extents. Of the main overlay's
// extents the override in slot 1 wins while it is valid, otherwise the computed slot 0 is used.
HxGeExtents3d HxSrRndLocalViewerImpl::viewExtents(const ViewportRec* viewport) const
{
  HxSrRndBaseLocalRendition* r = localRendition();
  if (!viewport || !r)
    return HxGeExtents3d();
  if (viewport->def.flags & kSharesCamera)
    if (const ViewportRec* sibling = getSelViewport(r->viewportListId(viewport->viewportId)))
      viewport = sibling;
  const auto main = viewport->overlayRefs.find(0);
  if (main == viewport->overlayRefs.end())
    return HxGeExtents3d();
  const HxSrVisExtentsDef& extents = main->second->overlayExtents;
  return extents.extents[1].isValidExtents() ? extents.extents[1] : extents.extents[0];
}
