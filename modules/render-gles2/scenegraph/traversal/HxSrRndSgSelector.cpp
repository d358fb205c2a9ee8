// Playing the metafiles of the offered renders against the pick query and reporting
// what they hit, every hit, the first, the latest or the nearest one.
#include "traversal/HxSrRndSgSelector.h"

#include <algorithm>
#include <limits>
#include <set>

#include "core/HxSrRndSgError.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "format/HxSrVisMetaRecType.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"
#include "paths/HxSrRndSgPathsManager.h"

namespace {
// Bits gathered in a layer's hitState. A positive clip result is stored there unchanged, so the
// first two values have to agree with what the clipper shape returns.
constexpr uint32_t kHitCut = 0x1, kHitInside = 0x2, kHitOutside = 0x4;
} // namespace

using Layer = HxSrRndSgSelectionTraverserLayer;

namespace {
// The layer of a nested metafile while it plays: it makes itself the selector's current layer
// and gives the place back to the layer it is nested in when it ends, also on exceptions.
class HxSrRndSgSelectionTraverserLayerSaver : public HxSrRndSgSelectionTraverserLayer
{
public:
  // The layer that was current becomes the parent, which lets paths and the search for processed
  // groups climb outwards. The base class reads it before the body replaces the pointer.
  HxSrRndSgSelectionTraverserLayerSaver(HxSrRndSgSelectionTraverserLayer*& current, const HxSrRndSgStream* stream,
                                        const void* group)
      : HxSrRndSgSelectionTraverserLayer(current->query(), nullptr, current->traverseMode(), current),
        m_current(current),
        m_outer(current)
  {
    addRef(); // on the stack: never freed through its count
    reset(stream, group);
    m_current = this;
  }
  ~HxSrRndSgSelectionTraverserLayerSaver() override { m_current = m_outer; }

private:
  // A reference to the selector's own pointer, so that assigning it switches the layer the
  // playback callbacks work on.
  HxSrRndSgSelectionTraverserLayer*& m_current;
  HxSrRndSgSelectionTraverserLayer* m_outer;
};
} // namespace

HxSrRndSgSelector::HxSrRndSgSelector(HxSrRndSgQuery* query, const HxSrRndSgSelection::Info& info,
                                     HxSrRndSgSelection* reactor)
    : HxSrRndSgSelectionTraverserLayer(query, nullptr, query ? 1 : 2, nullptr), m_info(info), m_reactor(reactor)
{}

HxSrRndSgSelector::~HxSrRndSgSelector() = default;

// The filter and the parent are not used. The playback and the current layer are not taken over,
// so the copy needs its own beginTraversing before it can be offered renders.
HxSrRndSgTraverser* HxSrRndSgSelector::copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter*, HxSrRndSgTraverser*) const
{
  auto* copy = new HxSrRndSgSelector(query, m_info, m_reactor);
  copy->addRef();
  return copy;
}

// Has to run before entrance, which relies on the current layer and the playback set here.
int HxSrRndSgSelector::beginTraversing(HxSrRndSgSceneGraph* graph)
{
  m_curLayer = this;
  HxSrRndSgQuery* q = query();
  if (!q)
    hxSrRndSgFail(kSgMissingObject);
  if (!q->clipper()) {
    auto* clipper = new HxSrRndSgClipper();
    q->setClipper(clipper);
  }
  // The shape and transform are only handed over here. testGeometry has them prepared when the
  // first geometry arrives.
  q->clipper()->setPending(q->shape(), q->queryTransform());
  m_playback.reset(new HxSrRndSgMetafilePlayback());
  m_playback->setCallback(this);
  m_playback->setOptions(metafileGeomVisibility(kGeomTypeShadedWireframes) ? 14 : 22);
  m_sceneGraph = graph;
  HxSrRndSgSceneGraphGlobal* manager = graph ? graph->manager() : nullptr;
  // Without a graph or manager there is no converter, and nested metafiles are then not played.
  m_idConverter = manager ? &manager->rendererConnection().idConverter() : nullptr;
  return 1;
}

