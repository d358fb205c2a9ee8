// Property groups driven by the device, and the monitor that updates the renders whose
// effective properties changed.
#include "core/HxSrRndSgOptionalLocker.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "roots/HxSrRndSgRoot.h"
#include "streams/HxSrRndSgMultiPropsAccessor.h"

namespace {
// Types whose change moves or restyles a render: transform, layer, visual style.
constexpr uint16_t kPlacementTypes = (1u << HxSrRndSgStreamProps::kPropTransform) |
                                     (1u << HxSrRndSgStreamProps::kPropLayer) |
                                     (1u << HxSrRndSgStreamProps::kPropVisualStyle);
// Used to cut a type mask down to the two state branches, so that comparing the state before and
// after a change shows only a branch gained or lost.
constexpr uint16_t kBranchTypes =
    (1u << HxSrRndSgStreamProps::kPropHighlightBranch) | (1u << HxSrRndSgStreamProps::kPropVisibilityBranch);

// Both locks of the render's tree, under which workers join its renders into unions; taken
// after the streams lock, as workers take them.
class RenderTreeLocks
{
public:
  // The root is looked up separately for each lock, and a render that is in no tree hands null to
  // both lockers.
  explicit RenderTreeLocks(const HxSrRndSgRender* render)
      : m_structural(lockOf(render, HxSrRndSgRoot::kStructural)),
        m_informational(lockOf(render, HxSrRndSgRoot::kInformational))
  {}

private:
  static const HxSrVisMutexImpl* lockOf(const HxSrRndSgRender* render, HxSrRndSgRoot::MtSyncObject which)
  {
    const HxSrRndSgRoot* root = sgGetRoot(render);
    return root ? root->mtSyncObject(which) : nullptr;
  }
  // Members are constructed in declaration order, so the structural lock is taken before the
  // informational one and released after it. Swapping these two declarations would swap the
  // locking order, whatever the initializer list says.
  HxSrRndSgOptionalLocker m_structural;
  HxSrRndSgOptionalLocker m_informational;
};
} // namespace

// Expects the expansion to hold the new properties already, with the old record in previous and
// one bit per altered type in changed. Union counters and styles are brought up to date at once,
// while renders needing new placement go through addRenders, which only collects them during an
// operation. A stream this manager has no expansion for is ignored.
void HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::groupStreamPropsModified(HxSrRndSgStream* stream,
                                                                                   const HxSrRndSgStreamProps& previous,
                                                                                   uint16_t changed)
{
  HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, m_manager);
  if (!expand)
    return;
  // An exploded block reference has no render of its own: its members inherit the change.
  const bool throughMembers = !expand->m_firstRender && (expand->m_flags & HxSrRndSgExpand::kIntermediate);
  // The exclusive or keeps only branches gained or lost. If the highlight branch was there before
  // and both are there now, only the visibility bit remains; replacing one branch id by another
  // gives 0, so no union counter moves.
  const uint16_t branchChange = branchTypes(previous) ^ branchTypes(*expand);
  const bool styleChanged = (changed & (1u << HxSrRndSgStreamProps::kPropSelectionStyle)) != 0;
  if (expand->m_firstRender) {
    if (branchChange || styleChanged)
      updateUnionsOf(expand, branchChange, styleChanged);
  } else if (throughMembers) {
    // Members are also refreshed when a branch keeps its presence but changes its value, because
    // their branch bits depend on which branch is named. The 0 asks for every branch the expansion
    // names to be followed.
    if (branchChange || (changed & kBranchTypes))
      stateBranchModified(expand, 0);
    if (styleChanged)
      selectionStyleModified(expand);
  }
  if (!placementChanged(*expand, previous, changed))
    return;
  addRenders(expand);
  if (throughMembers)
    HxSrRndSgPathsManager::visitLeaves(expand, [this](HxSrRndSgExpand* leaf) { addRenders(leaf); });
}

