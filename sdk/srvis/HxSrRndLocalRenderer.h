#pragma once

#include "ge/HxGeMatrix3d.h"
#include "gs/HxGsDCRect.h"
#include "srvis/HxSrVisRendition.h"

#include <cstdint>
#include <vector>

class HxGeVector3d;
class HxSrRndLocalViewer;
class HxSrVisCamera;
struct HxSrVisSectionPlane;
struct HxSrVisExtentsDef;
struct HxSrVisLayerDef;
struct HxSrVisStateBranchDef;
struct HxSrVisViewportDef;
class HxSrVisMetafileContainer;

// A renderer a host drives without the graphics system's device: it sends the rendition
// events through `rendition` and ends each frame with onDeviceUpdateEnd, as a device would.
// References are counted through the rendition face.
class HxSrRndLocalRenderer
{
public:
  enum ViewportBorderType : std::uint32_t
  {
    kViewportBorder = 0,
    kActiveViewportBorder = 1,
    kSecondaryViewportBorder = 2,
    kActiveSecondaryViewportBorder = 3,
    kAllViewportBorders = 4
  };
  // Mode 0 leaves the border as the device defined it, 1 shows it, anything else hides it.
  struct ViewportBorderProps
  {
    std::int32_t m_mode = 0;
    std::uint32_t m_color = 0xFFFFFFFF;
    std::int32_t m_width = 1;
  };
  // Window pixels, camera coordinates (after the viewing matrix), model coordinates.
  enum CoordinatesSystem : std::uint32_t
  {
    kScreenSpace = 0,
    kEyeSpace = 1,
    kWorldSpace = 2
  };

  // What a selection asks for: the mode and flags 0x1 to 0x8 belong to the scene graph's
  // selector; the renderer reads the highlighting and filter flags.
  struct SelectionInfo
  {
    enum Flags : std::uint32_t
    {
      kSetHighlight = 0x40,       // highlightMetafile highlights (clear: unhighlights)
      kToggleHighlight = 0x80,    // highlightMetafile toggles instead
      kHighlightFilter = 0x100,   // only metafiles of one highlight state are selectable
      kNotHighlightedOnly = 0x200 // with the filter: those not highlighted (clear: highlighted)
    };
    std::int32_t m_mode = 0;
    std::uint32_t m_flags = 0;
  };
  // One hit: a metafile or a group of metafiles, the other id 0.
  struct SelectionResult
  {
    std::uint64_t m_metafileId = 0;
    std::uint64_t m_groupId = 0;
    bool operator==(const SelectionResult& o) const
    {
      return m_metafileId == o.m_metafileId && m_groupId == o.m_groupId;
    }
  };
  // The host's side of a selection, called once per batch of hits.
  class SelectionReactor
  {
  public:
    virtual ~SelectionReactor() = default;
    // `last` is the index of the last record. 0 goes on, 1 stops; any other value stops a
    // selection in a rectangle but lets the walk over every metafile go on.
    virtual std::int32_t onSelected(std::uint64_t viewportId, std::uint64_t overlayId,
                                    const std::vector<SelectionResult>& results, std::uint32_t last,
                                    std::uint64_t batch, const SelectionInfo& info, HxSrRndLocalRenderer* renderer) = 0;
  };

  virtual HxSrVisRendition* rendition() = 0;
  virtual const HxSrVisRendition* rendition() const = 0;
  virtual HxSrRndLocalViewer* viewer() { return nullptr; }
  virtual const HxSrRndLocalViewer* viewer() const { return nullptr; }

  // Creates the window's GL context; detaching answers true when a created context went away.
  virtual void attachWindowContext(HxSrVisRenderClient* client) = 0;
  virtual bool detachWindowContext() = 0;

  // The viewport's definition as the rendition keeps it (flags, corners); null for a
  // viewport it does not hold.
  virtual const HxSrVisViewportDef* getViewportData(std::uint64_t viewportId) const = 0;
  virtual HxSrVisMetafileContainer* getMetafileData(std::uint64_t metafileId) const = 0;
  virtual std::int64_t getViewportMetafileOrderLength(std::uint64_t viewportId, std::uint64_t overlayId) const = 0;
  virtual std::int64_t getViewportMetafileOrderElement(std::uint64_t viewportId, std::uint64_t overlayId,
                                                       std::int64_t index) const = 0;
  virtual std::int64_t findViewportMetafileOrderElement(std::uint64_t viewportId, std::uint64_t overlayId,
                                                        std::uint64_t metafileId) const = 0;
  virtual void appendViewportMetafileOrderElement(std::uint64_t viewportId, std::uint64_t overlayId,
                                                  std::uint64_t metafileId) = 0;
  virtual void prependViewportMetafileOrderElement(std::uint64_t viewportId, std::uint64_t overlayId,
                                                   std::uint64_t metafileId) = 0;
  virtual void modifyViewportMetafileOrderElement(std::uint64_t viewportId, std::uint64_t overlayId,
                                                  std::uint64_t metafileId) = 0;
  virtual void deleteViewportMetafileOrderElement(std::uint64_t viewportId, std::uint64_t overlayId,
                                                  std::uint64_t metafileId) = 0;

