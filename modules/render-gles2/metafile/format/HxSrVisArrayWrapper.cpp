/*
 * Stores a typed array of scalars whose bytes may sit in a heap block of its own, in a mapping
 * lent by a caller, or in a GL buffer alone after the block was released. Type, count, element
 * size and spare capacity share one packed word, which stays valid while the bytes are away. The
 * set functions replace the content, the concat functions grow it through ReallocLogic, and save()
 * and load() carry it over a filer. Released bytes come back through a reader that is set per
 * thread, so a thread without one cannot restore them.
 */
#include "format/HxSrVisArrayWrapper.h"
#include "kit/HxChunkHeap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "format/SrVisError.h"
#include "gs/HxGsFiler.h"

namespace {

// Spare capacity is counted in bytes and has 28 bits in the packed word.
constexpr uint32_t kMaxSpare = (1u << 28) - 1;

// Resizes a block or fails with an error, so callers need no null check; 0 bytes frees the block
// and gives null.
uint8_t* reallocBytes(uint8_t* data, uint32_t bytes)
{
  if (bytes == 0) {
    HxChunkHeap::release(data);
    return nullptr;
  }
  auto* result = static_cast<uint8_t*>(HxChunkHeap::reallocate(data, bytes));
  if (!result)
    hxSrVisFail(kSrVisOutOfMemory);
  return result;
}

struct Copy
{
  template <class Dst, class Src>
  Dst operator()(Src v) const
  {
    return Dst(v);
  }
};
// Maps 0..255 onto 0..1, so 51 becomes 0.2 and 255 exactly 1.
struct ByteToUnit
{
  template <class Dst>
  Dst operator()(uint8_t v) const
  {
    return Dst(v) / Dst(255);
  }
};
// Keeps the low 16 bits of an index: 65535 stays, while 65537 becomes 1.
struct Low16
{
  template <class Dst>
  Dst operator()(uint32_t v) const
  {
    return Dst(v & 0xFFFF);
  }
};

// Payload element count on the filer for a scalar count of a given size.
uint32_t payloadWords(uint32_t count, uint32_t scalarBytes, uint32_t wordBytes)
{
  // Three doubles on a filer of 4-byte words make 3 * 8 / 4 = 6 words; the product is taken in 64
  // bits so that it cannot wrap.
  return uint32_t(uint64_t(count) * scalarBytes / wordBytes);
}

thread_local const HxSrVisArrayWrapper::BufferReader* t_bufferReader = nullptr;

} // namespace

const HxSrVisArrayWrapper::BufferReader* HxSrVisArrayWrapper::setBufferReader(const BufferReader* reader)
{
  // Answers the reader set before, so a caller can put it back when done.
  return std::exchange(t_bufferReader, reader);
}

// Gives up the heap copy once a GL buffer is named. Type and count stay, so byteSize() still tells
// how much readBack() has to fetch.
void HxSrVisArrayWrapper::releaseData()
{
  if (!m_bufferName || !m_data || m_released || m_mapped)
    return;
  HxChunkHeap::release(m_data);
  m_data = nullptr;
  setSpare(0);
  m_released = true;
}

// Switches the array to the caller's mapping and hands its own block to the caller, who must free
// it. Null means nothing was changed and no block changes hands.
void* HxSrVisArrayWrapper::useMapping(void* mapping)
{
  if (!m_bufferName || !m_data || m_released || m_mapped || !mapping)
    return nullptr;
  void* own = m_data;
  // A release store, so a thread that loads the pointer with acquire also sees what was written
  // before the switch.
  __atomic_store_n(&m_data, static_cast<uint8_t*>(mapping), __ATOMIC_RELEASE);
  if (spareCapacity()) // the shape other threads read is left alone where it can be
    setSpare(0);
  m_mapped = true;
  return own;
}

// Copies the bytes out of the mapping into a block of the array's own. The mapping must still be
// valid during the call, and ending it remains the caller's task.
void HxSrVisArrayWrapper::takeDataBack()
{
  if (!m_mapped)
    return;
  const uint32_t bytes = byteSize();
  auto* own = static_cast<uint8_t*>(bytes ? HxChunkHeap::allocate(bytes) : nullptr);
  // Fails before a member changes, so the array is still mapped when the error is raised.
  if (bytes && !own)
    hxSrVisFail(kSrVisOutOfMemory);
  if (bytes)
    std::memcpy(own, m_data, bytes);
  __atomic_store_n(&m_data, own, __ATOMIC_RELEASE);
  m_mapped = false;
}

