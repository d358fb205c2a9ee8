// Tree balancing end to end: renders of a node are joined into unions that draw the
// same triangles, the solve draws the union in their place, and a member that leaves
// leaves a stub until balancing rewrites the union without it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "CollectingTraverser.h"
#include "SceneGenerator.h"
#include "SceneGraphTestUtil.h"
#include "TriangleXs.h"
#include "balancing/HxSrRndSgTreeBalancingPerformer.h"
#include "balancing/HxSrRndSgWeightGraph.h"
#include "manager/HxSrRndSgRendererConnection.h"
#include "srvis/HxSrVisDeviceDefs.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "modifiers/HxSrRndSgStreamModifiersPerformer.h"
#include "playback/HxSrVisMetafilePlayback.h"
#include "queries/HxSrRndSgQuery.h"
#include "queries/HxSrRndSgVolumes.h"
#include "roots/HxSrRndSgRoot.h"
#include "roots/HxSrRndSgRootNode.h"
#include "selector/HxSrVisMetafileTraitsGrabber.h"
#include "tasks/HxSrRndSgTaskSnapshot.h"
#include "traversal/HxSrRndSgTraverser.h"
#include "writer/HxSrVisMetafileWriter.h"

namespace {

using R = HxSrRndSgRender;
using Writer = HxSrVisMetafileWriter;
using Settings = HxSrRndSgSceneGraphGlobalSettings;

// The depth values of every vertex of a container, sorted.
std::vector<double> depthsOf(const HxSrVisFlatMetafileContainer* c)
{
  std::vector<double> out;
  for (const HxSrVisArrayWrapper& a : c->arrays()) {
    if (a.type() != HxSrVisArrayWrapper::kDepths)
      continue;
    for (uint32_t i = 0; i < a.count(); ++i)
      out.push_back(a.dataSize() == HxSrVisArrayWrapper::kDs64 ? a.dataAs<double>()[i] : a.dataAs<float>()[i]);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The first x coordinate of every triangle a container draws, sorted.
std::vector<double> trianglesOf(const HxBaseMetafileContainer* c)
{
  std::vector<double> xs;
  playTriangleXs(c, xs);
  std::sort(xs.begin(), xs.end());
  return xs;
}

// A stream of one triangle at the origin.
void writeTriangleAtOrigin(HxSrVisFlatMetafileContainer& c)
{
  Writer w;
  w.beginWriting(&c, false);
  const HxGePoint3d p[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  auto* e = w.getPackEntry(2, nullptr, kWrCreateEntry);
  w.addVertexes(e, 3, p, nullptr, 0x20);
  w.releasePackEntry(e);
  w.completeWriting(false);
}

// Member i draws triangles at x = i and i + 0.5 and, between them, the nested metafile
// moved to x = 100 + i.
HxSrRndSgStream* memberWithNested(SceneGraphFixture& scene, int i, const HxSrVisFlatMetafileContainer& nested)
{
  HxSrRndSgStream* s =
      scene.addStream(HxGeExtents3d({double(i), 0, 0}, {101.0 + i, 1, 0.1}), HxSrRndSgStream::kVisible);
  Writer w;
  w.beginWriting(s, false);
  // The member begins and ends in the same state, so that members join.
  auto ownTriangle = [&w](double x) {
    w.setColor(nullptr, {9, 0, 0, 255});
    const HxGePoint3d own[] = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
    auto* e = w.getPackEntry(2, nullptr, kWrCreateEntry);
    w.addVertexes(e, 3, own, nullptr, 0x20);
    w.releasePackEntry(e);
  };
  ownTriangle(i);
  HxGeMatrix3d shift = HxGeMatrix3d::kIdentity;
  shift(0, 3) = 100 + i;
  w.appendPushMatrix(1, &shift(0, 0));
  w.appendMetafile(reinterpret_cast<uintptr_t>(&nested));
  w.appendPopMatrix();
  ownTriangle(i + 0.5);
  w.completeWriting(true);
  return s;
}

struct BalancingTest : ::testing::Test, SceneGraphFixture
{
  BalancingTest()
  {
    HxSrRndSgTreeBalancingPerformer::install();
    HxSrRndSgStreamModifiersPerformer::install();
    manager.globalSettings().m_maxThreads = 0; // tasks run on the calling thread
  }
  ~BalancingTest() override { manager.tasksQueue().finalize(); }

  // Renders of one triangle each, `step` apart along x.
  std::vector<R*> build(const std::vector<uint8_t>& colours, double step = 1.0)
  {
    std::vector<uint64_t> ids;
    for (size_t i = 0; i < colours.size(); ++i)
      ids.push_back(id(triangleStream(*this, HxGeExtents3d({i * step, 0, 0}, {i * step + 1.0, 1, 0.1}), colours[i])));
    graph->appendStreams(ids.data(), uint32_t(ids.size()));
    std::vector<R*> renders;
    for (uint64_t i : ids) {
      R* r = hxSrRndSgFindExpand(reinterpret_cast<HxSrRndSgStream*>(i), &manager)->renderIn(graph);
      r->m_renderFlags |= kSgRenderAwaitingBalancing;
      renders.push_back(r);
    }
    return renders;
  }
  void balance(R* anyRender)
  {
    HxSrRndSgRootNode* node = HxSrRndSgRootNode::nodeOf(anyRender);
    ASSERT_NE(node, nullptr);
    manager.tasksQueue().appendTask({node, anyRender->m_treeId, graph}, HxSrRndSgTask::kTreeBalancing, nullptr);
    manager.tasksQueue().beginQueueProcessing();
    ASSERT_EQ(manager.tasksQueue().numQueued(), 0u);
  }
  // The streams the solve plays, in order: a union once, however many members it stands for.
  std::vector<uint64_t> solved() { return solvedStreamOrder(graph); }
  // Copies the render's tree node for a task of the type, as a worker would.
  bool initializeTask(HxSrRndSgTaskSnapshot& snapshot, R* render, int32_t type)
  {
    HxSrRndSgRootTreePtr tree{HxSrRndSgRootNode::nodeOf(render), render->m_treeId, graph};
    task.type = type;
    task.node = tree.node;
    task.treeIndex = tree.treeIndex;
    task.sceneGraph = graph;
    return manager.tasksQueue().snapshotsManager().initializeTask(snapshot, tree, &task);
  }
  HxSrRndSgTaskSnapshotsManager& snapshots() { return manager.tasksQueue().snapshotsManager(); }

  HxSrRndSgTask task;
};

TEST_F(BalancingTest, AlikeRendersJoinIntoOneUnionDrawingTheirTriangles)
{
  const std::vector<R*> renders = build({9, 9, 9, 9});
  std::vector<double> expected;
  for (R* r : renders) {
    const auto xs = trianglesOf(r->m_stream);
    expected.insert(expected.end(), xs.begin(), xs.end());
  }
  std::sort(expected.begin(), expected.end());
  balance(renders[0]);

  ASSERT_EQ(graph->numUnions(), 1u);
  HxSrRndSgUnion* u = renders[0]->m_union;
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->counter(HxSrRndSgUnion::kMembers), 4);
  for (R* r : renders) {
    EXPECT_EQ(r->m_union, u);
    EXPECT_FALSE(r->m_renderFlags & kSgRenderAwaitingBalancing);
    // Drawn only through the union, a member gives up its own copy of the data.
    EXPECT_TRUE(r->expand()->m_flags & HxSrRndSgExpand::kPurged);
    EXPECT_EQ(r->m_stream->size(), 0u);
  }
  EXPECT_EQ(trianglesOf(u->m_stream), expected);
  EXPECT_TRUE(u->m_stream->streamFlags() & HxSrRndSgStream::kVisible);
  EXPECT_FALSE(u->m_renderFlags & R::kExplodedUnion);
  // The union is drawn in its members' place, once for all four.
  EXPECT_EQ(solved(), std::vector<uint64_t>{id(u->m_stream)});
  // It sits in the list of unions of the node that was balanced, and its tree counts it.
  HxSrRndSgRootNode* node = HxSrRndSgRootNode::nodeOf(renders[0]);
  EXPECT_EQ(HxSrRndSgRootNode::nodeOf(u), node);
  EXPECT_EQ(node->firstUnion(), u);
  EXPECT_EQ(node->numRenders(), 4u);
  HxSrRndSgRoot* tree = graph->root(HxSrRndSgSceneGraph::kMainRoot);
  tree->updateStats();
  EXPECT_EQ(tree->stats().unions, 1u);
  EXPECT_EQ(tree->stats().renders, 4u);

  // A member that leaves gets its data back and leaves a stub: the union goes on drawing
  // the others, exploded, with the leaver's part marked removed.
  HxSrRndSgStream* leaver = renders[1]->m_stream;
  const uint64_t gone[] = {id(leaver)};
  graph->removeStreams(gone, 1);
  ASSERT_EQ(graph->numUnions(), 1u);
  EXPECT_EQ(trianglesOf(leaver), (std::vector<double>{1}));
  EXPECT_EQ(u->counter(HxSrRndSgUnion::kMembers), 4);
  EXPECT_EQ(u->counter(HxSrRndSgUnion::kStubs), 1);
  EXPECT_TRUE(u->m_renderFlags & R::kExplodedUnion);
  EXPECT_TRUE(manager.isUnionSubStreamRemoved(u->m_stream, id(leaver)));
  EXPECT_FALSE(manager.isUnionSubStreamRemoved(u->m_stream, id(renders[2]->m_stream)));
  for (R* r : {renders[0], renders[2], renders[3]}) {
    EXPECT_EQ(r->m_union, u);
    EXPECT_TRUE(r->expand()->m_flags & HxSrRndSgExpand::kPurged);
  }
  EXPECT_EQ(solved(), std::vector<uint64_t>{id(u->m_stream)});

  // The balancing the leaver queued rewrites the union without the leaver's geometry.
  manager.tasksQueue().beginQueueProcessing();
  ASSERT_EQ(graph->numUnions(), 1u);
  ASSERT_EQ(renders[3]->m_union, u);
  std::vector<double> rest = expected;
  rest.erase(std::find(rest.begin(), rest.end(), 1.0));
  EXPECT_EQ(trianglesOf(u->m_stream), rest);
  EXPECT_EQ(u->counter(HxSrRndSgUnion::kMembers), 3);
  EXPECT_EQ(u->counter(HxSrRndSgUnion::kStubs), 0);
  EXPECT_FALSE(u->m_renderFlags & R::kExplodedUnion);

  // Down to one member the union goes, and the last one is drawn alone with its data back.
  const uint64_t two[] = {id(renders[2]->m_stream), id(renders[3]->m_stream)};
  graph->removeStreams(two, 2);
  EXPECT_EQ(graph->numUnions(), 0u);
  EXPECT_EQ(renders[0]->m_union, nullptr);
  EXPECT_FALSE(renders[0]->expand()->m_flags & HxSrRndSgExpand::kPurged);
  EXPECT_EQ(trianglesOf(renders[0]->m_stream), (std::vector<double>{0}));
  EXPECT_EQ(solved(), std::vector<uint64_t>{id(renders[0]->m_stream)});
}

// A stream of one triangle at the box's corner, drawn through indexes.
HxSrRndSgStream* indexedTriangleStream(SceneGraphFixture& scene, const HxGeExtents3d& box)
{
  HxSrRndSgStream* s = scene.addStream(box, HxSrRndSgStream::kVisible);
  Writer w;
  w.beginWriting(s, false);
  w.setColor(nullptr, {9, 0, 0, 255});
  const double x = box.minPoint().x, y = box.minPoint().y, z = box.minPoint().z;
  const HxGePoint3d p[] = {{x, y, z}, {x + 1, y, z}, {x, y + 1, z}};
  const int32_t indexes[] = {2, 0, 1};
  auto* e = w.getPackEntry(2 | 0x20, nullptr, kWrCreateEntry);
  w.addVertexes(e, 3, p, nullptr, 0x20);
  w.addIndexes(e, 3, indexes, nullptr, true, 0, 0x20);
  w.releasePackEntry(e);
  w.completeWriting(true);
  return s;
}

uint32_t vertexCount(const HxSrRndSgStream* s)
{
  uint32_t n = 0;
  for (const HxSrVisArrayWrapper& a : s->arrays())
    if (a.type() == HxSrVisArrayWrapper::kVertexes)
      n += a.count() / 3;
  return n;
}

// Members that gave their data up to a union get it back when the scene graph empties: each
// its own vertices only, so that taking a union apart costs what the union holds rather than
// that times its members.
TEST_F(BalancingTest, AUnionTakenApartGivesEachMemberOnlyItsOwnVertices)
{
  constexpr int kMembers = 16;
  std::vector<uint64_t> ids;
  for (int i = 0; i < kMembers; ++i)
    ids.push_back(id(indexedTriangleStream(*this, HxGeExtents3d({3.0 * i, 0, 0}, {3.0 * i + 1, 1, 0.1}))));
  graph->appendStreams(ids.data(), uint32_t(ids.size()));
  R* first = nullptr;
  for (uint64_t i : ids) {
    R* r = hxSrRndSgFindExpand(reinterpret_cast<HxSrRndSgStream*>(i), &manager)->renderIn(graph);
    r->m_renderFlags |= kSgRenderAwaitingBalancing;
    first = first ? first : r;
  }
  balance(first);
  ASSERT_GT(graph->numUnions(), 0u);
  const HxSrRndSgUnion* u = first->m_union;
  ASSERT_NE(u, nullptr);
  ASSERT_GE(u->counter(HxSrRndSgUnion::kMembers), 2);
  EXPECT_EQ(vertexCount(u->m_stream), 3u * u->counter(HxSrRndSgUnion::kMembers));
  EXPECT_EQ(vertexCount(first->m_stream), 0u); // purged

  graph->clearStreams();
  EXPECT_EQ(graph->numUnions(), 0u);
  for (int i = 0; i < kMembers; ++i) {
    const auto* s = reinterpret_cast<const HxSrRndSgStream*>(ids[size_t(i)]);
    EXPECT_EQ(vertexCount(s), 3u) << i;
    EXPECT_EQ(trianglesOf(s), (std::vector<double>{3.0 * i})) << i;
  }
}

// Members of different colours join with their colours moved onto the vertices: the union
// keeps them as the four bytes a vertex they are, not as floats, and each vertex has the
// colour of the member it came from, also once the union is taken apart again.
TEST_F(BalancingTest, ColoursMovedOntoAUnionsVerticesStayBytes)
{
  const std::vector<uint8_t> colours = {9, 200, 9, 200, 9, 200};
  const std::vector<R*> renders = build(colours);
  balance(renders[0]);
  ASSERT_GT(graph->numUnions(), 0u);
  const HxSrRndSgUnion* u = renders[0]->m_union;
  ASSERT_NE(u, nullptr);
  const HxSrVisArrayWrapper *vertices = nullptr, *vertexColours = nullptr;
  for (const HxSrVisArrayWrapper& a : u->m_stream->arrays()) {
    vertices = a.type() == HxSrVisArrayWrapper::kVertexes ? &a : vertices;
    vertexColours = a.type() == HxSrVisArrayWrapper::kColors ? &a : vertexColours;
  }
  ASSERT_NE(vertices, nullptr);
  ASSERT_NE(vertexColours, nullptr) << "the members' colours are on the vertices";
  ASSERT_EQ(vertices->dataSize(), HxSrVisArrayWrapper::kDs32);
  EXPECT_EQ(vertexColours->dataSize(), HxSrVisArrayWrapper::kDs8);
  const uint32_t n = vertices->count() / 3;
  ASSERT_EQ(vertexColours->count(), 4 * n);
  ASSERT_EQ(n, 3u * uint32_t(u->counter(HxSrRndSgUnion::kMembers)));
  const float* xyz = vertices->dataAs<float>();
  const uint8_t* rgba = vertexColours->dataAs<uint8_t>();
  for (uint32_t v = 0; v < n; v += 3) {
    const auto member = size_t(xyz[3 * v]); // a member's triangle starts at its box's corner
    ASSERT_LT(member, colours.size());
    for (uint32_t k = v; k < v + 3; ++k) {
      EXPECT_EQ(rgba[4 * k], colours[member]) << "vertex " << k;
      EXPECT_EQ(rgba[4 * k + 3], 255) << "vertex " << k;
    }
  }

  std::vector<const HxSrRndSgStream*> members;
  for (const R* r : renders)
    members.push_back(r->m_stream);
  graph->clearStreams();
  for (size_t i = 0; i < members.size(); ++i)
    EXPECT_EQ(trianglesOf(members[i]), (std::vector<double>{double(i)})) << i;
}

// A union being written when its view goes (the view's scene graph is released, which aborts
// its running tasks) is given up at once rather than written to its end for nobody: the
// members it had read so far are all it read, nothing of it reaches the graph, and the
// members keep their own data. Balancing asked again later joins them whole.
TEST_F(BalancingTest, AUnionBeingWrittenWhenItsViewGoesIsGivenUpHalfWay)
{
  HxSrVisFlatMetafileContainer nested;
  writeTriangleAtOrigin(nested);
  // Each member's nested metafile is looked up as the union copies it in: the second
  // lookup takes the view away.
  struct GoingView : HxSrRndSgRendererConnection
  {
    HxSrVisMetafileContainer* displayIdToMetafilePtr(uint64_t id) override
    {
      if (++lookups == goesAt)
        fixture->manager.tasksQueue().dequeueTasks(fixture->graph, HxSrRndSgTasksQueue::kRemove,
                                                   HxSrRndSgTaskDep::kAny);
      return HxSrRndSgRendererConnection::displayIdToMetafilePtr(id);
    }
    SceneGraphFixture* fixture = nullptr;
    uint32_t goesAt = 2;
    uint32_t lookups = 0;
  } view;
  view.fixture = this;
  manager.setRendererConnection(&view);
  auto& flags = manager.globalSettings().m_flags;
  flags = (flags & ~uint32_t(Settings::kExplodeBlockRefs)) | Settings::kUnionsPlayNestedInPlace;

  constexpr int kMembers = 6;
  std::vector<uint64_t> ids;
  std::vector<double> all;
  for (int i = 0; i < kMembers; ++i) {
    ids.push_back(id(memberWithNested(*this, i, nested)));
    all.insert(all.end(), {double(i), i + 0.5, 100.0 + i});
  }
  std::sort(all.begin(), all.end());
  graph->appendStreams(ids.data(), kMembers);
  std::vector<R*> renders;
  for (uint64_t i : ids) {
    renders.push_back(hxSrRndSgFindExpand(reinterpret_cast<HxSrRndSgStream*>(i), &manager)->renderIn(graph));
    renders.back()->m_renderFlags |= kSgRenderAwaitingBalancing;
  }
  balance(renders[0]);
  EXPECT_EQ(view.lookups, 2u) << "the union went on reading members after its view went";
  EXPECT_EQ(graph->numUnions(), 0u);
  for (int i = 0; i < kMembers; ++i) {
    EXPECT_EQ(renders[size_t(i)]->m_union, nullptr) << i;
    EXPECT_FALSE(renders[size_t(i)]->expand()->m_flags & HxSrRndSgExpand::kPurged) << i;
    EXPECT_EQ(trianglesOf(renders[size_t(i)]->m_stream), (std::vector<double>{double(i), i + 0.5})) << i;
  }

  // The writer that gave the union up writes the next one whole.
  view.goesAt = 0;
  balance(renders[0]);
  ASSERT_EQ(graph->numUnions(), 1u);
  ASSERT_NE(renders[0]->m_union, nullptr);
  EXPECT_EQ(renders[0]->m_union->counter(HxSrRndSgUnion::kMembers), kMembers);
  EXPECT_EQ(trianglesOf(renders[0]->m_union->m_stream), all);
  graph->removeStreams(ids.data(), kMembers);
  manager.setRendererConnection(nullptr);
}

TEST_F(BalancingTest, AWalkOfTheDrawingOrderMeetsAUnionOnceForAllItsMembers)
{
  const std::vector<R*> renders = build({9, 9, 9, 9});
  balance(renders[0]);
  ASSERT_EQ(graph->numUnions(), 1u);
  const R* u = renders[0]->m_union;
  // Every member marked, as a solve leaves them when balancing joins them between its
  // marking and its walk; and a walk of marked and unmarked renders alike.
  graph->initializeOrderingQuery(true);
  for (const bool unmarked : {false, true}) {
    CollectingTraverser walk(nullptr, HxSrRndSgTraverser::kModeUnions);
    EXPECT_EQ(graph->traverseOrderingList(&walk, true, unmarked), 1);
    EXPECT_EQ(walk.seen, std::set<const HxSrRndSgStream*>{u->m_stream}) << "unmarked too: " << unmarked;
    EXPECT_EQ(walk.repeated, 0u) << "unmarked too: " << unmarked;
  }
  // A walk of single renders meets each member.
  CollectingTraverser single(nullptr, HxSrRndSgTraverser::kModeSingle);
  EXPECT_EQ(graph->traverseOrderingList(&single, true, false), 1);
  std::set<const HxSrRndSgStream*> members;
  for (const R* r : renders)
    members.insert(r->m_stream);
  EXPECT_EQ(single.seen, members);
  EXPECT_EQ(single.repeated, 0u);
}

TEST_F(BalancingTest, ShortStripsJoinAsLists)
{
  // Two streams of a five-vertex line strip: under the limit they join, their lines as
  // lists of 8 vertices each; over it they stay apart.
  struct Case
  {
    uint32_t limit;
    bool joined;
  };
  const Case cases[] = {{16, true}, {4, false}};
  for (const Case& c : cases) {
    manager.globalSettings().m_limitA = c.limit;
    std::vector<uint64_t> ids;
    for (int i = 0; i < 2; ++i) {
      HxSrRndSgStream* s = addStream(HxGeExtents3d({double(i), 0, 0}, {i + 1.0, 1, 0.1}), HxSrRndSgStream::kVisible);
      Writer w;
      w.beginWriting(s, false);
      const HxGePoint3d p[] = {{i + 0.0, 0, 0}, {i + 0.2, 1, 0}, {i + 0.4, 0, 0}, {i + 0.6, 1, 0}, {i + 0.8, 0, 0}};
      auto* e = w.getPackEntry(9, nullptr, kWrCreateEntry);
      w.addVertexes(e, 5, p, nullptr, 0x20);
      w.releasePackEntry(e);
      w.completeWriting(true);
      ids.push_back(id(s));
    }
    graph->appendStreams(ids.data(), 2);
    R* first = hxSrRndSgFindExpand(reinterpret_cast<HxSrRndSgStream*>(ids[0]), &manager)->renderIn(graph);
    balance(first);
    ASSERT_EQ(first->m_union != nullptr, c.joined) << c.limit;
    if (c.joined) {
      uint32_t vertices = 0;
      for (const HxSrVisArrayWrapper& a : first->m_union->m_stream->arrays())
        if (a.type() == HxSrVisArrayWrapper::kVertexes)
          vertices += a.count() / 3;
      EXPECT_EQ(vertices, 16u);
    }
    graph->removeStreams(ids.data(), 2);
  }
}

TEST_F(BalancingTest, UnionsCopyNestedMetafilesInPlaceOnlyWhenAsked)
{
  // Each member draws triangles at x = i and i + 0.5 and a shared nested one (x = 0)
  // moved to x = 100 + i. Asked to,
  // the union holds those triangles in place; otherwise it keeps the references.
  HxSrVisFlatMetafileContainer nested;
  writeTriangleAtOrigin(nested);
  struct Nested : TriangleXs
  {
    uint32_t references = 0;
    bool metafilePlayMetafile(uint64_t) override { return ++references, true; }
  };
  // Members keep their references rather than being exploded into the nested streams.
  auto& flags = manager.globalSettings().m_flags;
  flags &= ~uint32_t(Settings::kExplodeBlockRefs);
  for (const bool inPlace : {true, false}) {
    flags =
        inPlace ? flags | Settings::kUnionsPlayNestedInPlace : flags & ~uint32_t(Settings::kUnionsPlayNestedInPlace);
    std::vector<uint64_t> ids;
    for (int i = 0; i < 2; ++i)
      ids.push_back(id(memberWithNested(*this, i, nested)));
    graph->appendStreams(ids.data(), 2);
    R* first = hxSrRndSgFindExpand(reinterpret_cast<HxSrRndSgStream*>(ids[0]), &manager)->renderIn(graph);
    balance(first);
    ASSERT_NE(first->m_union, nullptr) << inPlace;
    Nested played;
    HxSrVisMetafilePlayback playback;
    playback.setCallback(&played);
    ASSERT_TRUE(playback.play(first->m_union->m_stream, false, false));
    std::sort(played.xs.begin(), played.xs.end());
    const std::vector<double> own{0, 0.5, 1, 1.5}, all{0, 0.5, 1, 1.5, 100, 101};
    EXPECT_EQ(played.xs, inPlace ? all : own) << inPlace;
    EXPECT_EQ(played.references, inPlace ? 0u : 2u) << inPlace;
    graph->removeStreams(ids.data(), 2);
  }
}

TEST_F(BalancingTest, RendersWithDifferentPropertiesStayApart)
{
  const std::vector<R*> renders = build({9, 9, 9});
  manager.streamPropsManager().setIdProperty(renders[1]->expand()->m_props, HxSrRndSgStreamProps::kPropLayer, 4, true);
  balance(renders[0]);
  EXPECT_EQ(renders[1]->m_union, nullptr);
  ASSERT_NE(renders[0]->m_union, nullptr);
  EXPECT_EQ(renders[0]->m_union, renders[2]->m_union);
  EXPECT_FALSE(renders[1]->m_renderFlags & kSgRenderAwaitingBalancing); // seen, left alone
  // The states learnt while weighing stay with the stream and the union stream, shared
  // with what the weights map makes of the same stream.
  HxSrRndSgStreamConnections learnt;
  manager.weightsMap().updateStreamConnections(renders[1]->m_stream, learnt);
  ASSERT_NE(learnt.input(), nullptr);
  EXPECT_EQ(renders[1]->expand()->m_renderStatus0.get(), learnt.input());
  EXPECT_EQ(renders[1]->expand()->m_renderStatus1.get(), learnt.output());
  EXPECT_EQ(renders[0]->m_union->expand()->m_renderStatus0.get(), learnt.input());
  // A snapshot takes them over instead of replaying the stream.
  HxSrRndSgTaskSnapshot snapshot;
  ASSERT_TRUE(initializeTask(snapshot, renders[1], HxSrRndSgTask::kTreeBalancing));
  const HxSrRndSgRenderSnapshot* copy = snapshot.rootSnapshot->firstRender;
  while (copy && copy->render != renders[1])
    copy = copy->next;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->connections.input(), learnt.input());
  snapshots().finalizeTask(snapshot, false);
}

TEST_F(BalancingTest, LearntStatesAreSharedByTheScenesOfAStreamAndGoWithItsExpansion)
{
  const std::vector<R*> renders = build({9, 5});
  balance(renders[0]);
  HxSrRndSgExpand* expand = renders[1]->expand();
  HxSrRndSgStreamConnection* input = expand->m_renderStatus0.get();
  ASSERT_NE(input, nullptr);
  ASSERT_NE(input->m_transitionStream, nullptr);

  // A second scene showing the stream weighs it with what the first one learnt.
  HxSrRndSgSceneGraph* second = manager.createSceneGraph();
  const uint64_t streamId = id(renders[1]->m_stream);
  second->appendStreams(&streamId, 1);
  R* other = expand->renderIn(second);
  ASSERT_NE(other, nullptr);
  HxSrRndSgTaskSnapshot snapshot;
  HxSrRndSgRootTreePtr tree{HxSrRndSgRootNode::nodeOf(other), other->m_treeId, second};
  task.type = HxSrRndSgTask::kTreeBalancing;
  task.node = tree.node;
  task.treeIndex = tree.treeIndex;
  task.sceneGraph = second;
  ASSERT_TRUE(snapshots().initializeTask(snapshot, tree, &task));
  ASSERT_NE(snapshot.rootSnapshot->firstRender, nullptr);
  EXPECT_EQ(snapshot.rootSnapshot->firstRender->connections.input(), input);
  snapshots().finalizeTask(snapshot, false);
  second->removeStreams(&streamId, 1);
  manager.releaseSceneGraph(second);

  // Freeing the expansion lets go of both states.
  const int32_t held = input->refCount();
  HxSrRndSgStream* stream = renders[1]->m_stream;
  stream->addRef();
  graph->removeStreams(&streamId, 1);
  manager.detachStreamExpand(stream);
  EXPECT_EQ(hxSrRndSgFindExpand(stream, &manager), nullptr);
  EXPECT_LT(input->refCount(), held);
  stream->release();
}

TEST_F(BalancingTest, AnAbandonedTaskLeavesTheSceneGraphAsItWas)
{
  const std::vector<R*> renders = build({9, 9});
  HxSrRndSgTaskSnapshot snapshot;
  ASSERT_TRUE(initializeTask(snapshot, renders[0], HxSrRndSgTask::kTreeBalancing));
  HxSrRndSgTreeBalancingPerformer::instance().execute(snapshot);
  EXPECT_GE(snapshot.numActions(), 3u); // append union, move both
  snapshots().finalizeTask(snapshot, false);
  EXPECT_EQ(graph->numUnions(), 0u);
  EXPECT_EQ(renders[0]->m_union, nullptr);
  EXPECT_EQ(snapshots().numLiveRecords(), 0u);
}

// The rendition edits the drawing order while a worker writes a union of the renders it read:
// a render taken out, or all of them shown anew in another order (their pooled records then
// reused for other streams). The union goes whole: joined, it would draw a triangle that is no
// longer shown, or take renders whose streams it does not hold and purge their data. The
// members it meant to take join at the next balancing.
TEST_F(BalancingTest, AUnionWhoseMembersChangedWhileItWasWrittenIsLeftOut)
{
  for (bool reshown : {false, true}) {
    SCOPED_TRACE(reshown ? "shown anew in another order" : "one taken out");
    // Shown elsewhere, it keeps the pool's block of records alive when the others go.
    HxSrRndSgSceneGraph* elsewhere = manager.createSceneGraph();
    const uint64_t kept[] = {id(triangleStream(*this, HxGeExtents3d({50, 0, 0}, {51, 1, 0.1}), 9))};
    elsewhere->appendStreams(kept, 1);
    std::vector<R*> renders = build({9, 9, 9, 9});
    std::vector<uint64_t> ids;
    for (R* r : renders)
      ids.push_back(id(r->m_stream));
    HxSrRndSgTaskSnapshot snapshot;
    ASSERT_TRUE(initializeTask(snapshot, renders[0], HxSrRndSgTask::kTreeBalancing));
    HxSrRndSgTreeBalancingPerformer::instance().execute(snapshot);
    ASSERT_GE(snapshot.numActions(), 5u); // append the union, move all four
    std::vector<uint64_t> shown(ids.begin() + 1, ids.end());
    if (reshown) {
      const std::vector<R*> before = renders;
      graph->clearStreams();
      shown.assign(ids.rbegin(), ids.rend());
      graph->appendStreams(shown.data(), uint32_t(shown.size()));
      renders.clear();
      for (uint64_t i : shown)
        renders.push_back(hxSrRndSgFindExpand(reinterpret_cast<HxSrRndSgStream*>(i), &manager)->renderIn(graph));
      ASSERT_NE(std::find(before.begin(), before.end(), renders[0]), before.end()) << "a record was reused";
      for (R* r : renders)
        r->m_renderFlags |= kSgRenderAwaitingBalancing;
    } else {
      graph->removeStreams(ids.data(), 1);
      renders.erase(renders.begin());
    }
    snapshots().finalizeTask(snapshot, true);

    EXPECT_EQ(graph->numUnions(), 0u);
    for (R* r : renders) {
      EXPECT_EQ(r->m_union, nullptr);
      EXPECT_GT(r->m_stream->size(), 0u) << "the data stays with the render that shows it";
      EXPECT_TRUE(r->m_renderFlags & kSgRenderAwaitingBalancing);
    }
    EXPECT_EQ(solvedStreams(graph), std::set<uint64_t>(shown.begin(), shown.end()));

    balance(renders[0]);
    ASSERT_EQ(graph->numUnions(), 1u);
    std::vector<double> expected;
    for (uint64_t i : shown)
      expected.push_back(double(std::find(ids.begin(), ids.end(), i) - ids.begin()));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(trianglesOf(renders[0]->m_union->m_stream), expected);
    graph->clearStreams();
    elsewhere->clearStreams();
    manager.releaseSceneGraph(elsewhere);
  }
}

// While a frame is drawn the members a union replaces keep their data until it ends, so a
// union made then holds the geometry twice: balancing waits for the frame.
TEST_F(BalancingTest, BalancingWaitsWhileAFrameIsDrawnAndJoinsOnceItIsDone)
{
  const std::vector<R*> renders = build({9, 9, 9, 9});
  HxSrRndSgRootNode* node = HxSrRndSgRootNode::nodeOf(renders[0]);
  ASSERT_NE(node, nullptr);
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kRendering);
  manager.tasksQueue().appendTask({node, renders[0]->m_treeId, graph}, HxSrRndSgTask::kTreeBalancing, nullptr);
  manager.tasksQueue().beginQueueProcessing();
  EXPECT_EQ(graph->numUnions(), 0u);
  EXPECT_GT(manager.tasksQueue().numQueued(), 0u);
  EXPECT_EQ(manager.numPendingPurges(), 0u);
  for (R* r : renders)
    EXPECT_GT(r->m_stream->size(), 0u);

  // The frame done, the waiting task runs and the members give their data up at once.
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kIdle);
  EXPECT_EQ(manager.tasksQueue().numQueued(), 0u);
  ASSERT_EQ(graph->numUnions(), 1u);
  EXPECT_EQ(manager.numPendingPurges(), 0u);
  for (R* r : renders) {
    EXPECT_NE(r->m_union, nullptr);
    EXPECT_EQ(r->m_stream->size(), 0u);
  }
}

