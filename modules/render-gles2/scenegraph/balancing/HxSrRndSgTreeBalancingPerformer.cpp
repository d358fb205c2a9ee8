// Tree balancing: weighing a node's renders, cutting the cheapest chains into batches
// and joining each batch into a union stream.
#include "balancing/HxSrRndSgTreeBalancingPerformer.h"

#include "balancing/HxSrRndSgWeightGraph.h"
#include "core/HxSrRndSgError.h"
#include "format/HxSrVisMetaRecType.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "modifiers/HxSrRndSgStreamModifiersPerformer.h"
#include "paths/HxSrRndSgJoinListFilter.h"
#include "roots/HxSrRndSgRootKDTree.h"
#include "roots/HxSrRndSgRootOctree.h"
#include "selector/HxSrVisMSColorOnVerticesFilter.h"
#include "selector/HxSrVisMSDepthFilter.h"
#include "selector/HxSrVisMSExplodeFilter.h"
#include "selector/HxSrVisMSStripsConvertionFilter.h"
#include "selector/HxSrVisMetafileSelector.h"
#include "srvis/HxSrVisDeviceDefs.h"
#include "streams/HxSrRndSgStream.h"
#include "tasks/HxSrRndSgTaskSnapshot.h"
#include "tasks/HxSrRndSgTasksQueue.h"
#include "writer/HxSrVisWrAbandoned.h"

namespace {
using Settings = HxSrRndSgSceneGraphGlobalSettings;
constexpr uint32_t kMaxUnionMembers = 65535;
// The members a task joins keep their data until its actions are applied, beside their
// unions: a task joins about this many unions' worth and leaves the rest of its node to a task
// of its own, instead of holding a large node's geometry twice until all of it is joined. The
// tasks run side by side, each holding its members twice: with one union's worth a task, the
// 50 MB model drawn on shaded peaked 6 MB lower than with four, its frames no slower.
constexpr uint64_t kUnionsPerTask = 1;
constexpr uint16_t kUnionStreamFlag = 0x1000;
constexpr uint32_t kSettingFadeUnions = 0x4;
constexpr uint32_t kSettingDepthFilter = 0x100;
constexpr uint32_t kSettingLimitA = 0x10, kSettingLimitB = 0x20;
// A union draws as one metafile under one set of display flags: metafiles that are cut by
// sections, cast shadows or receive them, or are faded by the second kind, stay apart from
// those that are not or do not.
constexpr uint16_t kFlagsMembersShare = HxSrVisSectionDef::kSectionableMetafile | HxSrVisSectionDef::kUncappedMetafile |
                                        HxSrVisShadowsDef::kCastsShadowsMetafile |
                                        HxSrVisShadowsDef::kReceivesShadowsMetafile | HxSrRndSgStream::kFadedSecondKind;

// The relative depth of a node (scaled to the balancing depth's scale) and the number of
// levels below it that a snapshot takes in.
struct DepthTest
{
  uint32_t relativeDepth = 0;
  uint32_t nestedDepth = 0;
  uint32_t levels = 0;
};

DepthTest depthTest(const HxSrRndSgRootTreePtr& tree, const Settings& s)
{
  const auto [depth, levels] = HxSrRndSgTreeBalancingPerformer::indicateDepth(tree);
  DepthTest t;
  t.levels = levels;
  if (levels == 0)
    hxSrRndSgFail(kSgCountBelowZero);
  t.relativeDepth = s.m_balancingDepthScale == levels ? depth : s.m_balancingDepthScale * depth / levels;
  t.nestedDepth =
      s.m_dependencyDepthScale == levels
          ? s.m_dependencyDepth
          : uint16_t(s.m_dependencyDepthScale ? s.m_dependencyDepth * levels / s.m_dependencyDepthScale : 0);
  return t;
}

const Settings& settingsOf(const HxSrRndSgTaskSnapshot& snapshot)
{
  if (!snapshot.manager || !snapshot.manager->sceneGraphManager())
    hxSrRndSgFail(kSgMissingObject);
  return snapshot.manager->sceneGraphManager()->globalSettings();
}

bool awaiting(const HxSrRndSgRenderSnapshot* r)
{
  return (r->renderFlags & kSgRenderAwaitingBalancing) != 0;
}

// Whether a child snapshot, or one below a child without any, has renders awaiting.
bool awaitingBelow(const HxSrRndSgRootNodeShapshot& node)
{
  for (const HxSrRndSgRootNodeShapshot* c = node.firstChild; c; c = c->nextSibling)
    if (c->numFlagged > 0 || awaitingBelow(*c))
      return true;
  return false;
}

void addRenders(HxSrRndSgWeightGraph& graph, HxSrRndSgRootNodeShapshot& node, bool nested)
{
  // Unions first, then the single renders.
  for (int pass = 0; pass < 2; ++pass)
    for (HxSrRndSgRenderSnapshot* r = node.firstRender; r; r = r->next)
      if (r->isUnion() == (pass == 0))
        graph.addRender(r);
  if (nested)
    for (HxSrRndSgRootNodeShapshot* c = node.firstChild; c; c = c->nextSibling)
      addRenders(graph, *c, true);
}
// The task's abort as the metafile writer asks for it.
class TaskAbort : public HxSrVisRenderAbort
{
public:
  explicit TaskAbort(const HxSrRndSgTaskExecutor::Context& context) : m_context(context) {}
  bool isAborted() const override { return m_context.isAborted(); }

private:
  const HxSrRndSgTaskExecutor::Context& m_context;
};

// Whether another worker is balancing the task's node, a node above it or a node that went
// (an aborted task runs on until its next check), whose snapshot may hold the same renders:
// both would join them, and the first to be applied gives their data up to its union while
// the other still reads it.
bool balancingUnderWay(const HxSrRndSgTask* task, const HxSrRndSgTasksQueue& queue)
{
  for (const HxSrRndSgRootNode* node = task->node; node; node = node->parentNode())
    for (const HxSrRndSgTask* other = node->m_firstTask; other; other = other->nodeNext) {
      const uint32_t state = other->getState();
      if (other != task && other->type == HxSrRndSgTask::kTreeBalancing && state >= HxSrRndSgTask::kRunning &&
          state <= HxSrRndSgTask::kAborted)
        return true;
    }
  return queue.holdsTaskWithoutNode(HxSrRndSgTask::kTreeBalancing);
}
} // namespace