// The variant for callers that cannot take an exception: without memory for the copy the array
// becomes empty and false is answered.
bool HxSrVisArrayWrapper::takeDataBackOrDrop() noexcept
{
  if (!m_mapped)
    return true;
  const uint32_t bytes = byteSize();
  auto* own = static_cast<uint8_t*>(bytes ? HxChunkHeap::allocate(bytes) : nullptr);
  if (bytes && !own) {
    dropMappedData();
    return false;
  }
  if (bytes)
    std::memcpy(own, m_data, bytes);
  __atomic_store_n(&m_data, own, __ATOMIC_RELEASE);
  m_mapped = false;
  return true;
}

void HxSrVisArrayWrapper::dropMappedData()
{
  if (!m_mapped)
    return;
  // The mapped pointer is forgotten rather than released, as the bytes do not belong to the heap.
  __atomic_store_n(&m_data, static_cast<uint8_t*>(nullptr), __ATOMIC_RELEASE);
  m_mapped = false;
  setPacked(type(), 0, kDs8, 0);
}

// Fetches a released array's bytes from its GL buffer and keeps them, which is why a const method
// changes the members. It expects a released array, since m_data is replaced without being freed.
// On failure null is answered and the array stays released.
void* HxSrVisArrayWrapper::readBack() const
{
  const uint32_t bytes = byteSize();
  if (!t_bufferReader || !bytes)
    return nullptr;
  auto* restored = static_cast<uint8_t*>(HxChunkHeap::allocate(bytes));
  if (!restored)
    return nullptr;
  if (!t_bufferReader->readBuffer(m_bufferName, m_bufferOffset, bytes, restored)) {
    HxChunkHeap::release(restored);
    return nullptr;
  }
  m_data = restored;
  m_released = false;
  return m_data;
}

// Copies a byte range without restoring the whole array: a released one is read straight from its
// place in the GL buffer. False means a range past the end, no reader on this thread, or a failed
// read.
bool HxSrVisArrayWrapper::readBytes(uint32_t first, uint32_t bytes, void* into) const
{
  if (uint64_t(first) + bytes > byteSize())
    return false;
  if (!m_released) {
    if (bytes)
      std::memcpy(into, m_data + first, bytes);
    return true;
  }
  return t_bufferReader && t_bufferReader->readBuffer(m_bufferName, m_bufferOffset + first, bytes, into);
}

void hx_dbl2float(float* target, const double* source, uint32_t count)
{
  for (uint32_t i = 0; i < count; ++i)
    target[i] = float(source[i]);
}

HxSrVisArrayWrapper::~HxSrVisArrayWrapper()
{
  freeData();
  dropPieceRanges();
}

HxSrVisArrayWrapper::HxSrVisArrayWrapper(const HxSrVisArrayWrapper& other)
{
  *this = other;
}

HxSrVisArrayWrapper& HxSrVisArrayWrapper::operator=(const HxSrVisArrayWrapper& other)
{
  // Needed because setArray() frees the old block before it copies from the source.
  if (this == &other)
    return *this;
  // A released array this thread cannot read back copies as empty, not as unknown bytes.
  const void* bytes = other.data();
  setArray(other.type(), bytes, bytes ? other.count() : 0, other.dataSize());
  setBufferName(0); // a copy has no GL buffer of its own yet
  return *this;
}

HxSrVisArrayWrapper::HxSrVisArrayWrapper(HxSrVisArrayWrapper&& other) noexcept
{
  *this = std::move(other);
}

