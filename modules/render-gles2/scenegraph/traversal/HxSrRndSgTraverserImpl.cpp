// The traverser implementation: draw orders, exploded sections and the transform
// stages whose pushes and pops are kept balanced.
#include "traversal/HxSrRndSgTraverser.h"

#include <algorithm>
#include <cstring>

#include "core/HxSrRndSgError.h"
#include "streams/HxSrRndSgMultiPropsAccessor.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgTransferStream.h"

using Balancer = HxSrRndSgTraverserImpl::XformBalancer;

// Records what a stage should hold and returns whether that is a change; nothing is injected
// before applyChanges. The matrix is kept by pointer, so it must stay alive and unchanged while in
// force: a matrix edited in place and set again would count as no change. Null clears the stage.
bool Balancer::setStageXform(Stage stage, const HxGeMatrix3d* m)
{
  StageState& s = m_stages[stage];
  if (m) {
    if (s.requested) {
      if (s.inForce == m)
        return false;
      // Equal contents at another address move the pointer but cause no pop and push.
      const bool same = s.inForce && std::memcmp(s.inForce, m, sizeof(HxGeMatrix3d)) == 0;
      s.inForce = m;
      if (same)
        return false;
    } else {
      s.inForce = m;
      s.requested = 1;
    }
  } else {
    if (!s.requested)
      return false;
    s.requested = 0;
  }
  m_changed |= uint8_t(1u << stage);
  return true;
}

bool Balancer::setStageXformByValue(Stage stage, const HxGeMatrix3d& m)
{
  StageState& s = m_stages[stage];
  // The new value goes into the buffer that is not in force, so that setStageXform can still
  // compare it with the old one.
  HxGeMatrix3d& buffer = (s.requested && s.inForce == &s.buffers[0]) ? s.buffers[1] : s.buffers[0];
  buffer = m;
  return setStageXform(stage, &buffer);
}

void Balancer::pushStageXform(Stage stage, const HxGeMatrix3d* m)
{
  StageState& s = m_stages[stage];
  HxGeMatrix3d& buffer = s.inForce == &s.buffers[0] ? s.buffers[1] : s.buffers[0];
  // A null matrix still counts as a level, pushed as identity, so that its later pop has a
  // partner.
  buffer = m ? *m : HxGeMatrix3d::kIdentity;
  s.inForce = &buffer;
  ++s.requested;
  m_changed |= uint8_t(1u << stage);
}

void Balancer::popStageXform(Stage stage)
{
  StageState& s = m_stages[stage];
  if (!s.requested)
    hxSrRndSgFail(kSgCountBelowZero);
  --s.requested;
  m_changed |= uint8_t(1u << stage);
}

// Stages nest in the output, with stage 0 outermost, so a change to one stage means popping all
// stages inside it and pushing them again afterwards. If the group transform changes from G1 to G2
// while a stream transform T is on, the output is pop T, pop G1, push G2, push T.
void Balancer::applyChanges()
{
  if (!m_changed)
    return;
  int lowest = 0;
  while (!(m_changed & (1u << lowest)))
    ++lowest;
  for (int i = kNumStages - 1; i >= lowest; --i) {
    const StageState& s = m_stages[i];
    // The lowest changed stage pops only its surplus: 2 pushed and 1 requested give one pop. Equal
    // counts mean that the matrix was replaced, so one pop here meets one push below.
    uint16_t pops = 0;
    if (i > lowest)
      pops = s.pushed;
    else if (s.pushed)
      pops = s.pushed > s.requested ? s.pushed - s.requested : s.pushed == s.requested ? 1 : 0;
    for (uint16_t k = 0; k < pops; ++k)
      m_owner->injectXformPop();
  }
  for (int i = lowest; i < kNumStages; ++i) {
    StageState& s = m_stages[i];
    // With 1 pushed and 3 requested the lowest stage gets two pushes; with equal counts the
    // minimum of 1 puts back the level popped above.
    uint16_t pushes = 0;
    if (i > lowest)
      pushes = s.requested;
    else if (s.requested >= s.pushed && s.requested >= 1)
      pushes = std::max<uint16_t>(s.requested - s.pushed, 1);
    for (uint16_t k = 0; k < pushes; ++k)
      m_owner->injectXformPush(s.inForce);
    s.pushed = s.requested;
    if (s.pushed)
      m_pushedMask |= uint8_t(1u << i);
    else
      m_pushedMask &= uint8_t(~(1u << i));
  }
  m_changed = 0;
}

void Balancer::finalize()
{
  if (!m_pushedMask && !m_changed)
    return;
  // With every request at zero, applyChanges produces pops alone and empties all stages, including
  // query levels that were not decreased.
  for (int i = 0; i < kNumStages; ++i)
    if (m_stages[i].requested || m_stages[i].pushed) {
      m_stages[i].requested = 0;
      m_changed |= uint8_t(1u << i);
    }
  applyChanges();
}

HxSrRndSgTraverserImpl::HxSrRndSgTraverserImpl(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter, uint32_t mode,
                                               HxSrRndSgTraverser* parent, const float* defDrawOrder)
    : HxSrRndSgTraverserInjectionRout(query, filter, mode, parent)
{
  // A null pointer turns draw orders off altogether; it does not mean an order of 0.
  if (defDrawOrder)
    setDefaultDrawOrder(*defDrawOrder);
  else
    clearFlags(kInjectDrawOrder);
}