// Decides whether the renders must be placed again. A change of a placement type is enough;
// failing that, the expansion must hold some placement type and its group must differ from the
// previous one. A stream moved from one group to another with the same layer therefore counts as
// changed, even when no placement bit is set in changed.
bool HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::placementChanged(const HxSrRndSgExpand& expand,
                                                                           const HxSrRndSgStreamProps& previous,
                                                                           uint16_t changed)
{
  if (changed & kPlacementTypes)
    return true;
  // Another group with equal values still changes where the placement comes from, which
  // the render's union and its balancing go by.
  if (!(currentTypes(expand) & kPlacementTypes))
    return false;
  return currentGroup(expand) != HxSrRndSgMultiPropsStorage::groupOf(previous);
}

// Own and group-supplied types are merged and cut to the low eight bits, so a native mask of 0x01
// with a group word of 0x0102 gives 0x03. An expansion with several property sources is read
// through the accessor instead of its plain record.
uint16_t HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::currentTypes(const HxSrRndSgExpand& expand)
{
  if (expand.m_flags & HxSrRndSgExpand::kMultiProps)
    return HxSrRndSgMultiPropsAccessor(&expand).getProps();
  return uint16_t((expand.m_props.m_nativeMask | expand.m_props.m_groupWord) & 0xFF);
}

HxSrRndSgStreamPropsGroup*
HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::currentGroup(const HxSrRndSgExpand& expand)
{
  if (expand.m_flags & HxSrRndSgExpand::kMultiProps)
    return HxSrRndSgMultiPropsAccessor(&expand).propsGroup(0, 0);
  return HxSrRndSgMultiPropsStorage::groupOf(expand.m_props);
}

uint16_t HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::branchTypes(const HxSrRndSgStreamProps& props)
{
  return uint16_t((props.m_nativeMask | props.m_groupWord) & kBranchTypes);
}

// With several property sources the plain record is not consulted: the accessor is asked for each
// branch type, and the answer is rebuilt as the same kind of mask the record overload returns, so
// the two can be compared.
uint16_t HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::branchTypes(const HxSrRndSgExpand& expand)
{
  if (!(expand.m_flags & HxSrRndSgExpand::kMultiProps))
    return branchTypes(expand.m_props);
  const HxSrRndSgMultiPropsAccessor accessor(&expand);
  uint16_t types = 0;
  for (uint32_t type : {HxSrRndSgStreamProps::kPropHighlightBranch, HxSrRndSgStreamProps::kPropVisibilityBranch})
    if (accessor.hasProperty(type))
      types |= uint16_t(1u << type);
  return types;
}

// Walks the renders of one expansion and adjusts the union each of them is merged into.
// branchChange says which counters move, and the expansion's present state says in which
// direction, so this must run after the property change and once per change; a second run would
// count the same member twice.
void HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::updateUnionsOf(HxSrRndSgExpand* expand, uint16_t branchChange,
                                                                         bool styleChanged)
{
  // A member that gains a state branch has its union drawn member by member; one whose
  // highlighted style changes moves the union's style with it.
  const uint16_t now = branchTypes(*expand);
  // Counts up when the branch is present now and down when it is gone, stopping at zero: 2 becomes
  // 3 or 1, while 0 without the branch stays 0 instead of wrapping to 65535.
  auto step = [now](uint16_t& count, uint32_t type) {
    const uint16_t bit = uint16_t(1u << type);
    count = uint16_t((now & bit) ? count + 1 : (count ? count - 1 : 0));
  };
  for (HxSrRndSgRender* r = expand->m_firstRender; r; r = r->m_expandNext) {
    HxSrRndSgUnion* u = (r->m_renderFlags & HxSrRndSgRender::kGrouped) ? r->m_union : nullptr;
    // Renders outside a union, and stubs, leave the counters alone.
    if (!u || (r->m_renderFlags & HxSrRndSgRender::kStub))
      continue;
    if (branchChange & (1u << HxSrRndSgStreamProps::kPropHighlightBranch))
      step(u->m_counters[HxSrRndSgUnion::kFirstBranch], HxSrRndSgStreamProps::kPropHighlightBranch);
    if (branchChange & (1u << HxSrRndSgStreamProps::kPropVisibilityBranch))
      step(u->m_counters[HxSrRndSgUnion::kSecondBranch], HxSrRndSgStreamProps::kPropVisibilityBranch);
    // A member that is not highlighted adds no style to the union, just as toggleStreamFlag adds
    // one only when highlighting is switched on, so its style change needs no recalculation.
    if (styleChanged && r->m_stream && (r->m_stream->streamFlags() & HxSrRndSgStream::kHighlighted))
      u->recalcSelectionStyles(nullptr);
    // Comes after the counters and styles, so that the flags are worked out from their new values.
    u->updateUnionFlags();
  }
}