// A frame drawn in slices holds back the unions made from its first slice to its last, with the
// members they replace: balancing waits for it as for a frame drawn at once, between its slices
// too.
TEST_F(BalancingTest, BalancingWaitsForAFrameDrawnInSlices)
{
  const std::vector<R*> renders = build({9, 9, 9, 9});
  HxSrRndSgRootNode* node = HxSrRndSgRootNode::nodeOf(renders[0]);
  ASSERT_NE(node, nullptr);
  HxSrRndSgTasksQueue& queue = manager.tasksQueue();
  queue.appendTask({node, renders[0]->m_treeId, graph}, HxSrRndSgTask::kTreeBalancing, nullptr);
  HxSrRndSgTask* task = queue.firstQueued();
  ASSERT_NE(task, nullptr);
  const HxSrRndSgTreeBalancingPerformer& performer = HxSrRndSgTreeBalancingPerformer::instance();
  EXPECT_EQ(performer.isReadyToRun(task, &manager), 1) << "no frame drawn";
  queue.holdApplying(true);
  EXPECT_EQ(performer.isReadyToRun(task, &manager), 0) << "between two slices";
  queue.holdApplying(false);
  manager.updateManagingState(HxSrRndSgSceneGraphGlobal::kIdle);
  EXPECT_EQ(queue.numQueued(), 0u);
  EXPECT_EQ(graph->numUnions(), 1u);
}

