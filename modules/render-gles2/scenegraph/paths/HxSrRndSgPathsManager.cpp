// Exploding block references into paths of member streams, and the life of those paths.
#include "paths/HxSrRndSgPathsManager.h"

#include "core/HxSrRndSgError.h"
#include "core/HxSrRndSgOptionalLocker.h"
#include "graph/HxSrRndSgExploder.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "manager/HxSrRndStateBranchClientInterface.h"
#include "paths/HxSrRndSgFwdListBackwardIterator.h"
#include "roots/HxSrRndSgRoot.h"
#include "streams/HxSrRndSgMultiPropsAccessor.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgTransferStream.h"

namespace {
using Props = HxSrRndSgStreamProps;

// Stream flags an ancestor does not pass on: visibility is combined apart, and a block
// reference mark or bit 3 belongs to the level that carries it.
constexpr uint16_t kNotInherited = HxSrRndSgStream::kVisible | 0x8 | HxSrRndSgStream::kBlockReference;

HxSrRndSgExpand* nextSibling(const HxSrRndSgExpand* e)
{
  return e->m_pathData ? e->m_pathData->m_nextSibling : nullptr;
}
} // namespace

// Attaches each nested metafile of a block reference, as a transfer stream placed by the
// reference, after the member attached last.
class HxSrRndSgPathsManagerExploderCallback : public HxSrRndSgExploder::Callback
{
public:
  HxSrRndSgPathsManagerExploderCallback(HxSrVisMetafileDisplayIdConverter& converter, HxSrRndSgPathsManager& paths,
                                        HxSrRndSgSceneGraph* graph, HxSrRndSgRender** lastRender,
                                        HxSrRndSgStream* blockRef)
      : m_converter(converter), m_paths(paths), m_graph(graph), m_lastRender(lastRender), m_blockRef(blockRef)
  {}

  void nestedMetafile(uint64_t id, const HxGeMatrix3d* matrix) override
  {
    // An id the rendition no longer knows names nothing to draw: it is left out rather
    // than attached as an empty member.
    HxSrVisMetafileContainer* found = m_converter.displayIdToMetafilePtr(id);
    if (!found) {
      ++m_unresolved;
      return;
    }
    auto* nested = static_cast<HxSrRndSgStream*>(found);
    HxSrRndSgSceneGraphGlobal* manager = m_graph->manager();
    HxSrRndSgTransferStream* transfer = manager->attachTransferStream(nested, matrix);
    m_definition.setContainer(transfer);
    transfer->setDisplayFlags(nested->streamFlags());
    HxGeExtents3d extents;
    manager->getExtents(nested, extents);
    m_definition.m_extents = matrix ? hxSrRndSgPlacedExtents(extents, *matrix) : extents;
    m_definition.m_source = nested;
    *m_lastRender = m_paths.attachRender(m_graph, *m_lastRender, m_definition, m_blockRef);
  }

  uint32_t numUnresolved() const { return m_unresolved; }

private:
  HxSrVisMetafileDisplayIdConverter& m_converter;
  HxSrRndSgPathsManager& m_paths;
  HxSrRndSgSceneGraph* m_graph;
  HxSrRndSgRender** m_lastRender;
  HxSrRndSgPathsManager::Definition m_definition;
  HxSrRndSgStream* m_blockRef;
  uint32_t m_unresolved = 0;
};

void HxSrRndSgPathsManager::Definition::setContainer(HxSrRndSgStream* container)
{
  if (container)
    container->addRef();
  if (m_container)
    m_container->release();
  m_container = container;
}

bool HxSrRndSgPathsManager::instantiatesAnAncestor(const HxSrRndSgExpand* expand, HxSrRndSgStream* stream)
{
  const HxSrRndSgStream* content = stream->renderSource();
  for (const HxSrRndSgExpand* level = expand->pathParent(); level && level != expand; level = level->pathParent()) {
    HxSrRndSgStream* own = level->m_pathData->m_stream;
    if (own && own->renderSource() == content)
      return true;
    if (level->pathParent() == level)
      break;
  }
  return false;
}

