// Stream-connection differences, multistreams, weight functions and the weights map's
// shared transition streams and connections.

#include <gtest/gtest.h>

#include <vector>

#include "MetafileTestUtil.h"
#include "balancing/HxSrRndSgWeightsMap.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "transitions/HxSrRndSgStreamConnectionUtils.h"
#include "transitions/HxSrRndSgTransitionStreamCoding.h"
#include "transitions/HxSrRndSgTransitionStreamPool.h"
#include "streams/HxSrRndSgStream.h"
#include "writer/HxSrVisMetafileWriter.h"

using namespace HxSrVisWrTouchFlags;
namespace Utils = HxSrRndSgStreamConnectionUtils;

namespace {
// Scoring of stream connections is checked from the bottom up: connections built by hand go
// through compute_diff, then a weights map is driven through its manager, and last two recorded
// metafile streams supply the connections. Line stipple tells the test states apart, so states
// with different values differ in a single trait and score 0.75. The map tests on the shared
// fixture end by dropping their references and expecting the counts to fall back to zero, which
// exposes a reference that a repeated search failed to give back.
HxSrVisWrTraitsState stateWithStipple(uint8_t stipple) {
  HxSrVisWrTraitsState s;
  s.reset();
  s.hold(kLineStipple, true);
  s.lineStipple = stipple;
  return s;
}

// Streams and connections made by hand, without a manager.
struct ConnectionsFixture {
  HxSrRndSgTransitionStreamPool pool;
  std::vector<HxSrRndSgStreamConnection*> connections;
  // These connections have no detacher and are never released, so the fixture owns them outright
  // and deletes them while the pool still exists.
  ~ConnectionsFixture() {
    for (auto* c : connections) delete c;
  }
  HxSrRndSgTransitionStream* stream(const HxSrVisWrTraitsState& s) {
    HxSrRndSgTransitionStreamWriter w;
    sgTraitsStateToTransitionStream(w, s);
    return pool.streamInit(w);
  }
  HxSrRndSgStreamConnection* single(HxSrRndSgTransitionStream* ts, uint16_t type) {
    auto* c = new HxSrRndSgStreamConnection();
    c->m_transitionStream = ts;
    c->m_subStream = type;
    c->m_numStreams = 1;
    connections.push_back(c);
    return c;
  }
  // The sub-stream stays 0, since each element carries its own type. The stream count is derived
  // from the data words written, not from the size of the list, so the packing is tested along
  // with it.
  HxSrRndSgStreamConnection* multi(const std::vector<std::pair<HxSrRndSgTransitionStream*, uint32_t>>& elements) {
    HxSrRndSgTransitionStreamWriter w;
    for (auto& e : elements) Utils::writeMultistreamElement(w, e.first, Utils::codeFromType(e.second));
    auto* c = new HxSrRndSgStreamConnection();
    c->m_transitionStream = pool.streamInit(w);
    c->m_numStreams = uint8_t(HxSrRndSgStreamConnection::computeNumStreamsByData(c->m_transitionStream));
    connections.push_back(c);
    return c;
  }
};
}  // namespace

