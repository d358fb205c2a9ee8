// Rewriting stale union streams: draw orders stamped per member, stubs removed.
#include "modifiers/HxSrRndSgStreamModifiersPerformer.h"

#include <vector>

#include "core/HxSrRndSgError.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "modifiers/HxSrVisMSReorderingFilter.h"
#include "roots/HxSrRndSgRootNode.h"
#include "selector/HxSrVisMetafileSelector.h"
#include "streams/HxSrRndSgStream.h"
#include "tasks/HxSrRndSgTaskSnapshot.h"

// The one executor of stream-modifier tasks, stateless and shared.
HxSrRndSgStreamModifiersPerformer g_StreamModifiersPerformer;

const HxSrRndSgStreamModifiersPerformer& HxSrRndSgStreamModifiersPerformer::instance()
{
  // Snapshots hold its filter part by reference; this one keeps it from ever being deleted.
  static const bool held = (g_StreamModifiersPerformer.addRef(), true);
  (void)held;
  return g_StreamModifiersPerformer;
}

void HxSrRndSgStreamModifiersPerformer::install()
{
  installImplementor(HxSrRndSgTask::kStreamModifiers, &instance());
}

bool HxSrRndSgStreamModifiersPerformer::checkDependency(HxSrRndSgTask*,
                                                        HxSrRndSgTaskDep::TaskDependency dependency) const
{
  switch (dependency) {
  case HxSrRndSgTaskDep::kAny:
  case HxSrRndSgTaskDep::kContents:
  case HxSrRndSgTaskDep::kStreams: return false;
  default: return true;
  }
}

int HxSrRndSgStreamModifiersPerformer::setup(HxSrRndSgTaskSnapshot& snapshot, const HxSrRndSgRootTreePtr&) const
{
  using F = HxSrRndSgTaskSnapshot;
  snapshot.captureFlags = F::kCaptureRenders | F::kCaptureUnions | F::kIncludeGrouped;
  snapshot.depthLimit = 0;
  snapshot.filter = this;
  return 1;
}

namespace {
HxSrRndSgRender* firstModified(HxSrRndSgRender* r)
{
  while (r && !r->m_modifiers)
    r = r->m_nodeNext;
  return r;
}
} // namespace

bool HxSrRndSgStreamModifiersPerformer::rendersIterator(HxSrRndSgRootNode* node, Iterator& it) const
{
  it.current = node ? firstModified(node->firstRender()) : nullptr;
  return it.current != nullptr;
}

bool HxSrRndSgStreamModifiersPerformer::unionsIterator(HxSrRndSgRootNode* node, Iterator& it) const
{
  it.current = node ? firstModified(node->firstUnion()) : nullptr;
  return it.current != nullptr;
}

bool HxSrRndSgStreamModifiersPerformer::nextRender(Iterator& it) const
{
  it.current = it.current ? firstModified(it.current->m_nodeNext) : nullptr;
  return it.current != nullptr;
}

void HxSrRndSgStreamModifiersPerformer::execute(HxSrRndSgTaskSnapshot& snapshot) const
{
  HxSrRndSgRootNodeShapshot* node = snapshot.rootSnapshot;
  if (!node)
    return;
  const Context context = contextOf(snapshot);
  // About ten abort checks per node.
  const uint32_t step = node->numRenders >= 10 ? node->numRenders / 10 : 1;
  uint32_t k = 0;
  for (HxSrRndSgRenderSnapshot* r = node->firstRender; r; r = r->next, ++k) {
    if (k > 0 && k % step == 0 && context.isAborted())
      return;
    if (r->isUnion())
      processRender(context, *r);
  }
}

void HxSrRndSgStreamModifiersPerformer::processRender(const Context& context, HxSrRndSgRenderSnapshot& render) const
{
  if (!render.stream)
    return;
  HxSrRndSgSceneGraphGlobal* manager = context.manager;
  HxSrVisMetafileSelector selector(manager->metafileWritersPool(), manager->metafileDataPackOptions());
  selector.converter = &manager->rendererConnection().idConverter();
  HxSrVisMSReorderingFilter reordering;
  if (render.modifiers & (1u << HxSrRndSgRootData::kReorder)) {
    prepareReorderingFilter(context, reordering, render);
    selector.filters().push(&reordering);
  }
  rewriteStream(context, selector, render);
}

void HxSrRndSgStreamModifiersPerformer::prepareReorderingFilter(const Context&, HxSrVisMSReorderingFilter& filter,
                                                                const HxSrRndSgRenderSnapshot& render)
{
  // A stream met twice keeps the later member's order.
  for (const HxSrRndSgRenderSnapshot::Member& m : render.members)
    filter.setOrder(reinterpret_cast<uint64_t>(m.stream), m.order);
}

void HxSrRndSgStreamModifiersPerformer::rewriteStream(const Context& context, HxSrVisMetafileSelector& selector,
                                                      HxSrRndSgRenderSnapshot& render)
{
  if (!render.stream)
    return;
  auto* stream = new HxSrRndSgStream();
  stream->addRef(); // held by the snapshot from here on
  try {
    bool stubs = false;
    for (const HxSrRndSgRenderSnapshot::Member& m : render.members)
      stubs = stubs || m.stub;
    if (stubs) {
      processThroughRemover(selector, render, stream);
    } else {
      const HxBaseMetafileContainer* sources[] = {render.stream};
      selector.join(sources, 1, stream);
    }
  } catch (...) {
    stream->release();
    throw;
  }
  stream->setDisplayFlags(render.streamFlags);
  render.stream->release();
  render.stream = stream;
  context.snapshot->recordAction(HxSrRndSgTaskAction::kSubstituteStream, &render, &render);
}

void HxSrRndSgStreamModifiersPerformer::processThroughRemover(HxSrVisMetafileSelector& selector,
                                                              HxSrRndSgRenderSnapshot& render, HxSrRndSgStream* stream)
{
  std::vector<uint64_t> removed;
  HxGeExtents3d extents;
  extents.set({1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20});
  std::vector<HxSrRndSgRenderSnapshot::Member> kept;
  for (const HxSrRndSgRenderSnapshot::Member& m : render.members) {
    if (m.stub) {
      removed.push_back(reinterpret_cast<uint64_t>(m.stream));
      continue;
    }
    kept.push_back(m);
    extents.addExt(m.extents);
  }
  selector.remove(render.stream, removed.data(), uint32_t(removed.size()), stream);
  render.extents = extents;
  render.numMembers = uint16_t(kept.size());
  render.numStubs = 0;
  render.members.swap(kept);
}