// Passes an empty branch change, so only styles are recalculated and no branch counter moves.
// Members without renders have no union to update and are passed over.
void HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::selectionStyleModified(HxSrRndSgExpand* expand)
{
  HxSrRndSgPathsManager::visitLeaves(expand, [this](HxSrRndSgExpand* leaf) {
    if (leaf->m_firstRender)
      updateUnionsOf(leaf, 0, true);
  });
}

// A nonzero branchId follows just that branch; 0 follows whichever highlighting and visibility
// branches the expansion names, where an id of 0 means there is none.
void HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::stateBranchModified(HxSrRndSgExpand* expand,
                                                                              uint64_t branchId)
{
  addRenders(expand);
  if (expand->m_flags & HxSrRndSgExpand::kIntermediate)
    HxSrRndSgPathsManager::visitLeaves(expand, [this](HxSrRndSgExpand* leaf) {
      // The bits must be fresh before the renders are handed on, because outside an operation
      // updateRender updates them immediately.
      HxSrRndSgPathsManager::refreshBranchBits(leaf);
      addRenders(leaf);
    });
  // The branches the expansion names are (again) followed.
  HxSrRndSgPathsManager& paths = m_manager->m_pathsManager;
  if (branchId) {
    paths.stateBranchAdded(branchId, expand);
    return;
  }
  for (HxSrRndSgStateBranch which : {kSgHighlightingBranch, kSgVisibilityBranch})
    if (const uint64_t id = expand->getBranch(which))
      paths.stateBranchAdded(id, expand);
}

void HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::addRenders(const HxSrRndSgExpand* expand)
{
  for (HxSrRndSgRender* r = expand->m_firstRender; r; r = r->m_expandNext)
    updateRender(r);
}

// A branch the paths manager does not manage returns before a frame is opened, so nothing is
// locked or flushed for it.
void HxSrRndSgSceneGraphGlobal::stateBranchExternallyUpdated(uint64_t branchId)
{
  if (!m_pathsManager.doesStateBranchManaged(branchId))
    return;
  inPropsFrame([&] { m_pathsManager.stateBranchUpdated(branchId); });
}

void HxSrRndSgSceneGraphGlobal::stateBranchExternallyDeleted(uint64_t branchId)
{
  if (!m_pathsManager.doesStateBranchManaged(branchId))
    return;
  inPropsFrame([&] { m_pathsManager.stateBranchDeleted(branchId); });
}

// Must run with suspension already lifted, as inPropsFrame does: while suspended, updateRender
// would put each render straight back into the set instead of updating it. For a union of three
// members, three changed members lead to one updateUnion, whereas two lead to two separate
// updateRender calls.
void HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::filterAndDropModifiedRenders()
{
  if (m_modifiedRenders.empty())
    return;
  // Swapping empties the shared set first, so anything inserted during the updates below cannot
  // disturb this loop and waits for the next flush.
  std::set<HxSrRndSgRender*> renders;
  renders.swap(m_modifiedRenders);
  // Workers join renders and move unions meanwhile: what they change is read under their locks.
  const HxSrVisAutoLock streams(m_manager->m_streamsLock);
  // A union whose members all changed is updated once, whole; otherwise its changed
  // members are updated one by one.
  std::map<HxSrRndSgUnion*, uint32_t> changedMembers;
  for (HxSrRndSgRender* r : renders) {
    const RenderTreeLocks locks(r);
    if ((r->m_renderFlags & HxSrRndSgRender::kGrouped) && r->m_union)
      ++changedMembers[r->m_union];
  }
  std::set<HxSrRndSgUnion*> whole;
  for (const auto& [u, count] : changedMembers) {
    const RenderTreeLocks locks(u);
    // The members are counted under the union's own tree locks, as workers may be adding to them.
    if (count >= u->counter(HxSrRndSgUnion::kMembers))
      whole.insert(u);
  }
  for (HxSrRndSgUnion* u : whole)
    updateUnion(u);
  for (HxSrRndSgRender* r : renders) {
    {
      const RenderTreeLocks locks(r);
      // Membership is read again rather than remembered from the first pass: a render that is by
      // now outside the fully changed unions still gets its own update.
      if ((r->m_renderFlags & HxSrRndSgRender::kGrouped) && whole.count(r->m_union))
        continue;
    }
    // A union can itself be in the collected set; this keeps it from being updated a second time
    // after the loop over whole.
    if (!r->isUnion() || !whole.count(static_cast<HxSrRndSgUnion*>(r)))
      updateRender(r);
  }
}

void HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::updateRender(HxSrRndSgRender* render)
{
  // Within an operation the render waits, so that each render and union is placed once.
  if (m_suspended) {
    // The set drops duplicates but holds plain pointers, so a collected render has to stay alive
    // until the flush.
    m_modifiedRenders.insert(render);
    return;
  }
  // A union needs its first member's placement copied before the tree sees it, which only
  // updateUnion does.
  if (render->isUnion()) {
    updateUnion(static_cast<HxSrRndSgUnion*>(render));
    return;
  }
  // The flush already holds this lock when it calls here, so the lock has to allow being taken
  // again by the same thread. The tree locks follow it, never the other way round.
  const HxSrVisAutoLock streams(m_manager->m_streamsLock);
  const RenderTreeLocks locks(render);
  if (HxSrRndSgRoot* root = sgGetRoot(render))
    root->update(render);
}

void HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::updateUnion(HxSrRndSgUnion* u)
{
  // The union stream is drawn with its first member's placement and look: transform,
  // layer and visual style, its own or through a copied reference to the member's group.
  const HxSrVisAutoLock streams(m_manager->m_streamsLock);
  const RenderTreeLocks locks(u);
  HxSrRndSgExpand* unionExpand = u->expand();
  const HxSrRndSgExpand* first = u->m_firstMember ? u->m_firstMember->expand() : nullptr;
  // Without a first member there is nothing to copy, and an expansion with multi-property storage
  // has no plain record to write to; the tree is still updated below in both cases.
  if (unionExpand && first && !(unionExpand->m_flags & HxSrRndSgExpand::kMultiPropsStorage)) {
    HxSrRndSgStreamPropsManager& props = m_manager->m_streamPropsManager;
    HxSrRndSgStreamProps& record = unionExpand->m_props;
    // The union's own selection style, which its counters keep, stays.
    if (record.hasGroupLink()) {
      // A group link sits at the head of the property list. It is moved into a temporary record so
      // that clearing that record releases the link alone: a list of link then style becomes just
      // style in the union, and just the link in the temporary.
      auto* ref = static_cast<HxSrRndSgStreamPropsGroupAdaptor*>(record.m_head);
      HxSrRndSgStreamProps reference;
      reference.m_head = ref;
      reference.m_groupWord = record.m_groupWord;
      // The rest of the list must be saved here before the link's next pointer is cleared, or the
      // union's remaining properties would be lost.
      record.m_head = ref->m_next;
      record.m_groupWord = 0;
      ref->m_next = nullptr;
      props.clearProperties(reference);
    }
    // Cleared first, so that a type the first member does not have does not linger from an earlier
    // member.
    for (uint32_t type : {HxSrRndSgStreamProps::kPropTransform, HxSrRndSgStreamProps::kPropLayer,
                          HxSrRndSgStreamProps::kPropVisualStyle})
      props.resetProperty(record, type);
    props.cloneProperties(record, first->m_props, kPlacementTypes, HxSrRndSgStreamProps::kSourceAny);
  }
  if (HxSrRndSgRoot* root = sgGetRoot(u))
    root->updateUnion(u);
}

