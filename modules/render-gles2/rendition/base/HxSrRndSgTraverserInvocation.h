#pragma once
// Draws a scene graph as the solve meets its streams: each stream, transform, draw order and
// exploded section goes straight to a presentation sink, and a sink that answers false (the
// client gave the drawing up) stops the traversal.

#include <cstdint>

#include "persistence/HxSrVisRenderDataInvoke.h"
#include "srvis/HxSrVisDirectRenderPartialUpdateInvocation.h"
#include "traversal/HxSrRndSgTraverser.h"

class HxSrRndSgSceneGraph;

class HxSrRndSgTraverserInvocation : public HxSrRndSgTraverserImpl {
 public:
  HxSrRndSgTraverserInvocation(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter, HxSrRndSgSceneGraph* graph,
                               uint32_t queryFlags, HxSrRndSgTraverser* parent = nullptr,
                               const float* defDrawOrder = nullptr);

  // Solves the scene graph into the sink the invocation puts in front of the target; false
  // when the traversal stopped.
  bool collectRenderData(const HxSrVisDirectRenderPartialUpdateInvocation& invocation, HxSrVisRenderDataInvoke& target);

  HxSrRndSgTraverser* copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                           HxSrRndSgTraverser* parent) const override;
  void injectDrawOrder(double order) override;
  void injectMultiDrawOrder() override;
  void injectXformPush(const HxGeMatrix3d* m) override;
  void injectXformPop() override;
  void injectExploded() override;
  void injectNonExploded() override;
  int entranceImpl(HxSrRndSgRender* render) override;

 private:
  HxSrVisRenderDataInvoke* m_target = nullptr;
  HxSrRndSgSceneGraph* m_graph;
  uint32_t m_queryFlags;
};
