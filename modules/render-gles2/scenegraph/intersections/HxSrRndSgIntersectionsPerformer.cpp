// Intersection lines between the renders of different objects, computed as tasks.
#include "intersections/HxSrRndSgIntersectionsPerformer.h"

#include <map>
#include <vector>

#include "core/HxSrRndSgError.h"
#include "ge/HxGeContext.h"
#include "graph/HxSrRndSgExtentsCalculator.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "intersections/HxSrRndSgRenderSnapshotsFilterForIntersections.h"
#include "intersections/HxSrRndSgTraverserForIntersections.h"
#include "intersections/HxSrRndSgIntersectionsCalculator.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "queries/HxSrRndSgQuery.h"
#include "queries/HxSrRndSgVolumes.h"
#include "roots/HxSrRndSgRootNode.h"
#include "selector/HxSrVisMetafileSelector.h"
#include "streams/HxSrRndSgMultiPropsAccessor.h"
#include "streams/HxSrRndSgStream.h"
#include "tasks/HxSrRndSgTaskSnapshot.h"
#include "tasks/HxSrRndSgTasksQueue.h"

namespace {
uint16_t kindsOf(const HxSrRndSgTask* task)
{
  return uint16_t(reinterpret_cast<uintptr_t>(task ? task->data : nullptr));
}

bool carriesKinds(const HxSrRndSgRender* r, uint16_t kinds)
{
  return r->m_stream && (r->m_stream->streamFlags() & kinds) == kinds;
}

// The geometry a render snapshot draws: its stream's own data, or, when that data was
// purged into a union, the part of the union stream that came from it, taken out once.
class GeometrySources
{
public:
  explicit GeometrySources(HxSrRndSgSceneGraphGlobal* manager) : m_manager(manager) {}
  ~GeometrySources()
  {
    for (auto& entry : m_extracted)
      entry.second->release();
  }
  GeometrySources(const GeometrySources&) = delete;
  GeometrySources& operator=(const GeometrySources&) = delete;

  HxSrRndSgStream* of(const HxSrRndSgRenderSnapshot& s)
  {
    if (!s.mergedInto || !s.stream)
      return s.stream;
    auto found = m_extracted.find(&s);
    if (found != m_extracted.end())
      return found->second;
    auto* out = new HxSrRndSgStream();
    out->addRef();
    m_extracted.emplace(&s, out);
    HxSrVisMetafileSelector selector(m_manager->metafileWritersPool(), m_manager->metafileDataPackOptions());
    selector.extract(s.mergedInto, reinterpret_cast<uint64_t>(s.stream), out);
    return out;
  }

private:
  HxSrRndSgSceneGraphGlobal* m_manager;
  std::map<const HxSrRndSgRenderSnapshot*, HxSrRndSgStream*> m_extracted;
};

HxGeExtents3d widened(const HxGeExtents3d& e)
{
  const HxGeVector3d d = (e.maxPoint() - e.minPoint()) * 0.01;
  return HxGeExtents3d(e.minPoint() - d, e.maxPoint() + d);
}

bool overlap(const HxGeExtents3d& a, const HxGeExtents3d& b, double tol)
{
  return a.minPoint().x <= b.maxPoint().x + tol && b.minPoint().x <= a.maxPoint().x + tol &&
         a.minPoint().y <= b.maxPoint().y + tol && b.minPoint().y <= a.maxPoint().y + tol &&
         a.minPoint().z <= b.maxPoint().z + tol && b.minPoint().z <= a.maxPoint().z + tol;
}
} // namespace

// The one executor of intersection tasks; it has no state, so every manager's table row
// shares it.
const HxSrRndSgIntersectionsPerformer g_IntersectionsPerformer;

const HxSrRndSgIntersectionsPerformer& HxSrRndSgIntersectionsPerformer::instance()
{
  return g_IntersectionsPerformer;
}

void HxSrRndSgIntersectionsPerformer::install()
{
  installImplementor(HxSrRndSgTask::kIntersections, &instance());
}

