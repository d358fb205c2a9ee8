/*
 * Grows a bounding box by the vertices of each array written, reading them in whatever scalar size
 * the slot holds and applying an optional transform. Nothing here clears the box, so it gathers
 * over calls until resetExtents.
 */
#include "selector/HxSrVisMSExtentsFilter.h"

#include <cstring>

#include "format/HxSrVisMetaRecType.h"
#include "format/SrVisError.h"
#include "selector/HxSrVisMSTransformFilter.h"

void HxSrVisMSExtentsFilter::setTransform(const HxGeMatrix3d& m) {
  m_matrix = m;
  m_identity = m.isIdentity();
}

void HxSrVisMSExtentsFilter::postprocessSetArray(SelectorArrays& arrays, HxSrVisMetafileWriter& writer,
                                                 HxSrVisWrPackageEntry* entry) {
  postprocessSetArrayPart(arrays, writer, entry, arrays.slot[kArrVertexes].count / 3, 0);
}

void HxSrVisMSExtentsFilter::postprocessSetArrayPart(SelectorArrays& arrays, HxSrVisMetafileWriter&,
                                                     HxSrVisWrPackageEntry*, uint32_t n, uint32_t first) {
  const SelectorArrays::SelectorArray& slot = arrays.slot[kArrVertexes];
  if (!slot.data) return;
  // The sum is widened to 64 bits so that a large first plus n cannot wrap and pass. With first 4
  // and n 2 the slot needs 18 scalars.
  if ((uint64_t(first) + n) * 3 > slot.count) hxSrVisFailIndex();
  auto scalar = [&](size_t i) -> double {
    // Integer sizes are read as normalized values: the 16-bit value 16384 gives 0.5 and the byte
    // 255 gives 1.0.
    switch (slot.sizeCode) {
      case 3: return static_cast<const double*>(slot.data)[i];
      case 2: return static_cast<const float*>(slot.data)[i];
      case 1: return static_cast<const int16_t*>(slot.data)[i] / 32768.0;
      default: return static_cast<const uint8_t*>(slot.data)[i] / 255.0;
    }
  };
  for (uint32_t v = first; v < first + n; ++v) {
    HxGePoint3d p{scalar(3 * size_t(v)), scalar(3 * size_t(v) + 1), scalar(3 * size_t(v) + 2)};
    if (!m_identity) p = m_matrix.transformPoint(p);
    m_extents.addPoint(p);
  }
}
