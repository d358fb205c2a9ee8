// Property groups driven by the device, and the monitor that updates the renders whose
// effective properties changed.
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"

namespace {
// Types whose change moves or restyles a render: transform, layer, visual style.
constexpr uint16_t kPlacementTypes = (1u << HxSrRndSgStreamProps::kPropTransform) |
                                     (1u << HxSrRndSgStreamProps::kPropLayer) |
                                     (1u << HxSrRndSgStreamProps::kPropVisualStyle);
}  // namespace

void HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::groupStreamPropsModified(
    HxSrRndSgStream* stream, const HxSrRndSgStreamProps&, uint16_t changed) {
  if (!(changed & kPlacementTypes)) return;
  if (HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, m_manager))
    for (HxSrRndSgRender* r = expand->m_firstRender; r; r = r->m_expandNext) m_modifiedRenders.insert(r);
}

void HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::stateBranchModified(HxSrRndSgExpand* expand, uint64_t) {
  for (HxSrRndSgRender* r = expand->m_firstRender; r; r = r->m_expandNext) m_modifiedRenders.insert(r);
}

void HxSrRndSgSceneGraphGlobal::stateBranchExternallyUpdated(uint64_t branchId) {
  if (!m_stateBranches.doesStateBranchManaged(branchId)) return;
  inPropsFrame([&] { m_stateBranches.stateBranchUpdated(branchId); });
}

void HxSrRndSgSceneGraphGlobal::stateBranchExternallyDeleted(uint64_t branchId) {
  if (!m_stateBranches.doesStateBranchManaged(branchId)) return;
  inPropsFrame([&] { m_stateBranches.stateBranchDeleted(branchId); });
}

void HxSrRndSgSceneGraphGlobal::StreamPropsModifyMonitor::filterAndDropModifiedRenders() {
  std::set<HxSrRndSgRender*> renders;
  renders.swap(m_modifiedRenders);
  for (HxSrRndSgRender* r : renders)
    if (HxSrRndSgRoot* root = hxSrRndSgRootOf(r)) root->update(r);
}

template <class Work>
auto HxSrRndSgSceneGraphGlobal::inPropsFrame(Work work) -> decltype(work()) {
  struct Frame {
    HxSrRndSgSceneGraphGlobal* m;
    ~Frame() { m->m_propsModifyMonitor.filterAndDropModifiedRenders(); }
  } frame{this};
  HxSrVisAutoLock lock(m_streamsLock);
  return work();
}

HxSrRndSgStreamPropsGroup* HxSrRndSgSceneGraphGlobal::attachStreamsGroup() {
  return inPropsFrame([&] { return m_streamPropsManager.createPropertyGroup(); });
}

void HxSrRndSgSceneGraphGlobal::detachStreamsGroup(HxSrRndSgStreamPropsGroup* group) {
  inPropsFrame([&] { m_streamPropsManager.releasePropertyGroup(group); });
}

void HxSrRndSgSceneGraphGlobal::attachStreamsGroupStreams(HxSrRndSgStreamPropsGroup* group,
                                                          HxSrRndSgStream* const* streams, uint32_t count) {
  inPropsFrame([&] {
    for (uint32_t i = 0; i < count; ++i)
      if (streams[i]) {
        attachStreamExpand(streams[i]);
        m_streamPropsManager.groupStreamAttach(group, streams[i]);
      }
  });
}

void HxSrRndSgSceneGraphGlobal::detachStreamsGroupStreams(HxSrRndSgStreamPropsGroup* group,
                                                          HxSrRndSgStream* const* streams, uint32_t count) {
  inPropsFrame([&] {
    for (uint32_t i = 0; i < count; ++i) m_streamPropsManager.groupStreamDetach(group, streams[i]);
  });
}

bool HxSrRndSgSceneGraphGlobal::setStreamsGroupMatrixProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type,
                                                              const HxGeMatrix3d& value) {
  return inPropsFrame([&] { return m_streamPropsManager.setGroupMatrixProperty(group, type, value, true); });
}

bool HxSrRndSgSceneGraphGlobal::setStreamIdProperty(HxSrRndSgStream* stream, uint32_t type, const uint64_t* value) {
  if (!stream) return false;
  HxSrRndSgExpand* expand = attachStreamExpand(stream);
  return inPropsFrame([&] {
    return value ? m_streamPropsManager.setIdProperty(expand->m_props, type, *value, true)
                 : m_streamPropsManager.resetProperty(expand->m_props, type);
  });
}

bool HxSrRndSgSceneGraphGlobal::setStreamsGroupIdProperty(HxSrRndSgStreamPropsGroup* group, uint32_t type,
                                                          const uint64_t* value) {
  return inPropsFrame([&] {
    return value ? m_streamPropsManager.setGroupIdProperty(group, type, *value, true)
                 : m_streamPropsManager.resetGroupProperty(group, type);
  });
}

bool HxSrRndSgSceneGraphGlobal::toggleStreamsGroupFlag(HxSrRndSgStreamPropsGroup* group, StreamFlag flag,
                                                       bool state) {
  struct Decision : HxSrRndSgStreamPropsManager::GrouppedStreamOp {
    HxSrRndSgSceneGraphGlobal* manager;
    StreamFlag flag;
    bool state;
    bool changed = false;
    bool groupStreamCallback(HxSrRndSgStream* stream) override {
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
