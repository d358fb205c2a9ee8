#pragma once

#include "kit/HxAnsiString.h"
#include "kit/HxRxObject.h"
#include "kit/HxSrVisInfoString.h"
#include "srvis/HxSrVisPropertyDef.h"

#include <cstdint>
#include <memory>

class HxSrVisFrameSlice;
class HxSrVisRenderClient;
class HxSrVisDirectRenderPartialUpdateInvocation;
class HxSrVisRenderDataDirectAccessor;
class HxGsFiler;
class HxSrVisIdMap;
class HxSrVisVisualStyle;
struct HxGsDCRect;
struct HxSrVisSurfaceDef;
struct HxSrVisOverlayDef;
struct HxSrVisViewportDef;
struct HxSrVisViewParamsDef;
struct HxSrVisViewportShadingDef;
struct HxSrVisFogDef;
struct HxSrVisMaterialColor;
struct HxSrVisSectionDef;
struct HxSrVisViewportClipDef;
struct HxSrVisViewportLineStyleDef;
struct HxSrVisViewportFadingDef;
struct HxSrVisViewportLineweightsDef;
class HxSrVisFlatMetafileContainer;
struct HxSrVisLightDef;
struct HxSrVisMetafileDef;
struct HxSrVisStateBranchDef;
struct HxSrVisTextureDef;
struct HxSrVisMaterialDef;
class HxSrVisIdRegistrator;
struct HxSrVisLayerDef;
struct HxSrVisExtentsDef;
#include "kit/HxArray.h"

// The rendition a render module creates for a device. The render module itself uses only the
// context operations; the device drives the rest: one update at a time, between
// onDeviceUpdateBegin and onDeviceUpdateEnd, announcing what it shows by 64-bit ids of its own
// choosing (all bits set means "none"). A rendition that keeps no record of a kind ignores its
// events, which is what the defaults here do.
class HxSrVisRendition : public HxRxObject
{
public:
  static constexpr std::uint64_t kNoId = ~std::uint64_t(0);
  // The draw-order word of a display stream for a render that carries several draw orders
  // of its own: the bit pattern of the smallest normal double.
  static constexpr std::uint64_t kDisplayMultiDrawOrderMarker = 0x0010000000000000ull;

  // The kinds of object the device hands the rendition, as `mtDataTypeProcessing` and the
  // property queries name them.
  enum DataType : std::uint32_t
  {
    kDataMetafile = 6,
    kDataGroup = 24
  };

  // What the rendition learnt of the context it draws with: its vendor, renderer, version,
  // shading-language version and extension strings, in that order (an absent one is empty).
  struct ClientInfo
  {
    enum String
    {
      kVendor,
      kRenderer,
      kVersion,
      kShadingLanguageVersion,
      kExtensions,
      kNumStrings
    };
    HxSrVisInfoString infoStrings[kNumStrings];
  };
  // The client settings a rendition reports: whether they were obtained, the client info,
  // feature flags (0x2: textures of any size) and the context's limits.
  struct ClientSettings
  {
    bool obtained = false;
    ClientInfo clientInfo;
    std::uint32_t featureFlags = 0;
    std::uint32_t maxTextureSize = 0;
    std::uint32_t value = 0;
    float maxLineWidth = 0;
    float maxPointSize = 0;
    std::uint32_t limits[2] = {}; // fragment texture units, lights the shaders take
  };

  virtual bool isContextCreated() const = 0;
  virtual void makeCurrentContext(HxSrVisRenderClient* client) = 0;
  virtual void finalizeCurrentContext(HxSrVisRenderClient* client) = 0;

