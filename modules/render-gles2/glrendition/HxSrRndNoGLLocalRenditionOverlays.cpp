// Overlays in frame buffers of their own: each visible overlay is drawn into its buffer where it
// is invalid, then every overlay is composed onto the surface in render order. Partial updates
// fill the invalid rectangles with each buffer's clear colour and let the stencil limit all
// further drawing to them.

#include "HxSrRndNoGLLocalRendition.h"

#include "HxSrRndNoGLOverlayBuffer.h"
#include "HxSrRndNoGLOverlayDepthMerger.h"
#include "HxSrRndNoGLPaintDefaultShader.h"
#include "HxSrRndNoGLViewportMode.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <set>

// The GL rendition makes every overlay record.
HxSrRndNoGLLocalRendition::OverlayRecGL2* HxSrRndNoGLLocalRendition::OverlayPresentationContextGL2::overlayGL2() const
{
  return static_cast<OverlayRecGL2*>(overlay);
}

OverlayRec* HxSrRndNoGLLocalRendition::newOverlayRec(std::uint64_t id, const HxSrVisOverlayDef& def)
{
  return new OverlayRecGL2(id, def);
}

HxSrRndNoGLOverlayBuffer* HxSrRndNoGLLocalRendition::overlayBuffer(std::uint64_t overlayId)
{
  OverlayRecGL2* overlay = overlayGL2(overlayId);
  return overlay ? overlay->buffer.get() : nullptr;
}

unsigned HxSrRndNoGLLocalRendition::viewportMode(const OverlayRef& ref)
{
  // The scene graph orders a flat viewport's transparency where it keeps the viewport's data.
  const bool sorted = ref.sceneGraph && sceneGraphInUse() && (sceneGraph().globalSettings().m_flags & 0x100);
  HxSrRndVisualStyleManager* styles = (m_renderProcCaps & kVisualStyles) ? &visualStyles() : nullptr;
  return HxSrRndNoGLViewportMode::of(*ref.viewport, styles, sorted);
}

bool HxSrRndNoGLLocalRendition::flattensDrawOrder(const OverlayRef& ref)
{
  if (!ref.sceneGraph || !sceneGraphInUse() || m_selection.recording || !ref.viewport)
    return false;
  const HxSrRndSgSceneGraphGlobalSettings& settings = sceneGraph().globalSettings();
  return settings.m_flatteningLevel && (settings.m_flags & HxSrRndSgSceneGraphSettingsUI::kFlattenDrawOrder) &&
         !(viewportMode(ref) & HxSrRndNoGLViewportMode::k3d);
}

void HxSrRndNoGLLocalRendition::configureSceneGraphQuery(const OverlayRef& ref, std::uint32_t& queryFlags) const
{
  // Bits of the solve: an ordering query, draw orders injected, one stream at a time.
  // Scene-graph settings bit 0x200 keeps the by-object passes from splitting the solve.
  constexpr std::uint32_t kOrderingQuery = 1, kInjectDrawOrders = 2, kSingleRenders = 4, kNoMultipassQueries = 0x200;
  const HxSrRndRenderState* state = m_reader.current();
  if (!state)
    return;
  const HxSrVisRenderMode& mode = state->renderMode;
  if (!(mode.is3d || mode.hiddenLine || mode.edges || mode.shaded)) {
    // A flattened pass needs no ordered traversal: the draw orders give each draw its depth
    // inside the scene graph's range, sent again only when the range moved. Streams go one
    // at a time: a union's joined stream carries its members' orders only once reordered.
    if (m_reader.passFlattens() && ref.sceneGraph) {
      float range[2];
      ref.sceneGraph->flattenRange(range);
      m_reader.uniforms()->setFloats(HxSrGL2ScGeneratedShaders::u_FlattenRange, range, 2);
      queryFlags |= kInjectDrawOrders | kSingleRenders;
      return;
    }
    queryFlags |= kOrderingQuery;
    return;
  }
  const bool suppressed =
      ref.sceneGraph && sceneGraphInUse() && (sceneGraph().globalSettings().m_flags & kNoMultipassQueries);
  if (state->settings && state->settings->nextPass(HxSrRndRenderSettings::kMultiPassByObject) && !suppressed)
    queryFlags |= kSingleRenders;
}

// How one screen-space effect is settled: whether a viewport in `mode` of an overlay that is
// three-dimensional (it has a depth buffer) draws it (`logic`, `extra` being what the effect
// takes from the device), what the viewport itself asks (`set` on a reference) and the flag of
// the overlay that holds it (`get`, `set` on an overlay).
class HxSrRndNoGLLocalRendition::EffectClientMthAccessor
{
public:
  explicit EffectClientMthAccessor(const HxSrRndNoGLLocalRendition& rendition, unsigned effect)
      : m_rendition(rendition), m_effect(effect)
  {}
  virtual ~EffectClientMthAccessor() = default;
  virtual bool logic(bool overlay3d, unsigned mode, unsigned extra) const = 0;
  // What the viewport asks of the effect where the frame allows it.
  virtual bool asked(const ViewportRec&) const { return true; }
  void set(OverlayRefGL2& ref, bool on) const
  {
    on = on && ref.viewport && asked(*ref.viewport);
    ref.setEffects(on ? ref.effects() | m_effect : ref.effects() & ~m_effect);
  }
  bool get(const OverlayRec& overlay) const { return overlay.overlayFlags & overlayFlag(); }
  void set(OverlayRec& overlay, bool on) const
  {
    overlay.overlayFlags =
        on ? std::uint16_t(overlay.overlayFlags | overlayFlag()) : std::uint16_t(overlay.overlayFlags & ~overlayFlag());
  }
  unsigned effect() const { return m_effect; }

protected:
  std::uint16_t overlayFlag() const { return std::uint16_t(m_effect << kOverlayEffectsShift); }
  const HxSrRndNoGLLocalRendition& m_rendition;
  unsigned m_effect;
};

