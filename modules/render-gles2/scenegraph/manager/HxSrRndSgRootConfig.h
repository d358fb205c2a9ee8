#pragma once
// The configuration of the spatial roots and the manager's global settings.

#include <cstdint>

#include "srvis/HxSrRndSgSceneGraphSettingsUI.h"

class HxSrRndSgSceneGraphGlobal;

struct HxSrRndSgRootConfig {
  enum ChangedValue : uint32_t { kDepthLimit = 1, kNodeCapacity = 2, kTolerance = 4, kRatio = 8, kFactor = 16 };

  uint32_t m_treeFlags = 1;  // bit 0: the root is traversed
  uint32_t m_depthLimit = 30;
  uint32_t m_nodeCapacity = 20;
  double m_tolerance = 0.0001;
  double m_ratio = 1.2;
  double m_factor = 10.0;
  uint32_t m_changedFlags = 0;
  uint32_t m_changedValues = 0;

  // Stores the bounded values and marks what differs from the stored ones.
  void setValues(uint32_t treeFlags, uint32_t depthLimit, uint32_t nodeCapacity, double tolerance,
                 double ratio, double factor);
  // Copies the fields whose change bits are set here into dest, bounded, and marks in
  // dest what really changed there.
  void applyTo(HxSrRndSgRootConfig& dest) const;
};

struct HxSrRndSgSceneGraphGlobalSettings {
  enum Flags : uint32_t {
    kUnionsPlayNestedInPlace = 0x40,
    kExplodeBlockRefs = 0x80,
    kPostprocessModifier0 = 0x100,
    kPurgeGrouped = 0x200
  };
  enum SceneTreeType : uint32_t { kCollector = 0, kSpatialIndex = 1, kOctree = 2, kKdTree = 3 };

  HxSrRndSgSceneGraphGlobal* m_owner = nullptr;
  uint32_t m_flags = 0x3d8;
  uint32_t m_rootTreeType0 = kOctree;
  uint32_t m_rootTreeType1 = kKdTree;
  uint32_t m_weightFunction = 2;
  uint32_t m_weightThreshold = 50, m_weightThresholdScale = 100;
  uint32_t m_balancingDepth = 10, m_balancingDepthScale = 100;
  uint32_t m_dependencyDepth = 15, m_dependencyDepthScale = 100;
  uint32_t m_memoryLimit = 262144000;
  uint32_t m_limitA = 512;
  uint32_t m_limitB = 342;
  uint32_t m_explodeLimit = 128;
  uint32_t m_maxThreads = 4;
  // Non-zero: flat views may draw in depth order from the drawing order (with flag 0x100)
  // rather than traversing in that order.
  uint32_t m_flatteningLevel = 0;
};