// The one executor of tree-balancing tasks, stateless and shared.
const HxSrRndSgTreeBalancingPerformer g_TreeBalancingPerformer;

const HxSrRndSgTreeBalancingPerformer& HxSrRndSgTreeBalancingPerformer::instance()
{
  return g_TreeBalancingPerformer;
}

void HxSrRndSgTreeBalancingPerformer::install()
{
  installImplementor(HxSrRndSgTask::kTreeBalancing, &instance());
}

std::pair<uint32_t, uint32_t> HxSrRndSgTreeBalancingPerformer::indicateDepth(const HxSrRndSgRootTreePtr& tree)
{
  // Read from what the roots publish: tasks ask before they hold the tree's locks.
  std::pair<uint32_t, uint32_t> d{1, 1};
  const HxSrRndSgRoot* root = tree.getRoot();
  if (const auto* kd = dynamic_cast<const HxSrRndSgRootKDTree*>(root))
    d = kd->indicateDepth(tree.node);
  if (const auto* oc = dynamic_cast<const HxSrRndSgRootOctree*>(root))
    d = oc->indicateDepth(tree.node);
  return {d.first, std::max(d.second, d.first)};
}

bool HxSrRndSgTreeBalancingPerformer::checkDependency(HxSrRndSgTask*, HxSrRndSgTaskDep::TaskDependency dependency) const
{
  switch (dependency) {
  case HxSrRndSgTaskDep::kAny:
  case HxSrRndSgTaskDep::kContents:
  case HxSrRndSgTaskDep::kStreams: return false;
  default: return true;
  }
}