// Transparency is ordered independently in three-dimensional viewports and flat ones the scene
// graph sorts, where the settled blending mode does so.
class HxSrRndNoGLLocalRendition::OITClientMthAccessor : public EffectClientMthAccessor
{
public:
  explicit OITClientMthAccessor(const HxSrRndNoGLLocalRendition& rendition)
      : EffectClientMthAccessor(rendition, HxSrRndNoGLOverlayEffectBuffers::kTransparency)
  {}
  bool logic(bool overlay3d, unsigned mode, unsigned) const override
  {
    using Mode = HxSrRndNoGLViewportMode;
    return overlay3d && m_rendition.blendingPass.oit() && (mode & (Mode::k3d | Mode::k2dSortedTransparency));
  }
};

// Occlusion darkens shaded viewports that switched it on.
class HxSrRndNoGLLocalRendition::SSAOClientMthAccessor : public EffectClientMthAccessor
{
public:
  explicit SSAOClientMthAccessor(const HxSrRndNoGLLocalRendition& rendition)
      : EffectClientMthAccessor(rendition, HxSrRndNoGLOverlayEffectBuffers::kAmbientOcclusion)
  {}
  bool logic(bool overlay3d, unsigned mode, unsigned) const override
  {
    return overlay3d && (mode & HxSrRndNoGLViewportMode::kShaded);
  }
  bool asked(const ViewportRec& viewport) const override { return m_rendition.usesSsao(viewport); }
};

// Anti-aliasing follows "FXAAEnable" in three dimensions and "FXAA2dEnable" in two (`extra`:
// the viewport modes they let it into), in viewports whose anti-aliasing asks for it.
class HxSrRndNoGLLocalRendition::FXAAClientMthAccessor : public EffectClientMthAccessor
{
public:
  explicit FXAAClientMthAccessor(const HxSrRndNoGLLocalRendition& rendition)
      : EffectClientMthAccessor(rendition, HxSrRndNoGLOverlayEffectBuffers::kAntiAliasing)
  {}
  bool logic(bool overlay3d, unsigned mode, unsigned extra) const override { return overlay3d && (mode & extra); }
  bool asked(const ViewportRec& viewport) const override { return m_rendition.usesFxaa(viewport); }
};

// The three effects' accessors, in the order they are settled.
struct HxSrRndNoGLLocalRendition::EffectAccessors
{
  explicit EffectAccessors(const HxSrRndNoGLLocalRendition& rendition)
      : oit(rendition), ssao(rendition), fxaa(rendition)
  {}
  std::array<const EffectClientMthAccessor*, 3> all() const { return {&oit, &ssao, &fxaa}; }
  OITClientMthAccessor oit;
  SSAOClientMthAccessor ssao;
  FXAAClientMthAccessor fxaa;
};

// Whether the overlay is three-dimensional, the viewport's mode and the modes anti-aliasing is
// let into; the mode only where an effect may need it.
std::array<unsigned, 3> HxSrRndNoGLLocalRendition::effectsLogicArguments(const OverlayRec& overlay,
                                                                         const OverlayRef& ref)
{
  using Mode = HxSrRndNoGLViewportMode;
  const bool overlay3d = overlay.def.flags & kOverlayHasDepth;
  const unsigned fxaaModes = (m_properties.fxaaEnable ? Mode::k3d : 0u) | (m_properties.fxaa2dEnable ? Mode::k2d : 0u);
  return {overlay3d ? 1u : 0u, overlay3d && ref.viewport ? viewportMode(ref) : 0u, fxaaModes};
}

// The effects the reference's viewport draws, as the accessors settle them; none in the
// selection pass.
unsigned HxSrRndNoGLLocalRendition::viewportEffects(const OverlayRec* overlay, const OverlayRef& ref)
{
  if (!overlay || m_selection.recording || !ref.viewport)
    return 0;
  const std::array<unsigned, 3> arguments = effectsLogicArguments(*overlay, ref);
  unsigned effects = 0;
  const EffectAccessors accessors(*this);
  for (const EffectClientMthAccessor* accessor : accessors.all())
    if (accessor->logic(arguments[0], arguments[1], arguments[2]) && accessor->asked(*ref.viewport))
      effects |= accessor->effect();
  return effects;
}

OverlayRef* HxSrRndNoGLLocalRendition::newOverlayRef(std::uint64_t overlayId, ViewportRec* viewport)
{
  return new OverlayRefGL2(overlayId, viewport);
}

unsigned HxSrRndNoGLLocalRendition::OverlayRefGL2::effects() const
{
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  return ((glFlags & kOitOn) ? Effects::kTransparency : 0u) | ((glFlags & kSsaoOn) ? Effects::kAmbientOcclusion : 0u) |
         ((glFlags & kFxaaOn) ? Effects::kAntiAliasing : 0u);
}

