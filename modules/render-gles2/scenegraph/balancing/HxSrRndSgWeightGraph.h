#pragma once
// The graph tree balancing solves: render snapshots of a node weighted by how little
// rendering state changes between them. Each solution is a disjoint chain of renders
// taken out of the graph, cheapest transitions first, until the graph is empty.

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "balancing/HxSrRndSgGraph.h"
#include "balancing/HxSrRndSgWeightFunction.h"

class HxSrRndSgWeightsMap;
struct HxSrRndSgRenderSnapshot;

class HxSrRndSgWeightGraph
{
public:
  // Weight flag: the two streams join once their colours move onto the vertices.
  static constexpr uint16_t kJoinableByColour = 4;

  // The weights map computes missing connections (may be null when every render has its
  // connections); the function scores transitions.
  HxSrRndSgWeightGraph(HxSrRndSgWeightsMap* weightsMap, const HxSrRndSgWeightFunction& function);

  void addRender(HxSrRndSgRenderSnapshot* render);
  // The cost of drawing b right after a; cached per (a's output, b's input).
  HxSrRndSgWeight getWeight(const HxSrRndSgRenderSnapshot* a, const HxSrRndSgRenderSnapshot* b);
  // The next chain of renders, removed from the graph; empty once the graph is.
  HxSrRndSgGraphNodePath getGraphSolutionResult();
  HxSrRndSgRenderSnapshot* renderOf(const HxSrRndSgGraphNode* node) const;
  std::size_t numNodes() const { return m_graph.nodes().size(); }

private:
  // A transition found while a render is added, connected once no merge took the render.
  struct ConnectionDescr
  {
    HxSrRndSgRenderSnapshot* from;
    HxSrRndSgRenderSnapshot* to;
    uint16_t value;
    uint16_t flags;
  };

  HxSrRndSgGraphNode* nodeOf(HxSrRndSgRenderSnapshot* render);

  HxSrRndSgWeightsMap* m_weightsMap;
  const HxSrRndSgWeightFunction& m_function;
  HxSrRndSgTransitionStreamDiffCalc m_diffCalc;
  std::map<std::pair<const void*, const void*>, HxSrRndSgWeight> m_cache;
  std::unordered_map<const HxSrRndSgGraphNode*, HxSrRndSgRenderSnapshot*> m_renders;
  std::unordered_map<const HxSrRndSgRenderSnapshot*, std::unique_ptr<HxSrRndSgGraphNode>> m_nodes;
  HxSrRndSgGraph m_graph;
};