template <class Work>
auto HxSrRndSgSceneGraphGlobal::inPropsFrame(Work work) -> decltype(work())
{
  // The renders collected during the work are placed after the streams lock is let go,
  // also when the work throws.
  struct Frame
  {
    StreamPropsModifyMonitor& monitor;
    explicit Frame(StreamPropsModifyMonitor& m) : monitor(m) { monitor.setSuspended(true); }
    ~Frame()
    {
      monitor.setSuspended(false);
      monitor.filterAndDropModifiedRenders();
    }
  } frame(m_propsModifyMonitor);
  // Declared after the frame and therefore destroyed before it; exchanging the two would run the
  // flush while this lock is still held. The result of the work is computed before either goes.
  HxSrVisAutoLock lock(m_streamsLock);
  return work();
}

HxSrRndSgStreamPropsGroup* HxSrRndSgSceneGraphGlobal::attachStreamsGroup()
{
  return inPropsFrame([&] { return m_streamPropsManager.createPropertyGroup(); });
}

void HxSrRndSgSceneGraphGlobal::detachStreamsGroup(HxSrRndSgStreamPropsGroup* group)
{
  inPropsFrame([&] { m_streamPropsManager.releasePropertyGroup(group); });
}

void HxSrRndSgSceneGraphGlobal::attachStreamsGroupStreams(HxSrRndSgStreamPropsGroup* group,
                                                          HxSrRndSgStream* const* streams, uint32_t count)
{
  inPropsFrame([&] {
    for (uint32_t i = 0; i < count; ++i)
      if (streams[i]) {
        // The expansion is created if missing, and a shallow copy or multi-property storage is
        // turned into an ordinary record before the group is linked into it. Null entries are
        // skipped.
        ownExpandProperties(attachStreamExpand(streams[i]));
        m_streamPropsManager.groupStreamAttach(group, streams[i]);
      }
  });
}

void HxSrRndSgSceneGraphGlobal::detachStreamsGroupStreams(HxSrRndSgStreamPropsGroup* group,
                                                          HxSrRndSgStream* const* streams, uint32_t count)
{
  inPropsFrame([&] {
    for (uint32_t i = 0; i < count; ++i)
      m_streamPropsManager.groupStreamDetach(group, streams[i]);
  });
}

bool HxSrRndSgSceneGraphGlobal::setStreamsGroupMatrixProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type,
                                                              const HxGeMatrix3d& value)
{
  return inPropsFrame([&] { return m_streamPropsManager.setGroupMatrixProperty(group, type, value, true); });
}

// One property of one stream, set to the value or reset without one; its expansion is made
// when missing.
template <class Value, class Set>
bool HxSrRndSgSceneGraphGlobal::setStreamProperty(HxSrRndSgStream* stream, uint32_t type, const Value* value, Set set)
{
  if (!stream)
    return false;
  HxSrRndSgExpand* expand = attachStreamExpand(stream);
  return inPropsFrame([&] {
    ownExpandProperties(expand);
    // Taken after ownExpandProperties, which may replace the record and drop a frozen group, and
    // before the setter runs, so the monitor sees only the difference this call makes.
    const HxSrRndSgStreamProps previous = expand->m_props;
    const bool changed = value ? (m_streamPropsManager.*set)(expand->m_props, type, *value, true)
                               : m_streamPropsManager.resetProperty(expand->m_props, type);
    // A setter that reports no change notifies nobody, which keeps the union counters from
    // stepping twice for the same value.
    if (changed)
      m_propsModifyMonitor.groupStreamPropsModified(stream, previous, uint16_t(1u << type));
    return changed;
  });
}

// Sets the property from def, or resets it when def is null. A def of another type is refused
// before the expansion is made, so a rejected call leaves the stream as it was.
bool HxSrRndSgSceneGraphGlobal::toggleStreamProperty(HxSrRndSgStream* stream, uint32_t type,
                                                     const HxSrVisPropertyDef* def)
{
  if (!stream || type >= HxSrRndSgStreamProps::kNumPropTypes || (def && def->type != type))
    return false;
  HxSrRndSgExpand* expand = attachStreamExpand(stream);
  return inPropsFrame([&] {
    ownExpandProperties(expand);
    const HxSrRndSgStreamProps previous = expand->m_props;
    const bool changed = def ? m_streamPropsManager.setProperty(expand->m_props, *def, true)
                             : m_streamPropsManager.resetProperty(expand->m_props, type);
    if (changed)
      m_propsModifyMonitor.groupStreamPropsModified(stream, previous, uint16_t(1u << type));
    return changed;
  });
}