// The members a task joins keep their data until the task's actions are applied: a task joins
// one union's worth of its node and leaves the rest to the tasks that follow, which join it.
TEST_F(BalancingTest, ATaskJoinsOneUnionsWorthAndTheTasksAfterItJoinTheRest)
{
  // Close together, so that one tree node holds them all.
  const std::vector<R*> renders = build(std::vector<uint8_t>(12, 9), 0.01);
  std::vector<double> expected;
  for (R* r : renders) {
    const auto xs = trianglesOf(r->m_stream);
    expected.insert(expected.end(), xs.begin(), xs.end());
  }
  std::sort(expected.begin(), expected.end());
  HxSrRndSgTaskSnapshot snapshot;
  ASSERT_TRUE(initializeTask(snapshot, renders[0], HxSrRndSgTask::kTreeBalancing));
  ASSERT_NE(snapshot.rootSnapshot, nullptr);
  ASSERT_NE(snapshot.rootSnapshot->firstRender, nullptr);
  // Two members to a union: six unions for the node.
  const uint64_t each = HxSrRndSgTreeBalancingPerformer::estimateBytes(*snapshot.rootSnapshot->firstRender);
  manager.globalSettings().m_memoryLimit = uint32_t(2 * each);
  HxSrRndSgTreeBalancingPerformer::instance().execute(snapshot);
  uint32_t unions = 0;
  for (const HxSrRndSgTaskAction* a = snapshot.firstAction; a; a = a->next)
    unions += a->type == HxSrRndSgTaskAction::kAppendUnion;
  EXPECT_EQ(unions, 1u);
  EXPECT_TRUE(snapshot.workLeft);
  snapshots().finalizeTask(snapshot, false);

  balance(renders[0]);
  for (R* r : renders) {
    EXPECT_NE(r->m_union, nullptr);
    EXPECT_EQ(r->m_stream->size(), 0u);
  }
  std::vector<double> drawn;
  for (uint64_t s : solved()) {
    const auto xs = trianglesOf(reinterpret_cast<HxSrRndSgStream*>(s));
    drawn.insert(drawn.end(), xs.begin(), xs.end());
  }
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, expected);
}

