// Transition streams: bit packing, the coding of traits states, the block pool and the
// difference of two states.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "SceneGraphTestUtil.h"
#include "transitions/HxSrRndSgTransitionStreamCoding.h"
#include "transitions/HxSrRndSgTransitionStreamDiffCalc.h"
#include "transitions/HxSrRndSgTransitionStreamPool.h"
#include "transitions/HxSrRndSgTransitionStreamWritersPool.h"

using namespace HxSrVisWrTouchFlags;

namespace {
HxSrVisWrTraitsState emptyState() {
  HxSrVisWrTraitsState s;
  s.reset();
  return s;
}

// The writer's length counts two words beyond the data, so one coded word gives a length of 3.
// Only the data words are returned, so two codings compare by content alone.
std::vector<uint64_t> code(const HxSrVisWrTraitsState& s) {
  HxSrRndSgTransitionStreamWriter w;
  sgTraitsStateToTransitionStream(w, s);
  return std::vector<uint64_t>(w.dataWords(), w.dataWords() + (w.length() - 2));
}

// A writer whose stream is n words long in all.
HxSrRndSgTransitionStreamWriter writerOfLength(uint32_t n, uint64_t fill = 7) {
  HxSrRndSgTransitionStreamWriter w;
  // Starts at 2 because an empty writer already has that length. Stream word i holds fill + i and
  // sits at data index i - 2: length 4 with fill 1 gives the words 3 and 4.
  for (uint32_t i = 2; i < n; ++i) w.wrUInt64(fill + i, 64);
  return w;
}
}  // namespace

// Values are packed from the low bit up and may cross a word boundary. The three writes take 40 +
// 64 + 1 = 105 bits, which need two data words, hence the length of 4.
TEST(TransitionStreamBits, ValuesStraddleWordsAndReadBack) {
  HxSrRndSgTransitionStreamWriter w;
  w.wrUInt64(0x5A, 40);
  w.wrUInt64(0x0123456789ABCDEFull, 64);  // top 24 bits of word 0, low 40 of word 1
  w.wrUInt64(1, 1);
  ASSERT_EQ(w.length(), 4u);
  // After 40 bits only 24 are left in word 0; they take the value's low 24 bits, and the other 40
  // start word 1.
  EXPECT_EQ(w.dataWords()[0] >> 40, 0x0123456789ABCDEFull & 0xFFFFFF);
  EXPECT_EQ(w.dataWords()[1] & ((1ull << 40) - 1), 0x0123456789ABCDEFull >> 24);
  // The stream carries no widths of its own, so a reader has to ask for the same widths in the
  // same order as they were written.
  HxSrRndSgTransitionStreamReader r(w.dataWords());
  EXPECT_EQ(r.rdUInt64(40), 0x5Au);
  EXPECT_EQ(r.rdUInt64(64), 0x0123456789ABCDEFull);
  EXPECT_EQ(r.rdUInt8(1), 1u);

  HxSrRndSgTransitionStreamWriter exact;  // a write ending at bit 64 adds no word
  exact.wrUInt64(~0ull, 64);
  EXPECT_EQ(exact.length(), 3u);
  exact.wrUInt64(3, 2);
  EXPECT_EQ(exact.length(), 4u);
  // The first word is exactly full, so the next value starts at bit 0 of a new one.
  EXPECT_EQ(exact.dataWords()[1], 3u);
}

TEST(TransitionStreamCoding, EmptyStateAndColourBytes) {
  // With nothing held the coding comes down to the nine header bits, all set.
  EXPECT_EQ(code(emptyState()), std::vector<uint64_t>{0x1FF});

  HxSrVisWrTraitsState s = emptyState();
  s.hold(kColor, true);
  s.color = {0, 255, 128, 0};
  // Header 0x1FF, trait mask 0x8 at bit 9; colour from bit 24: 0 -> "0", 255 -> "11",
  // 128 -> "10" and eight bits, 0 -> "0".
  uint64_t expected = 0x1FFull | (0x8ull << 9) | (1ull << 25) | (1ull << 26) | (1ull << 27) | (128ull << 29);
  // The colour codes follow one another: bit 24 for 0, bits 25 and 26 for 255, bits 27 and 28 plus
  // 29 to 36 for 128, and bit 37 for the last 0. Zero bits leave no trace in the sum, so only the
  // set ones appear in it.
  EXPECT_EQ(code(s), std::vector<uint64_t>{expected});
}

