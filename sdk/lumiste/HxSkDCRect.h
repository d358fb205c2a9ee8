#pragma once

#include <cstdint>

// A device rectangle in pixels, in the order X min, X max, Y max, Y min.
struct HxSkDCRect
{
  HxSkDCRect() = default;
  HxSkDCRect(std::int64_t xMin, std::int64_t xMax, std::int64_t yMax, std::int64_t yMin)
    : m_xMin(xMin), m_xMax(xMax), m_yMax(yMax), m_yMin(yMin) {}

  std::int64_t width() const { return m_xMax - m_xMin; }
  std::int64_t height() const { return m_yMax - m_yMin; }

  bool operator==(const HxSkDCRect& o) const
  {
    return m_xMin == o.m_xMin && m_xMax == o.m_xMax && m_yMax == o.m_yMax && m_yMin == o.m_yMin;
  }
  bool operator!=(const HxSkDCRect& o) const { return !(*this == o); }

  std::int64_t m_xMin = 0;
  std::int64_t m_xMax = 0;
  std::int64_t m_yMax = 0;
  std::int64_t m_yMin = 0;
};
