#include "HxSrRndNoGLOverlayDepthMerger.h"

HxSrRndNoGLOverlayDepthMerger::HxSrRndNoGLOverlayDepthMerger()
{
  HxSrRndScreeningPointFormation::Config config;
  config.flags |= HxSrRndScreeningPointFormation::kPixelCoordinates;
  m_grid.setConfig(config);
}

HxSrRndNoGLOverlayDepthMerger::~HxSrRndNoGLOverlayDepthMerger()
{
  clear();
}

void HxSrRndNoGLOverlayDepthMerger::setup(std::uint32_t width, std::uint32_t height)
{
  m_width = width;
  m_height = height;
  m_grid.setup(width, height);
}

void HxSrRndNoGLOverlayDepthMerger::clear()
{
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
    cover.runs.push_back({0, m_grid.numPoints()});
    return cover;
  }
  cover.overhangs = info.blockPoints != info.insidePoints;
  Grid::QueryBlocksIterator it;
  m_grid.beginQueryInfoIterator(info, it);
  while (m_grid.nextQueryInfoIterator(info, it))
    if (it.numPoints)
      cover.runs.push_back({it.firstPoint, it.numPoints});
  return cover;
}
