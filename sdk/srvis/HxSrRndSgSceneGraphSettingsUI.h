#pragma once
// The scene-graph options record a device hands the rendition: its "SceneGraphOptions"
// property holds the record's address. A record as built carries the scene graph's own
// defaults, so a device changes only what it means to.

#include <cstdint>

struct HxSrRndSgSceneGraphSettingsUI
{
  // Bits of the settings flags a device sets beside the defaults.
  enum SettingsFlags : uint16_t
  {
    kFlattenDrawOrder = 0x100 // with a flattening level: flat views draw in depth order
  };

  uint64_t header = 0;            // not read; left as it is when the record is filled
  uint16_t settingsFlags = 0x3d8; // bits 0 to 9 of the manager's settings flags
  uint16_t rootFlags = 1;
  uint32_t rootTreeType0 = 2; // octree
  uint32_t rootTreeType1 = 3; // kd-tree
  uint32_t weightFunction = 2;
  uint16_t weightThreshold = 50; // percent
  uint16_t balancingDepth = 10;  // percent
  uint16_t dependencyDepth = 15; // percent
  uint16_t maxThreads = 4;
  uint32_t memoryLimit = 262144000;
  uint32_t limitA = 512;
  uint32_t limitB = 342;
  uint32_t explodeLimit = 128;
  uint32_t depthLimit = 30;
  uint32_t nodeCapacity = 20;
  double tolerance = 0.0001;
  double ratio = 1.2;
  double factor = 10.0;
  // Non-zero when flattening is configured: flat views of a scene graph whose flags carry
  // kFlattenDrawOrder draw each stream at the depth of its drawing order.
  uint32_t flatteningLevel = 0;
};