// Nearest and latest hits are known only once everything has played, so processSelection stores
// them and they are reported here. The count passed is the index of the last path entry: a path of
// three entries passes 2. The test for an empty path keeps that subtraction from wrapping.
void HxSrRndSgSelector::completeSelection()
{
  if (has(HxSrRndSgSelection::kReportOnce) &&
      (m_info.flags & (HxSrRndSgSelection::kNearest | HxSrRndSgSelection::kLatest)) && !m_results.path.empty() &&
      m_reactor)
    m_reactor->selected(m_results.path.data(), uint32_t(m_results.path.size() - 1), m_results.marker, m_info);
  m_results.clear();
}

int HxSrRndSgSelector::completeTraversing(HxSrRndSgSceneGraph*)
{
  completeSelection();
  // Groups and blocks are remembered across all renders of one traversal and forgotten here, so
  // that the next one can select them again.
  processedGroups.clear();
  processedBlocks.clear();
  m_curLayer = nullptr;
  m_playback.reset();
  m_sceneGraph = nullptr;
  m_idConverter = nullptr;
  return 1;
}

int HxSrRndSgSelector::entrance(HxSrRndSgRender* render)
{
  // The roots test their nodes against this query: a metafile's transforms end with it.
  const HxSrRndSgRef<HxSrRndSgQuery> given(query());
  const int result = selectMetafile(render->m_stream, has(HxSrRndSgSelection::kMarkers), false);
  setQuery(given.get());
  return result;
}

// Returns the group to select in place of the single stream, or null when the stream stands for
// itself. A result always implies a scene graph, which playStreams relies on.
HxSrRndSgStreamPropsGroup* HxSrRndSgSelector::getPropsGroup(const HxSrRndSgStream* stream) const
{
  if (!m_sceneGraph || has(HxSrRndSgSelection::kIgnoreGroups))
    return nullptr;
  const HxSrRndSgExpand* expand = hxSrRndSgFindExpand(stream, m_sceneGraph->manager());
  // A member of an exploded block reference is grouped as the block one level up.
  if (expand && expand->pathParent())
    expand = expand->pathParent();
  // Only a group that gives its streams an owner selects them as a whole.
  if (!expand || !expand->m_props.hasGroupLink() ||
      !(expand->m_props.m_groupWord & (1u << HxSrRndSgStreamProps::kPropOwner)))
    return nullptr;
  HxSrRndSgStreamPropsGroup* group =
      static_cast<const HxSrRndSgStreamPropsGroupAdaptor*>(expand->m_props.m_head)->m_group;
  if (!group)
    return nullptr;
  if (!group->isPseudo())
    return group;
  // A pseudo group is not selected itself. Its first component that natively holds the owner takes
  // its place, and without one the stream is selected alone.
  for (HxSrRndSgStreamPropsGroup* component : group->m_set)
    if (component->m_props.hasNative(HxSrRndSgStreamProps::kPropOwner))
      return component;
  return nullptr;
}

// An answer of 1 lets the traversal go on, also when the stream is skipped because its block or
// group was handled before.
int HxSrRndSgSelector::selectMetafile(HxSrRndSgStream* stream, bool markers, bool nested)
{
  if (has(HxSrRndSgSelection::kBlocksWhole) && m_sceneGraph) {
    // A member of an exploded block reference selects the outermost block, once.
    const HxSrRndSgExpand* e = hxSrRndSgFindExpand(stream, m_sceneGraph->manager());
    if (e && e->pathParent()) {
      stream = HxSrRndSgPathsManager::unwindToParentStream(e);
      const HxSrRndSgExpand* top = stream ? hxSrRndSgFindExpand(stream, m_sceneGraph->manager()) : nullptr;
      if (!top || isBlockProcessed(top))
        return 1;
      processedBlocks.insert(top);
    }
  }
  HxSrRndSgStreamPropsGroup* group = getPropsGroup(stream);
  if (group) {
    if (m_curLayer->isGroupProcessed(group))
      return 1;
    // Entered before playing, so a nested call that leads back to the same group is skipped. For a
    // nested metafile this is still the outer layer, so the entry outlasts the nested one.
    m_curLayer->processedGroups.insert(group);
  }
  if (!nested) {
    m_curLayer->reset(stream, group);
    return playAndProcess(stream, group, markers);
  }
  if (has(HxSrRndSgSelection::kBlocksWhole)) {
    // Blocks are selected whole: what they call is part of the current metafile.
    playStreams(stream, group);
    return 1;
  }
  if (!m_curLayer->query())
    hxSrRndSgFail(kSgMissingObject);
  int result = 0;
  // Declared outside the scope so that the nested layer's last query survives the layer. The end
  // of the scope also makes the outer layer current again, and that one receives the query.
  HxSrRndSgRef<HxSrRndSgQuery> nestedQuery;
  {
    HxSrRndSgSelectionTraverserLayerSaver layer(m_curLayer, stream, group);
    result = playAndProcess(stream, group, markers);
    nestedQuery = layer.query();
  }
  m_curLayer->setQuery(nestedQuery.get()); // the nested metafile's transforms may have replaced it
  return result;
}

