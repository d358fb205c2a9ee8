#pragma once
// The device-independent half of the render module's rendition: it keeps one record per
// object the device announces (by the device's 64-bit ids), brackets every device update
// with the context bookkeeping, and presents each frame overlay by overlay and viewport by
// viewport through hooks that a GL rendition implements. It draws nothing itself.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base/HxSrRndHighlightingStyle.h"
#include "base/HxSrRndLocalModuleRendition.h"
#include "base/HxSrRndMetaRenderIfaceSelector.h"
#include "base/HxSrVisDisplayCodeKeeper.h"
#include "base/HxSrRndMetafileReaderIface.h"
#include "ids/HxSrRndContainerRegistry.h"
#include "kit/HxApc.h"
#include "lights/HxSrRndNumLightsLimits.h"
#include "persistence/HxSrVisRenditionDefs.h"
#include "queries/HxSrRndSgQuery.h"
#include "records/HxSrRndRecords.h"
#include "state/HxSrRndRenderSettingsManager.h"
#include "state/HxSrRndVisualStyleManager.h"
#include "streams/HxSrRndSgMultiPropsContainer.h"
#include "srvis/HxSrRndLocalRenditionClient.h"
#include "srvis/HxSrVisIdRegistrator.h"
#include "srvis/HxSrRndRenderModule.h"
#include "srvis/HxSrVisExtensionObject.h"
#include "srvis/HxSrVisRenderClient.h"
#include "srvis/HxSrVisRendition.h"
#include "tasks/HxSrRndSgMtContext.h"

class HxSrVisRenderDataInvoke;
class HxSrRndSceneGraphConnection;
class HxSrRndSgSceneGraphGlobal;
class HxSrRndSgStream;
class HxSrRndSgTraverseFilter;
class HxSrVisRenderAbort;
struct HxSrRndSgStreamProps;
struct HxSrRndSgStreamPropsGroup;

class HxRxThreadPoolService;
class HxSrRndRenderStateManager;
struct HxSrRndRenderState;
class HxSrRndMarkersAccessor;
class HxSrVisTtfFontsCacheClient;
class HxSrRndExternalStateBranchSource;

