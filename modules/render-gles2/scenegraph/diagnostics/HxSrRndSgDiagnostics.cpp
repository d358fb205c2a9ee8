// The frame-rate, statistics and tree-structure overlays.
#include "diagnostics/HxSrRndSgDiagnostics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/HxSrRndSgError.h"
#include "geometry/HxSrVisCamera.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "insertion/HxSrVisColorRGBA.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "queries/HxSrRndSgQuery.h"
#include "roots/HxSrRndSgRoot.h"
#include "selector/HxSrVisMetafileSelector.h"
#include "streams/HxSrRndSgStream.h"
#include "writer/HxSrVisMetafileWritersPool.h"

namespace {
HxSrVisColorRGBA rgba(uint32_t c)
{
  return {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)};
}

template <class... Args>
std::string format(const char* pattern, Args... args)
{
  char text[128];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

void release(HxSrRndSgSceneGraph* graph, HxSrRndSgRender* render)
{
  if (render && graph)
    graph->manager()->detachSceneGraphRender(render);
}

size_t longestLine(const std::vector<std::string>& lines)
{
  size_t longest = 0;
  for (const std::string& l : lines)
    longest = std::max(longest, l.size());
  return longest;
}

// Text in screen coordinates: a background box when its alpha is set, then the lines.
void drawTextBlock(HxSrVisMetafileBuilder& b, const std::vector<std::string>& lines, double x, double unit,
                   const HxSrRndSgFontVisualSettings& font, const HxSrVisFont* face)
{
  HxSrVisGeometryDraw* screen = b.scsGeometry();
  if (!screen)
    return; // no camera: no screen to place the text on
  if (font.backgroundColor >> 24) {
    b.setColor(rgba(font.backgroundColor));
    const double w = unit * double(longestLine(lines)), h = unit * double(lines.size());
    const HxGePoint3d box[] = {{x, 0, 0}, {x + w, 0, 0}, {x + w, h, 0}, {x, h, 0}};
    screen->polygon(4, box);
  }
  b.setColor(rgba(font.textColor));
  for (size_t i = 0; i < lines.size(); ++i)
    screen->text({x, unit * double(i), 0}, HxGeVector3d::kXAxis * unit, HxGeVector3d::kZAxis, lines[i].c_str(), face);
}

// A traverser that draws the boxes of a tree's nodes, coloured by depth: a node that holds
// renders in the render (or union) colours, one without in the node colours.
class HxSrRndSgTreeStructureBuilder : public HxSrRndSgTraverser
{
public:
  HxSrRndSgTreeStructureBuilder(const HxSrRndSgTreeVisualSettings& settings, HxSrRndSgRoot& root,
                                HxSrVisMetafileBuilder& b)
      : HxSrRndSgTraverser(nullptr, nullptr, 2, nullptr), m_settings(settings), m_builder(b)
  {
    addRef();
    m_query = new BoxQuery(this);
    m_query->addRef();
    setQuery(m_query);
    root.updateStats();
    m_levels = std::max<uint32_t>(root.stats().levels, 1);
  }
  ~HxSrRndSgTreeStructureBuilder() override
  {
    setQuery(nullptr);
    m_query->release();
  }
  HxSrRndSgTraverser* copy(HxSrRndSgQuery*, HxSrRndSgTraverseFilter*, HxSrRndSgTraverser*) const override
  {
    return nullptr;
  }
  int entrance(HxSrRndSgRender* render) override
  {
    if (!m_pending)
      return 1;
    flush(render->m_renderFlags & HxSrRndSgRender::kUnion ? kFlushUnion : kFlushRender);
    return 1;
  }
  // Every box the root asks about waits: the render entered next is drawn in it, else it
  // is settled as a node when the next box comes. A root without nodes (the collector)
  // only asks about its renders' boxes.
  HxSrRndSgShape::QueryResult nodeBox(const HxGeExtents3d& box, HxSrRndSgShape::QueryResult q)
  {
    flush(kFlushNode);
    m_box = box;
    m_pending = !m_stack.empty() && contains(m_stack.back().box, box) ? 2 : 1;
    // Never wholly inside: every node and render below is asked too.
    return q == HxSrRndSgShape::kInside ? HxSrRndSgShape::kIntersects : q;
  }
  enum FlushType
  {
    kFlushNode = 0,
    kFlushRender = 1,
    kFlushUnion = 2
  };
  // Settles the pending box: as a render's or a union's, or as a node, which opens a level
  // below the innermost one containing it.
  void flush(FlushType type)
  {
    if (!m_pending)
      return;
    if (type == kFlushUnion) {
      if (m_settings.m_drawUnions)
        draw(m_settings.unionColorFrom, m_settings.unionColorTo);
    } else if (type == kFlushRender) {
      if (m_settings.m_drawRenders)
        draw(m_settings.renderColorFrom, m_settings.renderColorTo);
    } else {
      if (m_pending == 1)
        while (!m_stack.empty() && !contains(m_stack.back().box, m_box))
          m_stack.pop_back();
      m_stack.push_back({m_box});
      if (m_settings.m_drawNodes)
        draw(m_settings.nodeColorFrom, m_settings.nodeColorTo);
    }
    m_pending = 0;
  }

private:
  struct BoxQuery : HxSrRndSgQuery
  {
    explicit BoxQuery(HxSrRndSgTreeStructureBuilder* owner) : m_owner(owner) {}
    using HxSrRndSgQuery::intersectWith;
    QueryResult intersectWith(const HxGeExtents3d& b, QueryResult q) const override { return m_owner->nodeBox(b, q); }
    HxSrRndSgTreeStructureBuilder* m_owner;
  };
  static bool contains(const HxGeExtents3d& outer, const HxGeExtents3d& inner)
  {
    const double t = HxGeContext::gTol.equalVector();
    return outer.minPoint().x <= inner.minPoint().x + t && outer.minPoint().y <= inner.minPoint().y + t &&
           outer.minPoint().z <= inner.minPoint().z + t && outer.maxPoint().x >= inner.maxPoint().x - t &&
           outer.maxPoint().y >= inner.maxPoint().y - t && outer.maxPoint().z >= inner.maxPoint().z - t;
  }
  void draw(uint32_t from, uint32_t to)
  {
    m_builder.setColor(rgba(hxSrRndSgDiagnostics::levelColor(from, to, uint32_t(m_stack.size()), m_levels)));
    hxSrRndSgDiagnostics::drawExtents(m_builder, m_box);
  }

  const HxSrRndSgTreeVisualSettings& m_settings;
  HxSrVisMetafileBuilder& m_builder;
  BoxQuery* m_query = nullptr;
  // One level of the tree being drawn: the box of the node that opened it.
  struct TreeLevel
  {
    HxGeExtents3d box;
  };
  std::vector<TreeLevel> m_stack; // the levels above, outermost first
  uint32_t m_levels = 1;
  HxGeExtents3d m_box;
  int m_pending = 0;
};
} // namespace

