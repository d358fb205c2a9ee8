#include "base/HxSrRndExtensionsQueue.h"

#include "kit/HxRxThreadPoolService.h"

HxSrRndExtensionsQueue::~HxSrRndExtensionsQueue()
{
  if (!m_thread)
    return;
  m_thread->wait();
  m_thread->reThrowException(false, true);
}

void HxSrRndExtensionsQueue::start(HxRxThreadPoolService* service)
{
  if (!m_thread && service)
    m_thread = service->newThread();
}

void HxSrRndExtensionsQueue::finish()
{
  if (!m_thread)
    return;
  HxApcThreadPtr thread = m_thread;
  m_thread = nullptr;
  thread->wait();
  thread->reThrowException(true, true);
}

void HxSrRndExtensionsQueue::queue(HxApcEntryPoint function, std::uint64_t parameter)
{
  if (!function)
    return;
  if (m_thread)
    m_thread->asyncProcCall(function, parameter);
  else
    function(parameter);
}
