#pragma once
// A transition stream: a traits state packed into 64-bit words, immutable once made, so
// that equal states can be shared and found by hashing. Two header words come first (the
// owning pool block, then slot, length and reference count), the data words follow.

#include <array>
#include <cstddef>
#include <cstdint>

#include "kit/HxVector.h"

class HxSrRndSgTransitionStreamPool;

namespace HxSrRndSgTransitionStreamDefs {
// Index n holds the mask of the n low bits, for n = 0 to 64.
extern const std::array<uint64_t, 65> g_bitsMask;
constexpr uint32_t kHeaderWords = 2;
}  // namespace HxSrRndSgTransitionStreamDefs

class HxSrRndSgTransitionStream {
 public:
  struct Block;

  // Lays a header over words that will hold a stream of length words in all.
  static HxSrRndSgTransitionStream* init(uint64_t* words, Block* block, uint16_t slot, uint16_t length);

  Block* block() const { return reinterpret_cast<Block*>(m_header[0]); }
  // The slot and the length share their word with the reference count, which workers
  // change atomically, so they are read atomically too.
  uint16_t slot() const { return uint16_t(sharedWord()); }
  // Length in words, the two header words included.
  uint16_t length() const { return uint16_t(sharedWord() >> 16); }
  uint32_t numDataWords() const { return length() > 2 ? length() - 2u : 0u; }
  const uint64_t* data() const { return reinterpret_cast<const uint64_t*>(this) + 2; }

  uint64_t sharedWord() const { return __atomic_load_n(&m_header[1], __ATOMIC_RELAXED); }
  uint32_t refCount() const;
  // Atomic; the new count.
  uint32_t addRef();
  uint32_t release();

  // FNV-1a over the bytes of the data words.
  uint64_t hash() const;
  // A shorter stream is smaller; equal lengths compare their data bytes.
  int compare(const HxSrRndSgTransitionStream& other) const;
  // Gives the stream back to its pool block (or deletes one made on its own).
  void releaseMe();

 private:
  HxSrRndSgTransitionStream() = default;
  uint64_t m_header[2];
};

// Appends values bit by bit, least significant bit first. The buffer's first two words
// are kept for a header so that it can be viewed as a stream in place.
class HxSrRndSgTransitionStreamWriter {
 public:
  HxSrRndSgTransitionStreamWriter() : m_words(3) {}

  // Appends the bitCount (1 to 64) low bits of value.
  void wrUInt64(uint64_t value, uint32_t bitCount);
  void clear();
  bool isEmpty() const { return m_words.isEmpty(); }
  // Words written, the two header words included (0 for an empty writer).
  uint32_t length() const { return m_words.length(); }
  const uint64_t* dataWords() const { return m_words.asArrayPtr() + 2; }
  uint64_t* dataWords() { return m_words.asArrayPtr() + 2; }
  // Fills the header words and answers the buffer as a stream (reference count 0); the
  // view lasts until the next write. Null for an empty writer.
  const HxSrRndSgTransitionStream* asStream();
  // Grows the data words to count, zero-filled.
  void ensureDataWords(uint32_t count);

 private:
  HxVector<uint64_t> m_words;
  uint32_t m_wordIndex = 0;
  uint32_t m_bitPos = 0;
};

class HxSrRndSgTransitionStreamReader {
 public:
  explicit HxSrRndSgTransitionStreamReader(const uint64_t* data) : m_data(data) {}
  explicit HxSrRndSgTransitionStreamReader(const HxSrRndSgTransitionStream& stream) : m_data(stream.data()) {}

  uint64_t rdUInt64(uint32_t bitCount);
  uint32_t rdUInt32(uint32_t bitCount) { return uint32_t(rdUInt64(bitCount)); }
  uint16_t rdUInt16(uint32_t bitCount) { return uint16_t(rdUInt64(bitCount)); }
  uint8_t rdUInt8(uint32_t bitCount) { return uint8_t(rdUInt64(bitCount)); }

 private:
  const uint64_t* m_data;
  uint32_t m_wordIndex = 0;
  uint32_t m_bitPos = 0;
};

// Hash-set functors: by content hash, and by the exclusive or of the data words (for
// multistreams, whose words are element pointers).
struct HxSrRndSgTransitionStreamHash {
  std::size_t operator()(const HxSrRndSgTransitionStream* s) const { return std::size_t(s->hash()); }
  bool operator()(const HxSrRndSgTransitionStream* a, const HxSrRndSgTransitionStream* b) const {
    return a->compare(*b) == 0;
  }
};
struct HxSrRndSgTransitionStreamXorHash {
  std::size_t operator()(const HxSrRndSgTransitionStream* s) const;
  bool operator()(const HxSrRndSgTransitionStream* a, const HxSrRndSgTransitionStream* b) const;
};