HxSrVisArrayWrapper& HxSrVisArrayWrapper::operator=(HxSrVisArrayWrapper&& other) noexcept
{
  if (this == &other)
    return *this;
  // Goes by m_mapped, so this array's old block has to be dropped before the flag is taken over
  // from the other one.
  freeData();
  m_data = std::exchange(other.m_data, nullptr);
  // Leaves the source with type kUnset, count 0 and no spare, matching its null pointer.
  m_packed = std::exchange(other.m_packed, uint64_t(kUnset) << 32);
  m_bufferName = std::exchange(other.m_bufferName, 0u);
  m_bufferIndexEnd = std::exchange(other.m_bufferIndexEnd, 0u);
  m_bufferOffset = std::exchange(other.m_bufferOffset, 0u);
  m_released = std::exchange(other.m_released, false);
  m_mapped = std::exchange(other.m_mapped, false);
  dropPieceRanges();
  m_pieceRanges = std::exchange(other.m_pieceRanges, nullptr);
  return *this;
}

void HxSrVisArrayWrapper::freeData()
{
  // A mapping is not a heap block and must not reach release(). The packed word is left alone, so
  // callers set the new shape themselves.
  if (!m_mapped)
    HxChunkHeap::release(m_data);
  m_data = nullptr;
  m_released = false;
  m_mapped = false;
}

// Packs the element size into bits 0-3, the count into 4-31, the type into 32-35 and the spare
// bytes into 36-63. Six 4-byte elements, whose size code is 2, give a low word of 6 * 16 + 2 = 98.
// The comparison with the old shape has to come before the word is overwritten.
void HxSrVisArrayWrapper::setPacked(Type type, uint32_t count, DataSize dataSize, uint32_t spare)
{
  // Letting the copy go or trimming capacity keeps the indices; anything else may change them.
  if (m_pieceRanges && (type != this->type() || count != this->count() || dataSize != this->dataSize()))
    dropPieceRanges();
  m_packed = uint64_t(dataSize & 0xF) | (uint64_t(count & kMaxCount) << 4) | (uint64_t(type & 0xF) << 32) |
             (uint64_t(spare & kMaxSpare) << 36);
}

void HxSrVisArrayWrapper::dropPieceRanges()
{
  delete[] m_pieceRanges;
  m_pieceRanges = nullptr;
}

namespace {

// The smallest and largest of a run of indices. A plain loop over the values, which the
// compiler vectorizes (std::minmax_element, which answers places, it does not).
template <typename Index>
inline HxSrVisArrayWrapper::IndexRange rangeIn(const Index* begin, const Index* end)
{
  // The run must hold at least one index, as the first is read unconditionally.
  Index smallest = *begin, largest = *begin;
  for (const Index* at = begin + 1; at < end; ++at) {
    smallest = std::min(smallest, *at);
    largest = std::max(largest, *at);
  }
  return {smallest, largest};
}

// Cloned for AVX2, where unsigned 32-bit comparisons come in vectors; one function per index
// size, as clang clones no function templates.
__attribute__((target_clones("avx2", "default"))) HxSrVisArrayWrapper::IndexRange rangeOf(const uint16_t* begin,
                                                                                          const uint16_t* end)
{
  return rangeIn(begin, end);
}

__attribute__((target_clones("avx2", "default"))) HxSrVisArrayWrapper::IndexRange rangeOf(const uint32_t* begin,
                                                                                          const uint32_t* end)
{
  return rangeIn(begin, end);
}

} // namespace

// Records the smallest and largest index of each piece of kIndexPiece indices. Arrays of one piece
// or less get no ranges, nor do released ones, which are not read back for this.
void HxSrVisArrayWrapper::keepPieceRanges()
{
  dropPieceRanges();
  const uint32_t total = count();
  const void* bytes = m_released ? nullptr : data();
  const bool sized = dataSize() == kDs16 || dataSize() == kDs32;
  if (type() != kIndexes || !sized || total <= kIndexPiece || !bytes)
    return;
  // Rounded up: kIndexPiece + 1 indices make two pieces, the second holding a single index.
  const uint32_t pieces = (total + kIndexPiece - 1) / kIndexPiece;
  m_pieceRanges = new IndexRange[pieces];
  uint32_t largest = 0;
  auto find = [&](const auto* indices) {
    for (uint32_t p = 0; p < pieces; ++p) {
      const auto* begin = indices + std::size_t(p) * kIndexPiece;
      const auto* end = indices + std::min<std::size_t>(total, std::size_t(p + 1) * kIndexPiece);
      m_pieceRanges[p] = rangeOf(begin, end);
      largest = std::max(largest, m_pieceRanges[p].largest);
    }
  };
  if (dataSize() == kDs16)
    find(static_cast<const uint16_t*>(bytes));
  else
    find(static_cast<const uint32_t*>(bytes));
  // The end is one past the largest index; 0 stands for not yet known, so a value already set is
  // kept.
  if (m_bufferName && !m_bufferIndexEnd)
    m_bufferIndexEnd = largest + 1;
}

