#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class GLFunctions;

// GL buffer names that streams release, possibly on worker threads, for the GL thread to
// delete at its next update. The lock exists from construction and every access takes it.
class HxSrRndNoGLPendingBuffers
{
public:
  void post(const std::vector<std::uint32_t>& names);
  // Deletes every posted name through the context; without one the names are dropped.
  void release(const GLFunctions* gl);
  std::size_t size() const;

private:
  mutable std::mutex pendingBuffersMutex;
  std::vector<std::uint32_t> m_names;
};