  // Device update.
  virtual void onDeviceUpdateBegin(HxSrVisRenderClient* client) {}
  virtual void onDeviceUpdateEnd(HxSrVisRenderClient* client, bool render) {}
  virtual bool isWithinDeviceUpdate() const { return false; }
  // The frames of the next device updates draw only the slice's part of their draws (null:
  // whole frames). The device keeps the slice.
  virtual void onFrameSlice(HxSrVisFrameSlice* slice) {}
  virtual std::uint32_t queryRenditionCaps(std::uint32_t) const { return 0; }
  // The device moves to another frame of an animation.
  virtual void onFrameSwitchInfo(std::uint32_t frame) {}
  // The registrator to tell of the ids handed out, or null when the rendition keeps none.
  virtual HxSrVisIdRegistrator* idRegistrator() { return nullptr; }
  // The object under a pixel of a viewport (x, y from its top left): appends the ids found
  // (none when the rendition cannot pick) and, when asked, the selection marker.
  virtual void getSelectedObject(std::uint64_t viewportId, std::uint32_t x, std::uint32_t y,
                                 HxArray<std::uint64_t>& ids, std::uint64_t* marker)
  {}

  // Services.
  // Copies the rendition's client settings into `settings`; a rendition without any leaves
  // it alone.
  virtual void obtainClientSettings(ClientSettings& settings) const {}
  virtual std::uint32_t mtDataTypeProcessing(std::uint32_t dataType) const { return 1; }
  virtual bool queryMetafileStream(std::uint64_t viewportId, std::uint64_t overlayId, std::uint64_t metafileId,
                                   void** container)
  {
    return false;
  }
  virtual void unlockMetafileStream(void* container) {}
  virtual std::uint64_t queryProgramId() const { return kNoId; }

  // State persistence through the graphics filer.
  virtual bool saveRenditionState(HxGsFiler& filer) const { return false; }
  virtual bool loadRenditionState(HxGsFiler& filer, HxSrVisIdMap& idMap) { return false; }

  // Surface.
  virtual void onSurfaceChanged(const HxSrVisSurfaceDef& def) {}
  virtual void onSurfaceInvalidated() {}
  virtual void onPartialUpdateInvalidRects(std::uint64_t overlayId, const HxArray<HxGsDCRect>& rects, bool invalid) {}
  // The metafiles an overlay draws in a viewport (the device keeps the list alive).
  virtual void onPartialUpdateList(std::uint64_t viewportId, std::uint64_t overlayId, const std::uint64_t* ids,
                                   std::uint32_t count)
  {}
  // True when the overlay in the viewport cannot be redrawn in parts (an effect there reads
  // beyond the invalid rectangles): the device then invalidates it as a whole.
  virtual bool onPartialUpdateCheckLimit(std::uint64_t viewportId, std::uint64_t overlayId) { return false; }
  // The pixels of a rectangle of the surface (x, y from the lower left) as 8-bit RGB, rows
  // bottom-up, each padded to a multiple of 4 bytes; the destination holds them all.
  virtual void querySnapshot(std::uint8_t* destination, std::int64_t x, std::int64_t y, std::int64_t width,
                             std::int64_t height)
  {}
  // The metafiles an overlay draws in a viewport are collected through `accessor` at each
  // presentation (the device keeps the accessor alive while it is installed).
  virtual void onPartialUpdateDirectInvocation(HxSrVisDirectRenderPartialUpdateInvocation* invocation,
                                               HxSrVisRenderDataDirectAccessor* accessor)
  {}
  // Whether the render client draws (viewport, overlay) through an invocation; true with one
  // in `result`.
  virtual bool queryPartialUpdateDirectInvocation(std::uint64_t viewportId, std::uint64_t overlayId,
                                                  HxSmartPtr<HxSrVisDirectRenderPartialUpdateInvocation>& result)
  {
    return false;
  }

  // Overlays.
  virtual void onOverlayAdded(std::uint64_t id, const HxSrVisOverlayDef& def) {}
  virtual void onOverlayDeleted(std::uint64_t id) {}
  virtual void onOverlayVisibilityChanged(std::uint64_t id, bool visible) {}
  virtual void onOverlayRenderOrderChanged(std::uint64_t id, std::int16_t order) {}

