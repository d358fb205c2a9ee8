#include "HxSrRndNoGLPendingBuffers.h"

#include "srvis/GLFunctions.h"

void HxSrRndNoGLPendingBuffers::post(const std::vector<std::uint32_t>& names)
{
  if (names.empty())
    return;
  std::lock_guard<std::mutex> hold(pendingBuffersMutex);
  m_names.insert(m_names.end(), names.begin(), names.end());
}

void HxSrRndNoGLPendingBuffers::release(const GLFunctions* gl)
{
  std::vector<std::uint32_t> names;
  {
    std::lock_guard<std::mutex> hold(pendingBuffersMutex);
    names.swap(m_names);
  }
  if (gl && !names.empty())
    gl->noglDeleteBuffers(int(names.size()), names.data());
}

std::size_t HxSrRndNoGLPendingBuffers::size() const
{
  std::lock_guard<std::mutex> hold(pendingBuffersMutex);
  return m_names.size();
}
