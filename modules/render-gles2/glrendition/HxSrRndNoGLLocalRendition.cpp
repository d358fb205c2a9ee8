#include "HxSrRndNoGLLocalRendition.h"

#include "HxSrGL2NormalsAccumulationMode.h"
#include "HxSrRndNoGLOffscreenTarget.h"
#include "HxSrRndNoGLPaintDefaultShader.h"
#include "gl/GLES2Loader.h"
#include "srvis/HxSrRndLocalContext.h"
#include "srvis/HxSrRndNoGLExtensionsRegistry.h"
#include "base/HxSrRndHighlightingStyle.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "state/HxSrRndRenderSettings.h"
#include "state/HxSrRndVisualStyleManager.h"
#include "persistence/HxSrVisRenderDataInvoke.h"
#include "srvis/HxSrVisPlotStyles.h"
#include "textures/HxSrVisBmNormalMap.h"
#include "textures/HxSrVisTexture.h"
#include "textures/HxSrVisTextureManager.h"
#include "geometry/HxSrVisCamera.h"
#include "kit/HxProcessHeap.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

HxSrRndNoGLLocalRendition::HxSrRndNoGLLocalRendition()
{
  // The reader is built without a callback; the rendition then installs itself.
  m_reader.setCallback(this);
  metafileReader = this;
  renderConfig = m_reader.renderConfig();
  readerState = &m_state;
  // Passes and highlighting push their settings on the stack the reader draws under.
  renderStateManager = &m_reader;
  // Partial updates, composite metafiles, visual styles and overlays, besides what the base
  // rendition can do.
  renditionCaps |= 0x6F;
  // The rendition's streams are read off the GL thread (the scene graph's workers): their
  // arrays read the mapped buffer instead of a copy of their own.
  m_reader.setMappedArrays([this](const HxSrVisFlatMetafileContainer& container) {
    const auto* stream = dynamic_cast<const HxSrVisMetafileContainer*>(&container);
    return stream && m_metafiles.byContainer(stream);
  });
  m_reader.setRetiredCopiesFreeable([this] { return !sceneGraphTasksReading(); });
}

HxSrRndNoGLLocalRendition::~HxSrRndNoGLLocalRendition()
{
  // The scene graphs go first, while their unions' arrays are still mapped: the members read
  // their geometry back from them, and the unions' own bytes are not copied out of the
  // mapping only to be freed with them.
  releaseSceneGraphs();
  // Mapped arrays take their bytes back while the context that maps them lives. A context that
  // cannot be given up cleanly (memory ran out) is left to go with the rendition: nothing
  // leaves a destructor.
  if (m_reader.mappedAny()) {
    try {
      destroyContext();
    } catch (...) {}
  }
  m_reader.setCallback(nullptr);
  // Names still held belong to a context this rendition no longer reaches.
  for (const auto& [id, overlay] : overlays())
    if (auto& effects = static_cast<OverlayRecGL2&>(*overlay).effects)
      effects->abandon();
  for (auto& effects : m_retiredOverlayEffects)
    effects->abandon();
  if (m_backgroundTarget)
    m_backgroundTarget->abandon();
  if (sectionPass.buffer)
    sectionPass.buffer->abandon();
}

// Context and device update --------------------------------------------------------------

void HxSrRndNoGLLocalRendition::LocalContextChanged(HxSrRndLocalContext* context)
{
  if (!context) {
    clearContextResources();
    return;
  }
  contextHolders.SetContext(context);
  m_reader.setup(shadersRuntime, context);
}

void HxSrRndNoGLLocalRendition::clearContextResources()
{
  // The context is still there while it is being given up: its names go with it, and
  // programs and shaders are made again in the next one.
  const GLFunctions* gl = m_localContext && m_localContext->isContextCreated() ? m_localContext.get() : nullptr;
  if (gl)
    m_localContext->makeCurrentContext();
  takeBackMappedArrays(gl);
  forgetMadeStreamsBuffers();
  shadersRuntime.setRenderClient(nullptr);
  resetSelection();
  GPUSelection::clearSelectionArray(m_pendingBuffers, m_selection.arrays);
  // The arenas go with the context; names given back later are deleted once each.
  m_reader.bufferArenas().clear();
  if (gl) {
    shadersRuntime.clear();
    m_reader.releaseStreamingBuffers();
  }
  m_pendingBuffers.release(gl);
  predefinedTextures.clearPredefinedTextures(gl);
  destroyFrameBuffers(gl);
  clearTextures(gl);
  clearDetachedTextures(gl);
  m_extensionsReady = false;
}

void HxSrRndNoGLLocalRendition::destroyFrameBuffers(const GLFunctions* gl)
{
  releaseOverlayBuffers(gl, true);
  m_shadows.release(gl);
  // The records' names go while the context is current; without it they are forgotten when
  // the next one comes.
  if (gl)
    contextHolders.SetContext(nullptr);
}

void HxSrRndNoGLLocalRendition::clearTextures(const GLFunctions* gl)
{
  // The definitions stay: a texture is uploaded again in the next context that samples it.
  for (const auto& [id, record] : m_textures)
    finalizeTexture(static_cast<TextureRecGL2&>(*record), gl);
}

HxSrRndNoGLLocalRendition::TextureRecGL2::TextureRecGL2(const HxSrVisTextureDef& d) : TextureRec(d)
{}

TextureRec* HxSrRndNoGLLocalRendition::newTextureRec(std::uint64_t, const HxSrVisTextureDef& def)
{
  auto record = std::make_unique<TextureRecGL2>(def);
  onTextureAddedGL2(*record, def);
  return record.release();
}

// The record keeps the pixels only through its resolver: the texture alone is kept by a
// simple preserver; a texture with the device's resolver is handed out once, the device's
// resolver answering afterwards; the device's resolver alone answers by itself.
void HxSrRndNoGLLocalRendition::onTextureAddedGL2(TextureRecGL2& record, const HxSrVisTextureDef& def)
{
  const auto* texture = dynamic_cast<const HxSrVisTexture*>(def.texture.get());
  auto* deviceResolver = dynamic_cast<HxSrVisTextureResolver*>(def.resolver.get());
  if (!deviceResolver)
    record.resolver = HxSrVisTextureResolver::createSimplePreserver(texture);
  else if (texture)
    record.resolver = HxSrVisTextureResolver::createOnceTexturePreserver(texture, deviceResolver);
  else
    record.resolver = HxSmartPtr<HxSrVisTextureResolver>(deviceResolver);
  record.def.texture = nullptr;
  for (TextureBinding& slot : record.slots)
    slot = TextureBinding();
}

void HxSrRndNoGLLocalRendition::finalizeTexture(TextureRecGL2& record, const GLFunctions* gl)
{
  for (TextureBinding& slot : record.slots) {
    if (gl && slot.name) {
      const std::uint32_t names[2] = {slot.name, slot.paletteName};
      gl->noglDeleteTextures(slot.paletteName ? 2 : 1, names);
    }
    slot = TextureBinding();
  }
}

void HxSrRndNoGLLocalRendition::clearDetachedTextures(const GLFunctions* gl)
{
  if (gl && !m_pendingTextures.empty())
    gl->noglDeleteTextures(int(m_pendingTextures.size()), m_pendingTextures.data());
  m_pendingTextures.clear();
}

void HxSrRndNoGLLocalRendition::destroyContext()
{
  if (m_localContext && m_localContext->isContextCreated()) {
    m_localContext->makeCurrentContext();
    holdReleasedArrays();
  }
  HxSrRndBaseLocalRendition::destroyContext();
  m_pendingBuffers.release(nullptr);
}

