// Containers, cursors, array wrappers and their growth.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "MetafileTestUtil.h"
#include "kit/HxChunkHeap.h"
#include "kit/HxError.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/SrVisError.h"

namespace {

using Wrapper = HxSrVisArrayWrapper;

// The container's size is its rounded capacity, while the writer's size and position count just
// the bytes reserved or written. The test checks both, so a change to the rounding must leave the
// writer's own figures alone.
TEST(MetafileContainerWriter, ReservesInStepsAndTrimsOnCompletion)
{
  struct Row
  {
    uint32_t reserve;
    uint32_t expectedSize;
  };
  // Up to 256 bytes the container takes 256. Above that it takes the next multiple of 64 that is
  // strictly larger: 257 and 300 give 320, but 320 itself gives 384 and 1000 gives 1024.
  const Row rows[] = {{10, 256}, {256, 256}, {257, 320}, {300, 320}, {320, 384}, {1000, 1024}};
  for (const Row& r : rows) {
    HxFlatMetafileContainer c;
    HxFlatMetafileContainerWriter w;
    w.setContainer(&c);
    // The reserve also moves the writer: its position ends behind the reserved bytes, not at their
    // start.
    w.reserve(r.reserve, true, true);
    EXPECT_EQ(c.size(), r.expectedSize) << r.reserve;
    EXPECT_EQ(w.size(), r.reserve);
    EXPECT_EQ(w.position(), r.reserve);
  }
  HxFlatMetafileContainer c;
  HxFlatMetafileContainerWriter w;
  w.setContainer(&c);
  const std::vector<uint8_t> bytes(37, 7);
  w.write(bytes.data(), 37, true);
  // Completion fixes the size at what was written, so 37 bytes end as 37 and not as a rounded
  // step. Whoever reads the container afterwards can take its size for the length of the data.
  w.completeWriting();
  EXPECT_EQ(c.size(), 37u);
}

TEST(MetafileContainerWriter, SeeksRelativeAndClamped)
{
  HxFlatMetafileContainer c;
  HxFlatMetafileContainerWriter w;
  w.setContainer(&c);
  // These 50 bytes set the end that the forward seeks below are clamped to.
  w.reserve(50, false, true);
  struct Row
  {
    uint32_t from;
    uint32_t count;
    bool forward;
    uint32_t to;
  };
  // Seeks never leave 0 to 50. From 10, 100 forward would be 110 and stops at 50; 20 back would be
  // -10 and stops at 0 instead of wrapping round in the unsigned position.
  const Row rows[] = {{10, 100, true, 50}, {10, 20, false, 0}, {10, 5, true, 15}, {10, 5, false, 5}, {10, 0, true, 10}};
  for (const Row& r : rows) {
    // A seek is relative, so going back by the current position returns to 0 first. Without this
    // step each row would start from where the previous one ended.
    w.seek(w.position(), false);
    w.seek(r.from, true);
    w.seek(r.count, r.forward);
    EXPECT_EQ(w.position(), r.to) << r.from << " " << r.count;
  }
}

TEST(MetafileContainer, ReadsAndWritesOnlyInsideTheBuffer)
{
  HxFlatMetafileContainer c;
  // The 8 bytes are the limit for the checks that follow; no rounding up to a step happens here.
  c.inflateBuffer(8, true);
  uint8_t data[16] = {};
  // A result of -1 from thrownCode means that nothing was thrown. At offset 4 a write of 5 bytes
  // would end at 9 and is refused, while 4 bytes end exactly at 8 and are allowed.
  EXPECT_EQ(thrownCode([&] { c.writeTo(4, data, 5); }) != -1, true);
  EXPECT_EQ(thrownCode([&] { c.readFrom(0, data, 9); }) != -1, true);
  EXPECT_EQ(thrownCode([&] { c.writeTo(4, data, 4); }), -1);
  HxFlatMetafileContainerReader r;
  r.setContainer(&c);
  r.read(data, 6);
  EXPECT_FALSE(r.isEof());
  // After 6 of 8 bytes only 2 are left, so 3 are refused. The refused read must not move the
  // position, or the read of the last 2 bytes below would fail instead of reaching the end.
  EXPECT_NE(thrownCode([&] { r.read(data, 3); }), -1);
  r.read(data, 2);
  EXPECT_TRUE(r.isEof());
}

TEST(MetafileContainer, CloneCutsGapsAndCopiesArrays)
{
  HxSrVisFlatMetafileContainer c;
  {
    // The builder has a block of its own so that it is gone before the container is cloned. The
    // sizes checked below count exactly the 100 bytes put here.
    StreamBuilder b(c);
    for (uint32_t i = 0; i < 100; ++i)
      b.put(uint8_t(i));
  }
  const float v[] = {1, 2, 3};
  c.appendArray();
  c.array(0).setArray(Wrapper::kVertexes, v, 3, Wrapper::kDs32);
  // Gaps form a chain in ascending order, each pointing to the next, so the later one has to be
  // declared first. A gap's end is exclusive: {10, 20} removes bytes 10 to 19, and the two
  // together leave 100 - 10 - 10 = 80.
  const HxBaseMetafileContainer::Gap second{50, 60, nullptr};
  const HxBaseMetafileContainer::Gap first{10, 20, &second};
  // The caller owns the clone, which is why it goes straight into a unique_ptr.
  std::unique_ptr<HxBaseMetafileContainer> copy(c.clone(&first));
  ASSERT_EQ(copy->size(), 80u);
  std::vector<uint8_t> expected;
  for (uint32_t i = 0; i < 100; ++i)
    if (!(i >= 10 && i < 20) && !(i >= 50 && i < 60))
      expected.push_back(uint8_t(i));
  EXPECT_EQ(std::vector<uint8_t>(copy->memoryPtr(0), copy->memoryPtr(0) + 80), expected);
  auto& srvis = dynamic_cast<HxSrVisFlatMetafileContainer&>(*copy);
  ASSERT_EQ(srvis.numArrays(), 1u);
  // The clone must hold array bytes of its own. With a shared pointer, changing or destroying one
  // container would reach into the other.
  EXPECT_NE(srvis.array(0).data(), c.array(0).data());
  EXPECT_EQ(srvis.array(0).dataAs<float>()[2], 3.0f);

  std::unique_ptr<HxBaseMetafileContainer> whole(c.clone(nullptr));
  EXPECT_EQ(whole->size(), 100u);
  // A gap reaching past the stream is clipped instead of read.
  const HxBaseMetafileContainer::Gap wild{90, 5000, nullptr};
  std::unique_ptr<HxBaseMetafileContainer> clipped(c.clone(&wild));
  EXPECT_EQ(clipped->size(), 90u);
  // One array was appended, so index 0 is the last valid one and asking for index 1 throws rather
  // than returning a reference to nothing.
  EXPECT_NE(thrownCode([&] { c.array(1); }), -1);
}

TEST(MetafileArrayWrapper, SetFormsConvertAndStoreTheirScalarSize)
{
  Wrapper w;
  const uint32_t wide[] = {70000, 5};
  w.setArray_ush(Wrapper::kIndexes, wide, 2);
  // Narrowing to 16 bits keeps the low bits and does not clamp: 70000 - 65536 = 4464.
  EXPECT_EQ(w.dataAs<uint16_t>()[0], 4464);
  EXPECT_EQ(w.dataSize(), Wrapper::kDs16);
  const uint8_t bytes[] = {0, 255};
  // Bytes stored as floating point colours are scaled to the range 0 to 1, so 255 becomes 1.0 and
  // not 255.0. The double form below follows the same rule.
  w.setArray_flt(Wrapper::kColors, bytes, 2);
  EXPECT_EQ(w.dataAs<float>()[0], 0.0f);
  EXPECT_EQ(w.dataAs<float>()[1], 1.0f);
  w.setArray_dbl(Wrapper::kColors, bytes, 2);
  EXPECT_EQ(w.dataSize(), Wrapper::kDs64);
  EXPECT_EQ(w.dataAs<double>()[1], 1.0);
  const uint16_t narrow[] = {65535};
  // Widening is unsigned: 65535 stays 65535 and is not extended to -1. One element of 4 bytes then
  // gives a byte size of 4, with nothing allocated beyond it.
  w.setArray_int(Wrapper::kIndexes, narrow, 1);
  EXPECT_EQ(w.dataAs<uint32_t>()[0], 65535u);
  EXPECT_EQ(w.byteSize(), 4u);
  EXPECT_EQ(w.spareCapacity(), 0u);
  // Clearing removes the elements but keeps the type, so an emptied index list is still an index
  // list.
  w.clearArray();
  EXPECT_EQ(w.count(), 0u);
  EXPECT_EQ(w.type(), Wrapper::kIndexes);
}

TEST(MetafileArrayWrapper, ConcatenationGrowsByTheReallocLogic)
{
  Wrapper w;
  const float three[] = {1, 2, 3};
  // Appending to an empty wrapper takes the scalar size from the new data. The type stays unset
  // because concatArray is not given one.
  w.concatArray(three, 3, Wrapper::kDs32, Wrapper::ReallocLogic(-100));
  EXPECT_EQ(w.type(), Wrapper::kUnset);
  EXPECT_EQ(w.count(), 3u);
  EXPECT_EQ(w.dataSize(), Wrapper::kDs32);

  struct Row
  {
    int32_t growth;
    uint32_t currentBytes;
    uint32_t added;
    uint32_t spareAfter;
  };
  // Negative growth is proportional, positive growth is a number of bytes, and 0 allocates just
  // what is needed. With -50, 1000 bytes gain 500 * 100 / 50 = 1000, of which the 8 appended leave
  // 992. With -100, 8 bytes would gain only 4, too few for 16, so 32 are added and 16 stay spare.
  const Row rows[] = {
      {-50, 1000, 8, 1000 - 8}, // half the length times 100 / 50
      {-100, 1000, 8, 500 - 8}, {0, 1000, 8, 0},
      {64, 1000, 8, 64 - 8},    {-100, 8, 16, 16}, // proportional growth below the need: twice the need
  };
  for (const Row& r : rows) {
    Wrapper a;
    std::vector<uint8_t> init(r.currentBytes, 1);
    // setArray counts elements, not bytes, so the byte counts in the table have to be multiples of
    // 4.
    a.setArray(Wrapper::kVertexes, init.data(), r.currentBytes / 4, Wrapper::kDs32);
    std::vector<uint8_t> more(r.added, 2);
    a.concatArray(more.data(), r.added / 4, Wrapper::kDs32, Wrapper::ReallocLogic(r.growth));
    EXPECT_EQ(a.spareCapacity(), r.spareAfter) << r.growth << " " << r.currentBytes;
    EXPECT_EQ(a.byteSize(), r.currentBytes + r.added);
    // The first appended byte lies directly behind the old ones, which hold 1. A 2 here shows that
    // growing neither left a hole nor overwrote the old end.
    EXPECT_EQ(a.dataAs<uint8_t>()[r.currentBytes], 2);
    a.optimizeArray();
    EXPECT_EQ(a.spareCapacity(), 0u);
  }
}

TEST(MetafileArrayWrapper, BufferNameIsNeverTakenForCapacity)
{
  Wrapper w;
  const float v[] = {1, 2, 3};
  w.setArray(Wrapper::kVertexes, v, 3, Wrapper::kDs32);
  w.setBufferName(0xFFFFFFF); // a GL name with every capacity bit set
  EXPECT_EQ(w.spareCapacity(), 0u);
  // If the name were taken for spare room, this append would write past the 12 bytes allocated. It
  // has to reallocate to exactly 24 bytes and still keep the name.
  w.concatArray(v, 3, Wrapper::kDs32, Wrapper::ReallocLogic(0));
  EXPECT_EQ(w.count(), 6u);
  EXPECT_EQ(w.spareCapacity(), 0u);
  EXPECT_EQ(w.bufferName(), 0xFFFFFFFu);
  EXPECT_EQ(w.dataAs<float>()[5], 3.0f);
}

// Reads a GL buffer's bytes from a table of buffers by name, as the player reads them back.
struct FakeBuffers : HxSrVisArrayWrapper::BufferReader
{
  std::map<uint32_t, std::vector<uint8_t>> buffers;
  // Counts the calls, failed ones too, so that a test can tell kept bytes from bytes read again.
  // It is mutable because readBuffer is const.
  mutable int reads = 0;
  bool readBuffer(uint32_t name, uint32_t offset, uint32_t bytes, void* into) const override
  {
    ++reads;
    auto it = buffers.find(name);
    // The sum is made in 64 bits because two 32-bit values could wrap: offset 0xFFFFFFFC plus 8
    // bytes would come out as 4 and pass the check.
    if (it == buffers.end() || uint64_t(offset) + bytes > it->second.size())
      return false;
    std::memcpy(into, it->second.data() + offset, bytes);
    return true;
  }
};

TEST(MetafileArrayWrapper, AReleasedArrayKeepsItsShapeAndReadsItsBytesBackFromItsBuffer)
{
  const std::vector<float> values = {1, 2, 3, 4, 5, 6};
  FakeBuffers gl;
  // The buffer holds another array first: the released one reads from its own offset.
  gl.buffers[7].assign(16, 0xEE);
  gl.buffers[7].insert(gl.buffers[7].end(), reinterpret_cast<const uint8_t*>(values.data()),
                       reinterpret_cast<const uint8_t*>(values.data() + values.size()));
  // The order matters: the array needs its buffer before releaseData, which otherwise keeps the
  // client copy. The third argument of setBufferName is the array's byte offset in the buffer,
  // here behind the 16 filler bytes.
  auto released = [&] {
    HxSrVisArrayWrapper a;
    a.setArray(HxSrVisArrayWrapper::kVertexes, values.data(), 6, HxSrVisArrayWrapper::kDs32);
    a.setBufferName(7, 0, 16);
    a.releaseData();
    return a;
  };

  HxSrVisArrayWrapper unbuffered;
  unbuffered.setArray(HxSrVisArrayWrapper::kVertexes, values.data(), 6, HxSrVisArrayWrapper::kDs32);
  unbuffered.releaseData();
  EXPECT_FALSE(unbuffered.dataReleased()) << "without a buffer the client copy is all there is";

  HxSrVisArrayWrapper a = released();
  EXPECT_TRUE(a.dataReleased());
  EXPECT_EQ(a.count(), 6u);
  EXPECT_EQ(a.byteSize(), 24u);
  EXPECT_EQ(a.type(), HxSrVisArrayWrapper::kVertexes);
  // The count is still 6 while data() gives null, so a count above 0 does not prove that there are
  // bytes to read. Callers have to check the pointer as well.
  EXPECT_EQ(a.data(), nullptr) << "no reader on this thread: nothing to read with";
  {
    const HxSrVisArrayWrapper::BufferReaderScope scope(&gl);
    float part[2] = {};
    // Offsets count from the start of the array, not of the buffer. Offset 8 is byte 24 of the
    // buffer, where the values 3 and 4 lie.
    ASSERT_TRUE(a.readBytes(8, 8, part));
    EXPECT_EQ(part[0], 3.f);
    EXPECT_EQ(part[1], 4.f);
    EXPECT_TRUE(a.dataReleased()) << "a range read is not kept";
    // 20 + 8 = 28 is past the array's 24 bytes.
    EXPECT_FALSE(a.readBytes(20, 8, part)) << "past the array";
    ASSERT_NE(a.dataAs<float>(), nullptr);
    EXPECT_EQ(std::vector<float>(a.dataAs<float>(), a.dataAs<float>() + 6), values);
    EXPECT_FALSE(a.dataReleased()) << "read back whole, the bytes are kept";
    const int reads = gl.reads;
    a.data();
    EXPECT_EQ(gl.reads, reads) << "and not read again";
  }
  // setBufferReader returns the reader it replaces, so a null result shows that nothing was left
  // installed when the block ended.
  EXPECT_EQ(HxSrVisArrayWrapper::setBufferReader(nullptr), nullptr) << "the scope puts the old reader back";

  {
    const HxSrVisArrayWrapper::BufferReaderScope scope(&gl);
    HxSrVisArrayWrapper grown = released();
    const float more[3] = {7, 8, 9};
    // The six old values exist only in the buffer at this point. Growing has to fetch them first,
    // or the new elements would stand behind unknown bytes.
    grown.concatArray(more, 3, HxSrVisArrayWrapper::kDs32, HxSrVisArrayWrapper::ReallocLogic());
    ASSERT_EQ(grown.count(), 9u);
    EXPECT_EQ(grown.dataAs<float>()[5], 6.f) << "grown behind its bytes read back";
    EXPECT_EQ(grown.dataAs<float>()[8], 9.f);

    const HxSrVisArrayWrapper source = released();
    const HxSrVisArrayWrapper copy(source);
    EXPECT_FALSE(copy.dataReleased());
    EXPECT_EQ(copy.bufferName(), 0u);
    EXPECT_EQ(std::vector<float>(copy.dataAs<float>(), copy.dataAs<float>() + 6), values) << "a copy reads back";
  }
  // The scope has ended, so no reader is installed any more. A copy cannot get the bytes and must
  // not take over the count of 6 without them.
  const HxSrVisArrayWrapper unreadable = released();
  const HxSrVisArrayWrapper unread(unreadable);
  EXPECT_EQ(unread.count(), 0u) << "copied where nothing reads it back: empty, not unknown bytes";
  HxSrVisArrayWrapper orphan = released();
  // Without its buffer a released array can never be read back, so its count has to drop to 0
  // along with the name.
  orphan.setBufferName(0);
  EXPECT_FALSE(orphan.dataReleased());
  EXPECT_EQ(orphan.count(), 0u) << "the bytes went with the buffer: nothing is left to read past";
}

// A mapped array reads its buffer's mapping and holds no copy; whatever would change its bytes
// or outlive the mapping takes a copy of its own first, and the mapping is never freed by it.
TEST(MetafileArrayWrapper, AMappedArrayReadsItsMappingAndTakesItsBytesBackBeforeTheyChangeOrTheMappingGoes)
{
  using W = HxSrVisArrayWrapper;
  const std::vector<float> values = {1, 2, 3, 4, 5, 6};
  // The mapping of a buffer that holds another array before this one's 24 bytes at offset 16.
  std::vector<float> buffer(4 + values.size(), -1.f);
  std::copy(values.begin(), values.end(), buffer.begin() + 4);
  // Each mapped array starts with a copy of its own, which useMapping trades for the mapping. The
  // old copy then belongs to the caller, who has to give it back to HxChunkHeap or it leaks.
  auto mapped = [&] {
    W a;
    a.setArray(W::kVertexes, values.data(), 6, W::kDs32);
    a.setBufferName(7, 0, 16);
    void* own = a.useMapping(buffer.data() + 4);
    EXPECT_NE(own, nullptr) << "the copy is handed over";
    HxChunkHeap::release(own);
    return a;
  };

  W unbuffered;
  unbuffered.setArray(W::kVertexes, values.data(), 6, W::kDs32);
  // A null result means that nothing was exchanged: the array keeps its own copy and the caller
  // has nothing to release.
  EXPECT_EQ(unbuffered.useMapping(buffer.data() + 4), nullptr) << "no buffer: no mapping to read";
  EXPECT_FALSE(unbuffered.dataMapped());

  W a = mapped();
  ASSERT_TRUE(a.dataMapped());
  EXPECT_EQ(a.data(), buffer.data() + 4) << "read from the mapping, on any thread";
  EXPECT_EQ(a.count(), 6u);
  // A second mapping is refused even though the array has a buffer. Null is returned since there
  // is no copy of its own left to hand over.
  EXPECT_EQ(a.useMapping(buffer.data()), nullptr) << "mapped once";
  a.releaseData();
  EXPECT_FALSE(a.dataReleased()) << "a mapped array has no copy to let go";
  float part[2] = {};
  ASSERT_TRUE(a.readBytes(8, 8, part));
  EXPECT_EQ(part[0], 3.f);

  struct Case
  {
    const char* what;
    std::function<void(W&)> change;
    std::vector<float> expected;
    // Tells whether the buffer name survives the change. Taking the data back, growing, setting,
    // clearing and dropping all leave it; only the two cases that set the name to 0 lose it.
    bool buffered;
  };
  const float more[3] = {7, 8, 9};
  const Case cases[] = {
      {"its buffer's name going", [](W& w) { w.setBufferName(0); }, values, false},
      {"its context going", [](W& w) { w.takeDataBack(); }, values, true},
      {"growing",
       [&](W& w) { w.concatArray(more, 3, W::kDs32, W::ReallocLogic()); },
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       true},
      {"growing by conversion",
       [](W& w) {
         const double d[1] = {10};
         w.concatArray_flt(d, 1, W::ReallocLogic());
       },
       {1, 2, 3, 4, 5, 6, 10},
       true},
      {"being set anew",
       [](W& w) {
         // The temporary vector lives until the end of this statement, which is enough because the
         // doubles are converted into the array's own floats during the call.
         w.setArray_flt(W::kVertexes, std::vector<double>{8, 9}.data(), 2);
       },
       {8, 9},
       true},
      {"being cleared", [](W& w) { w.clearArray(); }, {}, true},
      {"its bytes going with its buffer", [](W& w) { w.dropMappedData(); }, {}, true},
      {"its bytes going, then its buffer's name",
       [](W& w) {
         w.dropMappedData();
         w.setBufferName(0);
       },
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh mapped array, so no change sees what an earlier one left behind.
    W w = mapped();
    c.change(w);
    EXPECT_FALSE(w.dataMapped());
    EXPECT_EQ(w.bufferName() != 0, c.buffered);
    const float* data = w.dataAs<float>();
    // An emptied array may give a null pointer. Together with its count of 0 that makes an empty
    // range in the next comparison, so null needs no case of its own there.
    EXPECT_TRUE(!data || data < buffer.data() || data >= buffer.data() + buffer.size()) << "a copy of its own";
    EXPECT_EQ(std::vector<float>(data, data + w.count()), c.expected);
    // Appending or clearing must not write through the mapping, which still holds the buffer's
    // bytes.
    EXPECT_EQ(std::vector<float>(buffer.begin() + 4, buffer.end()), values) << "the mapping is left as it was";
  }

  const W source = mapped();
  const W copy(source);
  EXPECT_FALSE(copy.dataMapped());
  EXPECT_EQ(copy.bufferName(), 0u);
  EXPECT_EQ(std::vector<float>(copy.dataAs<float>(), copy.dataAs<float>() + 6), values);
  W moved = mapped();
  // A move hands the mapping over without copying a byte and leaves the source unmapped, so a
  // single wrapper refers to it afterwards.
  W target(std::move(moved));
  EXPECT_TRUE(target.dataMapped()) << "moved as it is";
  EXPECT_FALSE(moved.dataMapped());
  // Every mapped array above goes out of scope without freeing the mapping (the sanitizers
  // would tell).
}

// An index list keeps the smallest and largest index of each piece once its bytes are in a
// buffer, and lets them go with anything that could change the indices or their buffer.
TEST(MetafileArrayWrapper, AnIndexListKeepsEachPiecesRangeUntilItsIndicesOrBufferChange)
{
  using W = HxSrVisArrayWrapper;
  constexpr uint32_t kPiece = W::kIndexPiece;
  // Two whole pieces and a short one, each reading vertices around its own place.
  std::vector<uint32_t> indices(2 * kPiece + 5);
  // Piece p holds values from 100 + 50 * p up to 299 more, so the pieces overlap but have ranges
  // of their own. The multiplication scatters the values, and the largest possible one, 499, fits
  // 16 bits, so the short copy loses nothing.
  for (uint32_t i = 0; i < indices.size(); ++i)
    indices[i] = 100 + (i / kPiece) * 50 + (i * 7919) % 300;
  // Works out the range independently of the wrapper. The end is cut to the list's size because
  // the third piece has only 5 indices.
  auto expectedRange = [&](uint32_t piece) {
    const auto begin = indices.begin() + piece * kPiece;
    const auto end = indices.begin() + std::min<std::size_t>(indices.size(), (piece + 1) * kPiece);
    return std::make_pair(*std::min_element(begin, end), *std::max_element(begin, end));
  };
  const std::vector<uint16_t> shorts(indices.begin(), indices.end());
  auto buffered = [&](W::DataSize size) {
    W w;
    if (size == W::kDs16)
      w.setArray(W::kIndexes, shorts.data(), uint32_t(shorts.size()), W::kDs16);
    else
      w.setArray(W::kIndexes, indices.data(), uint32_t(indices.size()), W::kDs32);
    // The name has to come before keepPieceRanges, since giving the array another buffer drops the
    // ranges again.
    w.setBufferName(7, 1000, 16);
    w.keepPieceRanges();
    return w;
  };
  for (W::DataSize size : {W::kDs16, W::kDs32}) {
    SCOPED_TRACE(size == W::kDs16 ? "16-bit" : "32-bit");
    W w = buffered(size);
    ASSERT_NE(w.pieceRanges(), nullptr);
    for (uint32_t p = 0; p < 3; ++p) {
      EXPECT_EQ(w.pieceRanges()[p].smallest, expectedRange(p).first) << "piece " << p;
      EXPECT_EQ(w.pieceRanges()[p].largest, expectedRange(p).second) << "piece " << p;
    }
  }

  struct Case
  {
    const char* what;
    std::function<void(W&)> change;
    bool kept;
  };
  const uint32_t more[3] = {1, 2, 3};
  // The ranges survive where neither the indices nor their place in a buffer change: releasing,
  // trimming and moving. A copy loses them, as it starts without the buffer's name.
  const Case cases[] = {
      {"its copy let go", [](W& w) { w.releaseData(); }, true},
      {"trimmed", [](W& w) { w.optimizeArray(); }, true},
      {"moved", [](W& w) { w = W(std::move(w)); }, true},
      {"its buffer's name going", [](W& w) { w.setBufferName(0); }, false},
      {"put in another buffer", [](W& w) { w.setBufferName(8, 1000, 0); }, false},
      {"growing", [&](W& w) { w.concatArray(more, 3, W::kDs32, W::ReallocLogic()); }, false},
      {"being set anew", [&](W& w) { w.setArray(W::kIndexes, indices.data(), uint32_t(indices.size()), W::kDs32); },
       false},
      {"being cleared", [](W& w) { w.clearArray(); }, false},
      {"copied", [](W& w) { w = W(static_cast<const W&>(w)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    W w = buffered(W::kDs32);
    c.change(w);
    EXPECT_EQ(w.pieceRanges() != nullptr, c.kept);
    if (c.kept) {
      // Looks at the last, short piece, to show that the whole table came through and not just a
      // pointer that is not null.
      EXPECT_EQ(w.pieceRanges()[2].largest, expectedRange(2).second);
    }
  }

  // One index more would start a second piece. The missing buffer is not what decides here,
  // because the next test gets ranges for a list with name 0.
  W one;
  one.setArray(W::kIndexes, indices.data(), kPiece, W::kDs32);
  one.keepPieceRanges();
  EXPECT_EQ(one.pieceRanges(), nullptr) << "a list of one piece keeps nothing: its draw is its piece";
  W positions;
  // The array is three pieces long, so its type and not its length is what rules the ranges out.
  const std::vector<float> floats(3 * kPiece, 1.f);
  positions.setArray(W::kVertexes, floats.data(), uint32_t(floats.size()), W::kDs32);
  positions.keepPieceRanges();
  EXPECT_EQ(positions.pieceRanges(), nullptr) << "not an index list";
}

// The ranges are unsigned and span the whole width of the index type, the largest piece
// anywhere in the list; a buffered list whose end is not known yet takes it from them.
TEST(MetafileArrayWrapper, PieceRangesSpanTheIndexTypeAndGiveAnUnknownBufferEnd)
{
  using W = HxSrVisArrayWrapper;
  constexpr uint32_t kPiece = W::kIndexPiece;
  struct Case
  {
    const char* what;
    W::DataSize size;
    uint32_t low, high;   // values strewn over every piece
    uint32_t name, given; // the buffer and the end it was given (0: not known)
    // One past the largest index in the list: 900 gives 901, and 0xFFFF gives 0x10000, which no
    // longer fits the 16-bit index type. An end given earlier wins over the computed one, and
    // without a buffer it stays 0.
    uint32_t expectedEnd;
  };
  const Case cases[] = {
      {"16-bit up to the type's top", W::kDs16, 3, 0xFFFFu, 7, 0, 0x10000u},
      {"32-bit past the sign bit", W::kDs32, 0x7FFFFFF0u, 0xFFFFFFF0u, 7, 0, 0xFFFFFFF1u},
      {"32-bit, small", W::kDs32, 0, 900, 7, 0, 901},
      {"an end already given stays", W::kDs32, 0, 900, 7, 5000, 5000},
      {"no buffer: no end", W::kDs32, 0, 900, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two whole pieces and a short one; the extremes sit in the middle of the list, apart.
    std::vector<uint32_t> indices(2 * kPiece + 7);
    // The filler lies strictly between low and high, so the two extremes set below are the only
    // ones. For 0 and 900 it runs from 1 to 450. The max keeps the modulo from dividing by 0 if
    // the two values are close.
    for (uint32_t i = 0; i < indices.size(); ++i)
      indices[i] = c.low + 1 + (i * 7919u) % std::max<uint32_t>(1, (c.high - c.low) / 2);
    // The largest index goes into the second piece and the smallest into the first. The end
    // therefore has to come from all the pieces, not from the first or last alone.
    indices[kPiece + 3] = c.high;
    indices[kPiece - 2] = c.low;
    // In the 32-bit rows this cast may cut values off, but only the 16-bit row uses the shorts.
    const std::vector<uint16_t> shorts(indices.begin(), indices.end());
    W w;
    if (c.size == W::kDs16)
      w.setArray(W::kIndexes, shorts.data(), uint32_t(shorts.size()), W::kDs16);
    else
      w.setArray(W::kIndexes, indices.data(), uint32_t(indices.size()), W::kDs32);
    w.setBufferName(c.name, c.given, 0);
    w.keepPieceRanges();
    ASSERT_NE(w.pieceRanges(), nullptr);
    for (uint32_t p = 0; p < 3; ++p) {
      const auto begin = indices.begin() + p * kPiece;
      const auto end = indices.begin() + std::min<std::size_t>(indices.size(), (p + 1) * kPiece);
      EXPECT_EQ(w.pieceRanges()[p].smallest, *std::min_element(begin, end)) << "piece " << p;
      EXPECT_EQ(w.pieceRanges()[p].largest, *std::max_element(begin, end)) << "piece " << p;
    }
    EXPECT_EQ(w.bufferIndexEnd(), c.expectedEnd);
  }
}

TEST(MetafileArrayWrapper, DblToFloatNarrowsInOrder)
{
  // 0.1 has no exact float and rounds to the same value as 0.1f. 1e300 is beyond the float range
  // and becomes infinity instead of being clamped to the largest float.
  const double in[] = {0.1, -2.5, 1e300};
  float out[3] = {};
  hx_dbl2float(out, in, 3);
  EXPECT_EQ(out[0], 0.1f);
  EXPECT_EQ(out[1], -2.5f);
  EXPECT_TRUE(std::isinf(out[2]));
}

} // namespace

// A mapping that goes while no memory is left for a copy of its bytes: takeDataBack says so
// (HxError), and the rendition's way of giving up its context, which no error may leave (it
// runs in destructors), lets the mapping go with the array left empty instead.
TEST(MetafileArrayWrapper, AMappedArrayWithNoMemoryForItsCopyIsLeftEmptyWhereTheMappingMustGo)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator ends the program where memory runs out";
#endif
  using W = HxSrVisArrayWrapper;
  // The array has to be far larger than the 64 MB of headroom left below, so that a copy cannot
  // succeed by chance.
  constexpr std::uint32_t kCount = 64u << 20; // 256 MB of floats
  const std::size_t bytes = std::size_t(kCount) * sizeof(float);
  // Pages never written read as zeros and take no memory.
  void* mapping = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  auto mapped = [&] {
    auto a = std::make_unique<W>();
    // No source values are passed: the array needs only its count, as its bytes will come from the
    // mapping. The allocation made here is handed back by useMapping and released at once.
    a->setArray(W::kVertexes, nullptr, kCount, W::kDs32);
    a->setBufferName(7);
    HxChunkHeap::release(a->useMapping(mapping));
    return a;
  };
  // All three are built before the limit is lowered, because building one allocates 256 MB itself.
  std::unique_ptr<W> thrown = mapped(), dropped = mapped(), copied = mapped();

  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
  // Only the soft limit is changed. A process may raise that again up to its hard limit, so the
  // old value can be put back without special rights.
  const rlim_t before = limit.rlim_cur;
  std::size_t held = 0;
  {
    // The first number in statm is the whole address space of the process in pages, the same
    // quantity that RLIMIT_AS limits.
    std::ifstream statm("/proc/self/statm");
    statm >> held;
  }
  // What is in use now plus 64 MB: enough for small allocations such as the exception itself, too
  // little for a copy of 256 MB.
  limit.rlim_cur = held * std::size_t(sysconf(_SC_PAGESIZE)) + (64u << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
  // Under the low limit the results are only stored. They are checked once the old limit is back,
  // so that neither a failed check nor its message has to work without memory.
  bool threw = false;
  try {
    thrown->takeDataBack();
  } catch (const HxError&) {
    threw = true;
  }
  const bool took = dropped->takeDataBackOrDrop();
  limit.rlim_cur = before;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);

  EXPECT_TRUE(threw);
  EXPECT_TRUE(thrown->dataMapped()) << "still reading the mapping, which still lives";
  EXPECT_FALSE(took);
  EXPECT_FALSE(dropped->dataMapped());
  EXPECT_EQ(dropped->count(), 0u) << "nothing is left to read past";
  EXPECT_EQ(dropped->data(), nullptr);
  // With memory to spare the copy is taken as before.
  EXPECT_TRUE(copied->takeDataBackOrDrop());
  EXPECT_FALSE(copied->dataMapped());
  EXPECT_EQ(copied->count(), kCount);
  EXPECT_NE(copied->data(), mapping);
  // This array still reads the mapping, so it has to let go before munmap. The other two no longer
  // refer to it: one is empty and one has its own copy.
  thrown->dropMappedData();
  munmap(mapping, bytes);
}