void HxSrVisArrayWrapper::setSpare(uint32_t spare)
{
  setPacked(type(), count(), dataSize(), spare);
}

// Replaces the content with converted elements. With null data the elements are allocated but left
// uninitialised, for the caller to fill.
template <class Dst, class Src, class Conv>
void HxSrVisArrayWrapper::assign(Type type, const Src* data, uint32_t count, DataSize dataSize, Conv conv)
{
  freeData();
  // Passing through count 0 leaves a proper empty array if a check or the allocation below fails.
  // It also drops the old piece ranges when the new array has the same shape as the old one.
  setPacked(type, 0, dataSize, 0);
  if (count > kMaxCount || (uint64_t(count) << dataSize) > 0xFFFFFFFFu)
    hxSrVisFail(kSrVisOutOfMemory);
  const uint32_t bytes = count << dataSize;
  m_data = reallocBytes(nullptr, bytes);
  if (data) {
    Dst* out = reinterpret_cast<Dst*>(m_data);
    for (uint32_t i = 0; i < count; ++i)
      out[i] = conv.template operator()<Dst>(data[i]);
  }
  setPacked(type, count, dataSize, 0);
}

// Adds converted elements at the end. An array without a block goes through assign() and takes
// type kUnset. Otherwise the byte count follows the array's present element size, so Dst must have
// that size, and data must not point into this array, whose block may move.
template <class Dst, class Src, class Conv>
void HxSrVisArrayWrapper::append(const Src* data, uint32_t count, DataSize dataSize, const ReallocLogic& logic,
                                 Conv conv)
{
  holdData();
  if (!m_data) {
    assign<Dst>(kUnset, data, count, dataSize, conv);
    return;
  }
  if (count > kMaxCount || (uint64_t(count) << this->dataSize()) > 0xFFFFFFFFu)
    hxSrVisFail(kSrVisOutOfMemory);
  Dst* out = reinterpret_cast<Dst*>(logic.extendArray(*this, count << this->dataSize()));
  if (data)
    for (uint32_t i = 0; i < count; ++i)
      out[i] = conv.template operator()<Dst>(data[i]);
}

// Makes room for n more bytes, counts them as elements at once and answers where they start; the
// caller then fills them. n has to be a multiple of the element size. Pointers into the old block
// may be stale afterwards.
uint8_t* HxSrVisArrayWrapper::ReallocLogic::extendArray(HxSrVisArrayWrapper& array, uint32_t n) const
{
  array.holdData();
  const uint32_t cur = array.byteSize();
  const uint32_t spare = array.spareCapacity();
  if (spare < n) {
    uint64_t h = n;
    if (m_growth > 0) {
      // A positive growth is a minimum in bytes; a growth of 0 adds exactly n.
      h = std::max<uint64_t>(uint64_t(m_growth), n);
    } else if (m_growth < 0) {
      const uint64_t pct = uint64_t(-int64_t(m_growth));
      // A negative growth sets the room by the current size: with -50 and 1000 bytes, 500 * 100 /
      // 50 adds 1000. If that is less than n, n sets it: with 100 bytes and n = 400, 2 * 400 * 100
      // / 50 adds 1600.
      h = uint64_t(cur / 2) * 100 / pct;
      if (h < n)
        h = std::max<uint64_t>(uint64_t(2) * n * 100 / pct, n);
    }
    if (uint64_t(cur) + h > 0xFFFFFFFFu)
      h = 0xFFFFFFFFu - cur;
    if (h > kMaxSpare)
      h = kMaxSpare;
    // The caps above may have cut the room below what this call needs.
    if (h < n)
      hxSrVisFail(kSrVisOutOfMemory);
    // h counts from the used bytes, so it takes the place of the old spare rather than adding to
    // it.
    array.m_data = reallocBytes(array.m_data, cur + uint32_t(h));
    // Recorded before the count check below, so that the array still describes its block if that
    // check fails.
    array.setSpare(uint32_t(h));
  }
  const uint32_t added = n >> array.dataSize();
  if (uint64_t(array.count()) + added > kMaxCount)
    hxSrVisFail(kSrVisOutOfMemory);
  array.setPacked(array.type(), array.count() + added, array.dataSize(), array.spareCapacity() - n);
  return array.m_data + cur;
}