void HxSrRndNoGLLocalRendition::beginDeviceProcessing(HxSrVisRenderClient* client)
{
  HxSrRndBaseLocalRendition::beginDeviceProcessing(client);
  m_deviceThread = std::this_thread::get_id();
  collectReleasedLineweightCaches();
  if (!client)
    return;
  const bool staticBefore = m_properties.vboLevel & 2;
  m_properties.read(*client);
  m_hasSelectionLevel = client->readProperty(L"GPUSelectionLevel", m_requestedSelectionLevel);
  static_cast<HxSrRndNoGLBlendingMode&>(blendingPass) = HxSrRndNoGLBlendingMode();
  const bool staticNow = m_properties.vboLevel & 2;
  // The scene graph reads its streams' arrays on threads of its own, where no buffer is read.
  const bool releaseUploaded = staticNow && !(m_renditionFlags & kSceneGraphInUse);
  if (!releaseUploaded)
    holdReleasedArrays();
  m_reader.setReleaseUploadedArrays(releaseUploaded);
  m_reader.setStaticBuffers(staticNow, m_properties.staticVboLimit);
  m_reader.setStreaming(m_properties.vboLevel & 1);
  m_reader.setCombinedShaders(m_properties.combinedShadersStrategy);
  if (m_properties.lineweightCacheGiven)
    m_reader.setLineweightCache((m_properties.lineweightOptimization >> 2) & 3, m_properties.lineweightCacheLimit);
  m_reader.setLineweightDepthOffset(m_properties.lineweightDepthOffset);
  // Bits 0 and 1 allow round thick lines on the GPU (point-sprite sizes and wide-line widths).
  const std::uint32_t allowed = (m_properties.lineweightOptimization & 3u) << 1;
  m_lwd.m_lwdFlags =
      (m_lwd.m_lwdFlags & ~(HxSrRndNoGLLwdState::kOptimization1 | HxSrRndNoGLLwdState::kOptimization2)) | allowed;
  m_reader.setHardwareModifiersAllowed(m_properties.useColorModifiersShader);
  if (staticBefore && !staticNow)
    unbindStaticBuffers();
  shadersRuntime.setRenderClient(client);
  if (m_localContext && m_localContext->isContextCreated()) {
    if (!m_extensionsReady) {
      m_extensionsReady = GLES2_Extensions_Initialize(client, true);
      m_reader.samplers().setup(false, client);
      readPointAndLineLimits();
      readTextureFeatures();
      readClientInfo();
      settleTextureWraps();
    }
    releaseGivenUpBuffers();
    clearDetachedTextures(m_localContext.get());
    m_reader.setGeometryShaderUsage(m_properties.geometryShaderUsage, hasGeometryShaders(*m_localContext),
                                    m_localContext->isExtensionBasedEmulation());
    prepareBlendingMode(*client);
  }
}

void HxSrRndNoGLLocalRendition::endDeviceProcessing(HxSrVisRenderClient* client)
{
  // What the streams gave up during the frame (the members of the unions made meanwhile) goes
  // once its picture is out, not in the next frame.
  if (m_localContext && m_localContext->isContextCreated())
    releaseGivenUpBuffers();
  HxSrRndBaseLocalRendition::endDeviceProcessing(client);
}

void HxSrRndNoGLLocalRendition::releaseGivenUpBuffers()
{
  // Deleted on this thread; a mapped one once no worker can still be reading an array from it:
  // while balancing runs from frame to frame, the streams its unions replaced go as the tasks
  // that could read them end, not all at once when the last task ends.
  const bool workersIdle = sceneGraphWorkersIdle();
  if (!sceneGraphTasksReading())
    m_reader.freeRetiredCopies();
  if (workersIdle || !m_reader.mappedAny())
    m_pendingBuffers.release(m_localContext.get());
  else
    m_pendingBuffers.releaseBefore(m_localContext.get(), sceneGraph().tasksQueue().oldestRunningTicket());
}

// Every stream gives its buffer objects back, for deletion at the next update; a stream the
// device has locked keeps them.
void HxSrRndNoGLLocalRendition::unbindStaticBuffers()
{
  m_metafiles.forEach([this](const HxSrRndContainerRegistry::Entry& entry) {
    if (entry.lendCount.load() == 0)
      finalizeStream(entry.container);
  });
}

unsigned HxSrRndNoGLLocalRendition::prepareBlendingMode(HxSrVisRenderClient& client)
{
  // Both order-independent modes are drawn in separate passes.
  HxSrRndNoGLExtensionsRegistry* registry = m_localContext->extensionsRegistry();
  static_cast<HxSrRndNoGLBlendingMode&>(blendingPass) =
      HxSrRndNoGLBlendingMode::settle(client.blendingMode(), HxSrRndNoGLBlendingMode::caps(registry));
  return blendingPass.capability;
}

// The geometry-shader extension, or desktop GL 3.2 and later, where geometry shaders are core.
bool HxSrRndNoGLLocalRendition::hasGeometryShaders(HxSrRndLocalContext& gl)
{
  HxSrRndNoGLExtensionsRegistry* registry = gl.extensionsRegistry();
  if (registry && registry->isExtensionSupported(HxSrRndNoGLExtensionsRegistry::GeometryShader))
    return true;
  const auto* version = reinterpret_cast<const char*>(gl.noglGetString(GL_VERSION));
  int major = 0, minor = 0;
  return gl.isExtensionBasedEmulation() && version && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
         (major > 3 || (major == 3 && minor >= 2));
}

void HxSrRndNoGLLocalRendition::setViewport(int x, int y, int width, int height)
{
  HxSrRndNoGLViewportState& viewport = m_reader.glStates().viewport;
  if (!viewport.locked())
    viewport.setRect(HxGsDCRect{{x, y}, {std::int64_t(x) + width, std::int64_t(y) + height}});
}

void HxSrRndNoGLLocalRendition::render()
{
  if (!m_localContext || !m_localContext->isContextCreated() || !m_extensionsReady)
    return;
  releaseOverlayBuffers(m_localContext.get(), false);
  // Never draw into whatever target happens to be bound when ours is unusable.
  const GLenum status = m_localContext->noglCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    ++m_skippedFrames;
    if (m_processingDevice)
      m_processingDevice->emitError("The frame buffer is incomplete: the frame is skipped.");
    return;
  }
  // The host may have had the context since the last frame: every state is sent afresh.
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  states.viewport.setOutputSize(m_outputWidth, m_outputHeight);
  HxSrRndNoGLMultiBufOperation::configure(&states.blending, &states.polygonOffset, &states.culling, &states.scissor);
  states.touch();
  setViewport(0, 0, m_outputWidth, m_outputHeight);
  initShadersRuntime();
  prepareOverlayEffects();
  presentClientFrame();
  // The programs this frame needed are linked: the compiler's state is not kept for the next
  // one, which seldom builds any.
  shadersRuntime.releaseCompiler();
}

void HxSrRndNoGLLocalRendition::clearEffectTarget()
{
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  HxSrRndNoGLMultiBufOperation::clear(&states.color, &states.depth, nullptr, 0, 1.0f, 0);
}

void HxSrRndNoGLLocalRendition::composeEffect(HxSrRndNoGLPaintDefaultShader& paint, int unit, const float area[4],
                                              std::uint64_t options)
{
  composeBlended([&] { paint.drawTexture(unit, area, options); });
}

