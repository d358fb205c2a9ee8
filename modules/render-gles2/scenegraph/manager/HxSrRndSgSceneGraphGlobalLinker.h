#pragma once
// A one-pointer handle on a scene-graph manager, through which the scene graph's classes
// reach what the manager shares: settings, renderer connection, threading, property and
// writer pools, tasks, weights, paths and counters.

#include <cstdint>

class HxGeExtents3d;
class HxSrRndSgAllocationCounters;
class HxSrRndSgMtContext;
class HxSrRndSgPathsManager;
class HxSrRndSgPerformanceCounters;
class HxSrRndSgRendererConnection;
class HxSrRndSgSceneGraph;
class HxSrRndSgSceneGraphGlobal;
class HxSrRndSgStream;
class HxSrRndSgStreamPropsManager;
class HxSrRndSgTasksQueue;
class HxSrRndSgWeightsMap;
class HxSrVisMetafileWritersPool;
struct HxSrRndSgSceneGraphGlobalSettings;
struct HxSrVisWrDataPackSettings;

class HxSrRndSgSceneGraphGlobalLinker
{
public:
  explicit HxSrRndSgSceneGraphGlobalLinker(HxSrRndSgSceneGraphGlobal* manager) : m_manager(manager) {}
  // The scene graph's manager, or the settings' owner.
  explicit HxSrRndSgSceneGraphGlobalLinker(const HxSrRndSgSceneGraph* graph);
  explicit HxSrRndSgSceneGraphGlobalLinker(const HxSrRndSgSceneGraphGlobalSettings& settings);
  // The manager an owner key names: the manager's address, as property records keep it.
  static HxSrRndSgSceneGraphGlobalLinker fromOwnerKey(uint64_t ownerKey);

  HxSrRndSgSceneGraphGlobal* manager() const { return m_manager; }

  // Each member of the manager; a linker without a manager throws kSgMissingObject.
  HxSrRndSgSceneGraphGlobalSettings& globalSettings() const;
  // The manager's connection; the null connection when it has none, or when there is no
  // manager (ids then convert to themselves and nothing is registered).
  HxSrRndSgRendererConnection& rendererConnection() const;
  HxSrRndSgMtContext& mtContext() const;
  HxSrRndSgStreamPropsManager& streamPropsManager() const;
  HxSrVisMetafileWritersPool& metafileWritersPool() const;
  const HxSrVisWrDataPackSettings& metafileDataPackOptions() const;
  HxSrRndSgTasksQueue& tasksQueue() const;
  HxSrRndSgWeightsMap& weightsMap() const;
  HxSrRndSgPathsManager& pathsManager() const;
  HxSrRndSgPerformanceCounters& performanceCounters() const;
  HxSrRndSgAllocationCounters& allocationCounters() const;
  void setExtents(HxSrRndSgStream* stream, const HxGeExtents3d& extents) const;
  bool getExtents(HxSrRndSgStream* stream, HxGeExtents3d& extents) const;

private:
  HxSrRndSgSceneGraphGlobal& live() const;

  HxSrRndSgSceneGraphGlobal* m_manager;
};
