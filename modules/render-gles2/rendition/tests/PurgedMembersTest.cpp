// Balancing joins alike metafiles into a union and purges their own data; a path that draws
// one of them by itself draws its part of the union's stream instead.
#include <gtest/gtest.h>

#include "RenditionTestUtil.h"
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
void writeTriangle(HxSrVisMetafileContainer* container, double x) {
  HxSrVisMetafileWriter w;
  w.beginWriting(container, false);
  w.setColor(nullptr, {200, 0, 0, 255});
  const HxGePoint3d p[] = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
  auto* e = w.getPackEntry(2, nullptr, HxSrVisMetafileWriter::kCreate);
  w.addVertexes(e, 3, p, nullptr, 0x20);
  w.releasePackEntry(e);
  w.completeWriting(true);
}

}  // namespace

TEST(PurgedMembers, AreDrawnAsTheirPartOfTheUnion) {
  HxSrRndSgTreeBalancingPerformer::install();
  ScriptedRendition r;
  r.client.useSceneGraph(true);
  r.run("update\nviewport+ 10");
  const uint64_t ids[] = {100, 101, 102, 103};
  for (uint64_t id : ids) {
    const double x = double(id - 100);
    r.run("metafile+ " + std::to_string(id) + " " + std::to_string(x) + " 0 0 " + std::to_string(x + 1) + " 1 0.1");
    writeTriangle(r.device.container(id), x);
  }
  HxSrRndSgSceneGraphGlobal& manager = r.rendition.sceneGraph();
  ASSERT_TRUE(manager.globalSettings().m_flags & HxSrRndSgSceneGraphGlobalSettings::kPurgeGrouped);
  manager.globalSettings().m_maxThreads = 0;  // tasks run on this thread
  static_cast<HxSrVisRendition&>(r.rendition).onMetafileOrderChanged(10, 0, 0, 0, ids, 4);
  HxSrRndSgSceneGraph* graph = r.rendition.viewports()[0]->overlayRefs.at(0)->sceneGraph;
  ASSERT_NE(graph, nullptr);

  auto expandOf = [&](uint64_t id) {
    return hxSrRndSgFindExpand(static_cast<HxSrRndSgStream*>(r.device.container(id)), &manager);
  };
  HxSrRndSgRender* first = expandOf(100)->renderIn(graph);
  for (uint64_t id : ids) expandOf(id)->renderIn(graph)->m_renderFlags |= kSgRenderAwaitingBalancing;
  HxSrRndSgRootNode* node = HxSrRndSgRootNode::nodeOf(first);
  ASSERT_NE(node, nullptr);
  manager.tasksQueue().appendTask({node, first->m_treeId, graph}, HxSrRndSgTask::kTreeBalancing, nullptr);
  manager.tasksQueue().beginQueueProcessing();
  ASSERT_EQ(graph->numUnions(), 1u);
  ASSERT_TRUE(expandOf(101)->m_flags & HxSrRndSgExpand::kPurged);
  ASSERT_EQ(r.device.container(101)->size(), 0u) << "its records live on in the union only";

  r.rendition.log.clear();
  r.rendition.presentOne(r.device.container(101));
  EXPECT_EQ(r.rendition.log, (Log{"play -1 part 101"})) << "the union's stream, restricted to the member";
  EXPECT_EQ(r.rendition.restriction(), 0u) << "the restriction ends with the metafile";

  // When 102 leaves, the union comes apart: 101 has its data back and is drawn by itself.
  static_cast<HxSrVisRendition&>(r.rendition).onMetafileOrderChanged(10, 0, 2, 1, nullptr, 0);
  ASSERT_EQ(graph->numUnions(), 0u);
  r.rendition.log.clear();
  r.rendition.presentOne(r.device.container(101));
  EXPECT_EQ(r.rendition.log, (Log{"play 101"}));
  manager.tasksQueue().finalize();
}
