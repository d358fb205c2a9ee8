#pragma once
// Intersections, the background task of type 1: the renders around a tree node whose
// streams carry every kind of the task's mask are played into the intersection engine,
// each against the renders of other objects that were processed before it, and the lines
// found with each partner become a render of their own. Each render is processed once;
// the results reach the live scene graph as actions.

#include <cstdint>

#include "tasks/HxSrRndSgTaskExecutor.h"

struct HxSrRndSgRender;
class HxSrRndSgTraverseFilter;
class HxSrRndSgStream;
struct HxSrRndSgRenderSnapshot;

class HxSrRndSgIntersectionsPerformer : public HxSrRndSgTaskExecutor {
 public:
  static const HxSrRndSgIntersectionsPerformer& instance();
  // Puts the executor in the table for task type 1.
  static void install();

  bool checkDependency(HxSrRndSgTask* task, HxSrRndSgTaskDep::TaskDependency dependency) const override;
  int isReadyToRun(HxSrRndSgTask*, HxSrRndSgSceneGraphGlobal*) const override { return 1; }
  int setup(HxSrRndSgTaskSnapshot& snapshot, const HxSrRndSgRootTreePtr& tree) const override;
  void execute(HxSrRndSgTaskSnapshot& snapshot) const override;

  // The object id the intersections tell objects apart by (0 for none).
  static uint64_t objectId(const HxSrRndSgStream* stream, const HxSrRndSgSceneGraphGlobal* manager);
};

// Queues an intersections task for the render's tree node. The filter's stream-flags value
// holds the kinds a render must all carry to take part (none without a filter).
void sgGenerateIntersections(HxSrRndSgRender* render, const HxSrRndSgTraverseFilter* filter);
