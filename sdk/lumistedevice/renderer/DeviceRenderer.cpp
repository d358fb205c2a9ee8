#include "renderer/DeviceRenderer.h"

#include "renderer/DeviceHighlight.h"
#include "renderer/DeviceLighting.h"
#include "renderer/PlacedBatches.h"
#include "renderer/DeviceSectioning.h"
#include "renderer/DeviceVisualStyle.h"
#include "renderer/SectionCaps.h"
#include "vectorizer/RasterImageDisplay.h"

#include "kit/HxByteHash.h"
#include "kit/HxError.h"
#include "kit/HxProcessHeap.h"
#include "lumiste/HxSkDCRect.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkVisualStyle.h"
#include "srvis/HxSrVisDeviceDefs.h"
#include "srvis/HxSrVisRendition.h"
#include "srvis/HxSrVisViewDefs.h"

#include <set>
#include <algorithm>
#include <unordered_set>
#include <cstdlib>
#include <cstring>

namespace lumistedevice {

namespace {

// Indexes of the view parameters' matrices the rendition reads.
enum ViewMatrix
{
  kScreenMatrix = 0,
  kViewMatrix = 1,
  kProjectionMatrix = 2,
  kCorrectionMatrix = 3,
  kMetafileViewMatrix = 4
};
constexpr std::uint16_t kViewportVisible = 0x8;
constexpr std::uint64_t kMainOverlay = 0;
// Display codes of a metafile list: highlighting on and off for the metafiles that follow;
// a matrix (16 values, by rows) for the metafiles that follow, and back to none.
constexpr std::uint64_t kHighlightOn = 1;
constexpr std::uint64_t kHighlightOff = 2;
constexpr std::uint64_t kPushMatrix = 3;
constexpr std::uint64_t kPopMatrix = 4;
// The highlight style (an index into the device's) of the highlighted metafiles that follow.
constexpr std::uint64_t kSelectionStyle = 12;
// The id the metafiles that follow are picked as.
constexpr std::uint64_t kSelectionId = 13;
// Marks entity handles among the ids a pick gives, beside metafile ids, and among the markers.
constexpr std::uint64_t kEntityIdTag = ParallelMetafileBuilder::kEntityPickTag;

// A frame that drew at least this many new metafiles gives back what their upload freed.
constexpr std::uint64_t kTrimAfterMetafiles = 256;

// An entity listed twice is built once: its later listings go, the order stays.
void dropRepeated(std::vector<DisplayEntity*>& displays)
{
  std::vector<DisplayEntity*> sorted(displays);
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
    return;
  std::set<const DisplayEntity*> seen;
  displays.erase(std::remove_if(displays.begin(), displays.end(),
                                [&](const DisplayEntity* display) { return !seen.insert(display).second; }),
                 displays.end());
}

// An entity's vertices are in its metafile now: its arrays go, its look stays. Answers the
// bytes freed.
std::size_t releaseArrays(DisplayEntity& display)
{
  std::size_t bytes = 0;
  for (DisplayBatch& batch : display.batches)
    bytes += batch.releaseArrays();
  display.released = true;
  return bytes;
}

// Drawn alone through a scene graph, nothing reads a released display's look again before a
// refill makes it anew (its metafile keeps the look): a large model's batch records go too.
void releaseLook(DisplayEntity& display)
{
  if (display.released)
    std::vector<DisplayBatch>().swap(display.batches);
}

// The nearest distance a perspective view draws, as a share of its farthest.
constexpr double kNearToFar = 1.0 / 2000.0;

bool samePlanes(const std::vector<HxGePlane>& a, const std::vector<HxGePlane>& b)
{
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const HxGePlane& p, const HxGePlane& q) {
    return p.pointOnPlane() == q.pointOnPlane() && p.normal() == q.normal();
  });
}

} // namespace

// The rendition's link to the module: local contexts over the device's render client.
// The renderer owns it and outlives its rendition, so references are not counted.
class DeviceRenderer::RenditionClient : public HxSrRndLocalRenditionClient
{
public:
  explicit RenditionClient(HxSrRndLocalRenderModule& module) : m_module(module) {}
  void addRef() override {}
  void release() override {}
  HxSmartPtr<HxSrRndLocalContext> createLocalContext(HxSrVisRenderClient* client) override
  {
    return m_module.createLocalContext(client);
  }
  void* createSharingProvider() override { return nullptr; }
  HxSmartPtr<HxRxObject> externalStateBranchSource() override { return {}; }
  bool generateLinetypeTexture(const HxSrVisLinetype*, std::vector<std::uint8_t>&, std::uint8_t) override
  {
    return false;
  }
  bool generateFilltypeTexture(const HxSrVisFillStyle*, std::vector<std::uint8_t>&, std::uint32_t, std::uint32_t,
                               std::uint8_t) override
  {
    return false;
  }

private:
  HxSrRndLocalRenderModule& m_module;
};

DeviceRenderer::DeviceRenderer(HxSrRndLocalRenderModule& module)
    : m_module(module), m_renditionClient(std::make_unique<RenditionClient>(module)), m_parallelBuilder(module)
{
  m_rendition = m_module.createRendition(m_renditionClient.get());
  m_factory = m_module.createMetafileFactory();
  if (m_rendition.isNull() || m_factory.isNull())
    throw HxError(kNotApplicable, HxString(L"The render module makes no renditions or metafiles"));
}

DeviceRenderer::~DeviceRenderer()
{
  m_factory = nullptr;
  m_rendition = nullptr;
}

