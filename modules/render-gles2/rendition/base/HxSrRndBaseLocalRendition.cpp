// The base rendition's construction, client set-up, context handling and device update.
#include "base/HxSrRndBaseLocalRendition.h"

#include "base/HxSrRndNoGLRenderConfig.h"
#include "base/HxSrRndSceneGraphConnection.h"
#include "kit/HxError.h"
#include "manager/HxSrRndSgRootConfig.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "srvis/HxColorConverterCallback.h"
#include "srvis/HxSrVisFrameSlice.h"
#include "tasks/HxSrRndSgTasksQueue.h"

namespace {
// The default material every rendition starts with: twenty channel components.
HxSrVisMaterialDef defaultMaterial()
{
  HxSrVisMaterialDef def;
  for (int component = 0; component < 20; ++component) {
    // Integer division picks the channel and the remainder its half, so component 5 is half 1 of
    // channel 2. Twenty components fill both halves of channels 0 to 9.
    HxSrVisMaterialChannelComponent& half = def.channels[component / 2].halves[component % 2];
    // Components 4 and 5 are the two halves of channel 2, the one channel whose first three values
    // are 1 instead of 0.
    bool lit = component == 4 || component == 5;
    for (int i = 0; i < 3; ++i)
      half.values[i] = lit ? 1.0f : 0.0f;
    half.values[3] = 1.0f;
    half.values[4] = (component < 2 || lit) ? 0.0f : 1.0f;
    half.values[5] = 1.0f;
    // The test for components below 4 comes first, so 0 to 3 get 1, the lit pair 4 and 5 gets
    // -12.8, and 6 to 19 get 0.
    half.values[6] = component < 4 ? 1.0f : lit ? -12.8f : 0.0f;
    half.values[7] = 0.0f;
  }
  return def;
}
} // namespace

// The connection is built first and receives a rendition still under construction: the scene graph
// and the record tables are declared after it and do not exist yet. Keep that declaration order,
// since it also makes the scene graph go before the connection it points to.
HxSrRndBaseLocalRendition::HxSrRndBaseLocalRendition()
    : m_sceneGraphConnection(std::make_unique<HxSrRndSceneGraphConnection>(*this)),
      m_sceneGraph(std::make_unique<HxSrRndSgSceneGraphGlobal>())
{
  m_sceneGraph->setRendererConnection(m_sceneGraphConnection.get());
  // What a rendition reports before a GL rendition asks its context.
  clientSettings.maxTextureSize = 2048;
  clientSettings.value = 4;
  clientSettings.maxLineWidth = 1.0f;
  clientSettings.maxPointSize = 1.0f;
  clientSettings.limits[0] = 8;
  clientSettings.limits[1] = 4;
}

// Virtual calls made from here reach this class's versions, because the derived part is already
// gone. A derived rendition therefore has to give up its own context resources in its own
// destructor.
HxSrRndBaseLocalRendition::~HxSrRndBaseLocalRendition()
{
  // Nothing leaves a destructor: a context that cannot be given up cleanly (memory ran out)
  // goes with the rendition.
  try {
    destroyContext();
  } catch (...) {}
  m_sceneGraphConnection->closeStreams();
  m_stateBranches.clear();
  m_visualStyles.clear();
  m_extensionObjects.clear();
  // Streams must be detached while their containers still exist, so this runs before the viewports
  // and metafiles are cleared.
  releaseSceneGraphs();
  m_layers.clear();
  m_materials.clear();
  m_textures.clear();
  // Light references hold their light records: drop the viewports' branches first.
  m_viewports.clear();
  m_lights.clear();
  m_metafiles.clear();
  // This is a plain pointer to a record that the overlay table owns, so it is reset before the
  // table is emptied.
  m_firstOverlayInOrder = nullptr;
  m_overlays.clear();
}

// The client may be null, which selects own-id mode. The mode is settled before the first records
// are announced, because it decides whether display ids are the device's ids or container
// addresses.
void HxSrRndBaseLocalRendition::setupClientContext(HxSrRndLocalRenditionClient* client, HxSrRndRenderModule* module)
{
  m_localClient.setup(client, module);
  m_stateBranchSource = client ? client->externalStateBranchSource() : HxSmartPtr<HxRxObject>();
  if (m_stateBranchSource)
    m_renditionFlags &= ~kOwnIdMode;
  else
    m_renditionFlags |= kOwnIdMode;
  initMetaRenderIfaceSelector();
  // Material 0 and overlay 0 go through the same virtual calls the device uses, so a derived
  // rendition's overrides see them too.
  onMaterialAdded(0, defaultMaterial());
  HxSrVisOverlayDef mainOverlay;
  mainOverlay.flags = 0xC7;
  mainOverlay.renderOrder = 0;
  onOverlayAdded(0, mainOverlay);
}

