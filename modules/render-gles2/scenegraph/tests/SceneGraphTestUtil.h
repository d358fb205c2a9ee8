#pragma once
// A manager with one scene graph and streams that own their boxes, for the scene-graph
// tests. Streams are detached from the manager before they are freed.

#include <memory>
#include <set>
#include <vector>

#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "queries/HxSrRndSgQuery.h"
#include "streams/HxSrRndSgStream.h"
#include "writer/HxSrVisMetafileWriter.h"

struct SceneGraphFixture
{
  SceneGraphFixture() { graph = manager.createSceneGraph(); }
  ~SceneGraphFixture()
  {
    manager.destroySceneGraphs();
    for (auto& s : streams)
      manager.detachStreamExpand(s.get());
  }

  // A stream with the box; the fixture keeps one reference to it.
  HxSrRndSgStream* addStream(const HxGeExtents3d& box = HxGeExtents3d({0, 0, 0}, {1, 1, 1}), uint16_t flags = 0)
  {
    streams.emplace_back(new HxSrRndSgStream());
    HxSrRndSgStream* s = streams.back().get();
    s->addRef();
    s->setDisplayFlags(flags);
    manager.setExtents(s, box);
    return s;
  }
  static uint64_t id(const HxSrRndSgStream* s) { return reinterpret_cast<uint64_t>(s); }

  // The streams of the drawing order, first to last.
  std::vector<HxSrRndSgStream*> order() const
  {
    std::vector<HxSrRndSgStream*> out;
    for (HxSrRndSgRender* r = graph->drawingOrder().first(); r; r = r->m_orderNext)
      out.push_back(r->m_stream);
    return out;
  }
  std::vector<float> keys() const
  {
    std::vector<float> out;
    for (HxSrRndSgRender* r = graph->drawingOrder().first(); r; r = r->m_orderNext)
      out.push_back(r->m_depthKey);
    return out;
  }

  struct Release
  {
    void operator()(HxSrRndSgStream* s) const { s->release(); }
  };
  HxSrRndSgSceneGraphGlobal manager;
  HxSrRndSgSceneGraph* graph = nullptr;
  std::vector<std::unique_ptr<HxSrRndSgStream, Release>> streams;
};

// The streams a whole-scene ordering solve writes, in play order, through the filter when one
// is given.
inline std::vector<uint64_t> solvedStreamOrder(HxSrRndSgSceneGraph* graph, HxSrRndSgTraverseFilter* filter = nullptr)
{
  HxSrRndSgRef<HxSrRndSgQuery> query(new HxSrRndSgQuery());
  graph->solveSceneGraph(query.get(), HxSrRndSgSceneGraph::kOrderingQuery, filter);
  uint32_t n = 0;
  const uint64_t* words = graph->getRenderStream(&n);
  std::vector<uint64_t> out;
  for (uint32_t i = 0; i < n; ++i)
    if (words[i] > HxSrRndSgSceneGraph::kLargestCode)
      out.push_back(words[i]);
  return out;
}

inline std::set<uint64_t> solvedStreams(HxSrRndSgSceneGraph* graph, HxSrRndSgTraverseFilter* filter = nullptr)
{
  const std::vector<uint64_t> order = solvedStreamOrder(graph, filter);
  return {order.begin(), order.end()};
}

// A visible stream of the scene drawing one triangle at the box's corner in the colour given.
inline HxSrRndSgStream* triangleStream(SceneGraphFixture& scene, const HxGeExtents3d& box, uint8_t red)
{
  HxSrRndSgStream* s = scene.addStream(box, HxSrRndSgStream::kVisible);
  HxSrVisMetafileWriter w;
  w.beginWriting(s, false);
  w.setColor(nullptr, {red, 0, 0, 255});
  const double x = box.minPoint().x, y = box.minPoint().y, z = box.minPoint().z;
  const HxGePoint3d p[] = {{x, y, z}, {x + 1, y, z}, {x, y + 1, z}};
  auto* e = w.getPackEntry(2, nullptr, kWrCreateEntry);
  w.addVertexes(e, 3, p, nullptr, 0x20);
  w.releasePackEntry(e);
  w.completeWriting(true);
  return s;
}