void DeviceRenderer::render(const HxSkGsDeviceId& deviceId, const std::map<std::uint64_t, DisplayView>& views,
                            bool inSteps, bool present)
{
  // An update after one that left entities draws all that is left.
  m_inSteps = inSteps && !m_moreToDraw && m_stepVertices > 0;
  m_moreToDraw = false;
  HxSkSmartPtr<HxSkGsDevice> device = deviceId.openObject();
  HxSkSmartPtr<HxSkGsView> active = device->getActiveView().openObject();
  if (active.isNull())
    return;
  bool ownContext = false;
  device->getOption(HxSkGsDevice::CreateGLContext, ownContext);
  m_client.setOwnContext(ownContext);
  const HxSkDCRect rect = active->getDeviceRect();
  // The context is made at the first update with the output's size.
  m_client.setOutputSize(int(rect.width()), int(std::abs(rect.height())));
  m_client.takeDeviceOptions(*device);
  m_client.setSelectionStyles(selectionStyles(*device));
  m_blocksCache = false;
  device->getOption(HxSkGsDevice::BlocksCache, m_blocksCache);
  m_budget = m_budgetPerUpdate;

  const std::uint64_t builtBefore = m_metafilesBuilt;
  m_rendition->onDeviceUpdateBegin(&m_client);
  announceSurface(*device);
  // A viewport keeps the way it was made: switching the scene graph on or off makes every
  // viewport and its metafiles anew, so none keeps state of the other way.
  const bool sceneGraphChanged = m_client.useSceneGraph() != m_drawnThroughSceneGraph;
  m_drawnThroughSceneGraph = m_client.useSceneGraph();
  for (auto it = m_viewports.begin(); it != m_viewports.end();) {
    if (views.count(it->first) && !sceneGraphChanged)
      ++it;
    else {
      dropViewport(it->first, it->second);
      it = m_viewports.erase(it);
    }
  }
  // The active view shows, and over it the siblings that follow its camera (its gizmos) and
  // the views of its viewports, each in its viewport's place on the sheet.
  std::set<std::uint64_t> shown{active->getId().getHandle()};
  for (const HxSkGsViewId& follower : active->getCameraFollowingSiblings())
    shown.insert(follower.getHandle());
  std::map<std::uint64_t, PaperViewportPlacement> placements;
  for (const auto& [viewId, viewport] : active->getViewportViews()) {
    HxSkSmartPtr<HxSkGsView> view = viewId.openObject();
    if (view.isNull())
      continue;
    PaperViewportPlacement placed = placeInPaper(*active, m_clipAreas.areaOf(viewId.getHandle(), viewport), *view,
                                                 m_client.outputWindowWidth(), m_client.outputWindowHeight());
    if (placed.onOutput && !shown.count(viewId.getHandle()))
      placements.emplace(viewId.getHandle(), std::move(placed));
  }
  m_clipAreas.forgetUnplaced();
  for (const HxSkGsViewId& view : device->getViews()) {
    const auto display = views.find(view.getHandle());
    if (display == views.end())
      continue;
    const auto placed = placements.find(view.getHandle());
    const bool inViewport = placed != placements.end();
    announceView(*device, *view.openObject(), inViewport || shown.count(view.getHandle()) > 0, display->second,
                 inViewport ? &placed->second : nullptr);
  }
  // A frame in slices draws the part of it that is the slice's, and nothing once it is whole.
  const bool slices = present && m_sliced && m_sliced->begin(frameKey());
  if (m_sliced && present && !slices)
    present = false;
  if (slices)
    m_rendition->onFrameSlice(&m_sliced->slice());
  struct Unslice
  {
    HxSrVisRendition* rendition;
    ~Unslice()
    {
      if (rendition)
        rendition->onFrameSlice(nullptr);
    }
  } unslice{slices ? m_rendition.get() : nullptr};
  // The scene graphs' balancing, which joins members into unions between frames, waits while
  // a frame is drawn in slices: the draws it changed would start the frame again.
  m_client.holdSceneGraphProcessing(slices);
  m_rendition->onDeviceUpdateEnd(&m_client, present);
  m_client.holdSceneGraphProcessing(false);
  if (slices) {
    m_sliced->end();
    // Once the frame is whole, an update that draws nothing lets the balancing go on.
    if (m_sliced->whole()) {
      m_rendition->onDeviceUpdateBegin(&m_client);
      m_rendition->onDeviceUpdateEnd(&m_client, false);
    }
  }
  // The frame uploaded the new metafiles' arrays, whose client copies may have gone with it.
  // They were built on the builders' threads, in heap arenas the GL does not allocate from:
  // their freed pages go back rather than stay mapped beside the GL's.
  if (m_metafilesBuilt - builtBefore >= kTrimAfterMetafiles)
    returnReleased();

  const std::vector<std::string> errors = m_client.takeErrors();
  if (!errors.empty())
    throw HxError(kNotApplicable, HxString(errors.front().c_str()));
}

std::uint64_t DeviceRenderer::frameKey() const
{
  std::uint64_t key = kHxDigestStart;
  const auto mix = [&key](const void* bytes, std::size_t size) { key = hxDigestBytes(key, bytes, size); };
  const int size[2] = {m_client.outputWindowWidth(), m_client.outputWindowHeight()};
  mix(size, sizeof size);
  mix(&m_metafilesBuilt, sizeof m_metafilesBuilt);
  mix(&m_nextMetafileId, sizeof m_nextMetafileId);
  for (const auto& [id, viewport] : m_viewports) {
    mix(&id, sizeof id);
    for (const HxGeMatrix3d& matrix : viewport.camera)
      mix(&matrix, sizeof matrix);
    mix(&viewport.renderMode, sizeof viewport.renderMode);
    mix(&viewport.listedGeneration, sizeof viewport.listedGeneration);
    mix(&viewport.visualStyleChanges, sizeof viewport.visualStyleChanges);
    mix(&viewport.background, sizeof viewport.background);
    const std::size_t listed = viewport.order.size();
    mix(&listed, sizeof listed);
  }
  return key;
}

void DeviceRenderer::announceSurface(const HxSkGsDevice& device)
{
  const int width = m_client.outputWindowWidth();
  const int height = m_client.outputWindowHeight();
  HxSrVisSurfaceDef surface;
  // Rows run top-down: the lower edge is the larger y.
  surface.deviceRect.m_min = {0, height};
  surface.deviceRect.m_max = {width, 0};
  surface.backgroundColor = std::int32_t(device.getBackgroundColor() & 0xFFFFFF);
  m_rendition->onSurfaceChanged(surface);
}

