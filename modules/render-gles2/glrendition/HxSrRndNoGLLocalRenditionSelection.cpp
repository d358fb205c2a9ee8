// The GL rendition's picking: the selection pass, its read-back and the decoding of a pixel.

#include "HxSrRndNoGLLocalRendition.h"

#include "format/HxSrVisFlatMetafileContainer.h"
#include "HxSrRndNoGLOffscreenTarget.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "streams/HxSrRndSgMultiPropsAccessor.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"
#include "srvis/HxSrRndLocalContext.h"
#include "srvis/HxSrVisDeviceDefs.h"
#include "srvis/HxSrRndNoGLExtensionsRegistry.h"

#include <GL/gl.h>
#include <GL/glext.h>

unsigned HxSrRndNoGLLocalRendition::getSelectionLevel() const
{
  const auto* version = reinterpret_cast<const char*>(m_localContext->noglGetString(GL_SHADING_LANGUAGE_VERSION));
  HxSrRndNoGLExtensionsRegistry* registry = m_localContext->extensionsRegistry();
  const bool drawBuffers = registry && registry->isExtensionSupported(HxSrRndNoGLExtensionsRegistry::DrawBuffers);
  return GPUSelection::selectionLevel(m_hasSelectionLevel ? &m_requestedSelectionLevel : nullptr, version, drawBuffers);
}

bool HxSrRndNoGLLocalRendition::isSelectTextureValid(std::uint64_t viewportId) const
{
  return m_selection.viewportId == viewportId && !m_selection.textureA.empty() && m_localContext &&
         m_selection.level == getSelectionLevel();
}

void HxSrRndNoGLLocalRendition::getSelectedObject(std::uint64_t viewportId, std::uint32_t x, std::uint32_t y,
                                                  HxArray<std::uint64_t>& ids, std::uint64_t* marker)
{
  if (!m_localContext || !m_localContext->isContextCreated() || !m_extensionsReady)
    return;
  m_localContext->makeCurrentContext();
  const unsigned level = getSelectionLevel();
  // A level no pixel decodes at (a device without GPU selection asks for 0) picks nothing:
  // the pass, which draws the whole viewport once more, would be drawn and read back for
  // nothing, and would hold the GL's binning of all of it on top of the frame's.
  if (!GPUSelection::decodable(level)) {
    resetSelection();
    return;
  }
  setSceneGraphManagingState(m_processingDevice, 2);
  const bool sceneGraph = m_renditionFlags & kSceneGraphInUse;
  // With the scene graph the drawing is kept until it changes; without it every pick draws.
  // The workers' changes count too: a stream the drawing played may have gone into a union
  // since and given up its arrays, whose marker ranges name what a pixel of it shows. A change
  // made while this pass draws is counted against the next pick.
  const std::uint64_t streamChanges = sceneGraph ? this->sceneGraph().streamChanges() : 0;
  if (!(viewportId == m_selection.viewportId && !m_selection.textureA.empty() && m_selection.level == level &&
        sceneGraph && m_selection.sceneGraphChanges == streamChanges)) {
    resetSelection();
    m_selection.viewportId = viewportId;
    m_selection.sceneGraphMode = sceneGraph;
    m_selection.level = level;
    m_selection.sceneGraphChanges = streamChanges;
    updateSelectTexture();
  }
  if (m_selection.textureA.empty())
    return;
  // What the viewport's clip takes away is not drawn, so it is not picked either: a texel
  // counts where its centre lies in the clip region, as a drawn pixel's does.
  const ViewportRec* viewport = findViewport(viewportId);
  const HxSrVisViewportClipDef* clip = viewport && viewport->clip.clips() ? &viewport->clip : nullptr;
  const float scale = m_selection.scale;
  const std::uint32_t rows = m_selection.textureA.height;
  const auto shown = [clip, scale, rows](unsigned tx, unsigned ty) {
    return clip->clipRegion.stripsHold((double(tx) + 0.5) / scale, (double(rows) - double(ty) - 0.5) / scale);
  };
  GPUSelection::Hit hit;
  if (GPUSelection::pickPixel(m_selection.level, m_selection.textureA, m_selection.textureB, m_selection.scale, x, y,
                              m_selection.list.size(), hit,
                              clip ? std::function<bool(unsigned, unsigned)>(shown)
                                   : std::function<bool(unsigned, unsigned)>())) {
    if (m_selection.sceneGraphMode)
      resolveSceneGraphPick(hit, ids, marker);
    else
      resolvePick(hit, ids, marker);
  }
}

