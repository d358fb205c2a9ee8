#pragma once

#include <cstdint>

class GLFunctions;

// A colour texture of an overlay buffer's size that the buffer's colour is exchanged with while a
// viewport is drawn for the anti-aliasing filter. It keeps what was drawn into it from frame to
// frame: a partial update filters past its rectangles into that.
struct HxSrRndNoGLAntiAliasingTexture
{
  std::uint32_t name = 0;
  std::uint32_t width = 0, height = 0;

  // Deletes the texture (forgets it without a context: it went with the context).
  void release(const GLFunctions* gl);
};
