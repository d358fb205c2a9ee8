// Block storage for the index lists of faces.
#include "document/HxObjIndexPool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ObjKit {
namespace {
const std::size_t kBlockBytes = 1 << 16;
// A group's first block is small and each next one twice as large, up to the full size: a
// file of many one-face groups takes memory at the scale of its faces, not 64 KB a group.
const std::size_t kFirstBlockBytes = 256;
// Longer lists get an allocation of their own.
const std::size_t kLargestPooled = kBlockBytes / 8;
} // namespace

std::size_t HxObjIndexPool::bytesFor(std::size_t count)
{
  static_assert(alignof(HxArrayBuffer) <= alignof(unsigned), "buffers follow each other at item alignment");
  return sizeof(HxArrayBuffer) + count * sizeof(unsigned);
}

HxArray<unsigned> HxObjIndexPool::make(const unsigned* pItems, std::size_t count)
{
  if (count == 0)
    return HxArray<unsigned>();
  const std::size_t bytes = bytesFor(count);
  if (bytes > kLargestPooled) {
    HxArray<unsigned> own(static_cast<unsigned>(count));
    for (std::size_t i = 0; i < count; ++i)
      own.push_back(pItems[i]);
    return own;
  }
  if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < bytes) {
    std::size_t size = m_blocks.empty() ? kFirstBlockBytes : std::min(kBlockBytes, 2 * m_blocks.back().size);
    while (size < bytes)
      size *= 2;
    m_blocks.push_back(Block{std::unique_ptr<char[]>(new char[size]), 0, size});
  }
  Block& block = m_blocks.back();
  char* pStart = block.bytes.get() + block.used;
  block.used += bytes;
  // The count starts at 1: the pool's own reference.
  HxArrayBuffer* pBuffer = ::new (pStart) HxArrayBuffer{
      {1}, HxArrayBuffer::g_empty_array_buffer.m_nGrowBy, static_cast<unsigned>(count), static_cast<unsigned>(count)};
  std::memcpy(pStart + sizeof(HxArrayBuffer), pItems, count * sizeof(unsigned));
  return HxArray<unsigned>::overOwnedBuffer(pBuffer);
}

bool HxObjIndexPool::isShared(const char* pBlock, std::size_t used) const
{
  for (std::size_t at = 0; at < used;) {
    const HxArrayBuffer* pBuffer = reinterpret_cast<const HxArrayBuffer*>(pBlock + at);
    if (pBuffer->m_nRefCounter.load() > 1)
      return true;
    at += bytesFor(pBuffer->m_nAllocated);
  }
  return false;
}

HxObjIndexPool::~HxObjIndexPool()
{
  // A list copied out of the group and kept past it still points here: its block stays.
  for (Block& block : m_blocks)
    if (isShared(block.bytes.get(), block.used))
      block.bytes.release();
}

} // namespace ObjKit
