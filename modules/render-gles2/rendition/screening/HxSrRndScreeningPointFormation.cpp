// Block layout, point mesh and rectangle queries of the screening point formation.
#include "screening/HxSrRndScreeningPointFormation.h"

#include <algorithm>

bool HxSrRndScreeningPointFormation::setup(uint32_t width, uint32_t height)
{
  if (width == m_width && height == m_height)
    return false;
  m_width = width;
  m_height = height;
  m_layout = Layout();
  update();
  return true;
}

void HxSrRndScreeningPointFormation::update()
{
  if (!m_width || !m_height) {
    std::vector<float>().swap(m_floatMesh);
    std::vector<double>().swap(m_doubleMesh);
    std::vector<uint32_t>().swap(m_indexes);
    return;
  }
  m_inUse = m_config;
  m_inUse.blockSize = std::max(m_inUse.blockSize, 2u);
  m_inUse.blockCount = std::max(m_inUse.blockCount, 1u);
  uint32_t method = m_inUse.flags & kDivisionMethod;
  computeInitialBlockInfo(method);
  if (m_inUse.flags & kApplyLimit) {
    if (method && (m_inUse.limit < m_layout.bw || m_inUse.limit < m_layout.bh))
      computeInitialBlockInfo(0);
    else if (!method && (m_inUse.limit < m_layout.nx || m_inUse.limit < m_layout.ny))
      computeInitialBlockInfo(1);
  }
  computeOptimizationBlockInfo();
  generateMesh();
}

void HxSrRndScreeningPointFormation::computeOptimizationBlockInfo()
{
  Layout& l = m_layout;
  l.full = uint64_t(l.bw) * l.bh;
  l.lastColumn = uint64_t(l.bh) * l.rw;
  l.lastRow = uint64_t(l.bw) * l.rh;
  l.corner = uint64_t(l.rw) * l.rh;
}

void HxSrRndScreeningPointFormation::computeInitialBlockInfo(uint32_t method)
{
  Layout& l = m_layout;
  if (method == 0) {
    l.bw = l.bh = m_inUse.blockSize;
  } else {
    l.bw = m_width / m_inUse.blockCount;
    l.bh = m_height / m_inUse.blockCount;
  }
  l.bw = std::clamp(l.bw, 1u, m_width);
  l.bh = std::clamp(l.bh, 1u, m_height);
  const bool keepRemainder = m_inUse.flags & (method == 0 ? kKeepRemainderFixed : kKeepRemainderDivision);
  auto axis = [keepRemainder](uint32_t size, uint32_t& block, uint32_t& count, uint32_t& rest) {
    count = size / block;
    rest = size % block;
    if (!rest || keepRemainder)
      return;
    if (count == 1) {
      block += rest;
      rest = 0;
      return;
    }
    --count;
    rest += block;
  };
  axis(m_width, l.bw, l.nx, l.rw);
  axis(m_height, l.bh, l.ny, l.rh);
}

void HxSrRndScreeningPointFormation::generateMesh()
{
  const bool asDouble = m_inUse.flags & kDoubleMesh;
  const double sx = (m_inUse.flags & kPixelCoordinates) ? 1.0 : 1.0 / m_width;
  const double sy = (m_inUse.flags & kPixelCoordinates) ? 1.0 : 1.0 / m_height;
  std::vector<double> points;
  points.reserve(size_t(numPoints()) * 2);
  const Layout& l = m_layout;
  const uint32_t rows = l.ny + (l.rh ? 1 : 0), columns = l.nx + (l.rw ? 1 : 0);
  for (uint32_t row = 0; row < rows; ++row)
    for (uint32_t column = 0; column < columns; ++column) {
      uint32_t top = row * l.bh, left = column * l.bw;
      for (uint32_t y = top; y < top + blockHeight(row); ++y)
        for (uint32_t x = left; x < left + blockWidth(column); ++x) {
          points.push_back((x + 0.5) * sx);
          points.push_back((y + 0.5) * sy);
        }
    }
  if (asDouble) {
    m_doubleMesh = std::move(points);
    m_floatMesh.clear();
  } else {
    m_floatMesh.assign(points.begin(), points.end());
    m_doubleMesh.clear();
  }
}