void HxSrRndNoGLLocalRendition::composeBlended(const std::function<void()>& draw)
{
  HxSrRndNoGLBlendingState& blending = m_reader.glStates().blending;
  blending.push();
  if (!(blending.flags() & HxSrRndNoGLBlendingState::kLocked)) {
    blending.setFactors(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    blending.enable();
  }
  struct Pop
  {
    HxSrRndNoGLBlendingState& blending;
    ~Pop() { blending.pop(); }
  } pop{blending};
  draw();
}

void HxSrRndNoGLLocalRendition::querySnapshot(std::uint8_t* destination, std::int64_t x, std::int64_t y,
                                              std::int64_t width, std::int64_t height)
{
  if (!destination || width <= 0 || height <= 0 || !m_localContext || !m_localContext->isContextCreated())
    return;
  m_localContext->makeCurrentContext();
  m_localContext->noglPixelStorei(GL_PACK_ALIGNMENT, 4);
  m_localContext->noglReadPixels(int(x), int(y), int(width), int(height), GL_RGB, GL_UNSIGNED_BYTE, destination);
}

// The depth buffer, and the colour buffer to the background when the whole surface is drawn
// (invalid rectangles get theirs as the overlays are composed).
void HxSrRndNoGLLocalRendition::clear(const SurfaceInvalidateData& data)
{
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  HxSrRndNoGLMultiBufOperation::clear(data.wholeSurface ? &states.color : nullptr, &states.depth, nullptr,
                                      getBackgroundColor() | 0xFF000000u, 1.0f, 0);
}

// Viewports ----------------------------------------------------------------------------------

HxSrRndNoGLMetafileReader::PersistentState HxSrRndNoGLLocalRendition::persistentState(const OverlayRef& ref,
                                                                                      const HxGsDCRect& rect) const
{
  HxSrRndNoGLMetafileReader::PersistentState state;
  const ViewportRec& viewport = *ref.viewport;
  const HxSrVisViewParamsDef& vp = viewParamsOf(ref);
  state.set_vp(vp);
  state.viewportSize[0] = float(rect.m_max.x - rect.m_min.x);
  state.viewportSize[1] = float(rect.m_min.y - rect.m_max.y);
  state.windowSize[0] = float(m_outputWidth);
  state.windowSize[1] = float(m_outputHeight);
  state.renderMode = std::uint32_t(viewport.shading.mode) < 7 ? unsigned(viewport.shading.mode) : 0;
  if (viewport.renderSettings) {
    const HxSrRndRenderSettings& settings = *viewport.renderSettings;
    state.renderSettings = viewport.renderSettings;
    state.settingsOptions = settings.optionWord();
    state.facesOpacity = settings.floatValue(HxSrRndRenderSettings::kFacesOpacity);
    state.edgesOpacity = settings.floatValue(HxSrRndRenderSettings::kOpacityAmount);
  }
  if ((viewport.fog.flags & 1) && drawsFog(viewport)) {
    const HxSrVisFogDef& fog = viewport.fog;
    state.fog = true;
    state.fogColor = std::uint32_t(fog.color[0]) | std::uint32_t(fog.color[1]) << 8 |
                     std::uint32_t(fog.color[2]) << 16 | std::uint32_t(fog.color[3]) << 24;
    state.fogValues[0] = float(fog.nearDistance);
    state.fogValues[1] = float(fog.farDistance);
    state.fogValues[2] = float(fog.nearFactor);
    state.fogValues[3] = float(fog.farFactor);
  }
  return state;
}

void HxSrRndNoGLLocalRendition::presentViewportGL2(OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                   const HxGsDCRect& rect)
{
  const ViewportRec& viewport = *ref->viewport;
  {
    // Inside the invalid rectangles and the viewport's clip; the border, which runs along the
    // clip or outside it, inside the rectangles only.
    struct Limit
    {
      HxSrRndNoGLLocalRendition& r;
      const OverlayPresentationContextGL2& context;
      bool limited;
      ~Limit()
      {
        HxSrRndNoGLStencilBufState& stencil = r.m_reader.glStates().stencil;
        if (!limited)
          return;
        if (context.hasRects())
          stencil.set(HxSrRndNoGLBufDefs::kEqual, 1, 1, 3, HxSrRndNoGLBufDefs::kKeep, HxSrRndNoGLBufDefs::kKeep,
                      HxSrRndNoGLBufDefs::kKeep);
        else
          stencil.disable(false);
      }
    } limit{*this, context, prepareFrameBuffer(&viewport, context, drawsIntoOverlayBuffer(*ref), false)};
    const OverlayRec* overlay = findOverlay(ref->overlayId);
    const unsigned effects = settledEffects(*ref);
    if (composesEffects(*ref)) {
      presentViewportComposed(context, ref, rect, effects);
    } else {
      presentViewportEffects(context, ref, rect, effects);
      if (effects && mergesDepth(*overlay))
        presentViewportDepth(context, ref, rect, effects);
    }
  }
  if (viewport.clip.border && !viewport.clip.borderRegion.empty() && drawsBorder(*ref))
    drawBorder(viewport.clip);
}

// Effects nest: anti-aliasing filters what occlusion leaves, and occlusion darkens the colour
// that transparency composes.
void HxSrRndNoGLLocalRendition::presentViewportEffects(OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                       const HxGsDCRect& rect, unsigned effects)
{
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  if (effects & Effects::kAntiAliasing)
    presentViewportFxaa(context, ref, rect, effects & ~Effects::kAntiAliasing);
  else if (effects & Effects::kAmbientOcclusion)
    presentViewportSsao(context, ref, rect, effects & ~Effects::kAmbientOcclusion);
  else if (effects & Effects::kTransparency)
    presentViewportOit(context, ref, rect);
  else if (capsSections(*ref->viewport) && !m_normalsPass)
    presentViewportCapped(context, ref, rect);
  else
    presentViewportContents(context, ref, rect);
}

// Effects put only colours into the overlay's buffer; an overlay whose depths are merged into
// the surface's gets the viewport's depths from a pass that writes no colour. Transparency
// leaves the depths of the opaque draws.
void HxSrRndNoGLLocalRendition::presentViewportDepth(OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                     const HxGsDCRect& rect, unsigned effects)
{
  HxSrRndNoGLColorBufState& color = m_reader.glStates().color;
  const bool locked = color.locked();
  color.push();
  color.lock(false);
  color.setColorMask(0);
  color.lock(true);
  struct Leave
  {
    HxSrRndNoGLMetafileReader& reader;
    HxSrRndNoGLColorBufState& color;
    bool locked;
    ~Leave()
    {
      reader.setTransparencyPass(HxSrRndNoGLMetafileReader::kAllDraws);
      color.lock(false);
      color.pop();
      color.lock(locked);
    }
  } leave{m_reader, color, locked};
  if (effects & HxSrRndNoGLOverlayEffectBuffers::kTransparency)
    m_reader.setTransparencyPass(HxSrRndNoGLMetafileReader::kOpaqueDraws);
  presentViewportContents(context, ref, rect);
}

// Screen-space anti-aliasing: the viewport's anti-aliasing value has bit 1, on a context with
// float and depth textures; never in the selection pass.
bool HxSrRndNoGLLocalRendition::usesFxaa(const ViewportRec& viewport) const
{
  return (viewport.antiAliasing & 2) && blendingPass.capability != 0 && !m_selection.recording;
}

// Filter passes take desktop GLSL where the context is desktop GL.
std::uint64_t HxSrRndNoGLLocalRendition::desktopOption() const
{
  return m_localContext->isExtensionBasedEmulation() ? std::uint64_t(1) << HxSrGL2ScGeneratedShaders::desktop : 0;
}

// Order-independent transparency in separate passes: the opaque draws into a colour texture,
// the blended ones summed into weighted colour and into revealage, then all three composed
// onto the surface. Blended draws are weighted by their own alpha and depth, whatever their
// order.
void HxSrRndNoGLLocalRendition::presentViewportOit(OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                   const HxGsDCRect& rect)
{
  {
    const HighlightingPassHold hold(m_heldHighlighting, *ref);
    composeViewportOit(context, ref, rect);
  }
  presentHeldHighlightingPass(context, ref, rect);
}

void HxSrRndNoGLLocalRendition::composeViewportOit(OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                   const HxGsDCRect& rect)
{
  using Pass = HxSrRndNoGLMetafileReader::TransparencyPass;
  using Target = HxSrRndNoGLOffscreenTarget;
  const HxSrRndLocalContext& gl = *m_localContext;
  struct AllDraws
  {
    HxSrRndNoGLMetafileReader& reader;
    ~AllDraws() { reader.setTransparencyPass(HxSrRndNoGLMetafileReader::kAllDraws); }
  } allDraws{m_reader};
  const std::uint64_t heldBefore = m_reader.blendedDrawsHeld();
  bool blendedDraws = false;
  auto pass = [&](const Target& target, Pass drawn, float clearValue) {
    if (drawn == HxSrRndNoGLMetafileReader::kOpaqueDraws) {
      clearEffectTarget();
    } else {
      // The depth is the opaque draws' (kept when the test is switched on): blended draws
      // behind them are hidden.
      gl.noglClearColor(clearValue, clearValue, clearValue, clearValue);
      gl.noglClear(GL_COLOR_BUFFER_BIT);
      HxSrRndNoGLDepthBufState& depth = m_reader.glStates().depth;
      depth.setFlags(depth.flags() & ~HxSrRndNoGLDepthBufState::kInvalid);
    }
    m_reader.setTransparencyPass(drawn);
    presentViewportContents(context, ref, rect);
    if (drawn == HxSrRndNoGLMetafileReader::kOpaqueDraws)
      blendedDraws = m_reader.blendedDrawsHeld() != heldBefore;
    target.restorePrevious();
  };
  using Effects = HxSrRndNoGLOverlayEffectBuffers;
  // The overlay is drawn straight onto the surface: its effect targets hold the viewport.
  Effects& oit = overlayEffects(ref->overlayId);
  const Target& opaque = effectTarget(oit, Effects::kOpaque);
  if (!opaque.complete()) {
    opaque.restorePrevious();
    presentViewportContents(context, ref, rect);
    return;
  }
  pass(opaque, HxSrRndNoGLMetafileReader::kOpaqueDraws, 0);
  oit.noteTransparency(blendedDraws);
  // Without blended draws the targets would keep their clear values, which compose to the
  // opaque colour: the opaque target is composed alone and they are not made.
  const Target* accumulation = nullptr;
  const Target* revealage = nullptr;
  if (blendedDraws) {
    accumulation = &effectTarget(oit, Effects::kAccumulation);
    pass(*accumulation, HxSrRndNoGLMetafileReader::kAccumulateDraws, 0);
    revealage = &effectTarget(oit, Effects::kRevealage);
    pass(*revealage, HxSrRndNoGLMetafileReader::kRevealageDraws, 1);
    if (!accumulation->complete() || !revealage->complete())
      return;
  }

  HxSrRndNoGLSamplersManager& samplers = m_reader.samplers();
  std::vector<int> units{samplers.activateTextureUnitForDraw(opaque.colorTexture(0), 1, GL_TEXTURE_2D)};
  if (blendedDraws)
    for (const Target* target : {accumulation, revealage})
      units.push_back(samplers.activateTextureUnitForDraw(target->colorTexture(0), 1, GL_TEXTURE_2D));
  if (std::all_of(units.begin(), units.end(), [](int unit) { return unit >= 0; })) {
    setViewport(0, 0, m_outputWidth, m_outputHeight);
    HxSrRndNoGLPaintDefaultShader paint(m_reader, m_outputWidth, m_outputHeight, 0xFFFFFFFF, true);
    const float area[4] = {float(rect.m_min.x), float(rect.m_max.y), float(rect.m_max.x), float(rect.m_min.y)};
    using G = HxSrGL2ScGeneratedShaders;
    std::uint64_t compose = 0;
    if (blendedDraws) {
      m_reader.uniforms()->setOITPostprocessSamplers(units[1], units[2]);
      compose = (std::uint64_t(1) << G::oitPostprocess) | (std::uint64_t(1) << G::oitMultipass);
    }
    composeEffect(paint, units[0], area, compose | desktopOption());
  }
  for (int unit : units)
    if (unit >= 0)
      samplers.deactivateTextureUnit(unit);
}

// The viewport drawn over the background, with its `effects`, into `target`; straight into the
// previous target (and false) when `target` cannot be drawn into.
bool HxSrRndNoGLLocalRendition::presentViewportInto(const HxSrRndNoGLOffscreenTarget& target,
                                                    OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                    const HxGsDCRect& rect, unsigned effects)
{
  if (target.complete())
    clearEffectTarget();
  else
    target.restorePrevious();
  presentViewportEffects(context, ref, rect, effects);
  target.restorePrevious();
  return target.complete();
}

// The viewport drawn into a texture of its own, then onto the surface through the FXAA filter.
void HxSrRndNoGLLocalRendition::presentViewportFxaa(OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                    const HxGsDCRect& rect, unsigned effects)
{
  const HxSrRndNoGLOffscreenTarget& target =
      effectTarget(ref->overlayId, HxSrRndNoGLOverlayEffectBuffers::kAntiAliased);
  if (!presentViewportInto(target, context, ref, rect, effects))
    return;
  setViewport(0, 0, m_outputWidth, m_outputHeight);
  // Window rectangles keep the upper edge at minimum y; GL rows count from the bottom.
  const float area[4] = {float(rect.m_min.x), float(rect.m_max.y), float(rect.m_max.x), float(rect.m_min.y)};
  composeBlended([&] {
    HxSrRndNoGLPaintDefaultShader::fxaaFboClone(m_reader, target.colorTexture(0), m_outputWidth, m_outputHeight, area,
                                                m_properties.fxaaQuality, desktopOption());
  });
}

void HxSrRndNoGLLocalRendition::presentViewportContents(OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                        const HxGsDCRect& rect)
{
  const ViewportRec& viewport = *ref->viewport;
  // A held highlighting pass goes over what the viewport drew, shadow maps and background included.
  const bool highlightsOnly = m_heldHighlighting.playing;
  // A partial update draws only inside its rectangles: maps are made by whole frames only.
  if ((!context.rects || context.rects->isEmpty()) && !highlightsOnly)
    renderShadowMaps(*ref);
  // Window coordinates with the upper edge at minimum y: GL counts rows from the bottom.
  const int width = int(rect.m_max.x - rect.m_min.x);
  const int height = int(rect.m_min.y - rect.m_max.y);
  setViewport(int(rect.m_min.x), int(rect.m_max.y), width, height);
  // The base rendition writes the device's converter and culling into the reader's settings.
  const HxSrRndNoGLRenderConfig& config = *m_reader.renderConfig();
  m_deviceColors.setConverter(config.colorConverter.get());
  m_reader.setColorConverter(config.colorConverter ? &m_deviceColors : nullptr, config.convertHighlightColors);
  m_reader.setFadingBackground(getBackgroundColor());
  std::uint16_t& readerFlags = m_reader.metafileReaderState().flags;
  readerFlags = std::uint16_t(readerFlags & ~HxSrRndNoGLMetafileReader::kStateHltTexturedGeometry);
  if (m_state.displayFlags & HxSrRndReaderState::kRasterImageContentsHighlight)
    readerFlags |= HxSrRndNoGLMetafileReader::kStateHltTexturedGeometry;
  const auto transparency = m_reader.transparencyPass();
  const bool opaquePass =
      transparency == HxSrRndNoGLMetafileReader::kAllDraws || transparency == HxSrRndNoGLMetafileReader::kOpaqueDraws;
  if (opaquePass && !m_normalsPass && !highlightsOnly) {
    const bool intoFrame = composesBackgrounds(*ref);
    drawBackground(viewport, rect, intoFrame);
    if (intoFrame && (viewport.fog.flags & 0x3) == 0x3 && drawsFog(viewport))
      drawFogBackground(viewport.fog, width, height);
  }
  HxSrRndNoGLMetafileReader::PersistentState persistent = persistentState(*ref, rect);
  if (flattensDrawOrder(*ref))
    persistent.renderStateFlags |= HxSrRndNoGLMetafileReader::kPassFlatten;
  prepareLights(persistent, *ref->viewport);
  bindShadowMaps(persistent, *ref);
  persistent.sectionPlanes = sectionPlanes(viewport);
  persistent.backgroundTexture = keptBackground(viewport);
  m_reader.initiateDefaults(persistent);
  takeReaderTransform();
  // The viewport's style is in force before the list is solved: its passes (intersections)
  // decide what the solve gathers. It goes with the viewport's other styles on leaving.
  metafilePushVisualStyle(viewport.shading.visualStyleId);
  beginLinesAntiAliasing(viewport);
  beginLineweights(*ref, rect);
  struct Leave
  {
    HxSrRndNoGLLocalRendition& r;
    ~Leave()
    {
      // Highlighting left on gives up its anti-aliasing level before the viewport's goes.
      r.m_reader.playMetafileUnhighlight();
      r.endSectionsPass();
      if (r.m_reader.popLinesAntiAliasing())
        r.m_reader.switchLinesAntiAliasingState(nullptr);
      r.m_reader.disembodyDefaults();
      r.endMetafileVisualStyles();
      r.finalizeLights();
      r.setViewport(0, 0, r.m_outputWidth, r.m_outputHeight);
    }
  } leave{*this};
  // The normals pass of ambient occlusion ends before the viewport's defaults do.
  std::optional<HxSrGL2NormalsAccumulationMode> normals;
  if (m_normalsPass) {
    HxGeVector3d axes[3];
    HxSrRndNoGLMetafileReader::PersistentState::eyeAxes(viewport.viewParams, axes);
    normals.emplace(m_reader, axes);
  }
  beginSectionsPass(viewport, rect);
  if (highlightsOnly)
    presentRecordedHighlightingPass(context, ref, m_heldHighlighting.words);
  else
    HxSrRndBaseLocalRendition::presentViewport(context, ref, rect);
}

void HxSrRndNoGLLocalRendition::presentHeldHighlightingPass(OverlayPresentationContextGL2& context, OverlayRef* ref,
                                                            const HxGsDCRect& rect)
{
  if (m_heldHighlighting.words.empty())
    return;
  struct Leave
  {
    HeldHighlightingPass& held;
    ~Leave()
    {
      held.playing = false;
      held.words.clear();
    }
  } leave{m_heldHighlighting};
  m_heldHighlighting.playing = true;
  presentViewportContents(context, ref, rect);
}

void HxSrRndNoGLLocalRendition::clearDepthInside(const HxGsDCRect& area)
{
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  states.scissor.push();
  states.scissor.set(area);
  states.scissor.enable();
  HxSrRndNoGLMultiBufOperation::clear(nullptr, &states.depth, nullptr, 0, 1.0f, 0);
  states.scissor.pop();
}

// Lines are smoothed when the device asks for it and the viewport's anti-aliasing value has
// bit 0, where the context is desktop GL or an anti-alias level is set; a viewport drawn in
// 3D needs the level in any case.
void HxSrRndNoGLLocalRendition::beginLinesAntiAliasing(const ViewportRec& viewport)
{
  const bool levelSet = std::abs(m_properties.antiAliasLevel) > 1e-8;
  const bool threeD = viewport.shading.flags[0] != 0;
  const bool on = m_processingDevice && (m_processingDevice->antiAliasingMode() & 1) && (viewport.antiAliasing & 1) &&
                  (m_localContext->isExtensionBasedEmulation() || levelSet) && (!threeD || levelSet) &&
                  !m_selection.recording;
  const unsigned before = m_reader.linesAntiAliasingMode();
  m_reader.setAntiAliasLevels(float(m_properties.antiAliasLevel), float(m_properties.antiAliasLevelExt),
                              float(m_properties.antiAliasHltLevelExt));
  m_reader.pushLinesAntiAliasing(on ? 1 : 0);
  if (m_reader.linesAntiAliasingMode() != before)
    m_reader.switchLinesAntiAliasingState(nullptr);
}

const OverlayRef* HxSrRndNoGLLocalRendition::outerOverlayRef(const ViewportRec& viewport, bool last) const
{
  const OverlayRef* found = nullptr;
  for (const OverlayRec* overlay = m_firstOverlayInOrder; overlay; overlay = overlay->nextInOrder) {
    if (!(overlay->def.flags & HxSrVisOverlayDef::kVisible))
      continue;
    auto it = overlay->viewportRefs.find(viewport.viewportId);
    if (it == overlay->viewportRefs.end())
      continue;
    found = it->second;
    if (!last)
      break;
  }
  return found;
}

// The border goes over everything: the viewport's reference in the last visible overlay draws it.
bool HxSrRndNoGLLocalRendition::drawsBorder(const OverlayRef& ref) const
{
  return outerOverlayRef(*ref.viewport, true) == &ref;
}

// The backgrounds lie under everything: the viewport's reference in the first visible overlay
// puts them into the frame, and the overlays above show what lies beneath around their geometry.
bool HxSrRndNoGLLocalRendition::composesBackgrounds(const OverlayRef& ref) const
{
  return outerOverlayRef(*ref.viewport, false) == &ref;
}

// A viewport without settings draws its fog.
bool HxSrRndNoGLLocalRendition::drawsFog(const ViewportRec& viewport)
{
  constexpr std::uint32_t kDrawFog = 15;
  return !viewport.renderSettings || viewport.renderSettings->option(kDrawFog);
}

// The fog background: the viewport covered with the fog colour at its own opacity.
void HxSrRndNoGLLocalRendition::drawFogBackground(const HxSrVisFogDef& fog, int width, int height)
{
  HxSrRndNoGLBlendingState& blending = m_reader.glStates().blending;
  blending.push();
  struct Pop
  {
    HxSrRndNoGLBlendingState& blending;
    ~Pop() { blending.pop(); }
  } pop{blending};
  blending.enable(); // with the frame's factors

  const std::uint32_t color = std::uint32_t(fog.color[0]) | std::uint32_t(fog.color[1]) << 8 |
                              std::uint32_t(fog.color[2]) << 16 | std::uint32_t(fog.color[3]) << 24;
  HxSrRndNoGLPaintDefaultShader paint(m_reader, width, height, color, true);
  const float w = float(width), h = float(height);
  paint.drawTriangles({0, 0, w, 0, w, h, 0, 0, w, h, 0, h});
}

void HxSrRndNoGLLocalRendition::drawBorder(const HxSrVisViewportClipDef& clip)
{
  setViewport(0, 0, m_outputWidth, m_outputHeight);
  const std::uint32_t color = m_reader.renderConfig()->colorConverter
                                  ? m_reader.renderConfig()->colorConverter->convert(clip.borderColor)
                                  : clip.borderColor;
  HxSrRndNoGLPaintDefaultShader paint(m_reader, m_outputWidth, m_outputHeight, color, true);
  const HxSrVisViewportRegionDef& region = clip.borderRegion;
  paint.drawPolylines(std::vector<float>(region.points.begin(), region.points.end()),
                      std::vector<std::uint32_t>(region.counts.begin(), region.counts.end()), float(clip.borderWeight));
}

// Metafiles and their streams ----------------------------------------------------------------

// Faces are counted as they are: a highlight would tint the counts.
void HxSrRndNoGLLocalRendition::playMetafile(HxSrVisMetafileContainer* container, bool, bool)
{
  const bool highlighted = m_reader.metafileReaderState().flags & HxSrRndNoGLMetafileReader::kStateHighlighted;
  m_reader.play(container, highlighted && !m_accumulatingSections, true);
}

void HxSrRndNoGLLocalRendition::setHighlight(bool on)
{
  if (on)
    m_reader.playMetafileHighlight();
  else
    m_reader.playMetafileUnhighlight();
  // Highlighted metafiles of a style with a second pass are kept for that pass.
  const bool highlighted = m_reader.metafileReaderState().flags & HxSrRndNoGLMetafileReader::kStateHighlighted;
  const bool deferred =
      highlighted && m_highlightingStyle && (m_highlightingStyle->passFlags & HxSrRndHighlightingStyle::kSecondPass);
  m_state.displayFlags = deferred ? std::uint16_t(m_state.displayFlags | HxSrRndReaderState::kHighlighted)
                                  : std::uint16_t(m_state.displayFlags & ~HxSrRndReaderState::kHighlighted);
}

void HxSrRndNoGLLocalRendition::setTransform(const double* matrix)
{
  if (!matrix) {
    m_reader.playMetafilePopMatrix();
    return;
  }
  HxGeMatrix3d m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      m(r, c) = matrix[4 * r + c];
  m_reader.playMetafilePushMatrix(m);
}

// The product of the pushed matrices alone: a replay pushes it over the device transform again.
void HxSrRndNoGLLocalRendition::takeReaderTransform()
{
  const HxSrRndMetafileTransformStack& stack = m_reader.transformStack();
  const HxSrRndMetafileTransformStack::Entry* top = stack.top();
  const bool overDevice = stack.baseInUse();
  m_state.hasTransform = top && !(overDevice ? top->secondaryIdentity : top->primaryIdentity);
  if (!m_state.hasTransform)
    return;
  const HxGeMatrix3d& pushed = overDevice ? top->secondary : top->primary;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      m_state.transform[4 * r + c] = pushed(r, c);
}

void HxSrRndNoGLLocalRendition::setDrawOrder(const double* order)
{
  if (order)
    m_reader.playMetafileDrawOrder(*order);
  else
    m_reader.playMetafileMultiOrder();
}

void HxSrRndNoGLLocalRendition::setHighlightingStyle(const HxSrRndHighlightingStyle* style, bool keep)
{
  HxSrRndNoGLMetafileReader::HighlightingStyle* slot = nullptr;
  if (style) {
    slot = &m_styles[keep ? 1 : 0];
    const HxSrVisSelectionStyle::SubStyle& sub = style->style;
    // The device's colour words hold blue in the low byte; the reader's, red.
    auto rgb = [](std::uint32_t word) { return (word & 0xFF00u) | (word & 0xFFu) << 16 | (word >> 16 & 0xFFu); };
    using Reader = HxSrRndNoGLMetafileReader;
    // A fresh style: the settings made for the one it replaces go with it.
    *slot = Reader::HighlightingStyle();
    slot->flags = style->passFlags;
    slot->index = style->index;
    slot->lines = {sub.lineFlags, rgb(sub.lineColor), sub.lineLevel};
    slot->faces = {sub.faceFlags, rgb(sub.faceColor), sub.faceLevel};
    slot->lineWidth = sub.width;
    // Styles whose parts draw through render settings make them from the settings below.
    slot->ownSettings = slot->drawsWithSettings();
    slot->makeSettings = [sub, flags = style->passFlags](const HxSrRndRenderSettings& base) {
      return HxSrRndVisualStyleManager::computeHighlightingStyleSettings(base, sub, flags);
    };
  }
  if (!keep)
    m_highlightingStyle = style;
  m_reader.setSelectionStyle(slot, keep);
}

void HxSrRndNoGLLocalRendition::secondHighlightingPass(OverlayPresentationContext& context, const std::uint64_t* words,
                                                       std::uint32_t count)
{
  // A pick names what lies in front: highlights drawn over what hides them would name the
  // highlighted object through its occluders and cover their ids.
  if (m_selection.recording)
    return;
  if (m_heldHighlighting.ref && m_heldHighlighting.ref == currentOverlayRef()) {
    if (m_heldHighlighting.words.empty())
      m_heldHighlighting.words.assign(words, words + count);
    return;
  }
  constexpr std::uint32_t kDrawOrder2d = 10, kDepthTest = 43, kDepthRequested = 0x8;
  bool depthTested = false, drawOrder = false;
  if (m_highlightingStyle) {
    // A style's settings keep the depth test and draw order of the settings in force, read from
    // these: they change in place when the viewport's shading does, which the style's copy,
    // kept while their address stays, would miss.
    const HxSrRndRenderState* state = renderStateManager ? renderStateManager->current() : nullptr;
    const HxSrRndRenderSettings& settings = state && state->settings ? *state->settings : *hxSrRndNullRenderSettings();
    depthTested =
        settings.option(kDepthTest) && (settings.intValue(HxSrRndRenderSettings::kDepthFlags) & kDepthRequested);
    drawOrder = settings.option(kDrawOrder2d);
  }
  if (depthTested) {
    // Against each other, not against what hides them; a pass that writes depths only keeps
    // those of what lies in front.
    HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
    if (!drawOrder && states.color.colorMask())
      clearDepthInside(states.viewport.rect());
    HxSrRndBaseLocalRendition::secondHighlightingPass(context, words, count);
    return;
  }
  // The records of the played metafiles must not switch the test back on.
  HxSrRndNoGLDepthBufState& depth = m_reader.glStates().depth;
  const bool wasOn = depth.on();
  depth.disable(false);
  depth.lock(true);
  struct Restore
  {
    HxSrRndNoGLDepthBufState& depth;
    bool wasOn;
    ~Restore()
    {
      depth.lock(false);
      if (wasOn)
        depth.enable(1.0f);
    }
  } restore{depth, wasOn};
  HxSrRndBaseLocalRendition::secondHighlightingPass(context, words, count);
}

void HxSrRndNoGLLocalRendition::setBranch(std::uint32_t branchType, std::uint64_t branch)
{
  if (branchType == HxSrVisRenderDataInvoke::kBranchType0)
    m_reader.playMetafileHlMarkers(branch);
  else
    m_reader.playMetafileVsMarkers(branch);
}

void HxSrRndNoGLLocalRendition::setFade(std::int64_t kind, bool on)
{
  if (on)
    m_reader.playMetafileFade(kind);
  else
    m_reader.playMetafileUnfade(kind);
}

// The presentation looks for union members taken out of their stream while this is set.
void HxSrRndNoGLLocalRendition::setExploded(bool on)
{
  if (on)
    m_reader.playMetafileExploded();
  else
    m_reader.playMetafileNonExploded();
  const bool exploded = m_reader.metafileReaderState().flags & HxSrRndNoGLMetafileReader::kStateExploded;
  m_state.displayFlags = exploded ? std::uint16_t(m_state.displayFlags | HxSrRndReaderState::kExploded)
                                  : std::uint16_t(m_state.displayFlags & ~HxSrRndReaderState::kExploded);
}

void HxSrRndNoGLLocalRendition::metafilePlayMetafile(std::uint64_t id)
{
  mfPlayMetafile(id);
}

const HxGeMatrix3d* HxSrRndNoGLLocalRendition::cachedFontTransform() const
{
  const OverlayRef* ref = currentOverlayRef();
  if (!ref || !ref->viewport)
    return nullptr;
  const HxGeMatrix3d& transform = viewParamsOf(*ref).matrices[HxSrVisCamera::kMetafile];
  return transform.isEqualTo(HxGeMatrix3d::kIdentity) ? nullptr : &transform;
}

HxSrVisTtfFontsCacheClient* HxSrRndNoGLLocalRendition::metafileBeginCachedTtfFont()
{
  if (const HxGeMatrix3d* transform = cachedFontTransform())
    mfPushTransform(transform->inverse());
  return ttfFontsCache();
}

void HxSrRndNoGLLocalRendition::metafileEndCachedTtfFont(HxSrVisTtfFontsCacheClient*)
{
  if (cachedFontTransform())
    mfPopTransform();
}

std::uint8_t HxSrRndNoGLLocalRendition::metafileCheckMarker(std::uint64_t marker, std::uint8_t state)
{
  return std::uint8_t(mfCheckMarker(marker, state));
}

// A metafile marker names the part that begins (a member of a union or a composite metafile)
// by its container's address; the part's own flags and properties decide how it is drawn,
// and the selection marker met last still applies inside it.
std::uint8_t HxSrRndNoGLLocalRendition::metafileChangeMetafile(const HxBaseMetafileContainer*,
                                                               std::uint64_t metafileMarker,
                                                               std::uint64_t currentMarker, std::uint8_t state,
                                                               bool keepStyle)
{
  // A union's parts are looked up at every frame: the device thread, which alone takes the
  // device's metafiles out of the registry, keeps its answers while the registry stays the same.
  const HxSrVisMetafileContainer* part = nullptr;
  if (std::this_thread::get_id() == m_deviceThread) {
    part = m_partLookups.container(m_metafiles, metafileMarker);
  } else if (metafileMarker) {
    const auto entry = m_metafiles.byAddress(metafileMarker);
    part = entry ? entry->container : nullptr;
  }
  return std::uint8_t(mfChangeMetafile(part, currentMarker, state, keepStyle));
}

void HxSrRndNoGLLocalRendition::finalizeStream(HxSrVisFlatMetafileContainer* container)
{
  if (!container)
    return;
  // Given up on another thread (the scene graph's workers), the stream may be playing on the
  // device thread meanwhile: its cached lines go at the device's next update, or with it.
  if (std::this_thread::get_id() == m_deviceThread)
    clearLineweightCache(container);
  else
    m_reader.markLineweightCacheReleased(container);
  releaseBufferObjects(*container);
}

void HxSrRndNoGLLocalRendition::holdReleasedArrays()
{
  if (!m_reader.takeReleasedAny())
    return;
  const HxSrVisArrayWrapper::BufferReaderScope readsBuffers(&m_reader);
  m_metafiles.forEach([](const HxSrRndContainerRegistry::Entry& entry) {
    if (!entry.container)
      return;
    for (std::uint32_t i = 0; i < entry.container->numArrays(); ++i)
      if (entry.container->array(i).dataReleased())
        entry.container->array(i).data();
  });
}

void HxSrRndNoGLLocalRendition::takeBackMappedArrays(const GLFunctions* gl)
{
  if (!m_reader.mappedAny())
    return;
  // No worker may hold a mapped array's bytes when the mapping goes: the running tasks end,
  // the others wait for the next update.
  sceneGraph().tasksQueue().stopQueueProcessing(false);
  // The buffers of a stream whose arrays hold their bytes again go at once, as the device's
  // would with the context, so that the copies replace the GL's store instead of coming on
  // top of all of it; a stream the device has locked keeps its names.
  std::uint64_t copied = 0;
  m_metafiles.forEachWithMadeStreams([&](const HxSrRndContainerRegistry::Entry& entry) {
    if (!entry.container)
      return;
    bool released = false;
    for (std::uint32_t i = 0; i < entry.container->numArrays(); ++i) {
      HxSrVisArrayWrapper& array = entry.container->array(i);
      if (array.dataMapped())
        copied += array.byteSize();
      // The mapping goes whatever happens: where no memory is left for the copy, the array is
      // left empty rather than pointing into a mapping that is gone.
      array.takeDataBackOrDrop();
      released = released || array.dataReleased();
    }
    if (gl && !released && entry.id != HxSrRndContainerRegistry::kMadeStreamId && entry.lendCount.load() == 0)
      releaseBufferObjects(*entry.container);
    if (copied >= kCopiedBetweenReleases) {
      m_pendingBuffers.release(gl);
      HxProcessHeap::returnFreedPages();
      copied = 0;
    }
  });
  m_reader.freeRetiredCopies();
}

void HxSrRndNoGLLocalRendition::forgetMadeStreamsBuffers()
{
  // The streams the scene graph made are not finalized with the context: their arrays drop the
  // names that go with it, and are uploaded again in the next one.
  m_metafiles.forEachWithMadeStreams([](const HxSrRndContainerRegistry::Entry& entry) {
    if (entry.id != HxSrRndContainerRegistry::kMadeStreamId || !entry.container)
      return;
    for (std::uint32_t i = 0; i < entry.container->numArrays(); ++i)
      if (!entry.container->array(i).dataReleased())
        entry.container->array(i).setBufferName(0);
  });
}

bool HxSrRndNoGLLocalRendition::sceneGraphWorkersIdle() const
{
  return sceneGraph().tasksQueue().numThreadsRunning() == 0;
}

bool HxSrRndNoGLLocalRendition::sceneGraphTasksReading() const
{
  return sceneGraph().tasksQueue().mayReadArrays();
}

std::uint64_t HxSrRndNoGLLocalRendition::uploadedCopyBytes() const
{
  std::uint64_t bytes = m_reader.retiredBytes();
  m_metafiles.forEachWithMadeStreams([&bytes](const HxSrRndContainerRegistry::Entry& entry) {
    if (!entry.container)
      return;
    for (std::uint32_t i = 0; i < entry.container->numArrays(); ++i) {
      const HxSrVisArrayWrapper& array = entry.container->array(i);
      if (array.bufferName() && !array.dataMapped() && !array.dataReleased())
        bytes += array.byteSize();
    }
  });
  return bytes;
}

bool HxSrRndNoGLLocalRendition::saveRenditionState(HxGsFiler& filer) const
{
  if (m_localContext && m_localContext->isContextCreated())
    m_localContext->makeCurrentContext();
  const HxSrVisArrayWrapper::BufferReaderScope readsBuffers(&m_reader);
  return HxSrRndBaseLocalRendition::saveRenditionState(filer);
}

void HxSrRndNoGLLocalRendition::releaseBufferObjects(HxSrVisFlatMetafileContainer& container)
{
  std::vector<std::uint32_t> names;
  for (std::uint32_t i = 0; i < container.numArrays(); ++i) {
    HxSrVisArrayWrapper& array = container.array(i);
    if (array.bufferName()) {
      names.push_back(array.bufferName());
      array.setBufferName(0);
    }
  }
  // One name per array: an arena shared with other containers goes with its last array.
  m_pendingBuffers.post(m_reader.bufferArenas().giveBack(names), sceneGraph().tasksQueue().nextTaskTicket());
}

void HxSrRndNoGLLocalRendition::clearLineweightCache(const HxBaseMetafileContainer* container)
{
  // The cached lines' own buffer objects go with the stream's.
  m_reader.clearLineweightCache(container,
                                [this](HxSrVisFlatMetafileContainer& cached) { releaseBufferObjects(cached); });
}

void HxSrRndNoGLLocalRendition::collectReleasedLineweightCaches()
{
  m_reader.collectReleasedLineweightCaches(
      [this](HxSrVisFlatMetafileContainer& cached) { releaseBufferObjects(cached); });
}

// Textures -------------------------------------------------------------------------------------

void HxSrRndNoGLLocalRendition::metafileGetTextureBinding(TextureType type, std::uint64_t textureId,
                                                          TextureBinding& binding)
{
  auto it = m_textures.find(textureId);
  if (it == m_textures.end() || !m_localContext || unsigned(type) >= TextureRecGL2::kSlots)
    return;
  auto& record = static_cast<TextureRecGL2&>(*it->second);
  TextureBinding& slot = record.slots[type];
  if (!slot.name) {
    slot.name = uploadTexture(record, type);
    slot.modulate = (record.def.flags & HxSrVisTextureDef::kModulate) ? 1 : 0;
  }
  binding.name = slot.name;
  binding.modulate = slot.modulate;
}

namespace {

// A coverage texel (an LCD glyph's three subpixel coverages) becomes its greatest coverage as
// alpha and its colour at full strength, so that blending lays the glyph over what lies behind
// and the empty part of a glyph's cell leaves it as it was.
void coverageToAlpha(std::vector<std::uint8_t>& rgba)
{
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const std::uint8_t alpha = std::max({rgba[i], rgba[i + 1], rgba[i + 2]});
    for (std::size_t c = 0; c < 3; ++c)
      rgba[i + c] = alpha ? std::uint8_t((rgba[i + c] * 255 + alpha / 2) / alpha) : 0;
    rgba[i + 3] = alpha;
  }
}

bool hasAlphaChannel(std::uint32_t format)
{
  switch (format) {
  case HxSrVisTexture::kAlpha8:
  case HxSrVisTexture::kRGBA8:
  case HxSrVisTexture::kBGRA8:
  case HxSrVisTexture::kPalette8:
  case HxSrVisTexture::kRGBA16:
  case HxSrVisTexture::kAlpha16:
  case HxSrVisTexture::kRGBA32F:
  case HxSrVisTexture::kRGBA16F:
  case HxSrVisTexture::kAlpha8SNorm:
  case HxSrVisTexture::kRGBA8SNorm:
  case HxSrVisTexture::kAlpha16SNorm:
  case HxSrVisTexture::kRGBA16SNorm: return true;
  default: return false;
  }
}

// The opacity shader reads red: the image's alpha where it has one, else the grey of its colours.
void opacityToRed(std::vector<std::uint8_t>& rgba, bool fromAlpha)
{
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const std::uint8_t value =
        fromAlpha ? rgba[i + 3] : std::uint8_t((30u * rgba[i] + 59u * rgba[i + 1] + 11u * rgba[i + 2]) / 100u);
    rgba[i] = rgba[i + 1] = rgba[i + 2] = rgba[i + 3] = value;
  }
}

