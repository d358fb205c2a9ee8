// The sweep of the rectangles merger.
#include "state/HxSrRndRectanglesMerger.h"

#include <algorithm>

template <class Client>
HxSrRndRectanglesMerger<Client>::HxSrRndRectanglesMerger(const Client& client) {
  m_points.resize(size_t(client.size()) * 4);
  for (uint32_t i = 0; i < client.size(); ++i) {
    const HxGsDCRect& r = client.rect(i);
    RectPoint* p = &m_points[size_t(i) * 4];
    p[0] = {r.m_min.x, r.m_min.y, true, &p[2]};
    p[1] = {r.m_min.x, r.m_max.y, false, &p[3]};
    p[2] = {r.m_max.x, r.m_min.y, true, nullptr};
    p[3] = {r.m_max.x, r.m_max.y, false, nullptr};
  }
  for (const RectPoint& point : m_points) m_events.push_back(&point);
  std::stable_sort(m_events.begin(), m_events.end(), [](const RectPoint* a, const RectPoint* b) {
    return a->x != b->x ? a->x < b->x : a->y < b->y;
  });
}

template <class Client>
const HxArray<HxGsDCRect>& HxSrRndRectanglesMerger<Client>::proc() {
  for (size_t at = 0; at < m_events.size();) {
    int64_t x = m_events[at]->x;
    addScanlineEdges(x, true);
    for (; at < m_events.size() && m_events[at]->x == x; ++at) modifyScanlineEdges(*m_events[at]);
    addScanlineEdges(x, false);
  }
  for (const HxGsDCRect& strip : m_open) m_result.push_back(strip);
  m_open.clear();
  return m_result;
}

template <class Client>
void HxSrRndRectanglesMerger<Client>::modifyScanlineEdges(const RectPoint& point) {
  if (point.endPoint) {
    auto after = std::upper_bound(m_active.begin(), m_active.end(), point.y,
                                  [](int64_t y, const RectPoint* entry) { return y < entry->y; });
    m_active.insert(after, &point);
    return;
  }
  auto start = std::find_if(m_active.begin(), m_active.end(),
                            [&point](const RectPoint* entry) { return entry->endPoint == &point; });
  if (start != m_active.end()) m_active.erase(start);
}

template <class Client>
void HxSrRndRectanglesMerger<Client>::addScanlineEdges(int64_t x, bool flush) {
  int coverage = 0;
  int64_t intervalStart = 0;
  for (size_t at = 0; at < m_active.size();) {
    int64_t y = m_active[at]->y;
    int next = coverage;
    for (; at < m_active.size() && m_active[at]->y == y; ++at) next += m_active[at]->lower ? 1 : -1;
    if (coverage == 0 && next != 0) intervalStart = y;
    if (coverage != 0 && next == 0) {
      auto strip = std::find_if(m_open.begin(), m_open.end(), [&](const HxGsDCRect& r) {
        return r.m_min.y == intervalStart && r.m_max.y == y;
      });
      if (strip != m_open.end())
        strip->m_max.x = x;
      else
        m_open.push_back({{x, intervalStart}, {x, y}});
    }
    coverage = next;
  }
  if (!flush) return;
  for (auto strip = m_open.begin(); strip != m_open.end();) {
    if (strip->m_max.x < x) {
      m_result.push_back(*strip);
      strip = m_open.erase(strip);
    } else {
      ++strip;
    }
  }
}

template class HxSrRndRectanglesMerger<HxGsDCRectRectanglesMergerClient>;