TEST(StreamConnectionDiff, SingleConnections) {
  ConnectionsFixture f;
  HxSrRndSgTransitionStream* a = f.stream(stateWithStipple(1));
  HxSrRndSgTransitionStream* b = f.stream(stateWithStipple(2));
  // The low three bits hold the geometry kind and must match exactly. The higher bits are options
  // that each cost a factor when only one side has them.
  constexpr uint32_t kTris = 4, kIndexed = 0x20, kColors = 0x40, kNormals = 0x80, kUvs = 0x100;
  struct Case {
    const char* name;
    HxSrRndSgTransitionStream *s1, *s2;
    uint32_t t1, t2;
    Utils::Weight weight;
    double score;
    uint16_t flags;
  };
  // Scores are products of fixed factors: 0.25 for an indexing conflict, 0.9 for each array only
  // in the first, 0.5 for each only in the second. Two arrays only in the first give 0.9 * 0.9 =
  // 0.81. A product under the threshold collapses to 0.0 with flag 1, unless the colour flag lets
  // it through, as 0.9 does against 0.95.
  const Case cases[] = {
      {"identical", a, a, kTris, kTris, {0.5, 0}, 1.0, 2},
      {"geometry kinds differ", a, a, kTris, 1, {0.5, 0}, 0.0, 1},
      {"indexing differs, high threshold", a, a, kTris, kTris | kIndexed, {0.3, 0}, 0.0, 1},
      {"indexing differs, low threshold", a, a, kTris, kTris | kIndexed, {0.2, 0}, 0.25, 0},
      {"colour array only, colour may pass", a, a, kTris | kColors, kTris, {0.95, 4}, 0.9, 4},
      {"colour array only, colour counts", a, a, kTris | kColors, kTris, {0.5, 0}, 0.9, 0},
      {"array only in the second", a, a, kTris, kTris | kNormals, {0.4, 0}, 0.5, 0},
      {"two arrays only in the first", a, a, kTris | kNormals | kUvs, kTris, {0.5, 0}, 0.81, 0},
      {"one trait differs", a, b, kTris, kTris, {0.5, 0}, 0.75, 0},
      // 0.25 * 0.25 passes a threshold of 0.05, but thresholds below 0.1 are raised to it.
      {"threshold raised to 0.1", a, a, kTris, kTris | kIndexed | kNormals | kUvs, {0.05, 0}, 0.0, 1},
  };
  // One calculator serves all the cases, because each comparison of transition streams clears its
  // state first.
  HxSrRndSgTransitionStreamDiffCalc calc;
  for (const Case& c : cases) {
    auto r = Utils::compute_diff(f.single(c.s1, uint16_t(c.t1)), f.single(c.s2, uint16_t(c.t2)), calc, c.weight);
    EXPECT_NEAR(r.score, c.score, 1e-12) << c.name;
    EXPECT_EQ(r.flags, c.flags) << c.name;
  }
}

TEST(StreamConnectionDiff, MultistreamLayoutAndIteration) {
  ConnectionsFixture f;
  std::vector<std::pair<HxSrRndSgTransitionStream*, uint32_t>> elements;
  // The last element gets type 0x64 while the others have 4, so a type read from the wrong group
  // or slot shows up.
  for (uint8_t i = 0; i < 6; ++i) elements.push_back({f.stream(stateWithStipple(i)), 4u | (i == 5 ? 0x60u : 0u)});
  HxSrRndSgStreamConnection* m = f.multi(elements);
  EXPECT_EQ(m->m_transitionStream->numDataWords(), 8u);  // a full group, then type and two streams
  // Eight words make one full group of five, worth four streams, and three more words, worth two:
  // 4 + 2 = 6.
  EXPECT_EQ(m->m_numStreams, 6u);
  Utils::MultistreamIterator it(*m->m_transitionStream);
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(it.getStream(), elements[i].first) << i;
    EXPECT_EQ(it.getStreamType(), elements[i].second) << i;
    EXPECT_EQ(m->stream(i), elements[i].first);
    // The step from element 3 to element 4 crosses into the second group and must skip its type
    // word. The step after element 5 reports the end.
    EXPECT_EQ(it.next(), i < 5) << i;
  }
  // Words 0 and 5 hold types, so the second group's streams are in words 6 and 7.
  EXPECT_EQ(m->m_transitionStream->data()[7], reinterpret_cast<uint64_t>(elements[5].first));
}