void HxSrRndNoGLLocalRendition::resolvePick(const GPUSelection::Hit& hit, HxArray<std::uint64_t>& ids,
                                            std::uint64_t* marker) const
{
  using Kind = GPUSelection::Kind;
  const GPUSelection::Nearest nearest = GPUSelection::nearestObjects(m_selection.list, hit.index);
  const GPUSelection::Object* metafile = nullptr;
  const GPUSelection::Object* explicitId = nullptr;
  GPUSelection::owners(m_selection.list, hit.index, metafile, explicitId);
  std::uint64_t id1 = explicitId ? explicitId->value : 0;
  std::uint64_t id2 = metafile ? streamId(metafile->value) : 0;
  // A stream the scene graph joined (a union) is no metafile of the device: its metafile
  // markers name the part drawn at the pixel.
  const HxSrVisFlatMetafileContainer* container = nullptr;
  if (metafile) {
    if (const auto entry = m_metafiles.byAddress(metafile->value))
      container = dynamic_cast<const HxSrVisFlatMetafileContainer*>(entry->container);
    else if (HxSrVisMetafileContainer* joined = sceneGraphStreamOfViewport(m_selection.viewportId, metafile->value))
      container = joined;
  }
  const bool joined = metafile && !id2 && container;
  // Marker ranges need the primitive numbers of the levels above 1.
  const bool byRanges = metafile && (joined || marker) && m_selection.level >= 2;
  if (!byRanges) {
    if (joined && nearest.found[Kind::kMetafileMarker])
      id2 = streamId(nearest.value[Kind::kMetafileMarker]);
  } else {
    const std::uint64_t vertex = nearest.value[Kind::kDraw] + hit.primitiveStart;
    std::uint64_t picked = nearest.value[Kind::kMarker];
    // The range of marker array k of the picked metafile holding the vertex; arrays that are
    // not there are ignored.
    auto range = [&](Kind kind) -> const HxSrVisMarker* {
      if (!nearest.found[kind] || !container || nearest.value[kind] >= container->numArrays())
        return nullptr;
      const HxSrVisArrayWrapper& array = container->array(std::uint32_t(nearest.value[kind]));
      if (array.type() != HxSrVisArrayWrapper::kMarkers || array.dataSize() != HxSrVisArrayWrapper::kDs128)
        return nullptr;
      return GPUSelection::rangeHolding(array.dataAs<HxSrVisMarker>(), array.count(),
                                        GPUSelection::rangeVertex(nearest, kind, vertex));
    };
    if (const HxSrVisMarker* r = range(Kind::kMarkerArray))
      picked = r->marker;
    if (const HxSrVisMarker* r = range(Kind::kMetafileMarkerArray))
      if (const std::uint64_t nested = streamId(r->marker))
        (joined ? id2 : id1) = nested;
    if (nearest.found[Kind::kMetafileMarker])
      if (const std::uint64_t nested = streamId(nearest.value[Kind::kMetafileMarker]))
        id2 = nested;
    if (marker)
      *marker = picked;
  }
  if (id1)
    ids.push_back(id1);
  if (id2 && id2 != id1)
    ids.push_back(id2);
}