  virtual ViewportBorderProps getViewportBorderProps(ViewportBorderType type) const = 0;
  virtual void setViewportBorderProps(ViewportBorderType type, const ViewportBorderProps& props) = 0;
  virtual bool isActiveViewport(std::uint64_t viewportId) const { return false; }

  // The matrix taking points of `source` to `target` in a viewport as an overlay sees it;
  // the identity for equal systems or a viewport or overlay the rendition does not hold.
  // Screen space has its origin at the upper left of the surface and the viewport's near
  // depth at 0, unless `nativeScreen` asks for the screen matrix's own coordinates.
  virtual HxGeMatrix3d coordinateSpaceTransform(std::uint64_t viewportId, std::uint64_t overlayId,
                                                CoordinatesSystem source, CoordinatesSystem target,
                                                bool nativeScreen) const = 0;
  // The camera of an overlay in a viewport, from the overlay's own view when it overrides the
  // viewport's, else from the viewport's; null when either is missing. It reflects the view
  // as of the call and stays valid until the next call for the same pair.
  virtual const HxSrVisCamera* getCamera(std::uint64_t viewportId, std::uint64_t overlayId) const = 0;
  // The extents the device gave the overlay in the viewport; null when either is missing.
  virtual const HxSrVisExtentsDef* getOverlayExtents(std::uint64_t viewportId, std::uint64_t overlayId) const = 0;
  // A state branch's definition as the device last sent it; null for a branch the rendition
  // does not hold (also while an outside source answers for the branches).
  virtual const HxSrVisStateBranchDef* getStateBranchDef(std::uint64_t branchId) const = 0;
  // The owner of a state branch (0 for a branch the rendition does not hold), and the first
  // child branch with the given owner (-1 when there is none).
  virtual std::uint64_t getStateBranchOwner(std::uint64_t branchId) const = 0;
  // Properties of a metafile (its own, else its group's) and of a group: the owner is 0 when
  // missing; a state branch is -1 for a missing metafile or group, and for a metafile without
  // the property, and 0 for a group without it.
  virtual std::uint64_t getMetafileOwner(std::uint64_t metafileId) const = 0;
  virtual std::int64_t getMetafileHlBranch(std::uint64_t metafileId) const = 0;
  virtual std::int64_t getMetafileVsBranch(std::uint64_t metafileId) const = 0;
  virtual std::uint64_t getGroupOwner(std::uint64_t groupId) const = 0;
  virtual std::int64_t getGroupHlBranch(std::uint64_t groupId) const = 0;
  virtual std::int64_t getGroupVsBranch(std::uint64_t groupId) const = 0;
  virtual std::int64_t getNestedStateBranch(std::uint64_t branchId, std::uint64_t ownerId) const = 0;

  // Every selectable metafile of a viewport's overlay, in its drawing order, one batch each
  // (visible, and of the highlight state `flags` filter for); answers the batch count, which
  // only selections in a rectangle advance.
  virtual std::uint32_t selectAll(std::uint64_t viewportId, std::uint64_t overlayId, SelectionReactor* reactor,
                                  std::uint32_t flags) = 0;
  // The metafiles of a viewport's overlay that the scene graph finds in a window rectangle
  // (pixels, rows counted down from the top), in batches the selection mode and flags decide;
  // answers the number of batches reported. Only overlays drawn through a scene graph select.
  virtual std::uint32_t select(std::uint64_t viewportId, std::uint64_t overlayId, const HxGsDCRect& rect,
                               const SelectionInfo& info, SelectionReactor* reactor) = 0;
  // Sends the metafile's highlighting as `info` asks (set, clear or toggle); ids the rendition
  // does not hold do nothing.
  virtual void highlightMetafile(std::uint64_t metafileId, const SelectionInfo& info) = 0;
  // highlightMetafile for every metafile of the group; an unknown group does nothing.
  virtual void highlightMetafilesGroup(std::uint64_t groupId, const SelectionInfo& info) = 0;

  void addRef() { rendition()->addRef(); }
  void release() { rendition()->release(); }

protected:
  ~HxSrRndLocalRenderer() = default;
};