TEST(StreamConnectionDiff, SingleAgainstMultistream) {
  ConnectionsFixture f;
  HxSrRndSgTransitionStream* a = f.stream(stateWithStipple(1));
  HxSrRndSgTransitionStream* b = f.stream(stateWithStipple(2));
  HxSrRndSgTransitionStream* c = f.stream(stateWithStipple(3));
  // The identical element stands second, so the search must go on past b, which scores only 0.75.
  // The third has another geometry kind and can't match.
  HxSrRndSgStreamConnection* multi = f.multi({{b, 4}, {a, 4}, {c, 1}});
  HxSrRndSgStreamConnection* single = f.single(a, 4);
  HxSrRndSgTransitionStreamDiffCalc calc;
  auto r = Utils::compute_diff(single, multi, calc, {0.5, 0});
  EXPECT_NEAR(r.score, 0.64, 1e-12);  // the identical element, times 0.8 per further stream
  EXPECT_EQ(r.flags, 0u);
  r = Utils::compute_diff(multi, single, calc, {0.5, 0});
  // With the multistream first, the two spare streams cost 0.9 each instead of 0.8, so the score
  // depends on the order of the arguments.
  EXPECT_NEAR(r.score, 0.81, 1e-12);
  r = Utils::compute_diff(multi, multi, calc, {0.5, 0});
  EXPECT_NEAR(r.score, 1.0, 1e-12);
  HxSrRndSgStreamConnection* other = f.multi({{b, 4}, {a, 4}});
  r = Utils::compute_diff(multi, other, calc, {0.5, 0});
  EXPECT_NEAR(r.score, 0.9, 1e-12);  // every element of the second matched, one of the first left over
}

TEST(WeightFunctions, SettingsChooseAndRefuse) {
  HxSrRndSgSceneGraphGlobal manager;
  HxSrRndSgWeightsMap& map = manager.weightsMap();
  ASSERT_EQ(map.kind(), HxSrRndSgWeightFunction::kExact);
  auto* exact = dynamic_cast<const HxSrRndSgExactWeightFunctionDef*>(&map.weightFunction());
  ASSERT_NE(exact, nullptr);
  EXPECT_DOUBLE_EQ(exact->ratio(), 0.5);
  EXPECT_EQ(exact->mode(), 4u);

  HxSrRndSgSceneGraphGlobalSettings s = manager.globalSettings();
  s.m_weightThreshold = 100;
  // isValid answers whether the current function still fits the settings, so a changed threshold
  // makes it false until the update.
  EXPECT_FALSE(map.weightFunction().isValid(s));
  map.updateWeightFunction(s);
  EXPECT_EQ(dynamic_cast<const HxSrRndSgExactWeightFunctionDef&>(map.weightFunction()).mode(), 6u);
  s.m_weightThreshold = 2, s.m_weightThresholdScale = 2;  // the same ratio over another denominator
  EXPECT_TRUE(map.weightFunction().isValid(s));

  s.m_weightThreshold = 40, s.m_weightThresholdScale = 0;  // a ratio over nothing is refused
  EXPECT_FALSE(map.weightFunction().isValid(s));
  EXPECT_EQ(thrownCode([&] { map.updateWeightFunction(s); }), long(kSgInvalidInput));
  // The refused update must leave the function from the previous settings in place, with its mode
  // unchanged.
  EXPECT_EQ(map.kind(), HxSrRndSgWeightFunction::kExact);
  EXPECT_EQ(dynamic_cast<const HxSrRndSgExactWeightFunctionDef&>(map.weightFunction()).mode(), 6u);

  s.m_weightFunction = 7;
  EXPECT_EQ(thrownCode([&] { map.updateWeightFunction(s); }), long(kSgMissingObject));
  // An unknown kind, unlike a bad ratio, does replace the function: the stub is installed even
  // though the call throws.
  EXPECT_EQ(map.kind(), HxSrRndSgWeightFunction::kStub);
  map.updateWeightFunction(s);  // the stub stays without complaint
  EXPECT_EQ(map.weight(nullptr, nullptr), HxSrRndSgWeight::none());
}

namespace {
struct WeightsMapTest : ::testing::Test {
  HxSrRndSgSceneGraphGlobal manager;
  // Bound from the manager, so it has to be declared after it; members are initialised in
  // declaration order.
  HxSrRndSgWeightsMap& map = manager.weightsMap();
  std::vector<HxSrVisWrTraitsState> states;

