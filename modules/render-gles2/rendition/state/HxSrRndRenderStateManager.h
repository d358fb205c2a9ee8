#pragma once
// The stack of render states a metafile player switches through while it draws. Each state
// carries the differential transition from the state below, so a push applies only what
// differs and a pop undoes it. States have layers (a push goes under states of higher
// layers), passes are substituted by pass id while a pass is replayed, and effect passes
// run on push and pop. The transitions are computed and applied by the deriving player.

#include <cstdint>
#include <memory>

#include "state/HxSrRndRenderSettings.h"

struct HxSrVisRenderMode {
  uint8_t is3d = 0, hiddenLine = 0, edges = 0, shaded = 0, flat = 0;
  // The switches of a settings render mode 0 to 6; other modes leave them as they are.
  void setFrom(int32_t renderMode);
  bool operator==(const HxSrVisRenderMode& o) const {
    return is3d == o.is3d && hiddenLine == o.hiddenLine && edges == o.edges && shaded == o.shaded && flat == o.flat;
  }
};

struct HxSrRndRenderState {
  enum Flags : uint16_t {
    kAllocated = 0x1, kWidthOverride = 0x2, kLinetypeOverride = 0x4, kLinestyleOverride = 0x8,
    kByObjectMultiPass = 0x10, kByObjectApproved = 0x20
  };
  HxSrVisRenderMode renderMode;
  HxSrRndRenderSettings::Ptr settings = hxSrRndNullRenderSettings();
  HxSrRndRenderSettings::TransitionPtr transition;
  uint16_t flags = 0;
  uint16_t skipCounter = 0;
  uint16_t layer = 0;
  uint16_t passId = 0;
  HxSrRndRenderState* next = nullptr;
  // Empties the state: no render mode, the settings and the transition let go (left empty),
  // no flags, layer 0; the skip counter, the pass id and the link stay as they are.
  void clearRenderState();
};

class HxSrRndRenderStateManager {
 public:
  using Layer = uint16_t;
  class RSUpdateCallback {
   public:
    virtual ~RSUpdateCallback() = default;
    virtual void renderStateUpdated(HxSrRndRenderState* top) = 0;
  };
  // Recycles the states pushed and popped while a frame is drawn: a free list linked through
  // their next pointers.
  class RenderStateAllocator {
   public:
    RenderStateAllocator() = default;
    RenderStateAllocator(const RenderStateAllocator&) = delete;
    RenderStateAllocator& operator=(const RenderStateAllocator&) = delete;
    ~RenderStateAllocator() { freeCache(); }
    // A free or new state on top of prev, taking the source's mode, settings and pass.
    HxSrRndRenderState* getNext(HxSrRndRenderState* prev, const HxSrRndRenderState* source);
    // Stores the state's next in next; only a state this allocator gave out is recycled.
    void freeCurrent(HxSrRndRenderState* state, HxSrRndRenderState*& next);
    // Deletes every free state.
    void freeCache();
    size_t size() const;

   private:
    HxSrRndRenderState* m_free = nullptr;
  };

  HxSrRndRenderStateManager() = default;
  HxSrRndRenderStateManager(const HxSrRndRenderStateManager&) = delete;
  HxSrRndRenderStateManager& operator=(const HxSrRndRenderStateManager&) = delete;
  // Frees the recycled states only: the stacked ones and the base belong to the deriving class.
  virtual ~HxSrRndRenderStateManager();

  virtual void renderCurrentFX() {}
  virtual HxSrRndRenderSettings::TransitionPtr computeDifferentialTransition(const HxSrRndRenderState* from,
                                                                             const HxSrRndRenderState* to) {
    return nullptr;
  }
  virtual void applyDifferentialTransition(const HxSrRndRenderSettings::TransitionPtr& transition, bool forward) {}

  // Pushes a copy of the state; a null state pops the top's layer. False when the push was
  // skipped for want of the pass the state below replays.
  bool pushRenderState(const HxSrRndRenderState* state);
  bool pushRenderState(uint32_t passType, Layer layer);
  // Pushes the pass of that type of the owner's settings, caching the transition in them.
  bool pushPass(const HxSrRndRenderSettings::Ptr& owner, uint32_t passType, Layer layer);
  HxSrRndRenderSettings::TransitionPtr pushRenderState(const HxSrRndRenderSettings::Ptr& settings,
                                                       const HxSrRndRenderSettings::TransitionPtr& transition,
                                                       Layer layer);
  // False when nothing of that layer or below is pushed, or when a skipped push was
  // consumed whose counter has not reached 0.
  bool popRenderState(Layer layer);
  void renderFX(HxSrRndRenderState* state, uint32_t passType, bool popAfter);
  void unrollRenderStates();
  HxSrRndRenderState* detachLayerTail(HxSrRndRenderState* state);
  void attachLayerTail(const HxSrRndRenderSettings::Ptr& settings, HxSrRndRenderState* chain);
  void updateByObjectMultiPassApprovements();

  HxSrRndRenderState* top() const { return m_top; }
  HxSrRndRenderState* base() const { return m_base; }
  HxSrRndRenderState* current() const { return m_top ? m_top : m_base; }
  void setBase(HxSrRndRenderState* base);
  RSUpdateCallback* updateCallback() const { return m_callback; }
  void setUpdateCallback(RSUpdateCallback* callback) { m_callback = callback; }
  uint16_t drawSelector = 2;
  uint16_t modeBits = 0;
  size_t numFreeStates() const { return m_allocator.size(); }

 private:
  void freeCurrent(HxSrRndRenderState* state) { m_allocator.freeCurrent(state, m_top); }
  HxSrRndRenderState* highestAtOrBelow(Layer layer) const;
  HxSrRndRenderState* pushedAtOrBelow(Layer layer) const;

  RenderStateAllocator m_allocator;
  HxSrRndRenderState* m_base = nullptr;
  HxSrRndRenderState* m_top = nullptr;
  RSUpdateCallback* m_callback = nullptr;
};