void HxSrRndSgTraverserImpl::setDefaultDrawOrder(float order)
{
  m_defDrawOrder = order;
  setFlags(kInjectDrawOrder);
}

HxSrRndSgQuery* HxSrRndSgTraverserImpl::increaseQueryLevel(const HxGeMatrix3d* m)
{
  // The base goes first because it throws without a query, which leaves the balancer's count
  // untouched.
  HxSrRndSgQuery* query = HxSrRndSgTraverser::increaseQueryLevel(m);
  m_xformBalancer.pushStageXform(kQueryLevel, m);
  return query;
}

HxSrRndSgQuery* HxSrRndSgTraverserImpl::decreaseQueryLevel()
{
  HxSrRndSgQuery* query = HxSrRndSgTraverser::decreaseQueryLevel();
  m_xformBalancer.popStageXform(kQueryLevel);
  return query;
}

int HxSrRndSgTraverserImpl::completeTraversing(HxSrRndSgSceneGraph*)
{
  m_xformBalancer.finalize();
  if (flags() & kExplodedOpen) {
    injectNonExploded();
    clearFlags(kExplodedOpen);
  }
  return 1;
}

// The draw order, the section mark and the transforms are injected before the render itself, so
// they are in force when entranceImpl runs.
int HxSrRndSgTraverserImpl::entrance(HxSrRndSgRender* render)
{
  if (flags() & kInjectDrawOrder) {
    if (render->isOrdered())
      injectDrawOrder(render->m_depthKey);
    else if (render->isUnion())
      injectMultiDrawOrder();
    else
      injectDrawOrder(m_defDrawOrder);
  }
  // A section stays open across consecutive renders that want it; marks are injected only where
  // that changes.
  const bool open = flags() & kExplodedOpen;
  const bool wantOpen =
      render->isUnion() && ((render->m_renderFlags & HxSrRndSgRender::kExplodedUnion) || render->m_modifiers != 0);
  if (wantOpen && !open) {
    injectExploded();
    setFlags(kExplodedOpen);
  } else if (!wantOpen && open) {
    injectNonExploded();
    clearFlags(kExplodedOpen);
  }
  // A transfer stream places the data it shows on stage 2. The group's transform stays
  // on stage 1 while consecutive renders share it; the stream's own transform goes on
  // stage 3 for this render only.
  const HxGeMatrix3d* native = nullptr;
  const HxGeMatrix3d* group = nullptr;
  const HxSrRndSgExpand* expand = render->expand();
  const HxGeMatrix3d* transfer = nullptr;
  if (expand && (expand->m_flags & HxSrRndSgExpand::kTransferStream))
    transfer = static_cast<const HxSrRndSgTransferStream*>(render->m_stream)->transform();
  m_xformBalancer.setStageXform(kStreamXform, transfer);
  const bool inUse = expand && hxSrRndSgTransformsInUse(render);
  bool nativeSet = false;
  if (inUse && expand->placedByLevels()) {
    nativeSet = placeByLevels(*expand);
  } else {
    if (inUse) {
      native = expand->nativeTransform();
      group = expand->groupTransform();
    }
    // A null group clears stage 1, so a render without one does not inherit the previous render's
    // transform.
    m_xformBalancer.setStageXform(kGroupXform, group);
    if (native)
      m_xformBalancer.setStageXform(kNativeXform, native);
    nativeSet = native != nullptr;
  }
  m_xformBalancer.applyChanges();
  // On a stop, stage 3 stays requested; finalize pops it when the traversal is completed.
  if (entranceImpl(render) != 1)
    return 0;
  // This only requests the pop, which comes with the next applyChanges. Two renders sharing group
  // G with own transforms N1 and N2 give push G, push N1, first render, pop N1, push N2, second
  // render.
  if (nativeSet)
    m_xformBalancer.setStageXform(kNativeXform, nullptr);
  return 1;
}

// The result tells entrance whether stage 3 has to be cleared after the render.
bool HxSrRndSgTraverserImpl::placeByLevels(const HxSrRndSgExpand& expand)
{
  // The levels' matrices are combined into the balancer's own buffers: no level holds the
  // product in place.
  constexpr uint32_t kTransform = HxSrRndSgStreamProps::kPropTransform;
  const HxSrRndSgMultiPropsAccessor levels(&expand);
  // The product is computed for each render, but equal bytes count as unchanged, so neighbours
  // with the same group placement keep it pushed.
  if (levels.hasGroupProperty(kTransform))
    m_xformBalancer.setStageXformByValue(kGroupXform,
                                         levels.matrixValue(kTransform, HxSrRndSgStreamProps::kSourceGroup));
  else
    m_xformBalancer.setStageXform(kGroupXform, nullptr);
  if (!levels.hasNativeProperty(kTransform))
    return false;
  m_xformBalancer.setStageXformByValue(kNativeXform,
                                       levels.matrixValue(kTransform, HxSrRndSgStreamProps::kSourceNative));
  return true;
}