  // Viewports.
  virtual void onViewportAdded(std::uint64_t id, const HxSrVisViewportDef& def) {}
  virtual void onViewportInserted(std::uint64_t id, std::uint32_t index, const HxSrVisViewportDef& def) {}
  virtual void onViewportDeleted(std::uint64_t id) {}
  virtual void onViewportVisibilityChanged(std::uint64_t id, bool visible) {}
  virtual void onViewportViewParamsModified(std::uint64_t id, const HxSrVisViewParamsDef& def) {}
  virtual void onViewportShadingModified(std::uint64_t id, const HxSrVisViewportShadingDef& def) {}
  virtual void onViewportSSAOChanged(std::uint64_t id, bool on) {}
  virtual void onViewportAntiAliasingChanged(std::uint64_t id, std::uint32_t value) {}
  virtual void onViewportClipModified(std::uint64_t id, const HxSrVisViewportClipDef& def) {}
  virtual void onViewportFogChanged(std::uint64_t id, const HxSrVisFogDef& def) {}
  virtual void onViewportSectioningChanged(std::uint64_t id, const HxSrVisSectionDef& def) {}
  virtual void onViewportLineStylesModified(std::uint64_t id, const HxSrVisViewportLineStyleDef& def) {}
  virtual void onViewportFadingModified(std::uint64_t id, const HxSrVisViewportFadingDef& def) {}
  virtual void onViewportLineweightsModified(std::uint64_t id, const HxSrVisViewportLineweightsDef& def) {}
  // The viewport's background stream (shared; null for none).
  virtual void onViewportBackgroundChanged(std::uint64_t id,
                                           const std::shared_ptr<HxSrVisFlatMetafileContainer>& background)
  {}
  // Red, green, blue and a fourth value, as the device's material colour holds them.
  virtual void onViewportAmbientLightChanged(std::uint64_t id, const HxSrVisMaterialColor& color) {}

  // Viewport lights.
  virtual void onViewportDefaultLightsChanged(std::uint64_t viewportId, bool defaultLightingOn,
                                              const HxSrVisLightDef* defs, std::uint32_t count)
  {}
  virtual void onViewportLightAttached(std::uint64_t viewportId, std::uint64_t lightId, std::uint32_t overrideMask,
                                       const HxSrVisLightDef& def)
  {}
  virtual void onViewportLightDetached(std::uint64_t viewportId, std::uint64_t lightId) {}

  // Overlay overrides and the metafiles of an overlay in a viewport.
  // View parameters of an overlay in a viewport of its own (override), or the viewport's again.
  virtual void onOverlayViewParamsOverride(std::uint64_t viewportId, std::uint64_t overlayId, bool override,
                                           const HxSrVisViewParamsDef& def)
  {}
  virtual void onOverlayExtentsOverride(std::uint64_t viewportId, std::uint64_t overlayId, const HxSrVisExtentsDef& def)
  {}
  // The whole list (the device keeps it alive).
  virtual void onMetafileOrderChanged(std::uint64_t viewportId, std::uint64_t overlayId, const std::uint64_t* ids,
                                      std::uint32_t count)
  {}
  // The overlay in one viewport draws the metafile order it has in another (shares it until
  // the other viewport goes or another order is inherited).
  virtual void onMetafileOrderInheritance(std::uint64_t viewportId, std::uint64_t overlayId,
                                          std::uint64_t fromViewportId)
  {}
  // An edit: at position, remove `removed` words and insert `inserted` ids.
  virtual void onMetafileOrderChanged(std::uint64_t viewportId, std::uint64_t overlayId, std::uint32_t position,
                                      std::uint32_t removed, const std::uint64_t* ids, std::uint32_t inserted)
  {}

  // Metafiles.
  virtual void onMetafileAdded(std::uint64_t id, const HxSrVisMetafileDef& def) {}
  virtual void onMetafileDeleted(std::uint64_t id) {}
  virtual void onMetafileVisibilityChanged(std::uint64_t id, bool on) {}
  virtual void onMetafileHighlightingChanged(std::uint64_t id, bool on) {}
  virtual void onMetafileFadingChanged(std::uint64_t id, bool on) {}

