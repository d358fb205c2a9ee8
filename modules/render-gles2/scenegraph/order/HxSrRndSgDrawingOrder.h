#pragma once
// The play order of a scene graph's renders: a doubly linked list and a float order
// value per render that grows along it. Runs of new renders take values between their
// neighbours; when the values would leave the range or come too close together the
// whole list is numbered again from zero.

#include <cstdint>
#include <vector>

struct HxSrRndSgRender;
class HxSrVisMutexImpl;

class HxSrRndSgDrawingOrder {
 public:
  enum Bounds : uint32_t { kFirstChanged = 1, kLastChanged = 2 };

  // Links render after prevRender (at the head for null) and adds it to the pending run.
  void attachRender(HxSrRndSgRender* prevRender, HxSrRndSgRender* render, bool updateNow);
  void detachRender(HxSrRndSgRender* render, bool updateNow);
  // Gives the pending run its order values. With no pending run nothing changes.
  void updateOrdering();
  // A render of the index-th run of one managed stream, or null.
  HxSrRndSgRender* getManagedRenderByIndex(uint32_t index) const;
  // The first render of every run, in drawing order, in one walk.
  std::vector<HxSrRndSgRender*> managedRenders() const;
  HxSrRndSgRender* firstSubRender(HxSrRndSgRender* render) const;
  HxSrRndSgRender* lastSubRender(HxSrRndSgRender* render) const;

  HxSrRndSgRender* first() const { return m_pFirst; }
  HxSrRndSgRender* last() const { return m_pLast; }
  uint32_t numRenders() const { return m_nRenders; }
  uint32_t numManagedRenders() const { return m_nManagedRenders; }
  uint32_t numPending() const { return m_nInserted; }
  float start() const { return m_fStart; }
  float end() const { return m_fEnd; }
  float interval() const { return m_fInterval; }
  float step() const { return m_fStep; }
  float minStep() const { return m_fMinStep; }
  float minDelta() const { return m_fMinDelta; }
  // The order value of what lies after every render: half a step past the last one.
  float defaultDrawOrder() const { return m_fEnd - 0.5f * m_fStep; }
  // The lock a walk of the order takes before reading a render: its tree's informational
  // lock, null for a lock-free tree.
  static const HxSrVisMutexImpl* getRootMutex(const HxSrRndSgRender* render);

 private:
  static bool sameGroup(const HxSrRndSgRender* a, const HxSrRndSgRender* b);
  static bool hasSiblings(const HxSrRndSgRender* render);
  void link(HxSrRndSgRender* prevRender, HxSrRndSgRender* render);
  void unlink(HxSrRndSgRender* render);
  bool isPending(const HxSrRndSgRender* render) const;
  void registerInsertedRender(HxSrRndSgRender* render);
  void updateBounds(uint32_t bounds);
  void reorderRenders();
  bool extendOrderFromStart();
  bool extendOrderFromEnd();
  bool extendOrderBySubdivision();
  bool recomputeInterval();
  bool checkDelta(float delta);
  void clearPending();

  HxSrRndSgRender* m_pFirst = nullptr;
  HxSrRndSgRender* m_pLast = nullptr;
  uint32_t m_nManagedRenders = 0;
  uint32_t m_nRenders = 0;
  const float m_fDeltaFactor = 1.0e-4f;
  const float m_fOrderBound = 1.0e8f;
  float m_fStart = 0.0f;
  float m_fEnd = 1.0f;
  float m_fInterval = 0.0f;
  float m_fMinStep = 1.0f;
  float m_fStep = 1.0f;
  float m_fMinDelta = 1.0e-4f;
  uint32_t m_nInserted = 0;
  HxSrRndSgRender* m_pFirstInserted = nullptr;
  HxSrRndSgRender* m_pLastInserted = nullptr;
};
