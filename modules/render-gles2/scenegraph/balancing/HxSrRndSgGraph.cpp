// Shortest paths over render nodes, preferring the path that visits the most renders.
#include "balancing/HxSrRndSgGraph.h"

#include <algorithm>

#include "kit/HxError.h"

namespace {
// Removes at most one entry, so of several parallel connections the others stay listed. An absent
// item is ignored.
template <class T>
void eraseFirst(std::vector<T*>& v, const T* item) {
  auto it = std::find(v.begin(), v.end(), item);
  if (it != v.end()) v.erase(it);
}
}  // namespace

// ---- path

void HxSrRndSgGraphNodePath::addNode(const HxSrRndSgGraphNode* node, const HxSrRndSgGraphWeight& weight) {
  // The weight is that of the connection by which the path leaves this node. One invalid weight
  // makes the whole path invalid, and later nodes cannot repair it. The count includes merged
  // nodes, so a node with three merged into it adds 4.
  m_nodes.push_back(node);
  if (!m_weight.isValid() || !weight.isValid())
    m_weight = HxSrRndSgGraphWeight::invalid();
  else
    m_weight.value += weight.value;
  m_count += 1 + uint32_t(node->mergedNodes().size());
  m_weights.push_back({node, weight});
}

HxSrRndSgGraphNodePath::Iterator::Iterator(const HxSrRndSgGraphNodePath* path) : m_path(path) {
  if (path && !path->empty()) m_current = path->m_nodes[0];
}

void HxSrRndSgGraphNodePath::Iterator::nextPathNode() {
  m_onPathNode = true;
  m_merged = 0;
  ++m_index;
  m_current = m_index < m_path->m_nodes.size() ? m_path->m_nodes[m_index] : nullptr;
}

// A path node comes first, then the nodes merged into it, then the next path node. With a and b
// merged into P, and Q following, the order is P, a, b, Q, end. While on merged nodes m_current
// still points at P, and node() looks up the real one.
void HxSrRndSgGraphNodePath::Iterator::step() {
  if (!m_current) return;
  const HxSrRndSgGraphNode* pathNode = m_path->m_nodes[m_index];
  if (m_onPathNode) {
    m_merged = 0;
    if (!pathNode->mergedNodes().empty()) {
      m_onPathNode = false;
      return;
    }
  } else if (++m_merged < pathNode->mergedNodes().size()) {
    return;
  }
  nextPathNode();
}

// May move the iterator. If the merged list has become shorter than the current position, it goes
// on to the next path node, where node() would otherwise throw.
bool HxSrRndSgGraphNodePath::Iterator::checkDone() {
  if (!m_current) return true;
  if (onMerged() && m_merged < m_path->m_nodes[m_index]->mergedNodes().size()) return false;
  if (onMerged()) nextPathNode();
  return !m_current;
}

const HxSrRndSgGraphNode* HxSrRndSgGraphNodePath::Iterator::node() const {
  if (!m_current || m_onPathNode) return m_current;
  const auto& merged = m_path->m_nodes[m_index]->mergedNodes();
  if (m_merged >= merged.size()) throw HxError_InvalidIndex();
  return merged[m_merged];
}

// Steps inside a merged group cost nothing and carry just the equal-ratio flag. Leaving the group
// uses the weight stored for its merge root. The last path node has no successor, so the weight is
// invalid there even though the solver stored a closing zero for it.
HxSrRndSgGraphWeight HxSrRndSgGraphNodePath::Iterator::weightToNext() const {
  if (!m_path || !m_current) return HxSrRndSgGraphWeight::invalid();
  const HxSrRndSgGraphNode* pathNode = m_path->m_nodes[m_index];
  const size_t merged = pathNode->mergedNodes().size();
  const bool nextIsMerged = m_onPathNode ? merged > 0 : m_merged + 1 < merged;
  if (nextIsMerged) return {0.0, uint16_t((pathNode->m_flags & HxSrRndSgGraphNode::kEqualRatio) ? 4 : 0)};
  if (m_index + 1 >= m_path->m_nodes.size()) return HxSrRndSgGraphWeight::invalid();
  const HxSrRndSgGraphNode* root = pathNode->mergeRoot();
  for (const ToNodeWeight& w : m_path->m_weights)
    if (w.node == root) return w.weight;
  return HxSrRndSgGraphWeight::invalid();
}

// ---- node

const HxSrRndSgGraphNode* HxSrRndSgGraphNode::mergeRoot() const {
  // Chains can be longer than one link: a node that already has merged nodes may itself be merged
  // into another.
  const HxSrRndSgGraphNode* n = this;
  while (n->m_mergeParent) n = n->m_mergeParent;
  return n;
}

HxSrRndSgGraphNode* HxSrRndSgGraphNode::mergeRoot() {
  return const_cast<HxSrRndSgGraphNode*>(static_cast<const HxSrRndSgGraphNode*>(this)->mergeRoot());
}

