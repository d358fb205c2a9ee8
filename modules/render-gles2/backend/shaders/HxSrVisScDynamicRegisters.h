#pragma once
// Sparse register storage for the shader builder: a tree of fan-out N whose leaves hold N
// zero-initialised entries. A node is made the first time an index below it is written, and
// an index beyond the root's reach wraps the root as the first child of a wider one, so a
// register costs nothing until it is written and a build that writes none allocates nothing.

#include <array>
#include <cstdint>
#include <memory>

template <class T, unsigned N>
class HxSrVisScDynamicRegisters
{
  static_assert(N >= 2, "a tree needs a fan-out of at least two");

public:
  // The entry, or null while nothing at or near it was written.
  const T* find(std::uint32_t index) const
  {
    if (!m_root || index >= m_reach)
      return nullptr;
    const Node* node = m_root.get();
    for (std::uint64_t span = m_reach; span > N;) {
      span /= N;
      node = node->children[index / span].get();
      if (!node)
        return nullptr;
      index = std::uint32_t(index % span);
    }
    return &node->entries[index];
  }

  // The entry, made with its leaf when it does not exist yet.
  T& at(std::uint32_t index)
  {
    if (!m_root) {
      m_root = std::make_unique<Node>();
      m_reach = N;
    }
    while (index >= m_reach) {
      auto wider = std::make_unique<Node>();
      wider->children[0] = std::move(m_root);
      m_root = std::move(wider);
      m_reach *= N;
    }
    Node* node = m_root.get();
    for (std::uint64_t span = m_reach; span > N;) {
      span /= N;
      std::unique_ptr<Node>& child = node->children[index / span];
      if (!child)
        child = std::make_unique<Node>();
      node = child.get();
      index = std::uint32_t(index % span);
    }
    return node->entries[index];
  }

  // Indices the tree reaches without growing (0 while it is empty).
  std::uint64_t reach() const { return m_reach; }

private:
  // An inner node uses its children, a leaf its entries.
  struct Node
  {
    std::array<std::unique_ptr<Node>, N> children;
    std::array<T, N> entries{};
  };
  std::unique_ptr<Node> m_root;
  std::uint64_t m_reach = 0;
};

// The same with the first K entries held inline, for the registers nearly every build uses.
template <class T, unsigned N, unsigned K>
class HxSrVisScDynamicRegistersPredefined
{
public:
  const T* find(std::uint32_t index) const { return index < K ? &m_inline[index] : m_rest.find(index - K); }
  T& at(std::uint32_t index) { return index < K ? m_inline[index] : m_rest.at(index - K); }
  std::uint64_t dynamicReach() const { return m_rest.reach(); }

private:
  std::array<T, K> m_inline{};
  HxSrVisScDynamicRegisters<T, N> m_rest;
};