void HxSrRndSgTreeVisualSettings::remapColorScheme(int b0, int b1, int b2, int b3)
{
  const int from[4] = {b0, b1, b2, b3};
  for (uint32_t* color :
       {&nodeColorFrom, &nodeColorTo, &renderColorFrom, &renderColorTo, &unionColorFrom, &unionColorTo}) {
    const uint32_t old = *color;
    uint32_t remapped = 0;
    for (int i = 0; i < 4; ++i)
      remapped |= ((old >> (8 * (from[i] & 3))) & 0xFFu) << (8 * i);
    *color = remapped;
  }
}

// ---- builder

HxSrRndSgAuxRenderBuilder::HxSrRndSgAuxRenderBuilder(HxSrRndSgSceneGraph* graph) : m_graph(graph)
{
  if (!graph)
    hxSrRndSgFail(kSgMissingObject);
  HxSrRndSgSceneGraphGlobal* manager = graph->manager();
  m_writer = manager->metafileWritersPool().take();
  try {
    m_camera = manager->rendererConnection().getSceneGraphCamera(graph->id());
    m_builder = HxSrVisMetafileBuilder::createObject();
    m_builder->beginMetafileBuilding(m_writer, m_camera, ~uint64_t(0), 0, false);
  } catch (...) {
    m_builder = nullptr;
    manager->metafileWritersPool().give(m_writer);
    throw;
  }
}

