/*
 * Sub-contexts are built on demand in a vector indexed by lock id, each starting with one
 * reference that the context holds until reset, which the destructor also runs.
 */
#include "writer/HxSrVisMtContext.h"

#include "format/SrVisError.h"

namespace {
// Lock ids are small numbers fixed by their owners.
constexpr uint32_t kMaxLockId = 1023;
}  // namespace

void HxSrVisMtSubContext::setup(HxSrVisMtContext* context, uint32_t id) {
  m_id = id;
  m_context.store(context, std::memory_order_release);
}

void HxSrVisMtSubContext::reset() { m_context.store(nullptr, std::memory_order_release); }

HxSrVisMtContext::~HxSrVisMtContext() { reset(); }

HxSrVisMtSubContext* HxSrVisMtContext::createSubContext(uint32_t id) {
  auto* sub = new HxSrVisMtSubContext();
  sub->setup(this, id);
  return sub;
}

HxSrVisMtSubContext* HxSrVisMtContext::subContext(uint32_t id) {
  if (id > kMaxLockId) hxSrVisFailIndex();
  if (id >= m_subContexts.size()) m_subContexts.resize(size_t(id) + 1, nullptr);
  if (!m_subContexts[id]) m_subContexts[id] = createSubContext(id);
  return m_subContexts[id];
}

void HxSrVisMtContext::reset() {
  for (HxSrVisMtSubContext* sub : m_subContexts) {
    if (!sub) continue;
    // Detach before dropping the reference: a lock may still hold the sub-context, and it then
    // reads a null context, not a dangling one.
    sub->reset();
    sub->release();
  }
  m_subContexts.clear();
}
