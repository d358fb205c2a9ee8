#pragma once

#include "gs/HxGsDCRect.h"
#include "screening/HxSrRndScreeningPointFormation.h"

#include <cstdint>
#include <utility>
#include <vector>

class GLFunctions;

// The points that put an overlay's picture onto the surface pixel by pixel with the depth the
// overlay drew: one point per pixel centre (rows counted upward), laid out block by block, so
// that a partial update draws only the blocks its rectangles touch.
class HxSrRndNoGLOverlayDepthMerger
{
public:
  // What covers one rectangle: the runs of points (first, count), and whether they reach past it.
  struct Cover
  {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> runs;
    bool overhangs = false;
  };

  HxSrRndNoGLOverlayDepthMerger();
  ~HxSrRndNoGLOverlayDepthMerger();

  // Lays the points out for a surface of this size and puts them in a GL buffer (nothing when
  // the size is the one set).
  void setup(const GLFunctions& gl, std::uint32_t width, std::uint32_t height);
  // Forgets the points and deletes their buffer (only forgets it without a context).
  void clear(const GLFunctions* gl);
  // Pixel coordinates, x and y of each point.
  const std::vector<float>& points() const { return m_grid.floatMesh(); }
  // The GL buffer holding `points`, or 0.
  std::uint32_t pointsBuffer() const { return m_buffer; }
  // The runs over a rectangle of pixels (rows counted upward, maximum exclusive); nothing
  // when it misses the surface, one run of every point when it covers it.
  Cover cover(const HxGsDCRect& rect) const;

private:
  HxSrRndScreeningPointFormation m_grid;
  std::uint32_t m_width = 0, m_height = 0;
  std::uint32_t m_buffer = 0;
};