// Here the monitor is not called directly, unlike for a single stream; the frame updates whatever
// renders were collected while the group changed.
bool HxSrRndSgSceneGraphGlobal::toggleStreamsGroupProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type,
                                                           const HxSrVisPropertyDef* def)
{
  if (def && def->type != type)
    return false;
  return inPropsFrame([&] {
    return def ? m_streamPropsManager.setGroupProperty(group, *def, true)
               : m_streamPropsManager.resetGroupProperty(group, type);
  });
}

bool HxSrRndSgSceneGraphGlobal::setStreamIdProperty(HxSrRndSgStream* stream, uint32_t type, const uint64_t* value)
{
  return setStreamProperty(stream, type, value, &HxSrRndSgStreamPropsManager::setIdProperty);
}

bool HxSrRndSgSceneGraphGlobal::setStreamMatrixProperty(HxSrRndSgStream* stream, uint32_t type,
                                                        const HxGeMatrix3d* value)
{
  return setStreamProperty(stream, type, value, &HxSrRndSgStreamPropsManager::setMatrixProperty);
}

// The value comes by pointer so that three requests stay distinct: a pointer to true, a pointer to
// false, which stores false, and null, which removes the property.
bool HxSrRndSgSceneGraphGlobal::setStreamBooleanProperty(HxSrRndSgStream* stream, uint32_t type, const bool* value)
{
  return setStreamProperty(stream, type, value, &HxSrRndSgStreamPropsManager::setBooleanProperty);
}

bool HxSrRndSgSceneGraphGlobal::setStreamStringProperty(HxSrRndSgStream* stream, uint32_t type, const HxString* value)
{
  return setStreamProperty(stream, type, value, &HxSrRndSgStreamPropsManager::setStringProperty);
}

bool HxSrRndSgSceneGraphGlobal::setStreamsGroupStringProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type,
                                                              const HxString& value)
{
  return inPropsFrame([&] { return m_streamPropsManager.setGroupStringProperty(group, type, value, true); });
}

bool HxSrRndSgSceneGraphGlobal::setStreamsGroupBooleanProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type,
                                                               bool value)
{
  return inPropsFrame([&] { return m_streamPropsManager.setGroupBooleanProperty(group, type, value, true); });
}

// Null resets the group's property, unlike the string, boolean and matrix group setters, which
// take a value and can only set.
bool HxSrRndSgSceneGraphGlobal::setStreamsGroupIdProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type,
                                                          const uint64_t* value)
{
  return inPropsFrame([&] {
    return value ? m_streamPropsManager.setGroupIdProperty(group, type, *value, true)
                 : m_streamPropsManager.resetGroupProperty(group, type);
  });
}

// Opens no properties frame: each stream goes through toggleStreamFlag, which takes the streams
// lock itself. The result is true when at least one stream changed.
bool HxSrRndSgSceneGraphGlobal::toggleStreamsGroupFlag(HxSrRndSgStreamPropsGroup* group, HxSrRndSgStreamFlag flag,
                                                       bool state)
{
  struct GrouppedStreamsFlagDecision : HxSrRndSgStreamPropsManager::GrouppedStreamOp
  {
    HxSrRndSgSceneGraphGlobal* manager;
    HxSrRndSgStreamFlag flag;
    bool state;
    bool changed = false;
    bool groupStreamCallback(HxSrRndSgStream* stream) override
    {
      // The compound assignment calls toggleStreamFlag for each stream visited. With a
      // short-circuiting or, the first stream that changed would keep the remaining ones from
      // being switched.
      changed |= manager->toggleStreamFlag(stream, flag, state);
      return true;
    }
  } decision;
  decision.manager = this;
  decision.flag = flag;
  decision.state = state;
  m_streamPropsManager.traverseGroupStreams(group, &decision);
  return decision.changed;
}
