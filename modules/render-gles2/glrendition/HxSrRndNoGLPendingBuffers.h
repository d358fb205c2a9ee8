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
  // Names that go only when every name goes.
  static constexpr std::uint64_t kHeldToTheEnd = ~std::uint64_t(0);
  // Names given up when the scene graph's next task ticket was `ticket`: tasks with older
  // tickets may still read the bytes of their arrays.
  void post(const std::vector<std::uint32_t>& names, std::uint64_t ticket = kHeldToTheEnd);
  // Deletes every posted name through the context; without one the names are dropped.
  void release(const GLFunctions* gl);
  // Deletes the names no running task can still read, the oldest running at `oldestRunning`.
  void releaseBefore(const GLFunctions* gl, std::uint64_t oldestRunning);
  std::size_t size() const;

private:
  struct Posted
  {
    std::uint32_t name;
    std::uint64_t ticket;
  };
  mutable std::mutex pendingBuffersMutex;
  std::vector<Posted> m_names;
};
