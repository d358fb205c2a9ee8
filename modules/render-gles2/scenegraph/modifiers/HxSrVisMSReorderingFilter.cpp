#include "modifiers/HxSrVisMSReorderingFilter.h"

#include "writer/HxSrVisMetafileWriter.h"

void HxSrVisMSReorderingFilter::postprocessMetafileId(uint64_t& marker) {
  auto it = m_orders.find(marker);
  m_current = it == m_orders.end() ? 0.0 : it->second;
}

void HxSrVisMSReorderingFilter::postprocessSetArray(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                                                    HxSrVisWrPackageEntry* entry) {
  postprocessSetArrayPart(arrays, writer, entry, arrays.slot[kArrVertexes].count / 3, 0);
}

void HxSrVisMSReorderingFilter::postprocessSetArrayPart(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                                                        HxSrVisWrPackageEntry* entry, uint32_t n, uint32_t) {
  if (!arrays.slot[kArrVertexes].data || n == 0) return;
  // One value repeated over the vertices just written.
  writer.resetDepths(entry, calcCountByInsAlgo(n), &m_current, false, 0, nullptr, nullptr, 0x40);
}