TEST(TransitionStreamCoding, MarkersAreNeverCoded) {
  HxSrVisWrTraitsState s = emptyState();
  s.hold(kMaterial, true);
  s.material = 77;
  HxSrVisWrTraitsState marked = s;
  marked.hold(kSelectionMarker, true);
  marked.hold(kMetafileMarker, true);
  marked.selectionMarker = 5;
  marked.metafileMarker = 6;
  // Neither the marker values nor the fact that they are held may reach the stream, so states that
  // differ only in markers share one coding.
  EXPECT_EQ(code(s), code(marked));
}

// Fills a state with random values, codes it, reads it into an empty state and compares. The seed
// is fixed, so a failing round can be repeated.
TEST(TransitionStreamCoding, RandomStatesRoundTrip) {
  std::mt19937_64 rng(17);
  for (int round = 0; round < 500; ++round) {
    HxSrVisWrTraitsState s = emptyState();
    // The low mask keeps bits 13 and 14 clear. In the upper half, bits 16 to 19 and 24 to 28 start
    // clear and the rest are set.
    s.setFlags = (uint32_t(rng()) & 0x9FFF) | (0xFFFF0000u & ~((0xFu << 16) | (0x1Fu << 24)));
    HxSrRndSgTransitionCoding::setNotSetMasks(s, uint32_t(rng()), uint32_t(rng()));
    s.enabled.attributes = uint8_t(rng()) | 0xF0;
    s.enabled.shadings = uint8_t(rng()) | 0xE0;
    s.cullFace = rng() & 0xF;
    s.hlrStencil = rng() & 1;
    s.geometryMarker = HxSrVisGeomType(rng() & 0xF);
    // Red is forced to 0 and green to 255 about one time in three, so that the short colour codes
    // turn up often beside the eight-bit ones.
    s.color = {uint8_t(rng() % 3 == 0 ? 0 : rng()), uint8_t(rng() % 3 == 0 ? 255 : rng()), uint8_t(rng()),
               uint8_t(rng())};
    s.lineStipple = rng() & 0x1F;
    s.polygonStipple = rng() & 0xF;
    s.visibilityFlags = uint8_t(rng());
    s.lineweight = {rng(), uint8_t(1 + 2 * (rng() & 1))};  // kinds that come back unchanged
    // Yields either 3 or a byte whose two low bits are 01, with the upper six bits random.
    s.lineStyle = HxSrVisLwdStyle((rng() & 1) ? 3 : uint8_t((rng() & 0xFC) | 1));
    s.program = rng();
    s.material = rng();
    s.visualStyle = rng();
    s.selectionStyle = uint32_t(rng());

    HxSrRndSgTransitionStreamWriter w;
    sgTraitsStateToTransitionStream(w, s);
    HxSrRndSgTransitionStreamReader r(w.dataWords());
    HxSrVisWrTraitsState back = emptyState();
    sgTransitionStreamToTraitsState(back, r);
    // Compares bits 0 to 14, 16 to 19 and 24 to 28; the remaining bits are not part of the check.
    ASSERT_EQ(back.setFlags & 0x1F0F7FFF, s.setFlags & 0x1F0F7FFF) << round;
    for (uint32_t bit = 0; bit < kNumValueTraits; ++bit) {
      // A trait that is not held has no value to carry over, so its random content is not
      // compared.
      if (s.holds(bit)) {
        ASSERT_TRUE(HxSrVisWrTraitsState::sameValue(bit, s.value(bit), back.value(bit))) << bit;
      }
    }
    // Attribute values are compared unless all four of their bits in setFlags are on; the shadings
    // below follow the same rule with five bits.
    if ((s.setFlags >> 16 & 0xF) != 0xF) {
      EXPECT_EQ(back.enabled.attributes & 0xF, s.enabled.attributes & 0xF);
    }
    if ((s.setFlags >> 24 & 0x1F) != 0x1F) {
      EXPECT_EQ(back.enabled.shadings & 0x1F, s.enabled.shadings & 0x1F);
    }
  }
}

// Kind 0 does not survive the trip: the bits come back unchanged but under kind 2. That is why the
// random test uses kinds 1 and 3 only.
TEST(TransitionStreamCoding, IntegerLineweightComesBackAsKindTwo) {
  HxSrVisWrTraitsState s = emptyState();
  s.hold(kLineweight, true);
  s.lineweight = {0x123456789ull, 0};
  HxSrRndSgTransitionStreamWriter w;
  sgTraitsStateToTransitionStream(w, s);
  HxSrRndSgTransitionStreamReader r(w.dataWords());
  HxSrVisWrTraitsState back = emptyState();
  sgTransitionStreamToTraitsState(back, r);
  EXPECT_EQ(back.lineweight.kind, 2u);
  EXPECT_EQ(back.lineweight.bits, 0x123456789ull);
}