TEST_F(BalancingTest, StaleUnionsAreRewrittenWithTheirMembersDrawOrdersAndWithoutStubs)
{
  const std::vector<R*> renders = build({9, 9, 9});
  balance(renders[0]);
  HxSrRndSgUnion* u = renders[0]->m_union;
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(depthsOf(u->m_stream), (std::vector<double>{0, 0, 0, 1, 1, 1, 2, 2, 2}));

  // New draw orders: the union is drawn member by member until its stream is rewritten.
  for (int i = 0; i < 3; ++i)
    renders[size_t(i)]->m_depthKey = float(10 * (i + 1));
  sgRequestStreamPostprocessing(u, HxSrRndSgRootData::kReorder);
  EXPECT_EQ(u->m_modifiers, 1);
  sgRequestStreamPostprocessing(u, HxSrRndSgRootData::kReorder); // pending: ignored
  EXPECT_EQ(manager.tasksQueue().numQueued(), 1u);
  HxSrRndSgStream* before = u->m_stream;
  manager.tasksQueue().beginQueueProcessing();
  EXPECT_NE(u->m_stream, before);
  EXPECT_EQ(u->m_modifiers, 0);
  EXPECT_EQ(depthsOf(u->m_stream), (std::vector<double>{10, 10, 10, 20, 20, 20, 30, 30, 30}));
  EXPECT_EQ(trianglesOf(u->m_stream), (std::vector<double>{0, 1, 2}));

  // A stub in the middle member's place: its geometry leaves the union stream.
  manager.attachGrouppedRenderStub(renders[1]);
  u->m_modifiers = 0;
  sgRequestStreamPostprocessing(u, HxSrRndSgRootData::kReorder);
  manager.tasksQueue().beginQueueProcessing();
  EXPECT_EQ(trianglesOf(u->m_stream), (std::vector<double>{0, 2}));
  EXPECT_EQ(u->counter(HxSrRndSgUnion::kMembers), 2);
  EXPECT_EQ(u->counter(HxSrRndSgUnion::kStubs), 0);
  HxGeExtents3d e;
  ASSERT_TRUE(manager.getExtents(u->m_stream, e));
  EXPECT_EQ(e.minPoint().x, 0.0);
  EXPECT_EQ(e.maxPoint().x, 3.0);

  // The rewritten stream still gives its members their data back.
  ASSERT_TRUE(renders[2]->expand()->m_flags & HxSrRndSgExpand::kPurged);
  const uint64_t gone[] = {id(renders[0]->m_stream)};
  graph->removeStreams(gone, 1);
  EXPECT_EQ(graph->numUnions(), 0u);
  EXPECT_EQ(trianglesOf(renders[2]->m_stream), (std::vector<double>{2}));
}

