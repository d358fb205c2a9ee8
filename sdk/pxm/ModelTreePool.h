#pragma once

#include "pxm/PropertyList.h"

#include "kit/HxString.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// A node's shared blocks with where each falls among its own properties, kept once for all
// the nodes that list the same blocks at the same places.
using PropertyRuns = std::shared_ptr<const std::vector<PropertyRun>>;
// A caption whose every character fits in a byte, a byte a character and NUL-ended.
using NarrowCaption = std::shared_ptr<const char[]>;

// What the nodes of a tree being built may share: a large file's tree repeats a few hundred
// captions and a few thousand lists of property blocks over tens of thousands of nodes. The
// pool is the builder's; what it hands out stays valid after it is gone, and after the module
// that built the tree is unloaded, as its code is here.
class ModelTreePool
{
public:
  // The caption kept once; null when a character of it does not fit in a byte (or it is empty).
  NarrowCaption narrowCaption(const HxString& caption);
  // The runs kept once; null for none.
  PropertyRuns runs(std::vector<PropertyRun> runs);

private:
  struct RunsHash
  {
    std::size_t operator()(const std::vector<PropertyRun>& runs) const;
  };
  struct RunsEqual
  {
    bool operator()(const std::vector<PropertyRun>& a, const std::vector<PropertyRun>& b) const;
  };

  std::unordered_map<std::string, NarrowCaption> m_captions;
  // Keyed by the lists themselves: each key's blocks are those of the list it maps to.
  std::unordered_map<std::vector<PropertyRun>, PropertyRuns, RunsHash, RunsEqual> m_runs;
};

// The caption a byte a character when it can be, for a node that keeps its own; null otherwise.
NarrowCaption makeNarrowCaption(const HxString& caption);
