// Weighing render snapshots against each other and cutting the graph into chains.
#include "balancing/HxSrRndSgWeightGraph.h"

#include <cmath>

#include "balancing/HxSrRndSgWeightsMap.h"
#include "tasks/HxSrRndSgTaskSnapshot.h"

namespace {
bool has(const HxSrRndSgWeight& w, uint16_t flag)
{
  return (w.flags & flag) != 0;
}
constexpr double kMaxWeight = 65535.0;
} // namespace

HxSrRndSgWeightGraph::HxSrRndSgWeightGraph(HxSrRndSgWeightsMap* weightsMap, const HxSrRndSgWeightFunction& function)
    : m_weightsMap(weightsMap), m_function(function)
{}

HxSrRndSgGraphNode* HxSrRndSgWeightGraph::nodeOf(HxSrRndSgRenderSnapshot* render)
{
  // The lookup makes an empty slot for a render seen for the first time, and the reference fills
  // it. m_nodes owns the node for the life of this object, so nodes already taken out of the graph
  // can still be passed to renderOf.
  std::unique_ptr<HxSrRndSgGraphNode>& node = m_nodes[render];
  if (!node) {
    node = std::make_unique<HxSrRndSgGraphNode>();
    m_renders[node.get()] = render;
  }
  return node.get();
}

HxSrRndSgRenderSnapshot* HxSrRndSgWeightGraph::renderOf(const HxSrRndSgGraphNode* node) const
{
  auto it = m_renders.find(node);
  return it == m_renders.end() ? nullptr : it->second;
}

namespace {
// Renders join only when the union can carry their properties: the same own properties,
// and the same group, which the union stream then refers to.
bool propsJoinable(const HxSrRndSgRenderSnapshot* a, const HxSrRndSgRenderSnapshot* b)
{
  if (a->propsGroup != b->propsGroup || a->levelIds != b->levelIds)
    return false;
  // Either render's manager can do the comparison. With none at hand, the two join only if neither
  // has a property set.
  const HxSrRndSgStreamPropsManager* props = a->propsManager ? a->propsManager : b->propsManager;
  return props ? props->compareProperties(a->props, b->props, 0xFFFF)
               : a->props.m_nativeMask == 0 && b->props.m_nativeMask == 0;
}
} // namespace

HxSrRndSgWeight HxSrRndSgWeightGraph::getWeight(const HxSrRndSgRenderSnapshot* a, const HxSrRndSgRenderSnapshot* b)
{
  // Properties are tested ahead of the cache and the refusal is not stored: the key holds
  // connections only, and another pair of renders with the same connections may have matching
  // properties.
  if (a != b && !propsJoinable(a, b))
    return HxSrRndSgWeight::none();
  const auto key = std::make_pair<const void*, const void*>(a->connections.output(), b->connections.input());
  auto it = m_cache.find(key);
  if (it != m_cache.end())
    return it->second;
  const HxSrRndSgWeight w = m_function.weight(a->connections.output(), b->connections.input(), m_diffCalc);
  m_cache.emplace(key, w);
  return w;
}

void HxSrRndSgWeightGraph::addRender(HxSrRndSgRenderSnapshot* r)
{
  if (!r->connections.input() && m_weightsMap && r->stream)
    m_weightsMap->updateStreamConnections(r->stream, r->connections);

  m_graph.reset(false);
  HxSrRndSgGraphNode* rNode = nodeOf(r);
  m_graph.addNode(rNode);
  rNode->m_flags &= uint8_t(~HxSrRndSgGraphNode::kPreferredStart);
  // Weighed against itself, a render compares its own output with its own input. If they are
  // identical it leaves the state as it found it, which makes it a preferred start of a chain.
  if (has(getWeight(r, r), HxSrRndSgWeight::kIdentical))
    rNode->m_flags |= HxSrRndSgGraphNode::kPreferredStart;

  std::vector<ConnectionDescr> pending;
  const std::vector<HxSrRndSgGraphNode*> existing = m_graph.nodes();
  for (HxSrRndSgGraphNode* qNode : existing) {
    HxSrRndSgRenderSnapshot* q = renderOf(qNode);
    if (!q || q == r)
      continue;
    const bool awaiting = (r->renderFlags | q->renderFlags) & kSgRenderAwaitingBalancing;
    if (!awaiting && r->node == q->node)
      continue; // both settled before: weighed already
    const HxSrRndSgWeight w1 = getWeight(q, r);
    const HxSrRndSgWeight w2 = getWeight(r, q);
    // Only a match in both directions lets two renders share a node. The return drops the
    // transitions gathered so far, which is why they wait in pending instead of being connected at
    // once.
    if (has(w1, HxSrRndSgWeight::kIdentical) && has(w2, HxSrRndSgWeight::kIdentical)) {
      m_graph.mergeNodes(qNode, rNode, true);
      return;
    }
    const uint16_t refusing = HxSrRndSgWeight::kNoWeight | HxSrRndSgWeight::kIdentical;
    if (w1.value == w2.value && has(w1, kJoinableByColour) && has(w2, kJoinableByColour) && !(w1.flags & refusing) &&
        !(w2.flags & refusing)) {
      const double ratio = w1.value / kMaxWeight;
      // The first join by colour fixes the node's ratio and later ones must meet it. One step of
      // the weight is 1/65535, about 0.000015, so the tolerance accepts only the same value: 32767
      // and 32768 do not join.
      if (!(qNode->m_flags & HxSrRndSgGraphNode::kEqualRatio) || std::fabs(q->joinRatio - ratio) <= 1e-6) {
        qNode->m_flags |= HxSrRndSgGraphNode::kEqualRatio;
        q->joinRatio = ratio;
        m_graph.mergeNodes(qNode, rNode, true);
        return;
      }
    }
    if (!has(w1, HxSrRndSgWeight::kNoWeight))
      pending.push_back({q, r, w1.value, w1.flags});
    if (!has(w2, HxSrRndSgWeight::kNoWeight))
      pending.push_back({r, q, w2.value, w2.flags});
  }
  for (const ConnectionDescr& c : pending)
    m_graph.connectNodes(nodeOf(c.from), nodeOf(c.to), HxSrRndSgGraphWeight::ofTransition(c.value, c.flags));
}

HxSrRndSgGraphNodePath HxSrRndSgWeightGraph::getGraphSolutionResult()
{
  m_graph.solveGraph();
  HxSrRndSgGraphNodePath path = m_graph.findBestPath();
  m_graph.reset(false);
  // Without a usable chain the first node goes out alone at zero cost, so every call on a graph
  // that still has nodes returns at least one render and a caller looping until the path is empty
  // comes to an end.
  if (!path.m_weight.isValid() || path.empty()) {
    path.clear();
    if (m_graph.nodes().empty())
      return path;
    HxSrRndSgGraphNode* first = m_graph.nodes().front();
    path.addNode(first, {0.0, 0});
    m_graph.removeNode(first);
    return path;
  }
  for (const HxSrRndSgGraphNode* n : path.m_nodes)
    m_graph.removeNode(const_cast<HxSrRndSgGraphNode*>(n));
  return path;
}
