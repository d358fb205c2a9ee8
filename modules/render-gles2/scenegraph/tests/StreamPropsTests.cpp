// Stream property records: kinds fixed at first use, compare-guarded sets, merges and
// differences, and a stream's own transform reaching the render stream.

#include <gtest/gtest.h>

#include <cstring>

#include "MetafileTestUtil.h"
#include "SceneGraphTestUtil.h"
#include "queries/HxSrRndSgVolumes.h"

namespace {
using P = HxSrRndSgStreamProps;

// Gives each test its own property manager and two records. The records' values belong to the
// manager, so the destructor clears both while props and counters are still alive.
struct StreamPropsTest : ::testing::Test
{
  HxSrRndSgAllocationCounters counters;
  HxSrRndSgStreamPropsManager props;
  StreamPropsTest() { props.setMtContext(nullptr, &counters, 1); }
  ~StreamPropsTest() override
  {
    for (P* r : {&a, &b})
      props.clearProperties(*r);
  }
  P a, b;
};

TEST_F(StreamPropsTest, SetsResetsAndKinds)
{
  EXPECT_TRUE(props.setIdProperty(a, P::kPropLayer, 5, true));
  EXPECT_FALSE(props.setIdProperty(a, P::kPropLayer, 5, true));
  // With the compare flag off, an equal value is written again and reported as a change; with it
  // on, the line above returned false.
  EXPECT_TRUE(props.setIdProperty(a, P::kPropLayer, 5, false));
  EXPECT_TRUE(props.setIdProperty(a, P::kPropOwner, 9, true)); // inserted before the layer
  EXPECT_TRUE(props.setStringProperty(a, P::kPropName, HxString(L"wall"), true));
  EXPECT_EQ(*props.idProperty(a, P::kPropOwner), 9u);
  EXPECT_EQ(*props.idProperty(a, P::kPropLayer), 5u);
  EXPECT_EQ(a.m_nativeMask, (1u << 0) | (1u << 2) | (1u << 7));
  // The bytes cover three live values. Setting the layer three times left one value, not three.
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kPropValueBytes), 48u);

  // The kind sticks to the type within this manager, so the matrix set below throws. The next test
  // can store a matrix under the same type because every TEST_F builds a new manager.
  EXPECT_TRUE(props.setIdProperty(a, P::kPropTransform, 3, true)); // type 1 becomes an id type
  EXPECT_EQ(thrownCode([&] { props.setMatrixProperty(a, P::kPropTransform, HxGeMatrix3d(), true); }),
            long(kSgKindMismatch));
  EXPECT_TRUE(props.resetProperty(a, P::kPropTransform));
  EXPECT_FALSE(props.resetProperty(a, P::kPropTransform));
  EXPECT_EQ(*props.idProperty(a, P::kPropLayer), 5u);
  EXPECT_TRUE(props.clearProperties(a));
  EXPECT_FALSE(props.clearProperties(a));
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kPropValueBytes), 0u);

  // A mask that announces a node the list does not hold is refused.
  a.m_nativeMask = 1u << P::kPropLayer;
  EXPECT_EQ(thrownCode([&] { props.setIdProperty(a, P::kPropLayer, 1, true); }), long(kSgMissingObject));
  // The mask must match the empty list again before the fixture's destructor clears this record.
  a.m_nativeMask = 0;
}

TEST_F(StreamPropsTest, MergeCompareAndDiff)
{
  HxGeMatrix3d shift = HxGeMatrix3d::translation({1, 0, 0});
  HxGeMatrix3d scale = HxGeMatrix3d::scaling(2);
  props.setIdProperty(a, P::kPropLayer, 1, true);
  props.setBooleanProperty(a, P::kPropBoolean, false, true);
  props.setMatrixProperty(a, P::kPropTransform, shift, true);
  props.setIdProperty(b, P::kPropLayer, 2, true);
  props.setIdProperty(b, P::kPropVisualStyle, 4, true);
  props.setBooleanProperty(b, P::kPropBoolean, true, true);
  props.setMatrixProperty(b, P::kPropTransform, scale, true);

  // Layer, boolean and transform differ in value, while the visual style exists only in b. Owner
  // is absent from both records, so it counts as equal in the check further down.
  EXPECT_EQ(props.diffProperties(a, b, 0xFFFF),
            (1u << P::kPropLayer) | (1u << P::kPropVisualStyle) | (1u << P::kPropBoolean) | (1u << P::kPropTransform));
  EXPECT_FALSE(props.compareProperties(a, b, 0xFFFF));
  EXPECT_TRUE(props.compareProperties(a, b, 1u << P::kPropOwner));

  // The result is the mask of conflicting types. Layer 1 against layer 2 has no winner, so the
  // merge drops the layer from a; the visual style, held by b alone, is taken over.
  EXPECT_EQ(props.mergeProperties(a, b, 0xFFFF), 1u << P::kPropLayer); // an id on both sides conflicts
  EXPECT_FALSE(a.hasNative(P::kPropLayer));
  EXPECT_EQ(*props.idProperty(a, P::kPropVisualStyle), 4u);
  // The order matters: a's matrix stands on the left, so b's scale acts first. A point at x = 1
  // goes to 2 and then to 3; the reverse order would give 4.
  EXPECT_TRUE(props.matrixProperty(a, P::kPropTransform)->isEqualTo(shift * scale));
  P copy;
  // Three values remain to copy: visual style, boolean and transform, the layer having been lost
  // in the merge.
  EXPECT_EQ(props.cloneProperties(copy, a, 0xFFFF, P::kSourceAny), 3u);
  EXPECT_TRUE(props.compareProperties(copy, a, 0xFFFF));
  // The fixture clears only a and b, so this local record has to give its values back itself.
  props.clearProperties(copy);
}