void HxSrRndSgSelector::playStreams(HxSrRndSgStream* stream, HxSrRndSgStreamPropsGroup* group)
{
  if (group) {
    // Every stream of the group plays into this one layer.
    struct PlayAll : HxSrRndSgStreamPropsManager::GrouppedStreamOp
    {
      HxSrRndSgSelector* selector;
      bool groupStreamCallback(HxSrRndSgStream* s) override
      {
        // The result is dropped and true returned, so the other streams of the group play even
        // when this one stopped early.
        selector->selectMetafileStream(s);
        return true;
      }
    } all;
    all.selector = this;
    m_sceneGraph->manager()->streamPropsManager().traverseGroupStreams(group, &all);
  } else {
    selectMetafileStream(stream);
  }
}

// Without markers the whole metafile gives at most one report. With markers, metafileSelectMarker
// reports each marker when the next one arrives, so the last marker has nothing to trigger it and
// is reported here.
int HxSrRndSgSelector::playAndProcess(HxSrRndSgStream* stream, HxSrRndSgStreamPropsGroup* group, bool markers)
{
  playStreams(stream, group);
  if (!markers)
    return processSelection();
  Layer& layer = *m_curLayer;
  if (layer.stream != stream || layer.marker == 0)
    return 1;
  const int processed = processSelection();
  // Cleared so that the marker just reported cannot be reported a second time.
  layer.marker = 0;
  layer.hitState = 0;
  layer.results.clear();
  return processed == 1 ? 1 : 0;
}

// Appends the levels of an exploded block member from the innermost outwards. False means the
// stream has no such levels and nothing was added, and the caller then adds the layer itself.
bool HxSrRndSgSelector::unwindNestedStream(HxSrRndSgSelectionResults& out, const HxSrRndSgStream* stream) const
{
  const HxSrRndSgExpand* e = m_sceneGraph && stream ? hxSrRndSgFindExpand(stream, m_sceneGraph->manager()) : nullptr;
  if (!e || !e->pathParent())
    return false;
  for (;;) {
    const HxSrRndSgPathData* path = e->m_pathData;
    HxSrRndSgStream* level = path->m_sourceStream ? path->m_sourceStream : path->m_stream;
    // The rendition knows the metafile a level shows, not the stream that placed it.
    const HxSrRndSgStream* shown = level ? level->renderSource() : nullptr;
    // Levels in a row that show the same metafile count once: A, A, B gives A, B.
    if (shown && (out.path.empty() || out.path.back().stream != shown))
      out.path.push_back({shown, nullptr});
    // The climb ends at a null parent or at one that points back to itself, which would otherwise
    // loop forever.
    if (!path->m_parent || path->m_parent == e)
      return true;
    e = path->m_parent;
  }
}

bool HxSrRndSgSelector::selectMetafileStream(HxSrRndSgStream* stream)
{
  const HxSrRndSgExpand* expand = m_sceneGraph ? hxSrRndSgFindExpand(stream, m_sceneGraph->manager()) : nullptr;
  // Only a purged stream needs the detour below. It is played from its union's stream, with its
  // own address as the only marker.
  if (!expand || !(expand->m_flags & HxSrRndSgExpand::kPurged))
    return m_playback->play(stream, true, false);
  const HxSrRndSgRender* render = expand->renderIn(m_sceneGraph);
  const HxSrRndSgUnion* u = render ? render->m_union : nullptr;
  if (!u || !u->m_stream)
    return true; // nothing of it is drawn here
  std::set<uint64_t>& parts = m_playback->metafileMarkers();
  parts = {reinterpret_cast<uint64_t>(stream)};
  bool done = false;
  try {
    done = m_playback->play(u->m_stream, true, false);
  } catch (...) {
    // Cleared on this way out too, or the marker would still apply to the next metafile played.
    parts.clear();
    throw;
  }
  parts.clear();
  return done;
}