TEST_F(BalancingTest, BalancingFirstTakesTheGeometryOfStubsOutOfTheirUnions)
{
  const std::vector<R*> renders = build({9, 9, 9});
  balance(renders[0]);
  HxSrRndSgUnion* u = renders[0]->m_union;
  ASSERT_NE(u, nullptr);
  // The middle member leaves the way a tree node lets it go: its data back, a stub in
  // its place.
  ASSERT_TRUE(manager.restorePurgedStream(renders[1]->m_stream));
  manager.attachGrouppedRenderStub(renders[1]);
  graph->detachRender(renders[1], true);
  ASSERT_EQ(u->counter(HxSrRndSgUnion::kStubs), 1);
  HxSrRndSgStream* before = u->m_stream;

  HxSrRndSgRootNode* node = HxSrRndSgRootNode::nodeOf(renders[0]);
  manager.tasksQueue().appendTask({node, renders[0]->m_treeId, graph}, HxSrRndSgTask::kTreeBalancing, nullptr);
  manager.tasksQueue().beginQueueProcessing();
  ASSERT_EQ(graph->numUnions(), 1u);
  EXPECT_EQ(renders[0]->m_union, u);
  EXPECT_NE(u->m_stream, before);
  EXPECT_EQ(trianglesOf(u->m_stream), (std::vector<double>{0, 2}));
  EXPECT_EQ(u->counter(HxSrRndSgUnion::kMembers), 2);
  EXPECT_EQ(u->counter(HxSrRndSgUnion::kStubs), 0);
  EXPECT_FALSE(u->m_renderFlags & R::kExplodedUnion);
  HxGeExtents3d e;
  ASSERT_TRUE(manager.getExtents(u->m_stream, e));
  EXPECT_EQ(e.minPoint().x, 0.0);
  EXPECT_EQ(e.maxPoint().x, 3.0);
  EXPECT_EQ(solved(), std::vector<uint64_t>{id(u->m_stream)});
}