// Follows two writers through the pool's two lists. A writer is on the in-use list from take to
// give and on the free list in between.
TEST(TransitionStreamWritersPool, GivenWritersComeBackEmptiedBeforeNewOnesAreMade)
{
  HxSrRndSgTransitionStreamWritersPool pool;
  auto* a = pool.take();
  auto* b = pool.take();
  EXPECT_EQ(pool.inUse().first, a);
  EXPECT_EQ(pool.inUse().last, b);
  a->writer.wrUInt64(0xFFFF, 16);
  // Measured before the writer is given back, so the check below shows that it is emptied on its
  // return and not only when it is taken again.
  const uint32_t written = a->writer.length();
  pool.give(a);
  EXPECT_EQ(pool.inUse().first, b);
  EXPECT_EQ(pool.freeList().first, a);
  EXPECT_LT(a->writer.length(), written);
  EXPECT_EQ(pool.take(), a); // the given one is taken again before a new one is made
  EXPECT_TRUE(pool.freeList().empty());
  // A writer taken again joins the end of the in-use list, behind b, although it was made first.
  EXPECT_EQ(pool.inUse().last, a);
}

// Lengths are chosen to fill a block exactly: 100 + 100 + 56 = 256 words. The slots are word
// offsets in the block, so the three streams start at 0, 100 and 200.
TEST(TransitionStreamPool, PlacesStreamsInBlocksBySizeClass) {
  HxSrRndSgTransitionStreamPool pool;
  auto w100 = writerOfLength(100), w56 = writerOfLength(56);
  HxSrRndSgTransitionStream* a = pool.streamInit(w100);
  HxSrRndSgTransitionStream* b = pool.streamInit(w100);
  HxSrRndSgTransitionStream* c = pool.streamInit(w56);
  ASSERT_EQ(pool.numBlocks(), 1u);
  EXPECT_EQ(a->block(), c->block());
  EXPECT_EQ(b->slot(), 100u);
  EXPECT_EQ(c->slot(), 200u);
  EXPECT_EQ(a->block()->runLength, 0u);
  // The last data word of the 56: data index 53 is stream word 55, which the helper filled with 7
  // + 55 = 62.
  EXPECT_EQ(c->data()[53], 7u + 55);

  HxSrRndSgTransitionStream::Block* block = a->block();
  // Freeing the middle stream opens a run of 100 words at offset 100, and the block is filed under
  // that length.
  pool.streamFree(b);
  EXPECT_EQ(block->runStart, 100u);
  EXPECT_EQ(block->runLength, 100u);
  EXPECT_EQ(pool.classes().count(100), 1u);
  b = pool.streamInit(writerOfLength(60));  // fits the freed run
  EXPECT_EQ(b->block(), block);
  EXPECT_EQ(b->slot(), 100u);
  // The 60 words are cut from the front of the run, so the rest starts at 160 and is 40 long.
  EXPECT_EQ(block->runStart, 160u);
  EXPECT_EQ(block->runLength, 40u);
  // When its last stream goes, the block goes too, and no size class may still refer to it.
  for (auto* s : {a, b, c}) pool.streamFree(s);
  EXPECT_EQ(pool.numBlocks(), 0u);
  EXPECT_TRUE(pool.classes().empty());

  // At 256 words a stream still fits a block and uses all of it. One word more gets storage of its
  // own, without a block, and is freed through externalFree.
  HxSrRndSgTransitionStream* whole = pool.streamInit(writerOfLength(256));
  EXPECT_EQ(whole->block()->runLength, 0u);
  HxSrRndSgTransitionStream* own = pool.streamInit(writerOfLength(257));
  EXPECT_EQ(own->block(), nullptr);
  EXPECT_EQ(own->length(), 257u);
  HxSrRndSgTransitionStreamPool::externalFree(own);
  // A stream in a block can also be freed through itself; the pool then drops the empty block just
  // as it does after streamFree.
  whole->releaseMe();
  EXPECT_EQ(pool.numBlocks(), 0u);
}

TEST(TransitionStreamPool, HashAndCompareFollowContent) {
  HxSrRndSgTransitionStreamPool pool;
  // The data words are 3, 4 for a and b, then 2, 3, 4 for longer and 4, 5 for bigger. The longer
  // stream has the smallest first word, so it can only rank last by its length.
  auto* a = pool.streamInit(writerOfLength(4, 1));
  auto* b = pool.streamInit(writerOfLength(4, 1));
  auto* longer = pool.streamInit(writerOfLength(5, 0));
  auto* bigger = pool.streamInit(writerOfLength(4, 2));
  EXPECT_EQ(a->compare(*b), 0);
  EXPECT_EQ(a->hash(), b->hash());
  EXPECT_NE(a->hash(), bigger->hash());
  EXPECT_EQ(a->compare(*bigger), -1);
  EXPECT_EQ(bigger->compare(*longer), -1);  // shorter is smaller whatever the words hold
  EXPECT_EQ(longer->compare(*a), 1);
  // A new stream starts with a count of zero, so the first addRef returns 1.
  EXPECT_EQ(a->addRef(), 1u);
  EXPECT_EQ(a->addRef(), 2u);
  EXPECT_EQ(a->release(), 1u);
  EXPECT_EQ(a->length(), 4u);  // the count shares the header word with the length
  for (auto* s : {a, b, longer, bigger}) pool.streamFree(s);
}

