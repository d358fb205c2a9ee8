// Placing and freeing transition streams in pool blocks.
#include "transitions/HxSrRndSgTransitionStreamPool.h"

#include <cstring>

#include "core/HxSrRndSgError.h"
#include "core/HxSrRndSgIntrusiveList.h"

namespace {
// A usage word with all 64 slots taken, which the run scan skips in one step.
constexpr uint64_t kAllOnes = ~uint64_t(0);
}

// Slot i is bit i & 63 of usage[i >> 6], so slot 70 is bit 6 of usage[1]. The range has to end
// within the block's 256 slots. Only the bits change here: the callers adjust used and free and
// then have the largest run computed again.
void HxSrRndSgTransitionStream::Block::markSlots(uint32_t start, uint32_t count, bool on) {
  for (uint32_t i = start; i < start + count; ++i) {
    uint64_t bit = uint64_t(1) << (i & 63);
    if (on) usage[i >> 6] |= bit; else usage[i >> 6] &= ~bit;
  }
}

// Scans the four usage words from slot 0 up. With only slots 0 to 9 and slot 100 used, the free
// runs are 10 to 99 (90 slots) and 101 to 255 (155 slots), which gives runStart 101 and runLength
// 155.
void HxSrRndSgTransitionStream::Block::computeLargestRun() {
  uint32_t bestStart = 0, bestLength = 0, runFrom = 0, runLen = 0;
  auto closeRun = [&] {
    if (runLen > bestLength) {
      bestLength = runLen;
      bestStart = runFrom;
    }
    runLen = 0;
  };
  for (uint32_t w = 0; w < 4; ++w) {
    uint64_t word = usage[w];
    if (word == 0) {  // 64 free slots at once
      // A run that began in the word before keeps its start, so runs may cross word borders.
      if (runLen == 0) runFrom = w * 64;
      runLen += 64;
      continue;
    }
    if (word == kAllOnes) {
      closeRun();
      continue;
    }
    for (uint32_t b = 0; b < 64; ++b) {
      if ((word >> b) & 1u) {
        closeRun();
      } else {
        if (runLen == 0) runFrom = w * 64 + b;
        ++runLen;
      }
    }
  }
  // A run that reaches slot 255 has no used slot behind it and is closed here. A full block ends
  // with start and length 0.
  closeRun();
  runStart = uint16_t(bestLength ? bestStart : 0);
  runLength = uint16_t(bestLength);
}

HxSrRndSgTransitionStream* HxSrRndSgTransitionStreamPool::streamInit(const HxSrRndSgTransitionStreamWriter& writer) {
  const uint32_t n = writer.length();
  if (n == 0) return nullptr;
  HxSrRndSgTransitionStream* stream;
  // A stream longer than a block gets an array of its own. Its null block pointer is what later
  // tells the freeing methods to use delete[].
  if (n > Entry::kSlots) {
    auto* words = new uint64_t[n];
    stream = HxSrRndSgTransitionStream::init(words, nullptr, 0, uint16_t(n));
  } else {
    Entry* block = nullptr;
    // The first class of at least n words: with classes 5 and 40, a stream of 12 words goes to
    // class 40. Full blocks are in class 0, which is never found because n is at least 1 here.
    auto it = m_classes.lower_bound(uint16_t(n));
    if (it != m_classes.end()) block = it->second.first;
    const bool fresh = block == nullptr;
    if (fresh) {
      block = new Entry();
      block->pool = this;
    }
    // Read before the slots are marked, because reclassify overwrites runLength and still has to
    // find the block under its old class.
    const uint16_t oldClass = block->runLength;
    const uint16_t s = block->runStart;
    stream = HxSrRndSgTransitionStream::init(block->slots + s, block, s, uint16_t(n));
    block->markSlots(s, n, true);
    block->used = uint16_t(block->used + n);
    block->free = uint16_t(block->free - n);
    if (fresh) {
      // A new block is in no list yet, so it is only appended; reclassify would try to unlink it
      // from a class that does not hold it.
      block->computeLargestRun();
      appendToClass(block, block->runLength);
    } else {
      reclassify(block, oldClass);
    }
  }
  // The length counts two words more than the data, so a stream of n words takes n - 2 words from
  // the writer, and one of two or fewer takes none.
  if (n > 2) std::memcpy(const_cast<uint64_t*>(stream->data()), writer.dataWords(), std::size_t(n - 2) * 8);
  return stream;
}

void HxSrRndSgTransitionStreamPool::streamFree(HxSrRndSgTransitionStream* stream) {
  Entry* block = stream->block();
  if (!block) {
    delete[] reinterpret_cast<uint64_t*>(stream);
    return;
  }
  const uint16_t oldClass = block->runLength;
  const uint32_t n = stream->length();
  block->markSlots(stream->slot(), n, false);
  block->used = uint16_t(block->used - n);
  block->free = uint16_t(block->free + n);
  // The block is still listed under the class it had before the slots were cleared, so it is
  // unlinked from there without computing its run again.
  if (block->used == 0) {
    unlinkFromClass(block, oldClass);
    delete block;
    return;
  }
  reclassify(block, oldClass);
}

// Static because the block itself leads to its pool. An installed free function replaces
// streamFree entirely, so the stream's slots stay taken until that function frees them.
void HxSrRndSgTransitionStreamPool::externalFree(HxSrRndSgTransitionStream* stream) {
  Entry* block = stream->block();
  if (!block) {
    delete[] reinterpret_cast<uint64_t*>(stream);
    return;
  }
  HxSrRndSgTransitionStreamPool* pool = block->pool;
  if (!pool) hxSrRndSgFail(kSgMissingObject);
  if (pool->m_freeFunc) pool->m_freeFunc(pool, stream, pool->m_freeArg);
  else pool->streamFree(stream);
}

// Deletes the blocks with whatever streams they still hold, so pointers to those streams become
// invalid. Streams in arrays of their own are in no list and are not touched.
void HxSrRndSgTransitionStreamPool::clear() {
  for (auto& entry : m_classes) {
    for (Entry* block = entry.second.first; block;) {
      Entry* next = block->next;
      delete block;
      block = next;
    }
  }
  m_classes.clear();
}

std::size_t HxSrRndSgTransitionStreamPool::numBlocks() const {
  std::size_t count = 0;
  for (const auto& entry : m_classes)
    for (Entry* block = entry.second.first; block; block = block->next) ++count;
  return count;
}

// The class passed in must be the one the block is listed under, which may differ from its current
// runLength. An emptied class is erased, so a class found by streamInit has a first block.
void HxSrRndSgTransitionStreamPool::unlinkFromClass(Entry* block, uint16_t sizeClass) {
  auto it = m_classes.find(sizeClass);
  if (it == m_classes.end()) hxSrRndSgFail(kSgMissingObject);
  auto& list = it->second;
  hxSrRndSgListUnlink(list.first, list.second, block, &Entry::prev, &Entry::next);
  if (!list.first) m_classes.erase(it);
}

// Moves a block whose slots changed to the list of its new largest free run.
void HxSrRndSgTransitionStreamPool::reclassify(Entry* block, uint16_t oldClass) {
  block->computeLargestRun();
  // With an equal length the block keeps its place in the list, though its runStart may have
  // moved.
  if (block->runLength == oldClass) return;
  unlinkFromClass(block, oldClass);
  appendToClass(block, block->runLength);
}

void HxSrRndSgTransitionStreamPool::appendToClass(Entry* block, uint16_t sizeClass) {
  auto& list = m_classes[sizeClass];
  hxSrRndSgListAppend(list.first, list.second, block, &Entry::prev, &Entry::next);
}