  WeightsMapTest() {
    for (uint8_t i = 0; i < 8; ++i) states.push_back(stateWithStipple(i));
  }
  void useFunction(uint32_t kind) {
    HxSrRndSgSceneGraphGlobalSettings s = manager.globalSettings();
    s.m_weightFunction = kind;
    map.updateWeightFunction(s);
  }
  // Each pair is an index into states and a stream type. The items point into the states vector,
  // which doesn't grow after the constructor, so the pointers hold during the search.
  HxSrRndSgStreamConnection* connect(std::vector<std::pair<int, uint32_t>> chain, uint32_t mask = 0) {
    std::vector<HxSrRndSgTraitsChainState> items;
    for (auto& c : chain) items.push_back({&states[c.first], c.second});
    return map.computeConnection(items, mask);
  }
  uint64_t streamWords() { return manager.allocationCounters().count(HxSrRndSgAllocationCounters::kTransitionStreams); }
};
}  // namespace

TEST_F(WeightsMapTest, EqualStatesShareOneConnection) {
  HxSrRndSgStreamConnection* c1 = connect({{1, 4}});
  HxSrRndSgStreamConnection* c2 = connect({{1, 4}});
  HxSrRndSgStreamConnection* c3 = connect({{2, 4}});
  EXPECT_EQ(c1, c2);
  EXPECT_NE(c1, c3);
  EXPECT_EQ(c1->m_numStreams, 1u);
  EXPECT_EQ(c1->m_transitionStream->refCount(), 1u);  // the second search gave its reference back
  EXPECT_EQ(map.numConnections(), 2u);
  // An empty chain gives the shared null connection and adds nothing to the map.
  EXPECT_EQ(connect({}), HxSrRndSgWeightsMap::nullConnection());

  useFunction(HxSrRndSgWeightFunction::kBinary);
  // The same two connections are weighed under three functions: binary accepts only the same
  // connection, heap accepts two different states but not the null connection, and exact gives a
  // graded score.
  EXPECT_EQ(map.weight(c1, c2), HxSrRndSgWeight::identical());
  EXPECT_EQ(map.weight(c1, c3), HxSrRndSgWeight::none());
  useFunction(HxSrRndSgWeightFunction::kHeap);
  EXPECT_EQ(map.weight(c1, c3), HxSrRndSgWeight::identical());
  EXPECT_EQ(map.weight(c1, HxSrRndSgWeightsMap::nullConnection()), HxSrRndSgWeight::none());
  useFunction(HxSrRndSgWeightFunction::kExact);
  // One differing trait scores 0.75, above the default ratio of 0.5. Scaled to 16 bits, 49151.25
  // is cut to 49151.
  EXPECT_EQ(map.weight(c1, c3).value, uint16_t(0.75 * 65535));
  EXPECT_EQ(map.weight(c1, c1), HxSrRndSgWeight::identical());

  // The last reference of each connection frees it and its stream.
  c1->addRef();
  // A connection is detached only when its count drops from one to zero, and the map's own lookups
  // leave it at zero, so a reference must be taken before release can free it.
  c3->addRef();
  c1->release();
  c3->release();
  EXPECT_EQ(map.numConnections(), 0u);
  EXPECT_EQ(map.numTransitionStreams(false), 0u);
  EXPECT_EQ(streamWords(), 0u);
}

TEST_F(WeightsMapTest, ChainsBecomeMultistreamsAndStripsNeedTheMask) {
  constexpr uint32_t kLines = 1, kLineStrip = 0x8 | 1;
  HxSrRndSgStreamConnection* m = connect({{1, kLines}, {2, kLines | 0x20}, {3, 4}});
  ASSERT_EQ(m->m_numStreams, 3u);
  EXPECT_EQ(m->m_subStream, 0u);
  EXPECT_EQ(m->streamType(1), kLines | 0x20);
  EXPECT_EQ(map.numTransitionStreams(true), 1u);
  EXPECT_EQ(connect({{1, kLines}, {2, kLines | 0x20}, {3, 4}}), m);  // elements given back on the hit
  EXPECT_EQ(m->stream(0)->refCount(), 1u);

  // A strip state counts only when the mask names its strips.
  HxSrRndSgStreamConnection* plain = connect({{4, kLines}});
  // Without the mask the strip state is skipped, leaving a chain of one state, which finds the
  // existing single connection.
  EXPECT_EQ(connect({{4, kLines}, {5, kLineStrip}}), plain);
  HxSrRndSgStreamConnection* both = connect({{4, kLines}, {5, kLineStrip}}, HxSrRndSgWeightsMap::kLineStrips);
  EXPECT_EQ(both->m_numStreams, 2u);

  for (auto* c : {m, plain, both}) {
    c->addRef();
    c->release();
  }
  EXPECT_EQ(map.numTransitionStreams(true), 0u);
  EXPECT_EQ(map.numTransitionStreams(false), 0u);
  EXPECT_EQ(streamWords(), 0u);
}