void HxSrRndNoGLLocalRendition::OverlayRefGL2::setEffects(unsigned effects)
{
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  glFlags = std::uint16_t(glFlags & ~(kOitOn | kSsaoOn | kFxaaOn));
  if (effects & Effects::kTransparency)
    glFlags |= kOitOn;
  if (effects & Effects::kAmbientOcclusion)
    glFlags |= kSsaoOn;
  if (effects & Effects::kAntiAliasing)
    glFlags |= kFxaaOn;
}

unsigned HxSrRndNoGLLocalRendition::settledEffects(const OverlayRef& ref) const
{
  return m_selection.recording ? 0u : static_cast<const OverlayRefGL2&>(ref).effects();
}

// Every reference settles the effects its viewport draws with in this frame; an overlay holds
// the buffers of those its visible viewports draw.
void HxSrRndNoGLLocalRendition::prepareOverlayEffects()
{
  const EffectAccessors accessors(*this);
  std::set<const ViewportRec*> antiAliasedApart;
  for (const auto& [id, overlay] : overlays()) {
    unsigned wanted = 0;
    std::vector<const ViewportRec*> antiAliased;
    for (const auto& [viewportId, ref] : overlay->viewportRefs) {
      if (!ref)
        continue;
      const bool visible = ref->viewport && (ref->viewport->viewportFlags() & ViewportRec::kVisible);
      auto& settled = static_cast<OverlayRefGL2&>(*ref);
      const std::array<unsigned, 3> arguments = effectsLogicArguments(*overlay, *ref);
      for (const EffectClientMthAccessor* accessor : accessors.all())
        accessor->set(settled,
                      visible && !m_selection.recording && accessor->logic(arguments[0], arguments[1], arguments[2]));
      wanted |= settled.effects();
      if (settled.effects() & HxSrRndNoGLOverlayEffectBuffers::kAntiAliasing)
        antiAliased.push_back(ref->viewport);
    }
    if (settleViewportAntiAliasing(*overlay, antiAliased.size()))
      antiAliasedApart.insert(antiAliased.begin(), antiAliased.end());
    switchOverlayEffects(*overlay, wanted);
    auto& record = static_cast<OverlayRecGL2&>(*overlay);
    if (record.buffer)
      keepBundles(record, wanted);
    if (auto& effects = record.effects) {
      effects->keepOnly(wanted);
      if (!effects->effects())
        effects.reset();
    }
  }
  for (const TPtr<ViewportRec>& viewport : viewports())
    if (!antiAliasedApart.count(viewport.get()))
      antiAliasingOf(*viewport).release(m_localContext.get());
}

// Under partial updates a viewport's filter reads past the invalid rectangles into what it drew
// before: two or more anti-aliased viewports of one overlay keep that apart, each in a texture of
// its own, where one texture would hold only the last one's drawing. A scene graph keeping the
// overlays' pictures draws without it.
bool HxSrRndNoGLLocalRendition::settleViewportAntiAliasing(OverlayRec& overlay, std::size_t antiAliasedViewports)
{
  const bool apart =
      antiAliasedViewports >= 2 && !(m_renditionFlags & kSceneGraphInUse) && (m_renderProcCaps & kPartialUpdate);
  // The textures the viewports filter in now hold nothing of the kept picture: it is drawn whole.
  HxSrRndNoGLOverlayBuffer* buffer = static_cast<OverlayRecGL2&>(overlay).buffer.get();
  if (buffer && apart != bool(overlay.overlayFlags & kOverlayPerViewportAntiAliasing))
    buffer->hasPicture = false;
  // The overlay's own texture serves none of them.
  if (buffer && apart)
    buffer->releaseAntiAliased();
  overlay.overlayFlags = apart ? std::uint16_t(overlay.overlayFlags | kOverlayPerViewportAntiAliasing)
                               : std::uint16_t(overlay.overlayFlags & ~kOverlayPerViewportAntiAliasing);
  return apart;
}

// The buffer keeps the bundles of the effects the overlay draws; those of transparency go after
// a whole drawing without blended draws.
void HxSrRndNoGLLocalRendition::keepBundles(OverlayRecGL2& overlay, unsigned effects)
{
  using Buffer = HxSrRndNoGLOverlayBuffer;
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  unsigned kept = 1u << Buffer::kColorBundle;
  if ((effects & Effects::kTransparency) && !overlay.drawnWithoutBlended)
    kept |= (1u << Buffer::kAccumulationBundle) | (1u << Buffer::kRevealageBundle);
  else
    overlay.transparencyHeld = false;
  if (effects & Effects::kAmbientOcclusion)
    kept |= 1u << Buffer::kNormalsBundle;
  else
    overlay.occlusionHeld = false;
  overlay.drawnWithoutBlended = false;
  overlay.buffer->releaseBundles(kept);
  if (!(effects & Effects::kAntiAliasing))
    overlay.buffer->releaseAntiAliased();
}

