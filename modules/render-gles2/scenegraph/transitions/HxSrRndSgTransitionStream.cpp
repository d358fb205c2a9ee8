// Transition streams: header, bit writer and reader, hashing and comparison.
#include "transitions/HxSrRndSgTransitionStream.h"

#include <algorithm>
#include <cstring>

#include "kit/HxError.h"
#include "transitions/HxSrRndSgTransitionStreamPool.h"

namespace {
// Packs values bit by bit into 64-bit words, reads them back, and gives finished streams their
// hash, order and reference count. The writer leaves two words free at the front of its buffer, so
// asStream can put a header there and have the content hashed or compared without a copy. Hashing
// and comparison leave out the pool block and the slot, so equal content matches wherever it is
// stored. Slot, length and count share one header word, which is why counting is an atomic add on
// its upper half.
constexpr std::array<uint64_t, 65> makeBitsMask() {
  std::array<uint64_t, 65> masks{};
  for (uint32_t n = 0; n < 64; ++n) masks[n] = (uint64_t(1) << n) - 1;
  // Shifting a 64-bit value by 64 is undefined, so the full mask is set outside the loop.
  masks[64] = ~uint64_t(0);
  return masks;
}
}  // namespace

const std::array<uint64_t, 65> HxSrRndSgTransitionStreamDefs::g_bitsMask = makeBitsMask();

namespace {
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;
constexpr uint64_t kOneRef = uint64_t(1) << 32;

uint64_t lowBits(uint32_t n) { return HxSrRndSgTransitionStreamDefs::g_bitsMask[n]; }
}  // namespace

HxSrRndSgTransitionStream* HxSrRndSgTransitionStream::init(uint64_t* words, Block* block, uint16_t slot,
                                                           uint16_t length) {
  words[0] = reinterpret_cast<uint64_t>(block);
  // The upper 32 bits stay 0, so a stream starts with no references. Slot 3 and length 5 give
  // 0x50003.
  words[1] = uint64_t(slot) | (uint64_t(length) << 16);
  return reinterpret_cast<HxSrRndSgTransitionStream*>(words);
}

uint32_t HxSrRndSgTransitionStream::refCount() const {
  return uint32_t(__atomic_load_n(&m_header[1], __ATOMIC_ACQUIRE) >> 32);
}

uint32_t HxSrRndSgTransitionStream::addRef() {
  return uint32_t(__atomic_add_fetch(&m_header[1], kOneRef, __ATOMIC_ACQ_REL) >> 32);
}

// Only counts down; nothing is freed here, even when the answer is 0.
uint32_t HxSrRndSgTransitionStream::release() {
  return uint32_t(__atomic_sub_fetch(&m_header[1], kOneRef, __ATOMIC_ACQ_REL) >> 32);
}

uint64_t HxSrRndSgTransitionStream::hash() const {
  uint64_t h = kFnvOffset;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data());
  for (std::size_t i = 0, n = std::size_t(numDataWords()) * 8; i < n; ++i) {
    h ^= bytes[i];
    h *= kFnvPrime;
  }
  return h;
}

int HxSrRndSgTransitionStream::compare(const HxSrRndSgTransitionStream& other) const {
  if (length() != other.length()) return length() < other.length() ? -1 : 1;
  // Bytes are compared in memory order, so on a little-endian machine the order is consistent but
  // not numeric.
  int c = std::memcmp(data(), other.data(), std::size_t(numDataWords()) * 8);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void HxSrRndSgTransitionStream::releaseMe() { HxSrRndSgTransitionStreamPool::externalFree(this); }

void HxSrRndSgTransitionStreamWriter::wrUInt64(uint64_t value, uint32_t bitCount) {
  if (m_words.isEmpty()) {
    m_words.resize(3, 0);
    m_wordIndex = 0;
    m_bitPos = 0;
  }
  if (m_bitPos + bitCount > 64) {
    // At bit 60 of the first data word, 10 more bits overflow by 6, so needed is 2 + 0 + 1 + 1 = 4
    // words.
    uint32_t overflow = m_bitPos + bitCount - 64;
    uint32_t needed = 2 + m_wordIndex + 1 + (overflow + 63) / 64;
    if (m_words.length() < needed) m_words.resize(needed, 0);
  }
  value &= lowBits(bitCount);
  while (bitCount > 0) {
    if (m_bitPos == 64) {
      ++m_wordIndex;
      m_bitPos = 0;
    }
    uint32_t take = std::min(64 - m_bitPos, bitCount);
    // Bits are merged with OR, so each new word has to start at zero.
    m_words.at(2 + m_wordIndex) |= (value & lowBits(take)) << m_bitPos;
    // A take of 64 consumes the whole value, and shifting by 64 would be undefined.
    value = take < 64 ? value >> take : 0;
    m_bitPos += take;
    bitCount -= take;
  }
}

void HxSrRndSgTransitionStreamWriter::clear() {
  m_words.resize(0);
  m_wordIndex = 0;
  m_bitPos = 0;
}

const HxSrRndSgTransitionStream* HxSrRndSgTransitionStreamWriter::asStream() {
  if (m_words.isEmpty()) return nullptr;
  return HxSrRndSgTransitionStream::init(m_words.asArrayPtr(), nullptr, 0, uint16_t(m_words.length()));
}

// The write position does not move, so later writes carry on from where the last one stopped.
void HxSrRndSgTransitionStreamWriter::ensureDataWords(uint32_t count) {
  if (m_words.length() < 2 + count) m_words.resize(2 + count, 0);
}

// Moves to the next word only when another bit is wanted, so reading up to the end of the last
// word does not touch the one after. There is no length check: the caller must ask for the widths
// that were written, in the same order.
uint64_t HxSrRndSgTransitionStreamReader::rdUInt64(uint32_t bitCount) {
  uint64_t result = 0;
  uint32_t done = 0;
  while (done < bitCount) {
    if (m_bitPos == 64) {
      ++m_wordIndex;
      m_bitPos = 0;
    }
    uint32_t take = std::min(64 - m_bitPos, bitCount - done);
    uint64_t part = (m_data[m_wordIndex] >> m_bitPos) & lowBits(take);
    result |= part << done;
    done += take;
    m_bitPos += take;
  }
  return result;
}

std::size_t HxSrRndSgTransitionStreamXorHash::operator()(const HxSrRndSgTransitionStream* s) const {
  // Word order does not affect this hash and equal pairs cancel out, so {a, b} and {b, a} share a
  // bucket; the equality functor still tells them apart.
  uint64_t h = 0;
  for (uint32_t i = 0; i < s->numDataWords(); ++i) h ^= s->data()[i];
  return std::size_t(h);
}

bool HxSrRndSgTransitionStreamXorHash::operator()(const HxSrRndSgTransitionStream* a,
                                                  const HxSrRndSgTransitionStream* b) const {
  return a->length() == b->length() &&
         std::memcmp(a->data(), b->data(), std::size_t(a->numDataWords()) * 8) == 0;
}
