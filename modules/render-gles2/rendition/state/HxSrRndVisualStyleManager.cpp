// Visual styles by id, their stack, and inheritance between pushed styles.
#include "state/HxSrRndVisualStyleManager.h"

#include <algorithm>

#include "kit/HxError.h"

HxSrRndVisualStyleManager::~HxSrRndVisualStyleManager() { clear(); }

// The check must come first, since replaceVisualStyle deletes whatever the id holds.
bool HxSrRndVisualStyleManager::addVisualStyle(uint64_t id, const HxSrVisVisualStyle& style) {
  if (m_roots.count(id)) return false;
  replaceVisualStyle(id, style);
  return true;
}

void HxSrRndVisualStyleManager::replaceVisualStyle(uint64_t id, const HxSrVisVisualStyle& style) {
  // Drops the old node with everything derived from it before the new style is copied, so the
  // argument must not refer to the style stored under this id.
  deleteVisualStyle(id);
  auto root = std::make_unique<Node>();
  root->id = id;
  root->style = style;
  // The stored copy starts with no property marked as modified.
  for (uint32_t i = 0; i < root->style.numProperties(); ++i) root->style.at(i).setModified(false);
  m_roots[id] = std::move(root);
}

bool HxSrRndVisualStyleManager::modifyVisualStyle(uint64_t id, const HxSrVisVisualStyle& style) {
  auto it = m_roots.find(id);
  if (it == m_roots.end()) return false;
  Node& root = *it->second;
  // Only drops computed data; a later push or getVisualStyle rebuilds it. Until then
  // currentVisualStyle may return null although the stack is unchanged.
  onLvUpdate(root);
  root.style.copyModified(style);
  return true;
}

bool HxSrRndVisualStyleManager::deleteVisualStyle(uint64_t id) {
  auto it = m_roots.find(id);
  if (it == m_roots.end()) return false;
  Node* root = it->second.get();
  // The stack holds plain pointers, so it is reset before the node is destroyed.
  resetStackIfHolds(root);
  onLvErase(*root);
  m_roots.erase(it);
  return true;
}

void HxSrRndVisualStyleManager::clear() {
  m_stack.clear();
  while (!m_roots.empty()) deleteVisualStyle(m_roots.begin()->first);
}

// Erases the node's pushed nodes and, for a root, every context node of its style.
void HxSrRndVisualStyleManager::onLvErase(Node& node) {
  while (!node.pushed.empty()) {
    Node* child = node.pushed.begin()->second.get();
    resetStackIfHolds(child);
    onLvErase(*child);
    Node* childRoot = child->root;
    // Children are owned by the map below but also listed in their own root, so that entry must go
    // before the node does.
    childRoot->contexts.erase(std::remove(childRoot->contexts.begin(), childRoot->contexts.end(), child),
                              childRoot->contexts.end());
    node.pushed.erase(node.pushed.begin());
  }
  // A null root marks a root node. The vector is read afresh each round because erasing a context
  // can also remove deeper contexts of the same style, as when a style is pushed on itself.
  while (!node.root && !node.contexts.empty()) {
    Node* context = node.contexts.back();
    node.contexts.pop_back();
    resetStackIfHolds(context);
    onLvErase(*context);
    // The node below owns the context under the style's id, so this erase frees it.
    context->below->pushed.erase(node.id);
  }
}

// A style on the stack that goes away takes the stack with it: the player starts over.
void HxSrRndVisualStyleManager::resetStackIfHolds(const Node* node) {
  // The whole stack goes even when the node lies in the middle, since entries above it may belong
  // to it.
  if (std::find(m_stack.begin(), m_stack.end(), node) != m_stack.end()) m_stack.clear();
}

void HxSrRndVisualStyleManager::onLvUpdate(Node& node) {
  // Nodes pushed on this one may have inherited from it, so their data is dropped too, at every
  // depth.
  for (auto& [id, child] : node.pushed) onLvUpdate(*child);
  if (!node.root)
    for (Node* context : node.contexts) onLvUpdate(*context);
  onVdataErase(node);
}

