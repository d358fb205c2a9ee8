/*
 * Keeps a model tree in which a node may hang under several parents. Children are held by shared
 * pointers and parents by weak ones, so ownership runs downwards only. Captions and property runs
 * can be shared through a pool, and the tree walks its nodes from the root to restore their
 * viewports.
 */
#include "pxm/HxRxModelTreeBaseNode.h"

#include <algorithm>
#include <string>
#include <set>

// The kind is kept in eight bits, so it has to lie between 0 and 255; 256 would become 0.
HxRxModelTreeBaseNode::HxRxModelTreeBaseNode(const HxString& caption, int kind, ModelTreePool* pool)
    : m_caption(pool ? pool->caption(caption) : NodeCaption(caption)), m_kind(std::uint8_t(kind))
{}

HxRxModelTreeBaseNode::~HxRxModelTreeBaseNode() = default;

std::vector<HxRxModelTreeBaseNodePtr> HxRxModelTreeBaseNode::parentNodes() const
{
  std::vector<HxRxModelTreeBaseNodePtr> parents;
  if (auto parent = m_parent.lock())
    parents.push_back(std::move(parent));
  if (m_moreParents)
    for (const auto& weak : *m_moreParents)
      if (auto parent = weak.lock())
        parents.push_back(std::move(parent));
  return parents;
}

// Needs this node to be owned by a shared pointer already, or the child would record an empty
// parent.
void HxRxModelTreeBaseNode::addChild(const HxRxModelTreeBaseNodePtr& child)
{
  if (!child || child.get() == this)
    return;
  if (std::find(m_children.begin(), m_children.end(), child) != m_children.end())
    return;
  m_children.push_back(child);
  // A first parent gone before any other came is replaced in place: the order of those
  // that remain is kept.
  if (child->m_parent.expired() && !child->m_moreParents)
    child->m_parent = weak_from_this();
  else {
    if (!child->m_moreParents)
      child->m_moreParents = std::make_unique<std::vector<std::weak_ptr<HxRxModelTreeBaseNode>>>();
    child->m_moreParents->push_back(weak_from_this());
  }
}

void HxRxModelTreeBaseNode::addProperties(const PropertyBlock& block)
{
  if (!block || block->empty())
    return;
  // The list of runs may be shared with other nodes, so it is copied and replaced, never changed
  // in place. The current property count records where the block belongs among the node's own
  // properties.
  std::vector<PropertyRun> runs = m_sharedRuns ? *m_sharedRuns : std::vector<PropertyRun>();
  runs.push_back({m_properties.size(), block});
  m_sharedRuns = std::make_shared<const std::vector<PropertyRun>>(std::move(runs));
}

void HxRxModelTreeBaseNode::shrinkToFit(ModelTreePool* pool)
{
  m_children.shrink_to_fit();
  if (m_moreParents)
    m_moreParents->shrink_to_fit();
  m_properties.shrink_to_fit();
  if (pool && m_sharedRuns)
    m_sharedRuns = pool->runs(*m_sharedRuns);
}

HxRxModelTreePtr HxRxModelTree::create(HxRxModelTreeBaseNodePtr root)
{
  return std::make_shared<HxRxModelTree>(std::move(root));
}

void HxRxModelTree::restoreViewports()
{
  // A node with several parents is met more than once; it restores once.
  std::set<const HxRxModelTreeBaseNode*> visited;
  std::vector<HxRxModelTreeBaseNodePtr> pending;
  if (m_root)
    pending.push_back(m_root);
  while (!pending.empty()) {
    const HxRxModelTreeBaseNodePtr node = pending.back();
    pending.pop_back();
    if (!visited.insert(node.get()).second)
      continue;
    node->restoreViewports();
    for (const HxRxModelTreeBaseNodePtr& child : node->childNodes())
      pending.push_back(child);
  }
}