// Loads two states one after the other and checks what changed between them, once from the states
// and once from their coded streams. Both ways must give the same answer.
TEST(TransitionStreamDiff, ChangesBetweenTwoStates) {
  HxSrRndSgTransitionStreamDiffCalc calc;
  struct Case {
    const char* name;
    void (*first)(HxSrVisWrTraitsState&);
    // Null means that the first setup is used for both states.
    void (*second)(HxSrVisWrTraitsState&);
    // The two masks read in opposite ways: a set bit in traits marks a change, while a set bit in
    // attributes marks a switch that stayed the same.
    uint32_t traits;
    uint8_t attributes;
  };
  // A different stipple sets only its own bit, 0x10, although lineweight is held too, because its
  // value is equal in both. Switch 16 is attribute bit 0, so turning it on clears that bit: 0xFF
  // becomes 0xFE.
  const Case cases[] = {
      {"same state twice",
       [](HxSrVisWrTraitsState& s) {
         s.holdSwitch(16, true);
         s.setSwitchEnabled(16, false);
         s.holdSwitch(17, true);
         s.hold(kLineStipple, true);
         s.lineStipple = 3;
       },
       nullptr, 0, 0xFF},
      {"line stipple differs",
       [](HxSrVisWrTraitsState& s) {
         s.hold(kLineStipple, true);
         s.lineStipple = 3;
         s.hold(kLineweight, true);
       },
       [](HxSrVisWrTraitsState& s) {
         s.hold(kLineStipple, true);
         s.lineStipple = 4;
         s.hold(kLineweight, true);
       },
       0x10, 0xFF},
      {"attribute disabled then enabled",
       [](HxSrVisWrTraitsState& s) {
         s.holdSwitch(16, true);
         s.setSwitchEnabled(16, false);
       },
       [](HxSrVisWrTraitsState& s) {
         s.holdSwitch(16, true);
         s.setSwitchEnabled(16, true);
       },
       0, 0xFE},
  };
  for (const Case& c : cases) {
    HxSrVisWrTraitsState a = emptyState(), b = emptyState();
    c.first(a);
    (c.second ? c.second : c.first)(b);
    for (bool viaStream : {false, true}) {
      // One calculator serves all cases, so what earlier rounds accumulated has to be cleared
      // first.
      calc.clearState();
      if (viaStream) {
        HxSrRndSgTransitionStreamWriter wa, wb;
        sgTraitsStateToTransitionStream(wa, a);
        sgTraitsStateToTransitionStream(wb, b);
        calc.loadState(*wa.asStream());
        calc.loadState(*wb.asStream());
      } else {
        calc.loadState(a);
        calc.loadState(b);
      }
      EXPECT_EQ(calc.changedTraits(), c.traits) << c.name;
      EXPECT_EQ(calc.sameAttributes(), c.attributes) << c.name;
      EXPECT_EQ(calc.sameShadings(), 0xFF) << c.name;
    }
  }
}

TEST(TransitionStreamDiff, UnsetTraitsFallBackToTheBase) {
  HxSrVisWrTraitsState base = emptyState();
  base.hold(kCullFace, true);
  base.cullFace = 1;
  // The calculator takes the base by address, so the base must outlive it here.
  HxSrRndSgTransitionStreamDiffCalc calc(&base);
  HxSrVisWrTraitsState a = emptyState(), b = emptyState();
  a.hold(kCullFace, true);
  a.cullFace = 2;
  calc.clearState();
  calc.loadState(a);
  calc.loadState(b);  // leaves cull face unset: it goes back to the base's 1
  // Cull face goes from 2 to the base's 1, which counts as a change although the second state
  // never mentions it.
  EXPECT_EQ(calc.changedTraits(), 1u << kCullFace);
  EXPECT_EQ(calc.accumulated().cullFace, 1u);
  // Closes the comparison: the changes are forgotten and the mask is empty again.
  calc.finalizeState();
  EXPECT_EQ(calc.changedTraits(), 0u);
}
