#pragma once
// The node records the scene graph hangs on streams: one expansion per stream and
// manager, one render per stream and scene graph, and unions that stand for renders
// merged together.

#include <cstdint>
#include <map>

#include "ge/HxGeExtents3d.h"
#include "spatialindex/HxSiSpatialIndex.h"
#include "streams/HxSrRndSgMultiPropsStorage.h"
#include "streams/HxSrRndSgStreamProps.h"
#include "transitions/HxSrRndSgStreamConnections.h"

class HxSrRndSgSceneGraph;

// The state branches a stream can name, by the property type that carries each.
enum HxSrRndSgStateBranch : uint32_t
{
  kSgHighlightingBranch = 1, // property type 3
  kSgVisibilityBranch = 2    // property type 4
};

// The display flags the manager toggles on streams; each controls one bit of the stream
// flags word, and the unions that hold the stream's renders count their members by it.
enum HxSrRndSgStreamFlag : uint32_t
{
  kSgFlagVisibility = 0,   // 0x1
  kSgFlagHighlighting = 1, // 0x2
  kSgFlagFading = 2        // 0x200
};

class HxSrRndSgSceneGraphGlobal;
class HxSrRndSgStream;
struct HxSrRndSgRender;

struct HxSrRndSgPathData;

class HxSrRndSgExpand : public HxSiEntity
{
public:
  enum Flags : uint32_t
  {
    kExtentsValid = 0x1,
    kExploded = 0x2,
    kShallowCopy = 0x4, // m_props owns standalone copies of another expansion's properties
    kKeptWhole = 0x8,
    kIntermediate = 0x10,
    kTransferStream = 0x20,
    kMultiProps = 0x40,
    kMultiPropsStorage = 0x80,  // m_props heads a multi-level storage that must be deconstructed
    kRemovedSubStreams = 0x100, // a union stream some of whose sub-streams were taken out
    kPurged = 0x200,
    kFirstBranch = 0x400,  // the properties hold the highlighting branch
    kSecondBranch = 0x800, // the properties hold the visibility branch
    // Bookkeeping bits of their own, clear of the branch bits that property changes rewrite.
    kRemovalPending = 0x1000,      // its metafile is gone; dropped when its last render lets go
    kDroppedWhenUnparked = 0x2000, // a union stream whose union went while it was drawn
  };

  HxSrRndSgExpand() { resetExtents(); }
  // The extents in scene space (placed by the stream's own transform), which is where
  // the spatial index keeps the expansion.
  bool extents(HxGeExtents3d& out) const override
  {
    out = sceneExtents();
    return (m_flags & kExtentsValid) != 0;
  }
  void resetExtents() { m_extents.set({1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20}); }
  // The render of this expansion that the scene graph shows, or null.
  HxSrRndSgRender* renderIn(const HxSrRndSgSceneGraph* graph) const;
  // The stream's own transform property, or null.
  const HxGeMatrix3d* nativeTransform() const;
  // The transform the stream's property group provides, or null.
  const HxGeMatrix3d* groupTransform() const;
  // The state branch the stream names, its own value first, else its group's; 0 when none.
  uint64_t getBranch(HxSrRndSgStateBranch branch) const;
  // The selection style, its own first, else its group's; 0 when none.
  uint64_t getSelStyle() const;
  // Whether the properties of every level of a path place the stream: a member of
  // exploded blocks, or a union whose first member is one.
  bool placedByLevels() const;
  // Whether a transform places the stream: its own or its group's, or, when placed by
  // levels, one of any level.
  bool hasTransform() const;
  // The stored extents placed by the group's transform, then by the stream's own; a
  // member of exploded blocks by those of every level.
  HxGeExtents3d sceneExtents() const;
  // The expansion one level up in an exploded block reference, or null.
  HxSrRndSgExpand* pathParent() const;
  // The topmost level above: itself without a parent, or while it waits for its members.
  const HxSrRndSgExpand* pathTop() const;

  uint32_t m_flags = 0;
  HxSrRndSgSceneGraphGlobal* m_owner = nullptr;
  HxSrRndSgExpand* m_next = nullptr;
  HxSrRndSgRender* m_firstRender = nullptr;
  HxSrRndSgRender* m_lastRender = nullptr;
  HxSrRndSgPathData* m_pathData = nullptr;
  HxSrRndSgMultiPropsStorage m_props; // a plain record unless kMultiPropsStorage is set
  HxGeExtents3d m_extents;
  // The states the stream expects (0) and leaves (1), once tree balancing has learnt them;
  // shared by the stream's renders in every scene graph of the manager.
  HxSrRndSgStreamConnectionHandle m_renderStatus0;
  HxSrRndSgStreamConnectionHandle m_renderStatus1;

  HxSrRndSgStreamConnections renderStatus() const;
  void setRenderStatus(const HxSrRndSgStreamConnections& connections);

private:
  HxGeExtents3d multiLevelSceneExtents() const;
};

struct HxSrRndSgUnion;

