#pragma once

#include "HxSrRndNoGLAntiAliasingTexture.h"
#include "HxSrRndNoGLBlendingMode.h"
#include "HxSrRndNoGLDeviceProperties.h"
#include "HxSrRndNoGLGpuSelection.h"
#include "HxSrRndNoGLOverlayBuffer.h"
#include "HxSrRndNoGLOverlayDepthMerger.h"
#include "HxSrRndNoGLOverlayEffectBuffers.h"
#include "HxSrRndNoGLContextHolder.h"
#include "HxSrRndNoGLMetafileReader.h"
#include "HxSrRndNoGLOffscreenTarget.h"
#include "HxSrRndNoGLPendingBuffers.h"
#include "HxSrRndNoGLSectionsBuffer.h"
#include "lights/HxSrRndMaterialEntry.h"
#include "HxSrRndNoGLPredefinedTextures.h"
#include "shadows/HxSrRndNoGLShadowMaps.h"
#include "lineweights/HxSrRndNoGLLwdState.h"
#include "base/HxSrRndBaseLocalRendition.h"
#include "ids/HxSrRndContainerLookupCache.h"
#include "shaders/HxSrGL2ScShadersRuntime.h"
#include "HxSrRndNoGLDeviceColorConverter.h"
#include "srvis/HxColorConverterCallback.h"
#include "srvis/HxSrRndLocalRenditionHost.h"
#include "srvis/HxSrVisDeviceDefs.h"
#include "textures/HxSrVisTextureResolver.h"
#include "kit/HxArray.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class HxSrRndNoGLPaintDefaultShader;
struct HxSrRndNoGLDirectRenderBuffer;