// The display codes are its own: it decodes, records and rewrites display streams.
class HxSrRndBaseLocalRendition : public HxSrRndLocalModuleRendition,
                                  public HxSrRndRenderSettingsManager,
                                  public HxSrVisDisplayCodeKeeper,
                                  protected HxSrRndMetaRenderIfaceSelector
{
public:
  enum RenditionFlags : uint32_t
  {
    kContextPushed = 0x1,
    kOwnIdMode = 0x2,
    kSingleOverlayMutation = 0x4,
    kSceneGraphInUse = 0x8
  };
  enum ProcCaps : uint32_t
  {
    kPartialUpdate = 0x1,
    kCompositeMetafiles = 0x4,
    kVisualStyles = 0x8,
    kOverlays = 0x20
  };
  // Property types of metafiles and state branches that the rendition reads.
  enum PropertyType : uint32_t
  {
    kPropertyOwner = 0,
    kPropertySelectionStyle = 6
  };

  struct SurfaceInvalidateData
  {
    HxArray<HxGsDCRect> rects;
    bool wholeSurface = false;
  };
  struct OverlayPresentationContext
  {
    OverlayRec* overlay = nullptr;
    const HxArray<HxGsDCRect>* rects = nullptr;
    HxArray<HxGsDCRect> ownRects;
    uint32_t value = 0;
  };
  // The branch's definition as the device last set it, with the owner and selection style
  // its properties give.
  struct StateBranchRec : HxSrVisStateBranchDef
  {
    uint64_t ownerId = 0;
    uint32_t style = 0;
  };
  // The layer's definition as the device last set it.
  struct LayerRec : HxSrVisLayerDef
  {
    enum Props : uint16_t
    {
      kVisible = 0x1,
      kFaded = 0x2
    };
    // A per-viewport override of the properties word.
    struct VpDepSpec
    {
      uint64_t viewportId;
      uint16_t props;
    };
    // At most one override per viewport, in the order they were made.
    std::vector<VpDepSpec> vpDepSpecs;
    // The override of a viewport, made from the layer's own word when there is none.
    VpDepSpec& editVpDepSpec(uint64_t viewportId);
    // The properties in effect in a viewport.
    uint16_t propsIn(uint64_t viewportId) const;
    // The word in effect in the viewport being presented: the layer's own, or its override's
    // for that viewport. Null until a presentation points it there, and again whenever the
    // overrides change (it points into them).
    const uint16_t* propsInEffect = nullptr;
    void pointPropsInEffect(uint64_t viewportId);
    // The properties in effect in the viewport being presented (`viewportId`).
    uint16_t propsInEffectFor(uint64_t viewportId) const
    {
      return propsInEffect ? *propsInEffect : propsIn(viewportId);
    }
  };

  // Records metafiles, with the state changes between them, into a display stream that a
  // later pass plays again (the highlighting second pass, list passes).
  struct MultiPassRender
  {
    enum Flags : uint16_t
    {
      kHighlightBranch = 0x1,
      kVisibilityBranch = 0x2,
      kTransform = 0x4,
      kHighlighted = 0x8,
      kDrawOrder = 0x10,
      kFirstFading = 0x20,
      kSecondFading = 0x40,
      kDisplayBit4 = 0x80,
      kSelectionStyle = 0x100,
      kRecorderState = 0x1FF // higher bits belong to the owning pass
    };
    // A recorded metafile with the state it was recorded in, for the depth sort.
    struct MetafileSortingData
    {
      enum Flags : uint32_t
      {
        kHasMetafile = 0x200,
        kMultiDrawOrder = 0x400
      };
      uint32_t flags = 0; // the recorder flags in effect, with the two above
      uint64_t transform[16] = {};
      uint64_t highlightBranch = 0, visibilityBranch = 0, drawOrder = 0, selectionStyle = 0;
      uint64_t metafile = 0;
      double depth = 0;
    };
    uint16_t flags = 0;
    uint32_t selectionStyle = 0;
    double transform[16] = {};
    uint64_t highlightBranch = 0;
    uint64_t visibilityBranch = 0;
    std::vector<uint64_t> displayStream;
    std::vector<MetafileSortingData> sortingData;

    void clearRecording()
    {
      displayStream.clear();
      flags = uint16_t(flags & ~kRecorderState);
    }
  };
  // The recorder of the list passes, and the by-object pass chain of the metafile being
  // presented with the parts of a composite metafile still waiting for their passes.
  struct MetafileRenderPass : MultiPassRender
  {
    enum Flags : uint16_t
    {
      kByObjectSettingsHeld = 0x200,
      kListPass = 0x400
    };
    uint16_t lastDisplayFlags = 0;
    uint16_t listPassMask = 0;
    HxSrRndRenderSettings::Ptr byObjectSettings;
    // While set, the metafile callbacks hide every contained metafile but this one.
    uint64_t singleMetafile = 0;
    std::set<uint64_t> excludedMetafiles;

    // Approves the state's by-object chain for the last display flags (every bit of the
    // chain's filter among them) and holds its settings; a state that does not approve, or
    // that is itself a pass of a chain, lets the held settings go.
    void setByObjectMultiPass(HxSrRndRenderState* state);
    void releaseByObjectSettings()
    {
      byObjectSettings.reset();
      flags = uint16_t(flags & ~kByObjectSettingsHeld);
    }
  };
  // The highlighting passes: the recorder of the second pass and the cached styles.
  struct HighlightingRenderPass : MultiPassRender
  {
    enum Flags : uint16_t
    {
      kHighlightingPass = 0x200,
      kSecondHighlightingPass = 0x400,
      kSecondPair = 0x800,
      kPresentingList = 0x1000
    };
    // The cached styles of one selection style index: the four sub-styles.
    struct StyleEntry
    {
      bool activated = false;
      HxSrRndHighlightingStyle styles[4];
    };
    std::vector<StyleEntry> styleEntries;
  };
  // How `mfSwitchSelectionStyle` switches: only to another style, always, or always and
  // asking the reader to keep the style.
  enum SwitchSSEntry : uint32_t
  {
    kSwitchToOther = 0,
    kSwitchAlways = 1,
    kSwitchAndKeep = 2
  };

  // The worker extension objects queue their work on: a thread of the thread-pool service,
  // taken while extension objects exist and waited for before it is let go, so that no queued
  // work outlives them.
  class ExtensionsQueue : public HxSrVisExtensionObjectMtContext
  {
  public:
    ExtensionsQueue() = default;
    ~ExtensionsQueue();
    ExtensionsQueue(const ExtensionsQueue&) = delete;
    ExtensionsQueue& operator=(const ExtensionsQueue&) = delete;

    // Takes a worker of the service, once; without a service there is none.
    void start(HxRxThreadPoolService* service);
    // Waits for the queued work and lets the worker go; rethrows what the work threw.
    void finish();
    bool active() const { return m_thread.get() != nullptr; }

    // Runs on the worker after the work queued before it; here, at once, without a worker.
    void queue(HxApcEntryPoint function, std::uint64_t parameter) override;

  private:
    HxApcThreadPtr m_thread;
  };

  HxSrRndBaseLocalRendition();
  ~HxSrRndBaseLocalRendition() override;

  // Client set-up, once before any device call: takes references to both, chooses the id
  // mode, then announces material 0 and the main overlay 0.
  virtual void setupClientContext(HxSrRndLocalRenditionClient* client, HxSrRndRenderModule* module);

  // Context.
  bool isContextCreated() const override;
  void makeCurrentContext(HxSrVisRenderClient* client) override;
  void finalizeCurrentContext(HxSrVisRenderClient* client) override;
  virtual void createContext(HxSrVisRenderClient* client);
  virtual void destroyContext();
  // Saves what is bound to the context before a host takes its window away (true) and gives
  // it back when the window returns (false); a call that finds that state already does nothing.
  void processContextData(bool push);
  bool hasContextData() const { return m_contextDataSaved; }

  // Device update.
  void onDeviceUpdateBegin(HxSrVisRenderClient* client) override;
  void onDeviceUpdateEnd(HxSrVisRenderClient* client, bool render) override;
  void onFrameSlice(HxSrVisFrameSlice* slice) override { m_frameSlice = slice; }
  bool isWithinDeviceUpdate() const override { return m_processingDevice != nullptr; }
  uint32_t queryRenditionCaps(uint32_t) const override { return renditionCaps; }
  HxSrVisRenderClient* processingDevice() const { return m_processingDevice; }

  // Services.
  uint32_t mtDataTypeProcessing(uint32_t dataType) const override;
  bool queryMetafileStream(uint64_t viewportId, uint64_t overlayId, uint64_t metafileId, void** container) override;
  void unlockMetafileStream(void* container) override;
  void obtainClientSettings(ClientSettings& settings) const override { settings = clientSettings; }
  uint32_t getBackgroundColor() const;
  void* createSharingProvider();
  bool generateLinetypeTexture(const HxSrVisLinetype* linetype, std::vector<uint8_t>& texture, uint8_t scale);
  bool generateFilltypeTexture(const HxSrVisFillStyle* fill, std::vector<uint8_t>& texture, uint32_t width,
                               uint32_t height, uint8_t scale);

  // Surface and partial update.
  void onSurfaceChanged(const HxSrVisSurfaceDef& def) override;
  void onSurfaceInvalidated() override;
  void onPartialUpdateInvalidRects(uint64_t overlayId, const HxArray<HxGsDCRect>& rects, bool invalid) override;
  void onPartialUpdateList(uint64_t viewportId, uint64_t overlayId, const uint64_t* ids, uint32_t count) override;
  void onPartialUpdateDirectInvocation(HxSrVisDirectRenderPartialUpdateInvocation* invocation,
                                       HxSrVisRenderDataDirectAccessor* accessor) override;
  // Asks the client being processed whether it draws (viewport, overlay) directly.
  bool queryPartialUpdateDirectInvocation(uint64_t viewportId, uint64_t overlayId,
                                          HxSmartPtr<HxSrVisDirectRenderPartialUpdateInvocation>& result) override;

  // Overlays.
  void onOverlayAdded(uint64_t id, const HxSrVisOverlayDef& def) override;
  void onOverlayDeleted(uint64_t id) override;
  void onOverlayVisibilityChanged(uint64_t id, bool visible) override;
  void onOverlayRenderOrderChanged(uint64_t id, int16_t order) override;
  void onOverlayExtentsOverride(uint64_t viewportId, uint64_t overlayId, const HxSrVisExtentsDef& def) override;
  void onOverlayViewParamsOverride(uint64_t viewportId, uint64_t overlayId, bool override,
                                   const HxSrVisViewParamsDef& def) override;
  // The view parameters a reference is presented with: its own while overridden.
  static const HxSrVisViewParamsDef& viewParamsOf(const OverlayRef& ref);
  void onMetafileOrderChanged(uint64_t viewportId, uint64_t overlayId, const uint64_t* ids, uint32_t count) override;
  void onMetafileOrderInheritance(uint64_t viewportId, uint64_t overlayId, uint64_t fromViewportId) override;
  void onMetafileOrderChanged(uint64_t viewportId, uint64_t overlayId, uint32_t position, uint32_t removed,
                              const uint64_t* ids, uint32_t inserted) override;

  // Viewports.
  void onViewportAdded(uint64_t id, const HxSrVisViewportDef& def) override;
  void onViewportInserted(uint64_t id, uint32_t index, const HxSrVisViewportDef& def) override;
  void onViewportDeleted(uint64_t id) override;
  void onViewportVisibilityChanged(uint64_t id, bool visible) override;
  void onViewportViewParamsModified(uint64_t id, const HxSrVisViewParamsDef& def) override;
  void onViewportShadingModified(uint64_t id, const HxSrVisViewportShadingDef& def) override;
  void onViewportSSAOChanged(uint64_t id, bool on) override;
  void onViewportAntiAliasingChanged(uint64_t id, uint32_t value) override;
  void onViewportLineStylesModified(uint64_t id, const HxSrVisViewportLineStyleDef& def) override;
  void onViewportFadingModified(uint64_t id, const HxSrVisViewportFadingDef& def) override;
  void onViewportLineweightsModified(uint64_t id, const HxSrVisViewportLineweightsDef& def) override;
  void onViewportSectioningChanged(uint64_t id, const HxSrVisSectionDef& def) override;
  void onViewportFogChanged(uint64_t id, const HxSrVisFogDef& def) override;
  void onViewportClipModified(uint64_t id, const HxSrVisViewportClipDef& def) override;
  void onViewportBackgroundChanged(uint64_t id,
                                   const std::shared_ptr<HxSrVisFlatMetafileContainer>& background) override;
  void onViewportAmbientLightChanged(uint64_t id, const HxSrVisMaterialColor& color) override;
  // Fading bits (1 first kind, 2 second) switched on or off while a list plays.
  void fadingChanged(uint32_t bits, bool on);
  // Hands the reader the fading amount of the kinds in force (the top byte of the nesting
  // word) from the current viewport's intensities.
  void propagateFading();
  uint32_t nestLevel() const { return m_nestLevel; }

  // Lights.
  void onViewportDefaultLightsChanged(uint64_t viewportId, bool on, const HxSrVisLightDef* defs,
                                      uint32_t count) override;
  void onViewportLightAttached(uint64_t viewportId, uint64_t lightId, uint32_t overrideMask,
                               const HxSrVisLightDef& def) override;
  void onViewportLightDetached(uint64_t viewportId, uint64_t lightId) override;
  void onLightAdded(uint64_t id, const HxSrVisLightDef& def) override;
  void onLightModified(uint64_t id, uint32_t changeMask, const HxSrVisLightDef& def) override;
  void onLightDeleted(uint64_t id) override;

  // Metafiles and state branches.
  void onMetafileAdded(uint64_t id, const HxSrVisMetafileDef& def) override;
  void onMetafileDeleted(uint64_t id) override;
  void onMetafileVisibilityChanged(uint64_t id, bool on) override;
  void onMetafileHighlightingChanged(uint64_t id, bool on) override;
  void onMetafileFadingChanged(uint64_t id, bool on) override;
  void onGroupAdded(uint64_t id) override;
  void onGroupDeleted(uint64_t id) override;
  void onGroupMetafilesAttached(uint64_t id, const uint64_t* metafileIds, uint32_t count) override;
  void onGroupMetafilesDetached(uint64_t id, const uint64_t* metafileIds, uint32_t count) override;
  void onGroupMetafilesVisibilityChanged(uint64_t id, bool on) override;
  void onGroupMetafilesHighlightingChanged(uint64_t id, bool on) override;
  void onGroupMetafilesFadingChanged(uint64_t id, bool on) override;
  void onMetafilePropertyAttached(uint64_t id, const HxSrVisPropertyDef& def) override;
  void onMetafilePropertyDetached(uint64_t id, HxSrVisPropertyDef::PropertyType type) override;
  void onGroupPropertyAttached(uint64_t id, const HxSrVisPropertyDef& def) override;
  void onGroupPropertyDetached(uint64_t id, HxSrVisPropertyDef::PropertyType type) override;
  void onStateBranchAdded(uint64_t id, const HxSrVisStateBranchDef& def) override;
  void onStateBranchModified(uint64_t id, const HxSrVisStateBranchDef& def, bool childrenChanged,
                             bool markersChanged) override;
  void onStateBranchDeleted(uint64_t id) override;
  void onStateBranchPropertyAttached(uint64_t id, uint32_t propertyType, uint64_t value);
  void onStateBranchPropertyDetached(uint64_t id, uint32_t propertyType);
  // The device's property events of a state branch: id properties are kept, others ignored.
  void onStateBranchPropertyAttached(uint64_t id, const HxSrVisPropertyDef& def) override;
  void onStateBranchPropertyDetached(uint64_t id, HxSrVisPropertyDef::PropertyType type) override;
  bool getMetafileDef(uint64_t id, HxSrVisMetafileDef& def) const;
  // Host queries of the properties of a metafile or a group: the mask of the types set (bit n
  // for type n), and a copy of one value the caller owns.
  uint16_t hasProperties(DataType dataType, uint64_t id) const;
  bool getPropertyDef(DataType dataType, uint64_t id, uint32_t propertyType, HxSrVisPropertyDef*& out) const;
  // A container another rendition's scene graph also holds takes that one's properties into
  // this rendition's as a copy (answers whether it did); no container shares its properties
  // with another rendition's without copying them.
  bool supportShallowPropertiesClone(const HxSrVisMetafileContainer*) const { return false; }
  bool shallowPropertiesClone(HxSrVisMetafileContainer* container);

  // Textures, materials, layers.
  void onTextureAdded(uint64_t id, const HxSrVisTextureDef& def) override;
  void onTextureDeleted(uint64_t id) override;
  void onMaterialAdded(uint64_t id, const HxSrVisMaterialDef& def) override;
  void onMaterialDeleted(uint64_t id) override;
  void onLayerAdded(uint64_t id, const HxSrVisLayerDef& def) override;
  void onLayerDeleted(uint64_t id) override;
  void onLayerVisibilityChanged(uint64_t id, bool visible) override;
  void onLayerFadingChanged(uint64_t id, bool faded) override;
  void onLayerVpDepPropsOverride(uint64_t layerId, uint64_t viewportId, bool override, uint16_t props) override;
  void onExtensionObjectAdded(uint64_t id, HxRxObject* object) override;
  void onExtensionObjectDeleted(uint64_t id) override;
  void onExtensionObjectVisibilityChanged(uint64_t id, bool visible) override;
  void onExtensionObjectSpecificData(uint64_t id, uint32_t kind, const HxSrVisPropertyDef& def) override;
  // In own-id mode the stub registrator, else null.
  HxSrVisIdRegistrator* idRegistrator() override;
  const std::map<uint64_t, TPtr<ExtensionObjectRec>>& extensionObjects() const { return m_extensionObjects; }
  bool getMaterialDef(uint64_t id, HxSrVisMaterialDef& def) const;
  void onVisualStyleAdded(uint64_t id, const HxSrVisVisualStyle& style) override;
  void onVisualStyleModified(uint64_t id, const HxSrVisVisualStyle& style) override;
  void onVisualStyleDeleted(uint64_t id) override;
  HxSrRndVisualStyleManager& visualStyles() { return m_visualStyles; }

  // State persistence. A load reads the whole stream into staging first and changes
  // nothing unless every value was read and every count and list word checked.
  bool saveRenditionState(HxGsFiler& filer) const override;
  bool loadRenditionState(HxGsFiler& filer, HxSrVisIdMap& idMap) override;

  // Id conversion. In own-id mode display ids are the device's metafile ids; otherwise they
  // are container addresses, accepted only when they name a live container.
  uint64_t metafileIdToDisplayId(uint64_t id) const;
  uint64_t displayIdToMetafileId(uint64_t displayId) const;
  HxSrRndContainerRegistry::Handle metafileIdToMetafilePtr(uint64_t id) const;
  // The container of a metafile id with its records in it, or null: a member whose data went
  // into a union gets it back from the union's stream first.
  HxSrVisMetafileContainer* metafileData(uint64_t id);
  uint64_t metafilePtrToMetafileId(const HxSrVisMetafileContainer* container) const;
  HxSrRndContainerRegistry::Handle displayIdToMetafilePtr(uint64_t displayId) const;
  uint64_t metafilePtrToDisplayId(const HxSrVisMetafileContainer* container) const;
  // A stream the scene graph made resolves by address while registered; unregistering
  // (also of a device metafile whose data the scene graph purges) releases its draw data.
  void registerStream(HxSrRndSgStream* stream);
  void unregisterStream(HxSrRndSgStream* stream);
  // Replaces the metafile words of a display stream by container addresses (0 when
  // unknown), stepping over the control codes and their operands.
  void implicateDisplayListIds(uint64_t* words, uint32_t count) const;

  // State-branch queries: answered by the external branch source when the client gave one,
  // else from the own table. A branch is opaque: a record of the own table or the source's.
  using Branch = const void*;
  Branch stateBranchGetPtr(uint64_t id) const;
  uint64_t stateBranchId(Branch branch) const;
  bool stateBranchIsEmpty(Branch branch) const;
  bool stateBranchHasMarkers(Branch branch) const;
  Branch stateBranchGetChild(Branch branch, uint64_t ownerId) const;
  bool stateBranchHasMarker(Branch branch, uint64_t marker) const;
  uint32_t stateBranchStyle(Branch branch) const;
  // Only the source lists markers through an accessor; null without one.
  HxSrRndMarkersAccessor* stateBranchMarkers(Branch branch) const;
  void releaseMarkersAccessor(HxSrRndMarkersAccessor* accessor) const;
  // The own table's record of the id, or null.
  const StateBranchRec* ownStateBranch(uint64_t id) const;
  // The highlighting or visibility branch in force while a metafile plays; `hasBranch` while
  // the reader chose the branch itself.
  struct StateBranchProc
  {
    Branch current = nullptr;
    bool hasBranch = false;
  };
  // The same queries on the branch a processor holds; setting one leaves `hasBranch` alone.
  void setStateBranch(uint64_t id, StateBranchProc& proc) const { proc.current = stateBranchGetPtr(id); }
  void setStateBranchChild(uint64_t ownerId, StateBranchProc& proc) const
  {
    proc.current = stateBranchGetChild(proc.current, ownerId);
  }
  bool isStateBranchEmpty(const StateBranchProc& proc) const { return stateBranchIsEmpty(proc.current); }
  bool hasStateBranchMarkers(const StateBranchProc& proc) const { return stateBranchHasMarkers(proc.current); }
  bool hasStateBranchMarker(uint64_t marker, const StateBranchProc& proc) const
  {
    return stateBranchHasMarker(proc.current, marker);
  }
  uint32_t stateBranchStyle(const StateBranchProc& proc) const { return stateBranchStyle(proc.current); }

  // Callbacks of the metafile reader while it plays.
  // A nested metafile (its id in own-id mode, else its address) played as a list of one;
  // skipped when the active query does not reach its extents.
  void mfPlayMetafile(uint64_t reference);
  // Keep the active query in the coordinates of the nested metafile being played.
  void mfPushTransform(const HxGeMatrix3d& matrix);
  void mfPopTransform();
  // The scene-graph query the presentation is drawing for, or null.
  HxSrRndSgQuery* activeQuery() const { return m_activeQuery.get(); }
  void setActiveQuery(HxSrRndSgQuery* query) { m_activeQuery = query; }
  void mfPlayMetafileImp(uint64_t word) { presentMetafilesList(&word, 1); }
  // The extension object's render data for the viewport and overlay being presented, played
  // through the reader; nothing for an unknown or hidden object.
  void mfPlayExtensionObject(uint64_t id);
  // Flags 0x1 highlighted, 0x2 hidden, after the selection marker under the branches in force.
  uint32_t mfCheckMarker(uint64_t marker, uint32_t flags) const;
  // The flags a part of a stream starts with (metafile: its container, or null); switches the
  // selection style the branch or the metafile asks for.
  uint32_t mfChangeMetafile(const HxSrVisMetafileContainer* metafile, uint64_t marker, uint32_t flags, bool keepStyle);
  bool mfSetHighlightBranch(uint64_t id);
  bool mfSetVisibilityBranch(uint64_t id);
  // The markers of the highlighting or visibility branch in force, from the external branch
  // source: null without one, without a branch, or for a branch without markers. Accessors are
  // given back with `mfReleaseMarkersAccessor`.
  HxSrRndMarkersAccessor* mfHighlightBranchMarkers() const;
  HxSrRndMarkersAccessor* mfVisibilityBranchMarkers() const;
  void mfReleaseMarkersAccessor(HxSrRndMarkersAccessor* accessor) const;

  // Records, for derived renditions and tests.
  const std::map<uint64_t, TPtr<OverlayRec>>& overlays() const { return m_overlays; }
  const std::vector<TPtr<ViewportRec>>& viewports() const { return m_viewports; }
  const std::map<uint64_t, TPtr<LightRec>>& lights() const { return m_lights; }
  const std::map<uint64_t, TPtr<TextureRec>>& textures() const { return m_textures; }
  const std::map<uint64_t, TPtr<MaterialRec>>& materials() const { return m_materials; }
  const std::map<uint64_t, LayerRec>& layers() const { return m_layers; }
  // The layer's record (its flags, per-viewport overrides and the flags in effect), or null.
  const LayerRec* getLayerData(uint64_t id) const;
  const std::map<uint64_t, StateBranchRec>& stateBranches() const { return m_stateBranches; }
  const HxSrRndContainerRegistry& metafiles() const { return m_metafiles; }
  const HxSrRndLentStreams& lentStreams() const { return m_lentStreams; }
  OverlayRec* firstOverlayInOrder() const { return m_firstOverlayInOrder; }
  ViewportRec* findViewport(uint64_t id) const;
  // Points the viewport's camera at the surface and the viewport's shading, clip and extents;
  // with own ids, a viewport flagged to follow another (0x4) follows the last one that leads.
  void linkViewportCamera(ViewportRec& record);
  // The viewport's clip as last announced, or null for an unknown viewport.
  const HxSrVisViewportClipDef* viewportClip(uint64_t id) const override;
  OverlayRec* findOverlay(uint64_t id) const;
  uint32_t viewportListId(uint64_t id) const;
  uint32_t renditionFlags() const { return m_renditionFlags; }
  uint32_t renderProcCaps() const { return m_renderProcCaps; }
  const HxSrRndNumLightsLimits& lightsLimits() const { return m_lightsLimits; }
  const HxSrVisSurfaceDef& surfaceDef() const { return m_surfaceDef; }
  // The scene-graph manager; the overlay references draw through its scene graphs while
  // the scene graph is in use.
  HxSrRndSgSceneGraphGlobal& sceneGraph() const { return *m_sceneGraph; }
  bool sceneGraphInUse() const { return m_renditionFlags & kSceneGraphInUse; }
  // A container the scene graph can hold (one made as a stream), or null.
  static HxSrRndSgStream* sceneGraphStream(HxSrVisMetafileContainer* container);
  static const HxSrRndSgStream* sceneGraphStream(const HxSrVisMetafileContainer* container);
  // Metafile groups: the stream group of an id (null when unknown), the id of a stream
  // group (0 when none), and the member containers of a group.
  HxSrRndSgStreamPropsGroup* findGroup(uint64_t id) const;
  uint64_t visGroupIdFromStreamGroupId(const HxSrRndSgStreamPropsGroup* group) const;
  std::vector<HxSrVisMetafileContainer*> groupMetafiles(HxSrRndSgStreamPropsGroup* group) const;
  // An id property of a metafile (its own, else its group's) or of a group; false when the
  // object is unknown or lacks the property.
  bool metafileIdProperty(uint64_t metafileId, uint32_t type, uint64_t& value) const;
  // A stream's id property: its own value, else its group's.
  bool streamIdProperty(const HxSrVisMetafileContainer* container, uint32_t type, uint64_t& value) const;
  // The state branch a stream's branch property (highlighting or visibility) names, or null;
  // the selection style its property names, 0 without one.
  Branch streamBranch(const HxSrVisMetafileContainer* container, uint32_t type) const;
  uint32_t streamSelectionStyle(const HxSrVisMetafileContainer* container) const;
  bool groupIdProperty(uint64_t groupId, uint32_t type, uint64_t& value) const;
  // Whether the layers of a metafile (its own, else its group's) let it be drawn in a
  // viewport (all ones: by the layers' own properties); leaves the layer state behind.
  bool isLayerVisible(const HxSrVisMetafileContainer* container, uint64_t viewportId);
  bool hiddenByLayers(const HxSrVisMetafileContainer& part);
  // Before a viewport is presented or selected in: the layer state, the fading and the
  // layer and visual-style ids switched on by the last one's metafiles do not carry over.
  // Points every layer's properties at those in effect in the viewport, and starts the
  // metafiles' layer and visual-style state afresh.
  void prepareLayers(const ViewportRec* viewport);
  // After a viewport or an outermost metafile list: takes back the visual styles its
  // metafiles' properties still apply.
  void finalizeLayers();
  // Resolves the loaded layer ids of the metafile about to be drawn and recomputes the
  // layer state; a container that has not changed keeps its records.
  void switchLayer(bool nativeChanged, bool groupChanged, bool perStream);
  // Makes the loaded visual-style ids the applied ones; a rendition that draws visual
  // styles switches its render state as well.
  virtual void switchVisualStyle();
  // The visual-style ids the metafile being drawn names, loaded and applied.
  using PropGroupDataProc = HxSrRndSgMultiPropsContainer<HxSrRndBaseLocalRendition, const void*>;
  PropGroupDataProc& propGroupDataProc() { return m_presentation.propGroupDataProc; }
  enum LayerState : uint8_t
  {
    kHasLayers = 0x1,
    kFadedByLayer = 0x2,
    kPerStream = 0x4,
    kHiddenByLayer = 0x8
  };
  // Whether a frame redraws only what is invalid: under partial update, and with the scene
  // graph, whose overlays keep their pictures until they are invalidated.
  bool redrawsInvalidOnly() const
  {
    return (m_renderProcCaps & kPartialUpdate) || (m_renditionFlags & kSceneGraphInUse);
  }
  uint8_t layerState() const { return m_presentation.layerProc.layerState; }
  const OverlayRef* currentOverlayRef() const { return m_currentOverlayRef; }
  // The render client's TrueType fonts cache for the device being processed, or null.
  HxSrVisTtfFontsCacheClient* ttfFontsCache() const { return static_cast<HxSrVisTtfFontsCacheClient*>(m_fontsCache); }
  // Makes a reference the current one, as its presentation does, until the scope ends; the
  // branches in effect come back with the reference it replaced.
  class CurrentOverlayScope;

  // Binding of an overlay into a viewport: finds or creates the reference (null when the
  // viewport or the overlay is unknown), and undoes it.
  OverlayRef* syncOverlayWithViewport(uint64_t viewportId, ViewportRec* viewport, uint64_t overlayId,
                                      OverlayRec* overlay);
  void unsyncOverlayWithViewport(uint64_t viewportId, ViewportRec* viewport, uint64_t overlayId, OverlayRec* overlay);

  // Highlighting styles and the multipass recorders.
  void initializeHighlightingStyles(HxSrVisRenderClient* client);
  void activateHighlightingStyle(uint32_t index, const HxSrVisSelectionStyle* style);
  bool highlightingStylesInvokeFadingOpt(bool secondPair) const;
  bool beginHighlightingPass();
  bool switchToNextHighlightingPass();
  // The second pass's flag and style in force, as the recorded stream is played.
  void enterSecondHighlightingPass();
  void finalizeHighlightingPass();
  // Mode 0 skips a switch to the index in force, 1 always switches, 2 and up also ask the
  // reader to keep the style.
  bool mfSwitchSelectionStyle(uint32_t index, SwitchSSEntry mode);
  void storeMetafileForNextPass(MultiPassRender& recorder, HxSrVisMetafileContainer* container, bool highlighted,
                                bool recordBranches);
  // Reorders a recorded stream back to front by the distance of each metafile's extents
  // centre from the viewer; metafiles without extents leave the pass.
  void sortAccumulatedPassMetafiles(MultiPassRender& recorder) const;
  // Sorts records[first..last] by ascending depth, in place; records of equal depth end in no
  // defined order. An empty range (first above last) is left alone.
  static void quickSortMetafiles(MultiPassRender::MetafileSortingData* records, int64_t first, int64_t last);
  const std::vector<HighlightingRenderPass::StyleEntry>& highlightingStyles() const
  {
    return m_presentation.hlRenderPass.styleEntries;
  }
  // The render settings a cached highlighting style draws with over the settings in force:
  // derived once for each base and kept on the style until the base changes.
  HxSrRndRenderSettings::Ptr highlightingStyleSettings(const HxSrRndHighlightingStyle& style);
  HighlightingRenderPass& highlightingRecorder() { return m_presentation.hlRenderPass; }
  MetafileRenderPass& listPassRecorder() { return m_presentation.mfRenderPass; }
  void setFadingMask(uint8_t mask) { m_presentation.layerProc.fadingMask = mask; }

  // Per-viewport render settings for the render-state services.
  HxSrRndRenderSettingsManager& renderSettingsManager() { return *this; }
  const HxSrRndRenderSettingsManager& renderSettingsManager() const { return *this; }
  uint32_t rsNumViewports() const override { return uint32_t(m_viewports.size()); }
  uint64_t rsViewportId(uint32_t index) const override;
  uint32_t rsViewportFlags(uint32_t index) const override;
  const HxSrRndRenderSettings::Ptr& rsViewportSettings(uint32_t index) const override;
  bool rsIsViewportRenderModeOverride(uint32_t index) const override;
  void rsSetViewportRenderModeOverride(uint32_t index, bool override) override;
  void rsApplyViewportRenderModeOverride(uint32_t index) override;

  // Drawables outside the metafile lists (transients): called once per presented viewport
  // with the nesting level cleared.
  using ExternalDrawablesProc = void (*)(void* data, uint64_t viewportId, uint64_t overlayId);
  void setExternalDrawablesProc(ExternalDrawablesProc proc, void* data)
  {
    m_presentation.externalDrawablesProc = proc;
    m_presentation.externalDrawablesData = data;
  }

  // Presentation.
  virtual void render() { presentSurface(); }
  virtual void presentSurface();
  bool computeSurfaceInvalidationData(SurfaceInvalidateData& data) const;
  void presentViewports(OverlayRec* overlay);
  // The visible viewports of the context's overlay, each presented with the context given.
  void presentViewports(OverlayPresentationContext& context);
  void presentMetafilesList(const uint64_t* words, uint32_t count);
  // Presents a list, then the list passes of the render state in force over what it recorded.
  void presentListPasses(const std::function<void()>& presentList);
  // Presents what `feed` hands the presentation context, one nesting level down.
  void presentRenderData(const std::function<void(HxSrVisRenderDataInvoke&)>& feed);
  void presentExternalDrawables(const OverlayRef* ref);
  // Plays a metafile that no list holds (a host's transient) as a one-entry list would.
  void presentUnlistedMetafile(HxSrVisMetafileContainer* container);
  // Marks every overlay for drawing again (true) or drawn (false).
  void setOverlaysInvalidationStatus(bool status);
  // The viewport's rectangle in window pixels from its normalized corners: x mirrored when
  // x1 > x2, rows counted downward (the top edge at maximum y).
  void viewportWindowRect(const ViewportRec& viewport, HxGsDCRect& rect) const;
  // The output window's height in pixels at the last frame.
  int outputWidth() const { return m_outputWidth; }
  int outputHeight() const { return m_outputHeight; }

protected:
  // Record factories and hooks; the hooks are empty here.
  virtual OverlayRef* newOverlayRef(uint64_t overlayId, ViewportRec* viewport);
  virtual OverlayRec* newOverlayRec(uint64_t id, const HxSrVisOverlayDef& def);
  virtual ViewportRec* newViewportRec(uint64_t id, const HxSrVisViewportDef& def);
  virtual TextureRec* newTextureRec(uint64_t id, const HxSrVisTextureDef& def);
  virtual MaterialRec* newMaterialRec(uint64_t id, const HxSrVisMaterialDef& def);
  virtual LightRec* newLightRec(uint64_t id, const HxSrVisLightDef& def);
  virtual LightRef* newLightRef(LightRec* record, uint64_t viewportId, const HxSrVisLightDef& def, uint32_t index,
                                uint32_t overrideMask);
  virtual void finalizeOverlayRec(uint64_t id, OverlayRec* record) {}
  virtual void finalizeViewportRec(uint64_t id, ViewportRec* record) {}
  virtual void finalizeTextureRec(uint64_t id, TextureRec* record) {}
  virtual void finalizeMaterialRec(uint64_t id, MaterialRec* record) {}
  virtual void finalizeExtensionObjectRec(uint64_t id, ExtensionObjectRec* record) {}
  virtual ExtensionObjectRec* newExtensionObjectRec(uint64_t id, HxRxObject* object);
  virtual void finalizeLightRec(uint64_t id, LightRec* record) {}
  virtual void updateLightRec(uint64_t id, LightRec* record) {}
  virtual void finalizeLightRef(LightRef* ref) {}
  virtual void updateLightRef(LightRef* ref) {}
  virtual void initMetaRenderIfaceSelector() {}
  virtual void invalidateSelectionTexture(uint64_t viewportId) {}
  // Adapts the flags of a reference's scene-graph solve to the rendition's own effects.
  virtual void configureSceneGraphQuery(const OverlayRef& ref, uint32_t& queryFlags) const {}

public:
  // The display stream's explicit selection id for the metafiles that follow (all bits set:
  // none), and the metafile they belong to; picking renditions record them.
  virtual void setSelectionID(uint64_t id, const HxSrVisMetafileContainer* container, int) {}

protected:
  virtual void LocalContextChanged(HxSrRndLocalContext* context) {}
  // What a derived rendition keeps across a window context that goes away; nothing here.
  virtual void pushContextData() {}
  virtual void popContextData() {}

  // Device processing.
  virtual void beginDeviceProcessing(HxSrVisRenderClient* client);
  virtual void endDeviceProcessing(HxSrVisRenderClient* client);
  virtual void initRenderProcCaps(HxSrVisRenderClient* client);

  // Presentation hooks (empty here) and steps.
  virtual void clear(const SurfaceInvalidateData& data) {}
  virtual void presentOverlay(OverlayRec* overlay) {}
  virtual void blitOverlay(OverlayPresentationContext& context, const SurfaceInvalidateData& data) {}
  virtual void presentOverlays();
  virtual void blitOverlays(const SurfaceInvalidateData& data);
  // Every visible overlay in render order composed with the context given, its overlay set to each.
  void blitOverlays(OverlayPresentationContext& context, const SurfaceInvalidateData& data);
  virtual bool computeClippedViewport(const OverlayRef* ref, HxGsDCRect& rect) const;
  virtual void presentViewport(OverlayPresentationContext& context, OverlayRef* ref, const HxGsDCRect& rect);
  // The second highlighting pass that an earlier presentation of the viewport recorded (`words`),
  // played alone with the viewport's layers in force.
  void presentRecordedHighlightingPass(OverlayPresentationContext& context, OverlayRef* ref,
                                       const std::vector<uint64_t>& words);
  virtual void presentMetafile(HxSrVisMetafileContainer* container, bool topLevel, bool highlighted, bool withMarkers);
  // Plays the metafile under the state in force and then once under each pass of the by-object
  // chain the list-pass recorder holds; a composite metafile part by part, each part with
  // passes of its own.
  virtual void presentMetafileMultiPass(HxSrVisMetafileContainer* container, bool highlighted, bool withMarkers);
  std::set<uint64_t> compositeParts(const HxSrVisMetafileContainer& container) const;
  // The part of a composite metafile drawn alone (its address), 0 when none.
  uint64_t singleMetafile() const { return m_presentation.mfRenderPass.singleMetafile; }
  void presentListMetafile(HxSrVisMetafileContainer* container, uint32_t savedNestLevel, uint16_t passMask);
  // A metafile inside another (or drawn per stream): the enclosing branches apply through
  // their children for the metafile's owner.
  void presentNestedListMetafile(HxSrVisMetafileContainer* container);
  // The metafiles filter of the render state in force (1 without one).
  uint16_t currentPassMask() const;
  // Called once the viewport's metafile list is drawn, before its external drawables and the
  // second highlighting pass: what closes the list draws here (section caps).
  virtual void finishMetafileList(OverlayRef& ref) {}
  // Presents the metafiles the accessor collects for the invocation (a device's, or a stored
  // list's), then the list passes of the render state in force over what they recorded.
  void presentMetafilesListMultiPass(const HxSrVisDirectRenderPartialUpdateInvocation& invocation,
                                     HxSrVisRenderDataDirectAccessor& accessor);
  // The same with the reference's own metafile list.
  void presentMetafileList(const OverlayRef& ref);
  // Plays the stream the first highlighting pass recorded (the GL rendition sets up its
  // second-pass state around it).
  virtual void secondHighlightingPass(OverlayPresentationContext& context, const uint64_t* words, uint32_t count)
  {
    presentMetafilesList(words, count);
  }
  virtual void constructOverlayPresentationContext(OverlayPresentationContext& context, OverlayRec* overlay,
                                                   const HxArray<HxGsDCRect>* rects, uint32_t value) const;

  // Invalidation.
  void invalidateOverlay(uint64_t overlayId, OverlayRec* record);
  void invalidateOverlays(uint64_t viewportId, ViewportRec* record);
  void invalidateAllOverlays();
  // The overlays that show the metafile through their scene graphs.
  void invalidateMetafileOverlays(const HxSrVisMetafileContainer* container);
  void invalidateOverlayLights(const OverlayRef* ref);

  // Overlay order.
  bool updateOverlayRenderOrder(uint64_t id, bool added, bool unlink, bool link, int16_t order);
  void internalOverlaysReorder(ViewportRec& viewport);
  void unlinkOverlay(OverlayRec* overlay);
  void linkOverlay(OverlayRec* overlay);

  // Lights.
  void syncViewportLightsBranch(LightsBranch& branch) const;
  void detachLightRef(ViewportRec* viewport, uint64_t lightId);

  void setSceneGraphManagingState(HxSrVisRenderClient* client, uint32_t state);
  // The device properties an update begins with, read by name.
  void readDeviceProperties(HxSrVisRenderClient& client);
  // Scene graphs: released with the references, streams detached before containers go.
  // At the rendition's end: its metafiles go with it, so the members of unions are not given
  // their data back, except streams the device still holds.
  void releaseSceneGraphs();
  // Drops the reference's scene graph; one it owns passes to a reference that shares it.
  void dropSceneGraph(OverlayRef& ref);
  void presentSceneGraph(OverlayRef& ref, const HxGsDCRect& rect);
  // The traverse filter of the camera solve (null: none), with one reference for the caller.
  HxSrRndSgTraverseFilter* intersectionsFilter() const;
  // The processing client's abort object for presenting a reference, and whether the one of
  // the reference being presented says stop.
  HxSrVisRenderAbort* queryRenderAbort(const OverlayRef& ref) const;
  bool renderAborted() const;
  HxSrVisMetafileContainer* sceneGraphMadeStream(uint64_t address) const;
  // The same for any scene graph of a viewport's overlay references.
  HxSrVisMetafileContainer* sceneGraphStreamOfViewport(uint64_t viewportId, uint64_t address) const;
  static constexpr uint32_t kSceneGraphQueryFlags = 8;
  void setMetafileDisplayFlag(uint64_t id, uint32_t kind, uint16_t bit, bool on);
  void setGroupDisplayFlag(uint64_t id, uint32_t kind, uint16_t bit, bool on);
  std::vector<HxSrRndSgStream*> knownStreams(const uint64_t* metafileIds, uint32_t count) const;
  void markRemovedSubStreams(const HxSrVisMetafileContainer* container);
  // The stream of the union that holds a purged member's data (the one of the reference being
  // presented first), or null for a container that keeps its own data.
  HxSrVisMetafileContainer* unionStreamOfPurged(const HxSrVisMetafileContainer* container) const;
  // Runs a property change on the metafile's stream; a change redraws the overlays.
  template <class Change>
  void changeMetafileProperty(uint64_t id, Change change);
  // The property record hasProperties and getPropertyDef read: a group's, or a metafile's own.
  const HxSrRndSgStreamProps* propertyRecord(DataType dataType, uint64_t id) const;
  void detachMetafileFromSceneGraphs(HxSrVisMetafileContainer* container);
  void editSceneGraphStreams(OverlayRef& ref, uint32_t position, uint32_t removed, const uint64_t* ids,
                             uint32_t inserted);
  void finalizeExtensionObjects();
  uint64_t metafileWordFor(uint64_t id) const;

  HxSmartPtr<HxSrRndLocalContext> m_localContext;
  // The part of the frame the next updates draw (null: all of it); the device's.
  HxSrVisFrameSlice* m_frameSlice = nullptr;
  HxSmartPtr<HxRxObject> m_stateBranchSource;
  // The source's branch answers, when it gives them.
  const HxSrRndExternalStateBranchSource* branchSource() const;
  HxSrRndNumLightsLimits m_lightsLimits;
  int m_outputWidth = 0;
  int m_outputHeight = 0;
  uint32_t m_renditionFlags = 0;
  HxSrVisRenderClient* m_processingDevice = nullptr;
  ClientSettings clientSettings;
  uint32_t renditionCaps = 0x10;
  uint32_t m_renderProcCaps = 0;
  void* m_fontsCache = nullptr;
  HxSrVisSurfaceDef m_surfaceDef;
  uint32_t m_sceneGraphState = 0;
  uint32_t m_sceneGraphHint = 0;

  // Outlive the records: their scene graphs are released into the manager, which converts
  // nested metafile ids through the connection.
  std::unique_ptr<HxSrRndSceneGraphConnection> m_sceneGraphConnection;
  std::unique_ptr<HxSrRndSgSceneGraphGlobal> m_sceneGraph;
  std::map<uint64_t, HxSrRndSgStreamPropsGroup*> m_groups; // released into m_sceneGraph
  std::map<uint64_t, TPtr<OverlayRec>> m_overlays;
  std::vector<TPtr<ViewportRec>> m_viewports;
  HxSrRndContainerRegistry m_metafiles;
  HxSrRndLentStreams m_lentStreams;
  std::map<uint64_t, TPtr<LightRec>> m_lights;
  std::map<uint64_t, TPtr<TextureRec>> m_textures;
  std::map<uint64_t, TPtr<MaterialRec>> m_materials;
  std::map<uint64_t, LayerRec> m_layers;
  std::map<uint64_t, TPtr<ExtensionObjectRec>> m_extensionObjects;
  std::map<uint64_t, StateBranchRec> m_stateBranches;
  HxSrRndVisualStyleManager m_visualStyles;

  uint64_t m_hlBranch = 0;
  uint64_t m_vsBranch = 0;
  // The layer ids of the metafile being drawn, its own and its group's, with the layer state
  // they leave and the fading kinds the reader switched on.
  struct LayerProc
  {
    HxSrRndSgMultiPropsContainer<HxSrRndBaseLocalRendition, const LayerRec*> nativeLayers;
    HxSrRndSgMultiPropsContainer<HxSrRndBaseLocalRendition, const LayerRec*> groupLayers;
    uint8_t layerState = 0;
    uint8_t fadingMask = 0; // bit 0 kind 1, bit 1 kind 2
  };
  // What the metafile presentation shares with the reader's callbacks while metafiles play:
  // the branches in force, the layers and visual styles of the metafile being drawn, and the
  // recorders of the further passes.
  struct PresentationState
  {
    StateBranchProc hlBranchProc;
    StateBranchProc vsBranchProc;
    LayerProc layerProc;
    PropGroupDataProc propGroupDataProc;
    MetafileRenderPass mfRenderPass;
    HighlightingRenderPass hlRenderPass;
    // The drawables outside the metafile lists, while a host installs them.
    ExternalDrawablesProc externalDrawablesProc = nullptr;
    void* externalDrawablesData = nullptr;
  } m_presentation;
  uint64_t m_layerViewportId = ~uint64_t(0); // whose layer overrides are in effect
  HxSrRndSgRef<HxSrRndSgQuery> m_activeQuery;
  bool m_frameAborted = false;
  // Metafile lists nest at most this deep; a cut is reported once per frame.
  static constexpr uint32_t kMaxListNesting = 64;
  bool m_nestingCutReported = false;
  // Handed out in own-id mode: the rendition keeps its own ids.
  IdRegistratorStub m_idRegistrator;
  // The union stream presented last under exploded drawing while it has removed parts.
  const HxSrRndSgStream* m_unionWithRemovedParts = nullptr;

  OverlayRec* m_firstOverlayInOrder = nullptr;
  OverlayRef* m_currentOverlayRef = nullptr;
  // Worker threads: the thread-pool service, and the worker extension objects queue work on.
  HxSrRndSgMtContext m_mtContext;
  ExtensionsQueue extensionsQueue;
  friend class HxSrRndNestLevelProc;
  uint32_t m_nestLevel = 0;
  bool m_contextDataSaved = false;
};

class HxSrRndBaseLocalRendition::CurrentOverlayScope
{
public:
  CurrentOverlayScope(HxSrRndBaseLocalRendition& rendition, OverlayRef* ref)
      : m_rendition(rendition),
        m_ref(rendition.m_currentOverlayRef),
        m_hl(rendition.m_presentation.hlBranchProc),
        m_vs(rendition.m_presentation.vsBranchProc)
  {
    rendition.m_currentOverlayRef = ref;
  }
  ~CurrentOverlayScope()
  {
    m_rendition.m_currentOverlayRef = m_ref;
    m_rendition.m_presentation.hlBranchProc = m_hl;
    m_rendition.m_presentation.vsBranchProc = m_vs;
  }
  CurrentOverlayScope(const CurrentOverlayScope&) = delete;
  CurrentOverlayScope& operator=(const CurrentOverlayScope&) = delete;

private:
  HxSrRndBaseLocalRendition& m_rendition;
  OverlayRef* m_ref;
  StateBranchProc m_hl, m_vs;
};