// A local renderer that also navigates: an active viewport and whole frames in one call.
class HxSrRndLocalViewer : public HxSrRndLocalRenderer
{
public:
  // One frame: onDeviceUpdateBegin and onDeviceUpdateEnd with presentation. HxError 296
  // when a device update is already running.
  virtual void update(HxSrVisRenderClient* client) = 0;
  virtual std::int32_t activeViewportIndex() const = 0;
  virtual void setActiveViewportIndex(std::int32_t index) = 0;
  virtual std::uint64_t activeViewportId() const = 0;
  virtual std::int32_t setActiveViewport(std::uint64_t viewportId) = 0;
  // The viewport selection works in for the active one: the viewport that holds the camera
  // of a group sharing one (viewport flag 0x1), else the active viewport; -1 without one.
  virtual std::uint64_t activeSelectionViewportId() const = 0;
  // The surface's background colour (red in the low byte); setting it redraws every viewport.
  virtual std::uint32_t backgroundColor() const = 0;
  virtual void setBackgroundColor(std::uint32_t color) = 0;
  // The window's rectangle in pixels, as the host's window now has it; redraws every viewport.
  virtual void resize(const HxGsDCRect& rect) = 0;
  // A viewport's render mode, 0 (2D wireframe) to 6 (shaded with edges); -1 for a viewport
  // the rendition does not hold. Modes outside 0 to 6 change nothing.
  virtual std::int32_t renderMode(std::uint64_t viewportId) const = 0;
  virtual void setRenderMode(std::uint64_t viewportId, std::int32_t mode) = 0;
  // The visible viewport under a window pixel (rows from the top), the last in the list when
  // viewports overlap; -1 when none is there.
  virtual std::int64_t pickViewport(std::int64_t x, std::int64_t y) const = 0;

  // Navigation of the active viewport's camera; nothing without an active viewport. The
  // viewports that show one view together (viewport flag 0x1) follow the view.
  enum OrbitType
  {
    kOrbitFree = 0,
    kOrbitHorizontal = 1,
    kOrbitVertical = 2,
    kOrbitRoll = 3
  };
  virtual void pan(int dx, int dy) = 0;
  virtual void zoom(float factor) = 0;
  virtual void zoom(int x, int y, float factor) = 0;
  virtual void orbit(int dx, int dy, OrbitType type, float factor) = 0;
  virtual void zoomExtents(float factor) = 0;
  virtual void translate(const HxGeVector3d& v) = 0;
  // Angles in radians about the world axes, or about the view's own axes with `viewAxes`.
  virtual void rotate(double ax, double ay, double az, bool viewAxes) = 0;
  // Redraws a viewport; with `view` the viewports sharing its view receive its view, with
  // `shading` its render-mode switches.
  virtual void markViewportModified(std::uint64_t viewportId, bool view, bool shading) = 0;

  // Layer visibility, for all viewports or (`vpDependent`) for the active one only. Switching
  // a layer the rendition does not hold does nothing.
  virtual void getLayersList(std::vector<std::uint64_t>& ids) const = 0;
  virtual void enableLayer(std::uint64_t layerId, bool vpDependent) = 0;
  virtual void disableLayer(std::uint64_t layerId, bool vpDependent) = 0;
  virtual void toggleLayer(std::uint64_t layerId, bool vpDependent) = 0;
  // The layer as the rendition keeps it; null for a layer it does not hold.
  virtual const HxSrVisLayerDef* getLayerDef(std::uint64_t layerId) const = 0;
  // The layer's name property; empty when it has none.
  virtual HxString getLayerName(std::uint64_t layerId) const = 0;

  // Highlights (or clears) every metafile of the active viewport's main overlay, by drawing
  // order with `inOrder`, dropping their highlighting branches and every state branch.
  virtual void highlightAll(bool highlight, bool inOrder) = 0;
  // The same for the metafiles of one owner (0: those without one) that have no highlighting
  // branch; answers the number of metafiles looked at.
  virtual std::uint32_t highlightByOwnerId(std::uint64_t ownerId, bool highlight, bool inOrder) = 0;

  // A viewport's section planes. They change nothing else: mark the viewport modified to
  // have a change drawn. A missing viewport has none.
  virtual void addSectionPlane(std::uint64_t viewportId, const HxSrVisSectionPlane& plane) = 0;
  virtual void removeSectionPlane(std::uint64_t viewportId) = 0;
  virtual std::uint32_t sectionPlanesNumber(std::uint64_t viewportId) const = 0;
  virtual const HxSrVisSectionPlane* getSectionPlane(std::uint64_t viewportId, std::uint32_t index) const = 0;
  // Points move as points, normals as vectors (not renormalised).
  virtual void transformSectionPlanes(std::uint64_t viewportId, const HxGeMatrix3d& xform) = 0;
  // Fits each overlay's scene extents of the viewport to its visible metafiles again, so that
  // the depth range follows what is shown now.
  virtual bool recomputeSceneDepth(std::uint64_t viewportId) = 0;

protected:
  ~HxSrRndLocalViewer() = default;
};
