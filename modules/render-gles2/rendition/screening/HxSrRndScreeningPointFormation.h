#pragma once
// A mesh of one point per pixel centre of a surface, ordered block by block, and the runs
// of that mesh that cover a device rectangle: a partial update redraws only the block rows
// an invalid rectangle touches, one contiguous run per block row.

#include <cstdint>
#include <vector>

#include "gs/HxGsDCRect.h"

class HxSrRndScreeningPointFormation
{
public:
  enum ConfigFlags : uint32_t
  {
    kDivisionMethod = 0x1,
    kKeepRemainderFixed = 0x2,
    kKeepRemainderDivision = 0x4,
    kApplyLimit = 0x8,
    kPixelCoordinates = 0x10,
    kDoubleMesh = 0x20,
    kShortIndexes = 0x40
  };
  struct Config
  {
    uint32_t flags = kDivisionMethod;
    uint32_t blockSize = 64;
    uint32_t blockCount = 16;
    uint32_t limit = 1024;
  };
  enum QueryFlags : uint32_t
  {
    kValid = 0x1,
    kWholeSurface = 0x2,
    kLeftInside = 0x4,
    kTopInside = 0x8,
    kRightInside = 0x10,
    kBottomInside = 0x20
  };
  struct QueryInfo
  {
    uint32_t flags = 0;
    uint64_t numBlocks = 0;
    uint64_t blockPoints = 0;
    uint64_t insidePoints = 0;
    int64_t firstColumn = 0, firstRow = 0, lastColumn = 0, lastRow = 0;
    int64_t leftOffset = 0, topOffset = 0, rightOffset = 0, bottomOffset = 0;
  };
  struct QueryBlocksIterator
  {
    uint64_t firstPoint = 0;
    uint64_t numPoints = 0;
    int64_t row = 0;
  };
  // The part of one block inside a rectangle: offsets and sizes in pixels within the block.
  struct BlockClipInfo
  {
    uint64_t firstPoint = 0;
    uint32_t flags = 0; // kLeftInside, kRightInside, kTopInside, kBottomInside
    uint32_t width = 0, height = 0;
    uint32_t insideX = 0, insideWidth = 0;
    uint32_t insideY = 0, insideHeight = 0;
  };
  struct Layout
  {
    uint32_t bw = 0, bh = 0, rw = 0, rh = 0, nx = 0, ny = 0;
    // Points of a full block, of the extra last column's and last row's blocks and of the
    // corner block.
    uint64_t full = 0, lastColumn = 0, lastRow = 0, corner = 0;
  };

  void setConfig(const Config& config) { m_config = config; }
  // False when the size is the one set already.
  bool setup(uint32_t width, uint32_t height);
  void update();

  const Layout& layout() const { return m_layout; }
  const std::vector<float>& floatMesh() const { return m_floatMesh; }
  const std::vector<double>& doubleMesh() const { return m_doubleMesh; }
  uint64_t numPoints() const { return uint64_t(m_width) * m_height; }

  bool computeQuery(const HxGsDCRect& rect, QueryInfo& info) const;
  void beginQueryInfoIterator(const QueryInfo& info, QueryBlocksIterator& it) const;
  bool nextQueryInfoIterator(const QueryInfo& info, QueryBlocksIterator& it) const;
  // The mesh indexes of the points inside the rectangle, block row by block row.
  const std::vector<uint32_t>& computeQueryIndexes(const HxGsDCRect& rect, const QueryInfo& info);
  // The same as 16-bit indexes, for a mesh of at most 65,536 points (kShortIndexes).
  const std::vector<uint16_t>& computeQueryShortIndexes(const HxGsDCRect& rect, const QueryInfo& info);
  void computeBlockClipInfo(const HxGsDCRect& rect, int64_t column, int64_t row, BlockClipInfo& clip) const;

private:
  void computeInitialBlockInfo(uint32_t method);
  void computeOptimizationBlockInfo();
  void generateMesh();
  template <typename Index>
  void computeQueryIndexesImpl(const HxGsDCRect& rect, const QueryInfo& info, std::vector<Index>& indexes) const;
  uint64_t rowStride() const { return uint64_t(m_layout.nx) * m_layout.full + m_layout.lastColumn; }
  // The points of one block of a block row: a full-width one, and the extra column's.
  uint64_t blockPoints(int64_t row) const { return row < m_layout.ny ? m_layout.full : m_layout.lastRow; }
  uint64_t extraColumnPoints(int64_t row) const { return row < m_layout.ny ? m_layout.lastColumn : m_layout.corner; }
  uint64_t blockRowStart(int64_t row) const { return uint64_t(row) * rowStride(); }
  uint32_t blockHeight(int64_t row) const { return row < m_layout.ny ? m_layout.bh : m_layout.rh; }
  uint32_t blockWidth(int64_t column) const { return column < m_layout.nx ? m_layout.bw : m_layout.rw; }

  uint32_t m_width = 0, m_height = 0;
  Config m_config;
  Config m_inUse;
  Layout m_layout;
  std::vector<float> m_floatMesh;
  std::vector<double> m_doubleMesh;
  std::vector<uint32_t> m_indexes;
  std::vector<uint16_t> m_shortIndexes;
};
