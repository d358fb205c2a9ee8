#pragma once
// Stream modifiers, the background task of type 2: a union whose stream went stale (its
// members were renumbered in the drawing order, or some became stubs) gets its stream
// rewritten on a worker, with each member's draw order stamped on its vertices and the
// stubs' geometry taken out. The new stream is swapped in by an action.

#include "tasks/HxSrRndSgRenderSnapshotFilter.h"
#include "tasks/HxSrRndSgTaskExecutor.h"

class HxSrRndSgStream;
class HxSrVisMSReorderingFilter;
class HxSrVisMetafileSelector;
struct HxSrRndSgRenderSnapshot;

// Its snapshot filter part copies only the renders and unions with requested modifiers.
class HxSrRndSgStreamModifiersPerformer : public HxSrRndSgTaskExecutor, public HxSrRndSgRenderSnapshotFilter
{
public:
  static const HxSrRndSgStreamModifiersPerformer& instance();
  // Puts the executor in the table for task type 2.
  static void install();

  bool checkDependency(HxSrRndSgTask* task, HxSrRndSgTaskDep::TaskDependency dependency) const override;
  int isReadyToRun(HxSrRndSgTask*, HxSrRndSgSceneGraphGlobal*) const override { return 1; }
  int setup(HxSrRndSgTaskSnapshot& snapshot, const HxSrRndSgRootTreePtr& tree) const override;
  void execute(HxSrRndSgTaskSnapshot& snapshot) const override;

  bool rendersIterator(HxSrRndSgRootNode* node, Iterator& it) const override;
  bool nextRender(Iterator& it) const override;
  bool unionsIterator(HxSrRndSgRootNode* node, Iterator& it) const override;
  bool nextUnion(Iterator& it) const override { return nextRender(it); }

  // Rewrites a union snapshot's stream through the selector's filters, without the
  // geometry of its stubs when it has any, and records the action that swaps it in.
  static void rewriteStream(const Context& context, HxSrVisMetafileSelector& selector, HxSrRndSgRenderSnapshot& render);

  // Maps every member's stream of a union snapshot to the member's draw order.
  static void prepareReorderingFilter(const Context& context, HxSrVisMSReorderingFilter& filter,
                                      const HxSrRndSgRenderSnapshot& render);

private:
  void processRender(const Context& context, HxSrRndSgRenderSnapshot& render) const;
  // Writes the stream without its stubs' geometry; the snapshot keeps only its other
  // members, their extents and count.
  static void processThroughRemover(HxSrVisMetafileSelector& selector, HxSrRndSgRenderSnapshot& render,
                                    HxSrRndSgStream* stream);
};
