#pragma once
// The records the rendition keeps per object the device announces: overlays, viewports,
// the binding of an overlay into a viewport, lights and their per-viewport references,
// textures, materials and extension objects. All are reference counted (TPtr).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "geometry/HxSrVisCamera.h"
#include "geometry/HxSrVisCameraClipDef.h"
#include "gs/HxGsDCRect.h"
#include "kit/HxArray.h"
#include "lights/HxSrRndLight.h"
#include "lights/HxSrRndMaterialEntry.h"
#include "persistence/HxSrVisRenditionDefs.h"
#include "srvis/HxSrVisDeviceDefs.h"
#include "srvis/HxSrVisDirectRenderPartialUpdateInvocation.h"
#include "records/HxSrRndRecordPtr.h"

class HxSrRndRenderSettings;
class HxSrRndSgSceneGraph;
class HxSrVisRenderAbort;
struct OverlayRef;
struct ViewportRec;
struct LightRec;

constexpr uint64_t kSrRndNoId = ~uint64_t(0);

struct OverlayRec : TPtrRecAdaptor<TPtrRecAdaptorEmptyBase>
{
  enum Flags : uint16_t
  {
    kInvalid = 0x1,
    kSingle = 0x2,
    kRedrawSingle = 0x4,
    kSetChanged = 0x8,
    kOwnBuffer = 0x10
  };

  OverlayRec(uint64_t id, const HxSrVisOverlayDef& d) : def(d), overlayId(id) {}

  HxSrVisOverlayDef def;
  uint64_t overlayId;
  HxArray<HxGsDCRect> invalidRects;
  uint16_t overlayFlags = kInvalid | kSingle;
  OverlayRec* nextInOrder = nullptr;
  OverlayRec* prevInOrder = nullptr;
  std::map<uint64_t, OverlayRef*> viewportRefs; // not counted: the viewports own them
  OverlayRef* firstRef = nullptr;
};

struct OverlayRef : TPtrRecAdaptor<TPtrRecAdaptorEmptyBase>
{
  enum Flags : uint16_t
  {
    kOwnViewParams = 0x1,
    kFirst = 0x2,
    kLast = 0x4,
    kInheritedSceneGraph = 0x8
  };

  OverlayRef(uint64_t overlay, ViewportRec* vp) : overlayId(overlay), viewport(vp) {}

  uint64_t overlayId;
  ViewportRec* viewport;
  uint16_t refFlags = 0;
  const uint64_t* metafileList = nullptr; // the device's, or ownList's words
  uint32_t metafileCount = 0;
  std::vector<uint64_t> ownList;
  // Set instead of a list: the device hands the metafiles over at each presentation.
  HxSmartPtr<HxSrVisDirectRenderPartialUpdateInvocation> directInvocation;
  HxSrVisRenderDataDirectAccessor* directAccessor = nullptr;
  HxSrVisExtentsDef overlayExtents;
  // Owned unless kInheritedSceneGraph; the manager releases it.
  HxSrRndSgSceneGraph* sceneGraph = nullptr;
  HxSrVisViewParamsDef viewParams; // in force while refFlags has kOwnViewParams
  // The client's, asked while the reference is presented; not owned.
  HxSrVisRenderAbort* renderAbort = nullptr;
  OverlayRef* nextRef = nullptr;
  OverlayRef* prevRef = nullptr;

  // The metafiles come from a list again.
  void dropDirectAccess()
  {
    directInvocation = nullptr;
    directAccessor = nullptr;
  }
};

struct LightRef : TPtrRecAdaptor<TPtrRecAdaptorEmptyBase>
{
  // Without a light record the whole definition is the light and the mask is all ones.
  LightRef(LightRec* record, uint64_t viewport, const HxSrVisLightDef& def, uint32_t index, uint32_t overrideMask);

  HxSrRndLight light;
  uint64_t viewportId;
  TPtr<LightRec> lightRec; // counted, so a replaced light record outlives its references
  uint32_t overrideMask;
  uint32_t index;
};

struct LightRec : TPtrRecAdaptor<TPtrRecAdaptorEmptyBase>
{
  LightRec(uint64_t id, const HxSrVisLightDef& def) : lightId(id) { light.setFromDef(def); }

