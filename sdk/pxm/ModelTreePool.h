#pragma once

#include "pxm/PropertyList.h"

#include "kit/HxString.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <string>
#include <unordered_map>
#include <vector>

// A node's shared blocks with where each falls among its own properties, kept once for all
// the nodes that list the same blocks at the same places.
using PropertyRuns = std::shared_ptr<const std::vector<PropertyRun>>;
// A node's caption in one buffer that nodes showing the same caption may share: a byte a
// character when every character fits in one (most files' names), else the characters as
// given after their count. Empty takes no buffer. The buffer counts its holders itself: a
// caption is one word in each of the tens of thousands of nodes of a large file's tree.
class NodeCaption
{
public:
  NodeCaption() = default;
  explicit NodeCaption(const HxString& caption) : NodeCaption(encoded(caption)) {}
  NodeCaption(const NodeCaption& other) noexcept : m_buffer(other.m_buffer) { hold(); }
  NodeCaption(NodeCaption&& other) noexcept : m_buffer(other.m_buffer) { other.m_buffer = nullptr; }
  NodeCaption& operator=(NodeCaption other) noexcept
  {
    std::swap(m_buffer, other.m_buffer);
    return *this;
  }
  ~NodeCaption() { release(); }

  HxString text() const;

private:
  friend class ModelTreePool;
  struct Buffer;
  // The tag ('n' narrow, 'w' wide), then the characters; alike for alike captions.
  static std::string encoded(const HxString& caption);
  explicit NodeCaption(const std::string& encoded);
  void hold() const;
  void release();
  const char* bytes() const;

  Buffer* m_buffer = nullptr;
};

// What the nodes of a tree being built may share: a large file's tree repeats a few hundred
// captions and a few thousand lists of property blocks over tens of thousands of nodes. The
// pool is the builder's; what it hands out stays valid after it is gone, and after the module
// that built the tree is unloaded, as its code is here.
class ModelTreePool
{
public:
  // The caption kept once.
  NodeCaption caption(const HxString& caption);
  // The runs kept once; null for none.
  PropertyRuns runs(std::vector<PropertyRun> runs);
  // A property kept once with its names, section, weight, unit and children (its value is
  // the caller's to keep): most nodes of a tree hold one that differs only in its value.
  std::shared_ptr<const PropertyInfo> shape(PropertyInfo property);

private:
  struct RunsHash
  {
    std::size_t operator()(const std::vector<PropertyRun>& runs) const;
  };
  struct RunsEqual
  {
    bool operator()(const std::vector<PropertyRun>& a, const std::vector<PropertyRun>& b) const;
  };

  std::unordered_map<std::string, NodeCaption> m_captions; // by their encoded form
  // Keyed by the names, section, unit and weight; only properties without children are kept.
  std::unordered_map<std::wstring, std::shared_ptr<const PropertyInfo>> m_shapes;
  // Keyed by the lists themselves: each key's blocks are those of the list it maps to.
  std::unordered_map<std::vector<PropertyRun>, PropertyRuns, RunsHash, RunsEqual> m_runs;
};
