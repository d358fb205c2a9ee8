// Walking an expansion's nesting levels.
#include "streams/HxSrRndSgMultiPropsAccessor.h"

#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "streams/HxSrRndSgRecords.h"

namespace {
bool isBranchType(uint32_t type)
{
  return type == HxSrRndSgStreamProps::kPropHighlightBranch || type == HxSrRndSgStreamProps::kPropVisibilityBranch;
}
// Types that idValue resolves across live levels through concatenateIdProp; other types go to the
// storage's own lookup.
bool isCombiningType(uint32_t type)
{
  using P = HxSrRndSgStreamProps;
  return type == P::kPropTransform || isBranchType(type) || type == P::kPropBoolean;
}
} // namespace

HxSrRndSgMultiPropsAccessor::HxSrRndSgMultiPropsAccessor(const HxSrRndSgExpand* expand)
{
  // The base receives the vector's address while it is still empty, so the early returns below
  // leave a path without levels.
  setLevels(&m_path);
  if (!expand || !expand->m_owner)
    return;
  HxSrRndSgSceneGraphGlobal* owner = expand->m_owner;
  m_ownerKey = reinterpret_cast<uint64_t>(owner);
  // Levels kept in the expansion's own storage are read as they were copied.
  if (expand->m_flags & HxSrRndSgExpand::kMultiPropsStorage) {
    // m_levelExpands stays empty on this route, which is why concatenateIdProp must test this flag
    // before it resolves owners level by level.
    m_fromStorage = true;
    expand->m_props.forEach([this](const Props& level) {
      m_path.push_back(level);
      return true;
    });
    return;
  }
  const HxSrRndSgExpand* start = expand;
  // A union's stream has no path of its own: its first member's stands for it.
  if (const HxSrRndSgRender* r = expand->m_firstRender; r && r->isUnion()) {
    // A member lacking a stream or scene graph leaves the union's own expansion as the start; a
    // failed lookup makes the start null and the path empty.
    const HxSrRndSgRender* member = static_cast<const HxSrRndSgUnion*>(r)->m_firstMember;
    if (member && member->m_stream && member->m_sceneGraph)
      start = hxSrRndSgFindExpand(member->m_stream, member->m_sceneGraph->manager());
  }
  for (const HxSrRndSgExpand* e = start; e && e->m_pathData && e->m_pathData->m_stream;) {
    const HxSrRndSgPathData* p = e->m_pathData;
    const HxSrRndSgStream* levelStream = p->m_sourceStream ? p->m_sourceStream : p->m_stream;
    const HxSrRndSgExpand* record = hxSrRndSgFindExpand(levelStream, owner);
    // A level without a record still pushes empty properties, keeping m_path and m_levelExpands
    // aligned by index for levelOwner.
    m_path.push_back(record ? static_cast<const Props&>(record->m_props) : Props());
    m_levelExpands.push_back(record);
    // A path that names its own expansion as parent ends here; otherwise the loop would never
    // finish.
    if (p->m_parent == e)
      break;
    e = p->m_parent;
  }
}

uint64_t HxSrRndSgMultiPropsAccessor::expandIdValue(const HxSrRndSgExpand* expand, uint32_t type)
{
  if (!expand || !expand->m_owner)
    return 0;
  if (expand->m_flags & HxSrRndSgExpand::kMultiProps)
    return HxSrRndSgMultiPropsAccessor(expand).idValue(type, HxSrRndSgStreamProps::kSourceAny);
  const HxSrRndSgStreamPropsManager& props = expand->m_owner->streamPropsManager();
  // The pointer is tested, not the value, so an own id of 0 is returned and hides the group's.
  if (const uint64_t* own = props.idProperty(expand->m_props, type))
    return *own;
  if (!expand->m_props.hasGroupLink())
    return 0;
  // The cast relies on the hasGroupLink check above: only then is the head of the list taken as
  // the group link.
  const auto* ref = static_cast<const HxSrRndSgStreamPropsGroupAdaptor*>(expand->m_props.m_head);
  if (!ref || !ref->m_group)
    return 0;
  const uint64_t* inherited = props.idProperty(ref->m_group->m_props, type);
  return inherited ? *inherited : 0;
}

uint64_t HxSrRndSgMultiPropsAccessor::levelOwner(const Props& level, size_t index) const
{
  const HxSrRndSgExpand* e = index < m_levelExpands.size() ? m_levelExpands[index] : nullptr;
  // The owner type is not a combining one, so this nested idValue ends in the storage's lookup
  // instead of coming back here through resolveBranch.
  if (e && (e->m_flags & HxSrRndSgExpand::kMultiProps))
    return HxSrRndSgMultiPropsAccessor(e).idValue(kPropOwner, kSourceAny);
  return ownOrGroupOwner(level);
}

uint64_t HxSrRndSgMultiPropsAccessor::concatenateIdProp(uint32_t type, PropSource source) const
{
  if (m_fromStorage)
    return concatenateableIdValue(type, m_ownerKey, source);
  return resolveBranch(type, m_ownerKey, source,
                       [this](const Props& level, size_t index) { return levelOwner(level, index); });
}

uint32_t HxSrRndSgMultiPropsAccessor::branchOr(uint32_t type, PropSource source, uint32_t count) const
{
  // Levels copied into a storage count as the storage counts them.
  if (m_fromStorage || !isBranchType(type))
    return count;
  // With three live levels carrying a highlight branch, the passed count of 3 becomes 1 if they
  // resolve to a nonzero id, and 0 if not.
  return concatenateIdProp(type, source) != 0 ? 1 : 0;
}

uint32_t HxSrRndSgMultiPropsAccessor::hasNativeProperty(uint32_t type) const
{
  return branchOr(type, kSourceNative, HxSrRndSgMultiPropsStorage::hasNativeProperty(type));
}

uint32_t HxSrRndSgMultiPropsAccessor::hasGroupProperty(uint32_t type) const
{
  return branchOr(type, kSourceGroup, HxSrRndSgMultiPropsStorage::hasGroupProperty(type));
}

uint32_t HxSrRndSgMultiPropsAccessor::hasProperty(uint32_t type) const
{
  return branchOr(type, kSourceAny, HxSrRndSgMultiPropsStorage::hasProperty(type));
}

uint64_t HxSrRndSgMultiPropsAccessor::idValue(uint32_t type, PropSource source) const
{
  // Copied levels skip this even for combining types and use the storage's lookup with the same
  // owner key.
  if (!m_fromStorage && isCombiningType(type))
    return concatenateIdProp(type, source);
  return HxSrRndSgMultiPropsStorage::idValue(type, m_ownerKey, source);
}

bool HxSrRndSgMultiPropsAccessor::booleanValue(uint32_t type, PropSource source) const
{
  return HxSrRndSgMultiPropsStorage::booleanValue(type, m_ownerKey, source);
}