// The connection is noted at both ends, and removal has to keep the two lists in step. Duplicates
// are not filtered, so parallel connections are possible.
void HxSrRndSgGraphNode::addConnection(HxSrRndSgGraphNode* to, const HxSrRndSgGraphWeight& weight) {
  m_out.push_back({to, this, weight});
  to->m_incoming.push_back(this);
}

void HxSrRndSgGraphNode::removeConnectionWith(HxSrRndSgGraphNode* node) {
  auto it = std::find_if(m_out.begin(), m_out.end(), [node](const auto& c) { return c.target == node; });
  if (it == m_out.end()) return;
  m_out.erase(it);
  node->lostConnectionWith(this);
}

void HxSrRndSgGraphNode::lostConnectionWith(HxSrRndSgGraphNode* node) {
  if (!(m_flags & kRemoving)) eraseFirst(m_incoming, node);
}

void HxSrRndSgGraphNode::removeConnections() {
  for (const HxSrRndSgGraphNodeConnection& c : m_out) c.target->lostConnectionWith(this);
  m_out.clear();
  // While the flag is up, lostConnectionWith leaves m_incoming alone. Without it, the sources
  // called in the loop would erase entries from the very list being walked.
  m_flags |= kRemoving;
  for (HxSrRndSgGraphNode* source : m_incoming) source->removeConnectionWith(this);
  m_incoming.clear();
  m_flags &= uint8_t(~kRemoving);
}

void HxSrRndSgGraphNode::removeChildNode(HxSrRndSgGraphNode* node) { eraseFirst(m_merged, node); }

void HxSrRndSgGraphNode::resetSearch() {
  m_weight = HxSrRndSgGraphWeight::invalid();
  m_flags &= uint8_t(~kSettled);
  m_path.clear();
}

void HxSrRndSgGraphNode::resetNode() {
  // Must come before m_graph is cleared, since the graph owns the processing list the node may be
  // in. Just this node's own lists are emptied; removeNode is the call that also tells its
  // neighbours.
  if (m_graph) m_graph->unlink(this);
  resetSearch();
  m_graph = nullptr;
  m_mergeParent = nullptr;
  m_flags &= uint8_t(~(kSettled | kRemoving));
  m_out.clear();
  m_incoming.clear();
  m_merged.clear();
}

// Targets are compared by their merge root, so the argument has to be a root; a node merged into
// another is not found.
HxSrRndSgGraphWeight HxSrRndSgGraphNode::weightTo(const HxSrRndSgGraphNode* node) const {
  for (const HxSrRndSgGraphNodeConnection& c : m_out)
    if (c.target->mergeRoot() == node) return c.weight;
  return HxSrRndSgGraphWeight::invalid();
}

void HxSrRndSgGraphNode::processConnectedNodes() {
  for (const HxSrRndSgGraphNodeConnection& c : m_out) {
    HxSrRndSgGraphNode* target = c.target->mergeRoot();
    // A settled node's weight is final. An invalid weight on either side means there is no way
    // through.
    if ((target->m_flags & kSettled) || !m_weight.isValid() || !c.weight.isValid()) continue;
    const HxSrRndSgGraphWeight x = m_weight + c.weight;
    // Only a strictly smaller weight replaces a known one. From a node at 2 over a connection of
    // 3, a target at 6 drops to 5, while one already at 5 keeps its earlier path.
    if (target->m_weight.isValid() && !(target->m_weight.value > x.value)) continue;
    target->setCalculatedWeight(x);
    // The target's path ends with this node and does not contain the target itself, so whoever
    // uses it as a result must append the target first.
    target->m_path = m_path;
    target->m_path.addNode(this, c.weight);
    if (m_graph) m_graph->updateNodeInList(target);
  }
}

// ---- graph

void HxSrRndSgGraph::insertBefore(HxSrRndSgGraphNode* node, HxSrRndSgGraphNode* before) {
  // Unlinking a node that is its own anchor would lose the position it should go to.
  if (node == before) return;
  unlink(node);
  m_processing.insertBefore(node, before);
}

void HxSrRndSgGraph::unlink(HxSrRndSgGraphNode* node) {
  if (m_processing.contains(node))
    m_processing.remove(node);
}

void HxSrRndSgGraph::addNode(HxSrRndSgGraphNode* node) {
  node->resetSearch();
  node->m_graph = this;
  if (std::find(m_nodes.begin(), m_nodes.end(), node) == m_nodes.end()) m_nodes.push_back(node);
  pushBack(node);
}

bool HxSrRndSgGraph::connectNodes(HxSrRndSgGraphNode* from, HxSrRndSgGraphNode* to,
                                  const HxSrRndSgGraphWeight& weight) {
  // Connections belong to merge roots, so a node already merged into another is refused.
  if (from->m_mergeParent || to->m_mergeParent) return false;
  from->addConnection(to, weight);
  return true;
}