HxSrRndSgRender* HxSrRndSgPathsManager::explodeBlockRef(HxSrRndSgSceneGraph* graph, HxSrRndSgRender* prevRender,
                                                        HxSrRndSgStream* stream)
{
  HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, m_manager);
  if (!expand)
    hxSrRndSgFail(kSgMissingObject);
  if (expand->m_flags & HxSrRndSgExpand::kIntermediate) {
    // Exploded before and its members still known: they come back in the order of their
    // first attachment (the list holds the newest first).
    HxSrRndSgFwdListBackwardIterator children(expand->m_pathData->m_firstChild, nextSibling);
    while (!children.done()) {
      HxSrRndSgExpand* child = children.next();
      prevRender = graph->attachRender(prevRender, child->m_pathData->m_stream);
    }
    return prevRender;
  }

  if (instantiatesAnAncestor(expand, stream)) {
    // A block that calls itself, directly or further down, would explode without end.
    expand->m_flags |= HxSrRndSgExpand::kKeptWhole;
    return graph->attachRender(prevRender, stream);
  }
  HxSrRndSgRendererConnection& connection = m_manager->rendererConnection();
  HxSrRndSgExploder exploder(connection.ttfFontsCache() ? HxSrRndSgExploder::kFontCache : HxSrRndSgExploder::kIdentity);
  const bool nested = exploder.analyze(stream);
  if (!nested || exploder.numNested() > m_manager->globalSettings().m_explodeLimit) {
    expand->m_flags |= HxSrRndSgExpand::kKeptWhole;
    return graph->attachRender(prevRender, stream);
  }

  const HxGeMatrix3d* transform = nullptr;
  if (expand->m_flags & HxSrRndSgExpand::kTransferStream)
    transform = static_cast<HxSrRndSgTransferStream*>(stream)->transform();
  HxSrRndSgRender* last = prevRender;
  HxSrRndSgPathsManagerExploderCallback callback(connection.idConverter(), *this, graph, &last, stream);
  exploder.process(stream, &callback, transform);
  if (exploder.flags() & HxSrRndSgExploder::kHasContent) {
    // The reference's own geometry, placed and without the nested calls.
    std::unique_ptr<HxBaseMetafileContainer> copy = exploder.cloneData(stream, transform);
    if (auto* geometry = dynamic_cast<HxSrVisMetafileContainer*>(copy.get())) {
      copy.release();
      geometry->setDisplayFlags(geometry->displayFlags() & ~HxSrRndSgStream::kBlockReference);
      Definition own;
      own.setContainer(static_cast<HxSrRndSgStream*>(geometry));
      m_manager->getExtents(stream, own.m_extents);
      own.m_source = stream;
      last = attachRender(graph, last, own, stream);
    }
  }
  if (!(expand->m_flags & HxSrRndSgExpand::kIntermediate)) {
    // Nothing could be taken apart (every nested id unknown, no geometry of its own):
    // the reference is drawn as it is.
    expand->m_flags |= HxSrRndSgExpand::kKeptWhole;
    return graph->attachRender(prevRender, stream);
  }
  return last;
}

HxSrRndSgRender* HxSrRndSgPathsManager::attachRender(HxSrRndSgSceneGraph* graph, HxSrRndSgRender* prevRender,
                                                     const Definition& definition, HxSrRndSgStream* parentStream)
{
  HxSrRndSgStream* container = definition.container();
  HxSrRndSgExpand* parent = hxSrRndSgFindExpand(parentStream, m_manager);
  if (!container || !parent)
    hxSrRndSgFail(kSgMissingObject);
  m_manager->setExtents(container, definition.m_extents);
  HxSrRndSgExpand* expand = hxSrRndSgFindExpand(container, m_manager);
  HxSrRndSgPathData* path = m_manager->attachStreamPathData(container);
  path->m_parent = parent;
  path->m_stream = container;
  expand->m_flags |= HxSrRndSgExpand::kExploded;
  if (container->renderSource() != container)
    expand->m_flags |= HxSrRndSgExpand::kTransferStream;

  HxSrRndSgPathData* parentPath = m_manager->attachStreamPathData(parentStream);
  parentPath->m_stream = parentStream;
  path->m_nextSibling = parentPath->m_firstChild;
  parentPath->m_firstChild = expand;
  parent->m_flags |= HxSrRndSgExpand::kIntermediate;

  HxSrRndSgRender* render = graph->attachRender(prevRender, container);

  if (HxSrRndSgStream* source = definition.m_source) {
    HxSrRndSgPathData* sourcePath = m_manager->attachStreamPathData(source);
    path->m_nextInstance = sourcePath->m_firstInstance;
    sourcePath->m_firstInstance = expand;
    path->m_sourceStream = source;
  }

  if (expand->m_flags & HxSrRndSgExpand::kIntermediate) {
    // A nested block reference has no render of its own; its members keep it alive.
    container->addRef();
  } else {
    expand->m_flags |= HxSrRndSgExpand::kMultiProps;
    refreshBranchBits(expand);
    container->setDisplayFlags(loadParentMetafileFlags(container, true));
    // The tree placed the render before its levels were known; their transforms move it.
    HxSrRndSgRoot* root = render ? sgGetRoot(render) : nullptr;
    if (root && expand->hasTransform()) {
      const HxSrRndSgOptionalLocker structural(root->mtSyncObject(HxSrRndSgRoot::kStructural));
      const HxSrRndSgOptionalLocker informational(root->mtSyncObject(HxSrRndSgRoot::kInformational));
      root->update(render);
    }
  }
  return render;
}

