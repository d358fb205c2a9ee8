#pragma once

#include "HxSrRndLocalTransientManagerImpl.h"
#include "HxSrRndTransientCamera.h"
#include "base/HxSrRndBaseLocalRendition.h"
#include "srvis/HxSrRndLocalRenderer.h"
#include "srvis/HxSrRndLocalRenditionHost.h"
#include "srvis/HxSrVisDeviceDefs.h"
#include "srvis/HxSrVisRenditionRedir.h"
#include "streams/HxSrRndSgStreamPropsMap.h"
#include "traversal/HxSrRndSgSelector.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// The local renderer over a rendition host: every rendition event goes on to the wrapped
// rendition unchanged but the end of a device update, around which the renderer applies
// its viewport-border overrides. `Face` is the public interface it serves (the renderer or
// the viewer). Selections in a rectangle come back from the scene graph through `selected`.
template <class Face>
class HxSrRndLocalRendererBase : public Face, public HxSrVisRenditionRedir, public HxSrRndSgSelection
{
public:
  using BorderType = HxSrRndLocalRenderer::ViewportBorderType;
  using BorderProps = HxSrRndLocalRenderer::ViewportBorderProps;

  ~HxSrRndLocalRendererBase() override { setupRenditionHost(nullptr); }

  HxSrVisRendition* rendition() override { return this; }
  const HxSrVisRendition* rendition() const override { return this; }
  // Counted as the rendition face is.
  using HxSrVisRenditionRedir::addRef;
  using HxSrVisRenditionRedir::release;

  // Holds one reference to the host and sends everything to its rendition.
  virtual void setupRenditionHost(HxSrRndLocalRenditionHost* host);
  HxSrRndBaseLocalRendition* localRendition() const
  {
    return m_host ? dynamic_cast<HxSrRndBaseLocalRendition*>(m_host->rendition()) : nullptr;
  }

  void attachWindowContext(HxSrVisRenderClient* client) override;
  bool detachWindowContext() override;

  const HxSrVisViewportDef* getViewportData(std::uint64_t viewportId) const override
  {
    const ViewportRec* viewport = localRendition() ? localRendition()->findViewport(viewportId) : nullptr;
    return viewport ? &viewport->def : nullptr;
  }
  HxSrVisMetafileContainer* getMetafileData(std::uint64_t metafileId) const override;
  std::int64_t getViewportMetafileOrderLength(std::uint64_t viewportId, std::uint64_t overlayId) const override;
  std::int64_t getViewportMetafileOrderElement(std::uint64_t viewportId, std::uint64_t overlayId,
                                               std::int64_t index) const override;
  std::int64_t findViewportMetafileOrderElement(std::uint64_t viewportId, std::uint64_t overlayId,
                                                std::uint64_t metafileId) const override;
  void appendViewportMetafileOrderElement(std::uint64_t viewportId, std::uint64_t overlayId,
                                          std::uint64_t metafileId) override;
  void prependViewportMetafileOrderElement(std::uint64_t viewportId, std::uint64_t overlayId,
                                           std::uint64_t metafileId) override;
  void modifyViewportMetafileOrderElement(std::uint64_t viewportId, std::uint64_t overlayId,
                                          std::uint64_t metafileId) override;
  void deleteViewportMetafileOrderElement(std::uint64_t viewportId, std::uint64_t overlayId,
                                          std::uint64_t metafileId) override;

  HxGeMatrix3d coordinateSpaceTransform(std::uint64_t viewportId, std::uint64_t overlayId,
                                        HxSrRndLocalRenderer::CoordinatesSystem source,
                                        HxSrRndLocalRenderer::CoordinatesSystem target,
                                        bool nativeScreen) const override;
  const HxSrVisCamera* getCamera(std::uint64_t viewportId, std::uint64_t overlayId) const override;
  const HxSrVisExtentsDef* getOverlayExtents(std::uint64_t viewportId, std::uint64_t overlayId) const override;
  const HxSrVisStateBranchDef* getStateBranchDef(std::uint64_t branchId) const override;
  std::uint64_t getStateBranchOwner(std::uint64_t branchId) const override;
  std::uint64_t getMetafileOwner(std::uint64_t metafileId) const override
  {
    return idProperty(false, metafileId, HxSrVisPropertyDef::kOwner).value_or(0);
  }
  std::int64_t getMetafileHlBranch(std::uint64_t metafileId) const override
  {
    return metafileBranch(metafileId, HxSrVisPropertyDef::kHighlightBranch);
  }
  std::int64_t getMetafileVsBranch(std::uint64_t metafileId) const override
  {
    return metafileBranch(metafileId, HxSrVisPropertyDef::kVisibilityBranch);
  }
  std::uint64_t getGroupOwner(std::uint64_t groupId) const override
  {
    return idProperty(true, groupId, HxSrVisPropertyDef::kOwner).value_or(0);
  }
  std::int64_t getGroupHlBranch(std::uint64_t groupId) const override
  {
    return groupBranch(groupId, HxSrVisPropertyDef::kHighlightBranch);
  }
  std::int64_t getGroupVsBranch(std::uint64_t groupId) const override
  {
    return groupBranch(groupId, HxSrVisPropertyDef::kVisibilityBranch);
  }
  std::int64_t getNestedStateBranch(std::uint64_t branchId, std::uint64_t ownerId) const override;