bool HxSrRndBaseLocalRendition::isContextCreated() const
{
  return m_localContext && m_localContext->isContextCreated();
}

// An existing context is updated, a missing one is made if there is a client, and with neither the
// pointer stays null. A failed creation is reported to the client and not thrown; as the pointer
// is still null, the next update tries again.
void HxSrRndBaseLocalRendition::createContext(HxSrVisRenderClient* client)
{
  if (m_localContext) {
    m_localContext->updateContext(client);
  } else if (client) {
    // Without a render client there is no surface to make a context for: one made then
    // would never be created later.
    m_localContext = m_localClient.createLocalContext(client);
    if (!m_localContext)
      client->emitError("Can't create local context.");
  }
  // Runs on every call, also when the context is the same as before or null, so an override has to
  // accept a repeated pointer.
  LocalContextChanged(m_localContext.get());
}

void HxSrRndBaseLocalRendition::destroyContext()
{
  // Announced before anything is released, so that a derived rendition can let go of what it holds
  // while the context still exists.
  LocalContextChanged(nullptr);
  finalizeExtensionObjects();
  m_metafiles.forEach([this](const HxSrRndContainerRegistry::Entry& entry) {
    // Containers that are lent out at this moment are passed over.
    if (entry.lendCount.load() == 0)
      finalizeStream(entry.container);
  });
  if (m_localContext) {
    m_localContext->destroyContext();
    m_localContext = nullptr;
  }
  // With the size at zero, the next rendered frame finds a difference from any real window and
  // takes the size again.
  m_outputWidth = 0;
  m_outputHeight = 0;
}

void HxSrRndBaseLocalRendition::processContextData(bool push)
{
  if (push == m_contextDataSaved)
    return;
  if (push)
    pushContextData();
  else
    popContextData();
  // Set after the hook returns: if the hook throws, the old state stays on record and the call can
  // be repeated.
  m_contextDataSaved = push;
}

void HxSrRndBaseLocalRendition::makeCurrentContext(HxSrVisRenderClient* client)
{
  // Outside an update the processing device is null, and a null client (the renderer version
  // check) makes the context current then.
  if (client != m_processingDevice || !m_localContext)
    return;
  // An earlier push that was not finalized is taken back first, so at most one push is outstanding
  // however often this is called.
  if (m_renditionFlags & kContextPushed)
    m_localContext->popCurrentContext();
  // The flag records whether there is something to pop later; the context is made current in
  // either case.
  if (m_localContext->pushCurrentContext())
    m_renditionFlags |= kContextPushed;
  else
    m_renditionFlags &= ~kContextPushed;
  m_localContext->makeCurrentContext();
}

void HxSrRndBaseLocalRendition::finalizeCurrentContext(HxSrVisRenderClient* client)
{
  // Without the flag there is nothing to pop, so a second call does nothing. The client must still
  // be the one being processed.
  if (client != m_processingDevice || !m_localContext || !(m_renditionFlags & kContextPushed))
    return;
  m_localContext->popCurrentContext();
  m_renditionFlags &= ~kContextPushed;
}

void HxSrRndBaseLocalRendition::beginDeviceProcessing(HxSrVisRenderClient* client)
{
  // Must come before makeCurrentContext, which ignores a client that differs from the processing
  // device.
  m_processingDevice = client;
  m_fontsCache = client ? client->ttfFontsCache() : nullptr;
  makeCurrentContext(client);
}

void HxSrRndBaseLocalRendition::endDeviceProcessing(HxSrVisRenderClient* client)
{
  // Must come before the processing device is cleared, or the client would no longer match and the
  // pushed context would stay.
  finalizeCurrentContext(client);
  m_processingDevice = nullptr;
}