namespace {

// A metafile drawn only inside another one: a pick names the one it is drawn in.
constexpr std::uint16_t kNestedMetafile = 0x8;

const HxSrRndSgExpand* expandIn(const HxSrRndSgSceneGraphGlobal& manager, const HxSrVisMetafileContainer* container)
{
  const HxSrRndSgStream* stream = dynamic_cast<const HxSrRndSgStream*>(container);
  return stream ? hxSrRndSgFindExpand(stream, &manager) : nullptr;
}

// The expansion one level up, when the path has one (a member waiting for its block is its own parent).
const HxSrRndSgExpand* parentExpand(const HxSrRndSgExpand* expand)
{
  const HxSrRndSgExpand* parent = expand ? expand->pathParent() : nullptr;
  return parent != expand ? parent : nullptr;
}

// The range of a marker array of the container holding the vertex; null for an index that
// names no marker array of it.
const HxSrVisMarker* markerRange(const HxSrVisMetafileContainer* metafile, const GPUSelection::Nearest& nearest,
                                 GPUSelection::Kind kind, std::uint64_t vertex)
{
  const auto* container = dynamic_cast<const HxSrVisFlatMetafileContainer*>(metafile);
  if (!nearest.found[kind] || !container || nearest.value[kind] >= container->numArrays())
    return nullptr;
  const HxSrVisArrayWrapper& array = container->array(std::uint32_t(nearest.value[kind]));
  if (array.type() != HxSrVisArrayWrapper::kMarkers || array.dataSize() != HxSrVisArrayWrapper::kDs128)
    return nullptr;
  return GPUSelection::rangeHolding(array.dataAs<HxSrVisMarker>(), array.count(),
                                    GPUSelection::rangeVertex(nearest, kind, vertex));
}

} // namespace

void HxSrRndNoGLLocalRendition::resolveSceneGraphPick(const GPUSelection::Hit& hit, HxArray<std::uint64_t>& ids,
                                                      std::uint64_t* marker) const
{
  using Kind = GPUSelection::Kind;
  const std::vector<GPUSelection::Object>& list = m_selection.list;
  const GPUSelection::Nearest nearest = GPUSelection::nearestObjects(list, hit.index);
  auto isMetafile = [&](std::int64_t i) {
    return list[std::size_t(i)].kind == Kind::kMetafile && list[std::size_t(i)].value;
  };
  std::int64_t at = hit.index;
  while (at >= 0 && !isMetafile(at))
    --at;
  if (at < 0)
    return;
  const std::uint64_t vertex = nearest.value[Kind::kDraw] + hit.primitiveStart;
  const bool ranges = m_selection.level >= 2;
  // The stream drawn holds the marker arrays the pass numbered; for a union it is not the
  // member that names the object.
  const HxSrVisMetafileContainer* drawn = liveContainer(list[std::size_t(at)].value);
  const HxSrVisMetafileContainer* picked = drawn;
  // A stream the scene graph joined (a union) stands for the member drawn at the pixel, which
  // its metafile markers name.
  if (picked && !streamId(list[std::size_t(at)].value)) {
    const HxSrVisMarker* part = ranges ? markerRange(drawn, nearest, Kind::kMetafileMarkerArray, vertex) : nullptr;
    const std::uint64_t member = part ? part->marker : nearest.value[Kind::kMetafileMarker];
    if (const HxSrVisMetafileContainer* joined = member ? liveContainer(member) : nullptr)
      picked = joined;
  }
  std::uint64_t id1 = 0, id2 = 0;
  if (picked) {
    id2 = sceneGraphPathOwnerId(picked);
    if (!id2)
      id2 = sceneGraphParentId(picked);
    if (!id2)
      id2 = sceneGraphStreamId(picked);
  }
  // The first metafile from the picked one back that is not nested in another names the object.
  for (std::int64_t i = at; i >= 0; --i) {
    if (!isMetafile(i))
      continue;
    const HxSrVisMetafileContainer* top = i == at ? picked : liveContainer(list[std::size_t(i)].value);
    if (!top || (top->displayFlags() & kNestedMetafile))
      continue;
    id1 = hasPathParent(top) ? sceneGraphParentId(top) : sceneGraphStreamId(top);
    break;
  }
  // Markers need the primitive numbers of the levels above 1.
  if (marker && picked && ranges) {
    std::uint64_t m = nearest.value[Kind::kMarker];
    if (const HxSrVisMarker* r = markerRange(drawn, nearest, Kind::kMarkerArray, vertex))
      m = r->marker;
    if (const HxSrVisMarker* r = markerRange(drawn, nearest, Kind::kMetafileMarkerArray, vertex))
      if (const HxSrVisMetafileContainer* nested = r->marker ? liveContainer(r->marker) : nullptr) {
        if (const std::uint64_t owner = sceneGraphPathOwnerId(nested))
          id2 = owner;
        const std::uint64_t parent = sceneGraphParentId(nested);
        id1 = parent ? parent : sceneGraphStreamId(nested);
      }
    if (nearest.found[Kind::kMetafileMarker])
      if (const HxSrVisMetafileContainer* nested = liveContainer(nearest.value[Kind::kMetafileMarker]))
        id2 = hasPathParent(nested) ? sceneGraphParentId(nested) : sceneGraphStreamId(nested);
    *marker = m;
  }
  if (id1)
    ids.push_back(id1);
  if (id2 && id2 != id1)
    ids.push_back(id2);
}