  BorderProps getViewportBorderProps(BorderType type) const override { return m_borders[type & 3]; }
  void setViewportBorderProps(BorderType type, const BorderProps& props) override;

  using SelectionInfo = HxSrRndLocalRenderer::SelectionInfo;
  using SelectionResult = HxSrRndLocalRenderer::SelectionResult;
  using SelectionReactor = HxSrRndLocalRenderer::SelectionReactor;

  // What a walk over the metafiles of a viewport's overlay hands each metafile to; false
  // stops the walk.
  class MetafilesSelector
  {
  public:
    virtual ~MetafilesSelector() = default;
    virtual bool metafileCallback(HxSrVisMetafileContainer* container, HxSrRndLocalRendererBase& renderer, bool inOrder,
                                  std::uint64_t viewportId, std::uint64_t overlayId) = 0;
  };
  // In order: the metafiles of the overlay's drawing order in the viewport (through its
  // selection sibling); otherwise every metafile of the rendition by ascending id. Answers
  // the number of calls, 0 for a walk through the overlay's scene graph.
  std::uint32_t traverseMetafilesList(MetafilesSelector* selector, bool inOrder, std::uint64_t viewportId,
                                      std::uint64_t overlayId);
  // Visible, on a visible layer and, under the current selection's highlight filter, of the
  // state it asks for.
  bool isMetafileSelectable(const HxSrVisMetafileContainer* container) const;
  std::uint32_t selectAll(std::uint64_t viewportId, std::uint64_t overlayId, SelectionReactor* reactor,
                          std::uint32_t flags) override;
  void highlightMetafile(std::uint64_t metafileId, const SelectionInfo& info) override;
  void highlightMetafilesGroup(std::uint64_t groupId, const SelectionInfo& info) override;
  std::uint32_t select(std::uint64_t viewportId, std::uint64_t overlayId, const HxGsDCRect& rect,
                       const SelectionInfo& info, SelectionReactor* reactor) override;
  // One batch of hits from the scene graph: a batch holding a metafile that is not selectable
  // is dropped whole; a group none of whose metafiles is selectable leaves an empty record.
  int selected(const HxSrRndSgSelection::Result* path, std::uint32_t lastIndex, std::uint64_t marker,
               const HxSrRndSgSelection::Info& info) override;

  // The transients over the main overlay; the renderer owns the manager.
  HxSrRndLocalTransientManagerImpl* transientManager(bool create);
  void setTransientManager(HxSrRndLocalTransientManagerImpl* manager);

  // The renderer's frame: transients built, border overrides for this frame only, then the
  // rendition's frame with the transients drawn over each viewport's main overlay.
  void onDeviceUpdateEnd(HxSrVisRenderClient* client, bool present) override;

protected:
  HxSrRndLocalRenditionHost* host() const { return m_host; }
  OverlayRef* getOverlay(std::uint64_t viewportId, std::uint64_t overlayId) const;

  // The viewport a selection at that list index goes through: a viewport that shares its
  // camera with a later sibling selects through the last such sibling.
  ViewportRec* getSelViewport(std::uint32_t index) const;
  // Whether the camera getCamera answers for an overlay is marked as following the viewport's.
  void setOverlayFollowsViewport(std::uint64_t viewportId, std::uint64_t overlayId, bool follows);

private:
  class AllSelector;
  class OrderWalker;
  // An id property of a metafile or a group, when it has one.
  std::optional<std::uint64_t> idProperty(bool ofGroup, std::uint64_t id, std::uint32_t type) const;
  std::int64_t metafileBranch(std::uint64_t metafileId, std::uint32_t type) const;
  std::int64_t groupBranch(std::uint64_t groupId, std::uint32_t type) const;
  static void drawTransients(void* data, std::uint64_t viewportId, std::uint64_t overlayId);
  // For the frame, the main overlay's scene extents of each 3D viewport take in its
  // transients, so that the depth range holds them; the extents replaced go to `previous`.
  void includeTransientExtents(HxSrRndBaseLocalRendition& rendition,
                               std::vector<std::pair<OverlayRef*, HxGeExtents3d>>& previous);

  HxSrRndLocalRenditionHost* m_host = nullptr;
  std::unique_ptr<HxSrRndLocalTransientManagerImpl> m_transients;
  std::array<BorderProps, 4> m_borders{};
  // The cameras getCamera answered, by viewport and overlay.
  mutable std::map<std::pair<std::uint64_t, std::uint64_t>, std::unique_ptr<HxSrRndTransientCamera>> m_cameras;
  // The overlays whose overriding view equals their viewport's, by viewport and overlay.
  std::set<std::pair<std::uint64_t, std::uint64_t>> m_followingOverlays;
  // The selection in progress.
  SelectionInfo m_selectionInfo;
  std::uint64_t m_selectionViewport = 0;
  std::uint64_t m_selectionOverlay = 0;
  SelectionReactor* m_reactor = nullptr;
  std::uint32_t m_batches = 0;
  std::vector<SelectionResult> m_results;
};

