// Record resets and the lookups that walk a stream's chain of expansions.
#include "streams/HxSrRndSgRecords.h"

#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "streams/HxSrRndSgMultiPropsAccessor.h"
#include "streams/HxSrRndSgStream.h"

HxSrRndSgRender* HxSrRndSgExpand::renderIn(const HxSrRndSgSceneGraph* graph) const
{
  // Renders of one expansion are chained through m_expandNext and may belong to different graphs;
  // the first one in the given graph is returned.
  for (HxSrRndSgRender* r = m_firstRender; r; r = r->m_expandNext)
    if (r->m_sceneGraph == graph)
      return r;
  return nullptr;
}

const HxGeMatrix3d* HxSrRndSgExpand::nativeTransform() const
{
  // The properties are read through the owner's manager, so an expansion without an owner reports
  // no transform, just like one that has none of its own.
  if (!m_owner || !m_props.hasNative(HxSrRndSgStreamProps::kPropTransform))
    return nullptr;
  return m_owner->streamPropsManager().matrixProperty(m_props, HxSrRndSgStreamProps::kPropTransform);
}

const HxGeMatrix3d* HxSrRndSgExpand::groupTransform() const
{
  // The link must be tested before the cast below, as the head node is a group reference only when
  // it is set.
  if (!m_owner || !m_props.hasGroupLink() || !(m_props.m_groupWord & (1u << HxSrRndSgStreamProps::kPropTransform)))
    return nullptr;
  const auto* ref = static_cast<const HxSrRndSgStreamPropsGroupAdaptor*>(m_props.m_head);
  return m_owner->streamPropsManager().matrixProperty(ref->m_group->m_props, HxSrRndSgStreamProps::kPropTransform);
}

namespace {
// An id property of the expansion: its own value, else its group's, else 0.
uint64_t idOf(const HxSrRndSgExpand& e, uint32_t type)
{
  if (!e.m_owner)
    return 0;
  const HxSrRndSgStreamPropsManager& props = e.m_owner->streamPropsManager();
  // The test is on the pointer and not on the id, so an own value of 0 still hides the group's.
  if (const uint64_t* own = props.idProperty(e.m_props, type))
    return *own;
  if (!e.m_props.hasGroupLink())
    return 0;
  const auto* ref = static_cast<const HxSrRndSgStreamPropsGroupAdaptor*>(e.m_props.m_head);
  const uint64_t* inherited = props.idProperty(ref->m_group->m_props, type);
  return inherited ? *inherited : 0;
}
} // namespace

uint64_t HxSrRndSgExpand::getBranch(HxSrRndSgStateBranch branch) const
{
  if (branch == kSgHighlightingBranch)
    return idOf(*this, HxSrRndSgStreamProps::kPropHighlightBranch);
  if (branch == kSgVisibilityBranch)
    return idOf(*this, HxSrRndSgStreamProps::kPropVisibilityBranch);
  return 0;
}

uint64_t HxSrRndSgExpand::getSelStyle() const
{
  return idOf(*this, HxSrRndSgStreamProps::kPropSelectionStyle);
}

