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
} // namespace

HxSrRndSgMultiPropsAccessor::HxSrRndSgMultiPropsAccessor(const HxSrRndSgExpand* expand)
{
  setLevels(&m_path);
  if (!expand || !expand->m_owner)
    return;
  HxSrRndSgSceneGraphGlobal* owner = expand->m_owner;
  m_ownerKey = reinterpret_cast<uint64_t>(owner);
  // Levels kept in the expansion's own storage are read as they were copied.
  if (expand->m_flags & HxSrRndSgExpand::kMultiPropsStorage) {
    expand->m_props.forEach([this](const Props& level) {
      m_path.push_back(level);
      return true;
    });
    return;
  }
  const HxSrRndSgExpand* start = expand;
  // A union's stream has no path of its own: its first member's stands for it.
  if (const HxSrRndSgRender* r = expand->m_firstRender; r && r->isUnion()) {
    const HxSrRndSgRender* member = static_cast<const HxSrRndSgUnion*>(r)->m_firstMember;
    if (member && member->m_stream && member->m_sceneGraph)
      start = hxSrRndSgFindExpand(member->m_stream, member->m_sceneGraph->manager());
  }
  for (const HxSrRndSgExpand* e = start; e && e->m_pathData && e->m_pathData->m_stream;) {
    const HxSrRndSgPathData* p = e->m_pathData;
    const HxSrRndSgStream* levelStream = p->m_sourceStream ? p->m_sourceStream : p->m_stream;
    const HxSrRndSgExpand* record = hxSrRndSgFindExpand(levelStream, owner);
    m_path.push_back(record ? static_cast<const Props&>(record->m_props) : Props());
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
  if (const uint64_t* own = props.idProperty(expand->m_props, type))
    return *own;
  if (!expand->m_props.hasGroupLink())
    return 0;
  const auto* ref = static_cast<const HxSrRndSgStreamPropsGroupAdaptor*>(expand->m_props.m_head);
  const uint64_t* inherited = props.idProperty(ref->m_group->m_props, type);
  return inherited ? *inherited : 0;
}

uint64_t HxSrRndSgMultiPropsAccessor::concatenateIdProp(uint32_t type, PropSource source) const
{
  return concatenateableIdValue(type, m_ownerKey, source);
}

uint32_t HxSrRndSgMultiPropsAccessor::branchOr(uint32_t type, PropSource source, uint32_t count) const
{
  return isBranchType(type) ? (concatenateIdProp(type, source) != 0 ? 1 : 0) : count;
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
  return HxSrRndSgMultiPropsStorage::idValue(type, m_ownerKey, source);
}

bool HxSrRndSgMultiPropsAccessor::booleanValue(uint32_t type, PropSource source) const
{
  return HxSrRndSgMultiPropsStorage::booleanValue(type, m_ownerKey, source);
}