void HxSrRndBaseLocalRendition::initRenderProcCaps(HxSrVisRenderClient* client)
{
  if (!client) {
    // The null call at the end of an update clears the capabilities but keeps kSceneGraphInUse, so
    // redrawsInvalidOnly still answers for the last update.
    m_renderProcCaps = 0;
    return;
  }
  uint32_t caps = renditionCaps;
  bool partial = client->usePartialUpdate();
  // The scene graph needs partial update as well, and then takes its place: the kPartialUpdate
  // capability is set only while the scene graph is not in use.
  if (partial && client->useSceneGraph())
    m_renditionFlags |= kSceneGraphInUse;
  else
    m_renditionFlags &= ~kSceneGraphInUse;
  auto setCap = [&caps](uint32_t bit, bool on) { caps = on ? caps | bit : caps & ~bit; };
  setCap(kPartialUpdate, partial && !(m_renditionFlags & kSceneGraphInUse));
  setCap(kCompositeMetafiles, client->useCompositeMetafiles());
  setCap(kVisualStyles, client->useVisualStyles());
  setCap(kOverlays, client->useOverlays());
  // The client can switch off what the rendition supports but cannot add to it. With renditionCaps
  // 0x3D and a client that uses the scene graph, visual styles and overlays but no composite
  // metafiles, 0x3D loses 0x1 and 0x4 and gives 0x38. With 0x10 the result is 0x10 whatever the
  // client wants.
  m_renderProcCaps = caps & renditionCaps;
}

// An update passes through state 1 when it begins, 2 before rendering and 0 when it ends. The hint
// is 0, 1 to force or 2 to delay; delay is read last and wins when both are set.
void HxSrRndBaseLocalRendition::setSceneGraphManagingState(HxSrVisRenderClient* client, uint32_t state)
{
  uint32_t hint = 0;
  bool hasScheduler = false;
  unsigned long long scheduler = 0;
  if (client) {
    bool force = false, delay = false;
    if (client->readProperty(L"ForcePartialUpdate", force) && force)
      hint = 1;
    if (client->readProperty(L"DelaySceneGraphProc", delay) && delay)
      hint = 2;
    hasScheduler = client->readProperty(L"SceneGraphScheduler", scheduler);
  }
  // The device's own task scheduler, given by address; 0 hands the tasks back to the queue.
  HxSrRndSgTasksQueue& tasks = m_sceneGraph->tasksQueue();
  auto* wanted = reinterpret_cast<HxSrRndSgSceneGraphTaskScheduler*>(uintptr_t(scheduler));
  // A property that cannot be read leaves the scheduler as it is, and one already installed is not
  // installed again.
  if (hasScheduler && (wanted || tasks.externalTasksScheduler()) && wanted != tasks.externalTasksScheduler())
    tasks.installExternalTasksScheduler(wanted);
  if (state != m_sceneGraphState) {
    m_sceneGraphState = state;
    m_sceneGraphHint = hint;
  }
  // Compared with the manager's own state, not the copy kept here, so a hint that changes while
  // the state stays the same is not passed on.
  if (state != m_sceneGraph->managingState())
    m_sceneGraph->updateManagingState(HxSrRndSgSceneGraphGlobal::ManagingState(state),
                                      HxSrRndSgSceneGraphGlobal::ProcessingHint(hint));
}

void HxSrRndBaseLocalRendition::onDeviceUpdateBegin(HxSrVisRenderClient* client)
{
  // The context has to exist before beginDeviceProcessing can make it current.
  createContext(client);
  initRenderProcCaps(client);
  beginDeviceProcessing(client);
  // Without a render client there is nothing to read: the values in force stay.
  if (client)
    readDeviceProperties(*client);
  initializeHighlightingStyles(client);
  setSceneGraphManagingState(client, 1);
}

void HxSrRndBaseLocalRendition::readDeviceProperties(HxSrVisRenderClient& client)
{
  int limit = 0;
  if (client.readProperty(L"LightSourcesLimit", limit) && limit != m_lightsLimits.requested) {
    m_lightsLimits.requested = limit;
    // Clearing the bit marks the computed limit as out of date; an unchanged request keeps it.
    m_lightsLimits.computed &= ~HxSrRndNumLightsLimits::kComputed;
  }
  bool single = false;
  if (client.readProperty(L"SingleOverlayMutation", single))
    m_renditionFlags = single ? m_renditionFlags | kSingleOverlayMutation : m_renditionFlags & ~kSingleOverlayMutation;
  unsigned long long options = 0;
  if (client.readProperty(L"SceneGraphOptions", options) && options)
    m_sceneGraph->setExternalSceneGraphOptions(
        *reinterpret_cast<const HxSrRndSgSceneGraphSettingsUI*>(uintptr_t(options)));
  if (renderConfig) {
    bool discard = false;
    if (client.readProperty(L"DiscardBackFaces", discard))
      renderConfig->defaultFaceCulling = discard ? 1 : 0;
    unsigned long long address = 0;
    if (client.readProperty(L"ColorConverter", address) && address) {
      // The integer must hold the address of an HxRxObject, as this cast checks nothing; only the
      // step from there to the converter is verified, and another class throws.
      auto* object = reinterpret_cast<HxRxObject*>(uintptr_t(address));
      auto* converter = dynamic_cast<HxColorConverterCallback*>(object);
      if (!converter)
        throw HxError(kNotThatKindOfClass);
      renderConfig->colorConverter = converter;
      renderConfig->convertHighlightColors = converter->convertBackgroundColors();
    } else {
      // Unlike the properties above, a missing or zero converter resets the setting: colours are
      // no longer converted.
      renderConfig->colorConverter = nullptr;
    }
  }
  if (readerState) {
    uint16_t bit = HxSrRndReaderState::kRasterImageContentsHighlight;
    readerState->displayFlags = client.rasterImageContentsHighlight() ? uint16_t(readerState->displayFlags | bit)
                                                                      : uint16_t(readerState->displayFlags & ~bit);
  }
}

