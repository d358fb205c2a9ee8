#pragma once
// Tree balancing, the background task of type 0: the renders of a tree node (and of the
// nodes below it, down to a depth) are weighed by how little rendering state changes
// between them, and the cheapest chains are joined into union streams that are drawn
// in one go. The task works on a snapshot of the node and records what it made as
// actions; the live scene graph takes them after the task has run.

#include <cstdint>
#include <utility>
#include <vector>

#include "balancing/HxSrRndSgGraph.h"
#include "tasks/HxSrRndSgTaskExecutor.h"

class HxSrRndSgWeightGraph;
struct HxSrRndSgRenderSnapshot;
struct HxSrRndSgRootNodeShapshot;

class HxSrRndSgTreeBalancingPerformer : public HxSrRndSgTaskExecutor
{
public:
  static const HxSrRndSgTreeBalancingPerformer& instance();
  // Puts the executor in the table for task type 0.
  static void install();

  bool checkDependency(HxSrRndSgTask* task, HxSrRndSgTaskDep::TaskDependency dependency) const override;
  int isReadyToRun(HxSrRndSgTask* task, HxSrRndSgSceneGraphGlobal* manager) const override;
  int setup(HxSrRndSgTaskSnapshot& snapshot, const HxSrRndSgRootTreePtr& tree) const override;
  void execute(HxSrRndSgTaskSnapshot& snapshot) const override;

  // One run of renders joined into one union.
  struct Batch
  {
    std::vector<HxSrRndSgRenderSnapshot*> renders;
    bool colourOnVertices = false;
  };
  // Cuts a chain into batches: at most 65535 members and memoryLimit bytes each, and a
  // batch that needs its colours on the vertices never meets one that must keep them.
  static std::vector<Batch> cutIntoBatches(const HxSrRndSgGraphNodePath& path, const HxSrRndSgWeightGraph& graph,
                                           uint64_t memoryLimit);
  // The bytes a render's stream is counted with in a batch.
  static uint64_t estimateBytes(const HxSrRndSgRenderSnapshot& render);
  // The node's depth from the top (1) and the number of levels of its tree.
  static std::pair<uint32_t, uint32_t> indicateDepth(const HxSrRndSgRootTreePtr& tree);

private:
  // Rewrites a union's stream without the geometry of its stubs before it is weighed.
  void cleanUnion(const Context& context, HxSrRndSgRenderSnapshot& u) const;
  // False when the task was aborted while the union was written: nothing of it was kept.
  bool createUnion(const Context& context, HxSrRndSgRootNodeShapshot& node, const Batch& batch) const;
  static void resetRenderStatus(const Context& context, HxSrRndSgRenderSnapshot* render);
};