TEST_F(BalancingTest, StreamModifierSnapshotsCopyOnlyTheRendersThatAskedForThem)
{
  const std::vector<R*> renders = build({9, 9, 9});
  renders[1]->m_modifiers = 1;
  ASSERT_EQ(HxSrRndSgRootNode::nodeOf(renders[0]), HxSrRndSgRootNode::nodeOf(renders[1]));
  HxSrRndSgTaskSnapshot snapshot;
  ASSERT_TRUE(initializeTask(snapshot, renders[0], HxSrRndSgTask::kStreamModifiers));
  ASSERT_NE(snapshot.rootSnapshot, nullptr);
  EXPECT_EQ(snapshot.rootSnapshot->numRenders, 1u);
  ASSERT_NE(snapshot.rootSnapshot->firstRender, nullptr);
  EXPECT_EQ(snapshot.rootSnapshot->firstRender->render, renders[1]);
  snapshots().finalizeTask(snapshot, false);
  EXPECT_EQ(snapshots().numLiveRecords(), 0u);
  renders[1]->m_modifiers = 0;
}

// Balancing a generated scene as the scene graph queues it, on one thread and on four.
struct BalancedScene
{
  std::vector<double> drawn; // the triangles the solve draws, by corner x
  std::vector<double> all;
  size_t unions = 0;
};
BalancedScene balanceScene(uint32_t threads)
{
  SceneGraphFixture scene;
  scene.manager.globalSettings().m_maxThreads = threads;
  BalancedScene out;
  std::vector<uint64_t> ids;
  const auto boxes = generateBoxes(400, 100, 5);
  for (size_t i = 0; i < boxes.size(); ++i) {
    ids.push_back(SceneGraphFixture::id(triangleStream(scene, boxes[i], uint8_t(i % 2 ? 9 : 200))));
    out.all.push_back(double(float(boxes[i].minPoint().x))); // vertices are kept as floats
  }
  scene.graph->appendStreams(ids.data(), uint32_t(ids.size()));
  HxSrRndSgTasksQueue& queue = scene.manager.tasksQueue();
  EXPECT_GT(queue.numQueued(), 0u); // the tree nodes asked for balancing
  queue.beginQueueProcessing();
  queue.waitQueueProcessing();
  EXPECT_EQ(queue.numQueued(), 0u);
  for (uint64_t s : solvedStreams(scene.graph)) {
    const auto xs = trianglesOf(reinterpret_cast<HxSrRndSgStream*>(s));
    out.drawn.insert(out.drawn.end(), xs.begin(), xs.end());
  }
  std::sort(out.drawn.begin(), out.drawn.end());
  std::sort(out.all.begin(), out.all.end());
  out.unions = scene.graph->numUnions();
  queue.finalize();
  return out;
}

TEST(BalancingWorkers, FourWorkersDrawWhatOneThreadDraws)
{
  const BalancedScene single = balanceScene(0);
  EXPECT_GT(single.unions, 0u);
  EXPECT_EQ(single.drawn, single.all); // every triangle once, whether joined or not
  const BalancedScene multi = balanceScene(4);
  EXPECT_GT(multi.unions, 0u);
  EXPECT_EQ(multi.drawn, single.drawn);
}

// Workers weigh streams with the traits grabber and join unions at the same time, on writers
// the pool lends and makes: every stream the solve plays, union or not, must still set the
// colour its members set, or it draws in whatever colour the one before it left.
TEST(BalancingWorkers, UnionsJoinedByFourWorkersSetTheColourOfTheirMembers)
{
  constexpr uint8_t kRed = 200;
  for (int run = 0; run < 4; ++run) {
    SceneGraphFixture scene;
    scene.manager.globalSettings().m_maxThreads = 4;
    std::vector<uint64_t> ids;
    for (const HxGeExtents3d& box : generateBoxes(400, 100, 5 + run))
      ids.push_back(SceneGraphFixture::id(triangleStream(scene, box, kRed)));
    scene.graph->appendStreams(ids.data(), uint32_t(ids.size()));
    HxSrRndSgTasksQueue& queue = scene.manager.tasksQueue();
    queue.beginQueueProcessing();
    queue.waitQueueProcessing();
    ASSERT_GT(scene.graph->numUnions(), 0u);

    HxSrVisMetafileWritersPool pool(nullptr, 1);
    const HxSrVisWrDataPackSettings settings;
    size_t unset = 0;
    for (uint64_t s : solvedStreams(scene.graph)) {
      HxSrVisMetafileTraitsGrabber grabber(pool, settings);
      Writer* writer = grabber.grab(reinterpret_cast<HxSrRndSgStream*>(s));
      ASSERT_NE(writer, nullptr);
      const auto& branch = writer->packager().storedBranch;
      const bool red = !branch.empty() && branch.front().state.holds(HxSrVisWrTouchFlags::kColor) &&
                       branch.front().state.color.red == kRed;
      unset += !red;
      pool.give(writer);
    }
    EXPECT_EQ(unset, 0u) << "run " << run;
    queue.finalize();
  }
}

// Ends the process when a test hangs, so that a deadlock fails the test instead of the run.
class Watchdog
{
public:
  explicit Watchdog(std::chrono::seconds limit)
      : m_thread([this, limit] {
          std::unique_lock<std::mutex> lock(m_lock);
          if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
            std::fprintf(stderr, "hung for %lld s\n", static_cast<long long>(limit.count()));
            std::abort();
          }
        })
  {}
  ~Watchdog()
  {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_finished = true;
    }
    m_done.notify_one();
    m_thread.join();
  }

private:
  std::mutex m_lock;
  std::condition_variable m_done;
  bool m_finished = false;
  std::thread m_thread;
};

// The rendition's thread empties the scene graph while four workers still apply the unions
// they built: the members that gave their data up to a union get it back, and neither side
// waits for a lock the other holds. Balanced again, the scene draws every triangle once.
TEST(BalancingWorkers, EmptyingWhileFourWorkersApplyUnionsNeitherHangsNorLosesTriangles)
{
  const Watchdog watchdog(std::chrono::seconds(120));
  std::mt19937 rng(17);
  for (int run = 0; run < 40; ++run) {
    SceneGraphFixture scene;
    scene.manager.globalSettings().m_maxThreads = 4;
    std::vector<uint64_t> ids;
    std::vector<double> all;
    for (const HxGeExtents3d& box : generateBoxes(300, 100, unsigned(run))) {
      ids.push_back(SceneGraphFixture::id(triangleStream(scene, box, uint8_t(ids.size() % 2 ? 9 : 200))));
      all.push_back(double(float(box.minPoint().x)));
    }
    std::sort(all.begin(), all.end());
    HxSrRndSgTasksQueue& queue = scene.manager.tasksQueue();
    scene.graph->appendStreams(ids.data(), uint32_t(ids.size()));
    queue.beginQueueProcessing();
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
    scene.graph->clearStreams();
    queue.waitQueueProcessing();

    scene.graph->appendStreams(ids.data(), uint32_t(ids.size()));
    queue.beginQueueProcessing();
    queue.waitQueueProcessing();
    std::vector<double> drawn;
    for (uint64_t s : solvedStreams(scene.graph)) {
      const auto xs = trianglesOf(reinterpret_cast<HxSrRndSgStream*>(s));
      drawn.insert(drawn.end(), xs.begin(), xs.end());
    }
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, all) << "run " << run;
    queue.finalize();
  }
}

// The streams a solve with the query draws; transforms and draw orders carry words of their
// own that are no streams.
std::set<uint64_t> streamsDrawnIn(HxSrRndSgSceneGraph* graph, HxSrRndSgQuery* query)
{
  using Codes = HxSrRndSgRenderStreamTraverser;
  graph->solveSceneGraph(query, HxSrRndSgSceneGraph::kOrderingQuery, nullptr);
  uint32_t n = 0;
  const uint64_t* words = graph->getRenderStream(&n);
  std::set<uint64_t> out;
  for (uint32_t i = 0; i < n; ++i) {
    if (words[i] > HxSrRndSgSceneGraph::kLargestCode)
      out.insert(words[i]);
    else if (words[i] == Codes::kPushXform)
      i += 16;
    else if (words[i] == Codes::kDrawOrder)
      i += 1;
  }
  return out;
}

