#pragma once
// Merges device rectangles into a set of rectangles that covers the same pixels without
// overlapping: a sweep over x keeps the covered y intervals and grows a strip while an
// interval stays the same. The client gives the input rectangles: their count (`size`) and
// each by its index (`rect`).

#include <cstdint>
#include <vector>

#include "gs/HxGsDCRect.h"
#include "kit/HxArray.h"
#include "kit/HxList.h"

// The client over a kit array of device rectangles.
class HxGsDCRectRectanglesMergerClient
{
public:
  explicit HxGsDCRectRectanglesMergerClient(const HxArray<HxGsDCRect>& rects) : m_rects(rects) {}
  std::uint32_t size() const { return m_rects.length(); }
  const HxGsDCRect& rect(std::uint32_t index) const { return m_rects[index]; }

private:
  const HxArray<HxGsDCRect>& m_rects;
};

template <class Client>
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

  explicit HxSrRndRectanglesMerger(const Client& client);
  HxSrRndRectanglesMerger(const HxSrRndRectanglesMerger&) = delete;
  HxSrRndRectanglesMerger& operator=(const HxSrRndRectanglesMerger&) = delete;

  // Runs the sweep once and answers the merged rectangles.
  const HxArray<HxGsDCRect>& proc();

private:
  void addScanlineEdges(int64_t x, bool flush);
  void modifyScanlineEdges(const RectPoint& point);

  // Four points a rectangle, sized once: the event and active sets point into it. The sets are
  // sorted arrays; points of equal keys keep their insertion order.
  std::vector<RectPoint> m_points;
  std::vector<const RectPoint*> m_events;
  std::vector<const RectPoint*> m_active;
  HxList<HxGsDCRect> m_open; // closed strips are erased from the middle while it is walked
  HxArray<HxGsDCRect> m_result;
};

extern template class HxSrRndRectanglesMerger<HxGsDCRectRectanglesMergerClient>;