void DeviceRenderer::announceView(const HxSkGsDevice& device, const HxSkGsView& view, bool shown,
                                  const DisplayView& display, const PaperViewportPlacement* placed)
{
  const std::uint64_t id = display.view;
  const bool added = !m_viewports.count(id);
  Viewport& viewport = m_viewports[id];
  if (added) {
    HxSrVisViewportDef def;
    def.flags = kViewportVisible;
    def.viewportId = id;
    m_rendition->onViewportAdded(id, def);
  }
  m_rendition->onViewportVisibilityChanged(id, shown);

  updateMetafiles(viewport, view, display);
  announceSectioning(viewport, view, display);
  announceClip(viewport, id, placed);
  const HxGeMatrix3d projection = placed ? placed->projection : view.projectionMatrix();
  const HxGeMatrix3d screen = placed ? placed->screen : view.screenMatrix();
  viewport.camera = {view.worldToEyeMatrix(), projection, screen};
  HxSrVisViewParamsDef params;
  params.matrices[kViewMatrix] = view.worldToEyeMatrix();
  params.matrices[kMetafileViewMatrix] = params.matrices[kViewMatrix];
  params.matrices[kScreenMatrix] = screen;
  splitDepth(projection, depthCorrection(view, viewport.extents), params.matrices[kProjectionMatrix],
             params.matrices[kCorrectionMatrix]);
  const HxGeMatrix3d eyeToWorld = view.eyeToWorldMatrix();
  for (int axis = 0; axis < 3; ++axis)
    params.axes[axis] = eyeToWorld.transformVector(HxGeVector3d(axis == 0, axis == 1, axis == 2));
  params.origin = view.position();
  params.firstFlag = view.isPerspective();
  m_rendition->onViewportViewParamsModified(id, params);
  announceShading(viewport, view, display);
  announceLights(viewport, device, view, display);
  announceAntiAliasing(viewport, device, id);
}

// A view in a viewport of the sheet is clipped to it; others are told of no clip once theirs
// went.
void DeviceRenderer::announceClip(Viewport& viewport, std::uint64_t id, const PaperViewportPlacement* placed)
{
  if (!placed) {
    if (viewport.clipped)
      m_rendition->onViewportClipModified(id, HxSrVisViewportClipDef());
    viewport.clipped = false;
    return;
  }
  const auto same = [](const HxSrVisViewportRegionDef& a, const HxSrVisViewportRegionDef& b) {
    return a.counts == b.counts && a.points == b.points;
  };
  if (viewport.clipped && same(viewport.clipRegion, placed->clip.clipRegion) &&
      same(viewport.borderRegion, placed->clip.borderRegion))
    return;
  m_rendition->onViewportClipModified(id, placed->clip);
  viewport.clipped = true;
  viewport.clipRegion = placed->clip.clipRegion;
  viewport.borderRegion = placed->clip.borderRegion;
}

// Bit 0 smooths lines, bit 1 asks for screen-space anti-aliasing where the device enables it.
void DeviceRenderer::announceAntiAliasing(Viewport& viewport, const HxSkGsDevice& device, std::uint64_t id)
{
  bool screenSpace = false, screenSpace2d = false;
  device.getOption(HxSkGsDevice::FXAAEnable, screenSpace);
  device.getOption(HxSkGsDevice::FXAA2dEnable, screenSpace2d);
  const std::uint32_t value = (device.getLineSmoothing() ? 1u : 0u) | (screenSpace || screenSpace2d ? 2u : 0u);
  if (viewport.antiAliasing == std::int64_t(value))
    return;
  m_rendition->onViewportAntiAliasingChanged(id, value);
  viewport.antiAliasing = value;
}

void DeviceRenderer::announceShading(Viewport& viewport, const HxSkGsView& view, const DisplayView& display)
{
  const bool styleChanged = announceVisualStyle(viewport, view, display);
  if (!styleChanged && viewport.renderMode == display.renderMode && viewport.background == display.background)
    return;
  HxSrVisViewportShadingDef def = shadingDef(display.renderMode, display.background);
  if (viewport.visualStyleAnnounced)
    def.visualStyleId = display.view;
  m_rendition->onViewportShadingModified(display.view, def);
  viewport.renderMode = display.renderMode;
  viewport.background = display.background;
}

// A view with a visual style gets a style of the rendition's under the view's own id, made from
// the style and the view's render mode; an edit of any style or a new mode announces it again.
bool DeviceRenderer::announceVisualStyle(Viewport& viewport, const HxSkGsView& view, const DisplayView& display)
{
  const bool same = viewport.visualStyle == display.visualStyle &&
                    viewport.visualStyleChanges == display.visualStyleChanges &&
                    (viewport.renderMode == display.renderMode || !viewport.visualStyleAnnounced);
  if (same)
    return false;
  viewport.visualStyle = display.visualStyle;
  viewport.visualStyleChanges = display.visualStyleChanges;
  const HxSkVisualStyleId styleId = view.getVisualStyle();
  if (styleId.isNull()) {
    if (viewport.visualStyleAnnounced)
      m_rendition->onVisualStyleDeleted(display.view);
    viewport.visualStyleAnnounced = false;
    return true;
  }
  HxSrVisVisualStyle style = renditionVisualStyle(styleId.openObject().get(), display.renderMode);
  if (!viewport.visualStyleAnnounced) {
    m_rendition->onVisualStyleAdded(display.view, style);
  } else {
    // Every property replaces the one the rendition holds.
    for (std::uint32_t n = 0; n < style.numProperties(); ++n)
      style.at(n).setModified(true);
    m_rendition->onVisualStyleModified(display.view, style);
  }
  viewport.visualStyleAnnounced = true;
  return true;
}

// Only what changed is announced: the default lights as a whole list, the ambient light,
// and the scene's lights, which replace the default ones while default lighting is off.
void DeviceRenderer::announceLights(Viewport& viewport, const HxSkGsDevice& device, const HxSkGsView& view,
                                    const DisplayView& display)
{
  const bool on = view.isDefaultLightingEnabled();
  std::vector<HxSrVisLightDef> lights = defaultLights(view, device);
  if (!viewport.lightsAnnounced || on != viewport.defaultLightingOn || !sameLights(lights, viewport.defaultLights)) {
    // A shorter list drops the lights past its end.
    m_rendition->onViewportDefaultLightsChanged(display.view, on, lights.data(), std::uint32_t(lights.size()));
    viewport.defaultLightingOn = on;
    viewport.defaultLights = std::move(lights);
  }
  std::array<float, 4> ambient = ambientLight(view, device);
  if (!viewport.lightsAnnounced || ambient != viewport.ambient) {
    HxSrVisMaterialColor color;
    std::copy(ambient.begin(), ambient.end(), color.rgba);
    m_rendition->onViewportAmbientLightChanged(display.view, color);
    viewport.ambient = ambient;
  }
  viewport.lightsAnnounced = true;
  announceSceneLights(viewport, display);
}

