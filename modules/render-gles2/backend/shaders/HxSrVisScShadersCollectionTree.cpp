#include "HxSrVisScShadersCollectionTree.h"

#include <algorithm>

using ObjectNode = HxSrVisScShadersCollectionTree::ObjectNode;

std::unique_ptr<ObjectNode>
HxSrVisScShadersCollectionTree::TreeInterfaceInterference::createNewObjectNode(std::uint64_t options)
{
  return m_responder ? m_responder->createNewObjectNode(options) : std::make_unique<ObjectNode>();
}

void HxSrVisScShadersCollectionTree::TreeInterfaceInterference::onObjectCreate(ObjectNode& node, const void* userData)
{
  if (m_responder)
    m_responder->onObjectCreate(node, userData);
}

void HxSrVisScShadersCollectionTree::TreeInterfaceInterference::onObjectDestroy(ObjectNode& node)
{
  m_tree.clearOptimizationObject_interference(&node);
  if (m_responder)
    m_responder->onObjectDestroy(node);
}

unsigned HxSrVisScShadersCollectionTree::TreeInterfaceInterference::numOptimizationEntries() const
{
  return m_responder ? m_responder->numOptimizationEntries() : 0;
}

bool HxSrVisScShadersCollectionTree::TreeInterfaceInterference::isResorteable() const
{
  return m_responder && m_responder->isResorteable();
}

HxSrVisScShadersCollectionTree::HxSrVisScShadersCollectionTree(TreeInterface* responder)
    : m_interface(*this, responder),
      m_recentMax(m_interface.numOptimizationEntries()),
      m_resortable(m_interface.isResorteable())
{}

HxSrVisScShadersCollectionTree::~HxSrVisScShadersCollectionTree()
{
  clear();
}

ObjectNode* HxSrVisScShadersCollectionTree::findInRecent(std::uint64_t options)
{
  for (auto it = m_recent.begin(); it != m_recent.end(); ++it) {
    if (!(*it)->matches(options))
      continue;
    ObjectNode* hit = *it;
    if (m_resortable)
      std::rotate(m_recent.begin(), it, it + 1);
    return hit;
  }
  return nullptr;
}

void HxSrVisScShadersCollectionTree::remember(ObjectNode* object)
{
  if (m_recentMax == 0)
    return;
  // A full list recycles its last entry at the front.
  if (m_recent.size() >= m_recentMax)
    m_recent.pop_back();
  m_recent.insert(m_recent.begin(), object);
}

void HxSrVisScShadersCollectionTree::clearOptimizationObject_interference(const ObjectNode* object)
{
  m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), object), m_recent.end());
}

ObjectNode* HxSrVisScShadersCollectionTree::findObject(std::uint64_t options) const
{
  for (ObjectNode* object : m_recent)
    if (object->matches(options))
      return object;
  const TreeNode* node = m_root.get();
  while (node && !node->isLeaf())
    node = node->child[(options >> node->bit) & 1u].get();
  return node && node->object && node->object->matches(options) ? node->object.get() : nullptr;
}

ObjectNode* HxSrVisScShadersCollectionTree::createObject(std::uint64_t options, const void* userData)
{
  if (ObjectNode* hit = findInRecent(options))
    return hit;
  if (!m_root)
    m_root = std::make_unique<TreeNode>();
  TreeNode* node = m_root.get();
  while (!node->isLeaf())
    node = node->child[(options >> node->bit) & 1u].get();
  if (node->object) {
    ObjectNode* existing = node->object.get();
    if (existing->matches(options)) {
      remember(existing);
      return existing;
    }
    // Split on the lowest bit in which the request differs from the object's key.
    const std::uint64_t difference = (options & existing->mask) ^ existing->key;
    unsigned bit = 0;
    while (!((difference >> bit) & 1u))
      ++bit;
    node->bit = bit;
    const unsigned oldSide = (existing->key >> bit) & 1u;
    node->child[0] = std::make_unique<TreeNode>();
    node->child[1] = std::make_unique<TreeNode>();
    node->child[oldSide]->object = std::move(node->object);
    node = node->child[oldSide ^ 1u].get();
  }
  node->object = m_interface.createNewObjectNode(options);
  node->object->key = options;
  ObjectNode* created = node->object.get();
  try {
    m_interface.onObjectCreate(*created, userData);
  } catch (...) {
    // A build that fails leaves no half-made object behind.
    m_interface.onObjectDestroy(*created);
    node->object.reset();
    throw;
  }
  remember(created);
  return created;
}

bool HxSrVisScShadersCollectionTree::traverse(const std::function<bool(ObjectNode&)>& visitor) const
{
  return traverseNode(m_root.get(), visitor);
}

bool HxSrVisScShadersCollectionTree::traverseNode(const TreeNode* node, const std::function<bool(ObjectNode&)>& visitor)
{
  if (!node)
    return true;
  if (node->isLeaf())
    return !node->object || visitor(*node->object);
  return traverseNode(node->child[0].get(), visitor) && traverseNode(node->child[1].get(), visitor);
}

void HxSrVisScShadersCollectionTree::deleteIf(const std::function<bool(const ObjectNode&)>& predicate)
{
  deleteInNode(m_root.get(), predicate);
}

void HxSrVisScShadersCollectionTree::deleteByObj(const ObjectNode* object)
{
  deleteIf([object](const ObjectNode& node) { return &node == object; });
}

void HxSrVisScShadersCollectionTree::deleteByOpt(std::uint64_t optionMask)
{
  deleteIf([optionMask](const ObjectNode& node) { return (node.mask & optionMask) != 0; });
}

void HxSrVisScShadersCollectionTree::deleteByVal(std::uint64_t valueMask)
{
  deleteIf([valueMask](const ObjectNode& node) { return (node.valueUsage() & valueMask) != 0; });
}

void HxSrVisScShadersCollectionTree::deleteInNode(TreeNode* node,
                                                  const std::function<bool(const ObjectNode&)>& predicate)
{
  if (!node)
    return;
  if (!node->isLeaf()) {
    deleteInNode(node->child[0].get(), predicate);
    deleteInNode(node->child[1].get(), predicate);
    return;
  }
  if (!node->object || !predicate(*node->object))
    return;
  m_interface.onObjectDestroy(*node->object);
  node->object.reset();
}