// The bump shader reads a normal map: the image's brightness is taken as its height.
void convertBumpMap(std::vector<std::uint8_t>& rgba, std::uint32_t& width, std::uint32_t& height)
{
  std::vector<HxGiPixelBGRA32> heights(rgba.size() / 4);
  for (std::size_t i = 0; i < heights.size(); ++i)
    heights[i] = {rgba[i * 4 + 2], rgba[i * 4 + 1], rgba[i * 4], rgba[i * 4 + 3]};
  HxArray<HxGiPixelBGRA32> normals;
  std::uint32_t w = 0, h = 0;
  HxSrVisBmUtils::computeBumpMap(normals, w, h, {heights.data(), width, height}, false);
  if (normals.size() != std::size_t(w) * h || normals.size() == 0)
    return;
  width = w;
  height = h;
  rgba.resize(normals.size() * 4);
  for (std::size_t i = 0; i < normals.size(); ++i) {
    const HxGiPixelBGRA32& n = normals[i];
    rgba[i * 4] = n.b;
    rgba[i * 4 + 1] = n.g;
    rgba[i * 4 + 2] = n.r;
    rgba[i * 4 + 3] = n.a;
  }
}

} // namespace

// Any pixel format goes to GL as 8-bit RGBA, each channel scaled by its format's range.
std::uint32_t HxSrRndNoGLLocalRendition::uploadTexture(const TextureRecGL2& record, TextureType type)
{
  HxSmartPtr<HxSrVisTexture> held = record.resolver ? record.resolver->extractUnderlyingTexture() : nullptr;
  const std::uint16_t flags = record.def.flags;
  // The device's own texture stays as it is: the inverted one is a copy.
  if (held && (flags & HxSrVisTextureDef::kNegate))
    held = HxSrVisTextureManager::negate(held.get());
  const HxSrVisTexture* texture = held.get();
  if (!texture || !texture->width() || !texture->height())
    return 0;
  const std::uint32_t w = texture->width(), h = texture->height();
  std::vector<HxSrVisTexture::TextureColor> colors(std::size_t(w) * h);
  texture->getScanline(0, h, colors.data());
  const HxSrVisTexture::TextureColor top = texture->getMaxValues();
  std::vector<std::uint8_t> rgba(colors.size() * 4);
  for (std::size_t i = 0; i < colors.size(); ++i)
    for (int c = 0; c < 4; ++c) {
      const double value = texture->isFPImage() ? double(colors[i].flt(c))
                           : top.uint(c)        ? double(colors[i].uint(c)) / top.uint(c)
                                                : 0.0;
      rgba[i * 4 + c] = std::uint8_t(std::lround(std::min(std::max(value, 0.0), 1.0) * 255));
    }
  std::uint32_t width = w, height = h;
  if (type == kOpacity && !(flags & HxSrVisTextureDef::kRawOpacity))
    opacityToRed(rgba, hasAlphaChannel(texture->format()));
  else if (type == kBumpMap && !(flags & HxSrVisTextureDef::kNormalMap))
    convertBumpMap(rgba, width, height);
  else if (type == kDiffuse && (record.def.flags & HxSrVisTextureDef::kCoverage))
    coverageToAlpha(rgba);
  std::uint32_t name = 0;
  const HxSrRndLocalContext& gl = *m_localContext;
  const int unit = m_reader.samplers().activateTextureUnitForGen(name, GL_TEXTURE_2D);
  if (unit < 0)
    return 0;
  gl.noglPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.noglTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, int(width), int(height), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Texels seen closer than a pixel stay sharp unless the device asks for them filtered;
  // farther ones blend rather than flicker.
  const bool linear = record.def.flags & HxSrVisTextureDef::kLinearFilter;
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  m_reader.samplers().deactivateTextureUnit(unit);
  return name;
}