// The path runs from the innermost layer outwards: a metafile B nested in A gives B, A. The depth
// is set to 0, so a caller that measured one has to store it afterwards.
void HxSrRndSgSelector::applyPath(HxSrRndSgSelectionResults& out, const Layer& layer) const
{
  out.path.clear();
  for (const Layer* l = &layer; l; l = l->parentLayer())
    if (!unwindNestedStream(out, l->stream))
      out.path.push_back(static_cast<const HxSrRndSgSelection::Result&>(*l));
  out.marker = layer.marker;
  out.depth = 0.0;
}

int HxSrRndSgSelector::processSelection()
{
  Layer& layer = *m_curLayer;
  // Mode 0 accepts anything cut or inside, so a state of 0x5 (cut and outside) is a hit. Mode 1
  // needs everything inside: 0x2 is a hit, 0x3 and 0x6 are not. Other modes never hit.
  const bool hit = m_info.mode == 0   ? (layer.hitState & (kHitCut | kHitInside)) != 0
                   : m_info.mode == 1 ? layer.hitState == kHitInside
                                      : false;
  if (!hit)
    return 1;
  if (has(HxSrRndSgSelection::kReportOnce | HxSrRndSgSelection::kLatest)) {
    // Each later hit overwrites the stored one, and the last to remain is reported by
    // completeSelection.
    applyPath(m_results, layer);
    return 1;
  }
  if (has(HxSrRndSgSelection::kReportOnce | HxSrRndSgSelection::kNearest)) {
    // Only a strictly smaller depth replaces the stored hit, so among equals the earlier one
    // stays.
    if (!layer.results.path.empty() && (m_results.path.empty() || m_results.depth > layer.results.depth))
      m_results = layer.results;
    return 1;
  }
  if (!m_reactor)
    return 1;
  HxSrRndSgSelectionResults path;
  applyPath(path, layer);
  const int answer = m_reactor->selected(path.path.data(), uint32_t(path.path.size() - 1), path.marker, m_info);
  // One report was asked for and has been made, so 0 ends the selection whatever the reactor
  // answered.
  if (has(HxSrRndSgSelection::kReportOnce))
    return 0;
  return answer;
}

// Adds the clip result of one point, segment or polygon to the current layer's hit state. True
// asks the playback to go on.
bool HxSrRndSgSelector::testGeometry(const HxGePoint3d* points, int count)
{
  Layer& layer = *m_curLayer;
  HxSrRndSgQuery* q = layer.query();
  if (!q)
    hxSrRndSgFail(kSgMissingObject);
  HxSrRndSgClipper* clipper = q->clipper();
  if (clipper)
    clipper->preparePending();
  HxSrRndSgClipperShape* shape = clipper ? clipper->clipShape() : nullptr;
  const bool nearest = has(HxSrRndSgSelection::kReportOnce | HxSrRndSgSelection::kNearest);
  // Without a clipper shape the geometry counts as outside.
  uint32_t answer = kHitOutside;
  if (shape) {
    // Points and segments are cut in place; polygons take their vertices from the
    // clipper's pool, not from the heap, one triangle after another.
    HxGePoint3d ends[2] = {points[0], count > 1 ? points[1] : points[0]};
    HxSrRndSgClipperShape::Polygon polygon(&clipper->verticesPool());
    // Returns the vertices to the pool on every way out, including an exception from clipping or
    // measuring.
    struct GiveBack
    {
      HxSrRndSgClipperShape::Polygon& polygon;
      ~GiveBack() { polygon.clear(); }
    } giveBack{polygon};
    int r = 0;
    if (count == 1)
      r = shape->clipPoint(ends[0]);
    else if (count == 2)
      r = shape->clipLine(ends[0], ends[1]);
    else {
      for (int i = 0; i < count; ++i)
        polygon.append()->point = points[i];
      r = shape->clipPolygon(polygon);
    }
    if (r > 0 && nearest) {
      const HxSrRndSgQueryTransform* t = q->queryTransform();
      const HxSrRndSgDistCalc* calc = q->distCalc() ? q->distCalc() : HxSrRndSgDistCalc::distCalcStub();
      double depth = std::numeric_limits<double>::max();
      // What is measured is what clipping left over, taken back through the query's transform
      // first, so a part outside the pick shape cannot make a hit look nearer.
      const auto measure = [&](HxGePoint3d p) {
        if (t)
          t->untransformPoints(&p, &p, 1);
        depth = std::min(depth, calc->distance(p));
      };
      if (count <= 2)
        for (int i = 0; i < count; ++i)
          measure(ends[i]);
      for (const HxSrRndSgClipperContext::Vertex* v = polygon.first(); v; v = v->next)
        measure(v->point);
      // The path is stored together with the smallest depth so far. applyPath sets the depth to 0,
      // so the assignment has to follow it.
      if (layer.results.path.empty() || layer.results.depth > depth) {
        applyPath(layer.results, layer);
        layer.results.depth = depth;
      }
    }
    answer = r == 0 ? kHitOutside : uint32_t(r);
  }
  layer.hitState |= answer;
  // Both cases need all the geometry: in mode 1 a later piece may still lie outside, and a later
  // one may be nearer.
  if (m_info.mode == 1 || nearest)
    return true;
  // Otherwise the first touch settles it: a state of 0x4 plays on, 0x5 stops.
  return (layer.hitState & ~kHitOutside) == 0;
}