class HxSrRndLocalRendererImpl : public HxSrRndLocalRendererBase<HxSrRndLocalRenderer>
{};

// The viewer: a renderer with an active viewport, which draws the active borders.
class HxSrRndLocalViewerImpl : public HxSrRndLocalRendererBase<HxSrRndLocalViewer>
{
public:
  HxSrRndLocalViewer* viewer() override { return this; }
  const HxSrRndLocalViewer* viewer() const override { return this; }
  bool isActiveViewport(std::uint64_t viewportId) const override { return viewportId == activeViewportId(); }

  void update(HxSrVisRenderClient* client) override;
  std::int32_t activeViewportIndex() const override { return m_activeIndex; }
  void setActiveViewportIndex(std::int32_t index) override { m_activeIndex = index; }
  std::uint64_t activeViewportId() const override;
  std::int32_t setActiveViewport(std::uint64_t viewportId) override;
  std::uint64_t activeSelectionViewportId() const override;
  std::uint32_t backgroundColor() const override;
  void setBackgroundColor(std::uint32_t color) override;
  void resize(const HxGsDCRect& rect) override;
  std::int32_t renderMode(std::uint64_t viewportId) const override;
  void setRenderMode(std::uint64_t viewportId, std::int32_t mode) override;
  std::int64_t pickViewport(std::int64_t x, std::int64_t y) const override;

  void pan(int dx, int dy) override;
  void zoom(float factor) override;
  void zoom(int x, int y, float factor) override;
  void orbit(int dx, int dy, OrbitType type, float factor) override;
  void zoomExtents(float factor) override;
  void translate(const HxGeVector3d& v) override;
  void rotate(double ax, double ay, double az, bool viewAxes) override;
  void markViewportModified(std::uint64_t viewportId, bool view, bool shading) override;

  void getLayersList(std::vector<std::uint64_t>& ids) const override;
  void enableLayer(std::uint64_t layerId, bool vpDependent) override { switchLayerState(layerId, 1, vpDependent); }
  void disableLayer(std::uint64_t layerId, bool vpDependent) override { switchLayerState(layerId, 0, vpDependent); }
  void toggleLayer(std::uint64_t layerId, bool vpDependent) override { switchLayerState(layerId, 2, vpDependent); }
  const HxSrVisLayerDef* getLayerDef(std::uint64_t layerId) const override;
  HxString getLayerName(std::uint64_t layerId) const override;

  // Binds the layer properties to the new rendition's scene graph.
  void setupRenditionHost(HxSrRndLocalRenditionHost* host) override;
  // A new surface (size, background) redraws every viewport.
  void onSurfaceChanged(const HxSrVisSurfaceDef& def) override;
  void onLayerDeleted(std::uint64_t id) override;
  void onLayerPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) override;
  void onLayerPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) override;
  // An overlay's camera follows the viewport's while its overriding view equals the viewport's.
  void onOverlayViewParamsOverride(std::uint64_t viewportId, std::uint64_t overlayId, bool override,
                                   const HxSrVisViewParamsDef& def) override;
  void highlightAll(bool highlight, bool inOrder) override;
  std::uint32_t highlightByOwnerId(std::uint64_t ownerId, bool highlight, bool inOrder) override;

  void addSectionPlane(std::uint64_t viewportId, const HxSrVisSectionPlane& plane) override;
  void removeSectionPlane(std::uint64_t viewportId) override;
  std::uint32_t sectionPlanesNumber(std::uint64_t viewportId) const override;
  const HxSrVisSectionPlane* getSectionPlane(std::uint64_t viewportId, std::uint32_t index) const override;
  void transformSectionPlanes(std::uint64_t viewportId, const HxGeMatrix3d& xform) override;
  bool recomputeSceneDepth(std::uint64_t viewportId) override;

  // What the viewport shows: its main overlay's overriding extents when valid, else the
  // computed ones; a viewport sharing its camera answers for its selection sibling.
  HxGeExtents3d viewExtents(const ViewportRec* viewport) const;
  // The rendition's record of the viewport, null when it holds none.
  ViewportRec* getViewportById(std::uint64_t viewportId) const;
  // Every viewport takes its view again and every overlay is drawn anew.
  void markAllViewportsModified();

private:
  // State 0 hides the layer, 1 shows it, 2 toggles it.
  void switchLayerState(std::uint64_t layerId, int state, bool vpDependent);
  ViewportRec* activeViewport() const;
  // Runs a camera operation on the active viewport's view and hands the new view on.
  template <class Op>
  void navigate(Op op);
  // Hands the record's view (and shading) on to the viewports that share its view.
  void markViewportModified(ViewportRec& viewport, bool view, bool shading);
  // Inside the viewport's clip boundary, for a point in window pixels counted from the bottom.
  bool insideClipBoundary(const ViewportRec& viewport, double x, double y, bool& hasBoundary) const;

  std::int32_t m_activeIndex = 0;
  // Properties of the rendition's layers; their nodes come from its scene graph's pools.
  HxSrRndSgStreamPropsMap m_layerProps;
};
