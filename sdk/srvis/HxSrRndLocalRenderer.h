#pragma once

#include "ge/HxGeMatrix3d.h"
#include "srvis/HxSrVisRendition.h"

#include <cstdint>

class HxSrRndLocalViewer;
class HxSrVisMetafileContainer;

// A renderer a host drives without the graphics system's device: it sends the rendition
// events through `rendition` and ends each frame with onDeviceUpdateEnd, as a device would.
// References are counted through the rendition face.
class HxSrRndLocalRenderer
{
public:
  enum ViewportBorderType : std::uint32_t {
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
  enum CoordinatesSystem : std::uint32_t { kScreenSpace = 0, kEyeSpace = 1, kWorldSpace = 2 };

  virtual HxSrVisRendition* rendition() = 0;
  virtual const HxSrVisRendition* rendition() const = 0;
  virtual HxSrRndLocalViewer* viewer() { return nullptr; }
  virtual const HxSrRndLocalViewer* viewer() const { return nullptr; }

  // Creates the window's GL context; detaching answers true when a created context went away.
  virtual void attachWindowContext(HxSrVisRenderClient* client) = 0;
  virtual bool detachWindowContext() = 0;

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
  // The owner of a state branch (0 for a branch the rendition does not hold), and the first
  // child branch with the given owner (-1 when there is none).
  virtual std::uint64_t getStateBranchOwner(std::uint64_t branchId) const = 0;
  virtual std::int64_t getNestedStateBranch(std::uint64_t branchId, std::uint64_t ownerId) const = 0;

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
  // The surface's background colour (red in the low byte); setting it redraws every viewport.
  virtual std::uint32_t backgroundColor() const = 0;
  virtual void setBackgroundColor(std::uint32_t color) = 0;
  // A viewport's render mode, 0 (2D wireframe) to 6 (shaded with edges); -1 for a viewport
  // the rendition does not hold. Modes outside 0 to 6 change nothing.
  virtual std::int32_t renderMode(std::uint64_t viewportId) const = 0;
  virtual void setRenderMode(std::uint64_t viewportId, std::int32_t mode) = 0;
  // The visible viewport under a window pixel (rows from the top), the last in the list when
  // viewports overlap; -1 when none is there.
  virtual std::int64_t pickViewport(std::int64_t x, std::int64_t y) const = 0;

protected:
  ~HxSrRndLocalViewer() = default;
};