void HxSrRndSgPathsManager::refreshBranchBits(HxSrRndSgExpand* member)
{
  constexpr uint32_t kFirst = HxSrRndSgExpand::kFirstBranch, kSecond = HxSrRndSgExpand::kSecondBranch;
  uint32_t bits = 0;
  auto holds = [member](uint32_t type) {
    if (member->m_flags & HxSrRndSgExpand::kMultiProps)
      return HxSrRndSgMultiPropsAccessor(member).hasProperty(type) != 0;
    return member->m_props.hasNative(type) ||
           (member->m_props.hasGroupLink() && (member->m_props.m_groupWord & (1u << type)));
  };
  if (holds(Props::kPropHighlightBranch))
    bits |= kFirst;
  if (holds(Props::kPropVisibilityBranch))
    bits |= kSecond;
  const uint32_t changed = (member->m_flags & (kFirst | kSecond)) ^ bits;
  if (!changed)
    return;
  member->m_flags ^= changed;
  for (HxSrRndSgRender* r = member->m_firstRender; r; r = r->m_expandNext) {
    HxSrRndSgUnion* u = (r->m_renderFlags & HxSrRndSgRender::kGrouped) ? r->m_union : nullptr;
    if (!u)
      continue;
    auto step = [&](uint32_t bit, HxSrRndSgUnion::Counter counter) {
      if (!(changed & bit))
        return;
      uint16_t& count = u->m_counters[counter];
      count = uint16_t((bits & bit) ? count + 1 : (count ? count - 1 : 0));
    };
    step(kFirst, HxSrRndSgUnion::kFirstBranch);
    step(kSecond, HxSrRndSgUnion::kSecondBranch);
    u->updateUnionFlags();
  }
}

uint16_t HxSrRndSgPathsManager::loadParentMetafileFlags(HxSrRndSgStream* stream, bool mark) const
{
  uint16_t inherited = 0;
  bool visible = true;
  bool first = true;
  for (const HxSrRndSgExpand* e = hxSrRndSgFindExpand(stream, m_manager); e && e->m_pathData;) {
    const HxSrRndSgPathData* path = e->m_pathData;
    const HxSrRndSgStream* level = path->m_sourceStream ? path->m_sourceStream : first ? stream : path->m_stream;
    if (level) {
      inherited |= level->streamFlags() & ~kNotInherited;
      visible = visible && (level->streamFlags() & HxSrRndSgStream::kVisible);
    }
    first = false;
    if (!path->m_parent || path->m_parent == e)
      break;
    e = path->m_parent;
  }
  if (mark)
    inherited |= HxSrRndSgStream::kPathMember;
  if (visible)
    inherited |= HxSrRndSgStream::kVisible;
  return inherited;
}

void HxSrRndSgPathsManager::detachSubStream(HxSrRndSgRender* render, bool whole)
{
  if (!render)
    return;
  if (whole) {
    render->m_sceneGraph->detachRender(render, true);
    return;
  }
  HxSrRndSgExpand* expand = render->expand();
  if (expand && expand->m_firstRender == render && expand->m_lastRender == render)
    detachOwnerStream(expand, render->m_sceneGraph);
}

void HxSrRndSgPathsManager::unlinkChild(HxSrRndSgExpand* parent, HxSrRndSgExpand* child)
{
  HxSrRndSgPathData* parentPath = parent->m_pathData;
  if (!parentPath)
    return;
  for (HxSrRndSgExpand** link = &parentPath->m_firstChild; *link; link = &(*link)->m_pathData->m_nextSibling)
    if (*link == child) {
      *link = child->m_pathData->m_nextSibling;
      child->m_pathData->m_nextSibling = nullptr;
      return;
    }
}

void HxSrRndSgPathsManager::unlinkInstance(HxSrRndSgStream* source, HxSrRndSgExpand* instance)
{
  HxSrRndSgExpand* sourceExpand = hxSrRndSgFindExpand(source, m_manager);
  HxSrRndSgPathData* sourcePath = sourceExpand ? sourceExpand->m_pathData : nullptr;
  if (sourcePath)
    for (HxSrRndSgExpand** link = &sourcePath->m_firstInstance; *link; link = &(*link)->m_pathData->m_nextInstance)
      if (*link == instance) {
        *link = instance->m_pathData->m_nextInstance;
        break;
      }
  instance->m_pathData->m_nextInstance = nullptr;
}