void DeviceRenderer::announceSceneLights(Viewport& viewport, const DisplayView& display)
{
  const bool same = viewport.sceneLights.size() == display.lights.size() &&
                    std::equal(display.lights.begin(), display.lights.end(), viewport.sceneLights.begin(),
                               [](const DisplayLight& a, const DisplayLight& b) {
                                 return a.entity == b.entity && sameLight(a.def, b.def);
                               });
  if (same)
    return;
  dropSceneLights(viewport);
  for (const DisplayLight& light : display.lights) {
    const std::uint64_t id = m_nextLightId++;
    m_rendition->onLightAdded(id, light.def);
    m_rendition->onViewportLightAttached(display.view, id, 0, light.def);
    viewport.sceneLightIds.push_back(id);
  }
  viewport.sceneLights = display.lights;
}

void DeviceRenderer::dropSceneLights(Viewport& viewport)
{
  // Deleting a light detaches it from the viewport too.
  for (std::uint64_t id : viewport.sceneLightIds)
    m_rendition->onLightDeleted(id);
  viewport.sceneLightIds.clear();
  viewport.sceneLights.clear();
}

// Entities the vectorizer made anew get a new metafile; entities gone lose theirs; the
// viewport's list follows the display's drawing order.
void DeviceRenderer::updateMetafiles(Viewport& viewport, const HxSkGsView& view, const DisplayView& display)
{
  // The caps and outlines follow the planes while the view fills its cuts; a fill of its own
  // leaves the faces of the caps to the rendition.
  std::uint32_t fill = 0;
  const std::vector<HxGePlane> planes = view.getSectionFilling(fill) ? display.cuttingPlanes : std::vector<HxGePlane>();
  const bool capFaces = fill == kObjectColoursFill;
  const bool capsKept = samePlanes(planes, viewport.cappedPlanes) && capFaces == viewport.capFaces;
  // Metafiles made whole from the same walk of the display stand as they are: an orbit only
  // moves the camera. The walk holds the highlights, so a scene graph's metafiles keep their
  // owners, flags and styles as they were announced.
  const bool sceneGraph = m_client.useSceneGraph();
  if (display.generation && display.generation == viewport.listedGeneration && capsKept &&
      m_blocksCache == viewport.listedSharedBlocks)
    return;
  viewport.listedGeneration = 0;
  EntityMetafiles kept;
  kept.reserve(display.entities.size());
  std::map<BlockKey, BlockMetafile> keptBlocks;
  std::vector<std::uint64_t> order;
  order.reserve(display.entities.size());
  // The entities a shared batch drew in this update, for the one listed twice.
  std::unordered_set<std::uint64_t> listed;
  // A scene graph keeps streams in its order, not the list's codes: highlighting is a flag
  // and a style property of the metafile, and placed blocks are drawn in their entity's.
  const std::set<const DisplayEntity*> later = laterEntities(viewport, display);
  m_moreToDraw = m_moreToDraw || !later.empty();
  // Products drawn alike share a metafile through a scene graph too: its unions join streams by
  // cell, not by render state, and presenting a stream costs as much as a small product's
  // triangles.
  const bool viewCuts = !display.cuttingPlanes.empty();
  BuiltAhead ahead = buildAhead(viewport, display, later, !planes.empty());
  viewport.extents = HxGeExtents3d();
  SharedBatchPlanner planner(std::move(viewport.batches), display.renderMode != HxSkGsView::k2DOptimized);
  std::vector<SharedBatch> batches;
  std::vector<std::shared_ptr<DisplayEntity>> run;
  // An entity drawn in a metafile of its own.
  const auto listAlone = [&](const std::shared_ptr<DisplayEntity>& entity) {
    EntityMetafile metafile;
    const bool shares = m_blocksCache && !sceneGraph && !entity->placements.empty();
    EntityMetafile* const found = viewport.entities.find(entity->entity);
    bool built = false;
    if (found && found->id && found->display == entity && found->sectionable == entity->sectionable &&
        found->solidBody == entity->solidBody && found->sharesBlocks == shares) {
      metafile = viewport.entities.take(*found);
      if (sceneGraph)
        announceHighlight(metafile.id, *entity);
    } else {
      if (found && found->capsId) {
        deleteMetafile(found->capsId);
        found->capsId = 0;
      }
      // The caps are cut from the display's triangles before its metafile takes them.
      const std::uint64_t capsId = capsMetafile(display.view, *entity, planes, capFaces, false);
      metafile = entityMetafile(display.view, entity, shares, ahead);
      metafile.capsId = capsId;
      built = true;
      if (sceneGraph) {
        announceOwner(metafile.id, *entity);
        announceHighlight(metafile.id, *entity);
      }
    }
    if (!built && !capsKept) {
      if (metafile.capsId)
        deleteMetafile(metafile.capsId);
      metafile.capsId = capsMetafile(display.view, *entity, planes, capFaces, true);
    }
    if ((built || !capsKept) && metafile.capsId && sceneGraph)
      announceOwner(metafile.capsId, *entity);
    if (metafile.capsId && sceneGraph)
      announceHighlight(metafile.capsId, *entity);
    if (sceneGraph) {
      order.push_back(metafile.id);
      if (metafile.capsId)
        order.push_back(metafile.capsId);
      viewport.extents.addExt(metafile.extents);
      kept.set(entity->entity, std::move(metafile));
      if (m_refill)
        releaseLook(*entity);
      return;
    }
    // The rendition draws what lies between the codes in the device's highlight style that the
    // entity's highlight names; a pick
    // on the GPU gives the entity named before the metafiles drawn for it.
    order.insert(order.end(), {kSelectionId, entity->entity | kEntityIdTag});
    if (entity->highlighted)
      order.insert(order.end(), {kSelectionStyle, entity->highlightStyle, kHighlightOn});
    order.push_back(metafile.id);
    if (metafile.capsId)
      order.push_back(metafile.capsId);
    viewport.extents.addExt(metafile.extents);
    if (shares) {
      const std::size_t levels = m_budget.drawnLevels(*entity);
      if (!placeBlocks(viewport, keptBlocks, *entity, entity->sectionable, HxGeMatrix3d(), levels, order,
                       viewport.extents))
        m_budget.noteLeftOut(*entity);
      else if (levels != PlacementBudget::kAllLevels)
        m_budget.noteLeftOut(*entity, levels);
    }
    if (entity->highlighted)
      order.push_back(kHighlightOff);
    listed.insert(entity->entity);
    kept.set(entity->entity, std::move(metafile));
  };
  const auto endRun = [&] { appendRun(planner, run, batches, order, listAlone); };
  for (const std::shared_ptr<DisplayEntity>& entity : display.entities) {
    if (later.count(entity.get()))
      continue;
    // An entity listed twice draws its second time alone.
    if (SharedBatchPlanner::joins(*entity, viewCuts) && !listed.count(entity->entity)) {
      if (!run.empty() && !SharedBatchPlanner::drawnAlike(*run.back(), *entity))
        endRun();
      run.push_back(entity);
      EntityMetafile batched;
      batched.display = entity;
      listed.insert(entity->entity);
      kept.set(entity->entity, std::move(batched));
      continue;
    }
    endRun();
    listAlone(entity);
  }
  endRun();
  buildBatches(display.view, batches);
  for (const SharedBatch& batch : batches)
    viewport.extents.addExt(batch.extents);
  for (const SharedBatch& batch : planner.unkept())
    deleteMetafile(batch.id);
  viewport.batches = std::move(batches);
  announceExtents(viewport, display.view);
  takeNotes();
  if (order != viewport.order) {
    // The rendition keeps the list itself: the whole old list is replaced by the new one.
    m_rendition->onMetafileOrderChanged(display.view, kMainOverlay, 0, std::uint32_t(viewport.order.size()),
                                        order.data(), std::uint32_t(order.size()));
    viewport.order = std::move(order);
  }
  // Metafiles go once no list names them.
  viewport.entities.forEach([this](std::uint64_t, const EntityMetafile& metafile) {
    if (metafile.id)
      deleteMetafile(metafile.id);
    if (metafile.capsId)
      deleteMetafile(metafile.capsId);
  });
  viewport.cappedPlanes = planes;
  viewport.capFaces = capFaces;
  for (const auto& [block, metafile] : viewport.blocks)
    deleteMetafile(metafile.id);
  kept.seal();
  viewport.entities = std::move(kept);
  viewport.blocks = std::move(keptBlocks);
  // What the displays gave up goes back before the frame draws and the GL takes its buffers.
  if (m_released.pendingBytes())
    returnReleased();
  if (later.empty()) {
    viewport.listedGeneration = display.generation;
    viewport.listedSharedBlocks = m_blocksCache;
  }
}

