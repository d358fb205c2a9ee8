#include "HxSrRndNoGLOverlayDepthMerger.h"

#include "srvis/GLFunctions.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

HxSrRndNoGLOverlayDepthMerger::HxSrRndNoGLOverlayDepthMerger()
{
  HxSrRndScreeningPointFormation::Config config;
  config.flags |= HxSrRndScreeningPointFormation::kPixelCoordinates;
  m_grid.setConfig(config);
}

HxSrRndNoGLOverlayDepthMerger::~HxSrRndNoGLOverlayDepthMerger()
{
  m_grid.setup(0, 0);
}

void HxSrRndNoGLOverlayDepthMerger::setup(const GLFunctions& gl, std::uint32_t width, std::uint32_t height)
{
  if (width == m_width && height == m_height && m_buffer)
    return;
  clear(&gl);
  m_width = width;
  m_height = height;
  m_grid.setup(width, height);
  const std::vector<float>& points = m_grid.floatMesh();
  if (points.empty())
    return;
  gl.noglGenBuffers(1, &m_buffer);
  gl.noglBindBuffer(GL_ARRAY_BUFFER, m_buffer);
  gl.noglBufferData(GL_ARRAY_BUFFER, std::ptrdiff_t(points.size() * sizeof(float)), points.data(), GL_STATIC_DRAW);
  gl.noglBindBuffer(GL_ARRAY_BUFFER, 0);
}

void HxSrRndNoGLOverlayDepthMerger::clear(const GLFunctions* gl)
{
  if (gl && m_buffer)
    gl->noglDeleteBuffers(1, &m_buffer);
  m_buffer = 0;
  m_width = m_height = 0;
  m_grid.setup(0, 0);
}

HxSrRndNoGLOverlayDepthMerger::Cover HxSrRndNoGLOverlayDepthMerger::cover(const HxGsDCRect& rect) const
{
  using Grid = HxSrRndScreeningPointFormation;
  Cover cover;
  if (rect.m_max.x <= rect.m_min.x || rect.m_max.y <= rect.m_min.y)
    return cover;
  // The grid takes the last pixel inside, not the first one past it.
  HxGsDCRect inside = rect;
  inside.m_max.x -= 1;
  inside.m_max.y -= 1;
  Grid::QueryInfo info;
  if (!m_grid.computeQuery(inside, info))
    return cover;
  if (info.flags & Grid::kWholeSurface) {
    cover.runs.emplace_back(0, m_grid.numPoints());
    return cover;
  }
  cover.overhangs = info.blockPoints != info.insidePoints;
  Grid::QueryBlocksIterator it;
  m_grid.beginQueryInfoIterator(info, it);
  while (m_grid.nextQueryInfoIterator(info, it))
    if (it.numPoints)
      cover.runs.emplace_back(it.firstPoint, it.numPoints);
  return cover;
}