bool HxSrRndScreeningPointFormation::computeQuery(const HxGsDCRect& r, QueryInfo& info) const
{
  info = QueryInfo();
  const int64_t w = m_width, h = m_height;
  if (!w || !h || r.m_min.x >= w || r.m_min.y >= h || r.m_max.x < 0 || r.m_max.y < 0)
    return false;
  const Layout& l = m_layout;
  const int64_t columns = l.nx + (l.rw ? 1 : 0), rows = l.ny + (l.rh ? 1 : 0);
  if (r.m_max.x >= w - 1 && r.m_max.y >= h - 1 && r.m_min.x <= 0 && r.m_min.y <= 0) {
    info.flags = kValid | kWholeSurface;
    info.lastColumn = columns - 1;
    info.lastRow = rows - 1;
    info.numBlocks = uint64_t(columns * rows);
    info.blockPoints = info.insidePoints = numPoints();
    return true;
  }
  auto split = [](int64_t at, uint32_t block, uint32_t count, uint32_t rest, int64_t& index, int64_t& offset) {
    index = at / block;
    offset = at % block;
    if (rest && index > count) {
      offset += int64_t(index - count) * block;
      index = count;
    }
  };
  const int64_t a = std::max<int64_t>(r.m_min.x, 0), b = std::min<int64_t>(r.m_max.x, w - 1);
  const int64_t c = std::max<int64_t>(r.m_min.y, 0), d = std::min<int64_t>(r.m_max.y, h - 1);
  split(a, l.bw, l.nx, l.rw, info.firstColumn, info.leftOffset);
  split(b, l.bw, l.nx, l.rw, info.lastColumn, info.rightOffset);
  split(c, l.bh, l.ny, l.rh, info.firstRow, info.topOffset);
  split(d, l.bh, l.ny, l.rh, info.lastRow, info.bottomOffset);
  info.flags = kValid | (info.leftOffset ? uint32_t(kLeftInside) : 0) | (info.topOffset ? uint32_t(kTopInside) : 0) |
               (info.rightOffset ? uint32_t(kRightInside) : 0) | (info.bottomOffset ? uint32_t(kBottomInside) : 0);
  const int64_t nColumns = info.lastColumn - info.firstColumn + 1, nRows = info.lastRow - info.firstRow + 1;
  info.numBlocks = uint64_t(nColumns * nRows);
  const int64_t coveredWidth = (nColumns - 1) * l.bw + blockWidth(info.lastColumn);
  const int64_t coveredHeight = (nRows - 1) * l.bh + blockHeight(info.lastRow);
  info.blockPoints = uint64_t(coveredWidth * coveredHeight);
  const int64_t insideWidth = coveredWidth - info.leftOffset - (blockWidth(info.lastColumn) - info.rightOffset);
  const int64_t insideHeight = coveredHeight - info.topOffset - (blockHeight(info.lastRow) - info.bottomOffset);
  info.insidePoints = uint64_t(std::max<int64_t>(insideWidth, 0) * std::max<int64_t>(insideHeight, 0));
  return true;
}

void HxSrRndScreeningPointFormation::beginQueryInfoIterator(const QueryInfo& info, QueryBlocksIterator& it) const
{
  it = QueryBlocksIterator();
  it.row = info.firstRow - 1;
}

bool HxSrRndScreeningPointFormation::nextQueryInfoIterator(const QueryInfo& info, QueryBlocksIterator& it) const
{
  if (!(info.flags & kValid) || ++it.row > info.lastRow)
    return false;
  const uint64_t perBlock = blockPoints(it.row);
  it.firstPoint = blockRowStart(it.row) + uint64_t(info.firstColumn) * perBlock;
  const uint64_t fullColumns = uint64_t(std::min<int64_t>(info.lastColumn, m_layout.nx - 1) - info.firstColumn + 1);
  it.numPoints = fullColumns * perBlock;
  if (info.lastColumn >= m_layout.nx)
    it.numPoints += extraColumnPoints(it.row);
  return true;
}

void HxSrRndScreeningPointFormation::computeBlockClipInfo(const HxGsDCRect& r, int64_t column, int64_t row,
                                                          BlockClipInfo& clip) const
{
  clip = BlockClipInfo();
  clip.firstPoint = blockRowStart(row) + uint64_t(std::min<int64_t>(column, m_layout.nx)) * blockPoints(row);
  clip.width = blockWidth(column);
  clip.height = blockHeight(row);
  // Clips one axis of the block to [from, to) in surface pixels.
  auto clipAxis = [](int64_t start, uint32_t size, int64_t from, int64_t to, uint32_t& offset, uint32_t& inside,
                     uint32_t& flags, uint32_t lowFlag, uint32_t highFlag) {
    const int64_t lo = std::clamp<int64_t>(from - start, 0, size), hi = std::clamp<int64_t>(to - start, 0, size);
    if (lo > 0)
      flags |= lowFlag;
    if (hi < int64_t(size))
      flags |= highFlag;
    offset = uint32_t(lo);
    inside = uint32_t(std::max<int64_t>(hi - lo, 0));
  };
  clipAxis(column * m_layout.bw, clip.width, r.m_min.x, r.m_max.x, clip.insideX, clip.insideWidth, clip.flags,
           kLeftInside, kRightInside);
  clipAxis(row * m_layout.bh, clip.height, r.m_min.y, r.m_max.y, clip.insideY, clip.insideHeight, clip.flags,
           kTopInside, kBottomInside);
}

template <typename Index>
void HxSrRndScreeningPointFormation::computeQueryIndexesImpl(const HxGsDCRect& r, const QueryInfo& info,
                                                             std::vector<Index>& indexes) const
{
  indexes.clear();
  if (!(info.flags & kValid))
    return;
  indexes.reserve(size_t(info.insidePoints));
  BlockClipInfo clip;
  for (int64_t row = info.firstRow; row <= info.lastRow; ++row)
    for (int64_t column = info.firstColumn; column <= info.lastColumn; ++column) {
      computeBlockClipInfo(r, column, row, clip);
      if (!clip.insideWidth)
        continue;
      for (uint32_t y = clip.insideY; y < clip.insideY + clip.insideHeight; ++y) {
        const uint64_t rowStart = clip.firstPoint + uint64_t(y) * clip.width;
        for (uint32_t x = clip.insideX; x < clip.insideX + clip.insideWidth; ++x)
          indexes.push_back(Index(rowStart + x));
      }
    }
}

const std::vector<uint32_t>& HxSrRndScreeningPointFormation::computeQueryIndexes(const HxGsDCRect& r,
                                                                                 const QueryInfo& info)
{
  computeQueryIndexesImpl(r, info, m_indexes);
  return m_indexes;
}

const std::vector<uint16_t>& HxSrRndScreeningPointFormation::computeQueryShortIndexes(const HxGsDCRect& r,
                                                                                      const QueryInfo& info)
{
  computeQueryIndexesImpl(r, info, m_shortIndexes);
  return m_shortIndexes;
}
