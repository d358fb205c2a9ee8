/*
 * Names wait in one locked list, each with its ticket, until a release takes out those that are
 * due and deletes them through GL.
 */
#include "HxSrRndNoGLPendingBuffers.h"

#include "srvis/GLFunctions.h"

#include <algorithm>

void HxSrRndNoGLPendingBuffers::post(const std::vector<std::uint32_t>& names, std::uint64_t ticket)
{
  if (names.empty())
    return;
  std::lock_guard<std::mutex> hold(pendingBuffersMutex);
  for (const std::uint32_t name : names)
    m_names.push_back({name, ticket});
}

void HxSrRndNoGLPendingBuffers::release(const GLFunctions* gl)
{
  releaseBefore(gl, kHeldToTheEnd);
}

void HxSrRndNoGLPendingBuffers::releaseBefore(const GLFunctions* gl, std::uint64_t oldestRunning)
{
  std::vector<std::uint32_t> names;
  {
    std::lock_guard<std::mutex> hold(pendingBuffersMutex);
    // A ticket equal to the bound goes too: with 7 as the oldest running, a name posted at 7
    // leaves and one at 8 stays. No ticket exceeds kHeldToTheEnd, so `release` empties the list.
    const auto kept = std::stable_partition(m_names.begin(), m_names.end(),
                                            [&](const Posted& posted) { return posted.ticket > oldestRunning; });
    for (auto it = kept; it != m_names.end(); ++it)
      names.push_back(it->name);
    m_names.erase(kept, m_names.end());
  }
  // Done after the lock is given up, so posting threads do not wait for the GL call.
  if (gl && !names.empty())
    gl->noglDeleteBuffers(int(names.size()), names.data());
}

std::size_t HxSrRndNoGLPendingBuffers::size() const
{
  std::lock_guard<std::mutex> hold(pendingBuffersMutex);
  return m_names.size();
}