  // Groups of metafiles: members attached and detached by id (a count of 0 detaches every
  // member), and the display flags of every member at once.
  virtual void onGroupAdded(std::uint64_t id) {}
  virtual void onGroupDeleted(std::uint64_t id) {}
  virtual void onGroupMetafilesAttached(std::uint64_t id, const std::uint64_t* metafileIds, std::uint32_t count) {}
  virtual void onGroupMetafilesDetached(std::uint64_t id, const std::uint64_t* metafileIds, std::uint32_t count) {}
  virtual void onGroupMetafilesVisibilityChanged(std::uint64_t id, bool on) {}
  virtual void onGroupMetafilesHighlightingChanged(std::uint64_t id, bool on) {}
  virtual void onGroupMetafilesFadingChanged(std::uint64_t id, bool on) {}

  // Properties of a metafile or a group: set, or removed by type.
  virtual void onMetafilePropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) {}
  virtual void onMetafilePropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) {}
  virtual void onGroupPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) {}
  virtual void onGroupPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) {}

  // Lights.
  virtual void onLightAdded(std::uint64_t id, const HxSrVisLightDef& def) {}
  virtual void onLightModified(std::uint64_t id, std::uint32_t changeMask, const HxSrVisLightDef& def) {}
  virtual void onLightDeleted(std::uint64_t id) {}

  // State branches.
  virtual void onStateBranchAdded(std::uint64_t id, const HxSrVisStateBranchDef& def) {}
  virtual void onStateBranchModified(std::uint64_t id, const HxSrVisStateBranchDef& def, bool childrenChanged,
                                     bool markersChanged)
  {}
  virtual void onStateBranchDeleted(std::uint64_t id) {}

  // Textures, materials, visual styles, layers.
  virtual void onTextureAdded(std::uint64_t id, const HxSrVisTextureDef& def) {}
  virtual void onTextureDeleted(std::uint64_t id) {}
  virtual void onMaterialAdded(std::uint64_t id, const HxSrVisMaterialDef& def) {}
  virtual void onMaterialDeleted(std::uint64_t id) {}
  virtual void onVisualStyleAdded(std::uint64_t id, const HxSrVisVisualStyle& style) {}
  virtual void onVisualStyleModified(std::uint64_t id, const HxSrVisVisualStyle& style) {}
  virtual void onVisualStyleDeleted(std::uint64_t id) {}
  virtual void onLayerAdded(std::uint64_t id, const HxSrVisLayerDef& def) {}
  virtual void onLayerDeleted(std::uint64_t id) {}
  virtual void onLayerVisibilityChanged(std::uint64_t id, bool visible) {}
  virtual void onLayerFadingChanged(std::uint64_t id, bool faded) {}
  // Properties of a layer (its name among them), kept by whoever draws its layer list.
  virtual void onLayerPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) {}
  virtual void onLayerPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) {}
  // Per-viewport layer properties: set (override true) or removed.
  virtual void onLayerVpDepPropsOverride(std::uint64_t layerId, std::uint64_t viewportId, bool override,
                                         std::uint16_t props)
  {}

  // Extension objects: the device's objects that draw their own render data.
  virtual void onExtensionObjectAdded(std::uint64_t id, HxRxObject* object) {}
  virtual void onExtensionObjectDeleted(std::uint64_t id) {}
  virtual void onExtensionObjectVisibilityChanged(std::uint64_t id, bool visible) {}
  // Data of a kind only the extension object understands.
  virtual void onExtensionObjectSpecificData(std::uint64_t id, std::uint32_t kind, const HxSrVisPropertyDef& def) {}

  // Properties of the other records: set, or removed by type.
  virtual void onVisualStylePropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) {}
  virtual void onVisualStylePropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) {}
  virtual void onMaterialPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) {}
  virtual void onMaterialPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) {}
  virtual void onTexturePropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) {}
  virtual void onTexturePropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) {}
  virtual void onLightPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) {}
  virtual void onLightPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) {}
  virtual void onStateBranchPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) {}
  virtual void onStateBranchPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) {}
  virtual void onViewportPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) {}
  virtual void onViewportPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) {}
  virtual void onOverlayPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) {}
  virtual void onOverlayPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) {}
  virtual void onExtensionObjectPropertyAttached(std::uint64_t id, const HxSrVisPropertyDef& def) {}
  virtual void onExtensionObjectPropertyDetached(std::uint64_t id, HxSrVisPropertyDef::PropertyType type) {}
};