void HxSrRndNoGLLocalRendition::finalizeTextureRec(std::uint64_t id, TextureRec* record)
{
  if (record)
    onTextureDeletedGL2(id, static_cast<TextureRecGL2&>(*record));
}

// The device may delete a texture while another context is current: its names wait for ours.
void HxSrRndNoGLLocalRendition::onTextureDeletedGL2(std::uint64_t, TextureRecGL2& record)
{
  for (TextureBinding& slot : record.slots) {
    if (slot.name)
      m_pendingTextures.push_back(slot.name);
    if (slot.paletteName)
      m_pendingTextures.push_back(slot.paletteName);
    slot = TextureBinding();
  }
}

void HxSrRndNoGLLocalRendition::metafileGetPredefinedTextureBinding(PredefinedTextureType type, unsigned index,
                                                                    TextureBinding& binding)
{
  HxSrVisRendition::ClientSettings settings;
  obtainClientSettings(settings);
  HxSrRndNoGLPredefinedTextures::Setup setup;
  setup.samplers = &m_reader.samplers();
  setup.gl = m_localContext.get();
  // Without the client's word that non-power-of-two textures work, sides are powers of two.
  setup.powerOfTwo = !(settings.featureFlags & 0x2);
  if (settings.maxTextureSize)
    setup.largestSize = settings.maxTextureSize;
  setup.linetype = [this](unsigned slot, std::vector<std::uint8_t>& bytes) {
    HxSrVisLinetype linetype;
    linetype.lineType = slot;
    return generateLinetypeTexture(&linetype, bytes, 1);
  };
  setup.filltype = [this](unsigned slot, std::vector<std::uint8_t>& bytes) {
    HxSrVisFillStyle fill;
    fill.fillStyle = 64 + slot;
    return generateFilltypeTexture(&fill, bytes, 32, 32, 1);
  };
  predefinedTextures.binding(type, index, setup, binding);
}

