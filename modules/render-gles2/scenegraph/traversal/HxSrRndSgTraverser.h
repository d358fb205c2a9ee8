#pragma once
// The traversal interface: the roots hand a traverser every render its query keeps and
// its filter chain accepts. Traversers nest for nested metafiles, each level with its
// own query.

#include <cstdint>
#include <vector>

#include "core/HxSrRndSgAbstractObject.h"
#include "queries/HxSrRndSgQuery.h"
#include "srvis/HxSrVisRendition.h"
#include "traversal/HxSrRndSgTraverseFilter.h"

class HxSrRndSgExpand;
class HxSrRndSgSceneGraph;
struct HxSrRndSgRender;

class HxSrRndSgTraverser : public HxSrRndSgAbstractObject
{
public:
  // How the roots hand over grouped renders: one by one, or unions as wholes.
  enum TraverseMode : uint16_t
  {
    kModeSingle = 0x1,
    kModeUnions = 0x2,
  };
  enum Flags : uint16_t
  {
    kModeMask = 0x3,
    kUnionsAsUnions = 0x4,
    kDescendingForUnion = 0x8,
    kInjectDrawOrder = 0x10,
    kExplodedOpen = 0x20,
  };

  HxSrRndSgTraverser(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter, uint32_t mode, HxSrRndSgTraverser* parent);

  virtual HxSrRndSgTraverser* copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                                   HxSrRndSgTraverser* parent) const = 0;
  // The query one nesting level deeper under the matrix, or one level up; both throw
  // kSgMissingObject without a query.
  virtual HxSrRndSgQuery* increaseQueryLevel(const HxGeMatrix3d* m);
  virtual HxSrRndSgQuery* decreaseQueryLevel();
  virtual HxSrRndSgTraverser* increaseNestingLevel();
  virtual HxSrRndSgTraverser* decreaseNestingLevel();
  // 1 to go on, 0 to refuse.
  virtual int beginTraversing(HxSrRndSgSceneGraph*) { return 1; }
  virtual int completeTraversing(HxSrRndSgSceneGraph*) { return 1; }
  // 1 to go on; anything else stops the traversal.
  virtual int entrance(HxSrRndSgRender* render) = 0;

  uint16_t flags() const { return highFlags(); }
  void setFlags(uint16_t bits) { setHighFlags(bits); }
  void clearFlags(uint16_t bits) { clearHighFlags(bits); }
  TraverseMode traverseMode() const { return TraverseMode(flags() & kModeMask); }
  void setTraverseMode(TraverseMode mode);

  HxSrRndSgQuery* query() const { return m_query.get(); }
  void setQuery(HxSrRndSgQuery* query) { m_query = query; }
  HxSrRndSgTraverseFilter* filter() const { return m_filter.get(); }
  void setFilter(HxSrRndSgTraverseFilter* filter) { m_filter = filter; }
  void appendFilter(HxSrRndSgTraverseFilter* filter);
  void removeFilter(HxSrRndSgTraverseFilter* filter);
  bool hasFilter(const HxSrRndSgTraverseFilter* filter) const;
  // Whether every filter of the chain lets the render pass.
  bool filtersAccept(const HxSrRndSgRender* render) const;
  HxSrRndSgTraverser* parent() const { return m_parent.get(); }
  HxSrRndSgTraverser* top() const { return m_top; }

private:
  HxSrRndSgRef<HxSrRndSgQuery> m_query;
  HxSrRndSgRef<HxSrRndSgTraverseFilter> m_filter;
  HxSrRndSgRef<HxSrRndSgTraverser> m_parent;
  HxSrRndSgTraverser* m_top;
};

// The injection routines of a traverser: what it hands on besides the renders themselves
// (draw orders, transform pushes and pops, exploded sections), each ignored unless a
// traverser writes it somewhere.
template <class Traverser>
class HxSrRndSgTraverserInjectionRout : public Traverser
{
public:
  using Traverser::Traverser;

  virtual void injectDrawOrder(double) {}
  virtual void injectMultiDrawOrder() {}
  virtual void injectXformPush(const HxGeMatrix3d*) {}
  virtual void injectXformPop() {}
  virtual void injectExploded() {}
  virtual void injectNonExploded() {}
  virtual int entranceImpl(HxSrRndSgRender* render) = 0;
};

