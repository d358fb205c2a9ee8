// Balancing joins alike metafiles into a union and purges their own data; a path that draws
// one of them by itself draws its part of the union's stream instead.
#include <gtest/gtest.h>

#include "RenditionTestUtil.h"
#include "../../scenegraph/tests/TriangleXs.h"
#include "balancing/HxSrRndSgTreeBalancingPerformer.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "roots/HxSrRndSgRootNode.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"
#include "writer/HxSrVisMetafileWriter.h"

namespace {

using Log = std::vector<std::string>;

// One red triangle at x, written into the device's metafile.
void writeTriangle(HxSrVisMetafileContainer* container, double x)
{
  HxSrVisMetafileWriter w;
  w.beginWriting(container, false);
  w.setColor(nullptr, {200, 0, 0, 255});
  const HxGePoint3d p[] = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
  auto* e = w.getPackEntry(2, nullptr, kWrCreateEntry);
  w.addVertexes(e, 3, p, nullptr, 0x20);
  w.releasePackEntry(e);
  w.completeWriting(true);
}

} // namespace

// Four alike metafiles of viewport 10, joined into one union by balancing its tree.
struct PurgedMembers : ::testing::Test
{
  PurgedMembers() : manager(r.rendition.sceneGraph())
  {
    HxSrRndSgTreeBalancingPerformer::install();
    r.client.useSceneGraph(true);
    r.run("update\nviewport+ 10");
    for (uint64_t id : ids) {
      const double x = double(id - 100);
      r.run("metafile+ " + std::to_string(id) + " " + std::to_string(x) + " 0 0 " + std::to_string(x + 1) + " 1 0.1");
      writeTriangle(r.device.container(id), x);
    }
    manager.globalSettings().m_maxThreads = 0; // tasks run on this thread
    static_cast<HxSrVisRendition&>(r.rendition).onMetafileOrderChanged(10, 0, 0, 0, ids, 4);
    graph = r.rendition.viewports()[0]->overlayRefs.at(0)->sceneGraph;
  }
  ~PurgedMembers() override { manager.tasksQueue().finalize(); }

  HxSrRndSgExpand* expandOf(uint64_t id)
  {
    return hxSrRndSgFindExpand(static_cast<HxSrRndSgStream*>(r.device.container(id)), &manager);
  }
  HxSrRndSgRender* renderOf(uint64_t id) { return expandOf(id)->renderIn(graph); }
  void balance()
  {
    HxSrRndSgRender* first = renderOf(100);
    for (uint64_t id : ids)
      renderOf(id)->m_renderFlags |= kSgRenderAwaitingBalancing;
    HxSrRndSgRootNode* node = HxSrRndSgRootNode::nodeOf(first);
    ASSERT_NE(node, nullptr);
    manager.tasksQueue().appendTask({node, first->m_treeId, graph}, HxSrRndSgTask::kTreeBalancing, nullptr);
    manager.tasksQueue().beginQueueProcessing();
    ASSERT_EQ(graph->numUnions(), 1u);
    ASSERT_TRUE(manager.globalSettings().m_flags & HxSrRndSgSceneGraphGlobalSettings::kPurgeGrouped);
  }

  const uint64_t ids[4] = {100, 101, 102, 103};
  ScriptedRendition r;
  HxSrRndSgSceneGraphGlobal& manager;
  HxSrRndSgSceneGraph* graph = nullptr;
};

TEST_F(PurgedMembers, AreDrawnAsTheirPartOfTheUnion)
{
  ASSERT_NE(graph, nullptr);
  balance();
  ASSERT_TRUE(expandOf(101)->m_flags & HxSrRndSgExpand::kPurged);
  ASSERT_EQ(r.device.container(101)->size(), 0u) << "its records live on in the union only";

  r.rendition.log.clear();
  r.rendition.presentOne(r.device.container(101));
  EXPECT_EQ(r.rendition.log, (Log{"play -1 part 101"})) << "the union's stream, restricted to the member";
  EXPECT_EQ(r.rendition.restriction(), 0u) << "the restriction ends with the metafile";

  // When 102 leaves, a stub keeps its place and 101 is still drawn from the union.
  auto removeAt = [&](uint32_t position) {
    static_cast<HxSrVisRendition&>(r.rendition).onMetafileOrderChanged(10, 0, position, 1, nullptr, 0);
  };
  removeAt(2);
  ASSERT_EQ(graph->numUnions(), 1u);
  r.rendition.log.clear();
  r.rendition.presentOne(r.device.container(101));
  EXPECT_EQ(r.rendition.log, (Log{"play -1 part 101"}));

  // Once 103 and 100 have left too, the union comes apart: 101 has its data back and is
  // drawn by itself.
  removeAt(2);
  removeAt(0);
  ASSERT_EQ(graph->numUnions(), 0u);
  r.rendition.log.clear();
  r.rendition.presentOne(r.device.container(101));
  EXPECT_EQ(r.rendition.log, (Log{"play 101"}));
}

