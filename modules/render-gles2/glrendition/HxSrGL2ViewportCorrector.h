#pragma once

#include <cstdint>

class HxSrRndNoGLUniformStates;
class HxSrRndNoGLViewportState;

// While it lives, a paint shader's pixels of a `width` x `height` target land on the same
// target pixels although the GL viewport covers only part of the target: the viewport state
// is pushed and the pixel transform is fitted to the viewport. With `flip` the viewport's rows
// count from the other edge of the target than the drawing's rows. The viewport state is
// popped when it ends; the transform goes back with the paint shader's level.
class HxSrGL2ViewportCorrector
{
public:
  // A fourth push of the viewport state throws HxError 28.
  HxSrGL2ViewportCorrector(HxSrRndNoGLUniformStates& uniforms, HxSrRndNoGLViewportState& viewport, std::uint32_t width,
                           std::uint32_t height, bool flip);
  ~HxSrGL2ViewportCorrector();
  HxSrGL2ViewportCorrector(const HxSrGL2ViewportCorrector&) = delete;
  HxSrGL2ViewportCorrector& operator=(const HxSrGL2ViewportCorrector&) = delete;

private:
  HxSrRndNoGLViewportState& m_viewport;
};
