// Extension objects: kept by id, drawn where a metafile names them, with a worker thread for
// the work they queue while any of them exists.

#include "base/HxSrRndBaseLocalRendition.h"

#include "kit/HxRxThreadPoolService.h"
#include "persistence/HxSrVisRenderDataInvoke.h"
#include "srvis/HxSrVisExtensionObject.h"

namespace {

// The cast gives null for an empty pointer or an object of another type, so callers must test the
// result before use.
HxSrVisExtensionObject* extensionObject(const ExtensionObjectRec& record)
{
  return dynamic_cast<HxSrVisExtensionObject*>(record.object.get());
}

} // namespace

void HxSrRndBaseLocalRendition::onExtensionObjectAdded(uint64_t id, HxRxObject* object)
{
  m_extensionObjects[id] = TPtr<ExtensionObjectRec>(newExtensionObjectRec(id, object));
  // Also true when the only id present is added again; start() then keeps the worker it already
  // has.
  if (m_extensionObjects.size() == 1)
    extensionsQueue.start(m_mtContext.threadPool());
}

void HxSrRndBaseLocalRendition::onExtensionObjectDeleted(uint64_t id)
{
  auto it = m_extensionObjects.find(id);
  if (it != m_extensionObjects.end()) {
    // This local pointer keeps the record usable through detached() and finalizing, and past the
    // erase of its map entry.
    TPtr<ExtensionObjectRec> record = it->second;
    if (HxSrVisExtensionObject* object = extensionObject(*record))
      object->detached(this);
    finalizeExtensionObjectRec(id, record.get());
    m_extensionObjects.erase(it);
  }
  // The last one gone: nothing it queued may outlive it.
  if (m_extensionObjects.empty())
    extensionsQueue.finish();
}

void HxSrRndBaseLocalRendition::onExtensionObjectVisibilityChanged(uint64_t id, bool visible)
{
  auto it = m_extensionObjects.find(id);
  if (it != m_extensionObjects.end())
    it->second->visible = visible ? 1 : 0;
}

void HxSrRndBaseLocalRendition::onExtensionObjectSpecificData(uint64_t id, uint32_t kind, const HxSrVisPropertyDef& def)
{
  auto it = m_extensionObjects.find(id);
  if (it == m_extensionObjects.end())
    return;
  if (HxSrVisExtensionObject* object = extensionObject(*it->second))
    object->specificData(kind, def);
}

void HxSrRndBaseLocalRendition::finalizeExtensionObjects()
{
  // Each record gets the same two steps as a single deletion, detached() before finalizing, but
  // the map is cleared and the worker finished once, after the loop.
  for (auto& [id, record] : m_extensionObjects) {
    if (HxSrVisExtensionObject* object = extensionObject(*record))
      object->detached(this);
    finalizeExtensionObjectRec(id, record.get());
  }
  m_extensionObjects.clear();
  extensionsQueue.finish();
}

void HxSrRndBaseLocalRendition::mfPlayExtensionObject(uint64_t id)
{
  auto it = m_extensionObjects.find(id);
  // Unknown ids and hidden objects draw nothing; the overlay reference is tested here because the
  // invocation dereferences it below.
  if (it == m_extensionObjects.end() || !it->second->visible || !m_currentOverlayRef)
    return;
  // Held: the object may send events that delete it while it draws.
  TPtr<ExtensionObjectRec> record = it->second;
  HxSrVisExtensionObject* object = extensionObject(*record);
  if (!object)
    return;
  HxSrVisExtensionObjectInvocation invocation;
  invocation.viewportId = m_currentOverlayRef->viewport->viewportId;
  invocation.overlayId = m_currentOverlayRef->overlayId;
  invocation.rendition = this;
  invocation.viewParams = &viewParamsOf(*m_currentOverlayRef);
  // The sixteen values are stored row by row: element (1, 2) comes from transform[6].
  if (readerState && readerState->hasTransform)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        invocation.modelTransform(r, c) = readerState->transform[4 * r + c];
  HxRxObjectPtr data = object->draw(invocation, extensionsQueue.active() ? &extensionsQueue : nullptr);
  if (data)
    presentRenderData([&](HxSrVisRenderDataInvoke& sink) { object->renderData(data.get(), sink); });
}

// The extension objects' worker.
HxSrRndBaseLocalRendition::ExtensionsQueue::~ExtensionsQueue()
{
  // finish() leaves m_thread null, so this waits only when the queue is destroyed while it still
  // has its worker.
  if (!m_thread)
    return;
  m_thread->wait();
  m_thread->reThrowException(false, true);
}

void HxSrRndBaseLocalRendition::ExtensionsQueue::start(HxRxThreadPoolService* service)
{
  // A worker already present is kept. With no service none is created, and queue() then runs its
  // work on the caller.
  if (!m_thread && service)
    m_thread = service->newThread();
}

void HxSrRndBaseLocalRendition::ExtensionsQueue::finish()
{
  if (!m_thread)
    return;
  HxApcThreadPtr thread = m_thread;
  // Cleared before the wait: a queue() call that finds it null runs inline instead of adding to a
  // thread being drained, and if the rethrow below throws, the destructor has no thread left to
  // wait for.
  m_thread = nullptr;
  thread->wait();
  thread->reThrowException(true, true);
}

void HxSrRndBaseLocalRendition::ExtensionsQueue::queue(HxApcEntryPoint function, std::uint64_t parameter)
{
  if (!function)
    return;
  // Without a worker the function has completed by the time queue() returns.
  if (m_thread)
    m_thread->asyncProcCall(function, parameter);
  else
    function(parameter);
}
