#include "base/HxSrRndSgTraverserInvocation.h"

#include "graph/HxSrRndSgSceneGraph.h"
#include "streams/HxSrRndSgRecords.h"

HxSrRndSgTraverserInvocation::HxSrRndSgTraverserInvocation(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                                                           HxSrRndSgSceneGraph* graph, uint32_t queryFlags,
                                                           HxSrRndSgTraverser* parent, const float* defDrawOrder)
    : HxSrRndSgTraverserImpl(query, filter, kModeUnions, parent, defDrawOrder),
      m_graph(graph),
      m_queryFlags(queryFlags) {}

bool HxSrRndSgTraverserInvocation::collectRenderData(const HxSrVisDirectRenderPartialUpdateInvocation& invocation,
                                                     HxSrVisRenderDataInvoke& target)
{
  m_target = invocation.wrapInvoke(&target);
  struct Forget {
    HxSrVisRenderDataInvoke*& target;
    ~Forget() { target = nullptr; }
  } forget{m_target};
  return m_graph && m_graph->solveSceneGraph(this, m_queryFlags) != 0;
}

HxSrRndSgTraverser* HxSrRndSgTraverserInvocation::copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                                                       HxSrRndSgTraverser* parent) const {
  const float order = defaultDrawOrder();
  auto* t = new HxSrRndSgTraverserInvocation(query, filter, m_graph, m_queryFlags, parent,
                                             (flags() & kInjectDrawOrder) ? &order : nullptr);
  t->m_target = m_target;
  t->addRef();
  return t;
}

void HxSrRndSgTraverserInvocation::injectDrawOrder(double order) {
  if (m_target) m_target->incomeDrawOrder(&order);
}

void HxSrRndSgTraverserInvocation::injectMultiDrawOrder() {
  if (m_target) m_target->incomeDrawOrder(nullptr);
}

void HxSrRndSgTraverserInvocation::injectXformPush(const HxGeMatrix3d* m) {
  if (!m_target) return;
  const HxGeMatrix3d& matrix = m ? *m : HxGeMatrix3d::kIdentity;
  double elements[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) elements[r * 4 + c] = matrix(r, c);
  m_target->incomeMatrix(elements);
}

void HxSrRndSgTraverserInvocation::injectXformPop() {
  if (m_target) m_target->incomeMatrix(nullptr);
}

void HxSrRndSgTraverserInvocation::injectExploded() {
  if (m_target) m_target->incomeExploded(true);
}

void HxSrRndSgTraverserInvocation::injectNonExploded() {
  if (m_target) m_target->incomeExploded(false);
}

int HxSrRndSgTraverserInvocation::entranceImpl(HxSrRndSgRender* render) {
  if (!m_target) return 0;
  return m_target->incomeMetafile(reinterpret_cast<uint64_t>(render->m_stream)) ? 1 : 0;
}