bool HxSrRndSgIntersectionsPerformer::checkDependency(HxSrRndSgTask*, HxSrRndSgTaskDep::TaskDependency dependency) const
{
  return dependency != HxSrRndSgTaskDep::kAny && dependency != HxSrRndSgTaskDep::kContents;
}

uint64_t HxSrRndSgIntersectionsPerformer::objectId(const HxSrRndSgStream* stream,
                                                   const HxSrRndSgSceneGraphGlobal* manager)
{
  const HxSrRndSgExpand* e = stream ? hxSrRndSgFindExpand(stream, manager) : nullptr;
  return HxSrRndSgMultiPropsAccessor::expandIdValue(e, HxSrRndSgStreamProps::kPropOwner);
}

int HxSrRndSgIntersectionsPerformer::setup(HxSrRndSgTaskSnapshot& snapshot, const HxSrRndSgRootTreePtr& tree) const
{
  const HxSrRndSgRoot* root = tree.getRoot();
  if (!tree.node || !root)
    return 0;
  // The space of the node: the renders around it that meet it are its partners.
  const HxGeExtents3d box = root->calculateBoundingBox(tree.node);
  HxSrRndSgRef<HxSrRndSgQuery> query(new HxSrRndSgQuery(new HxSrRndSgAABBShape(box), nullptr));
  // Exactly the renders whose streams carry every kind pass.
  auto filter = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(
      HxSrRndSgTraverseFilter::generateIntersectionsFilter(kindsOf(snapshot.task), false));
  filter->m_filterFlags |= HxSrRndSgTraverseFilter::kDefaultAccept | HxSrRndSgTraverseFilter::kTestsReject;
  auto* collected = new HxSrRndSgRenderSnapshotsFilterForIntersections(tree.node);
  snapshot.filter = collected;
  HxSrRndSgRef<HxSrRndSgTraverser> traverser(new HxSrRndSgTraverserForIntersections(
      query.get(), filter.get(), HxSrRndSgTraverser::kModeSingle, nullptr, collected));
  root->traverse(traverser.get());

  using F = HxSrRndSgTaskSnapshot;
  snapshot.captureFlags = F::kCaptureRenders | F::kCaptureIntersections | F::kIncludeGrouped;
  snapshot.depthLimit = 0;
  HxSrRndSgTasksQueue& queue = snapshot.manager->sceneGraphManager()->tasksQueue();
  for (HxSrRndSgRootNode* node : collected->otherRootNodes())
    setupTaskDependency(snapshot, node, queue);
  return 1;
}

