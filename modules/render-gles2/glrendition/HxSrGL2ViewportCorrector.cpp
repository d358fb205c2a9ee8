/*
 * Fits the pixel transform to a viewport that covers part of the target. The constructor pushes
 * the viewport state and reads its rectangle; a viewport that is empty or covers the whole target
 * leaves the transform alone.
 */
#include "HxSrGL2ViewportCorrector.h"

#include "HxSrRndNoGLMultiBufOperation.h"
#include "shaders/HxSrRndNoGLUniformStates.h"

HxSrGL2ViewportCorrector::HxSrGL2ViewportCorrector(HxSrRndNoGLUniformStates& uniforms,
                                                   HxSrRndNoGLViewportState& viewport, std::uint32_t width,
                                                   std::uint32_t height, bool flip)
    : m_viewport(viewport)
{
  // Pushed ahead of the early return, so that the destructor's pop has its match on both paths.
  m_viewport.push();
  const HxGsDCRect& rect = m_viewport.rect();
  const double x0 = double(rect.m_min.x), y0 = double(rect.m_min.y);
  const double w = double(rect.m_max.x - rect.m_min.x), h = double(rect.m_max.y - rect.m_min.y);
  const bool whole = x0 == 0 && y0 == 0 && w == double(width) && h == double(height);
  if (whole || w <= 0 || h <= 0)
    return;
  // Rows counted upward, like GL's: x' = 2 (x - x0) / w - 1, and the same for y.
  const double bottom = flip ? double(height) - double(rect.m_max.y) : y0;
  // Column after column. A viewport from x 50 to 150 gives scale 0.02 and offset -2: pixel 50
  // lands on -1, pixel 150 on 1.
  const float xform[16] = {float(2 / w),
                           0,
                           0,
                           0,
                           0,
                           float(2 / h),
                           0,
                           0,
                           0,
                           0,
                           1,
                           0,
                           float(-1 - 2 * x0 / w),
                           float(-1 - 2 * bottom / h),
                           0,
                           1};
  uniforms.setXform(xform);
}

HxSrGL2ViewportCorrector::~HxSrGL2ViewportCorrector()
{
  m_viewport.pop();
}