TEST(StreamTransforms, AStreamsOwnTransformIsPushedAroundItsIdOnly)
{
  SceneGraphFixture scene;
  HxSrRndSgStream* plain1 = scene.addStream();
  HxSrRndSgStream* moved = scene.addStream();
  HxSrRndSgStream* plain2 = scene.addStream();
  // The transform is stored in the properties of the stream's expansion, so the expansion has to
  // be attached first.
  HxSrRndSgExpand* e = scene.manager.attachStreamExpand(moved);
  const HxGeMatrix3d shift = HxGeMatrix3d::translation({50, 0, 0});
  scene.manager.streamPropsManager().setMatrixProperty(e->m_props, P::kPropTransform, shift, true);
  const uint64_t ids[] = {scene.id(plain1), scene.id(moved), scene.id(plain2)};
  scene.graph->appendStreams(ids, 3);

  // A window around x = 50 sees only the moved stream; a window around 0 sees the others.
  struct Case
  {
    double x;
    std::vector<uint64_t> expected;
  };
  // The 99 is the test's own mark for the 16 matrix words. In the stream, 3 opens the pushed
  // matrix, the moved id follows it, and 4 closes it, so neither plain stream is drawn under the
  // shift.
  const Case cases[] = {{0, {ids[0], ids[2]}}, {50, {3, 99, ids[1], 4}}};
  for (const Case& c : cases) {
    auto* box = new HxSrRndSgAABBShape(HxGeExtents3d({c.x - 1, -1, -1}, {c.x + 2, 2, 2}));
    auto query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(new HxSrRndSgQuery(box, nullptr));
    query->addRef();
    scene.graph->solveSceneGraph(query.get(), HxSrRndSgSceneGraph::kOrderingQuery, nullptr);
    uint32_t n = 0;
    const uint64_t* words = scene.graph->getRenderStream(&n);
    std::vector<uint64_t> got;
    for (uint32_t i = 0; i < n; ++i) {
      got.push_back(words[i]);
      // Ids are stream addresses, so they are not confused with the small command words 3 and 4.
      if (words[i] == 3) { // a pushed matrix: its 16 words, row after row
        double m[16];
        std::memcpy(m, words + i + 1, sizeof m);
        // Row after row, index 3 is the last column of the first row, which holds the x
        // translation.
        EXPECT_EQ(m[3], 50.0);
        got.push_back(99);
        // Together with the loop's own increment this lands on the word after the matrix: from i =
        // 0 to 16, then 17.
        i += 16;
      }
    }
    EXPECT_EQ(got, c.expected) << c.x;
  }
}

} // namespace

#include "streams/HxSrRndSgStreamPropsMap.h"

namespace {

TEST(StreamPropsMap, LayerEntriesComeAndGoWithTheirProperties)
{
  HxSrRndSgSceneGraphGlobal manager;
  // A map without a manager refuses the attach and stays empty.
  HxSrRndSgStreamPropsMap unbound;
  EXPECT_FALSE(unbound.attachIdProperty(1, P::kPropOwner, 5, false));
  EXPECT_FALSE(unbound.hasProperties());

  HxSrRndSgStreamPropsMap layers(&manager);
  EXPECT_EQ(layers.getProperties(7), nullptr);
  // An absent key yields the one shared empty record, compared here by address, so callers can
  // read it without a null check.
  EXPECT_EQ(&layers.getPropertiesSafe(7), &HxSrRndSgStreamPropsMap::kEmptyStreamProps);
  EXPECT_FALSE(layers.detachProperty(7, P::kPropName));

  EXPECT_TRUE(layers.attachStringProperty(7, P::kPropName, HxString(L"Walls"), true));
  EXPECT_FALSE(layers.attachStringProperty(7, P::kPropName, HxString(L"Walls"), true));
  EXPECT_TRUE(layers.attachBooleanProperty(8, P::kPropBoolean, false, true));
  EXPECT_FALSE(layers.hasProperties(8)); // only a boolean: counts as empty
  EXPECT_TRUE(layers.attachBooleanProperty(7, P::kPropBoolean, true, false));
  EXPECT_TRUE(layers.hasProperties(7));

  const auto& counters = manager.allocationCounters();
  EXPECT_GT(counters.count(HxSrRndSgAllocationCounters::kPropValueBytes), 0u);
  // Key 7 still had its boolean, yet the entry goes as a whole, since a lone boolean counts as
  // empty.
  EXPECT_TRUE(layers.detachProperty(7, P::kPropName)); // only the boolean is left: entry goes
  EXPECT_EQ(layers.getProperties(7), nullptr);
  // Returns true because key 8 still had an entry, although hasProperties(8) was false.
  EXPECT_TRUE(layers.clearProperties(8));

  // A device definition lands under its type with the value of that type's kind.
  HxSrVisPropertyDef def;
  def.type = HxSrVisPropertyDef::kTransform;
  def.matrix = HxGeMatrix3d::translation({1, 2, 3});
  EXPECT_TRUE(layers.attachProperty(9, def, false));
  const HxGeMatrix3d* stored =
      manager.streamPropsManager().matrixProperty(layers.getPropertiesSafe(9), P::kPropTransform);
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->isEqualTo(def.matrix));
  // The count is one past the last valid type. The attach is refused and the transform already
  // stored under key 9 stays until it is cleared below.
  def.type = HxSrVisPropertyDef::PropertyType(P::kNumPropTypes); // a type no record holds
  EXPECT_FALSE(layers.attachProperty(9, def, false));
  EXPECT_TRUE(layers.clearProperties(9));
  // Nothing is left to clear: key 7 went with its detach, and 8 and 9 were cleared one by one.
  EXPECT_FALSE(layers.clearProperties());
  EXPECT_EQ(counters.count(HxSrRndSgAllocationCounters::kPropValueBytes), 0u);
}

} // namespace