bool HxSrRndSgGraph::mergeNodes(HxSrRndSgGraphNode* node, HxSrRndSgGraphNode* child, bool dropFromNodes) {
  // A child must be merged before it is connected, because its connections would not be moved to
  // the root.
  if (!child->m_out.empty() || !child->m_incoming.empty()) return false;
  if (dropFromNodes && !m_nodes.empty()) {
    // Only the two ends of the list are looked at. A child further inside stays in m_nodes, and
    // the start search and findBestPath skip it by its merge parent.
    if (m_nodes.back() == child)
      m_nodes.pop_back();
    else if (m_nodes.front() == child)
      m_nodes.erase(m_nodes.begin());
  }
  unlink(child);
  HxSrRndSgGraphNode* root = node->mergeRoot();
  if (child->mergeRoot() == root) return true;
  child->m_mergeParent = root;
  root->m_merged.push_back(child);
  return true;
}

void HxSrRndSgGraph::removeNode(HxSrRndSgGraphNode* node) {
  eraseFirst(m_nodes, node);
  unlink(node);
  node->removeConnections();
  if (node->m_mergeParent) {
    node->m_mergeParent->removeChildNode(node);
    node->m_mergeParent = nullptr;
  }
}

void HxSrRndSgGraph::updateNodeInList(HxSrRndSgGraphNode* node) {
  unlink(node);
  if (node->m_flags & HxSrRndSgGraphNode::kSettled) return;
  if (!node->m_weight.isValid()) {
    pushBack(node);
    return;
  }
  // The list runs by rising weight with unreached nodes at the end, so its head is the next node
  // to settle. Equal weights keep their order of arrival: a 3 put into 1, 3, 5 goes after the 3
  // already there.
  auto* at = firstListed();
  while (at && at->m_weight.isValid() && !(at->m_weight.value > node->m_weight.value))
    at = static_cast<HxSrRndSgGraphNode*>(at->nextItem());
  insertBefore(node, at);
}

void HxSrRndSgGraph::solveGraph() {
  if (m_processing.empty())
    return;
  // The first unsettled, unmerged node marked as preferred becomes the start; failing that, the
  // head of the processing list does.
  for (HxSrRndSgGraphNode* n : m_nodes)
    if (!(n->m_flags & HxSrRndSgGraphNode::kSettled) && (n->m_flags & HxSrRndSgGraphNode::kPreferredStart) &&
        !n->m_mergeParent)
      return solveGraph(n);
  solveGraph(firstListed());
}

void HxSrRndSgGraph::solveGraph(HxSrRndSgGraphNode* start) {
  if (m_processing.empty() || !start)
    return;
  start->setCalculatedWeight({0.0, 0});
  updateNodeInList(start);
  // Nodes are settled once, in order of rising weight. An unreached node gets its turn as well,
  // with a path of itself alone, and passes nothing on because its weight is invalid.
  for (HxSrRndSgGraphNode* current = start; current; current = firstListed()) {
    current->m_flags |= HxSrRndSgGraphNode::kSettled;
    HxSrRndSgGraphNodePath candidate = current->m_path;
    candidate.addNode(current, {0.0, 0});
    // The path with the most renders wins, not the cheapest. On an equal count the earlier one
    // stays, which is the one settled at the lower weight as long as weights are not negative.
    if (candidate.m_weight.isValid() &&
        (!m_bestPath.m_weight.isValid() || m_bestPath.empty() || m_bestPath.m_count < candidate.m_count))
      m_bestPath = candidate;
    // Has to happen before the next firstListed(), or the same node would come up again and the
    // loop would not end.
    unlink(current);
    current->processConnectedNodes();
  }
}

HxSrRndSgGraphNodePath HxSrRndSgGraph::findBestPath() const {
  if (!m_bestPath.empty() && m_bestPath.m_weight.isValid()) return m_bestPath;
  HxSrRndSgGraphNodePath best;
  // Without a usable stored result the answer is rebuilt from the settled nodes, again preferring
  // the higher count and, on a tie, the node listed first.
  for (const HxSrRndSgGraphNode* n : m_nodes) {
    if (!(n->m_flags & HxSrRndSgGraphNode::kSettled) || n->m_mergeParent) continue;
    HxSrRndSgGraphNodePath candidate = n->m_path;
    candidate.addNode(n, {0.0, 0});
    if (candidate.m_weight.isValid() && candidate.m_count > best.m_count) best = candidate;
  }
  return best;
}

// Forgets search results but not connections or merges, so the same graph can be solved again.
// Nodes are requeued in the order of m_nodes; with dropNodes they are detached instead, and not
// deleted.
void HxSrRndSgGraph::reset(bool dropNodes) {
  m_processing.clear();
  m_bestPath.clear();
  for (HxSrRndSgGraphNode* n : m_nodes) {
    n->resetSearch();
    if (dropNodes)
      n->m_graph = nullptr;
    else
      pushBack(n);
  }
  if (dropNodes) m_nodes.clear();
}