int HxSrRndSgTreeBalancingPerformer::isReadyToRun(HxSrRndSgTask* task, HxSrRndSgSceneGraphGlobal* manager) const
{
  if (!task || !manager)
    hxSrRndSgFail(kSgMissingObject);
  const Settings& s = manager->globalSettings();
  const DepthTest t = depthTest(task->treePtr(), s);
  if (t.relativeDepth < s.m_balancingDepth)
    return 1; // it will do nothing
  // Stream modifiers due at the node come first.
  if (task->node)
    for (HxSrRndSgTask* other = task->node->m_firstTask; other; other = other->nodeNext) {
      const uint32_t state = other->getState();
      if (other->type == HxSrRndSgTask::kStreamModifiers && state >= HxSrRndSgTask::kPending &&
          state <= HxSrRndSgTask::kExecuted)
        return 0;
    }
  // While a frame is drawn, the streams a union replaces keep their data until it ends, beside
  // the union: balancing waits for the frame, not to hold a large model's geometry twice
  // through its first drawing. A frame drawn in slices, which holds the unions made meanwhile
  // back, is waited for from its first slice to its last.
  if (balancingUnderWay(task, manager->tasksQueue()) || manager->isRendering() || manager->tasksQueue().holdsApplying())
    return 0;
  if (t.nestedDepth == 0)
    return 1;
  const uint32_t mask = (1u << HxSrRndSgTask::kTreeBalancing) | 2u;
  if (HxSrRndSgTask* nested = findNestedDependencyImpl(task, mask, t.nestedDepth)) {
    setupTaskDependency(task, nested, manager->tasksQueue());
    return 0;
  }
  return 1;
}

int HxSrRndSgTreeBalancingPerformer::setup(HxSrRndSgTaskSnapshot& snapshot, const HxSrRndSgRootTreePtr& tree) const
{
  const Settings& s = settingsOf(snapshot);
  const DepthTest t = depthTest(tree, s);
  if (t.relativeDepth < s.m_balancingDepth)
    return 0;
  using F = HxSrRndSgTaskSnapshot;
  snapshot.captureFlags = t.nestedDepth > 0 ? F::kCaptureChildren | F::kCaptureRenders | F::kCaptureUnions
                                            : F::kCaptureRenders | F::kCaptureUnions;
  snapshot.depthLimit = uint16_t(t.nestedDepth);
  propagateChildNodesDependencyImpl(snapshot, tree.node, 0, t.nestedDepth,
                                    snapshot.manager->sceneGraphManager()->tasksQueue());
  return 1;
}

void HxSrRndSgTreeBalancingPerformer::resetRenderStatus(const Context& context, HxSrRndSgRenderSnapshot* render)
{
  if (awaiting(render))
    context.snapshot->recordAction(HxSrRndSgTaskAction::kResetRenderStatus, render, render);
}

void HxSrRndSgTreeBalancingPerformer::execute(HxSrRndSgTaskSnapshot& snapshot) const
{
  HxSrRndSgRootNodeShapshot* node = snapshot.rootSnapshot;
  if (!node)
    return;
  const Context context = contextOf(snapshot);
  HxSrRndSgSceneGraphGlobal* manager = context.manager;
  // Unions that lost members first drop their geometry, so that nothing joins it again.
  for (HxSrRndSgRenderSnapshot* r = node->firstRender; r && node->numUnionsWithStubs > 0; r = r->next) {
    if (!r->isUnion() || r->numStubs == 0)
      continue;
    cleanUnion(context, *r);
    --node->numUnionsWithStubs;
  }
  const bool below = node->firstChild && awaitingBelow(*node);
  if (!(node->numFlagged > 0 || (node->numRenders > 0 && below)))
    return;

  HxSrRndSgWeightGraph graph(&manager->weightsMap(), manager->weightsMap().weightFunction());
  addRenders(graph, *node, below);
  const uint64_t memoryLimit = manager->globalSettings().m_memoryLimit;
  uint64_t joined = 0;
  while (!context.isAborted()) {
    const HxSrRndSgGraphNodePath path = graph.getGraphSolutionResult();
    if (path.empty())
      break;
    for (const Batch& batch : cutIntoBatches(path, graph, memoryLimit)) {
      if (context.isAborted())
        return;
      if (batch.renders.size() == 1) {
        resetRenderStatus(context, batch.renders.front());
        continue;
      }
      if (joined >= kUnionsPerTask * memoryLimit) {
        snapshot.workLeft = true;
        return;
      }
      if (!createUnion(context, *node, batch))
        return;
      for (const HxSrRndSgRenderSnapshot* r : batch.renders)
        joined += estimateBytes(*r);
    }
  }
}

