#pragma once
// Places the geometry of transfer streams while a union stream is joined from its
// members: a member that shows another stream's data under a transform is replayed
// through a transform filter holding that transform.

#include "selector/HxSrVisMSTransformFilter.h"
#include "selector/HxSrVisMetafileSelector.h"

class HxSrRndSgJoinListFilter : public HxSrVisMetafileSelector::JoinMetafileFilter {
 public:
  explicit HxSrRndSgJoinListFilter(HxSrVisMetafileSelector& selector) : m_selector(selector) {}
  ~HxSrRndSgJoinListFilter();
  HxSrRndSgJoinListFilter(const HxSrRndSgJoinListFilter&) = delete;
  HxSrRndSgJoinListFilter& operator=(const HxSrRndSgJoinListFilter&) = delete;

  const HxBaseMetafileContainer* checkInputStream(const HxBaseMetafileContainer* source) override;

 private:
  HxSrVisMetafileSelector& m_selector;
  HxSrVisMSTransformFilter m_transform;
  bool m_pushed = false;
};