void HxSrRndBaseLocalRendition::onDeviceUpdateEnd(HxSrVisRenderClient* client, bool render)
{
  setSceneGraphManagingState(client, 2);
  if (render) {
    if (client && (client->outputWindowWidth() != m_outputWidth || client->outputWindowHeight() != m_outputHeight)) {
      m_outputWidth = client->outputWindowWidth();
      m_outputHeight = client->outputWindowHeight();
    }
    // The slice is the context's for this frame only: nothing drawn between two frames is
    // sliced.
    struct Sliced
    {
      HxSrRndLocalContext* context;
      // A destructor does the reset so that the context loses the slice even when rendering
      // throws.
      ~Sliced()
      {
        if (context)
          context->setFrameSlice(nullptr);
      }
    } sliced{m_frameSlice && m_localContext ? m_localContext.get() : nullptr};
    if (sliced.context)
      sliced.context->setFrameSlice(m_frameSlice);
    if (m_frameSlice)
      m_sceneGraph->tasksQueue().holdApplying(true);
    // The parameter named render hides the method, hence the explicit this.
    this->render();
    // A frame in slices is presented whole, by its last slice.
    if (m_localContext && (!m_frameSlice || m_frameSlice->reachedEnd()))
      m_localContext->presentContext();
  }
  // Between the slices of a frame the graph stays as its first slice drew it: a union joined
  // meanwhile would change the draws the later slices count on, and the frame would start
  // again. Any other update lets the changes made meanwhile in.
  m_sceneGraph->tasksQueue().holdApplying(render && m_frameSlice && !m_frameSlice->reachedEnd());
  // The graph returns to state 0 while the context is still current; endDeviceProcessing gives the
  // context up and so comes last.
  setSceneGraphManagingState(client, 0);
  initRenderProcCaps(nullptr);
  endDeviceProcessing(client);
}

uint32_t HxSrRndBaseLocalRendition::getBackgroundColor() const
{
  uint32_t color = uint32_t(m_surfaceDef.backgroundColor);
  // The surface's colour is converted only if the converter asked for background colours when the
  // update read it.
  if (renderConfig && renderConfig->colorConverter && renderConfig->convertHighlightColors)
    color = renderConfig->colorConverter->convert(color);
  return color;
}

void* HxSrRndBaseLocalRendition::createSharingProvider()
{
  return m_localClient.renditionClient ? m_localClient.renditionClient->createSharingProvider() : nullptr;
}

bool HxSrRndBaseLocalRendition::generateLinetypeTexture(const HxSrVisLinetype* linetype, std::vector<uint8_t>& texture,
                                                        uint8_t scale)
{
  // Without a rendition client the answer is false and the texture is left untouched.
  return m_localClient.renditionClient &&
         m_localClient.renditionClient->generateLinetypeTexture(linetype, texture, scale);
}

bool HxSrRndBaseLocalRendition::generateFilltypeTexture(const HxSrVisFillStyle* fill, std::vector<uint8_t>& texture,
                                                        uint32_t width, uint32_t height, uint8_t scale)
{
  return m_localClient.renditionClient &&
         m_localClient.renditionClient->generateFilltypeTexture(fill, texture, width, height, scale);
}

uint32_t HxSrRndBaseLocalRendition::mtDataTypeProcessing(uint32_t dataType) const
{
  static const uint32_t kValues[] = {3, 0x11185, 1,       1, 1,       1, 3, 3,       3,       0x11385, 1,
                                     1, 3,       0x11485, 3, 0x11505, 1, 1, 0x11185, 0x11185, 3,       0x11685};
  // The table covers types 6 to 27, one entry each: 7 reads entry 1 and gives 0x11185, 27 reads
  // the last, entry 21, while 5 and 28 fall outside and give 1. A change to the table has to move
  // these bounds with it.
  return dataType >= 6 && dataType <= 27 ? kValues[dataType - 6] : 1;
}