HxGeExtents3d hxSrRndSgPlacedExtents(const HxGeExtents3d& e, const HxGeMatrix3d& m)
{
  HxGeExtents3d out;
  // The bits of i choose min or max per axis: i = 5 takes b.x, a.y and b.z. All eight corners are
  // needed because a rotation can make any of them extreme. A unit square turned by 45 degrees
  // about the origin puts its min and max corners on one vertical line, while the other two reach
  // about 0.71 to either side.
  for (int i = 0; i < 8; ++i) {
    const HxGePoint3d& a = e.minPoint();
    const HxGePoint3d& b = e.maxPoint();
    out.addPoint(m.transformPoint({(i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z}));
  }
  return out;
}

bool HxSrRndSgExpand::placedByLevels() const
{
  if (m_flags & kMultiProps)
    return true;
  // A union stream has no path of its own and is drawn as its first member is.
  const HxSrRndSgRender* r = m_firstRender;
  // The cast to a union is valid only after isUnion. An expansion without renders, or a union
  // without members, is not placed by levels.
  const HxSrRndSgRender* first = r && r->isUnion() ? static_cast<const HxSrRndSgUnion*>(r)->m_firstMember : nullptr;
  const HxSrRndSgExpand* member = first ? first->expand() : nullptr;
  return member && (member->m_flags & kMultiProps);
}

bool HxSrRndSgExpand::hasTransform() const
{
  if (placedByLevels())
    return HxSrRndSgMultiPropsAccessor(this).hasProperty(HxSrRndSgStreamProps::kPropTransform) != 0;
  return nativeTransform() || groupTransform();
}

HxGeExtents3d HxSrRndSgExpand::sceneExtents() const
{
  // Extents that are not valid are handed back as they are, so that no placement turns them into
  // something that looks like a real box.
  if (!(m_flags & kExtentsValid))
    return m_extents;
  if (placedByLevels())
    return multiLevelSceneExtents();
  HxGeExtents3d out = m_extents;
  // The group's transform acts first and the own one on its result. Each step boxes the previous
  // box, so the outcome always encloses the geometry but can be loose: a unit square turned by 45
  // degrees and back comes out with a side of 2.
  if (const HxGeMatrix3d* group = groupTransform())
    out = hxSrRndSgPlacedExtents(out, *group);
  if (const HxGeMatrix3d* native = nativeTransform())
    out = hxSrRndSgPlacedExtents(out, *native);
  return out;
}

HxGeExtents3d HxSrRndSgExpand::multiLevelSceneExtents() const
{
  // Every enclosing block level places the member: the group transforms of all levels
  // combined, then their own ones.
  constexpr uint32_t kTransform = HxSrRndSgStreamProps::kPropTransform;
  const HxSrRndSgMultiPropsAccessor levels(this);
  HxGeExtents3d out = m_extents;
  if (!levels.hasProperty(kTransform))
    return out;
  // Each source is combined over all levels by itself and applied in one step, keeping the order
  // group first, own second that sceneExtents uses for a single level.
  if (levels.hasGroupProperty(kTransform))
    out = hxSrRndSgPlacedExtents(out, levels.matrixValue(kTransform, HxSrRndSgStreamProps::kSourceGroup));
  if (levels.hasNativeProperty(kTransform))
    out = hxSrRndSgPlacedExtents(out, levels.matrixValue(kTransform, HxSrRndSgStreamProps::kSourceNative));
  return out;
}

HxSrRndSgExpand* HxSrRndSgRender::expand() const
{
  if (!m_stream)
    return nullptr;
  // A render without a graph looks for an expansion without an owner. The result is null when the
  // stream has none that matches.
  return hxSrRndSgFindExpand(m_stream, m_sceneGraph ? m_sceneGraph->manager() : nullptr);
}

HxSrRndSgExpand* hxSrRndSgFindExpand(const HxSrRndSgStream* stream, const HxSrRndSgSceneGraphGlobal* manager)
{
  // A stream can be expanded for several managers; the owner tells the expansions apart, and the
  // first match wins.
  for (HxSrRndSgExpand* e = stream->firstExpand(); e; e = e->m_next)
    if (e->m_owner == manager)
      return e;
  return nullptr;
}

HxSrRndSgStreamConnections HxSrRndSgExpand::renderStatus() const
{
  HxSrRndSgStreamConnections out;
  out.setInput(m_renderStatus0.get());
  out.setOutput(m_renderStatus1.get());
  return out;
}

void HxSrRndSgExpand::setRenderStatus(const HxSrRndSgStreamConnections& connections)
{
  // Input goes with the first status and output with the second, the same pairing renderStatus
  // reads back.
  m_renderStatus0 = connections.input();
  m_renderStatus1 = connections.output();
}

void hxSrRndSgReset(HxSrRndSgExpand& e)
{
  e.m_renderStatus0 = nullptr;
  e.m_renderStatus1 = nullptr;
  e.m_flags = 0;
  e.m_owner = nullptr;
  e.m_next = nullptr;
  e.m_firstRender = e.m_lastRender = nullptr;
  e.m_pathData = nullptr;
  // Assigning an empty storage only forgets the chain and gives no node back, so deconstruct must
  // have run before the reset.
  e.m_props = HxSrRndSgMultiPropsStorage();
  e.resetExtents();
}

void hxSrRndSgReset(HxSrRndSgRender& r)
{
  r = HxSrRndSgRender();
}

void hxSrRndSgReset(HxSrRndSgUnion& u)
{
  // The overload is chosen by the static type. A union passed as a plain render would have only
  // its render part reset and keep its first member.
  u = HxSrRndSgUnion();
}
void hxSrRndSgReset(HxSrRndSgPathData& p)
{
  p = HxSrRndSgPathData();
}
void hxSrRndSgReset(HxSrRndSgIntersect& i)
{
  i = HxSrRndSgIntersect();
}

bool hxSrRndSgTransformsInUse(const HxSrRndSgRender* render)
{
  // A render outside any graph has no manager to ask and gives false.
  const HxSrRndSgSceneGraphGlobal* manager = render->m_sceneGraph ? render->m_sceneGraph->manager() : nullptr;
  return manager && manager->streamPropsManager().kind(HxSrRndSgStreamProps::kPropTransform) ==
                        HxSrRndSgStreamPropsManager::kMatrix;
}
