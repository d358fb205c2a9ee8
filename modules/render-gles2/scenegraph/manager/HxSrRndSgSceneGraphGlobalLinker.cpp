// The linker's accessors: each one member of the linked manager.
#include "manager/HxSrRndSgSceneGraphGlobalLinker.h"

#include "core/HxSrRndSgError.h"
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"

// Forwards calls to the scene-graph manager whose address the linker was built with, taken from a
// graph, a settings record's owner or an owner key. A null graph is accepted here, and the lack of
// a manager shows only on use: live() then fails with kSgMissingObject, while rendererConnection()
// falls back to a shared null connection. The linker owns nothing, so the manager must outlive it
// and any reference obtained through it.
HxSrRndSgSceneGraphGlobalLinker::HxSrRndSgSceneGraphGlobalLinker(const HxSrRndSgSceneGraph* graph)
    : m_manager(graph ? graph->manager() : nullptr)
{}

HxSrRndSgSceneGraphGlobalLinker::HxSrRndSgSceneGraphGlobalLinker(const HxSrRndSgSceneGraphGlobalSettings& settings)
    : m_manager(settings.m_owner)
{}

// The key is turned back into a pointer without any lookup, so it must come from a manager that
// still exists. A key of 0 gives a linker without a manager.
HxSrRndSgSceneGraphGlobalLinker HxSrRndSgSceneGraphGlobalLinker::fromOwnerKey(uint64_t ownerKey)
{
  return HxSrRndSgSceneGraphGlobalLinker(reinterpret_cast<HxSrRndSgSceneGraphGlobal*>(uintptr_t(ownerKey)));
}

// The failure call throws, so the dereference below is not reached with a null pointer.
HxSrRndSgSceneGraphGlobal& HxSrRndSgSceneGraphGlobalLinker::live() const
{
  if (!m_manager)
    hxSrRndSgFail(kSgMissingObject);
  return *m_manager;
}

HxSrRndSgSceneGraphGlobalSettings& HxSrRndSgSceneGraphGlobalLinker::globalSettings() const
{
  return live().globalSettings();
}

HxSrRndSgRendererConnection& HxSrRndSgSceneGraphGlobalLinker::rendererConnection() const
{
  return m_manager ? m_manager->rendererConnection() : HxSrRndSgSceneGraphGlobal::s_nullRendererConnection;
}

HxSrRndSgMtContext& HxSrRndSgSceneGraphGlobalLinker::mtContext() const
{
  return live().mtContext();
}

HxSrRndSgStreamPropsManager& HxSrRndSgSceneGraphGlobalLinker::streamPropsManager() const
{
  return live().streamPropsManager();
}

HxSrVisMetafileWritersPool& HxSrRndSgSceneGraphGlobalLinker::metafileWritersPool() const
{
  return live().metafileWritersPool();
}

const HxSrVisWrDataPackSettings& HxSrRndSgSceneGraphGlobalLinker::metafileDataPackOptions() const
{
  return live().metafileDataPackOptions();
}

HxSrRndSgTasksQueue& HxSrRndSgSceneGraphGlobalLinker::tasksQueue() const
{
  return live().tasksQueue();
}

HxSrRndSgWeightsMap& HxSrRndSgSceneGraphGlobalLinker::weightsMap() const
{
  return live().weightsMap();
}

HxSrRndSgPathsManager& HxSrRndSgSceneGraphGlobalLinker::pathsManager() const
{
  return live().pathsManager();
}

HxSrRndSgPerformanceCounters& HxSrRndSgSceneGraphGlobalLinker::performanceCounters() const
{
  return live().performanceCounters();
}

HxSrRndSgAllocationCounters& HxSrRndSgSceneGraphGlobalLinker::allocationCounters() const
{
  return live().allocationCounters();
}

void HxSrRndSgSceneGraphGlobalLinker::setExtents(HxSrRndSgStream* stream, const HxGeExtents3d& extents) const
{
  live().setExtents(stream, extents);
}

bool HxSrRndSgSceneGraphGlobalLinker::getExtents(HxSrRndSgStream* stream, HxGeExtents3d& extents) const
{
  return live().getExtents(stream, extents);
}