// The rendition's thread moves a group of streams back and forth, and gives other streams
// transforms of their own, while four workers weigh and join the renders: the renders are
// placed again in their trees and the unions follow their members. Once still, the scene
// draws every triangle once, and a view of where the group went draws every member there.
TEST(BalancingWorkers, StreamsMovedWhileFourWorkersBalanceAreDrawnOnceWhereTheyWent)
{
  using P = HxSrRndSgStreamProps;
  constexpr double kAway = 1000;
  const Watchdog watchdog(std::chrono::seconds(120));
  std::mt19937 rng(5);
  for (int run = 0; run < 10; ++run) {
    SceneGraphFixture scene;
    scene.manager.globalSettings().m_maxThreads = 4;
    std::vector<uint64_t> ids;
    std::vector<HxSrRndSgStream*> members, others;
    std::vector<double> all;
    for (const HxGeExtents3d& box : generateBoxes(300, 100, unsigned(run))) {
      HxSrRndSgStream* s = triangleStream(scene, box, uint8_t(ids.size() % 2 ? 9 : 200));
      (ids.size() % 3 == 0 ? members : others).push_back(s);
      ids.push_back(SceneGraphFixture::id(s));
      all.push_back(double(float(box.minPoint().x)));
    }
    std::sort(all.begin(), all.end());
    scene.graph->appendStreams(ids.data(), uint32_t(ids.size()));
    HxSrRndSgStreamPropsGroup* group = scene.manager.attachStreamsGroup();
    scene.manager.attachStreamsGroupStreams(group, members.data(), uint32_t(members.size()));

    HxSrRndSgTasksQueue& queue = scene.manager.tasksQueue();
    queue.beginQueueProcessing();
    for (int step = 0; step < 12; ++step) {
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1000));
      const double x = step % 2 ? 0 : kAway;
      ASSERT_TRUE(
          scene.manager.setStreamsGroupMatrixProperty(group, P::kPropTransform, HxGeMatrix3d::translation({x, 0, 0})));
      const HxGeMatrix3d nudge = HxGeMatrix3d::translation({0, double(step % 3), 0});
      scene.manager.setStreamMatrixProperty(others[rng() % others.size()], P::kPropTransform, &nudge);
    }
    ASSERT_TRUE(scene.manager.setStreamsGroupMatrixProperty(group, P::kPropTransform,
                                                            HxGeMatrix3d::translation({kAway, 0, 0})));
    queue.waitQueueProcessing();
    queue.beginQueueProcessing();
    queue.waitQueueProcessing();

    std::vector<double> drawn;
    HxSrRndSgRef<HxSrRndSgQuery> everywhere(new HxSrRndSgQuery());
    for (uint64_t s : streamsDrawnIn(scene.graph, everywhere.get())) {
      const auto xs = trianglesOf(reinterpret_cast<HxSrRndSgStream*>(s));
      drawn.insert(drawn.end(), xs.begin(), xs.end());
    }
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, all) << "run " << run;
    auto* away = new HxSrRndSgAABBShape(HxGeExtents3d({kAway - 110, -110, -110}, {kAway + 110, 110, 110}));
    auto query = HxSrRndSgRef<HxSrRndSgQuery>::adopt(new HxSrRndSgQuery(away, nullptr));
    query->addRef();
    size_t drawnAway = 0;
    for (uint64_t s : streamsDrawnIn(scene.graph, query.get()))
      drawnAway += trianglesOf(reinterpret_cast<HxSrRndSgStream*>(s)).size();
    EXPECT_EQ(drawnAway, members.size()) << "run " << run;
    queue.finalize();
    scene.manager.detachStreamsGroupStreams(group, members.data(), uint32_t(members.size()));
    scene.manager.detachStreamsGroup(group);
  }
}

TEST(BalancingBatches, LimitsAndColourJoinsCutTheChain)
{
  HxSrRndSgRenderSnapshot renders[5];
  HxSrRndSgStreamConnection states[5];
  struct Weights : HxSrRndSgWeightFunction
  {
    int32_t id() const override { return kExact; }
    HxSrRndSgWeight weight(const HxSrRndSgStreamConnection* a, const HxSrRndSgStreamConnection* b) const override
    {
      const HxSrRndSgStreamConnection* base = states;
      // Each state goes on to the next; the step from 2 to 3 needs colours on vertices.
      if (b - base != a - base + 1)
        return HxSrRndSgWeight::none();
      return {60000, uint16_t(a - base == 2 ? HxSrRndSgWeightGraph::kJoinableByColour : 0)};
    }
    const HxSrRndSgStreamConnection* states;
  } weights;
  weights.states = states;
  for (int i = 0; i < 5; ++i) {
    renders[i].connections.setInput(&states[i]);
    renders[i].connections.setOutput(&states[i]);
    renders[i].renderFlags = kSgRenderAwaitingBalancing;
  }
  struct Case
  {
    uint64_t memoryLimit;
    std::vector<size_t> sizes;
  };
  // The colours move onto the vertices from render 2 on, so render 3, which keeps its
  // own, starts a new batch; room for two renders cuts further, and a render too big
  // for the limit still forms a batch of its own.
  const Case cases[] = {{1u << 20, {3, 2}}, {100, {2, 1, 2}}, {10, {1, 1, 1, 1, 1}}};
  for (const Case& c : cases) {
    HxSrRndSgWeightGraph graph(nullptr, weights);
    for (auto& r : renders)
      graph.addRender(&r);
    const HxSrRndSgGraphNodePath path = graph.getGraphSolutionResult();
    ASSERT_EQ(path.m_count, 5u);
    std::vector<size_t> sizes;
    for (const auto& b : HxSrRndSgTreeBalancingPerformer::cutIntoBatches(path, graph, c.memoryLimit))
      sizes.push_back(b.renders.size());
    EXPECT_EQ(sizes, c.sizes) << c.memoryLimit;
  }
}

// Renders whose display flags a union could not carry for each of them stay in batches of
// their own; flags the union does not draw by leave the chain whole.
TEST(BalancingBatches, DisplayFlagsAUnionWouldImposeCutTheChain)
{
  HxSrRndSgRenderSnapshot renders[3];
  HxSrRndSgStreamConnection states[3];
  struct Weights : HxSrRndSgWeightFunction
  {
    int32_t id() const override { return kExact; }
    HxSrRndSgWeight weight(const HxSrRndSgStreamConnection* a, const HxSrRndSgStreamConnection* b) const override
    {
      return b - states == a - states + 1 ? HxSrRndSgWeight{60000, 0} : HxSrRndSgWeight::none();
    }
    const HxSrRndSgStreamConnection* states;
  } weights;
  weights.states = states;
  for (int i = 0; i < 3; ++i) {
    renders[i].connections.setInput(&states[i]);
    renders[i].connections.setOutput(&states[i]);
    renders[i].renderFlags = kSgRenderAwaitingBalancing;
  }
  struct Case
  {
    const char* name;
    uint16_t middleFlags;
    std::vector<size_t> sizes;
  };
  const Case cases[] = {
      {"alike", 0, {3}},
      {"faded by the second kind", HxSrRndSgStream::kFadedSecondKind, {1, 1, 1}},
      {"casting shadows", HxSrVisShadowsDef::kCastsShadowsMetafile, {1, 1, 1}},
      {"cut by sections", HxSrVisSectionDef::kSectionableMetafile, {1, 1, 1}},
      {"a block reference", HxSrRndSgStream::kBlockReference, {3}},
  };
  for (const Case& c : cases) {
    renders[1].streamFlags = c.middleFlags;
    HxSrRndSgWeightGraph graph(nullptr, weights);
    for (auto& r : renders)
      graph.addRender(&r);
    const HxSrRndSgGraphNodePath path = graph.getGraphSolutionResult();
    ASSERT_EQ(path.m_count, 3u) << c.name;
    std::vector<size_t> sizes;
    for (const auto& b : HxSrRndSgTreeBalancingPerformer::cutIntoBatches(path, graph, 1u << 20))
      sizes.push_back(b.renders.size());
    EXPECT_EQ(sizes, c.sizes) << c.name;
  }
}

// Members of exploded blocks are drawn with the properties of every level of their path; a
// union is drawn with its first member's. Members whose blocks lie on other layers, or draw
// in another visual style, stay apart; members of blocks alike join.
struct BlockLevelsBalancing : ::testing::Test, SceneGraphFixture
{
  using P = HxSrRndSgStreamProps;
  // A member stream whose path data names a block level of its own as parent.
  HxSrRndSgStream* memberOf(HxSrRndSgStream* block)
  {
    manager.attachStreamPathData(block)->m_stream = block;
    HxSrRndSgStream* member = addStream();
    HxSrRndSgPathData* path = manager.attachStreamPathData(member);
    path->m_stream = member;
    path->m_parent = hxSrRndSgFindExpand(block, &manager);
    hxSrRndSgFindExpand(member, &manager)->m_flags |= HxSrRndSgExpand::kMultiProps;
    return member;
  }
  void setId(HxSrRndSgStream* s, uint32_t type, uint64_t value)
  {
    manager.streamPropsManager().setIdProperty(hxSrRndSgFindExpand(s, &manager)->m_props, type, value, true);
  }
};

