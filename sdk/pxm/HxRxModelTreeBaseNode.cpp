#include "pxm/HxRxModelTreeBaseNode.h"

#include <algorithm>
#include <set>

HxRxModelTreeBaseNode::~HxRxModelTreeBaseNode() = default;

std::vector<HxRxModelTreeBaseNodePtr> HxRxModelTreeBaseNode::parentNodes() const
{
  std::vector<HxRxModelTreeBaseNodePtr> parents;
  for (const auto& weak : m_parents)
    if (auto parent = weak.lock())
      parents.push_back(std::move(parent));
  return parents;
}

void HxRxModelTreeBaseNode::addChild(const HxRxModelTreeBaseNodePtr& child)
{
  if (!child || child.get() == this)
    return;
  if (std::find(m_children.begin(), m_children.end(), child) != m_children.end())
    return;
  m_children.push_back(child);
  child->m_parents.push_back(weak_from_this());
}

void HxRxModelTreeBaseNode::shrinkToFit()
{
  m_children.shrink_to_fit();
  m_parents.shrink_to_fit();
  m_properties.shrink_to_fit();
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