// Whoever asks for a purged member's data gets its records back, taken out of the union's
// stream; the union goes on drawing the other members.
TEST_F(PurgedMembers, DataAskedForIsRestoredFromTheUnion)
{
  ASSERT_NE(graph, nullptr);
  balance();
  ASSERT_EQ(r.device.container(101)->size(), 0u);

  HxSrVisMetafileContainer* data = r.rendition.metafileData(101);
  ASSERT_EQ(data, r.device.container(101));
  std::vector<double> xs;
  EXPECT_TRUE(playTriangleXs(data, xs));
  EXPECT_EQ(xs, (std::vector<double>{1})) << "the member's own triangle, not an empty container";
  EXPECT_FALSE(expandOf(101)->m_flags & HxSrRndSgExpand::kPurged);
  EXPECT_EQ(graph->numUnions(), 1u);

  r.rendition.log.clear();
  r.rendition.presentOne(data);
  EXPECT_EQ(r.rendition.log, (Log{"play 101"})) << "drawn from its own records again";
  r.rendition.log.clear();
  r.rendition.presentOne(r.device.container(102));
  EXPECT_EQ(r.rendition.log, (Log{"play -1 part 102"})) << "the others stay in the union";

  EXPECT_EQ(r.rendition.metafileData(999), nullptr);
}

// Metafiles the device deletes leave their union member by member, each getting its data
// back as it goes: none of them may stay known to the rendition, which would keep it and that
// data alive (a view's mode changed back and forth grew by the model's shaded metafiles each
// time).
TEST_F(PurgedMembers, DeletedMembersAreForgottenWithTheDataTheyGotBack)
{
  ASSERT_NE(graph, nullptr);
  balance();
  std::vector<HxSrVisMetafileContainer*> containers;
  for (uint64_t id : ids)
    containers.push_back(r.device.container(id));
  // Deleted while still in the viewport's order, as a view shown anew deletes its lists.
  for (uint64_t id : ids)
    static_cast<HxSrVisRendition&>(r.rendition).onMetafileDeleted(id);
  EXPECT_EQ(graph->numUnions(), 0u);
  for (std::size_t i = 0; i < containers.size(); ++i)
    EXPECT_FALSE(r.rendition.metafiles().byContainer(containers[i])) << "metafile " << ids[i];
}

// When the rendition goes, its members go with their unions: only a stream lent to the device
// gets its data back.
TEST_F(PurgedMembers, GoWithTheRenditionWithoutTheirDataBackUnlessLent)
{
  ASSERT_NE(graph, nullptr);
  balance();
  void* lent = nullptr;
  ASSERT_TRUE(r.rendition.queryMetafileStream(10, 0, 102, &lent));
  ASSERT_EQ(lent, r.device.container(102));
  ASSERT_EQ(r.device.container(102)->size(), 0u);

  r.rendition.releaseSceneGraphs();
  for (uint64_t id : {100, 101, 103})
    EXPECT_EQ(r.device.container(id)->size(), 0u) << id << " was copied out of its union only to go";
  std::vector<double> xs;
  EXPECT_TRUE(playTriangleXs(r.device.container(102), xs));
  EXPECT_EQ(xs, (std::vector<double>{2})) << "the lent stream is drawn from its own records again";
  r.rendition.unlockMetafileStream(lent);
}

// Under exploded drawing, the part of a member taken out of the union (a stub in its place)
// is hidden while the union's stream is played; the other parts are drawn.
TEST_F(PurgedMembers, PartsTakenOutOfTheUnionAreHiddenUnderExplodedDrawing)
{
  ASSERT_NE(graph, nullptr);
  balance();
  HxSrRndSgStream* whole = renderOf(100)->m_union->m_stream;
  ASSERT_TRUE(manager.restorePurgedStream(static_cast<HxSrRndSgStream*>(r.device.container(101))));
  manager.attachGrouppedRenderStub(renderOf(101));
  ASSERT_TRUE(manager.isUnionSubStreamRemoved(whole, 0));
  manager.rendererConnection().registerStream(whole);

  auto hidden = [&](uint64_t id) {
    return (r.rendition.mfChangeMetafile(r.device.container(id), 0, 0, true) & 0x2) != 0;
  };
  using Flags = HxSrRndReaderState;
  for (bool exploded : {false, true}) {
    SCOPED_TRACE(exploded ? "exploded" : "whole");
    r.rendition.ownReaderState.displayFlags = exploded ? uint16_t(Flags::kExploded) : uint16_t(0);
    r.rendition.mfPlayMetafileImp(reinterpret_cast<uintptr_t>(whole));
    EXPECT_EQ(bool(r.rendition.ownReaderState.displayFlags & Flags::kRemovedUnionSubStreams), exploded);
    EXPECT_EQ(hidden(101), exploded);
    EXPECT_FALSE(hidden(100));
  }
  r.rendition.ownReaderState.displayFlags = 0;
}
