#pragma once
// Stamps every vertex a selector rewrites with the draw order of the member metafile it
// came from: the members' ids (their stream addresses, the markers a join leaves) map to
// order values, and metafiles not in the map get 0.

#include <map>

#include "selector/HxSrVisMetafileSelectorFilter.h"

class HxSrVisMSReorderingFilter : public HxSrVisMetafileSelectorFilter {
 public:
  uint32_t supportedCallbacks() const override { return kSetArray | kMetafileId; }
  void postprocessMetafileId(uint64_t& marker) override;
  void postprocessSetArray(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                           HxSrVisWrPackageEntry* entry) override;
  void postprocessSetArrayPart(SelectorArrays& arrays, HxSrVisMetafileWriter& writer, HxSrVisWrPackageEntry* entry,
                               uint32_t n, uint32_t first) override;

  void setOrder(uint64_t metafileId, double order) { m_orders[metafileId] = order; }
  double currentOrder() const { return m_current; }

 private:
  std::map<uint64_t, double> m_orders;
  double m_current = 0.0;
};