uint64_t HxSrRndSgTreeBalancingPerformer::estimateBytes(const HxSrRndSgRenderSnapshot& render)
{
  uint64_t bytes = 48;
  if (const HxSrRndSgStream* s = render.stream) {
    bytes += s->size();
    for (const HxSrVisArrayWrapper& a : s->arrays())
      bytes += a.byteSize() + 16;
  }
  return bytes;
}

std::vector<HxSrRndSgTreeBalancingPerformer::Batch>
HxSrRndSgTreeBalancingPerformer::cutIntoBatches(const HxSrRndSgGraphNodePath& path, const HxSrRndSgWeightGraph& graph,
                                                uint64_t memoryLimit)
{
  std::vector<Batch> batches(1);
  uint32_t count = 0;
  uint64_t bytes = 0;
  auto startNext = [&] {
    batches.emplace_back();
    count = 0;
    bytes = 0;
  };
  for (HxSrRndSgGraphNodePath::Iterator it(&path); !it.checkDone();) {
    HxSrRndSgRenderSnapshot* r = graph.renderOf(it.node());
    if (!r)
      hxSrRndSgFail(kSgMissingObject);
    Batch* batch = &batches.back();
    const uint32_t members = r->isUnion() ? r->numMembers : 1;
    const uint64_t estimate = estimateBytes(*r);
    // A transition that is neither refused nor identical says whether colours must move
    // onto the vertices; a batch that moved them takes no render that keeps them.
    // The limits are checked first, so that the colour decision lands on the batch that
    // takes the render.
    const bool sameFlags =
        batch->renders.empty() || !((batch->renders.front()->streamFlags ^ r->streamFlags) & kFlagsMembersShare);
    if ((count + members > kMaxUnionMembers || bytes + estimate > memoryLimit || !sameFlags) &&
        !batch->renders.empty()) {
      startNext();
      batch = &batches.back();
    }
    const HxSrRndSgGraphWeight toNext = it.weightToNext();
    const bool decisive = !(toNext.flags & (HxSrRndSgWeight::kNoWeight | HxSrRndSgWeight::kIdentical));
    const bool colour = (toNext.flags & HxSrRndSgWeightGraph::kJoinableByColour) != 0;
    if (decisive && colour != batch->colourOnVertices) {
      if (!batch->colourOnVertices) {
        batch->colourOnVertices = true;
      } else if (!batch->renders.empty()) {
        startNext();
        batch = &batches.back();
      }
    }
    batch->renders.push_back(r);
    count += members;
    bytes += estimate;
    it.step();
  }
  if (batches.back().renders.empty())
    batches.pop_back();
  return batches;
}

void HxSrRndSgTreeBalancingPerformer::cleanUnion(const Context& context, HxSrRndSgRenderSnapshot& u) const
{
  HxSrRndSgSceneGraphGlobal* manager = context.manager;
  HxSrVisMetafileSelector selector(manager->metafileWritersPool(), manager->metafileDataPackOptions());
  selector.converter = &manager->rendererConnection().idConverter();
  HxSrRndSgStreamModifiersPerformer::rewriteStream(context, selector, u);
}