// Where an exploded stream sits among the nesting levels of block references: the
// expansion it came from, its siblings and children, and the stream it instantiates.
// A stream that is a block reference and also the source of other members keeps its
// children and its instances in lists of their own, so neither disturbs the other.
struct HxSrRndSgPathData
{
  HxSrRndSgExpand* m_parent = nullptr; // the expansion one level up (itself while it waits for its members)
  HxSrRndSgStream* m_stream = nullptr; // the level's own stream
  HxSrRndSgExpand* m_nextSibling = nullptr;
  HxSrRndSgExpand* m_firstChild = nullptr; // newest first
  HxSrRndSgExpand* m_nextInstance = nullptr;
  HxSrRndSgStream* m_sourceStream = nullptr;  // the stream whose content the level carries
  HxSrRndSgExpand* m_firstInstance = nullptr; // the members that carry this stream's content
};
inline HxSrRndSgExpand* HxSrRndSgExpand::pathParent() const
{
  return m_pathData ? m_pathData->m_parent : nullptr;
}
inline const HxSrRndSgExpand* HxSrRndSgExpand::pathTop() const
{
  const HxSrRndSgExpand* e = this;
  for (const HxSrRndSgExpand* parent = e->pathParent(); parent && parent != e; parent = e->pathParent())
    e = parent;
  return e;
}
// Places extents by a transform: the box around the eight transformed corners.
HxGeExtents3d hxSrRndSgPlacedExtents(const HxGeExtents3d& extents, const HxGeMatrix3d& matrix);
void hxSrRndSgReset(HxSrRndSgPathData& p);

// What intersection work knows of a render: its triangle count, and its partners. A
// render whose lines were computed maps each partner to the render of the lines found
// with it (null on the side that does not hold them); a line render maps its two
// sources to each other.
struct HxSrRndSgIntersect
{
  int64_t m_triangles = 0;
  bool m_lines = false;
  std::map<HxSrRndSgRender*, HxSrRndSgRender*> m_partners;
};
void hxSrRndSgReset(HxSrRndSgIntersect& i);

// Where a render or union sits in its scene graph's roots: the tree node, the flags word, the
// root index (kNoTree when in no root) and one bit per requested stream modifier. Stubs and
// task snapshots copy it whole.
struct HxSrRndSgRootData
{
  // Modifier 0: the members' draw orders are stamped anew (the only one used).
  enum StreamModifier : uint8_t
  {
    kReorder = 0
  };
  static constexpr uint8_t kNoTree = 255;

  void* m_rootData = nullptr;
  uint16_t m_renderFlags = 0;
  uint8_t m_treeId = kNoTree;
  uint8_t m_modifiers = 0;
};

struct HxSrRndSgRender : HxSrRndSgRootData
{
  enum Flags : uint16_t
  {
    kMarked = 0x1,
    kUnordered = 0x2,
    kUnion = 0x4,
    kGrouped = 0x8,
    kStub = 0x20,
    kExplodedUnion = 0x40,
    kUnionDying = 0x80,
    kRemovedInBulk = 0x200,
  };
  bool isOrdered() const { return !(m_renderFlags & kUnordered); }
  bool isUnion() const { return (m_renderFlags & (kUnordered | kUnion)) == (kUnordered | kUnion); }
  // This render's expansion in its scene graph's manager (null without a stream).
  HxSrRndSgExpand* expand() const;

  HxSrRndSgSceneGraph* m_sceneGraph = nullptr;
  HxSrRndSgStream* m_stream = nullptr;
  HxSrRndSgIntersect* m_intersections = nullptr;
  HxSrRndSgRender* m_orderPrev = nullptr;
  HxSrRndSgRender* m_orderNext = nullptr;
  HxSrRndSgRender* m_expandPrev = nullptr;
  HxSrRndSgRender* m_expandNext = nullptr;
  HxSrRndSgRender* m_nodePrev = nullptr;
  HxSrRndSgRender* m_nodeNext = nullptr;
  HxSrRndSgRender* m_unionPrev = nullptr;
  HxSrRndSgRender* m_unionNext = nullptr;
  HxSrRndSgUnion* m_union = nullptr;
  float m_depthKey = 0.0f;
};

// A render whose stream merges its members' streams. Its counters describe the members,
// and from them it derives its own stream flags, its selection style and whether the
// members must be drawn one by one instead (exploded).
struct HxSrRndSgUnion : HxSrRndSgRender
{
  enum Counter
  {
    kMembers = 0,
    kStubs,
    kVisible,
    kHighlighted,
    kFaded,
    kFirstBranch,
    kSecondBranch,
    kNumCounters
  };

  void appendGrouppedRender(HxSrRndSgRender* render);
  void removeGrouppedRender(HxSrRndSgRender* render);
  // Puts newRender in oldRender's place in the member list; the caller marks newRender.
  void substituteGrouppedRender(HxSrRndSgRender* oldRender, HxSrRndSgRender* newRender);
  // Derives the stream flags, the selection style and the exploded flag from the counters.
  void updateUnionFlags();
  // Rebuilds the selection-style mask from the highlighted members other than skip.
  void recalcSelectionStyles(const HxSrRndSgRender* skip);
  static uint64_t getSelectionStyle(const HxSrRndSgRender* render);
  void resetCounters();
  void updateUnionCounters(const HxSrRndSgRender* render, int step);
  uint16_t counter(Counter c) const { return m_counters[c]; }

  HxSrRndSgRender* m_firstMember = nullptr;
  HxSrRndSgRender* m_lastMember = nullptr;
  uint16_t m_counters[kNumCounters] = {};
  uint32_t m_selectionStyles = 0; // bit n: a highlighted member has selection style n (mod 32)

private:
  // Gives the union's expansion the members' one selection style, or takes it away.
  void applySelectionStyle();
};

// Resets applied when a record goes back to its pool.
void hxSrRndSgReset(HxSrRndSgExpand& e);
void hxSrRndSgReset(HxSrRndSgRender& r);
void hxSrRndSgReset(HxSrRndSgUnion& u);

// Whether any stream of the render's manager has had a transform property; lets a
// traversal skip the stream look-up for every render of scenes without transforms.
bool hxSrRndSgTransformsInUse(const HxSrRndSgRender* render);

// The expansion of a stream that belongs to the manager, or null.
HxSrRndSgExpand* hxSrRndSgFindExpand(const HxSrRndSgStream* stream, const HxSrRndSgSceneGraphGlobal* manager);