// The overlay's picture holds its effects: when they change, the overlay is drawn again whole
// and composed over the whole surface. An overlay with effects draws into its own buffer; the
// only overlay goes back to drawing straight onto the surface when its last effect goes.
void HxSrRndNoGLLocalRendition::switchOverlayEffects(OverlayRec& overlay, unsigned effects)
{
  const std::uint16_t bits = std::uint16_t(effects << kOverlayEffectsShift);
  std::uint16_t& flags = overlay.overlayFlags;
  if ((flags & kOverlayEffectsMask) == bits)
    return;
  flags |= OverlayRec::kSetChanged;
  if (HxSrRndNoGLOverlayBuffer* buffer = overlayBuffer(overlay.overlayId))
    buffer->hasPicture = false;
  const bool had = flags & OverlayRec::kOwnBuffer;
  const EffectAccessors accessors(*this);
  for (const EffectClientMthAccessor* accessor : accessors.all())
    if (accessor->get(overlay) != bool(effects & accessor->effect()))
      accessor->set(overlay, effects & accessor->effect());
  if (had && !effects) {
    flags &= ~OverlayRec::kOwnBuffer;
    if (overlays().size() == 1)
      flags |= OverlayRec::kSingle;
  } else if (!had && effects) {
    if (flags & OverlayRec::kSingle)
      flags |= OverlayRec::kRedrawSingle;
    flags = std::uint16_t((flags & ~OverlayRec::kSingle) | OverlayRec::kOwnBuffer);
  }
}

HxSrRndNoGLOverlayEffectBuffers& HxSrRndNoGLLocalRendition::overlayEffects(std::uint64_t overlayId)
{
  OverlayRecGL2* overlay = overlayGL2(overlayId);
  // Without its record (never while it is presented) the buffers last one frame.
  auto& slot = overlay ? overlay->effects : m_retiredOverlayEffects.emplace_back();
  if (!slot)
    slot = std::make_unique<HxSrRndNoGLOverlayEffectBuffers>();
  return *slot;
}

HxSrRndNoGLOffscreenTarget& HxSrRndNoGLLocalRendition::effectTarget(HxSrRndNoGLOverlayEffectBuffers& buffers,
                                                                    HxSrRndNoGLOverlayEffectBuffers::Role role,
                                                                    bool* made)
{
  return buffers.bind(*m_localContext, role, std::uint32_t(m_outputWidth), std::uint32_t(m_outputHeight), made);
}

unsigned HxSrRndNoGLLocalRendition::overlayEffectBuffers(std::uint64_t overlayId) const
{
  using Buffer = HxSrRndNoGLOverlayBuffer;
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  const OverlayRecGL2* overlay = overlayGL2(overlayId);
  if (!overlay)
    return 0;
  unsigned held = overlay->effects ? overlay->effects->effects() : 0;
  if (const Buffer* buffer = overlay->buffer.get()) {
    const unsigned bundles = buffer->heldBundles();
    if (bundles & ((1u << Buffer::kAccumulationBundle) | (1u << Buffer::kRevealageBundle)))
      held |= Effects::kTransparency;
    if (bundles & (1u << Buffer::kNormalsBundle))
      held |= Effects::kAmbientOcclusion;
    if (buffer->antiAliasedTexture())
      held |= Effects::kAntiAliasing;
  }
  return held;
}

bool HxSrRndNoGLLocalRendition::overlayHoldsEffectTarget(std::uint64_t overlayId,
                                                         HxSrRndNoGLOverlayEffectBuffers::Role role) const
{
  using Buffer = HxSrRndNoGLOverlayBuffer;
  const OverlayRecGL2* overlay = overlayGL2(overlayId);
  if (!overlay)
    return false;
  // An overlay drawn into its own buffer holds its transparency in the buffer's bundles.
  const Buffer* buffer = overlay->buffer.get();
  if (buffer && role == HxSrRndNoGLOverlayEffectBuffers::kAccumulation &&
      buffer->bundleTexture(Buffer::kAccumulationBundle))
    return true;
  if (buffer && role == HxSrRndNoGLOverlayEffectBuffers::kRevealage && buffer->bundleTexture(Buffer::kRevealageBundle))
    return true;
  return overlay->effects && overlay->effects->holds(role);
}

void HxSrRndNoGLLocalRendition::finalizeOverlayRec(std::uint64_t, OverlayRec* record)
{
  if (!record)
    return;
  // Its GL names go on the GL thread, at the next frame.
  auto& overlay = static_cast<OverlayRecGL2&>(*record);
  if (overlay.effects)
    m_retiredOverlayEffects.push_back(std::move(overlay.effects));
  if (overlay.buffer)
    m_retiredOverlayBuffers.push_back(std::move(overlay.buffer));
}

ViewportRec* HxSrRndNoGLLocalRendition::newViewportRec(std::uint64_t id, const HxSrVisViewportDef& def)
{
  return new ViewportRecGL2(contextHolders, id, def);
}

// The device may remove a viewport while another context is current: its texture waits for ours.
void HxSrRndNoGLLocalRendition::finalizeViewportRec(std::uint64_t, ViewportRec* record)
{
  if (!record)
    return;
  HxSrRndNoGLAntiAliasingTexture& texture = antiAliasingOf(*record);
  if (texture.name)
    m_pendingTextures.push_back(texture.name);
  texture.release(nullptr);
}

// Given up with the context while it is still current; a texture made in another context is a
// name that is no longer ours.
void HxSrRndNoGLLocalRendition::ViewportRecGL2::Holder::contextChanged(const GLFunctions* previous)
{
  m_record.antiAliasing.release(context() ? nullptr : previous);
}