void DeviceRenderer::setPlacementBudget(const PlacementBudget& budget)
{
  m_budgetPerUpdate = budget;
  // Another budget may draw more or less of the lists.
  for (auto& [id, viewport] : m_viewports)
    viewport.listedGeneration = 0;
}

void DeviceRenderer::appendRun(SharedBatchPlanner& planner, std::vector<std::shared_ptr<DisplayEntity>>& run,
                               std::vector<SharedBatch>& batches, std::vector<std::uint64_t>& order,
                               const std::function<void(const std::shared_ptr<DisplayEntity>&)>& listAlone)
{
  if (run.empty())
    return;
  for (SharedBatch& batch : planner.plan(run)) {
    // A batch of one entity (the last of its run or depth step) gains nothing.
    if (batch.members.size() == 1) {
      listAlone(batch.members.front());
      continue;
    }
    if (!batch.id)
      batch.id = m_nextMetafileId++;
    // No entity is picked as the batch: its pick markers name the entity drawn at the pixel.
    // A scene graph's order holds metafiles only.
    if (m_client.useSceneGraph())
      order.push_back(batch.id);
    else
      order.insert(order.end(), {kSelectionId, 0, batch.id});
    batches.push_back(std::move(batch));
  }
  run.clear();
}

void DeviceRenderer::buildBatches(std::uint64_t view, std::vector<SharedBatch>& batches)
{
  std::vector<SharedBatch*> unbuilt;
  for (SharedBatch& batch : batches)
    if (!batch.built)
      unbuilt.push_back(&batch);
  for (SharedBatch* batch : unbuilt)
    for (const std::shared_ptr<DisplayEntity>& member : batch->members)
      if (member->released && m_refill)
        m_refill(view, *member);
  const std::vector<HxSmartPtr<HxSrVisBuiltMetafile>> built = m_parallelBuilder.buildShared(unbuilt, bool(m_refill));
  noteReleased(m_parallelBuilder.takeReleasedBytes());
  for (std::size_t b = 0; b < unbuilt.size(); ++b) {
    unbuilt[b]->extents = addBuilt(unbuilt[b]->id, built[b]);
    unbuilt[b]->built = true;
  }
}

void DeviceRenderer::noteReleased(std::size_t bytes)
{
  m_released.noteFreed(bytes);
}

void DeviceRenderer::returnReleased()
{
  // The displays were filled on the vectorizer's threads, in heap arenas the metafiles and the
  // GL do not allocate from: freed there, the pages would stay mapped beside the new ones.
  m_released.returnNow();
}

// The scene graph tells the metafiles of one entity from those of others by their owner: the
// crossings of a visual style's intersection edges are looked for between owners only.
void DeviceRenderer::announceOwner(std::uint64_t metafileId, const DisplayEntity& entity)
{
  HxSrVisPropertyDef owner;
  owner.type = HxSrVisPropertyDef::kOwner;
  owner.id = entity.entity;
  m_rendition->onMetafilePropertyAttached(metafileId, owner);
}

// Highlighting through the metafile's flag and its selection-style property; the rendition
// ignores what does not change.
void DeviceRenderer::announceHighlight(std::uint64_t metafileId, const DisplayEntity& entity)
{
  if (entity.highlighted) {
    HxSrVisPropertyDef style;
    style.type = HxSrVisPropertyDef::kSelectionStyle;
    style.id = entity.highlightStyle;
    m_rendition->onMetafilePropertyAttached(metafileId, style);
  } else
    m_rendition->onMetafilePropertyDetached(metafileId, HxSrVisPropertyDef::kSelectionStyle);
  m_rendition->onMetafileHighlightingChanged(metafileId, entity.highlighted);
}

