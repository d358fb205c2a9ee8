#pragma once
// A traverser that hands everything to another one: it walks with the target's query,
// filter chain and mode, and passes on the renders the target's filters accept.

#include "traversal/HxSrRndSgTraverser.h"

class HxSrRndSgRedirectionTraverser : public HxSrRndSgTraverser
{
public:
  // Without a target it offers nothing; a target without a query throws kSgMissingObject.
  explicit HxSrRndSgRedirectionTraverser(HxSrRndSgTraverser* target);

  // A redirection to the target one nesting level deeper; the arguments are not used.
  HxSrRndSgTraverser* copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                           HxSrRndSgTraverser* parent) const override;
  // The target changes level and its new query becomes this traverser's too.
  HxSrRndSgQuery* increaseQueryLevel(const HxGeMatrix3d* m) override;
  HxSrRndSgQuery* decreaseQueryLevel() override;
  int beginTraversing(HxSrRndSgSceneGraph* graph) override;
  int completeTraversing(HxSrRndSgSceneGraph* graph) override;
  // 1 for a render the target's filters reject, else the target's answer (0 without one).
  int entrance(HxSrRndSgRender* render) override;

  HxSrRndSgTraverser* target() const { return m_target.get(); }

private:
  HxSrRndSgRef<HxSrRndSgTraverser> m_target;
};
