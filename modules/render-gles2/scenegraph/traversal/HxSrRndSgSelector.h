#pragma once
// Selection: the roots offer every render whose bounds meet the pick query; the
// selector plays the render's metafile and tests each point, line and triangle against
// the query's clipper, then reports hits to the renderer as a path of results.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "graph/HxSrRndSgMetafilePlayback.h"
#include "traversal/HxSrRndSgTraverser.h"

class HxSrRndSgStream;
class HxSrVisMetafileDisplayIdConverter;
struct HxSrRndSgStreamPropsGroup;

class HxSrRndSgSelection
{
public:
  enum Flags : uint32_t
  {
    kReportOnce = 0x1,
    kNearest = 0x2,
    kLatest = 0x4,
    kMarkers = 0x8,
    kBlocksWhole = 0x10,
    kIgnoreGroups = 0x20,
  };
  struct Result
  {
    const HxSrRndSgStream* stream = nullptr;
    const void* group = nullptr; // a property group selected as a whole, or null
  };
  struct Info
  {
    uint32_t mode = 0; // 0 touching, 1 wholly inside
    uint32_t flags = 0;
    uint32_t renderMode = 0;
  };

  virtual ~HxSrRndSgSelection() = default;
  // One hit: the path from the hit metafile outwards. Non-zero to go on.
  virtual int selected(const Result* path, uint32_t lastIndex, uint64_t marker, const Info& info) = 0;
};

struct HxSrRndSgSelectionResults
{
  std::vector<HxSrRndSgSelection::Result> path; // innermost first
  uint64_t marker = 0;
  double depth = 0.0;
  void clear()
  {
    path.clear();
    marker = 0;
    depth = 0.0;
  }
};

// One layer of a selection: the metafile being selected (the result pair), with the marker in
// force, the hits of its geometry and what it has selected as a whole. A nested metafile gets a
// layer of its own whose parent is the layer of the metafile that plays it; the selector is the
// outermost layer. The query of a layer is its traverser query.
class HxSrRndSgSelectionTraverserLayer : public HxSrRndSgTraverser, public HxSrRndSgSelection::Result
{
public:
  HxSrRndSgSelectionTraverserLayer(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter, uint32_t mode,
                                   HxSrRndSgTraverser* parent)
      : HxSrRndSgTraverser(query, filter, mode, parent)
  {}

  // A layer with the given query, filter and parent for this layer's metafile, with no marker,
  // no hits and nothing selected yet.
  HxSrRndSgTraverser* copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                           HxSrRndSgTraverser* parent) const override;
  // What the layers meet goes to the outermost traverser.
  int entrance(HxSrRndSgRender* render) override;

  // Starts the layer over for another metafile (or property group).
  void reset(const HxSrRndSgStream* stream, const void* group);
  const HxSrRndSgSelectionTraverserLayer* parentLayer() const
  {
    return dynamic_cast<const HxSrRndSgSelectionTraverserLayer*>(parent());
  }
  // Whether this layer or one it is nested in selected the group as a whole already.
  bool isGroupProcessed(const void* group) const;

  uint64_t marker = 0;
  uint32_t hitState = 0; // 0x1 cut, 0x2 inside, 0x4 outside
  HxSrRndSgSelectionResults results;
  std::set<const void*> processedGroups;
  std::set<const void*> processedBlocks; // exploded block references selected as a whole
};

class HxSrRndSgSelector : public HxSrRndSgSelectionTraverserLayer, public HxSrVisMetafilePlaybackCallback
{
public:
  // Traverse mode 1 (single renders) when there is a query.
  HxSrRndSgSelector(HxSrRndSgQuery* query, const HxSrRndSgSelection::Info& info, HxSrRndSgSelection* reactor);
  ~HxSrRndSgSelector() override;

  HxSrRndSgTraverser* copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                           HxSrRndSgTraverser* parent) const override;
  int beginTraversing(HxSrRndSgSceneGraph* graph) override;
  int completeTraversing(HxSrRndSgSceneGraph* graph) override;
  int entrance(HxSrRndSgRender* render) override;
  // Reports the hit kept for a report-once selection and forgets it; the traversal goes on.
  void completeSelection();

  bool metafilePlayMetafile(uint64_t id) override;
  void metafilePushTransform(const HxGeMatrix3d& matrix) override;
  void metafilePopTransform() override;
  bool metafileSelectMarker(uint64_t marker, const HxBaseMetafileContainer* container) override;
  bool metafilePointProc(const HxGePoint3d* points) override;
  bool metafileLineProc(const HxGePoint3d* points) override;
  bool metafileTriangleProc(const HxGePoint3d* points) override;
  bool metafileGeomVisibility(HxSrVisGeomType geomType) override;

private:
  int selectMetafile(HxSrRndSgStream* stream, bool markers, bool nested);
  int playAndProcess(HxSrRndSgStream* stream, HxSrRndSgStreamPropsGroup* group, bool markers);
  // Plays every stream of the group, or the stream alone without one, into the current layer.
  void playStreams(HxSrRndSgStream* stream, HxSrRndSgStreamPropsGroup* group);
  // Plays one stream into the current layer; a stream whose data was purged into its
  // union plays its part of the union stream. True when the playback ran through.
  bool selectMetafileStream(HxSrRndSgStream* stream);
  // The group through which the stream is selected as a whole, or null.
  HxSrRndSgStreamPropsGroup* getPropsGroup(const HxSrRndSgStream* stream) const;
  int processSelection();
  bool testGeometry(const HxGePoint3d* points, int count);
  // The layer's path outwards; a member of an exploded block reference is reported as
  // the metafile it shows and the blocks it was exploded from.
  void applyPath(HxSrRndSgSelectionResults& out, const HxSrRndSgSelectionTraverserLayer& layer) const;
  bool unwindNestedStream(HxSrRndSgSelectionResults& out, const HxSrRndSgStream* stream) const;
  bool has(uint32_t flags) const { return (m_info.flags & flags) == flags; }
  // Whether an exploded block reference was selected as a whole already.
  bool isBlockProcessed(const void* block) const { return processedBlocks.count(block) != 0; }

  // The layer of the metafile being played: the selector itself outside nested metafiles.
  HxSrRndSgSelectionTraverserLayer* m_curLayer = nullptr;
  std::unique_ptr<HxSrRndSgMetafilePlayback> m_playback;
  // The renderer connection's converter of nested metafiles' display ids, for the traversal.
  HxSrVisMetafileDisplayIdConverter* m_idConverter = nullptr;
  HxSrRndSgSceneGraph* m_sceneGraph = nullptr;
  HxSrRndSgSelection::Info m_info;
  HxSrRndSgSelection* m_reactor;
  HxSrRndSgSelectionResults m_results;
};