const HxSrVisMetafileContainer* HxSrRndNoGLLocalRendition::liveContainer(std::uint64_t address) const
{
  if (const auto entry = m_metafiles.byAddress(address))
    return entry->container;
  return sceneGraphStreamOfViewport(m_selection.viewportId, address);
}

std::uint64_t HxSrRndNoGLLocalRendition::sceneGraphStreamId(const HxSrVisMetafileContainer* container) const
{
  const std::uint64_t owner =
      HxSrRndSgMultiPropsAccessor::expandIdValue(expandIn(sceneGraph(), container), HxSrRndSgStreamProps::kPropOwner);
  // A device that names no owners still picks its metafiles.
  return owner ? owner : streamId(reinterpret_cast<std::uintptr_t>(container));
}

std::uint64_t HxSrRndNoGLLocalRendition::sceneGraphParentId(const HxSrVisMetafileContainer* container) const
{
  return HxSrRndSgMultiPropsAccessor::expandIdValue(parentExpand(expandIn(sceneGraph(), container)),
                                                    HxSrRndSgStreamProps::kPropOwner);
}

std::uint64_t HxSrRndNoGLLocalRendition::sceneGraphPathOwnerId(const HxSrVisMetafileContainer* container) const
{
  const HxSrRndSgExpand* expand = expandIn(sceneGraph(), container);
  const HxSrRndSgStream* source = expand && expand->m_pathData ? expand->m_pathData->m_sourceStream : nullptr;
  return source ? sceneGraphStreamId(source) : 0;
}

bool HxSrRndNoGLLocalRendition::hasPathParent(const HxSrVisMetafileContainer* container) const
{
  return parentExpand(expandIn(sceneGraph(), container)) != nullptr;
}

// The id the device registered a live metafile under; 0 for an address that is no metafile
// of the device (also a stream the scene graph made).
std::uint64_t HxSrRndNoGLLocalRendition::streamId(std::uint64_t containerAddress) const
{
  const auto entry = m_metafiles.byAddress(containerAddress);
  return entry && entry->id != HxSrRndContainerRegistry::kMadeStreamId ? entry->id : 0;
}

void HxSrRndNoGLLocalRendition::invalidateSelectionTexture(std::uint64_t viewportId)
{
  if (viewportId == 0 || viewportId == m_selection.viewportId)
    resetSelection();
}

void HxSrRndNoGLLocalRendition::resetSelection()
{
  m_pendingBuffers.post(m_selection.reset());
}

// Recording ------------------------------------------------------------------------------------

namespace {

// Faces of two products that share a plane fight over their depths as the camera moves. Each
// metafile of the list draws its faces pushed back by a step of its own, one of eight: the one
// its maker gave it (a batch of products holds those of one step), else one picked by its
// address (so that it keeps it from frame to frame), each step past the depths' rounding.
// What is no solid body (a room's volume, whose faces lie on its walls) goes behind them all.
class ProductDepthStep
{
public:
  ProductDepthStep(HxSrRndNoGLPolygonOffsetState& offset, const HxSrVisMetafileContainer* container, bool stepped)
      : m_offset(offset), m_level(levelOf(container, stepped))
  {
    if (!m_level)
      return;
    m_was = offset.value();
    m_wasOn = offset.on();
    const HxSrRndNoGLPolygonOffsetPolicy::Value base = m_wasOn ? m_was : HxSrRndNoGLPolygonOffsetPolicy::Value{};
    offset.set({base.factor, base.units + 2.0f * float(m_level)});
    offset.enable();
  }
  ~ProductDepthStep()
  {
    if (!m_level)
      return;
    m_offset.set(m_was);
    if (!m_wasOn)
      m_offset.disable();
  }
  ProductDepthStep(const ProductDepthStep&) = delete;
  ProductDepthStep& operator=(const ProductDepthStep&) = delete;

private:
  static int levelOf(const HxSrVisMetafileContainer* container, bool stepped)
  {
    if (!stepped || !container)
      return 0;
    if (container->displayFlags() & HxSrVisSectionDef::kUncappedMetafile)
      return 9;
    if (container->depthStep() >= 0)
      return container->depthStep();
    return int((std::uintptr_t(container) * 0x9E3779B97F4A7C15ull) >> 61);
  }