void HxSrVisArrayWrapper::setArray(Type type, const void* data, uint32_t count, DataSize ds)
{
  freeData();
  // Count 0 until the bytes are in place, as in assign().
  setPacked(type, 0, ds, 0);
  if (count > kMaxCount || (uint64_t(count) << ds) > 0xFFFFFFFFu)
    hxSrVisFail(kSrVisOutOfMemory);
  m_data = reallocBytes(nullptr, count << ds);
  if (data && count)
    std::memcpy(m_data, data, count << ds);
  setPacked(type, count, ds, 0);
}
void HxSrVisArrayWrapper::setArray_flt(Type type, const double* data, uint32_t count)
{
  assign<float>(type, data, count, kDs32, Copy());
}
void HxSrVisArrayWrapper::setArray_flt(Type type, const uint8_t* data, uint32_t count)
{
  assign<float>(type, data, count, kDs32, ByteToUnit());
}
void HxSrVisArrayWrapper::setArray_dbl(Type type, const uint8_t* data, uint32_t count)
{
  assign<double>(type, data, count, kDs64, ByteToUnit());
}
void HxSrVisArrayWrapper::setArray_dbl(Type type, const float* data, uint32_t count)
{
  assign<double>(type, data, count, kDs64, Copy());
}
void HxSrVisArrayWrapper::setArray_ush(Type type, const uint32_t* data, uint32_t count)
{
  assign<uint16_t>(type, data, count, kDs16, Low16());
}
void HxSrVisArrayWrapper::setArray_int(Type type, const uint16_t* data, uint32_t count)
{
  assign<uint32_t>(type, data, count, kDs32, Copy());
}

// Appends raw bytes. ds matters when the array has no block yet; otherwise count is measured in
// the array's own element size.
void HxSrVisArrayWrapper::concatArray(const void* data, uint32_t count, DataSize ds, const ReallocLogic& logic)
{
  holdData();
  if (!m_data) {
    setArray(kUnset, data, count, ds);
    return;
  }
  if (count > kMaxCount || (uint64_t(count) << dataSize()) > 0xFFFFFFFFu)
    hxSrVisFail(kSrVisOutOfMemory);
  const uint32_t bytes = count << dataSize();
  uint8_t* out = logic.extendArray(*this, bytes);
  if (data)
    std::memcpy(out, data, bytes);
}
void HxSrVisArrayWrapper::concatArray_flt(const double* data, uint32_t count, const ReallocLogic& logic)
{
  append<float>(data, count, kDs32, logic, Copy());
}
void HxSrVisArrayWrapper::concatArray_flt(const uint8_t* data, uint32_t count, const ReallocLogic& logic)
{
  append<float>(data, count, kDs32, logic, ByteToUnit());
}
void HxSrVisArrayWrapper::concatArray_dbl(const uint8_t* data, uint32_t count, const ReallocLogic& logic)
{
  append<double>(data, count, kDs64, logic, ByteToUnit());
}
void HxSrVisArrayWrapper::concatArray_dbl(const float* data, uint32_t count, const ReallocLogic& logic)
{
  append<double>(data, count, kDs64, logic, Copy());
}
void HxSrVisArrayWrapper::concatArray_ush(const uint32_t* data, uint32_t count, const ReallocLogic& logic)
{
  append<uint16_t>(data, count, kDs16, logic, Low16());
}
void HxSrVisArrayWrapper::concatArray_int(const uint16_t* data, uint32_t count, const ReallocLogic& logic)
{
  append<uint32_t>(data, count, kDs32, logic, Copy());
}

// Keeps the type but resets the element size to kDs8.
void HxSrVisArrayWrapper::clearArray()
{
  freeData();
  setPacked(type(), 0, kDs8, 0);
}

void HxSrVisArrayWrapper::optimizeArray()
{
  // Released and mapped arrays have no block of their own to shrink.
  if (spareCapacity() == 0 || m_released || m_mapped)
    return;
  m_data = reallocBytes(m_data, byteSize());
  setSpare(0);
}