HxSrRndSgAuxRenderBuilder::~HxSrRndSgAuxRenderBuilder()
{
  if (m_builder)
    m_builder->rollback(true);
  m_builder = nullptr;
  m_graph->manager()->metafileWritersPool().give(m_writer);
}

int64_t HxSrRndSgAuxRenderBuilder::screenWidth() const
{
  return m_camera ? m_camera->screenWidth() : 0;
}

HxSrRndSgRender* HxSrRndSgAuxRenderBuilder::makeRender()
{
  HxSrVisMetafileDef def;
  def.extents.set({1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20});
  m_builder->endMetafileBuilding(def, true);
  HxSrRndSgSceneGraphGlobal* manager = m_graph->manager();
  HxSrRndSgStream* stream = new HxSrRndSgStream();
  stream->addRef();
  try {
    if (def.metafile) {
      HxSrVisMetafileSelector selector(manager->metafileWritersPool(), manager->metafileDataPackOptions());
      selector.converter = &manager->rendererConnection().idConverter();
      const HxBaseMetafileContainer* sources[] = {def.metafile.get()};
      selector.join(sources, 1, stream);
    }
    stream->setDisplayFlags(uint16_t(stream->streamFlags() | 0x20));
    manager->setExtents(stream, def.extents);
    manager->attachStreamExpand(stream)->m_flags |= HxSrRndSgExpand::kExploded;
    HxSrRndSgRender* render = manager->attachSceneGraphRender(stream, m_graph);
    render->m_renderFlags |= HxSrRndSgRender::kUnordered;
    stream->release(); // the render holds it now
    return render;
  } catch (...) {
    stream->release();
    throw;
  }
}

// ---- overlays

namespace hxSrRndSgDiagnostics {

std::string fpsText(double t)
{
  return format("%.2f fps", (t > 1e-10 || t < -1e-10) ? 1.0 / t : 0.0);
}

std::vector<std::string> statisticsLines(HxSrRndSgSceneGraph* graph)
{
  HxSrRndSgSceneGraphGlobal* m = graph->manager();
  HxSrRndSgRootStats stats;
  graph->rootStats(stats);
  const HxSrRndSgAllocationCounters& c = m->allocationCounters();
  const HxSrRndSgPerformanceCounters& t = m->performanceCounters();
  using A = HxSrRndSgAllocationCounters;
  using T = HxSrRndSgPerformanceCounters;
  auto n = [&](unsigned v) { return unsigned(c.count(v)); };
  return {format("Tree renders: %u", stats.renders),
          format("Tree levels:  %u", stats.levels),
          format("Tree nodes:   %u", stats.nodes),
          format("Tree unions:  %u", stats.unions),
          format("Num. threads: %u", m->tasksQueue().numThreadsRunning()),
          format("Rendering: %s", t.getTimeAsString(T::kRendering).c_str()),
          format("Traverse : %s", t.getTimeAsString(T::kTraverse).c_str()),
          format("Balancing: %s", t.getTimeAsString(T::kBalancing).c_str()),
          format("Num. graphs:  %u", n(A::kSceneGraphs)),
          format("Num. renders: %u", n(A::kRenders)),
          format("Num. isects:  %u", n(A::kIntersections)),
          format("Num. expands: %u", n(A::kExpands)),
          format("Num. paths:   %u", n(A::kPathData)),
          format("Num. xfers:   %u", n(A::kTransferStreams)),
          format("Num. unions:  %u", n(A::kUnions)),
          format("Num. trans:   %u", n(A::kTransitionStreams)),
          format("Num. cons:    %u", n(A::kStreamConnections)),
          format("Num. streams: %u", n(A::kRenderStreams)),
          format("WPool cache: %s", A::allocationsSummaryAsString(m->metafileWritersPool().cacheSize(true, true)).c_str()),
          format("Allocated: %s", c.allocationsSummaryAsString().c_str())};
}

uint32_t levelColor(uint32_t from, uint32_t to, uint32_t level, uint32_t levels)
{
  if (levels == 0)
    return from;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int32_t a = int32_t((from >> shift) & 0xFF), b = int32_t((to >> shift) & 0xFF);
    const int32_t v = a + (b - a) * int32_t(level) / int32_t(levels);
    out |= uint32_t(uint8_t(v)) << shift;
  }
  return out;
}