  HxSrRndNoGLPolygonOffsetState& m_offset;
  int m_level;
  HxSrRndNoGLPolygonOffsetPolicy::Value m_was;
  bool m_wasOn = false;
};

} // namespace

void HxSrRndNoGLLocalRendition::presentMetafile(HxSrVisMetafileContainer* container, bool topLevel, bool highlighted,
                                                bool withMarkers)
{
  const bool nested = !topLevel;
  // The device's metafiles of products, those a section cuts; drawings in 2D keep their draw
  // order instead, and the caps lie on their planes.
  constexpr std::uint32_t k3dFacets = 1, kDrawOrder2d = 10;
  const HxSrRndRenderState* state = m_reader.current();
  const bool stepped = !nested && container && (container->displayFlags() & HxSrVisSectionDef::kSectionableMetafile) &&
                       state && state->settings && state->settings->option(k3dFacets) &&
                       !state->settings->option(kDrawOrder2d);
  // A shadow is cast by the metafiles whose display flags hold every bit of the shadow pass's
  // filter; a nested one casts with the metafile that holds it.
  if (m_shadowPass && !nested && container) {
    const std::uint16_t filter = std::uint16_t(shadowSettings()->intValue(HxSrRndRenderSettings::kMetafilesFilter));
    if ((container->displayFlags() & filter) != filter)
      return;
  }
  const ProductDepthStep depthStep(m_reader.glStates().polygonOffset, container, stepped);
  if (m_selection.recording)
    selectionObject(Kind::kMetafile, reinterpret_cast<std::uintptr_t>(container));
  // Shadows fall on a metafile by its own flag; a nested one leaves the outer one's as it was.
  struct ReceivesShadows
  {
    HxSrRndNoGLMetafileReader& reader;
    bool outer;
    ~ReceivesShadows() { reader.setReceivesShadows(outer); }
  } receives{m_reader, m_reader.receivesShadows()};
  m_reader.setReceivesShadows(container && (container->displayFlags() & HxSrVisShadowsDef::kReceivesShadowsMetafile));
  if (presentsSectioned(container))
    presentSectionedMetafile(container, topLevel, highlighted, withMarkers);
  else if (!m_accumulatingSections)
    HxSrRndBaseLocalRendition::presentMetafile(container, topLevel, highlighted, withMarkers);
}

void HxSrRndNoGLLocalRendition::setSelectionID(std::uint64_t id, const HxSrVisMetafileContainer* container, int)
{
  if (id != ~std::uint64_t(0))
    selectionObject(Kind::kExplicitId, id);
  if (container)
    selectionObject(Kind::kMetafile, reinterpret_cast<std::uintptr_t>(container));
}

void HxSrRndNoGLLocalRendition::selectionObject(Kind kind, std::uint64_t value)
{
  if (m_selection.recording)
    m_selection.list.push_back({kind, value});
}

void HxSrRndNoGLLocalRendition::selectionDraw(std::uint64_t first)
{
  if (!m_selection.recording)
    return;
  m_selection.list.push_back({Kind::kDraw, first});
  updateSelectionColor(std::uint32_t(m_selection.list.size() - 1));
}

// The following draws are coloured by their entry's index, low byte in red.
void HxSrRndNoGLLocalRendition::updateSelectionColor(std::uint32_t index)
{
  const std::uint8_t rgba[4] = {std::uint8_t(index), std::uint8_t(index >> 8), std::uint8_t(index >> 16),
                                std::uint8_t(index >> 24)};
  m_reader.setColor(rgba);
}

HxSrRndNoGLSelectionArrays* HxSrRndNoGLLocalRendition::selectionArrays()
{
  return m_selection.level == 3 ? &m_selection.arrays : nullptr;
}

// The selection pass -------------------------------------------------------------------------------