// The largest point size and line width the context draws: the upper ends of its ranges. An ES
// context draws lines one pixel wide only.
void HxSrRndNoGLLocalRendition::readPointAndLineLimits()
{
  constexpr std::uint32_t kLineWidthRange = 0x0B22, kPointSizeRange = 0x0B12, kAliasedPointSizeRange = 0x846D;
  const bool desktop = m_localContext->isExtensionBasedEmulation();
  float range[2] = {1.0f, 1.0f};
  if (desktop) {
    m_localContext->noglGetFloatv(kLineWidthRange, range);
    clientSettings.maxLineWidth = std::max(range[1], 1.0f);
  }
  range[0] = range[1] = 1.0f;
  m_localContext->noglGetFloatv(desktop ? kPointSizeRange : kAliasedPointSizeRange, range);
  clientSettings.maxPointSize = std::max(range[1], 1.0f);
}

void HxSrRndNoGLLocalRendition::readClientInfo()
{
  using Info = HxSrVisRendition::ClientInfo;
  constexpr std::uint32_t kStrings[Info::kNumStrings] = {GL_VENDOR, GL_RENDERER, GL_VERSION,
                                                         GL_SHADING_LANGUAGE_VERSION, GL_EXTENSIONS};
  for (unsigned i = 0; i < Info::kNumStrings; ++i) {
    // A string the context does not give stays empty.
    const std::uint8_t* text = m_localContext->noglGetString(kStrings[i]);
    clientSettings.clientInfo.infoStrings[i].doSetNewBuf(reinterpret_cast<const char*>(text));
  }
  clientSettings.limits[0] = m_reader.samplers().limit(HxSrGL2ScGeneratedShaders::fragment);
  clientSettings.obtained = true;
}