bool HxSrRndSgTreeBalancingPerformer::createUnion(const Context& context, HxSrRndSgRootNodeShapshot& node,
                                                  const Batch& batch) const
{
  HxSrRndSgSceneGraphGlobal* manager = context.manager;
  const Settings& settings = manager->globalSettings();
  HxSrVisMetafileSelector selector(manager->metafileWritersPool(), manager->metafileDataPackOptions());
  selector.converter = &manager->rendererConnection().idConverter();
  // A union of many members takes seconds to write: a task aborted meanwhile (its view
  // went) gives it up half-way rather than finish what nobody will draw.
  const TaskAbort abort(context);
  selector.abort = &abort;
  HxSrVisMSColorOnVerticesFilter colour;
  if (batch.colourOnVertices) {
    colour.skipper.skipPropertyState(HxSrVisWrTouchFlags::kColor);
    colour.skipper.skipShadingState(0);
    selector.filters().push(&colour);
  }
  // Short strips, loops and fans become lists, so that they merge with their neighbours.
  HxSrVisMSStripsConvertionFilter strips;
  if (settings.m_flags & (kSettingLimitA | kSettingLimitB)) {
    strips.skipper.skipShadingState(4);
    if (settings.m_flags & kSettingLimitA) {
      strips.enable(kPrimLineStrip, settings.m_limitA);
      strips.enable(kPrimLineLoop, settings.m_limitA);
    }
    if (settings.m_flags & kSettingLimitB) {
      strips.enable(kPrimTriangleStrip, settings.m_limitB);
      strips.enable(kPrimTriangleFan, settings.m_limitB);
    }
    selector.filters().push(&strips);
  }
  // Nested metafiles the members reference are copied into the union, transformed into
  // place, so that the union draws without reaching back into other streams.
  HxSrVisMSExplodeFilter explode(HxSrVisMSExplodeFilter::kNestedMetafiles);
  if (settings.m_flags & Settings::kUnionsPlayNestedInPlace) {
    selector.fontsCache = manager->rendererConnection().ttfFontsCache();
    selector.filters().push(&explode);
  }
  std::vector<double> depths;
  if (settings.m_flags & kSettingDepthFilter)
    for (const HxSrRndSgRenderSnapshot* r : batch.renders)
      depths.push_back(r->depthKey);
  HxSrVisMSDepthFilter depth(depths.data());
  if (!depths.empty())
    selector.filters().push(&depth);

  std::vector<const HxBaseMetafileContainer*> sources;
  uint16_t flags = kUnionStreamFlag;
  HxGeExtents3d extents, ownExtents;
  extents.set({1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20});
  ownExtents = extents;
  for (const HxSrRndSgRenderSnapshot* r : batch.renders) {
    sources.push_back(r->stream);
    flags |= r->streamFlags;
    extents.addExt(r->extents);
    ownExtents.addExt(r->ownExtents);
  }
  if (settings.m_flags & kSettingFadeUnions)
    flags |= HxSrRndSgStream::kFaded;

  auto* stream = new HxSrRndSgStream();
  stream->addRef(); // held by the union snapshot
  try {
    HxSrRndSgJoinListFilter placeTransfers(selector);
    selector.join(sources.data(), uint32_t(sources.size()), stream, &placeTransfers);
  } catch (const HxSrVisWrAbandoned&) {
    // Nothing of the half-made union reaches the graph: no action names it.
    stream->release();
    return false;
  } catch (...) {
    stream->release();
    throw;
  }
  stream->setDisplayFlags(flags);

  const HxSrRndSgRenderSnapshot* first = batch.renders.front();
  HxSrRndSgRenderSnapshot* u = context.snapshot->manager->safeRenderAppend(node);
  u->node = node.tree.node;
  u->treeIndex = node.tree.treeIndex;
  u->sceneGraph = node.tree.sceneGraph;
  u->renderFlags = HxSrRndSgRender::kUnordered | HxSrRndSgRender::kUnion;
  u->stream = stream;
  u->streamFlags = flags;
  u->extents = extents;
  u->ownExtents = ownExtents;
  u->propsManager = first->propsManager;
  u->propsGroup = first->propsGroup;
  u->levelIds = first->levelIds;
  if (u->propsManager)
    u->propsManager->cloneProperties(u->props, first->props, 0xFFFF, HxSrRndSgStreamProps::kSourceNative);
  u->connections.setInput(first->connections.input());
  u->connections.setOutput(batch.renders.back()->connections.output());
  context.snapshot->recordAction(HxSrRndSgTaskAction::kAppendUnion, u, u);
  for (HxSrRndSgRenderSnapshot* r : batch.renders) {
    resetRenderStatus(context, r);
    context.snapshot->recordAction(HxSrRndSgTaskAction::kMoveRenderToUnion, u, r);
  }
  return true;
}
