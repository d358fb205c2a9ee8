// The drawing-order walk that holds its trees' informational lock.
#include "order/HxSrRndSgProtectedOrderingListIterator.h"
#include "order/HxSrRndSgDrawingOrder.h"

#include "graph/HxSrRndSgSceneGraph.h"
#include "writer/HxSrVisMutex.h"

void HxSrRndSgProtectedOrderingListIterator::exchange()
{
  if (!m_current) {
    release();
    return;
  }
  const uint8_t root = m_current->m_treeId;
  if (root == m_rootIndex)
    return;
  m_rootIndex = root;
  if (root == m_lockedRoot)
    return;
  const HxSrVisMutexImpl* mutex = HxSrRndSgDrawingOrder::getRootMutex(m_current);
  if (!mutex)
    return; // a lock-free root: what is held stays
  release();
  if (mutex->shouldLock()) {
    m_held = &mutex->create();
    m_held->lock();
  }
  m_lockedRoot = root;
}

void HxSrRndSgProtectedOrderingListIterator::release()
{
  if (m_held)
    m_held->unlock();
  m_held = nullptr;
  m_lockedRoot = HxSrRndSgRender::kNoTree;
}
