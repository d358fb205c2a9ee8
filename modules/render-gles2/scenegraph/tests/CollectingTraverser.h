#pragma once
// A traverser that keeps the streams of the renders a root offers, and counts renders
// offered more than once.

#include <set>

#include "streams/HxSrRndSgRecords.h"
#include "traversal/HxSrRndSgTraverser.h"

class CollectingTraverser : public HxSrRndSgTraverser {
 public:
  explicit CollectingTraverser(HxSrRndSgQuery* query, uint32_t mode = kModeSingle)
      : HxSrRndSgTraverser(query, nullptr, mode, nullptr) {
    addRef();
  }
  HxSrRndSgTraverser* copy(HxSrRndSgQuery*, HxSrRndSgTraverseFilter*, HxSrRndSgTraverser*) const override {
    return nullptr;
  }
  int entrance(HxSrRndSgRender* render) override {
    if (!seen.insert(render->m_stream).second) ++repeated;
    return 1;
  }
  std::set<const HxSrRndSgStream*> seen;
  size_t repeated = 0;
};