// A context node sharing its root's data lets its share go; the data goes with its last owner.
void HxSrRndVisualStyleManager::onVdataErase(Node& node) { node.data.reset(); }

namespace {
// A style with no properties counts as complete.
bool everyPropertySet(const HxSrVisVisualStyle& style) {
  for (uint32_t i = 0; i < style.numProperties(); ++i)
    if (!style.at(i).isSet()) return false;
  return true;
}
}  // namespace

void HxSrRndVisualStyleManager::onLvInit(Node& root) {
  if (root.data) return;
  root.complete = everyPropertySet(root.style);
  onVdataInit(root);
}

void HxSrRndVisualStyleManager::onVdataInit(Node& node) {
  if (node.data) return;
  if (!node.root) {
    node.data = std::make_shared<Vdata>();
    node.data->style = node.style;
    computeVdata(*node.data);
    return;
  }
  // A style that leaves properties unset is computed only over the style below it; its
  // root alone may not even be computable.
  node.root->complete = everyPropertySet(node.root->style);
  // With nothing to inherit, the result is the same over any style, so the root's data is shared.
  if (node.root->complete) {
    onVdataInit(*node.root);
    node.complete = true;
    node.data = node.root->data;
    return;
  }
  // The data below must exist first. Its style is already resolved, so one inheritance step covers
  // the whole chain down.
  onVdataInit(*node.below);
  node.data = std::make_shared<Vdata>();
  HxSrVisVisualStyle resolved = node.root->style;
  resolved.resolveInheritance(node.below->data->style);
  node.data->style = std::move(resolved);
  computeVdata(*node.data);
}

bool HxSrRndVisualStyleManager::pushVisualStyle(uint64_t id) {
  auto it = m_roots.find(id);
  if (it == m_roots.end()) {
    // Rewriting the id makes the result false for the fallback, just as for an explicit push of
    // the default style.
    id = kDefaultStyle;
    it = m_roots.find(id);
  }
  if (it == m_roots.end()) {
    m_stack.push_back(m_stack.empty() ? nullptr : m_stack.back());
    return false;
  }
  Node* root = it->second.get();
  Node* top = m_stack.empty() ? nullptr : m_stack.back();
  // The top is null for an empty stack or after a push that found no style at all.
  if (!top) {
    onLvInit(*root);
    m_stack.push_back(root);
    return id != kDefaultStyle;
  }
  // Pushing the same id on the same node again finds the earlier node and its data.
  std::unique_ptr<Node>& slot = top->pushed[id];
  if (!slot) {
    slot = std::make_unique<Node>();
    slot->below = top;
    slot->root = root;
    root->contexts.push_back(slot.get());
  }
  onVdataInit(*slot);
  m_stack.push_back(slot.get());
  return id != kDefaultStyle;
}

void HxSrRndVisualStyleManager::popVisualStyle() {
  // Popping an empty stack does nothing, so pops left over after a stack reset are harmless.
  if (!m_stack.empty()) m_stack.pop_back();
}

const HxSrRndVisualStyleManager::Vdata* HxSrRndVisualStyleManager::currentVisualStyle() {
  Node* top = m_stack.empty() ? nullptr : m_stack.back();
  return top ? top->data.get() : nullptr;
}

const HxSrRndVisualStyleManager::Vdata* HxSrRndVisualStyleManager::getVisualStyle(uint64_t id) {
  auto it = m_roots.find(id);
  if (it == m_roots.end()) return nullptr;
  // Computes the style on its own, without regard to the stack.
  onLvInit(*it->second);
  return it->second->data.get();
}

std::vector<std::pair<uint64_t, const HxSrVisVisualStyle*>> HxSrRndVisualStyleManager::styles() const {
  std::vector<std::pair<uint64_t, const HxSrVisVisualStyle*>> all;
  // The pointers lead into the stored nodes and end when a style is deleted or replaced.
  for (const auto& [id, root] : m_roots) all.emplace_back(id, &root->style);
  return all;
}

size_t HxSrRndVisualStyleManager::numContexts(uint64_t id) const {
  auto it = m_roots.find(id);
  return it == m_roots.end() ? 0 : it->second->contexts.size();
}