  HxSrRndLight light;
  uint64_t lightId;
  std::set<LightRef*> refs; // not counted: the viewports' branches own them
};

// The lights of one viewport branch, with their packed form for the shaders.
struct LightsBranch
{
  using Block = std::array<float, 16>;
  enum Flags : uint32_t
  {
    kLimitsOn = 0x1,
    kCastsShadows = 0x2
  };

  std::map<uint64_t, TPtr<LightRef>> lights;
  std::vector<Block> packedLights;
  std::vector<Block> extendedLights;
  std::vector<uint32_t> sourceIndices;
  uint32_t branchFlags = 0;

  void resize(uint32_t count);
};

struct ViewportRec : TPtrRecAdaptor<TPtrRecAdaptorEmptyBase>
{
  // kSharesView: the viewport shows one view with the others that share it; kFollowsView: its
  // camera follows the navigation of the last viewport that shares without following.
  enum Flags : uint16_t
  {
    kSharesView = 0x1,
    kFollowsView = 0x4,
    kVisible = 0x8,
    kDefaultLighting = 0x10,
    kAmbientOcclusion = 0x20
  };

  ViewportRec(uint64_t id, const HxSrVisViewportDef& d);
  ~ViewportRec() override;

  uint16_t viewportFlags() const { return def.flags; }
  void setFlag(uint16_t bit, bool on) { def.flags = on ? uint16_t(def.flags | bit) : uint16_t(def.flags & ~bit); }
  // The attached lights unless default lighting is on, nothing attached is on or `forceDefault`.
  LightsBranch& lightsBranch(bool transformDefaultLights, bool forceDefault);
  // Keeps the definition and derives the fading word from its three intensities.
  void setFading(const HxSrVisViewportFadingDef& def);

  HxSrVisViewportDef def;
  uint64_t viewportId;
  HxSrVisViewParamsDef viewParams;
  HxSrVisViewportShadingDef shading;
  HxSrVisViewportLineStyleDef lineStyle;
  HxSrVisViewportFadingDef fading;
  // The three fading intensities in bits 0-23, and a bit per intensity below 255 in 24-26.
  uint32_t fadingWord = 0;
  HxSrVisViewportLineweightsDef lineweights;
  HxSrVisSectionDef sectioning;
  HxSrVisFogDef fog;
  HxSrVisViewportClipDef clip;
  LightsBranch defaultLights;
  LightsBranch attachedLights;
  uint32_t antiAliasing = 3;
  HxSrVisMaterialColor ambientLight;
  std::shared_ptr<HxSrVisFlatMetafileContainer> background;
  std::shared_ptr<HxSrRndRenderSettings> renderSettings;
  HxSrVisExtentsDef extents;
  std::map<uint64_t, TPtr<OverlayRef>> overlayRefs;
  // The viewport's camera, linked for its life to the rendition's surface and to the
  // viewport's shading, clip and extents; navigation moves it and the cameras that follow it.
  HxSrVisCamera camera;
  HxSrVisCameraClipDef cameraClip;
};

struct TextureRec : TPtrRecAdaptor<TPtrRecAdaptorEmptyBase>
{
  explicit TextureRec(const HxSrVisTextureDef& d) : def(d) {}
  HxSrVisTextureDef def;
};

struct MaterialRec : TPtrRecAdaptor<TPtrRecAdaptorEmptyBase>
{
  explicit MaterialRec(const HxSrVisMaterialDef& d) { material.setFromDef(d); }
  HxSrRndMaterial material;
};

struct ExtensionObjectRec : TPtrRecAdaptor<TPtrRecAdaptorEmptyBase>
{
  ExtensionObjectRec(uint64_t i, HxSmartPtr<HxRxObject> o) : id(i), object(std::move(o)) {}
  uint64_t id;
  HxSmartPtr<HxRxObject> object;
  uint32_t visible = 1;
};

// The union of two extents definitions, box by box; an invalid box changes nothing.
HxSrVisExtentsDef& operator+=(HxSrVisExtentsDef& a, const HxSrVisExtentsDef& b);
