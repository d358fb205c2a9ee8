#include "vectorizer/DeviceVectorizer.h"
#include "vectorizer/EntityVectorizer.h"

#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkSubEntityData.h"

#include "kit/HxThreads.h"
#include "kit/HxWorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <thread>

namespace lumistedevice {

namespace {

std::uint64_t mixed(std::uint64_t digest, std::uint64_t value)
{
  // FNV-1a over the value's bytes.
  for (int shift = 0; shift < 64; shift += 8)
    digest = (digest ^ ((value >> shift) & 0xFF)) * 0x100000001B3ull;
  return digest;
}

constexpr std::uint64_t kDigestBasis = 0xCBF29CE484222325ull;
// The digest of what an entity that places no block places: no block's contents mixed in.
constexpr std::uint64_t kPlacesNothing = kDigestBasis;

std::uint64_t digestOf(const std::vector<std::uint64_t>& handles)
{
  std::uint64_t digest = kDigestBasis;
  for (std::uint64_t handle : handles)
    digest = mixed(digest, handle);
  return digest;
}

// Whether the entity's display takes no block's: no insert, no sub-insert, and no
// sub-entity that could hold one. Such an entity only reads the scene while it is
// vectorized, so many of them can be vectorized at once.
bool placesNoBlock(const HxSkEntityId& entity)
{
  if (entity.getType() == kHxSkInsert)
    return false;
  for (const HxSkGeometryDataId& geometry : entity.openObject()->getGeometryDataList())
    if (geometry.getType() == HxSkGeometryData::kSubInsert || geometry.getType() == HxSkGeometryData::kSubEntity)
      return false;
  return true;
}

void mixLayers(std::uint64_t& digest, const std::vector<HxSkGeometryDataId>& geometries)
{
  for (const HxSkGeometryDataId& id : geometries) {
    const HxSkLayerId layer = id.openObject()->getLayer();
    if (!layer.isNull())
      digest = mixed(mixed(digest, layer.getHandle()), layer.getChangeSerial());
    if (id.getType() == HxSkGeometryData::kSubEntity)
      mixLayers(digest, id.openAsSubEntity()->getGeometryDataList());
  }
}

// Below this many entities the threads would cost more than they save.
constexpr std::size_t kEntitiesPerThread = 64;

} // namespace

void DeviceVectorizer::vectorizeDeferred(const std::vector<DeferredEntity>& deferred, const VectorizeContext& context,
                                         DisplayView& display, StepFill& fill)
{
  if (m_laterStep && m_stepEntities) {
    fillLaterStep(deferred, context, display, fill);
    return;
  }
  if (!m_inSteps || deferred.size() < m_stepEntities || !m_stepEntities) {
    vectorizeRange(deferred, fill.done, deferred.size(), context, display);
    return;
  }
  fillStep(deferred, deferred.size(), context, display, fill);
  // A model that is not much larger than its first step is vectorized whole.
  if (deferred.size() - fill.done <= 3 * fill.done)
    vectorizeRange(deferred, fill.done, deferred.size(), context, display);
  else
    leavePending(deferred, fill.done);
}

void DeviceVectorizer::fillSlice(const std::vector<DeferredEntity>& deferred, std::size_t available,
                                 const VectorizeContext& context, DisplayView& display, StepFill& fill)
{
  const std::size_t end = std::min(available, fill.done + m_stepEntities);
  try {
    vectorizeRange(deferred, fill.done, end, context, display);
  } catch (...) {
    leavePending(deferred, end);
    throw;
  }
  for (std::size_t i = fill.done; i < end; ++i)
    for (const DisplayBatch& batch : deferred[i].display->batches)
      fill.vertices += batch.vertexCount();
  fill.done = end;
}

void DeviceVectorizer::fillStep(const std::vector<DeferredEntity>& deferred, std::size_t available,
                                const VectorizeContext& context, DisplayView& display, StepFill& fill)
{
  // In drawing order, a slice at a time, until the step's vertices are in.
  while (fill.done < available && fill.vertices < m_stepVertices)
    fillSlice(deferred, available, context, display, fill);
}

void DeviceVectorizer::fillLaterStep(const std::vector<DeferredEntity>& deferred, const VectorizeContext& context,
                                     DisplayView& display, StepFill& fill)
{
  // Slices on the threads until the step's time is spent, or its vertices are in: the
  // metafiles of the vertices the step made are built in the same step.
  const auto deadline = std::chrono::steady_clock::now() + m_laterStepTime;
  while (fill.done < deferred.size()) {
    fillSlice(deferred, deferred.size(), context, display, fill);
    if (std::chrono::steady_clock::now() >= deadline || fill.vertices >= kLaterStepVertices)
      break;
  }
  leavePending(deferred, fill.done);
}

void DeviceVectorizer::leavePending(const std::vector<DeferredEntity>& deferred, std::size_t from)
{
  for (std::size_t i = from; i < deferred.size(); ++i) {
    deferred[i].display->entity = deferred[i].entity.getHandle();
    deferred[i].display->pending = true;
  }
  m_pending = m_pending || from < deferred.size();
}

void DeviceVectorizer::vectorizeRange(const std::vector<DeferredEntity>& deferred, std::size_t first, std::size_t last,
                                      const VectorizeContext& context, DisplayView& display)
{
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const auto threads = unsigned(std::min<std::size_t>(cores, (last - first) / kEntitiesPerThread));
  std::atomic<std::size_t> next{first};
  // What the first entity in drawing order to fail raised, as a vectorization in turn would.
  // Only that one is kept: the exceptions of thousands of entities failing for want of memory,
  // all held, would use up the little the run-time keeps for raising them. Once memory has run
  // out, the entities not tried yet fail untried.
  std::vector<char> failed(last - first, 0);
  std::mutex failureLock;
  std::size_t firstFailed = last;
  std::exception_ptr firstFailure;
  std::atomic<bool> outOfMemory{false};
  const auto fail = [&](std::size_t i) {
    failed[i - first] = 1;
    const std::lock_guard<std::mutex> lock(failureLock);
    if (i < firstFailed) {
      firstFailed = i;
      firstFailure = std::current_exception();
    }
  };
  auto work = [&] {
    for (std::size_t i = next++; i < last; i = next++) {
      if (outOfMemory.load(std::memory_order_relaxed)) {
        failed[i - first] = 1;
        continue;
      }
      try {
        DisplayEntity& into = *deferred[i].display;
        DisplayEntity made = vectorizeEntity(deferred[i].entity, context);
        into.layersRead = layersRead(*deferred[i].entity.openObject());
        into.entity = made.entity;
        into.changeSerial = made.changeSerial;
        into.batches = std::move(made.batches);
        into.placements = std::move(made.placements);
      } catch (const std::bad_alloc&) {
        outOfMemory = true;
        fail(i);
      } catch (...) {
        fail(i);
      }
    }
  };
  // A thread the system cannot start is one fewer: the entities go to those that run.
  HxWorkerThreads helpers;
  for (unsigned t = 1; t < threads && helpers.start(work); ++t) {}
  const auto started = unsigned(helpers.size());
  if (started)
    hxThreadsCounter().increase(started);
  work();
  helpers.join();
  if (started)
    hxThreadsCounter().decrease(started);
  if (!firstFailure) {
    m_vectorizations += last - first;
    return;
  }
  std::set<const DisplayEntity*> failedEntities;
  for (std::size_t i = first; i < last; ++i)
    if (failed[i - first])
      failedEntities.insert(deferred[i].display);
  m_vectorizations += (last - first) - failedEntities.size();
  // The entities that could not be vectorized leave the view, to be tried again next time.
  auto& entities = display.entities;
  entities.erase(
      std::remove_if(entities.begin(), entities.end(),
                     [&](const std::shared_ptr<DisplayEntity>& e) { return failedEntities.count(e.get()) != 0; }),
      entities.end());
  std::rethrow_exception(firstFailure);
}

void DeviceVectorizer::update(bool inSteps)
{
  // An update in steps after one that left entities pending vectorizes them for a step's
  // time; one at once, all.
  m_laterStep = inSteps && m_pending;
  m_inSteps = inSteps && !m_pending && m_stepVertices > 0;
  // What an update left pending is walked for in every view.
  if (m_pending)
    m_walked.clear();
  m_pending = false;
  HxSkSmartPtr<HxSkGsDevice> device = m_device.openObject();
  m_outsideChanges = device->getDatabase().openObject()->getOutsideModelsChangeSerial();
  bool blocksCache = false;
  device->getOption(HxSkGsDevice::BlocksCache, blocksCache);
  m_contents.clear();
  std::map<BlockKey, CachedBlock> cached = std::move(m_blocks);
  m_blocks.clear();
  if (blocksCache)
    m_blocks = std::move(cached);
  std::uint64_t styleChanges = 0;
  for (const HxSkVisualStyleId& style : device->getDatabase().openObject()->getVisualStyles())
    styleChanges += style.getChangeSerial();
  // A layer switched or restyled, or a material edited, gives the entities that read it a new
  // look: of the cached blocks, all.
  std::uint64_t layerChanges = 0;
  HxSkSmartPtr<HxSkDatabase> database = device->getDatabase().openObject();
  for (const HxSkLayerId& layer : database->getLayers())
    layerChanges = mixed(mixed(layerChanges ? layerChanges : kDigestBasis, layer.getHandle()), layer.getChangeSerial());
  for (const HxSkMaterialId& material : database->getMaterials())
    layerChanges =
        mixed(mixed(layerChanges ? layerChanges : kDigestBasis, material.getHandle()), material.getChangeSerial());
  m_layerShown.clear();
  // An edited visual style gives every cached block a new look too.
  if (styleChanges != m_blockStyleChanges || layerChanges != m_layerChanges) {
    m_blocks.clear();
    m_blockStyleChanges = styleChanges;
  }
  m_layerChanges = layerChanges;
  std::map<std::uint64_t, DisplayView> kept;
  for (const HxSkGsViewId& view : device->getViews()) {
    updateView(view, blocksCache, styleChanges);
    kept[view.getHandle()] = std::move(m_views[view.getHandle()]);
  }
  m_views = std::move(kept);
  for (auto it = m_walked.begin(); it != m_walked.end();)
    it = m_views.count(it->first) ? std::next(it) : m_walked.erase(it);
  // Blocks no entity placed this time are let go.
  for (auto it = m_blocks.begin(); it != m_blocks.end();)
    it = it->second.display.use_count() > 1 ? std::next(it) : m_blocks.erase(it);
}

bool DeviceVectorizer::onShownLayer(const HxSkEntity& entity)
{
  const HxSkLayerId layer = entity.getLayer();
  if (layer.isNull())
    return true;
  const auto known = m_layerShown.find(layer.getHandle());
  if (known != m_layerShown.end())
    return known->second;
  return m_layerShown[layer.getHandle()] = layerShows(layer);
}

std::uint64_t DeviceVectorizer::layersRead(const HxSkEntity& entity) const
{
  if (!m_layerChanges)
    return 0;
  std::uint64_t digest = kDigestBasis;
  const HxSkLayerId layer = entity.getLayer();
  if (!layer.isNull()) {
    digest = mixed(mixed(digest, layer.getHandle()), layer.getChangeSerial());
    const HxSkMaterialId material = layer.openObject()->getMaterial();
    digest = mixed(mixed(digest, material.getHandle()), material.getChangeSerial());
  }
  const HxSkMaterialId material = entity.getMaterial();
  digest = mixed(mixed(digest, material.getHandle()), material.getChangeSerial());
  for (const HxSkEntity::Part part :
       {HxSkEntity::kFaces, HxSkEntity::kEdges, HxSkEntity::kPolylines, HxSkEntity::kVertices, HxSkEntity::kTexts})
    if (const HxSkLayerId partLayer = entity.getLayer(part); !partLayer.isNull())
      digest = mixed(mixed(digest, partLayer.getHandle()), partLayer.getChangeSerial());
  mixLayers(digest, entity.getGeometryDataList());
  return digest;
}

VectorizeContext DeviceVectorizer::contextOf(const HxSkGsView& view) const
{
  VectorizeContext context;
  context.device = m_device;
  context.notes = &m_notes;
  context.renderMode = int(view.getRenderMode());
  HxSkSmartPtr<HxSkGsDevice> device = m_device.openObject();
  context.background = device->getBackgroundColor();
  context.pen.pointLineweights = device->getLineWeightConfiguration(HxSkGsDevice::kLineWeightPoints) == 1;
  context.visualStyle = view.getVisualStyle();
  context.pen.lineweightMode = int(view.getLineweightMode());
  context.pen.lineweightScale = view.getLineweightScale();
  for (const HxSkLayerId& layer : view.getHiddenLayers())
    context.hiddenLayers.push_back(layer.getHandle());
  std::sort(context.hiddenLayers.begin(), context.hiddenLayers.end());
  return context;
}

void DeviceVectorizer::refill(std::uint64_t viewHandle, DisplayEntity& display)
{
  HxSkSmartPtr<HxSkGsDevice> device = m_device.openObject();
  bool blocksCache = false;
  device->getOption(HxSkGsDevice::BlocksCache, blocksCache);
  for (const HxSkGsViewId& viewId : device->getViews()) {
    if (viewId.getHandle() != viewHandle)
      continue;
    VectorizeContext context = contextOf(*viewId.openObject());
    context.block = [this, blocksCache](const HxSkBlockId& block, const VectorizeContext& placing) {
      return blockDisplay(block, placing, blocksCache);
    };
    m_entityBlocks.clear();
    // A view shows the models of its device's database only.
    DisplayEntity fresh = vectorizeEntity(HxSkEntityId(m_device.database(), display.entity), context);
    display.batches = std::move(fresh.batches);
    display.placements = std::move(fresh.placements);
    display.released = false;
    ++m_refills;
    return;
  }
}

bool DeviceVectorizer::WalkInputs::operator==(const WalkInputs& o) const
{
  auto tied = [](const WalkInputs& w) {
    return std::tie(w.outsideChanges, w.styleChanges, w.layerChanges, w.blocksCache, w.renderMode, w.background, w.pen,
                    w.visualStyle, w.hiddenLayers, w.models, w.highlighted, w.cuttingPlanes);
  };
  return tied(*this) == tied(o);
}

DeviceVectorizer::WalkInputs DeviceVectorizer::walkInputs(const HxSkGsView& view, const VectorizeContext& context,
                                                          bool blocksCache, std::uint64_t styleChanges) const
{
  WalkInputs inputs;
  inputs.outsideChanges = m_outsideChanges;
  inputs.styleChanges = styleChanges;
  inputs.layerChanges = m_layerChanges;
  inputs.blocksCache = blocksCache;
  inputs.renderMode = context.renderMode;
  inputs.background = context.background;
  inputs.pen = context.pen.digest();
  inputs.visualStyle = context.visualStyle.getHandle();
  inputs.hiddenLayers = context.hiddenLayers;
  for (const HxSkModelId& model : view.getModels())
    inputs.models.push_back(model.getHandle());
  inputs.highlighted = view.getHighlightStyleIndexes();
  for (unsigned i = 0; i < view.numCuttingPlanes(); ++i) {
    HxGePlane plane;
    view.getCuttingPlane(i, plane);
    const HxGePoint3d& o = plane.pointOnPlane();
    const HxGeVector3d &u = plane.uAxis(), &v = plane.vAxis();
    inputs.cuttingPlanes.insert(inputs.cuttingPlanes.end(), {o.x, o.y, o.z, u.x, u.y, u.z, v.x, v.y, v.z});
  }
  return inputs;
}

void DeviceVectorizer::updateView(const HxSkGsViewId& viewId, bool blocksCache, std::uint64_t styleChanges)
{
  HxSkSmartPtr<HxSkGsView> view = viewId.openObject();
  DisplayView& display = m_views[viewId.getHandle()];
  const bool firstDisplay = display.entities.empty();
  VectorizeContext context = contextOf(*view);
  // An orbit changes nothing the walk reads: the display stands. Otherwise, while the view's
  // own inputs stay, only the models that changed are walked again.
  WalkInputs inputs = walkInputs(*view, context, blocksCache, styleChanges);
  HxSkSmartPtr<HxSkDatabase> database = m_device.openObject()->getDatabase().openObject();
  const std::vector<HxSkModelId> models = view->getModels();
  std::vector<std::uint64_t> modelChanges;
  for (const HxSkModelId& model : models)
    modelChanges.push_back(database->getModelChangeSerial(model));
  const auto walked = m_walked.find(viewId.getHandle());
  const bool sameView = walked != m_walked.end() && walked->second.inputs == inputs;
  ViewWalk last = sameView ? std::move(walked->second) : ViewWalk();
  if (walked != m_walked.end())
    m_walked.erase(walked);
  auto keptPart = [&](std::size_t i) -> ModelWalk* {
    const auto part = last.models.find(models[i].getHandle());
    return sameView && part != last.models.end() && part->second.changes == modelChanges[i] ? &part->second : nullptr;
  };
  bool unchanged = sameView;
  for (std::size_t i = 0; unchanged && i < models.size(); ++i)
    unchanged = keptPart(i) != nullptr;
  if (unchanged) {
    m_walked[viewId.getHandle()] = std::move(last);
    return;
  }
  static std::atomic<std::uint64_t> generations{0};
  display.generation = ++generations;
  context.block = [this, blocksCache](const HxSkBlockId& block, const VectorizeContext& placing) {
    return blockDisplay(block, placing, blocksCache);
  };
  // A new look for every entity when the render mode, the background, a visual style or the
  // view's lineweights change.
  const bool restyled = display.renderMode != context.renderMode || display.background != context.background ||
                        display.pen != context.pen.digest() || display.visualStyle != context.visualStyle.getHandle() ||
                        display.visualStyleChanges != styleChanges ||
                        display.hiddenLayers != digestOf(context.hiddenLayers);
  // The displays the walk may keep: of the models walked again where the view stayed as it was.
  std::map<std::uint64_t, std::shared_ptr<DisplayEntity>> previous;
  if (!restyled && sameView) {
    for (std::size_t i = 0; i < models.size(); ++i)
      if (!keptPart(i))
        if (const auto part = last.models.find(models[i].getHandle()); part != last.models.end())
          for (std::size_t e = part->second.first; e < part->second.first + part->second.count; ++e)
            previous[display.entities[e]->entity] = display.entities[e];
  } else if (!restyled) {
    for (const std::shared_ptr<DisplayEntity>& e : display.entities)
      previous[e->entity] = e;
  }
  display.view = viewId.getHandle();
  display.renderMode = context.renderMode;
  display.background = context.background;
  display.pen = context.pen.digest();
  display.visualStyle = context.visualStyle.getHandle();
  display.visualStyleChanges = styleChanges;
  display.hiddenLayers = digestOf(context.hiddenLayers);
  const bool relayered = display.layerChanges != m_layerChanges;
  display.layerChanges = m_layerChanges;
  // The last walk's list, where the parts of the models it kept are.
  const std::vector<std::shared_ptr<DisplayEntity>> before = std::move(display.entities);
  display.entities.clear();
  display.lights.clear();
  display.cuttingPlanes.clear();
  for (unsigned i = 0; i < view->numCuttingPlanes(); ++i) {
    HxGePlane plane;
    view->getCuttingPlane(i, plane);
    display.cuttingPlanes.push_back(plane);
  }

  const std::map<std::uint64_t, int>& highlighted = inputs.highlighted;
  std::vector<DeferredEntity> deferred;
  StepFill fill;
  // A view drawn for the first time in steps is walked only as far as its first step reaches:
  // on a large model the walk alone takes longer than the step. The next update walks it all.
  StepWalk steps;
  steps.on = firstDisplay && m_inSteps && m_stepEntities > 0;
  if (steps.on)
    for (std::size_t i = 0; i < models.size(); ++i)
      if (!keptPart(i))
        steps.unwalked += models[i].openObject()->getEntities().size();
  ViewWalk walk;
  for (std::size_t i = 0; i < models.size() && !steps.cut; ++i) {
    ModelWalk& part = walk.models[models[i].getHandle()];
    const std::size_t first = display.entities.size();
    if (ModelWalk* kept = keptPart(i)) {
      part = std::move(*kept);
      const auto from = before.begin() + std::ptrdiff_t(part.first);
      display.entities.insert(display.entities.end(), from, from + std::ptrdiff_t(part.count));
    } else {
      part.changes = modelChanges[i];
      walkModel(*view, models[i], context, relayered, highlighted, previous, deferred, part, display, steps, fill);
    }
    part.first = first;
    part.count = display.entities.size() - first;
    display.lights.insert(display.lights.end(), part.lights.begin(), part.lights.end());
  }
  if (steps.cut) {
    m_pending = true;
    return;
  }
  vectorizeDeferred(deferred, context, display, fill);
  walk.inputs = std::move(inputs);
  if (!m_pending)
    m_walked[viewId.getHandle()] = std::move(walk);
}

void DeviceVectorizer::walkModel(const HxSkGsView& view, const HxSkModelId& modelId, const VectorizeContext& context,
                                 bool relayered, const std::map<std::uint64_t, int>& highlighted,
                                 std::map<std::uint64_t, std::shared_ptr<DisplayEntity>>& previous,
                                 std::vector<DeferredEntity>& deferred, ModelWalk& part, DisplayView& display,
                                 StepWalk& steps, StepFill& fill)
{
  HxSkSmartPtr<HxSkModel> model = modelId.openObject();
  const std::vector<HxSkEntityId> entities = model->getEntities();
  // The display's list is made with room for the model's entities at once.
  display.entities.reserve(display.entities.size() + entities.size());
  for (const HxSkEntityId& entity : entities) {
    if (steps.on) {
      steps.cut = stepTakesNoMore(deferred, steps.unwalked, context, display, fill);
      if (steps.cut)
        return;
      --steps.unwalked;
    }
    HxSkSmartPtr<HxSkEntity> opened = entity.openObject();
    if (!opened->getVisibility() || model->isHiddenForSession(entity) || !onShownLayer(*opened) ||
        (!opened->getLayer().isNull() && view.isLayerHidden(opened->getLayer())))
      continue;
    if (entity.getType() == kHxSkLight) {
      part.lights.push_back({entity.getHandle(), vectorizeLight(entity, context)});
      continue;
    }
    std::shared_ptr<DisplayEntity>& cached = previous[entity.getHandle()];
    const bool changed = !cached || cached->pending || cached->changeSerial != entity.getChangeSerial();
    // A changed entity that places no block is made anew on the threads, which also take the
    // layers it reads; it places nothing.
    const bool onThreads = changed && placesNoBlock(entity);
    // The layers it reads are walked only when it or one of the database's layers changed.
    const std::uint64_t layers = onThreads ? 0 : (changed || relayered ? layersRead(*opened) : cached->layersRead);
    // A block's entities may lie on a layer that changed too.
    const bool edited = changed || cached->layersRead != layers || (relayered && !cached->placements.empty());
    // What the entity places is walked once, and only where it can matter.
    const std::uint64_t contents =
        onThreads ? kPlacesNothing : (edited || !cached->placements.empty() ? placedContents(entity) : 0);
    bool remade = true;
    if (onThreads || (!changed && edited && placesNoBlock(entity))) {
      cached = std::make_shared<DisplayEntity>();
      cached->entity = entity.getHandle();
      cached->placedContents = contents;
      cached->layersRead = layers;
      deferred.push_back({entity, cached.get()});
    } else if (edited || (!cached->placements.empty() && cached->placedContents != contents)) {
      m_entityBlocks.clear();
      cached = std::make_shared<DisplayEntity>(vectorizeEntity(entity, context));
      cached->entity = entity.getHandle();
      cached->placedContents = contents;
      cached->layersRead = layers;
      ++m_vectorizations;
    } else {
      remade = false;
    }
    cached->sectionable = model->getSectionable() && opened->getSectionable();
    // Whether it is a solid body changes with the entity alone, which makes its display anew.
    if (remade)
      cached->solidBody = opened->getSolidBody();
    opened->getShadowParameters(cached->castsShadows, cached->receivesShadows);
    const auto style = highlighted.find(entity.getHandle());
    cached->highlighted = style != highlighted.end();
    cached->highlightStyle = cached->highlighted ? std::uint64_t(style->second) : 0;
    display.entities.push_back(cached);
  }
}

bool DeviceVectorizer::stepTakesNoMore(const std::vector<DeferredEntity>& deferred, std::size_t unwalked,
                                       const VectorizeContext& context, DisplayView& display, StepFill& fill)
{
  // A slice is vectorized once the walk has found one, while the step has room. Should it
  // fail, what the walk has not reached yet is left for the next update too.
  if (fill.vertices < m_stepVertices && deferred.size() - fill.done >= m_stepEntities) {
    try {
      fillStep(deferred, fill.done + m_stepEntities, context, display, fill);
    } catch (...) {
      m_pending = true;
      throw;
    }
  }
  if (fill.vertices < m_stepVertices || fill.done < deferred.size())
    return false;
  // As in a walk of the whole view, a model not much larger than its first step is
  // vectorized whole.
  return unwalked > 3 * fill.done;
}

std::shared_ptr<const DisplayEntity> DeviceVectorizer::blockDisplay(const HxSkBlockId& block,
                                                                    const VectorizeContext& context, bool blocksCache)
{
  const std::uint64_t contents = blockContents(block);
  const BlockKey key(block.getHandle(), context.renderMode, context.background, context.visualStyle.getHandle(),
                     context.pen.digest(), digestOf(context.hiddenLayers));
  CachedBlock& entry = blocksCache ? m_blocks[key] : m_entityBlocks[key];
  if (entry.display && entry.contents == contents)
    return entry.display;
  auto display = std::make_shared<DisplayEntity>(vectorizeBlock(block, context));
  display->placedContents = contents;
  ++m_blockVectorizations;
  entry = {contents, display};
  return display;
}

std::uint64_t DeviceVectorizer::blockContents(const HxSkBlockId& blockId)
{
  const auto known = m_contents.find(blockId.getHandle());
  if (known != m_contents.end())
    return known->second;
  std::uint64_t digest = mixed(kDigestBasis, blockId.getHandle());
  for (const HxSkEntityId& entity : blockId.openObject()->getEntities())
    digest = mixed(mixed(mixed(digest, entity.getHandle()), entity.getChangeSerial()), placedContents(entity));
  m_contents[blockId.getHandle()] = digest;
  return digest;
}

std::uint64_t DeviceVectorizer::placedContents(const HxSkEntityId& entityId)
{
  // Blocks cannot place themselves, so the walk ends.
  std::uint64_t digest = kDigestBasis;
  if (entityId.getType() == kHxSkInsert)
    digest = mixed(digest, blockContents(entityId.openObjectAsInsert()->getBlock()));
  for (const HxSkGeometryDataId& geometry : entityId.openObject()->getGeometryDataList())
    if (geometry.getType() == HxSkGeometryData::kSubInsert)
      digest = mixed(digest, blockContents(geometry.openAsInsert()->getBlock()));
  return digest;
}

} // namespace lumistedevice
