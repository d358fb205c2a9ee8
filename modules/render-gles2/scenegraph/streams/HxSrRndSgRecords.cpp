// Record resets and the lookups that walk a stream's chain of expansions.
#include "streams/HxSrRndSgRecords.h"

#include "graph/HxSrRndSgSceneGraph.h"
#include "streams/HxSrRndSgStream.h"

HxSrRndSgRender* HxSrRndSgExpand::renderIn(const HxSrRndSgSceneGraph* graph) const {
  for (HxSrRndSgRender* r = m_firstRender; r; r = r->m_expandNext)
    if (r->m_sceneGraph == graph) return r;
  return nullptr;
}

HxSrRndSgExpand* HxSrRndSgRender::expand() const {
  if (!m_stream) return nullptr;
  return hxSrRndSgFindExpand(m_stream, m_sceneGraph ? m_sceneGraph->manager() : nullptr);
}

HxSrRndSgExpand* hxSrRndSgFindExpand(const HxSrRndSgStream* stream, const HxSrRndSgSceneGraphGlobal* manager) {
  for (HxSrRndSgExpand* e = stream->firstExpand(); e; e = e->m_next)
    if (e->m_owner == manager) return e;
  return nullptr;
}

void hxSrRndSgReset(HxSrRndSgExpand& e) {
  e.m_flags = 0;
  e.m_owner = nullptr;
  e.m_next = nullptr;
  e.m_firstRender = e.m_lastRender = nullptr;
  e.m_pathData = nullptr;
  e.resetExtents();
}

void hxSrRndSgReset(HxSrRndSgRender& r) { r = HxSrRndSgRender(); }

void hxSrRndSgReset(HxSrRndSgUnion& u) { u = HxSrRndSgUnion(); }