TEST_F(BlockLevelsBalancing, MembersJoinOnlyWhenTheLevelsOfTheirPathsAgree)
{
  struct Case
  {
    const char* name;
    uint64_t secondLayer, secondStyle;
    bool joined;
  };
  const Case cases[] = {
      {"blocks alike", 4, 0, true},
      {"the second block on another layer", 5, 0, false},
      {"the second block in a visual style", 4, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxSrRndSgStream* blocks[2] = {addStream(), addStream()};
    HxSrRndSgStream* members[2] = {memberOf(blocks[0]), memberOf(blocks[1])};
    setId(blocks[0], P::kPropLayer, 4);
    setId(blocks[1], P::kPropLayer, c.secondLayer);
    if (c.secondStyle)
      setId(blocks[1], HxSrVisPropertyDef::kVisualStyle, c.secondStyle);
    HxSrRndSgRenderSnapshot renders[2];
    HxSrRndSgStreamConnection states[2];
    for (int i = 0; i < 2; ++i) {
      renders[i].stream = members[i];
      renders[i].cloneStreamProps(*hxSrRndSgFindExpand(members[i], &manager), manager.streamPropsManager());
      renders[i].connections.setInput(&states[i]);
      renders[i].connections.setOutput(&states[i]);
      renders[i].renderFlags = kSgRenderAwaitingBalancing;
    }
    EXPECT_EQ(renders[0].levelIds.layers, std::vector<uint64_t>{4}) << "the block's layer reaches its member";
    struct Weights : HxSrRndSgWeightFunction
    {
      int32_t id() const override { return kExact; }
      HxSrRndSgWeight weight(const HxSrRndSgStreamConnection*, const HxSrRndSgStreamConnection*) const override
      {
        return {60000, 0};
      }
    } weights;
    HxSrRndSgWeightGraph graph(nullptr, weights);
    for (auto& r : renders)
      graph.addRender(&r);
    EXPECT_EQ(graph.getGraphSolutionResult().m_count, c.joined ? 2u : 1u);
    for (auto& r : renders) {
      r.stream = nullptr; // the fixture holds the streams
      r.releaseStreamProps();
    }
  }
}

// A task's copy of a stream's properties moves into the record that takes it (a new union's
// expansion), and the snapshot gives back what that record held before.
TEST_F(BlockLevelsBalancing, ASnapshotsCopiedPropertiesMoveIntoTheRecordThatTakesThem)
{
  HxSrRndSgStream* stream = addStream();
  setId(stream, P::kPropLayer, 7);
  HxSrRndSgStreamPropsManager& props = manager.streamPropsManager();
  HxSrRndSgRenderSnapshot copy;
  copy.stream = stream;
  copy.cloneStreamProps(*hxSrRndSgFindExpand(stream, &manager), props);
  HxSrRndSgStreamProps target;
  props.setIdProperty(target, P::kPropVisualStyle, 3, true);

  EXPECT_TRUE(copy.exchangeProps(target));
  EXPECT_TRUE(target.hasNative(P::kPropLayer));
  EXPECT_FALSE(target.hasNative(P::kPropVisualStyle));
  EXPECT_TRUE(copy.props.hasNative(P::kPropVisualStyle)) << "given back with the snapshot";
  EXPECT_TRUE(hxSrRndSgFindExpand(stream, &manager)->m_props.hasNative(P::kPropLayer)) << "the stream keeps its own";
  copy.stream = nullptr; // the fixture holds the stream
  copy.releaseStreamProps();
  EXPECT_EQ(copy.props.m_nativeMask, 0u);
  props.clearProperties(target);

  HxSrRndSgRenderSnapshot uncopied;
  HxSrRndSgStreamProps untouched;
  props.setIdProperty(untouched, P::kPropLayer, 2, true);
  EXPECT_FALSE(uncopied.exchangeProps(untouched));
  EXPECT_TRUE(untouched.hasNative(P::kPropLayer));
  props.clearProperties(untouched);
}

} // namespace

namespace {

const HxSrRndSgStreamPropsGroup* referencedGroup(const HxSrRndSgExpand* e)
{
  return e->m_props.hasGroupLink() ? static_cast<const HxSrRndSgStreamPropsGroupAdaptor*>(e->m_props.m_head)->m_group
                                   : nullptr;
}

TEST_F(BalancingTest, AUnionFollowsTheGroupItsMembersShareAndLetsGoWhenTheyLeave)
{
  const std::vector<R*> renders = build({9, 9});
  balance(renders[0]);
  HxSrRndSgUnion* u = renders[0]->m_union;
  ASSERT_NE(u, nullptr);
  ASSERT_EQ(renders[1]->m_union, u);
  HxSrRndSgExpand* unionExpand = u->expand();
  HxSrRndSgStream* members[] = {renders[0]->m_stream, renders[1]->m_stream};

  // Both members join a moved group: the union stream is drawn moved as well.
  HxSrRndSgStreamPropsGroup* moved = manager.attachStreamsGroup();
  const HxGeMatrix3d move = HxGeMatrix3d::translation({40, 0, 0});
  manager.setStreamsGroupMatrixProperty(moved, HxSrRndSgStreamProps::kPropTransform, move);
  manager.attachStreamsGroupStreams(moved, members, 2);
  EXPECT_EQ(referencedGroup(unionExpand), moved);
  ASSERT_NE(unionExpand->groupTransform(), nullptr);
  EXPECT_TRUE(unionExpand->groupTransform()->isEqualTo(move));
  EXPECT_GE(unionExpand->sceneExtents().minPoint().x, 40.0);
  // A copied reference makes no member: the group still lists its two streams only.
  std::vector<HxSrRndSgStream*> listed;
  for (const HxSrRndSgStreamPropsGroupAdaptor* ref = moved->m_firstRef; ref; ref = ref->m_nextRef)
    listed.push_back(ref->m_stream);
  EXPECT_EQ(listed, (std::vector<HxSrRndSgStream*>{members[0], members[1]}));

  // While one member stays, the union keeps the group; another member's group takes over.
  HxSrRndSgStreamPropsGroup* other = manager.attachStreamsGroup();
  const uint64_t layer = 3;
  manager.setStreamsGroupIdProperty(other, HxSrRndSgStreamProps::kPropLayer, &layer);
  manager.detachStreamsGroupStreams(moved, &members[0], 1);
  EXPECT_EQ(referencedGroup(unionExpand), moved);
  manager.attachStreamsGroupStreams(other, &members[0], 1);
  manager.detachStreamsGroupStreams(moved, &members[1], 1);
  EXPECT_EQ(referencedGroup(unionExpand), other);
  EXPECT_EQ(unionExpand->groupTransform(), nullptr) << "the group word keeps only what the new group has";

  // The last grouped member leaving takes the reference away, before its group is freed.
  manager.detachStreamsGroup(other);
  EXPECT_EQ(referencedGroup(unionExpand), nullptr);
  EXPECT_EQ(unionExpand->m_props.m_groupWord, 0);
  manager.detachStreamsGroup(moved);
}

TEST_F(BalancingTest, RendersOfOneGroupJoinIntoAUnionPlacedByThatGroup)
{
  const std::vector<R*> renders = build({9, 9, 9, 9});
  HxSrRndSgStreamPropsGroup* moved = manager.attachStreamsGroup();
  HxSrRndSgStreamPropsGroup* other = manager.attachStreamsGroup();
  const HxGeMatrix3d move = HxGeMatrix3d::translation({40, 0, 0});
  manager.setStreamsGroupMatrixProperty(moved, HxSrRndSgStreamProps::kPropTransform, move);
  manager.setStreamsGroupMatrixProperty(other, HxSrRndSgStreamProps::kPropTransform, move);
  HxSrRndSgStream* inMoved[] = {renders[0]->m_stream, renders[2]->m_stream};
  HxSrRndSgStream* inOther[] = {renders[1]->m_stream, renders[3]->m_stream};
  manager.attachStreamsGroupStreams(moved, inMoved, 2);
  manager.attachStreamsGroupStreams(other, inOther, 2);
  balance(renders[0]);

  // Alike groups are still two groups: each pair joins apart from the other.
  HxSrRndSgUnion* u = renders[0]->m_union;
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(renders[2]->m_union, u);
  EXPECT_NE(renders[1]->m_union, u);
  EXPECT_EQ(referencedGroup(u->expand()), moved);
  ASSERT_NE(u->expand()->groupTransform(), nullptr);
  EXPECT_TRUE(u->expand()->groupTransform()->isEqualTo(move));
  if (renders[1]->m_union) {
    EXPECT_EQ(referencedGroup(renders[1]->m_union->expand()), other);
  }

  manager.detachStreamsGroup(moved);
  EXPECT_EQ(referencedGroup(u->expand()), nullptr);
  manager.detachStreamsGroup(other);
}

} // namespace
