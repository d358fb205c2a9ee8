// The device's scene-graph options record, in and out.
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"

namespace {
// Copies the device's options record into the manager's settings and roots configuration, and
// fills such a record from them again. Only the low ten settings flags and low three root flags
// are exchanged; higher bits stay the manager's own. Thresholds and depths are kept as a value
// with a scale, written with scale 100 and read back as percentages.
constexpr uint32_t kSettingsFlagsMask = 0x3FF;
constexpr uint32_t kRootFlagsMask = 0x7;

// A scale of 0 carries no ratio; it reads as 0 rather than dividing by it.
uint16_t percent(uint32_t value, uint32_t scale) {
  if (scale == 0) return 0;
  // Widened to 64 bits so the product cannot wrap; 3 on a scale of 8 gives 300 / 8 = 37, rounded
  // down.
  return uint16_t(scale == 100 ? value : uint64_t(value) * 100 / scale);
}
}  // namespace

void HxSrRndSgSceneGraphGlobal::setExternalSceneGraphOptions(const HxSrRndSgSceneGraphSettingsUI& o) {
  HxSrRndSgSceneGraphGlobalSettings& s = m_settings;
  // With stored flags 0x1400 and incoming 0xFFFF the result is 0x17FF: the upper bits survive.
  s.m_flags = (s.m_flags & ~kSettingsFlagsMask) | (o.settingsFlags & kSettingsFlagsMask);
  s.m_rootTreeType0 = o.rootTreeType0;
  s.m_rootTreeType1 = o.rootTreeType1;
  s.m_weightFunction = o.weightFunction;
  s.m_maxThreads = o.maxThreads;
  s.m_weightThreshold = o.weightThreshold, s.m_weightThresholdScale = 100;
  s.m_balancingDepth = o.balancingDepth, s.m_balancingDepthScale = 100;
  s.m_dependencyDepth = o.dependencyDepth, s.m_dependencyDepthScale = 100;
  s.m_memoryLimit = o.memoryLimit;
  s.m_limitA = o.limitA;
  s.m_limitB = o.limitB;
  s.m_explodeLimit = o.explodeLimit;
  s.m_flatteningLevel = o.flatteningLevel;
  m_rootsConfig.setValues((m_rootsConfig.m_treeFlags & ~kRootFlagsMask) | (o.rootFlags & kRootFlagsMask),
                          o.depthLimit, o.nodeCapacity, o.tolerance, o.ratio, o.factor);
  // Applied only when a change is marked, so resending equal root options need not touch the
  // roots.
  if (m_rootsConfig.m_changedFlags || m_rootsConfig.m_changedValues) applyDefRootsConfig();
  // Runs last because it reads the settings written above.
  m_weightsMap.updateWeightFunction(s);
}

void HxSrRndSgSceneGraphGlobal::externalSceneGraphOptions(HxSrRndSgSceneGraphSettingsUI& o) const {
  const HxSrRndSgSceneGraphGlobalSettings& s = m_settings;
  o.settingsFlags = uint16_t(s.m_flags & kSettingsFlagsMask);
  o.rootFlags = uint16_t(m_rootsConfig.m_treeFlags & kRootFlagsMask);
  o.rootTreeType0 = s.m_rootTreeType0;
  o.rootTreeType1 = s.m_rootTreeType1;
  o.weightFunction = s.m_weightFunction;
  o.weightThreshold = percent(s.m_weightThreshold, s.m_weightThresholdScale);
  o.balancingDepth = percent(s.m_balancingDepth, s.m_balancingDepthScale);
  o.dependencyDepth = percent(s.m_dependencyDepth, s.m_dependencyDepthScale);
  o.maxThreads = uint16_t(s.m_maxThreads);
  o.memoryLimit = s.m_memoryLimit;
  o.limitA = s.m_limitA;
  o.limitB = s.m_limitB;
  o.explodeLimit = s.m_explodeLimit;
  o.flatteningLevel = s.m_flatteningLevel;
  o.depthLimit = m_rootsConfig.m_depthLimit;
  o.nodeCapacity = m_rootsConfig.m_nodeCapacity;
  o.tolerance = m_rootsConfig.m_tolerance;
  o.ratio = m_rootsConfig.m_ratio;
  o.factor = m_rootsConfig.m_factor;
}