// The GL rendition, which is also its own host face for local renderers: it owns the GL side of one device (shaders,
// the metafile reader, the GL names of textures and buffers), reads the device properties at every update and presents
// each frame overlay by overlay and viewport by viewport, playing the metafile lists through its reader.
class HxSrRndNoGLLocalRendition : public HxSrRndBaseLocalRendition,
                                  public HxSrRndMetafileReaderIface,
                                  public HxSrRndNoGLMetafileReaderCallback,
                                  private HxSrRndNoGLSelectionRecorder
{
public:
  HxSrRndNoGLLocalRendition();
  ~HxSrRndNoGLLocalRendition() override;

  const HxSrRndNoGLDeviceProperties& deviceProperties() const { return m_properties; }
  HxSrRndNoGLMetafileReader& reader() { return m_reader; }
  HxSrRndNoGLPendingBuffers& pendingBuffers() { return m_pendingBuffers; }
  // Texture names of deleted textures, deleted at the next update in the rendition's context.
  const std::vector<std::uint32_t>& pendingTextures() const { return m_pendingTextures; }
  // Frames skipped because the target frame buffer was incomplete.
  unsigned skippedFrames() const { return m_skippedFrames; }

  void render() override;
  // The overlay flag of viewports that anti-alias into textures of their own: two or more of the
  // overlay's viewports anti-alias under partial updates, each filtering what it drew before
  // beyond the invalid rectangles.
  static constexpr std::uint16_t kOverlayPerViewportAntiAliasing = 0x400;
  // The screen-space effects (`HxSrRndNoGLOverlayEffectBuffers::Effect` bits) whose buffers the
  // overlay holds.
  unsigned overlayEffectBuffers(std::uint64_t overlayId) const;
  bool overlayHoldsEffectTarget(std::uint64_t overlayId, HxSrRndNoGLOverlayEffectBuffers::Role role) const;
  // Ambient occlusion reads depths around every pixel: a viewport drawing it is redrawn whole.
  bool onPartialUpdateCheckLimit(std::uint64_t viewportId, std::uint64_t overlayId) override;
  // Nothing is read without a context or for an empty rectangle.
  void querySnapshot(std::uint8_t* destination, std::int64_t x, std::int64_t y, std::int64_t width,
                     std::int64_t height) override;

  // The object under a pixel of a viewport (x, y from the viewport's top left in window
  // pixels): appends up to two ids, the one drawn and the one it was drawn for, and writes
  // the selection marker where the selection level numbers primitives.
  void getSelectedObject(std::uint64_t viewportId, std::uint32_t x, std::uint32_t y, HxArray<std::uint64_t>& ids,
                         std::uint64_t* marker) override;
  // True when the kept selection drawing is of this viewport at the level a pick uses now.
  bool isSelectTextureValid(std::uint64_t viewportId) const;
  const GPUSelection::Data& gpuSelection() const { return m_selection; }
  const HxSrRndNoGLBlendingMode& blendingMode() const { return blendingPass; }
  const HxSrRndNoGLShadowMaps& shadowMaps() const { return m_shadows; }
  // The shadow maps of the viewports' lights that hold one.
  std::vector<const HxSrRndNoGLShadowMaps::Light*> shadowLights() const;
  void setSelectionID(std::uint64_t id, const HxSrVisMetafileContainer* container, int) override;
  // The buffers the streams give up while the context goes away go with it; the arrays that
  // let their client copy go read it back first.
  void destroyContext() override;
  // Saved arrays are read back from their buffers where they let their client copy go.
  bool saveRenditionState(HxGsFiler& filer) const override;
  // Bytes of client copies the streams' uploaded arrays hold beside their buffers, with those
  // of arrays now mapped whose copies wait to be freed.
  std::uint64_t uploadedCopyBytes() const;

  // The reader interface the base presentation plays through.
  void playMetafile(HxSrVisMetafileContainer* container, bool highlighted, bool withMarkers) override;
  void setHighlight(bool on) override;
  bool highlighted() const override
  {
    return m_reader.metafileReaderState().flags & HxSrRndNoGLMetafileReader::kStateHighlighted;
  }
  void setTransform(const double* matrix) override;
  // Keeps the reader state's transform, which the passes' recorders replay a metafile under,
  // equal to the one the reader draws with.
  void takeReaderTransform();
  void setDrawOrder(const double* order) override;
  void setBranch(std::uint32_t branchType, std::uint64_t branch) override;
  void setFade(std::int64_t kind, bool on) override;
  void setExploded(bool on) override;
  void setFadingAmount(bool fading, std::uint32_t amount) override
  {
    m_reader.setFadingAmount(fading, std::uint8_t(amount));
  }
  // The reader tests a style's pass flags; `keep` makes it the style that waits for the
  // next state change.
  void setHighlightingStyle(const HxSrRndHighlightingStyle* style, bool keep) override;

  // The reader's callbacks.
  void metafileGetTextureBinding(TextureType type, std::uint64_t textureId, TextureBinding& binding) override;
  void metafileGetPredefinedTextureBinding(PredefinedTextureType type, unsigned index,
                                           TextureBinding& binding) override;
  void metafilePlayMetafile(std::uint64_t id) override;
  void metafilePushTransform(const HxGeMatrix3d& matrix) override
  {
    mfPushTransform(matrix);
    takeReaderTransform();
  }
  void metafilePopTransform() override
  {
    mfPopTransform();
    takeReaderTransform();
  }
  void metafilePlayExtensionObject(std::uint64_t id) override { mfPlayExtensionObject(id); }
  // The material's entry for its first component; id 0 or an unknown id gives the default.
  const void* metafileGetMaterial(std::uint64_t id, const MtlCfgCtx** wraps) override;
  std::uint8_t metafileCheckMarker(std::uint64_t marker, std::uint8_t state) override;
  std::uint8_t metafileChangeMetafile(const HxBaseMetafileContainer* container, std::uint64_t marker,
                                      std::uint64_t currentMarker, std::uint8_t state, bool keepStyle) override;
  void metafileSetHighlightBranch(std::uint64_t id) override { mfSetHighlightBranch(id); }
  void metafileSetVisibilityBranch(std::uint64_t id) override { mfSetVisibilityBranch(id); }
  HxSrRndMarkersAccessor* metafileHighlightBranchMarkers() override { return mfHighlightBranchMarkers(); }
  HxSrRndMarkersAccessor* metafileVisibilityBranchMarkers() override { return mfVisibilityBranchMarkers(); }
  void releaseMarkersAccessor(HxSrRndMarkersAccessor* accessor) override { mfReleaseMarkersAccessor(accessor); }
  bool metafileSwitchSelectionStyle(unsigned index) override { return mfSwitchSelectionStyle(index, kSwitchToOther); }
  // A metafile's own visual style: its settings are pushed on layer 0 while it is in force.
  bool metafilePushVisualStyle(std::uint64_t id) override;
  bool metafilePopVisualStyle() override;
  // Styles a metafile left pushed end with the viewport, as their render states do.
  void endMetafileVisualStyles();
  // Takes back the visual styles the previous metafile's properties applied and applies
  // those of the next one, while a viewport is drawn.
  void switchVisualStyle() override;
  // A metafile list names the style of the highlighted metafiles that follow.
  void setSelectionStyle(std::uint32_t index) override { m_reader.playMetafileSelectionStyle(index); }
  HxSrGL2ScShadersRuntime* metafileGetShadersRuntime() override { return &shadersRuntime; }
  HxSrVisTtfFontsCacheClient* metafileTtfFontsCache() override { return ttfFontsCache(); }
  // The cache's glyphs are drawn without the camera's metafile transform: its inverse is
  // pushed while the text plays.
  HxSrVisTtfFontsCacheClient* metafileBeginCachedTtfFont() override;
  void metafileEndCachedTtfFont(HxSrVisTtfFontsCacheClient* client) override;
  bool metafileProcessLineweight(std::uint64_t value, std::uint8_t kind, bool overrides) override;
  void metafileProcessLinestyle(std::uint8_t isDefault, std::uint8_t cap, std::uint8_t join, bool overrides) override;
  int metafileGetLineweightConfiguration(std::uint8_t* style) override { return m_lwd.lineweightConfiguration(style); }
  // Thick segments and points of the metafile played: collected, and drawn widened to the
  // lineweight in the drawing plane when their primitive ends.
  void metafileDrawExtendedLine(const HxGePoint3d* points, const LwVertexData* data, std::uint16_t flags) override;
  void metafileDrawExtendedPoint(const HxGePoint3d* point, const LwVertexData* data, std::uint16_t flags) override;
  // One segment with round caps, `d` along it and `s` across it, both half the lineweight long
  // in drawing units; a disc where the two ends meet. `data`: the records of both ends or null.
  void renderLineCap(int lineweight, const HxGePoint3d& p0, const HxGePoint3d& p1, const HxGeVector3d& d,
                     const HxGeVector3d& s, const LwVertexData* data);
  // The lineweight and line style the metafiles set, in pixels of the viewport being drawn.
  using LwdState = HxSrRndNoGLLwdState;
  const LwdState& lwdState() const { return m_lwd; }

protected:
  void LocalContextChanged(HxSrRndLocalContext* context) override;
  // Every GL name the rendition holds is given up with the context that made it.
  void clearContextResources();
  // Deletes the pending textures in one call (drops them without a context).
  void clearDetachedTextures(const GLFunctions* gl);
  // Deletes every texture's GL names (forgets them without a context); the definitions stay.
  void clearTextures(const GLFunctions* gl);
  struct TextureRecGL2;
  // The GL names of one texture, all channel types it was sampled as, to the pending textures.
  void onTextureDeletedGL2(std::uint64_t id, TextureRecGL2& record);
  // A texture record with what the reader binds of it for each channel type it was sampled as.
  // The record keeps the device's texture only through its resolver: with a resolver of the
  // device's own, the pixels go once they are uploaded and come back from the device when
  // they are needed again.
  struct TextureRecGL2 : TextureRec
  {
    explicit TextureRecGL2(const HxSrVisTextureDef& def);
    static constexpr unsigned kSlots = kFourthChannel + 1;
    TextureBinding slots[kSlots];
    HxSmartPtr<HxSrVisTextureResolver> resolver;
  };
  TextureRec* newTextureRec(std::uint64_t id, const HxSrVisTextureDef& def) override;
  void onTextureAddedGL2(TextureRecGL2& record, const HxSrVisTextureDef& def);
  // Deletes the record's GL names now, each with its palette in one call, and empties its slots.
  void finalizeTexture(TextureRecGL2& record, const GLFunctions* gl);
  // The frame buffers of every overlay, the work targets and the shadow maps.
  void destroyFrameBuffers(const GLFunctions* gl);
  void beginDeviceProcessing(HxSrVisRenderClient* client) override;
  void endDeviceProcessing(HxSrVisRenderClient* client) override;
  // Deletes the buffers the streams gave up and frees the copies they retired, where no scene
  // graph worker can still read them; a mapped buffer waits otherwise.
  void releaseGivenUpBuffers();
  // The static buffers of every stream released (the device switched them off).
  void unbindStaticBuffers();
  // Settles how transparency is drawn from the client's request and the context; answers the
  // screen-space effect capability (`HxSrRndNoGLBlendingMode::capability`).
  unsigned prepareBlendingMode(HxSrVisRenderClient& client);
  void clear(const SurfaceInvalidateData& data) override;
  void presentOverlay(OverlayRec* overlay) override { presentOverlayGL2(overlay); }
  // Draws the overlay into its own frame buffer where it is invalid.
  void presentOverlayGL2(OverlayRec* overlay);
  struct OverlayRecGL2;
  // One presentation of an overlay, or of the surface without one: its GL record, the invalid
  // rectangles (none or empty: the whole area) and, in the value, the clear mask of the buffers
  // still to be cleared. Every context the GL hooks receive is one the rendition built.
  struct OverlayPresentationContextGL2 : OverlayPresentationContext
  {
    enum ClearMask : std::uint32_t
    {
      kClearBuffers = 0x1, // the current colour (without rectangles) and depth
      kClearOverlay = 0xF  // those and the overlay's effect buffers
    };
    OverlayRecGL2* overlayGL2() const;
    bool hasRects() const { return rects && !rects->isEmpty(); }
  };
  static OverlayPresentationContextGL2& contextGL2(OverlayPresentationContext& context)
  {
    return static_cast<OverlayPresentationContextGL2&>(context);
  }
  // The overlays composed with a GL context.
  void blitOverlays(const SurfaceInvalidateData& data) override;
  void blitOverlay(OverlayPresentationContext& context, const SurfaceInvalidateData& data) override
  {
    blitOverlayGL2(contextGL2(context), data);
  }
  // Composes the overlay's frame buffer onto the surface (draws the overlay straight onto it
  // when it has no usable buffer or is drawn directly).
  void blitOverlayGL2(OverlayPresentationContextGL2& context, const SurfaceInvalidateData& data);
  void finalizeOverlayRec(std::uint64_t id, OverlayRec* record) override;
  // Every context starts with the overlay's buffers (colour, depth, effect buffers) to clear.
  void constructOverlayPresentationContext(OverlayPresentationContext& context, OverlayRec* overlay,
                                           const HxArray<HxGsDCRect>* rects, std::uint32_t value) const override;
  void presentViewport(OverlayPresentationContext& context, OverlayRef* ref, const HxGsDCRect& rect) override
  {
    presentViewportGL2(contextGL2(context), ref, rect);
  }
  // One viewport of an overlay in GL: its clip, its effects (each resolved into the overlay's
  // buffer before the next viewport draws), its border.
  void presentViewportGL2(OverlayPresentationContextGL2& context, OverlayRef* ref, const HxGsDCRect& rect);
  // Highlighted metafiles of the second pass show through what lies in front of them unless the
  // style's settings ask for depth testing; then they are tested against each other only.
  void secondHighlightingPass(OverlayPresentationContext& context, const std::uint64_t* words,
                              std::uint32_t count) override;
  // A viewport drawn in transparency sub-passes draws the whole viewport in each: its second
  // highlighting pass is held from the first and played once over their resolved picture, so
  // that see-through faces in front neither tint nor hide what it highlights.
  struct HeldHighlightingPass
  {
    const OverlayRef* ref = nullptr; // whose pass is being held
    bool playing = false;
    std::vector<std::uint64_t> words;
  };
  class HighlightingPassHold
  {
  public:
    HighlightingPassHold(HeldHighlightingPass& pass, const OverlayRef& ref) : m_pass(pass)
    {
      pass.ref = &ref;
      pass.words.clear();
    }
    ~HighlightingPassHold() { m_pass.ref = nullptr; }
    HighlightingPassHold(const HighlightingPassHold&) = delete;
    HighlightingPassHold& operator=(const HighlightingPassHold&) = delete;

  private:
    HeldHighlightingPass& m_pass;
  };
  void presentHeldHighlightingPass(OverlayPresentationContextGL2& context, OverlayRef* ref, const HxGsDCRect& rect);
  // Clears the depth inside `area` (GL window coordinates, lower left to upper right).
  void clearDepthInside(const HxGsDCRect& area);
  void finalizeStream(HxSrVisFlatMetafileContainer* container) override;
  void finalizeTextureRec(std::uint64_t id, TextureRec* record) override;
  void invalidateSelectionTexture(std::uint64_t viewportId) override;
  void presentMetafile(HxSrVisMetafileContainer* container, bool topLevel, bool highlighted, bool withMarkers) override;
  void updateLightRef(LightRef* ref) override;
  void finalizeLightRef(LightRef* ref) override;
  // A light's reference in a viewport, with its shadow map kept between frames; the map's GL
  // names go with the context that made them.
  struct LightRefGL2 : LightRef
  {
    LightRefGL2(HxSrRndNoGLContextHolderSetter& holders, LightRec* record, std::uint64_t viewportId,
                const HxSrVisLightDef& def, std::uint32_t index, std::uint32_t overrideMask)
        : LightRef(record, viewportId, def, index, overrideMask), holder(holders, *this)
    {}
    HxSrRndNoGLShadowMaps::Light shadow;

  private:
    class Holder : public HxSrRndNoGLContextHolderSetter::VirtualContextHolder
    {
    public:
      Holder(HxSrRndNoGLContextHolderSetter& holders, LightRefGL2& ref) : VirtualContextHolder(holders), m_ref(ref) {}

    private:
      void contextChanged(const GLFunctions* previous) override;
      LightRefGL2& m_ref;
    } holder;
  };
  LightRef* newLightRef(LightRec* record, std::uint64_t viewportId, const HxSrVisLightDef& def, std::uint32_t index,
                        std::uint32_t overrideMask) override;
  static HxSrRndNoGLShadowMaps::Light& shadowOf(const LightRef& ref)
  {
    return const_cast<LightRefGL2&>(static_cast<const LightRefGL2&>(ref)).shadow;
  }
  // A viewport with the texture it anti-aliases in when its overlay gives each of its viewports one
  // (`kOverlayPerViewportAntiAliasing`); the texture goes with the context that made it.
  struct ViewportRecGL2 : ViewportRec
  {
    ViewportRecGL2(HxSrRndNoGLContextHolderSetter& holders, std::uint64_t id, const HxSrVisViewportDef& def)
        : ViewportRec(id, def), holder(holders, *this)
    {}
    HxSrRndNoGLAntiAliasingTexture antiAliasing;

  private:
    class Holder : public HxSrRndNoGLContextHolderSetter::VirtualContextHolder
    {
    public:
      Holder(HxSrRndNoGLContextHolderSetter& holders, ViewportRecGL2& record)
          : VirtualContextHolder(holders), m_record(record)
      {}

    private:
      void contextChanged(const GLFunctions* previous) override;
      ViewportRecGL2& m_record;
    } holder;
  };
  ViewportRec* newViewportRec(std::uint64_t id, const HxSrVisViewportDef& def) override;
  void finalizeViewportRec(std::uint64_t id, ViewportRec* record) override;
  static HxSrRndNoGLAntiAliasingTexture& antiAliasingOf(ViewportRec& viewport)
  {
    return static_cast<ViewportRecGL2&>(viewport).antiAliasing;
  }

private:
  // Posts the buffer objects made for the container's arrays, for deletion at the next update.
  void releaseBufferObjects(HxSrVisFlatMetafileContainer& container);
  // Gives every array that let its client copy go its bytes back, read from its buffer, before
  // the buffers go or what reads arrays off the GL thread (the scene graph) takes over.
  void holdReleasedArrays();
  // Gives every array that reads its bytes from a mapped buffer a copy of its own again,
  // before the context's buffers go; with the context current (gl), the buffers of the
  // streams taken back are deleted as it goes, every kCopiedBetweenReleases bytes.
  void takeBackMappedArrays(const GLFunctions* gl);
  static constexpr std::uint64_t kCopiedBetweenReleases = std::uint64_t(16) << 20;
  void forgetMadeStreamsBuffers();
  bool sceneGraphWorkersIdle() const;
  // Whether a scene-graph task may be reading an array's retired copy: one that waits to apply
  // its changes while a frame is drawn in slices reads none.
  bool sceneGraphTasksReading() const;
  // Drops the cached lines of a stream, with their buffer objects; device thread only.
  void clearLineweightCache(const HxBaseMetafileContainer* container);
  // The cached lines of streams gone or given up off the device thread, with their buffer
  // objects; device thread only.
  void collectReleasedLineweightCaches();
  // Limits drawing to the context's invalid rectangles and to the viewport's clip polygons
  // (when a viewport that clips is given) with the stencil, after filling the rectangles, while
  // the context's clear mask asks for it, with the target's clear colour (transparent black in
  // an overlay's buffer with `effectBuffers`, and each effect buffer of the overlay being
  // composed with its own, else the background); false, with the stencil test off, when the
  // whole area is drawn.
  bool prepareFrameBuffer(const ViewportRec* viewport, OverlayPresentationContextGL2& context, bool effectBuffers,
                          bool clearDepth);
  // Leaves the stencil test passing inside the rectangles (when given) and inside the clip's
  // polygons (when given) only.
  void limitDrawing(HxSrRndNoGLPaintDefaultShader& paint, const HxArray<HxGsDCRect>* rects,
                    const HxSrVisViewportClipDef* clip);
  // Composes an overlay's colour texture (colours multiplied by alpha) onto the current target,
  // resolving in the same draw the transparency and occlusion the overlay holds.
  void blitOverlayTexture(OverlayPresentationContextGL2& context, std::uint32_t texture);
  // Clears the buffers of the overlay being presented: depth always, colour and every effect
  // buffer when the whole overlay is drawn.
  void clearOverlay(OverlayPresentationContextGL2& context);
  HxSrRndNoGLOverlayBuffer* overlayBuffer(std::uint64_t overlayId);

protected:
  // The GL side of an overlay record: its own frame buffer and its effect buffers, made when it
  // first draws into them and given up (on the GL thread, at the next frame) with the record.
  struct OverlayRecGL2 : OverlayRec
  {
    using OverlayRec::OverlayRec;
    std::unique_ptr<HxSrRndNoGLOverlayBuffer> buffer;
    std::unique_ptr<HxSrRndNoGLOverlayEffectBuffers> effects;
    // The buffer's bundles hold transparency, and the occlusion buffer occlusion, that the
    // overlay resolves when it is composed.
    bool transparencyHeld = false;
    bool occlusionHeld = false;
    // The last whole drawing of the overlay met no blended draws: its bundles of transparency go.
    bool drawnWithoutBlended = false;
  };

private:
  // The overlay being drawn into its own buffer, whose viewports leave transparency and
  // occlusion in the buffer's bundles to be resolved when it is composed.
  struct OverlayComposition
  {
    OverlayRecGL2* overlay = nullptr;
    HxSrRndNoGLOverlayBuffer* buffer = nullptr;
    // The invalid rectangles of a partial update, null when the overlay is drawn whole.
    const HxArray<HxGsDCRect>* rects = nullptr;
    // Viewports drawn so far whose effects still wait in the bundles.
    std::vector<HxGsDCRect> waitingViewports;
  };
  OverlayComposition m_composition;
  // The reference's viewport draws into the buffer of the overlay being presented (not onto the
  // surface), and leaves its effects there.
  bool drawsIntoOverlayBuffer(const OverlayRef& ref) const;
  bool composesEffects(const OverlayRef& ref) const;
  void presentViewportComposed(OverlayPresentationContextGL2& context, OverlayRef* ref, const HxGsDCRect& rect,
                               unsigned effects);
  // An earlier viewport whose effects wait in the bundles overlaps the viewport at `rect`: they
  // are resolved into the overlay's colour first, so that it is covered.
  bool needRefineOverlay(const HxGsDCRect& rect) const;
  // Resolves the waiting effects into what the buffer draws into now and clears the bundles.
  void refineOverlay();
  void darkenByOcclusion(OverlayRecGL2& overlay, const OverlayPresentationContextGL2& context);
  // Opaque draws into the colour bundle, blended ones into the transparency bundles.
  void presentViewportTransparent(OverlayPresentationContextGL2& context, OverlayRef* ref, const HxGsDCRect& rect);
  // Normals and depths into the normals bundle; false when the bundle cannot be drawn into.
  bool presentViewportNormals(OverlayPresentationContextGL2& context, OverlayRef* ref, const HxGsDCRect& rect,
                              unsigned effects);
  // The occlusion term of the viewport into the overlay's occlusion buffer, from its normals.
  void postprocessSSAOEffect(const OverlayRef& ref, const HxGsDCRect& rect);
  // Clears `bundle` of the buffer to `rgba` where the overlay is drawn: whole, or inside `rects`.
  void clearBundle(HxSrRndNoGLOverlayBuffer& buffer, HxSrRndNoGLOverlayBuffer::Bundle bundle, std::uint32_t rgba,
                   const HxArray<HxGsDCRect>* rects);
  // Every effect buffer the overlay holds back to its clear value, whole or inside `rects`.
  void clearEffectBuffers(OverlayRecGL2& overlay, const HxArray<HxGsDCRect>* rects);
  // The buffer keeps the bundles of the effects the overlay draws.
  void keepBundles(OverlayRecGL2& overlay, unsigned effects);
  OverlayRec* newOverlayRec(std::uint64_t id, const HxSrVisOverlayDef& def) override;
  OverlayRecGL2* overlayGL2(std::uint64_t overlayId) const
  {
    return static_cast<OverlayRecGL2*>(findOverlay(overlayId));
  }
  // The screen-space effects a viewport draws in an overlay: none in a two-dimensional overlay
  // (one without a depth buffer) or in the selection pass.
  unsigned viewportEffects(const OverlayRec* overlay, const OverlayRef& ref);
  // A viewport's binding to an overlay, with the screen-space effects settled for it as the
  // frame begins (none while it is hidden).
  struct OverlayRefGL2 : OverlayRef
  {
    enum GLFlags : std::uint16_t
    {
      kOitOn = 0x10,
      kSsaoOn = 0x40,
      kFxaaOn = 0x80
    };
    using OverlayRef::OverlayRef;
    std::uint16_t glFlags = 0;
    // `HxSrRndNoGLOverlayEffectBuffers::Effect` bits.
    unsigned effects() const;
    void setEffects(unsigned effects);
  };
  OverlayRef* newOverlayRef(std::uint64_t overlayId, ViewportRec* viewport) override;
  // How each screen-space effect (transparency, occlusion, anti-aliasing) is settled for the
  // references and overlays of a frame.
  class EffectClientMthAccessor;
  class OITClientMthAccessor;
  class SSAOClientMthAccessor;
  class FXAAClientMthAccessor;
  struct EffectAccessors;
  std::array<unsigned, 3> effectsLogicArguments(const OverlayRec& overlay, const OverlayRef& ref);
  // What the reference's viewport draws with in this frame: its settled effects, none in the
  // selection pass.
  unsigned settledEffects(const OverlayRef& ref) const;
  // `HxSrRndNoGLViewportMode` bits of the reference's viewport.
  unsigned viewportMode(const OverlayRef& ref);
  // A flat viewport drawn from a scene graph whose settings flatten the drawing order (a
  // flattening level and flag 0x100): its draws are ordered by depth, not by the solve.
  bool flattensDrawOrder(const OverlayRef& ref);
  // A flat viewport is solved in the device's drawing order; one in 3D asks for its streams one
  // by one where its settings draw each under a pass of its own.
  void configureSceneGraphQuery(const OverlayRef& ref, std::uint32_t& queryFlags) const override;
  // Every overlay keeps the effect buffers its viewports draw with in this frame, and no others.
  void prepareOverlayEffects();
  // Sets or clears the overlay's `kOverlayPerViewportAntiAliasing`; true when it is set.
  bool settleViewportAntiAliasing(OverlayRec& overlay, std::size_t antiAliasedViewports);
  // The overlay's effect flags: `HxSrRndNoGLOverlayEffectBuffers::Effect` bits from bit 6 (0x40
  // transparency, 0x80 occlusion, 0x100 anti-aliasing).
  static constexpr unsigned kOverlayEffectsShift = 6;
  static constexpr std::uint16_t kOverlayEffectsMask = 0x7 << kOverlayEffectsShift;
  void switchOverlayEffects(OverlayRec& overlay, unsigned effects);
  // The effect buffers of the overlay, made on first use.
  HxSrRndNoGLOverlayEffectBuffers& overlayEffects(std::uint64_t overlayId);
  // The target of `role` in the buffers of the overlay, bound for drawing.
  HxSrRndNoGLOffscreenTarget& effectTarget(std::uint64_t overlayId, HxSrRndNoGLOverlayEffectBuffers::Role role,
                                           bool* made = nullptr)
  {
    return effectTarget(overlayEffects(overlayId), role, made);
  }
  HxSrRndNoGLOffscreenTarget& effectTarget(HxSrRndNoGLOverlayEffectBuffers& buffers,
                                           HxSrRndNoGLOverlayEffectBuffers::Role role, bool* made = nullptr);
  // The overlay definition's bit for an overlay whose depth is merged into the surface's when
  // the device's "DepthBufferMergeMode" is on.
  static constexpr std::uint16_t kOverlayHasDepth = 0x2;
  static constexpr std::uint16_t kOverlayMergesDepth = 0x4;
  bool mergesDepth(const OverlayRec& overlay) const;
  // Composes an overlay pixel by pixel at the depths it drew (`areas` in surface pixels, rows
  // counted upward).
  void mergeOverlayDepth(HxSrRndNoGLPaintDefaultShader& paint, int colorUnit, std::uint32_t depthTexture,
                         const std::vector<HxGsDCRect>& areas, std::uint64_t options);
  // Binds the overlay's transparency and occlusion for its composition (the units added to
  // `units`); the program options that resolve them.
  std::uint64_t resolveOverlayEffects(const OverlayPresentationContextGL2& context, std::vector<int>& units);
  // An effect target holds colours multiplied by alpha over transparent black, so that what it
  // draws is composed over what lies beneath (earlier viewports, lower overlays, the surface).
  void clearEffectTarget();
  // Draws an effect target's texture over the current target.
  void composeEffect(HxSrRndNoGLPaintDefaultShader& paint, int unit, const float area[4], std::uint64_t options);
  // Runs `draw` blending colours multiplied by their alpha over the target.
  void composeBlended(const std::function<void()>& draw);
  // Deletes the buffers of removed overlays (and, with `all`, every overlay's).
  void releaseOverlayBuffers(const GLFunctions* gl, bool all);
  // Window rectangles (rows counted downward) drawn in the paint shader's current colour.
  void drawRects(HxSrRndNoGLPaintDefaultShader& paint, const HxArray<HxGsDCRect>& rects);
  void setPaintColor(std::uint32_t rgba);

  // The reader's state for the reference's viewport, seen with the reference's camera: its own
  // where it overrides the viewport's.
  HxSrRndNoGLMetafileReader::PersistentState persistentState(const OverlayRef& ref, const HxGsDCRect& rect) const;
  // The viewport's camera, and its lights for a pass under settings that light.
  void prepareLights(HxSrRndNoGLMetafileReader::PersistentState& state, ViewportRec& viewport) const;
  // Shadows: the maps of the viewport's shadow-casting lights rendered where they are out of
  // date (in whole frames; a partial update samples the maps as they are), then bound for the
  // viewport's pass and released after it.
  bool drawsShadows(const HxSrRndNoGLMetafileReader::PersistentState& state, const OverlayRef& ref) const;
  void renderShadowMaps(OverlayRef& ref);
  bool prepareLight(const OverlayRef& ref, const HxSrRndLight& light, HxSrRndNoGLShadowMaps::Light& shadow);
  // The light's view of the scene box for the scene graph's solve, as a camera of `side`
  // pixels square reads it.
  HxSrVisViewParamsDef lightQueryView(const HxSrRndLight& light, const HxSrVisExtentsDef& extents,
                                      std::uint32_t side) const;
  const HxSrRndRenderSettings::Ptr& shadowSettings();
  // `layerTransforms`: the six cube faces' matrices of a layered pass (false when the reader
  // cannot draw one), or null. `depthOnly`: the bound map is a depth texture alone.
  bool drawShadowPass(const OverlayRef& ref, const HxSrVisMatrix4x4Impl<float>& matrix, const HxSrRndLight& light,
                      double farDistance, std::uint32_t side, bool variance, const float* layerTransforms = nullptr,
                      bool depthOnly = false);
  // Whether the context draws into the float textures colour maps are made of.
  bool rendersIntoFloatTextures() const;
  bool renderLayeredCube(const OverlayRef& ref, const HxSrRndLight& light, const HxSrVisExtentsDef& extents,
                         std::uint32_t side, double farDistance, bool variance);
  bool usesCubeMaps() const;
  bool renderCubeShadowMap(const OverlayRef& ref, const HxSrRndLight& light, const HxSrVisExtentsDef& extents,
                           HxSrRndNoGLShadowMaps::Light& shadow, std::uint32_t side, double farDistance, bool variance);
  bool convertToSphereMap(HxSrRndNoGLShadowMaps::Light& shadow, std::uint32_t side, unsigned softRadius, bool fromCube);
  unsigned softRadius(const HxSrRndLight& light, bool variance) const;
  void blurShadowMap(HxSrRndNoGLShadowMap& map, unsigned radius);
  void bindAttenuationLimits(HxSrRndNoGLMetafileReader::PersistentState& state, const OverlayRef& ref);
  void bindShadowMaps(HxSrRndNoGLMetafileReader::PersistentState& state, const OverlayRef& ref);
  void finalizeLights();
  void presentViewportContents(OverlayPresentationContextGL2& context, OverlayRef* ref, const HxGsDCRect& rect);
  // The viewport with the screen-space `effects` (`HxSrRndNoGLOverlayEffectBuffers::Effect` bits).
  void presentViewportEffects(OverlayPresentationContextGL2& context, OverlayRef* ref, const HxGsDCRect& rect,
                              unsigned effects);
  void presentViewportDepth(OverlayPresentationContextGL2& context, OverlayRef* ref, const HxGsDCRect& rect,
                            unsigned effects);
  bool presentViewportInto(const HxSrRndNoGLOffscreenTarget& target, OverlayPresentationContextGL2& context,
                           OverlayRef* ref, const HxGsDCRect& rect, unsigned effects);
  void presentViewportFxaa(OverlayPresentationContextGL2& context, OverlayRef* ref, const HxGsDCRect& rect,
                           unsigned effects);
  void presentViewportOit(OverlayPresentationContextGL2& context, OverlayRef* ref, const HxGsDCRect& rect);
  void composeViewportOit(OverlayPresentationContextGL2& context, OverlayRef* ref, const HxGsDCRect& rect);
  // Ambient occlusion: the viewport drawn once in colour and once as eye-space normals and
  // depth, its colour darkened where the normals and depth show nearby occluders.
  void presentViewportSsao(OverlayPresentationContextGL2& context, OverlayRef* ref, const HxGsDCRect& rect,
                           unsigned effects);
  void composeOccludedViewport(const OverlayRef& ref, const HxGsDCRect& rect, const HxSrRndNoGLOffscreenTarget& colour,
                               const HxSrRndNoGLOffscreenTarget& normals);
  // The occlusion filter's projection, radius, power, bounds and samplers for the viewport.
  void setOcclusionFilter(const OverlayRef& ref, const HxGsDCRect& rect, int normalsUnit, int noiseUnit);
  // The occlusion of the viewport's `area` into the overlay's occlusion buffer (cleared first
  // with `clearFirst`, or when it is new), blurred when the device asks for it; false when a
  // buffer is missing.
  bool drawOcclusionTerm(HxSrRndNoGLPaintDefaultShader& paint, std::uint64_t overlayId, const float area[4],
                         int normalsUnit, bool clearFirst);
  int blurredOcclusion(HxSrRndNoGLPaintDefaultShader& paint, std::uint64_t overlayId, const float area[4],
                       int normalsUnit);
  bool usesFxaa(const ViewportRec& viewport) const;
  bool usesSsao(const ViewportRec& viewport) const;
  // The shader option a filter pass needs on a desktop GL context, else 0.
  std::uint64_t desktopOption() const;
  // Presents the surface and, for a client that wants the frame in a buffer of its own, reads
  // it into that buffer, rendering it over black and over white for a transparent background.
  void presentClientFrame();
  bool takeDirectRenderBuffer(HxSrRndNoGLDirectRenderBuffer& buffer);
  void presentTransparentFrame();
  void drawBorder(const HxSrVisViewportClipDef& clip);
  // The viewport's background under the viewport's rectangle; kept in the background target
  // as well when its settings ask for the background texture.
  void drawBackground(const ViewportRec& viewport, const HxGsDCRect& rect, bool intoFrame);
  void playBackground(const ViewportRec& viewport, int width, int height);
  bool keepsBackground(const ViewportRec& viewport) const;
  // The texture holding the viewport's background, 0 when it was not kept for it.
  std::uint32_t keptBackground(const ViewportRec& viewport) const;
  void drawFogBackground(const HxSrVisFogDef& fog, int width, int height);
  // The viewport's settings let its fog (and fog background) be drawn.
  static bool drawsFog(const ViewportRec& viewport);
  bool drawsBorder(const OverlayRef& ref) const;
  bool composesBackgrounds(const OverlayRef& ref) const;
  // The viewport's reference in its first (or, with `last`, its last) visible overlay in render
  // order.
  const OverlayRef* outerOverlayRef(const ViewportRec& viewport, bool last) const;
  // The texture as the channel `type` samples it: colours, an opacity in red, or a normal map.
  std::uint32_t uploadTexture(const TextureRecGL2& record, TextureType type);
  void setViewport(int x, int y, int width, int height);
  static bool hasGeometryShaders(HxSrRndLocalContext& gl);

  // Sections: the viewport's planes as the reader takes them (nine floats each, none when
  // sectioning is off), whether their cuts are capped, and the passes that cap them.
  static std::vector<float> sectionPlanes(const ViewportRec& viewport);
  bool capsSections(const ViewportRec& viewport) const;
  bool presentsSectioned(const HxSrVisMetafileContainer* container) const;
  void presentSectionedMetafile(HxSrVisMetafileContainer* container, bool topLevel, bool highlighted, bool withMarkers);
  // The opaque draws, the caps, then the blended draws over both.
  void presentViewportCapped(OverlayPresentationContextGL2& context, OverlayRef* ref, const HxGsDCRect& rect);
  // The list's sectioned metafiles are kept while it is drawn; once it is, their face counts
  // go into the sections buffer and a user-function metafile draws the caps in the list.
  void beginSectionsPass(const ViewportRec& viewport, const HxGsDCRect& rect);
  void storeSectioned(HxSrVisMetafileContainer* container);
  void finishMetafileList(OverlayRef& ref) override;
  void endSectionsPass();
  bool accumulateSectionsPass();
  bool pushSectionsAccumulationPass();
  static void presentSectionsPassFcn(void* rendition);
  void presentSectionsPass();
  // The fans covering each plane inside the scene's box and the view volume, kept until the
  // list ends; null where nothing of a plane is left.
  HxSrVisMetafileContainer* capsMetafile(const OverlayRef& ref);
  bool pushCapsSettings(std::uint32_t fill);
  int beginCapsHatch(const HxSrVisSectionDef& sectioning);
  void metafileProcessUserEntry(unsigned size, const std::uint8_t* data) override;

  // The selection pass.
  void selectionObject(Kind kind, std::uint64_t value) override;
  void selectionDraw(std::uint64_t first) override;
  void updateSelectionColor(std::uint32_t index);
  HxSrRndNoGLSelectionArrays* selectionArrays() override;
  unsigned getSelectionLevel() const;
  void updateSelectTexture();
  void updateSelectTextureViewport();
  void resetSelection();
  void resolvePick(const GPUSelection::Hit& hit, HxArray<std::uint64_t>& ids, std::uint64_t* marker) const;
  // The ids of a pick drawn through the scene graph: the id properties of the picked
  // metafile's stream, of the block reference above it and of the block it instantiates.
  void resolveSceneGraphPick(const GPUSelection::Hit& hit, HxArray<std::uint64_t>& ids, std::uint64_t* marker) const;
  std::uint64_t streamId(std::uint64_t containerAddress) const;
  // A container the selection list names, while it lives: the device's, or a stream the
  // scene graph made (a union, a member of an exploded block reference). Null otherwise.
  const HxSrVisMetafileContainer* liveContainer(std::uint64_t address) const;
  // The id property (the owner) of a container's stream, of its parent in an exploded path,
  // of the stream its path instantiates; 0 where there is none.
  std::uint64_t sceneGraphStreamId(const HxSrVisMetafileContainer* container) const;
  std::uint64_t sceneGraphParentId(const HxSrVisMetafileContainer* container) const;
  std::uint64_t sceneGraphPathOwnerId(const HxSrVisMetafileContainer* container) const;
  bool hasPathParent(const HxSrVisMetafileContainer* container) const;

  // Lineweights of one viewport: its table and line style, and the pixels of its camera.
  class LwdCamera : public HxSrRndNoGLLwdState::CameraSource
  {
  public:
    bool perspective() const override;
    std::array<double, 16> lineweightXform() const override;
    HxGeMatrix3d deviceTransform;
    double width = 1, height = 1;
  };
  void beginLinesAntiAliasing(const ViewportRec& viewport);
  void beginLineweights(const OverlayRef& ref, const HxGsDCRect& rect);
  // Draw and empty what the thick-line callbacks collected: plain segments (shader-widened or
  // wide lines with round dots), the styled polyline, points (as sprites: the optimized form).
  void finalizeOptimizedLine(const LwVertexData* data);
  void finalizeExtendedLine(const LwVertexData* data);
  void finalizeExtendedPoint(const LwVertexData* data);
  void finalizeOptimizedPoint(const LwVertexData* data);
  // Whether `data` carries the values of the last of `count` collected per-vertex records.
  static bool checkVDataContinuable(const std::vector<float>& records, const LwVertexData* data, unsigned count);
  // Drawing units per half pixel at a point of the metafile played, and the axes of the view in
  // those units: the view direction, and the directions of window x and y.
  double lineweightCoefficientAt(const HxGePoint3d& point) const;
  struct LwdAxes
  {
    HxGeVector3d view, x, y;
  };
  LwdAxes lineweightAxes() const;
  void readPointAndLineLimits();
  void readTextureFeatures();
  // The context's vendor, renderer, version, shading-language version and extension strings,
  // and the texture units its fragment shaders sample, as the client settings report them.
  void readClientInfo();
  // The metafile transform of the camera of the viewport being drawn, or null where it is the
  // identity.
  const HxGeMatrix3d* cachedFontTransform() const;
  // The wrap modes of texture entries the context can sample (`mtlCfg`).
  void settleTextureWraps();
  // Before every frame: the lights limit from the context's uniform vectors while it waits for
  // them, then the shaders built for the lights of the lit viewports as the limit counts them.
  void initShadersRuntime();
  void initializeLightsLimit();
  // The most lights a lit viewport holds now (the walk stops at a light that is off).
  unsigned countActiveLights() const;

  // The GL records (light references, overlay references) learn of every change of context here.
  HxSrRndNoGLContextHolderSetter contextHolders;
  // The device's colour converter of the update in progress, as the reader applies it.
  HxSrRndNoGLDeviceColorConverter m_deviceColors;
  GPUSelection::Data m_selection;
  LwdState m_lwd;
  HxSrRndNoGLLwdState::Viewport m_lwdViewport;
  LwdCamera m_lwdCamera;
  // The transparency pass: the mode settled at the last update (and whether the context carries
  // screen-space effects), and the buffer of the overlay being presented, into whose bundles
  // order-independent transparency draws.
  struct BlendingRenderPass : HxSrRndNoGLBlendingMode
  {
    HxSrRndNoGLOverlayBuffer* currentOitBuffer = nullptr;
  };
  BlendingRenderPass blendingPass;
  // The viewport is being drawn as normals and depth for ambient occlusion.
  bool m_normalsPass = false;
  HeldHighlightingPass m_heldHighlighting;
  bool m_hasSelectionLevel = false;
  unsigned m_requestedSelectionLevel = 0;
  HxSrRndNoGLMetafileReader::HighlightingStyle m_styles[2];
  // The style the reader highlights with now (null for its default).
  const HxSrRndHighlightingStyle* m_highlightingStyle = nullptr;
  HxSrRndReaderState m_state;
  HxSrGL2ScShadersRuntime shadersRuntime;
  HxSrRndNoGLMetafileReader m_reader;
  HxSrRndNoGLDeviceProperties m_properties;
  HxSrRndNoGLPendingBuffers m_pendingBuffers;
  HxSrRndContainerLookupCache m_partLookups;
  std::thread::id m_deviceThread = std::this_thread::get_id();
  HxSrRndNoGLPredefinedTextures predefinedTextures;
  // The device may delete a texture while another context is current: its names wait for ours.
  std::vector<std::uint32_t> m_pendingTextures;
  // The buffers of deleted overlays, released at the next frame.
  std::vector<std::unique_ptr<HxSrRndNoGLOverlayBuffer>> m_retiredOverlayBuffers;
  // The screening-point grid that merges an overlay's depth into the surface's.
  using OverlayDepthMerger = HxSrRndNoGLOverlayDepthMerger;
  OverlayDepthMerger depthMerger;
  std::vector<std::unique_ptr<HxSrRndNoGLOverlayEffectBuffers>> m_retiredOverlayEffects;
  // The last background kept for faces to sample, at window size, and its viewport.
  std::unique_ptr<HxSrRndNoGLOffscreenTarget> m_backgroundTarget;
  std::uint64_t m_backgroundViewport = 0;
  // The sections pass of the viewport being drawn.
  struct SectionRenderPass
  {
    enum Flags : std::uint16_t
    {
      kRequested = 0x200,
      kAcceptStores = 0x400,
      kBufferConfigured = 0x800,
      kAccumulated = 0x1000
    };
    std::uint16_t flags = 0;
    // The list's sectioned metafiles with the transforms they were drawn under.
    MultiPassRender stored;
    // The face counts, kept from frame to frame.
    std::unique_ptr<HxSrRndNoGLSectionsBuffer> buffer;
    // The settings the faces are counted under, made once, and those the caps are drawn
    // under, refreshed from the render state in force.
    HxSrRndRenderSettings::Ptr accumulationSettings;
    HxSrRndRenderSettings::Ptr applicationSettings;
    HxSmartPtr<HxSrVisMetafileContainer> caps;
    HxSmartPtr<HxSrVisMetafileContainer> userFunction;
    const OverlayRef* ref = nullptr;
    HxGsDCRect rect;
  };
  SectionRenderPass sectionPass;
  bool m_backgroundKept = false;
  bool m_extensionsReady = false;
  unsigned m_skippedFrames = 0;
  HxSrRndNoGLShadowMaps m_shadows;
  // The units the shadow maps of the viewport being drawn are bound to.
  std::vector<int> m_shadowUnits;
  bool m_shadowPass = false;
  // While a light's map is rendered: the view in which the casting overlays' scene graphs are
  // solved, the light's box around the scene, so that casters outside the viewer's view still
  // cast; and the settings the casters are drawn under.
  HxSrVisViewParamsDef m_lightView;
  HxSrRndRenderSettings::Ptr m_shadowSettings;
  // The viewport is being drawn as counts of the cut geometry's faces.
  bool m_accumulatingSections = false;
  // The lights every lit program is built for this frame (0 until a frame counts any): each
  // viewport's lights are padded with lights that are off, or cut, to this count.
  unsigned m_shaderNumLights = 0;
  HxSrRndMaterialEntry m_defaultMaterial;
  // The GL wrap modes handed to the reader with every material, as the context samples them.
  MtlCfgCtx mtlCfg{{0x2901, 0x812F, 0x812D, 0x8370}};
};