TEST(LRUBucket, FullBucketReplacesTheLeastHitEntry) {
  struct Eq {
    bool operator()(int a, int b) const { return a == b; }
  };
  HxSrRndSgLRUBucket<int, Eq> bucket;
  for (int v : {1, 2, 3, 4}) bucket.registerEntrance(v);
  EXPECT_EQ(bucket.first()->value, 4);
  // Registering a value already present adds a hit. After these loops and the line for 2, the
  // registrations stand at four for 1, three for 3, two for 2 and one for 4.
  for (int i = 0; i < 3; ++i) bucket.registerEntrance(1);  // 1 becomes the most used
  for (int i = 0; i < 2; ++i) bucket.registerEntrance(3);
  bucket.registerEntrance(2);
  std::vector<int> order;
  for (auto* e = bucket.first(); e; e = e->next) order.push_back(e->value);
  EXPECT_EQ(order.back(), 4);  // the fewest hits
  bucket.registerEntrance(5);
  order.clear();
  for (auto* e = bucket.first(); e; e = e->next) order.push_back(e->value);
  EXPECT_EQ(order.size(), 4u);
  // The newcomer goes to the front despite having the fewest hits; otherwise it would be the next
  // to be replaced.
  EXPECT_EQ(order.front(), 5);
  EXPECT_EQ(std::count(order.begin(), order.end(), 4), 0);
  // Only the first two entries are probed.
  EXPECT_NE(bucket.probe(order[1]), nullptr);
  EXPECT_EQ(bucket.probe(order[3]), nullptr);
}

TEST_F(WeightsMapTest, ConnectionsOfARealStreamFollowItsTraits) {
  using Writer = HxSrVisMetafileWriter;
  auto triangle = [](Writer& w, double x) {
    const HxGePoint3d p[] = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
    auto* e = w.getPackEntry(2, nullptr, kWrCreateEntry);
    w.addVertexes(e, 3, p, nullptr, 0x20);
    w.releasePackEntry(e);
  };
  HxSrRndSgStream changing, steady;
  {
    // The writer lives in its own block, so it is completed and destroyed before the map reads the
    // stream.
    Writer w;
    w.beginWriting(&changing, false);
    w.setColor(nullptr, {1, 2, 3, 255});
    triangle(w, 0);
    w.setProgram(nullptr, 7);
    triangle(w, 5);
    w.completeWriting(true);
  }
  {
    Writer w;
    w.beginWriting(&steady, false);
    w.setColor(nullptr, {1, 2, 3, 255});
    triangle(w, 0);
    w.completeWriting(true);
  }
  HxSrRndSgStreamConnections a, b;
  map.updateStreamConnections(&changing, a);
  map.updateStreamConnections(&steady, b);
  ASSERT_NE(a.input(), nullptr);
  EXPECT_NE(a.input()->m_transitionStream, nullptr);
  EXPECT_NE(a.input(), a.output());  // the program set halfway changes what it leaves
  EXPECT_EQ(b.input(), b.output());
  EXPECT_EQ(a.input(), b.input());   // both begin in the same state, shared
  // One reference is for the input of a and two are for b, whose input and output are the same
  // connection.
  EXPECT_EQ(a.input()->refCount(), 3);
  EXPECT_EQ(map.weight(a.input(), b.output()), HxSrRndSgWeight::identical());
  EXPECT_LT(map.weight(a.output(), b.input()).value, 0xFFFFu);
  // Both holders must let go before the counts are read, since they share a connection.
  a.clear();
  b.clear();
  EXPECT_EQ(map.numConnections(), 0u);
  EXPECT_EQ(streamWords(), 0u);
}