// A traverser that keeps transforms, draw orders and exploded sections balanced and
// hands them to its injection routines.
class HxSrRndSgTraverserImpl : public HxSrRndSgTraverserInjectionRout<HxSrRndSgTraverser>
{
public:
  enum Stage : uint8_t
  {
    kQueryLevel = 0,
    kGroupXform = 1,
    kStreamXform = 2,
    kNativeXform = 3,
    kNumStages = 4
  };

  class XformBalancer
  {
  public:
    explicit XformBalancer(HxSrRndSgTraverserImpl* owner) : m_owner(owner) {}
    bool setStageXform(Stage stage, const HxGeMatrix3d* m);
    bool setStageXformByValue(Stage stage, const HxGeMatrix3d& m);
    void pushStageXform(Stage stage, const HxGeMatrix3d* m);
    // Refused (kSgCountBelowZero) when the stage has nothing requested.
    void popStageXform(Stage stage);
    void applyChanges();
    void finalize();
    bool isActive(Stage stage) const { return m_stages[stage].requested != 0; }
    bool hasChanges() const { return m_changed != 0; }

  private:
    struct StageState
    {
      const HxGeMatrix3d* inForce = nullptr;
      HxGeMatrix3d buffers[2];
      uint16_t requested = 0;
      uint16_t pushed = 0;
    };
    StageState m_stages[kNumStages];
    HxSrRndSgTraverserImpl* m_owner;
    uint8_t m_pushedMask = 0;
    uint8_t m_changed = 0;
  };

  HxSrRndSgTraverserImpl(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter, uint32_t mode,
                         HxSrRndSgTraverser* parent, const float* defDrawOrder);

  HxSrRndSgQuery* increaseQueryLevel(const HxGeMatrix3d* m) override;
  HxSrRndSgQuery* decreaseQueryLevel() override;
  int completeTraversing(HxSrRndSgSceneGraph* graph) override;
  int entrance(HxSrRndSgRender* render) override;

  void setDefaultDrawOrder(float order);
  float defaultDrawOrder() const { return m_defDrawOrder; }
  XformBalancer& balancer() { return m_xformBalancer; }

private:
  // Sets stages 1 and 3 to the transforms of every level of a member of exploded blocks
  // (or of a union's first such member); true when stage 3 got one.
  bool placeByLevels(const HxSrRndSgExpand& expand);

  XformBalancer m_xformBalancer{this};
  float m_defDrawOrder = 0.0f;
};

// Writes the render stream of a camera solve: metafile ids and the display-stream codes
// of transforms, draw orders and exploded sections.
class HxSrRndSgRenderStreamTraverser : public HxSrRndSgTraverserImpl
{
public:
  enum Code : uint64_t
  {
    kPushXform = 3,
    kPopXform = 4,
    kDrawOrder = 9,
    kBeginExploded = 10,
    kEndExploded = 11
  };
  static constexpr uint64_t kMultiDrawOrderMarker = HxSrVisRendition::kDisplayMultiDrawOrderMarker;

  HxSrRndSgRenderStreamTraverser(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter, uint32_t mode,
                                 HxSrRndSgTraverser* parent, const float* defDrawOrder, std::vector<uint64_t>* output);
  HxSrRndSgTraverser* copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                           HxSrRndSgTraverser* parent) const override;
  void injectDrawOrder(double order) override;
  void injectMultiDrawOrder() override;
  void injectXformPush(const HxGeMatrix3d* m) override;
  void injectXformPop() override;
  void injectExploded() override { append(kBeginExploded); }
  void injectNonExploded() override { append(kEndExploded); }
  int entranceImpl(HxSrRndSgRender* render) override;

protected:
  void append(uint64_t word);
  std::vector<uint64_t>* m_output;
};

// Marks the renders of the drawing order that the roots keep; renders outside the
// order go straight to the target.
class HxSrRndSgOrderingTraverser : public HxSrRndSgTraverser
{
public:
  HxSrRndSgOrderingTraverser(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter, uint32_t mode,
                             HxSrRndSgTraverser* target, HxSrRndSgTraverser* parent = nullptr)
      : HxSrRndSgTraverser(query, filter, mode, parent), m_target(target)
  {}
  HxSrRndSgTraverser* copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                           HxSrRndSgTraverser* parent) const override;
  int entrance(HxSrRndSgRender* render) override;

private:
  HxSrRndSgTraverser* m_target;
};