void HxSrRndNoGLLocalRendition::updateSelectTexture()
{
  struct Recording
  {
    HxSrRndNoGLLocalRendition& r;
    bool saved;
    ~Recording()
    {
      r.m_selection.recording = saved;
      r.m_reader.setSelectionRecorder(nullptr);
    }
  } recording{*this, m_selection.recording};
  m_selection.recording = true;
  m_reader.setSelectionRecorder(this);
  const ViewportRec* viewport = findViewport(m_selection.viewportId);
  if (!viewport || !(viewport->viewportFlags() & ViewportRec::kVisible))
    return;
  // The main overlay's reference decides whether the viewport shows at all.
  for (OverlayRec* overlay = m_firstOverlayInOrder; overlay; overlay = overlay->nextInOrder) {
    auto it = overlay->viewportRefs.find(m_selection.viewportId);
    HxGsDCRect rect;
    if (overlay->overlayId != 0 || it == overlay->viewportRefs.end() || !computeClippedViewport(it->second, rect))
      continue;
    updateSelectTextureViewport();
    return;
  }
}

// Draws every visible overlay of the viewport into the selection buffer and reads it back.
void HxSrRndNoGLLocalRendition::updateSelectTextureViewport()
{
  const HxSrRndLocalContext& gl = *m_localContext;
  const std::uint32_t width = std::uint32_t(m_outputWidth), height = std::uint32_t(m_outputHeight);
  if (!width || !height)
    return;
  const unsigned level = m_selection.level;
  using Target = HxSrRndNoGLOffscreenTarget;
  const Target target(gl, width, height, level == 2 ? Target::kRGBA16 : Target::kRGBA8, level == 3 ? 2 : 1);
  if (!target.complete())
    return;
  HxSrRndNoGLMultiBufOperation& states = m_reader.glStates();
  states.viewport.setOutputSize(m_outputWidth, m_outputHeight);
  states.touch();
  gl.noglClearColor(0xCC / 255.0f, 1.0f, 0xCC / 255.0f, 1.0f);
  gl.noglClearDepthf(1.0f);
  gl.noglClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  m_reader.setSelectionLevel(int(level));
  for (OverlayRec* overlay = m_firstOverlayInOrder; overlay; overlay = overlay->nextInOrder) {
    auto it = overlay->viewportRefs.find(m_selection.viewportId);
    HxGsDCRect rect;
    if (!(overlay->def.flags & HxSrVisOverlayDef::kVisible) || it == overlay->viewportRefs.end() ||
        !computeClippedViewport(it->second, rect))
      continue;
    OverlayPresentationContextGL2 context;
    constructOverlayPresentationContext(context, overlay, nullptr, 0);
    const int w = int(rect.m_max.x - rect.m_min.x), h = int(rect.m_min.y - rect.m_max.y);
    setViewport(int(rect.m_min.x), int(rect.m_max.y), w, h);
    // Picks find only what the viewport's section planes leave.
    HxSrRndNoGLMetafileReader::PersistentState persistent = persistentState(*it->second, rect);
    persistent.sectionPlanes = sectionPlanes(*it->second->viewport);
    m_reader.initiateDefaults(persistent);
    beginLineweights(*it->second, rect);
    m_reader.setOption(HxSrGL2ScGeneratedShaders::fading, false);
    // Primitive ids and several targets take desktop GLSL where the context is desktop GL.
    m_reader.setOption(HxSrGL2ScGeneratedShaders::desktop, m_localContext->isExtensionBasedEmulation());
    OverlayRef* saved = m_currentOverlayRef;
    struct Leave
    {
      HxSrRndNoGLLocalRendition& r;
      OverlayRef* saved;
      ~Leave()
      {
        r.m_reader.glStates().blending.lock(false);
        r.m_reader.disembodyDefaults();
        r.m_currentOverlayRef = saved;
      }
    } leave{*this, saved};
    // Ids are written as they are: nothing a list switches on may blend them with what lies
    // behind (vertex colours, transparent materials).
    states.blending.lock(true);
    m_currentOverlayRef = it->second;
    // The base presentation plays the lists; the GL one would add backgrounds and borders.
    HxSrRndBaseLocalRendition::presentViewport(context, it->second, rect);
  }
  m_reader.setSelectionLevel(0);
  setViewport(0, 0, m_outputWidth, m_outputHeight);

  m_selection.textureA = target.readBack(0);
  if (level == 3)
    m_selection.textureB = target.readBack(1);
}