// The rendition closes the cuts inside the scene's box.
void DeviceRenderer::announceExtents(Viewport& viewport, std::uint64_t id)
{
  const HxGeExtents3d& now = viewport.extents;
  const HxGeExtents3d& told = viewport.announcedExtents;
  if (viewport.extentsAnnounced && now.minPoint() == told.minPoint() && now.maxPoint() == told.maxPoint())
    return;
  HxSrVisExtentsDef def;
  def.extents[0] = now;
  m_rendition->onOverlayExtentsOverride(id, kMainOverlay, def);
  viewport.announcedExtents = now;
  viewport.extentsAnnounced = true;
}

void DeviceRenderer::announceSectioning(Viewport& viewport, const HxSkGsView& view, const DisplayView& display)
{
  HxSrVisSectionDef sectioning = sectioningOf(view, display.cuttingPlanes);
  if (sameSectioning(sectioning, viewport.sectioning))
    return;
  m_rendition->onViewportSectioningChanged(display.view, sectioning);
  viewport.sectioning = std::move(sectioning);
}

void DeviceRenderer::takeNotes()
{
  for (const std::wstring& note : m_budget.notes())
    m_notes.add(note);
}

bool DeviceRenderer::placeBlocks(Viewport& viewport, std::map<BlockKey, BlockMetafile>& kept,
                                 const DisplayEntity& entity, bool sectionable, const HxGeMatrix3d& transform,
                                 std::size_t levels, std::vector<std::uint64_t>& order, HxGeExtents3d& extents)
{
  for (const DisplayPlacement& placement : entity.placements) {
    const DisplayEntity* block = placement.block.get();
    // Nested placements get their whole matrix: the lists do not compose matrices.
    const HxGeMatrix3d placed = transform * placement.transform;
    if (!m_budget.take(*block, false)) {
      // The walk ends here, with the box of what this placement holds: one per entity past
      // the budget, so that each still shows where it lies.
      placeMetafile(viewport, kept, m_standIns.standInFor(placement.block), sectionable, placed, order, extents);
      return false;
    }
    placeMetafile(viewport, kept, placement.block, sectionable, placed, order, extents);
    if (block->placements.empty())
      continue;
    if (levels == 1) {
      const std::shared_ptr<const DisplayEntity> standIn = m_standIns.standInFor(placement.block);
      if (!m_budget.take(*standIn, false))
        return false;
      placeMetafile(viewport, kept, standIn, sectionable, placed, order, extents);
    } else if (!placeBlocks(viewport, kept, *block, sectionable, placed, levels - 1, order, extents)) {
      return false;
    }
  }
  return true;
}

void DeviceRenderer::placeMetafile(Viewport& viewport, std::map<BlockKey, BlockMetafile>& kept,
                                   const std::shared_ptr<const DisplayEntity>& block, bool sectionable,
                                   const HxGeMatrix3d& placed, std::vector<std::uint64_t>& order,
                                   HxGeExtents3d& extents)
{
  const BlockKey key{block.get(), sectionable};
  BlockMetafile& metafile = kept[key];
  if (!metafile.id) {
    if (const auto found = viewport.blocks.find(key); found != viewport.blocks.end()) {
      metafile = found->second;
      viewport.blocks.erase(found);
    } else {
      metafile.id = m_nextMetafileId++;
      metafile.display = block;
      metafile.extents = buildMetafile(metafile.id, block->batches, sectionable, true, true);
    }
  }
  order.push_back(kPushMatrix);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const double value = placed(row, col);
      std::uint64_t bits = 0;
      std::memcpy(&bits, &value, sizeof bits);
      order.push_back(bits);
    }
  order.push_back(metafile.id);
  order.push_back(kPopMatrix);
  extents.addExt(transformedExtents(metafile.extents, placed));
}

// Entities the viewport has no metafile for, in drawing order, past the step's vertices: a
// first picture of a large model comes in a fraction of the time the whole takes to draw.
std::set<const DisplayEntity*> DeviceRenderer::laterEntities(const Viewport& viewport, const DisplayView& display) const
{
  // What the vectorizer left pending waits in any case.
  std::set<const DisplayEntity*> later;
  for (const std::shared_ptr<DisplayEntity>& entity : display.entities)
    if (entity->pending)
      later.insert(entity.get());
  if (!m_inSteps)
    return later;
  auto vertices = [](const DisplayEntity& entity) {
    std::size_t count = 0;
    for (const DisplayBatch& batch : entity.batches)
      count += batch.vertexCount();
    return count;
  };
  std::vector<std::pair<const DisplayEntity*, std::size_t>> added;
  std::size_t total = 0;
  for (const std::shared_ptr<DisplayEntity>& entity : display.entities)
    if (!entity->pending && !viewport.entities.contains(entity->entity)) {
      added.emplace_back(entity.get(), vertices(*entity));
      total += added.back().second;
    }
  if (total <= 4 * m_stepVertices)
    return later;
  std::size_t drawn = 0;
  for (const auto& [entity, count] : added) {
    if (drawn >= m_stepVertices)
      later.insert(entity);
    else
      drawn += count;
  }
  return later;
}

// An entity is built ahead when the update's loop would build it: nothing kept for it (the
// reuse test of the loop, for an entity that places no blocks), nothing to refill first.
BuiltAhead DeviceRenderer::buildAhead(const Viewport& viewport, const DisplayView& display,
                                      const std::set<const DisplayEntity*>& later, bool capped)
{
  const bool viewCuts = !display.cuttingPlanes.empty();
  // The caps are cut from an entity's triangles after the build: those the caps will cut keep
  // their arrays until then.
  std::vector<DisplayEntity*> entities, cut;
  for (const std::shared_ptr<DisplayEntity>& entity : display.entities) {
    if (!ParallelMetafileBuilder::buildsAlone(*entity) || later.count(entity.get()) ||
        SharedBatchPlanner::joins(*entity, viewCuts))
      continue;
    const EntityMetafile* const found = viewport.entities.find(entity->entity);
    if (found && found->id && found->display == entity && found->sectionable == entity->sectionable &&
        found->solidBody == entity->solidBody && !found->sharesBlocks)
      continue;
    (capped && entity->sectionable && entity->solidBody ? cut : entities).push_back(entity.get());
  }
  BuiltAhead ahead;
  for (const auto& [built, consumed] : {std::make_pair(&entities, bool(m_refill)), std::make_pair(&cut, false)}) {
    // Built in drawing order: the order the arrays are cut from the heap's chunks in is much
    // of how soon the chunks go once the GL holds the arrays.
    dropRepeated(*built);
    ahead.add(*built, m_parallelBuilder.build(*built, consumed));
  }
  noteReleased(m_parallelBuilder.takeReleasedBytes());
  return ahead;
}