void HxSrRndNoGLLocalRendition::releaseOverlayBuffers(const GLFunctions* gl, bool all)
{
  for (auto& buffer : m_retiredOverlayBuffers)
    buffer->release(gl);
  m_retiredOverlayBuffers.clear();
  for (auto& effects : m_retiredOverlayEffects)
    if (!gl)
      effects->abandon();
  m_retiredOverlayEffects.clear();
  if (!all)
    return;
  for (const auto& [id, record] : overlays())
    if (auto& effects = static_cast<OverlayRecGL2&>(*record).effects) {
      if (!gl)
        effects->abandon();
      effects.reset();
    }
  if (m_backgroundTarget && !gl)
    m_backgroundTarget->abandon();
  m_backgroundTarget.reset();
  m_backgroundKept = false;
  if (sectionPass.buffer && !gl)
    sectionPass.buffer->abandon();
  sectionPass.buffer.reset();
  sectionPass.flags &= std::uint16_t(~SectionRenderPass::kBufferConfigured);
  depthMerger.clear(gl);
  for (const auto& [id, record] : overlays())
    if (auto& buffer = static_cast<OverlayRecGL2&>(*record).buffer) {
      buffer->release(gl);
      buffer.reset();
    }
}

// Window rectangles (rows counted downward), drawn through a transform that turns them into the
// paint shader's pixels.
void HxSrRndNoGLLocalRendition::drawRects(HxSrRndNoGLPaintDefaultShader& paint, const HxArray<HxGsDCRect>& rects)
{
  std::vector<float> xy;
  xy.reserve(rects.size() * 12);
  for (const HxGsDCRect& r : rects) {
    const float x0 = float(r.m_min.x), x1 = float(r.m_max.x);
    const float y0 = float(r.m_max.y), y1 = float(r.m_min.y);
    xy.insert(xy.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
  }
  // The paint shader's rows count upward from the surface's foot.
  HxGeMatrix3d windowRows;
  windowRows(1, 1) = -1;
  windowRows(1, 3) = double(m_outputHeight);
  paint.pushXform(windowRows);
  paint.drawTriangles(xy);
  paint.popXform();
}

void HxSrRndNoGLLocalRendition::setPaintColor(std::uint32_t rgba)
{
  const std::uint8_t c[4] = {std::uint8_t(rgba), std::uint8_t(rgba >> 8), std::uint8_t(rgba >> 16),
                             std::uint8_t(rgba >> 24)};
  m_reader.setColor(c);
}

void HxSrRndNoGLLocalRendition::constructOverlayPresentationContext(OverlayPresentationContext& context,
                                                                    OverlayRec* overlay,
                                                                    const HxArray<HxGsDCRect>* rects,
                                                                    std::uint32_t value) const
{
  HxSrRndBaseLocalRendition::constructOverlayPresentationContext(context, overlay, rects,
                                                                 value | OverlayPresentationContextGL2::kClearOverlay);
}

void HxSrRndNoGLLocalRendition::presentOverlayGL2(OverlayRec* overlay)
{
  if (!overlay || !m_localContext)
    return;
  auto& slot = static_cast<OverlayRecGL2&>(*overlay).buffer;
  if (!slot)
    slot = std::make_unique<HxSrRndNoGLOverlayBuffer>();
  HxSrRndNoGLOverlayBuffer& buffer = *slot;
  if (!buffer.configure(*m_localContext, std::uint32_t(m_outputWidth), std::uint32_t(m_outputHeight),
                        mergesDepth(*overlay))) {
    // The overlay is drawn straight onto the surface when it is composed.
    if (m_processingDevice)
      m_processingDevice->emitError("The overlay's frame buffer is incomplete: the overlay is drawn onto the surface.");
    return;
  }
  // An overlay that was drawn straight onto the surface left nothing in its buffer.
  const bool whole = !redrawsInvalidOnly() ||
                     (overlay->overlayFlags & (OverlayRec::kInvalid | OverlayRec::kRedrawSingle)) || !buffer.hasPicture;
  overlay->overlayFlags &= ~OverlayRec::kRedrawSingle;
  if (!whole && overlay->invalidRects.isEmpty())
    return;

  buffer.attach();
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  states.stencil.invalidateContents();
  states.push();
  // The overlay's viewports leave their transparency and occlusion in its buffer's bundles.
  auto& record = static_cast<OverlayRecGL2&>(*overlay);
  const OverlayComposition outer = m_composition;
  HxSrRndNoGLOverlayBuffer* const outerOitBuffer = blendingPass.currentOitBuffer;
  m_composition = OverlayComposition{&record, &buffer, whole ? nullptr : &overlay->invalidRects, {}};
  constexpr std::uint16_t kOit = HxSrRndNoGLOverlayEffectBuffers::kTransparency << kOverlayEffectsShift;
  blendingPass.currentOitBuffer = blendingPass.oit() && (overlay->overlayFlags & kOit) ? &buffer : nullptr;
  if (whole)
    record.drawnWithoutBlended = true;
  struct Leave
  {
    HxSrRndNoGLLocalRendition& r;
    HxSrRndNoGLOverlayBuffer& buffer;
    const OverlayComposition& outer;
    HxSrRndNoGLOverlayBuffer* outerOitBuffer;
    ~Leave()
    {
      r.m_composition = outer;
      r.blendingPass.currentOitBuffer = outerOitBuffer;
      r.m_reader.glStates().pop(false);
      buffer.detach();
      // The surface's stencil is not the one the overlay left.
      r.m_reader.glStates().stencil.invalidateContents();
    }
  } leave{*this, buffer, outer, outerOitBuffer};
  if (!(states.blending.flags() & HxSrRndNoGLBlendingState::kLocked))
    states.blending.setFactors(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The viewports are presented with the overlay's context: drawn whole, they see no rectangles.
  OverlayPresentationContextGL2 context;
  constructOverlayPresentationContext(context, overlay, whole ? nullptr : &overlay->invalidRects, 0);
  clearOverlay(context);
  // The rectangles are filled once, before the first viewport; each viewport limits its own
  // drawing to them.
  if (prepareFrameBuffer(nullptr, context, true, false))
    context.value &= ~OverlayPresentationContextGL2::kClearOverlay;
  presentViewports(context);
  buffer.hasPicture = true;
}

void HxSrRndNoGLLocalRendition::clearOverlay(OverlayPresentationContextGL2& context)
{
  if (!(context.value & OverlayPresentationContextGL2::kClearBuffers))
    return;
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  HxSrRndNoGLMultiBufOperation::clear(context.hasRects() ? nullptr : &states.color, &states.depth, nullptr, 0, 1.0f, 0);
  states.stencil.invalidateContents();
  // The effect buffers of an overlay drawn whole; a partial update fills its rectangles in
  // them when it prepares the frame buffer.
  if (!context.hasRects() && context.overlay && m_composition.overlay == context.overlay) {
    clearEffectBuffers(*m_composition.overlay, nullptr);
  }
}

namespace {

// The viewport's clip region limits its drawing when its clip flag is set.
const HxSrVisViewportClipDef* drawingClip(const ViewportRec* viewport)
{
  return viewport && viewport->clip.clips() ? &viewport->clip : nullptr;
}

// The triangles of the clip region's strips, as the viewport picks read them.
std::vector<float> clipTriangles(const HxSrVisViewportClipDef& clip)
{
  std::vector<float> triangles;
  clip.clipRegion.findStripTriangle([&triangles](const float* t) {
    triangles.insert(triangles.end(), t, t + 6);
    return false;
  });
  return triangles;
}

} // namespace

bool HxSrRndNoGLLocalRendition::prepareFrameBuffer(const ViewportRec* viewport, OverlayPresentationContextGL2& context,
                                                   bool effectBuffers, bool clearDepth)
{
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  auto clearDepthBuffer = [&] {
    if (clearDepth)
      HxSrRndNoGLMultiBufOperation::clear(nullptr, &states.depth, nullptr, 0, 1.0f, 0);
  };
  const HxSrVisViewportClipDef* clip = drawingClip(viewport);
  const bool rects = context.hasRects();
  if (!rects && !clip) {
    states.stencil.disable(false);
    clearDepthBuffer();
    return false;
  }
  const bool fill = rects && (context.value & OverlayPresentationContextGL2::kClearBuffers);
  if (fill && effectBuffers && context.overlay && m_composition.overlay == context.overlay)
    clearEffectBuffers(*m_composition.overlay, context.rects);
  setViewport(0, 0, m_outputWidth, m_outputHeight);
  HxSrRndNoGLPaintDefaultShader paint(m_reader, m_outputWidth, m_outputHeight, 0xFFFFFFFF, true);
  states.depth.disable(false);
  // Each buffer gets its clear colour inside the rectangles: the surface its background, an
  // overlay's buffer transparent black.
  if (fill) {
    const bool blending = states.blending.on();
    states.blending.disable();
    setPaintColor(effectBuffers ? 0 : (getBackgroundColor() | 0xFF000000u));
    drawRects(paint, *context.rects);
    if (blending)
      states.blending.enable();
  }
  limitDrawing(paint, rects ? context.rects : nullptr, clip);
  states.depth.setFunction(HxSrRndNoGLBufDefs::kLequal);
  clearDepthBuffer();
  return true;
}

// Only the stencil is written, from a cleared stencil: bit 0 inside the rectangles, bit 1
// inside the clip region (flipped by every triangle of its strips that covers a point).
// Drawing then passes where every bit in use is set, the intersection of both; the depth
// buffer is left as it was.
void HxSrRndNoGLLocalRendition::limitDrawing(HxSrRndNoGLPaintDefaultShader& paint, const HxArray<HxGsDCRect>* rects,
                                             const HxSrVisViewportClipDef* clip)
{
  using Defs = HxSrRndNoGLBufDefs;
  HxSrRndNoGLStencilBufState& stencil = m_reader.glStates().stencil;
  m_reader.glStates().color.setColorMask(0);
  stencil.disable(false);
  stencil.invalidateContents();
  stencil.set(Defs::kAlways, 1, 1, 1, Defs::kKeep, Defs::kKeep, Defs::kReplace);
  stencil.enable(0);
  if (rects)
    drawRects(paint, *rects);
  if (clip) {
    stencil.set(Defs::kAlways, 0, 0, 2, Defs::kKeep, Defs::kKeep, Defs::kInvert);
    paint.drawTriangles(clipTriangles(*clip));
  }
  m_reader.glStates().color.setColorMask(0x0F);
  const std::uint8_t used = std::uint8_t((rects ? 1 : 0) | (clip ? 2 : 0));
  stencil.set(Defs::kEqual, used, used, 3, Defs::kKeep, Defs::kKeep, Defs::kKeep);
}

void HxSrRndNoGLLocalRendition::blitOverlays(const SurfaceInvalidateData& data)
{
  OverlayPresentationContextGL2 context;
  HxSrRndBaseLocalRendition::blitOverlays(context, data);
}

void HxSrRndNoGLLocalRendition::blitOverlayGL2(OverlayPresentationContextGL2& context, const SurfaceInvalidateData&)
{
  OverlayRec* overlay = context.overlay;
  if (!overlay)
    return;
  const bool single = m_renditionFlags & kSingleOverlayMutation;
  const bool direct = (overlay->overlayFlags & (OverlayRec::kSingle | OverlayRec::kOwnBuffer)) == OverlayRec::kSingle;
  overlay->overlayFlags &= ~OverlayRec::kSetChanged;
  HxSrRndNoGLOverlayBuffer* buffer = overlayBuffer(overlay->overlayId);
  if ((single && direct) || !buffer || !buffer->complete() || !buffer->hasPicture) {
    // Straight onto the surface, over what the overlays before it left, or among the depths
    // they merged; inside the surface's invalid rectangles, which take the background first
    // when no overlay was composed into them yet.
    if (!mergesDepth(*overlay))
      HxSrRndNoGLMultiBufOperation::clear(nullptr, &m_reader.glStates().depth, nullptr, 0, 1.0f, 0);
    if ((context.value & OverlayPresentationContextGL2::kClearOverlay) &&
        prepareFrameBuffer(nullptr, context, false, false)) {
      context.value &= ~OverlayPresentationContextGL2::kClearOverlay;
      m_reader.glStates().stencil.disable(false);
    }
    OverlayPresentationContextGL2 direct;
    constructOverlayPresentationContext(direct, overlay, context.rects, 0);
    direct.value &= ~OverlayPresentationContextGL2::kClearOverlay;
    presentViewports(direct);
    return;
  }
  blitOverlayTexture(context, buffer->colorTexture());
}

void HxSrRndNoGLLocalRendition::blitOverlayTexture(OverlayPresentationContextGL2& context, std::uint32_t texture)
{
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  HxSrRndNoGLBlendingState& blending = states.blending;
  blending.push();
  bool stencil = false;
  int unit = -1;
  std::vector<int> effectUnits;
  struct Leave
  {
    HxSrRndNoGLLocalRendition& r;
    const bool& stencil;
    const int& unit;
    const std::vector<int>& effectUnits;
    ~Leave()
    {
      HxSrRndNoGLMultiBufOperation& states = r.m_reader.glStates();
      if (!(states.blending.flags() & HxSrRndNoGLBlendingState::kLocked))
        states.blending.disable();
      if (stencil)
        states.stencil.disable(false);
      if (unit >= 0)
        r.m_reader.samplers().deactivateTextureUnit(unit);
      for (int effectUnit : effectUnits)
        if (effectUnit >= 0)
          r.m_reader.samplers().deactivateTextureUnit(effectUnit);
      states.blending.pop();
    }
  } leave{*this, stencil, unit, effectUnits};
  if ((context.value & OverlayPresentationContextGL2::kClearOverlay) &&
      prepareFrameBuffer(nullptr, context, false, false)) {
    context.value &= ~OverlayPresentationContextGL2::kClearOverlay;
    stencil = true;
  }
  const std::uint64_t resolve = resolveOverlayEffects(context, effectUnits);
  // The buffer holds colours multiplied by their alpha.
  if (!(blending.flags() & HxSrRndNoGLBlendingState::kLocked)) {
    blending.setFactors(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    blending.enable();
  }
  states.depth.push();
  {
    // Surface pixels, rows counted upward.
    std::vector<HxGsDCRect> areas;
    if (!context.hasRects())
      areas.push_back(HxGsDCRect{{0, 0}, {m_outputWidth, m_outputHeight}});
    else
      for (const HxGsDCRect& r : *context.rects)
        areas.push_back(HxGsDCRect{{r.m_min.x, m_outputHeight - r.m_max.y}, {r.m_max.x, m_outputHeight - r.m_min.y}});
    HxSrRndNoGLOverlayBuffer* buffer = context.overlay ? context.overlayGL2()->buffer.get() : nullptr;
    // Effects resolved into the overlay's own buffer leave its depth where it is.
    if (buffer && !buffer->attached() && context.overlay && mergesDepth(*context.overlay) && buffer->depthTexture()) {
      unit = m_reader.samplers().activateTextureUnitForDraw(texture, 1, GL_TEXTURE_2D);
      if (unit >= 0) {
        HxSrRndNoGLPaintDefaultShader paint(m_reader, m_outputWidth, m_outputHeight, 0xFFFFFFFF, true);
        mergeOverlayDepth(paint, unit, buffer->depthTexture(), areas, resolve);
      }
    } else {
      states.depth.disable(false);
      for (const HxGsDCRect& r : areas) {
        const float area[4] = {float(r.m_min.x), float(r.m_min.y), float(r.m_max.x), float(r.m_max.y)};
        HxSrRndNoGLPaintDefaultShader::cloneFbo(m_reader, texture, m_outputWidth, m_outputHeight, area, resolve);
      }
    }
  }
  states.depth.pop(false);
}

// The overlay's transparency and occlusion, bound for the composition; the options that resolve
// them. Transparency is resolved only where the overlay's viewports drew some.
std::uint64_t HxSrRndNoGLLocalRendition::resolveOverlayEffects(const OverlayPresentationContextGL2& context,
                                                               std::vector<int>& units)
{
  using G = HxSrGL2ScGeneratedShaders;
  using Buffer = HxSrRndNoGLOverlayBuffer;
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  const OverlayRecGL2* overlay = context.overlayGL2();
  if (!overlay || !overlay->buffer)
    return 0;
  HxSrRndNoGLSamplersManager& samplers = m_reader.samplers();
  const Buffer& buffer = *overlay->buffer;
  const std::uint16_t flags = overlay->overlayFlags;
  std::uint64_t options = 0;
  if (overlay->transparencyHeld && (flags & (Effects::kTransparency << kOverlayEffectsShift)) &&
      buffer.bundleTexture(Buffer::kAccumulationBundle) && buffer.bundleTexture(Buffer::kRevealageBundle)) {
    const int accumulation =
        samplers.activateTextureUnitForDraw(buffer.bundleTexture(Buffer::kAccumulationBundle), 1, GL_TEXTURE_2D);
    const int revealage =
        samplers.activateTextureUnitForDraw(buffer.bundleTexture(Buffer::kRevealageBundle), 1, GL_TEXTURE_2D);
    units.insert(units.end(), {accumulation, revealage});
    if (accumulation >= 0 && revealage >= 0) {
      m_reader.uniforms()->setOITPostprocessSamplers(accumulation, revealage);
      options |= (std::uint64_t(1) << G::oitPostprocess) | (std::uint64_t(1) << G::oitMultipass);
    }
  }
  if (overlay->occlusionHeld && (flags & (Effects::kAmbientOcclusion << kOverlayEffectsShift)) && overlay->effects &&
      overlay->effects->holds(Effects::kOcclusion)) {
    const int occlusion =
        samplers.activateTextureUnitForDraw(overlay->effects->texture(Effects::kOcclusion), 1, GL_TEXTURE_2D);
    units.push_back(occlusion);
    if (occlusion >= 0) {
      m_reader.uniforms()->setSSAOSamplers(occlusion, occlusion);
      options |= std::uint64_t(1) << G::ssaoPostprocess;
    }
  }
  return options ? options | desktopOption() : 0;
}

bool HxSrRndNoGLLocalRendition::mergesDepth(const OverlayRec& overlay) const
{
  return m_properties.depthBufferMergeMode != 0 && (overlay.def.flags & kOverlayMergesDepth);
}

// Every pixel of the overlay is a point at the depth the overlay drew there, so that the
// surface's depth test keeps what is nearer: the overlay shows in front of what was composed
// before where it is nearer and behind it elsewhere, and leaves its depth for the overlays after it.
void HxSrRndNoGLLocalRendition::mergeOverlayDepth(HxSrRndNoGLPaintDefaultShader& paint, int colorUnit,
                                                  std::uint32_t depthTexture, const std::vector<HxGsDCRect>& areas,
                                                  std::uint64_t options)
{
  using G = HxSrGL2ScGeneratedShaders;
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  HxSrRndNoGLSamplersManager& samplers = m_reader.samplers();
  depthMerger.setup(*m_localContext, std::uint32_t(m_outputWidth), std::uint32_t(m_outputHeight));
  states.depth.setFunction(HxSrRndNoGLBufDefs::kLequal);
  states.depth.setWriteMask(true);
  // The surface's depth holds what was merged before, whatever drew in between.
  states.depth.setFlags(states.depth.flags() & ~HxSrRndNoGLDepthBufState::kInvalid);
  states.depth.enable(1.0f);
  // Mode bit 1 shows the depth in place of the colour.
  int shownUnit = colorUnit;
  if (m_properties.depthBufferMergeMode & 2)
    shownUnit = samplers.activateTextureUnitForDraw(depthTexture, 1, GL_TEXTURE_2D);
  const int depthUnit = samplers.activateTextureUnitForDraw(depthTexture, 1, GL_TEXTURE_2D);
  if (depthUnit >= 0 && shownUnit >= 0) {
    m_reader.uniforms()->setInts(G::u_DepthTextureUnit, &depthUnit, 1);
    const std::uint64_t merge = (std::uint64_t(1) << G::depthMerge) | options;
    for (const HxGsDCRect& area : areas) {
      const HxSrRndNoGLOverlayDepthMerger::Cover cover = depthMerger.cover(area);
      if (cover.runs.empty())
        continue;
      // Blocks reaching past the rectangle are cut to it.
      if (cover.overhangs) {
        states.scissor.push();
        states.scissor.set(area);
        states.scissor.enable();
      }
      paint.drawTexturedPoints(shownUnit, depthMerger.points(), depthMerger.pointsBuffer(), cover.runs, merge);
      if (cover.overhangs)
        states.scissor.pop();
    }
  }
  if (depthUnit >= 0)
    samplers.deactivateTextureUnit(depthUnit);
  if (shownUnit >= 0 && shownUnit != colorUnit)
    samplers.deactivateTextureUnit(shownUnit);
}