namespace {

// Two neighbouring members share one push and one closing word, and the third stream, outside the
// group, must come after that close.
TEST(StreamTransforms, AGroupTransformIsPushedOnceForConsecutiveMembers)
{
  SceneGraphFixture scene;
  auto& props = scene.manager.streamPropsManager();
  HxSrRndSgStreamPropsGroup* group = props.createPropertyGroup();
  props.setGroupMatrixProperty(group, P::kPropTransform, HxGeMatrix3d::translation({20, 0, 0}), true);
  std::vector<uint64_t> ids;
  for (int i = 0; i < 3; ++i) {
    HxSrRndSgStream* s = scene.addStream();
    scene.manager.attachStreamExpand(s);
    if (i < 2)
      props.groupStreamAttach(group, s);
    ids.push_back(scene.id(s));
  }
  scene.graph->appendStreams(ids.data(), 3);
  auto* box = new HxSrRndSgAABBShape(HxGeExtents3d({-100, -100, -100}, {100, 100, 100}));
  auto query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(new HxSrRndSgQuery(box, nullptr));
  query->addRef();
  scene.graph->solveSceneGraph(query.get(), HxSrRndSgSceneGraph::kOrderingQuery, nullptr);
  uint32_t n = 0;
  const uint64_t* words = scene.graph->getRenderStream(&n);
  // One push word, 16 matrix words, two member ids, the closing word and the third id make 21. A
  // push for each member would add 18 more.
  ASSERT_EQ(n, 1u + 16 + 2 + 1 + 1);
  EXPECT_EQ(words[0], 3u);
  // Word 17 is the first after the push word and its matrix.
  EXPECT_EQ(std::vector<uint64_t>(words + 17, words + n), (std::vector<uint64_t>{ids[0], ids[1], 4, ids[2]}));
  // The members' boxes are found where the group puts them.
  HxGeExtents3d placedBox =
      hxSrRndSgFindExpand(reinterpret_cast<HxSrRndSgStream*>(ids[0]), &scene.manager)->sceneExtents();
  EXPECT_EQ(placedBox.minPoint().x, 20.0);
}

} // namespace

namespace {
// A value node given back to its pool and taken again holds its kind's default: false, 0, the
// identity, the empty string.
template <class T>
void expectPooledNodeComesBackAsDefault(const T& used, const T& expected)
{
  HxSrRndSgPrefetcher<HxSrRndSgTypizedStreamProp<T>, 4> pool;
  auto* keeper = pool.take(); // keeps the block while the node is away
  auto* node = pool.take();
  EXPECT_EQ(node->m_value, expected) << "a new node";
  node->m_value = used;
  pool.give(node);
  auto* again = pool.take();
  // The same address proves that the node was recycled. With a fresh node the default check below
  // would say nothing about reuse.
  ASSERT_EQ(again, node);
  EXPECT_EQ(again->m_value, expected);
  // A link left from earlier use would tie the node to others as soon as it joined a list.
  EXPECT_EQ(again->m_next, nullptr);
  pool.give(again);
  pool.give(keeper);
}

TEST(StreamPropValues, PooledNodesComeBackWithTheirKindsDefault)
{
  // Each used value differs from its kind's default, so a value that survived the pool would show.
  expectPooledNodeComesBackAsDefault<bool>(true, false);
  expectPooledNodeComesBackAsDefault<uint64_t>(77, 0);
  expectPooledNodeComesBackAsDefault<HxGeMatrix3d>(HxGeMatrix3d::translation(HxGeVector3d(1, 2, 3)),
                                                   HxGeMatrix3d::kIdentity);
  expectPooledNodeComesBackAsDefault<HxString>(HxString(L"wall"), HxString());
}
} // namespace