// Saved as: kind (u8); a count word (element count in the low 28 bits, DataSize in the
// high 4); the payload through the float, 16-bit or marker form of the kind. Doubles and
// 32-bit indexes travel bit for bit as two floats or two 16-bit words each.
void HxSrVisArrayWrapper::save(HxGsFiler& filer) const
{
  const Type kind = type();
  if (kind > kMarkers)
    throwSrVisError("Unknown metafile array type");
  // Calling data() here gives released bytes the chance to return before the payload is written;
  // the marker branch below then reads m_data directly.
  if (byteSize() && !data())
    throwSrVisError("A metafile array's bytes could not be read back from its GL buffer");
  filer.wrUInt8(uint8_t(kind));
  // Six floats, with size code 2, are written as 0x20000006.
  filer.wrUInt32(count() | (uint32_t(dataSize()) << 28));
  if (kind <= kDepths) {
    if (dataSize() != kDs32 && dataSize() != kDs64)
      hxSrVisFail(kSrVisBadElementSize);
    filer.wrFloatArray(byteSize() / 4, dataAs<float>());
  } else if (kind == kIndexes) {
    if (dataSize() != kDs16 && dataSize() != kDs32)
      hxSrVisFail(kSrVisBadElementSize);
    filer.wrUInt16Array(byteSize() / 2, dataAs<uint16_t>());
  } else {
    if (dataSize() != kDs128)
      hxSrVisFail(kSrVisBadElementSize);
    for (uint32_t i = 0; i < count(); ++i) {
      uint64_t marker;
      uint32_t position;
      // Twelve of the sixteen bytes of a marker entry are saved; load() fills the last four with
      // 0.
      std::memcpy(&marker, m_data + 16 * i, 8);
      std::memcpy(&position, m_data + 16 * i + 8, 4);
      filer.wrUInt64(marker);
      filer.wrUInt32(position);
    }
  }
}

// Each branch reads and checks its payload before calling setArray(), so a failed read leaves the
// present content untouched.
void HxSrVisArrayWrapper::load(HxGsFiler& filer)
{
  const uint32_t kind = filer.rdUInt8();
  if (kind > kMarkers)
    throwSrVisError("Unknown metafile array type");
  const uint32_t word = filer.rdUInt32();
  const uint32_t n = word & kMaxCount;
  const DataSize ds = DataSize(word >> 28);
  const bool attribute = kind <= kDepths && (ds == kDs32 || ds == kDs64);
  const bool index = kind == kIndexes && (ds == kDs16 || ds == kDs32);
  const bool marker = kind == kMarkers && ds == kDs128 && (word & ~kMaxCount) == (4u << 28);
  // Lets through the size codes that save() writes for the kind, which also keeps the shifts below
  // within range.
  if (!attribute && !index && !marker)
    hxSrVisFailIndex();
  if ((uint64_t(n) << ds) > 0xFFFFFFFFu)
    hxSrVisFailIndex();
  if (attribute) {
    std::vector<float> words = filer.rdFloatArray();
    // The payload carries its own length, which must agree with the count word, or setArray()
    // would copy past the end of the vector.
    if (words.size() != payloadWords(n, 1u << ds, 4))
      hxSrVisFailIndex();
    setArray(Type(kind), words.data(), n, ds);
  } else if (index) {
    std::vector<uint16_t> words = filer.rdUInt16Array();
    if (words.size() != payloadWords(n, 1u << ds, 2))
      hxSrVisFailIndex();
    setArray(Type(kind), words.data(), n, ds);
  } else {
    // Grown entry by entry: the count is trusted only as far as the filer holds data.
    std::vector<uint8_t> entries;
    for (uint32_t i = 0; i < n; ++i) {
      uint8_t entry[16] = {}; // the last word of every entry stays 0
      const uint64_t markerValue = filer.rdUInt64();
      const uint32_t position = filer.rdUInt32();
      std::memcpy(entry, &markerValue, 8);
      std::memcpy(entry + 8, &position, 4);
      entries.insert(entries.end(), entry, entry + 16);
    }
    setArray(Type(kind), entries.data(), n, ds);
  }
}