EntityMetafile DeviceRenderer::entityMetafile(std::uint64_t view, const std::shared_ptr<DisplayEntity>& entity,
                                              bool sharesBlocks, BuiltAhead& ahead)
{
  if (entity->released && m_refill)
    m_refill(view, *entity);
  EntityMetafile metafile;
  metafile.id = m_nextMetafileId++;
  metafile.display = entity;
  metafile.sectionable = entity->sectionable;
  metafile.solidBody = entity->solidBody;
  metafile.sharesBlocks = sharesBlocks;
  // A metafile built ahead is used once; an entity listed twice is built again.
  if (const BuiltAhead::Metafile built = ahead.take(entity.get()); !built.isNull()) {
    metafile.extents = addBuilt(metafile.id, built);
    if (m_refill)
      noteReleased(releaseArrays(*entity));
    return metafile;
  }
  // Two branches, not a conditional expression: that would copy the entity's batches, all of
  // its arrays, for the one build.
  if (sharesBlocks || entity->placements.empty())
    metafile.extents =
        buildMetafile(metafile.id, entity->batches, entity->sectionable, entity->castsShadows, entity->receivesShadows,
                      m_refill ? entity.get() : nullptr, entity->solidBody, SharedBatchPlanner::depthStepOf(*entity));
  else
    metafile.extents = buildMetafile(metafile.id, flattenedBatches(*entity, m_budget, m_standIns), entity->sectionable,
                                     entity->castsShadows, entity->receivesShadows, nullptr, entity->solidBody,
                                     SharedBatchPlanner::depthStepOf(*entity));
  if (m_refill)
    noteReleased(releaseArrays(*entity));
  return metafile;
}

std::uint64_t DeviceRenderer::capsMetafile(std::uint64_t view, DisplayEntity& entity,
                                           const std::vector<HxGePlane>& planes, bool faces, bool releaseAfter)
{
  if (planes.empty() || !entity.sectionable || !entity.solidBody)
    return 0;
  // The display gave its arrays to the entity's metafile: it is filled again for the cut.
  const bool refilled = entity.released && m_refill;
  if (refilled)
    m_refill(view, entity);
  const SectionCaps caps = sectionCaps(
      entity.placements.empty() ? entity.batches : flattenedBatches(entity, m_budget, m_standIns), planes, faces);
  if (refilled && releaseAfter)
    noteReleased(releaseArrays(entity));
  if (caps.batches.empty())
    return 0;
  const std::uint64_t id = m_nextMetafileId++;
  buildMetafile(id, caps.batches, false, entity.castsShadows, entity.receivesShadows);
  // Counted apart: the entities' own metafiles stay as they were.
  --m_metafilesBuilt;
  ++m_capsBuilt;
  return id;
}

HxGeExtents3d DeviceRenderer::buildMetafile(std::uint64_t id, const std::vector<DisplayBatch>& batches,
                                            bool sectionable, bool castsShadows, bool receivesShadows,
                                            DisplayEntity* consumed, bool solidBody, int depthStep)
{
  m_factory->begin();
  m_factory->setDepthStep(depthStep);
  m_factory->setSectionable(sectionable);
  m_factory->setSectionCapped(solidBody);
  m_factory->setCastsShadows(castsShadows);
  m_factory->setReceivesShadows(receivesShadows);
  for (std::size_t b = 0; b < batches.size(); ++b) {
    const DisplayBatch& batch = batches[b];
    const std::uint32_t count = std::uint32_t(batch.vertexCount());
    m_factory->setColor(batch.color, batch.transparency);
    switch (batch.kind) {
    case DisplayBatch::kTriangles:
      if (batch.texture && batch.texCoords.size() == 2 * std::size_t(count) && texturedTriangles(id, batch))
        break;
      ParallelMetafileBuilder::drawBatch(*m_factory, batch);
      // The factory copied the triangles: the display's copy goes before the metafile is
      // finished, which takes several times as much again for a large entity.
      if (consumed)
        noteReleased(consumed->batches[b].releaseArrays());
      break;
    case DisplayBatch::kLines:
    case DisplayBatch::kPoints: ParallelMetafileBuilder::drawBatch(*m_factory, batch); break;
    case DisplayBatch::kText: text(batch); break;
    }
  }
  return addBuilt(id, m_factory->end());
}

HxGeExtents3d DeviceRenderer::addBuilt(std::uint64_t id, const HxSmartPtr<HxSrVisBuiltMetafile>& built)
{
  built->addTo(*m_rendition, id);
  ++m_metafilesBuilt;
  return built->extents();
}

void DeviceRenderer::text(const DisplayBatch& batch)
{
  if (batch.vertexCount() != 3)
    return;
  const float* p = batch.positions.data();
  HxGeVector3d along(p[3] - p[0], p[4] - p[1], p[5] - p[2]);
  const HxGeVector3d up(p[6] - p[0], p[7] - p[1], p[8] - p[2]);
  // The line's drawn length, from its letters' advances in its typeface's face at its width factor:
  // an aligned or fitted line widens its letters to its span, the others stand their anchor
  // share of it before their point.
  m_factory->setTextFace(batch.textFace);
  double length = m_factory->textWidth(batch.text.c_str(), batch.typeface.c_str()) * along.length() /
                  HxSrVisMetafileFactory::kLetterPitch;
  if (batch.textSpan > 0.0f && length > 0.0) {
    const double span = double(batch.textSpan) * along.length();
    along = along * (span / length);
    length = span;
  }
  const HxGeVector3d before = along.normal() * (length * double(batch.textAnchor));
  // The render module hangs a glyph's cell from its position along normal x direction, the
  // atlas's first row (the glyph's top) at the position: the cell starts at the top of the
  // letters and the normal is the one that turns the direction downwards.
  const HxGeVector3d normal = up.crossProduct(along);
  const float top[3] = {float(p[0] + up.x - before.x), float(p[1] + up.y - before.y), float(p[2] + up.z - before.z)};
  const float direction[3] = {float(along.x), float(along.y), float(along.z)};
  const float normalWords[3] = {float(normal.x), float(normal.y), float(normal.z)};
  m_factory->setTextObliquing(double(batch.textOblique));
  m_factory->text(top, direction, normalWords, float(up.length()), batch.text.c_str(), batch.typeface.c_str());
}