void HxSrRndSgPathsManager::detachOwnerStream(HxSrRndSgExpand* expand, HxSrRndSgSceneGraph* graph)
{
  HxSrRndSgPathData* path = expand ? expand->m_pathData : nullptr;
  if (!path)
    return;
  HxSrRndSgExpand* parent = path->m_parent;
  if (parent && parent != expand)
    unlinkChild(parent, expand);
  path->m_parent = nullptr;
  path->m_stream = nullptr;
  if (path->m_sourceStream) {
    unlinkInstance(path->m_sourceStream, expand);
    path->m_sourceStream = nullptr;
  }
  // A block reference whose last member left goes too, unless it is kept whole or is a
  // top-level stream the client still holds.
  HxSrRndSgExpand* level = parent ? parent : expand;
  HxSrRndSgPathData* levelPath = level->m_pathData;
  if (!levelPath || levelPath->m_firstChild)
    return;
  level->m_flags &= ~uint32_t(HxSrRndSgExpand::kIntermediate);
  if (!(level->m_flags & HxSrRndSgExpand::kKeptWhole) && levelPath->m_parent)
    detachExplodedStream(levelPath->m_stream, graph);
}

void HxSrRndSgPathsManager::detachExplodedStream(HxSrRndSgStream* stream, HxSrRndSgSceneGraph* graph)
{
  HxSrRndSgExpand* expand = stream ? hxSrRndSgFindExpand(stream, m_manager) : nullptr;
  if (!expand)
    return;
  // Kept whole while its members leave, so that the last one does not detach it again.
  const uint32_t keptWhole = expand->m_flags & HxSrRndSgExpand::kKeptWhole;
  expand->m_flags |= HxSrRndSgExpand::kKeptWhole;
  try {
    HxSrRndSgExpand* child = expand->m_pathData ? expand->m_pathData->m_firstChild : nullptr;
    while (child) {
      HxSrRndSgExpand* next = nextSibling(child); // the child may be freed below
      if (child->m_flags & HxSrRndSgExpand::kIntermediate)
        detachExplodedStream(child->m_pathData->m_stream, graph);
      else if (HxSrRndSgRender* render = child->renderIn(graph))
        graph->detachRender(render, true);
      child = next;
    }
  } catch (...) {
    expand->m_flags = (expand->m_flags & ~uint32_t(HxSrRndSgExpand::kKeptWhole)) | keptWhole;
    throw;
  }
  expand->m_flags = (expand->m_flags & ~uint32_t(HxSrRndSgExpand::kKeptWhole)) | keptWhole;
  // Members still drawn by another scene graph keep their level in the tree.
  if (!expand->pathParent() || expand->m_pathData->m_firstChild)
    return;
  detachOwnerStream(expand, graph);
  detachIntermediateStream(stream, graph);
}

void HxSrRndSgPathsManager::detachIntermediateStream(HxSrRndSgStream* stream, HxSrRndSgSceneGraph*)
{
  if (!stream)
    return;
  m_manager->detachStreamExpand(stream);
  stream->release();
}

HxSrRndSgRender* HxSrRndSgPathsManager::iterativeRenderFind(const HxSrRndSgExpand* expand,
                                                            const HxSrRndSgSceneGraph* graph, bool last) const
{
  HxSrRndSgRender* found = nullptr;
  for (HxSrRndSgExpand* child = expand && expand->m_pathData ? expand->m_pathData->m_firstChild : nullptr; child;
       child = nextSibling(child)) {
    HxSrRndSgRender* render = (child->m_flags & HxSrRndSgExpand::kIntermediate)
                                  ? iterativeRenderFind(child, graph, last)
                                  : child->renderIn(graph);
    if (!render)
      continue;
    if (last)
      return render;
    found = render;
  }
  return found;
}

