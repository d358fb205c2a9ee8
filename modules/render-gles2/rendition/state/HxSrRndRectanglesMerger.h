#pragma once
// Merges device rectangles into a set of rectangles that covers the same pixels without
// overlapping: a sweep over x keeps the covered y intervals and grows a strip while an
// interval stays the same.

#include <cstdint>
#include <vector>

#include "gs/HxGsDCRect.h"
#include "kit/HxArray.h"
#include "kit/HxList.h"

class HxSrRndRectanglesMerger
{
public:
  struct RectPoint
  {
    int64_t x = 0;
    int64_t y = 0;
    bool lower = false;
    const RectPoint* endPoint = nullptr; // set on start points only
  };

  explicit HxSrRndRectanglesMerger(const HxArray<HxGsDCRect>& rects);
  HxSrRndRectanglesMerger(const HxSrRndRectanglesMerger&) = delete;
  HxSrRndRectanglesMerger& operator=(const HxSrRndRectanglesMerger&) = delete;

  // Runs the sweep once and answers the merged rectangles.
  const HxArray<HxGsDCRect>& proc();

private:
  void addScanlineEdges(int64_t x, bool flush);
  void modifyScanlineEdges(const RectPoint& point);

  std::vector<RectPoint> m_points;
  std::vector<const RectPoint*> m_events;
  std::vector<const RectPoint*> m_active;
  HxList<HxGsDCRect> m_open; // closed strips are erased from the middle while it is walked
  HxArray<HxGsDCRect> m_result;
};