bool DeviceRenderer::texturedTriangles(std::uint64_t metafileId, const DisplayBatch& batch)
{
  const ImagePixels& image = *batch.texture;
  const HxSmartPtr<HxSrVisBuiltTexture> texture = m_factory->texture(image.width, image.height, image.colors.data());
  if (texture.isNull())
    return false;
  const std::uint64_t textureId = m_nextTextureId++;
  texture->addTo(*m_rendition, textureId);
  m_metafileTextures[metafileId].push_back(textureId);
  // White leaves the texture's colours as they are.
  m_factory->setColor(0xFFFFFF, batch.transparency);
  m_factory->texturedTriangles(textureId, std::uint32_t(batch.vertexCount()), batch.positions.data(),
                               batch.texCoords.data());
  return true;
}

void DeviceRenderer::deleteMetafile(std::uint64_t id)
{
  m_rendition->onMetafileDeleted(id);
  const auto textures = m_metafileTextures.find(id);
  if (textures == m_metafileTextures.end())
    return;
  for (const std::uint64_t texture : textures->second)
    m_rendition->onTextureDeleted(texture);
  m_metafileTextures.erase(textures);
}

bool DeviceRenderer::pickEntity(const HxSkGsView& view, std::uint32_t x, std::uint32_t y, std::uint64_t& entity)
{
  const auto viewport = m_viewports.find(view.getId().getHandle());
  if (viewport == m_viewports.end() || !m_rendition->isContextCreated())
    return false;
  const std::array<HxGeMatrix3d, 3> camera{view.worldToEyeMatrix(), view.projectionMatrix(), view.screenMatrix()};
  if (camera != viewport->second.camera)
    return false;
  HxArray<std::uint64_t> ids;
  std::uint64_t marker = 0;
  m_rendition->onDeviceUpdateBegin(&m_client);
  m_rendition->getSelectedObject(viewport->first, x, y, ids, &marker);
  m_rendition->onDeviceUpdateEnd(&m_client, false);
  // In a shared batch the pick marker names the entity.
  if (marker & kEntityIdTag) {
    entity = marker & ~kEntityIdTag;
    return true;
  }
  // Nothing under the pixel is left to the view's own pick, which also covers a GL that
  // cannot pick.
  for (std::uint64_t id : ids)
    if (id & kEntityIdTag) {
      entity = id & ~kEntityIdTag;
      return true;
    }
  // Drawn through a scene graph, the pick names the owner each entity's metafile was given.
  if (m_drawnThroughSceneGraph)
    for (std::uint64_t id : ids)
      if (viewport->second.entities.contains(id)) {
        entity = id;
        return true;
      }
  return false;
}

HxGeMatrix3d DeviceRenderer::depthCorrection(const HxSkGsView& view, const HxGeExtents3d& extents)
{
  // Eye z runs towards the camera; the projection divides it by the camera's distance and,
  // in perspective, w falls to 0 at the camera. Depth is -a * z' + b * w, which over w is
  // decreasing in z: a and b put the extents' farthest z at 1 and nearest at -1.
  const double distance = view.position().distanceTo(view.target());
  double nearZ = distance * 0.5, farZ = -distance * 0.5;
  if (extents.isValidExtents()) {
    const HxGeMatrix3d toEye = view.worldToEyeMatrix();
    nearZ = -1e300;
    farZ = 1e300;
    const HxGePoint3d& lo = extents.minPoint();
    const HxGePoint3d& hi = extents.maxPoint();
    for (int corner = 0; corner < 8; ++corner) {
      HxGePoint3d p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
      const double z = p.transformBy(toEye).z;
      nearZ = std::max(nearZ, z);
      farZ = std::min(farZ, z);
    }
  }
  const bool perspective = view.isPerspective();
  // What lies behind the camera is not shown in perspective, nor what lies very much nearer
  // than the farthest of the model: the depths' precision falls with the near plane's distance.
  if (perspective)
    nearZ = std::min(nearZ, distance - std::max(distance * 1e-3, (distance - farZ) * kNearToFar));
  const double margin = std::max((nearZ - farZ) * 1e-3, distance * 1e-9 + 1e-12);
  nearZ += margin;
  farZ -= margin;
  auto scaled = [&](double z) { return perspective ? (z / distance) / (1 - z / distance) : z / distance; };
  const double a = 2.0 / (scaled(nearZ) - scaled(farZ));
  const double b = 1.0 + a * scaled(farZ);
  HxGeMatrix3d correction;
  correction(2, 2) = -a;
  correction(2, 3) = b;
  return correction;
}

// The projection hands depth on as 0 at the near plane and 1 at the far one, and the correction
// takes that to the clip range: the rendition finds the near plane in the projection, where it
// places the point its lighting looks from. Their product is the clip depth the correction gave.
void DeviceRenderer::splitDepth(const HxGeMatrix3d& projection, const HxGeMatrix3d& correction,
                                HxGeMatrix3d& splitProjection, HxGeMatrix3d& splitCorrection)
{
  splitProjection = projection;
  for (int column = 0; column < 4; ++column)
    splitProjection(2, column) =
        (correction(2, 2) * projection(2, column) + (correction(2, 3) + 1) * projection(3, column)) / 2;
  splitCorrection = HxGeMatrix3d();
  splitCorrection(2, 2) = 2;
  splitCorrection(2, 3) = -1;
}

void DeviceRenderer::dropViewport(std::uint64_t id, Viewport& viewport)
{
  dropSceneLights(viewport);
  viewport.entities.forEach([this](std::uint64_t, const EntityMetafile& metafile) {
    if (metafile.id)
      deleteMetafile(metafile.id);
    if (metafile.capsId)
      deleteMetafile(metafile.capsId);
  });
  for (const auto& [block, metafile] : viewport.blocks)
    deleteMetafile(metafile.id);
  for (const SharedBatch& batch : viewport.batches)
    deleteMetafile(batch.id);
  if (viewport.visualStyleAnnounced)
    m_rendition->onVisualStyleDeleted(id);
  m_rendition->onViewportDeleted(id);
}

} // namespace lumistedevice