// What the context's textures and indexes allow, in the client flags: bit 0 textures of any size
// with every wrap and filter, bit 1 textures of any size at all, bit 2 BGRA pixel transfer, bit 3
// BGRA textures, bit 11 32-bit element indexes; and the largest texture side it takes.
void HxSrRndNoGLLocalRendition::readTextureFeatures()
{
  using R = HxSrRndNoGLExtensionsRegistry;
  R* registry = m_localContext->extensionsRegistry();
  constexpr std::uint32_t kAnyTextureSizeFull = 0x1, kAnyTextureSize = 0x2, kBgraTransfer = 0x4, kBgraTextures = 0x8,
                          kUintIndexes = 0x800;
  std::uint32_t flags = 0;
  if (registry) {
    const std::pair<R::ExtensionName, std::uint32_t> features[] = {{R::TextureNPOTBase, kAnyTextureSizeFull},
                                                                   {R::TextureNPOT, kAnyTextureSize},
                                                                   {R::PixelFormatBGRA, kBgraTransfer},
                                                                   {R::TextureFormatBGRA, kBgraTextures},
                                                                   {R::ElementIndexUint, kUintIndexes}};
    for (const auto& [extension, flag] : features)
      if (registry->isExtensionSupported(extension))
        flags |= flag;
  }
  clientSettings.featureFlags = flags;
  int largest = 0;
  m_localContext->noglGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (largest > 0)
    clientSettings.maxTextureSize = std::uint32_t(largest);
}
