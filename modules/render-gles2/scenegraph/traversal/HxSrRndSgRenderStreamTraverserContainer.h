#pragma once
// The render-stream traverser of a camera solve together with the words it writes.

#include <cstdint>
#include <vector>

#include "traversal/HxSrRndSgTraverser.h"

// Owns the word array its traverser writes into, so the render stream a scene graph hands
// the player lives exactly as long as the traverser that writes it. Copies made for nested
// traversals write into the same array.
class HxSrRndSgRenderStreamTraverserContainer : public HxSrRndSgRenderStreamTraverser
{
public:
  HxSrRndSgRenderStreamTraverserContainer()
      : HxSrRndSgRenderStreamTraverser(nullptr, nullptr, 2, nullptr, nullptr, &m_words)
  {}

  // Starts a new stream, keeping the array's capacity.
  void clearStream() { m_words.clear(); }
  const std::vector<uint64_t>& words() const { return m_words; }

private:
  std::vector<uint64_t> m_words;
};