bool HxSrRndSgPathsManager::preDetachExplodedStreamCheck(HxSrRndSgStream* stream, HxSrRndSgExpand* expand)
{
  HxSrRndSgPathData* path = expand ? expand->m_pathData : nullptr;
  if (!path)
    return true;
  if ((expand->m_flags & HxSrRndSgExpand::kIntermediate) && !path->m_parent) {
    // The client let go of a block reference whose members are still drawn: it waits,
    // as its own parent, until the last of them leaves.
    expand->m_flags |= HxSrRndSgExpand::kExploded;
    path->m_parent = expand;
    path->m_stream = stream;
    stream->addRef();
    return false;
  }
  // The members that carry this stream's content forget it before it goes.
  while (HxSrRndSgExpand* instance = path->m_firstInstance) {
    path->m_firstInstance = instance->m_pathData->m_nextInstance;
    instance->m_pathData->m_nextInstance = nullptr;
    instance->m_pathData->m_sourceStream = nullptr;
  }
  return true;
}

HxSrRndSgStream* HxSrRndSgPathsManager::unwindToParentStream(const HxSrRndSgExpand* expand)
{
  if (!expand)
    return nullptr;
  expand = expand->pathTop();
  return expand->m_pathData ? expand->m_pathData->m_stream : nullptr;
}

void HxSrRndSgPathsManager::resetUnmanagedBranches(HxSrRndSgStream* stream, HxSrRndSgExpand* expand, uint32_t type)
{
  HxSrRndSgStreamPropsManager& props = m_manager->streamPropsManager();
  const Props& own = expand->m_props;
  auto unmanaged = [&](const uint64_t* branch) { return branch && !doesStateBranchManaged(*branch); };
  if (own.hasGroupLink() && (own.m_groupWord & (1u << type))) {
    HxSrRndSgStreamPropsGroup* group = static_cast<const HxSrRndSgStreamPropsGroupAdaptor*>(own.m_head)->m_group;
    if (group && group->isPseudo()) {
      HxSrRndSgStreamPropsGroup* component = nullptr;
      for (HxSrRndSgStreamPropsGroup* g : group->m_set)
        if (g->m_props.hasNative(type)) {
          component = g;
          break;
        }
      group = component;
    }
    if (group && unmanaged(props.idProperty(group->m_props, type)))
      m_manager->toggleStreamsGroupProperty(group, type, nullptr);
  }
  if (expand->m_props.hasNative(type) && unmanaged(props.idProperty(expand->m_props, type)))
    m_manager->toggleStreamProperty(stream, type, nullptr);
}

void HxSrRndSgPathsManager::safeUpdateParentStreamBranches(HxSrRndSgExpand* expand, HxSrRndSgSceneGraph* graph)
{
  if (!expand || !graph)
    return;
  HxSrRndSgStream* top = unwindToParentStream(expand);
  HxSrRndSgExpand* topExpand = top ? hxSrRndSgFindExpand(top, m_manager) : nullptr;
  if (!topExpand)
    return;
  resetUnmanagedBranches(top, topExpand, Props::kPropHighlightBranch);
  resetUnmanagedBranches(top, topExpand, Props::kPropVisibilityBranch);
}

void HxSrRndSgPathsManager::stateBranchAdded(uint64_t branchId, HxSrRndSgExpand* expand)
{
  HxSrRndSgStateBranchController::stateBranchAdded(branchId, expand);
  if (!expand || !(expand->m_flags & HxSrRndSgExpand::kIntermediate) || !modificationReactor())
    return;
  HxSrRndStateBranchClientInterface* branches = m_manager->rendererConnection().stateBranchClientInterface();
  if (!branches)
    return;
  const void* branch = branches->stateBranchGetPtr(branchId);
  if (!branch || branches->stateBranchIsEmpty(branch))
    return;
  requestCoordinators(*branches, branch, expand, branchId);
}

void HxSrRndSgPathsManager::requestCoordinators(HxSrRndStateBranchClientInterface& branches, const void* branch,
                                                HxSrRndSgExpand* expand, uint64_t branchId)
{
  for (HxSrRndSgExpand* child = expand->m_pathData ? expand->m_pathData->m_firstChild : nullptr; child;
       child = nextSibling(child)) {
    // The owner that names a child branch is the one of the block the child instantiates.
    const HxSrRndSgStream* source = child->m_pathData->m_sourceStream;
    const HxSrRndSgExpand* named = source ? hxSrRndSgFindExpand(source, m_manager) : child;
    if (!named)
      named = child;
    const uint64_t owner = HxSrRndSgMultiPropsAccessor::expandIdValue(named, Props::kPropOwner);
    const void* childBranch = branches.stateBranchGetChild(branch, owner);
    if (!childBranch)
      continue;
    const uint64_t childId = branches.stateBranchId(childBranch);
    nestedStateBranchAdded(childId, branchId);
    if (child->m_flags & HxSrRndSgExpand::kIntermediate)
      requestCoordinators(branches, childBranch, child, childId);
  }
}
