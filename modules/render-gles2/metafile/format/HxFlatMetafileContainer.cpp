/*
 * Keeps a record stream in one heap block whose allocated length is also the stream's length, so
 * growing and trimming both go through realloc. Writers enlarge the block with inflateBuffer(),
 * fill it with writeTo() and cut it to length with optimizeMemory(); readers copy out with
 * readFrom(). clone() runs a writer over a new container to copy the stream without its gaps.
 */
#include "format/HxFlatMetafileContainer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "format/HxMetafileContainerIO.h"
#include "format/SrVisError.h"

HxFlatMetafileContainer::~HxFlatMetafileContainer() { std::free(m_data); }

// The position is not checked here, so the caller keeps it within size(). The pointer goes stale
// once the buffer is resized or freed.
uint8_t* HxFlatMetafileContainer::memoryPtr(uint32_t position) {
  return m_data ? m_data + position : nullptr;
}

const uint8_t* HxFlatMetafileContainer::memoryPtr(uint32_t position) const {
  return m_data ? m_data + position : nullptr;
}

void HxFlatMetafileContainer::resizeBuffer(uint32_t size) {
  if (size == m_size) return;
  if (size == 0) {
    freeBuffer();
    return;
  }
  // The result goes to a local first: when realloc fails the old block still exists, and m_data
  // and m_size go on describing it.
  auto* data = static_cast<uint8_t*>(std::realloc(m_data, size));
  if (!data) hxSrVisFail(kSrVisOutOfMemory);
  m_data = data;
  m_size = size;
}

void HxFlatMetafileContainer::freeBuffer() {
  std::free(m_data);
  m_data = nullptr;
  m_size = 0;
}

void HxFlatMetafileContainer::inflateBuffer(uint32_t length, bool) {
  // Summed in 64 bits, as a 32-bit sum could wrap to a small size and shrink the buffer.
  if (uint64_t(m_size) + length > 0xFFFFFFFFu) hxSrVisFail(kSrVisOutOfMemory);
  resizeBuffer(m_size + length);
}

void HxFlatMetafileContainer::writeTo(uint32_t position, const void* source, uint32_t length) {
  if (length == 0) return;
  if (uint64_t(position) + length > m_size) hxSrVisFailIndex();
  std::memcpy(m_data + position, source, length);
}

void HxFlatMetafileContainer::readFrom(uint32_t position, void* target, uint32_t length) const {
  if (length == 0) return;
  if (uint64_t(position) + length > m_size) hxSrVisFailIndex();
  std::memcpy(target, m_data + position, length);
}

void HxFlatMetafileContainer::optimizeMemory(uint32_t size) { resizeBuffer(size); }

HxBaseMetafileContainerReader* HxFlatMetafileContainer::createReader() const {
  return new HxFlatMetafileContainerReader();
}

HxBaseMetafileContainerWriter* HxFlatMetafileContainer::createWriter() const {
  return new HxFlatMetafileContainerWriter();
}

HxBaseMetafileContainer* HxFlatMetafileContainer::createMe() const {
  return new HxFlatMetafileContainer();
}

void HxFlatMetafileContainer::copyStreamInto(HxFlatMetafileContainer& result,
                                             const Gap* gaps) const {
  const Gap noGap{0, 0, nullptr};
  if (!gaps) gaps = &noGap;
  // Gaps are clipped to the stream, so a bad gap list can never read outside it.
  uint64_t cut = 0;
  uint32_t previousEnd = 0;
  // Overlapping gaps count once: in 100 bytes, [10,20) and [15,30) clip to [10,20) and [20,30), so
  // 20 bytes are cut and 80 remain.
  for (const Gap* g = gaps; g; g = g->next) {
    const uint32_t start = std::max(std::min(g->start, m_size), previousEnd);
    const uint32_t end = std::max(std::min(g->end, m_size), start);
    cut += end - start;
    previousEnd = end;
  }
  const uint32_t total = m_size - uint32_t(cut);
  // With the exact total as first reserve, the first write allocates the whole result at once.
  HxFlatMetafileContainerWriter writer(total, 1);
  writer.setContainer(&result);
  uint32_t from = 0;
  auto copyUpTo = [&](uint32_t to) {
    if (to > from) writer.write(m_data + from, to - from, true);
  };
  previousEnd = 0;
  for (const Gap* g = gaps; g; g = g->next) {
    const uint32_t start = std::max(std::min(g->start, m_size), previousEnd);
    const uint32_t end = std::max(std::min(g->end, m_size), start);
    copyUpTo(start);
    from = std::max(from, end);
    previousEnd = end;
  }
  copyUpTo(m_size);
  writer.completeWriting();
}

HxBaseMetafileContainer* HxFlatMetafileContainer::clone(const Gap* gaps) const {
  // Held by a unique_ptr so that the copy is freed if copying throws; the caller owns what
  // release() hands out.
  std::unique_ptr<HxBaseMetafileContainer> result(createMe());
  copyStreamInto(static_cast<HxFlatMetafileContainer&>(*result), gaps);
  return result.release();
}
