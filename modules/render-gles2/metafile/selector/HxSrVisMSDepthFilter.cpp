/*
 * Supplies depths for sources that have none, using one value for the whole source. The enable
 * step and the array step test the same slot, so the flag is added exactly when this filter will
 * write the data.
 */
#include "selector/HxSrVisMSDepthFilter.h"

#include "writer/HxSrVisMetafileWriter.h"

void HxSrVisMSDepthFilter::postprocessEnableArray(SelectorArrays& arrays, uint32_t& packFlags) {
  if (!arrays.slot[kArrDepths].data) packFlags |= 0x4000;
}

void HxSrVisMSDepthFilter::postprocessSetArray(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                                               HxSrVisWrPackageEntry* entry) {
  postprocessSetArrayPart(arrays, writer, entry, arrays.slot[kArrVertexes].count / 3, 0);
}

void HxSrVisMSDepthFilter::postprocessSetArrayPart(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                                                   HxSrVisWrPackageEntry* entry, uint32_t n, uint32_t) {
  if (arrays.slot[kArrDepths].data) return;
  const int32_t* noIds = nullptr;
  // Passes the address of a single double, so m_index must lie inside the caller's array.
  writer.addDepths(entry, calcCountByInsAlgo(n), &m_values[m_index], noIds, 0x40);
}
