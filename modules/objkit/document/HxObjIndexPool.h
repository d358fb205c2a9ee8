#pragma once

#include "kit/HxArray.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace ObjKit
{

// The index lists of a group's faces, laid out one after another in large blocks rather
// than in one allocation each: a large file holds millions of three-item lists. Each list
// is an ordinary HxArray over its part of a block; the pool holds a reference to every
// one, so a list that is changed first moves to a buffer of its own.
class HxObjIndexPool
{
public:
  HxObjIndexPool() = default;
  HxObjIndexPool(const HxObjIndexPool&) = delete;
  HxObjIndexPool& operator=(const HxObjIndexPool&) = delete;
  // Frees the blocks; a block with a list that someone still shares is kept instead.
  ~HxObjIndexPool();

  // A list holding exactly the items; an empty one for no items.
  HxArray<unsigned> make(const unsigned* pItems, std::size_t count);

private:
  static std::size_t bytesFor(std::size_t count);
  bool isShared(const char* pBlock, std::size_t used) const;

  struct Block
  {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
    std::size_t size = 0;
  };
  std::vector<Block> m_blocks;
};

} // namespace ObjKit
