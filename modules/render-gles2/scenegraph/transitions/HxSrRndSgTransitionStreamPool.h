#pragma once
// Stores transition streams in shared blocks of 256 words. Blocks are listed by size
// class, the length of their largest run of free words, so that a stream goes to the
// first block of the smallest class it fits in. A block is freed with its last stream.

#include <cstdint>
#include <map>

#include "transitions/HxSrRndSgTransitionStream.h"

class HxSrRndSgTransitionStreamPool;

struct HxSrRndSgTransitionStream::Block {
  static constexpr uint32_t kSlots = 256;

  uint64_t slots[kSlots];
  Block* prev = nullptr;
  Block* next = nullptr;
  HxSrRndSgTransitionStreamPool* pool = nullptr;
  uint64_t usage[4] = {};  // bit i set when slot i is used
  uint16_t used = 0;
  uint16_t free = kSlots;
  uint16_t runStart = 0;
  uint16_t runLength = kSlots;

  // The longest run of free slots, the lowest start among equals.
  void computeLargestRun();
  void markSlots(uint32_t start, uint32_t count, bool used);
};

class HxSrRndSgTransitionStreamPool {
 public:
  using Entry = HxSrRndSgTransitionStream::Block;
  // Replaces the pool's own freeing (a locking wrapper installs it).
  using FreeFunc = void (*)(HxSrRndSgTransitionStreamPool* pool, HxSrRndSgTransitionStream* stream, void* arg);

  HxSrRndSgTransitionStreamPool() = default;
  ~HxSrRndSgTransitionStreamPool() { clear(); }
  HxSrRndSgTransitionStreamPool(const HxSrRndSgTransitionStreamPool&) = delete;
  HxSrRndSgTransitionStreamPool& operator=(const HxSrRndSgTransitionStreamPool&) = delete;

  // A stream holding the writer's data words, reference count 0; null for an empty writer.
  HxSrRndSgTransitionStream* streamInit(const HxSrRndSgTransitionStreamWriter& writer);
  void streamFree(HxSrRndSgTransitionStream* stream);
  // Frees a stream wherever it lives: on its own, or through its block's pool.
  static void externalFree(HxSrRndSgTransitionStream* stream);
  void clear();

  void setFreeFunc(FreeFunc func, void* arg) {
    m_freeFunc = func;
    m_freeArg = arg;
  }
  std::size_t numBlocks() const;
  // The block class of each size, for inspection.
  const std::map<uint16_t, std::pair<Entry*, Entry*>>& classes() const { return m_classes; }

 private:
  void unlinkFromClass(Entry* block, uint16_t sizeClass);
  void appendToClass(Entry* block, uint16_t sizeClass);
  void reclassify(Entry* block, uint16_t oldClass);

  std::map<uint16_t, std::pair<Entry*, Entry*>> m_classes;  // size class -> first, last block
  FreeFunc m_freeFunc = nullptr;
  void* m_freeArg = nullptr;
};
