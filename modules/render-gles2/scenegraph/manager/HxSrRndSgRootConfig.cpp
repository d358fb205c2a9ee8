// Bounds and change tracking of the roots configuration.
#include "manager/HxSrRndSgRootConfig.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kRealChange = 1e-10;

uint32_t boundCount(uint32_t v) { return v < 3 ? 2 : v; }

template <class T>
bool differs(T a, T b) { return a != b; }
template <>
bool differs(double a, double b) { return std::fabs(a - b) > kRealChange; }

template <class T>
void store(T& field, T value, uint32_t& changed, uint32_t bit) {
  if (differs(field, value)) {
    field = value;
    changed |= bit;
  }
}
}  // namespace

void HxSrRndSgRootConfig::setValues(uint32_t treeFlags, uint32_t depthLimit, uint32_t nodeCapacity,
                                    double tolerance, double ratio, double factor) {
  for (uint32_t bit = 1; bit <= 4; bit <<= 1)
    if ((treeFlags & bit) != (m_treeFlags & bit)) {
      m_treeFlags ^= bit;
      m_changedFlags |= bit;
    }
  store(m_depthLimit, boundCount(depthLimit), m_changedValues, kDepthLimit);
  store(m_nodeCapacity, boundCount(nodeCapacity), m_changedValues, kNodeCapacity);
  store(m_tolerance, std::max(tolerance, 1e-10), m_changedValues, kTolerance);
  store(m_ratio, std::min(std::max(ratio, 1.0), 2.0), m_changedValues, kRatio);
  store(m_factor, std::max(factor, 0.01), m_changedValues, kFactor);
}

void HxSrRndSgRootConfig::applyTo(HxSrRndSgRootConfig& dest) const {
  for (uint32_t bit = 1; bit <= 4; bit <<= 1)
    if ((m_changedFlags & bit) && (dest.m_treeFlags & bit) != (m_treeFlags & bit)) {
      dest.m_treeFlags ^= bit;
      dest.m_changedFlags |= bit;
    }
  uint32_t& changed = dest.m_changedValues;
  if (m_changedValues & kDepthLimit) store(dest.m_depthLimit, boundCount(m_depthLimit), changed, kDepthLimit);
  if (m_changedValues & kNodeCapacity)
    store(dest.m_nodeCapacity, boundCount(m_nodeCapacity), changed, kNodeCapacity);
  if (m_changedValues & kTolerance) store(dest.m_tolerance, std::max(m_tolerance, 1e-10), changed, kTolerance);
  if (m_changedValues & kRatio) store(dest.m_ratio, std::min(std::max(m_ratio, 1.0), 2.0), changed, kRatio);
  if (m_changedValues & kFactor) store(dest.m_factor, std::max(m_factor, 0.01), changed, kFactor);
}