void drawExtents(HxSrVisMetafileBuilder& builder, const HxGeExtents3d& box)
{
  const HxGePoint3d& lo = box.minPoint();
  const HxGePoint3d& hi = box.maxPoint();
  const bool spans[3] = {hi.x - lo.x > 1e-10, hi.y - lo.y > 1e-10, hi.z - lo.z > 1e-10};
  auto corner = [&](int i) {
    return HxGePoint3d(spans[0] && (i & 1) ? hi.x : lo.x, spans[1] && (i & 2) ? hi.y : lo.y,
                       spans[2] && (i & 4) ? hi.z : lo.z);
  };
  // Every edge of the cube of corners whose two ends differ only along a spanned axis.
  std::vector<HxGePoint3d> points;
  for (int i = 0; i < 8; ++i)
    for (int axis = 0; axis < 3; ++axis) {
      const int j = i | (1 << axis);
      if (j == i || !spans[axis])
        continue;
      bool canonical = true; // one corner per edge: unused axes at their low end
      for (int other = 0; other < 3; ++other)
        if (!spans[other] && (i & (1 << other)))
          canonical = false;
      if (!canonical)
        continue;
      points.push_back(corner(i));
      points.push_back(corner(j));
    }
  HxSrVisGeometryDraw* wcs = builder.wcsGeometry();
  if (points.empty()) {
    const HxGePoint3d p = lo;
    wcs->polypoint(1, &p);
  } else {
    wcs->polyline(uint32_t(points.size()), points.data(), HxSrVisGeometryDraw::kLines);
  }
}

} // namespace hxSrRndSgDiagnostics

HxSrRndSgRender* sgBuildFPSVisualization(HxSrRndSgSceneGraph* graph, const HxSrRndSgFontVisualSettings& font)
{
  HxSrRndSgAuxRenderBuilder aux(graph);
  const double t = graph->manager()->performanceCounters().counter(HxSrRndSgPerformanceCounters::kRendering).shown;
  drawTextBlock(aux.builder(), {hxSrRndSgDiagnostics::fpsText(t)}, 0.0, 20.0, font, graph->manager()->getStatsFont());
  return aux.makeRender();
}

void sgReleaseFPSVisualization(HxSrRndSgSceneGraph* graph, HxSrRndSgRender* render)
{
  release(graph, render);
}

HxSrRndSgRender* sgBuildStatisticsVisualization(HxSrRndSgSceneGraph* graph, const HxSrRndSgFontVisualSettings& font)
{
  const std::vector<std::string> lines = hxSrRndSgDiagnostics::statisticsLines(graph);
  HxSrRndSgAuxRenderBuilder aux(graph);
  const double x = double(aux.screenWidth()) - 10.0 * double(longestLine(lines));
  drawTextBlock(aux.builder(), lines, x, 10.0, font, graph->manager()->getStatsFont());
  return aux.makeRender();
}

void sgReleaseStatisticsVisualization(HxSrRndSgSceneGraph* graph, HxSrRndSgRender* render)
{
  release(graph, render);
}

HxSrRndSgRender* sgBuildTreeStructureVisualization(HxSrRndSgRoot* root, const HxSrRndSgTreeVisualSettings& settings)
{
  if (!root)
    hxSrRndSgFail(kSgMissingObject);
  HxSrRndSgAuxRenderBuilder aux(root->sceneGraph());
  HxSrRndSgTreeStructureBuilder tree(settings, *root, aux.builder());
  root->traverse(&tree);
  tree.flush(HxSrRndSgTreeStructureBuilder::kFlushNode);
  return aux.makeRender();
}

void sgReleaseTreeStructureVisualization(HxSrRndSgRoot* root, HxSrRndSgRender* render)
{
  if (root)
    release(root->sceneGraph(), render);
}