void HxSrRndSgIntersectionsPerformer::execute(HxSrRndSgTaskSnapshot& snapshot) const
{
  HxSrRndSgRootNodeShapshot* node = snapshot.rootSnapshot;
  if (!node)
    return;
  const Context context = contextOf(snapshot);
  HxSrRndSgSceneGraphGlobal* manager = context.manager;
  HxSrRndSgTaskSnapshotsManager& snapshots = *snapshot.manager;
  HxSrRndSgRendererConnection& connection = manager->rendererConnection();
  GeometrySources geometries(manager); // outlives the calculator, which keeps their addresses
  HxSrRndSgIntersectionsCalculator calculator(&connection.idConverter());
  const double tol = HxGeContext::gTol.equalPoint();

  std::vector<HxSrRndSgRenderSnapshot*> renders;
  HxGeExtents3d all = hxSrRndSgTree::invalidExtents();
  for (HxSrRndSgRenderSnapshot* s = node->firstRender; s; s = s->next) {
    renders.push_back(s);
    all.addExt(s->extents);
  }
  // Without a valid box no triangle enters the tree, and no partner is prepared.
  calculator.initializeCalculations(all, int64_t(renders.size()));

  for (HxSrRndSgRenderSnapshot* s : renders) {
    if (!s->render || s->intersections || !s->stream)
      continue;
    HxSrRndSgExtentsCalculator counter(&connection.idConverter(), connection.ttfFontsCache() != nullptr);
    uint64_t count = 0;
    HxSrRndSgStream* geometry = geometries.of(*s);
    counter.getNumberOfTriangles(geometry, count);
    const int64_t triangles = int64_t(count);
    if (triangles == 0 || !s->extents.isValidExtents())
      continue;
    const HxGeExtents3d box = widened(s->extents);
    snapshots.safeCreateIntersections(*s)->m_triangles = triangles;
    if (context.isAborted())
      break;
    snapshot.recordAction(HxSrRndSgTaskAction::kAddIntersection, s, s);
    const uint64_t id = objectId(s->stream, manager);
    if (id == 0) {
      calculator.intermediatefinalizeCalculations();
      continue;
    }

    std::vector<HxSrRndSgRenderSnapshot*> partners;
    for (HxSrRndSgRenderSnapshot* p : renders) {
      if (p == s || !p->render || !p->intersections || !p->stream || s->intersections->m_partners.count(p->render))
        continue;
      if (objectId(p->stream, manager) == id || !p->extents.isValidExtents() || !overlap(p->extents, box, tol))
        continue;
      calculator.prepareComputeIntersections(geometry, box, triangles, geometries.of(*p), p->extents,
                                             p->intersections->m_triangles);
      partners.push_back(p);
    }
    calculator.computeIntersections(geometry, box);
    for (HxSrRndSgRenderSnapshot* p : partners) {
      HxSrVisMetafileDef def;
      def.extents = hxSrRndSgTree::invalidExtents();
      if (!calculator.getIntersections(geometries.of(*p), def) || !def.metafile)
        continue;
      // The lines become a scene-graph stream of their own.
      auto* lines = new HxSrRndSgStream();
      lines->addRef();
      try {
        HxSrVisMetafileSelector selector(manager->metafileWritersPool(), manager->metafileDataPackOptions());
        selector.converter = &connection.idConverter();
        const HxBaseMetafileContainer* source[] = {def.metafile.get()};
        selector.join(source, 1, lines);
      } catch (...) {
        lines->release();
        throw;
      }
      lines->setDisplayFlags(HxSrRndSgStream::kVisible);
      HxSrRndSgRenderSnapshot* r = snapshots.safeRenderAppend(*node);
      r->stream = lines;
      r->extents = def.extents;
      r->node = p->node; // where the second source lives, to find it again
      r->sceneGraph = s->sceneGraph;
      s->intersections->m_partners[p->render] = nullptr;
      snapshots.safeCreateIntersections(*p)->m_partners.emplace(s->render, nullptr);
      HxSrRndSgIntersect* rec = snapshots.safeCreateIntersections(*r);
      rec->m_triangles = triangles;
      rec->m_lines = true;
      rec->m_partners[s->render] = p->render;
      rec->m_partners[p->render] = s->render;
      snapshot.recordAction(HxSrRndSgTaskAction::kAddIntersection, r, s);
    }
    calculator.intermediatefinalizeCalculations();
  }
  calculator.finalizeCalculations();
}

void sgGenerateIntersections(HxSrRndSgRender* render, const HxSrRndSgTraverseFilter* filter)
{
  const uint16_t kinds = filter ? filter->m_streamFlagsValue : 0;
  HxSrRndSgRootNode* node = hxSrRndSgTreeNodeOf(render);
  if (!node || render->m_treeId != HxSrRndSgSceneGraph::kMainRoot || render->m_intersections)
    return;
  HxSrRndSgSceneGraphGlobal* manager = render->m_sceneGraph->manager();
  bool due = carriesKinds(render, kinds);
  if (render->isUnion()) {
    // A union asks for its members; once none is left it is done itself.
    due = false;
    for (const HxSrRndSgRender* m = static_cast<HxSrRndSgUnion*>(render)->m_firstMember; m && !due; m = m->m_unionNext)
      due = !m->m_intersections && carriesKinds(m, kinds);
    if (!due)
      manager->attachRenderIntersections(render);
  }
  if (due)
    manager->tasksQueue().appendTask({node, render->m_treeId, render->m_sceneGraph}, HxSrRndSgTask::kIntersections,
                                     reinterpret_cast<void*>(uintptr_t(kinds)));
}