bool HxSrRndSgSelector::metafilePointProc(const HxGePoint3d* points)
{
  return testGeometry(points, 1);
}
bool HxSrRndSgSelector::metafileLineProc(const HxGePoint3d* points)
{
  return testGeometry(points, 2);
}
bool HxSrRndSgSelector::metafileTriangleProc(const HxGePoint3d* points)
{
  return testGeometry(points, 3);
}

bool HxSrRndSgSelector::metafileGeomVisibility(HxSrVisGeomType geomType)
{
  return isGeomTypeVisible(geomType, m_info.renderMode) != 0;
}

// A new marker closes the one before it. For markers 5, 5, 7 the first starts 5, the second
// changes nothing, and 7 has the hits of 5 processed before its own begin.
bool HxSrRndSgSelector::metafileSelectMarker(uint64_t marker, const HxBaseMetafileContainer* container)
{
  if (!has(HxSrRndSgSelection::kMarkers))
    return true;
  Layer& layer = *m_curLayer;
  // A group is selected as a whole, and markers from a container other than the layer's stream do
  // not belong to this layer.
  if (layer.group || container != layer.stream || marker == layer.marker)
    return true;
  int processed = 1;
  // Marker 0 means that none has begun, so there is nothing to report yet.
  if (layer.marker != 0)
    processed = processSelection();
  layer.marker = marker;
  layer.hitState = 0;
  layer.results.clear();
  return processed == 1;
}

bool HxSrRndSgSelector::metafilePlayMetafile(uint64_t id)
{
  // Nested ids are display ids of the rendition; one it cannot resolve is not played.
  HxSrVisMetafileContainer* nested = id > 15 && m_idConverter ? m_idConverter->displayIdToMetafilePtr(id) : nullptr;
  // True only if the nested selection answered 1, so a stop asked for inside it also ends the
  // outer playback. An unresolved id gives false as well.
  return nested && selectMetafile(static_cast<HxSrRndSgStream*>(nested), has(HxSrRndSgSelection::kMarkers), true) == 1;
}

// Takes the query into the space of the nested geometry with the inverse matrix, instead of
// transforming each point outwards.
void HxSrRndSgSelector::metafilePushTransform(const HxGeMatrix3d& matrix)
{
  HxGeMatrix3d inverse; // a singular matrix leaves the level untransformed
  matrix.inverse(inverse, 1e-300);
  Layer& layer = *m_curLayer;
  if (!layer.query())
    hxSrRndSgFail(kSgMissingObject);
  // The new level comes with a reference, which adopt takes over and releases once the layer has
  // been given the query.
  layer.setQuery(HxSrRndSgRef<HxSrRndSgQuery>::adopt(layer.query()->increaseQueryLevel(&inverse)).get());
}

void HxSrRndSgSelector::metafilePopTransform()
{
  Layer& layer = *m_curLayer;
  if (!layer.query())
    hxSrRndSgFail(kSgMissingObject);
  // When there is no level to go back to, the layer keeps its current query.
  if (HxSrRndSgQuery* up = layer.query()->decreaseQueryLevel())
    layer.setQuery(HxSrRndSgRef<HxSrRndSgQuery>::adopt(up).get());
}
