/*
 * Moves positions and normals into place before they are written. Each enabled slot is copied into
 * a buffer of matching precision and pointed at the copy, so source data stays unchanged. The
 * context passed along with the arrays records which slots were already handled, which lets
 * several transform filters work in turn on one copy.
 */
#include "selector/HxSrVisMSTransformFilter.h"

#include <cmath>
#include <cstring>

template <class T>
void HxSrVisMSTransformFilter::intXformVertex(const HxGeMatrix3d& m, const T* src, T* dst,
                                              uint32_t count) {
  // Counts scalars, not points: with count 7 the triples at 0 and 3 are transformed and scalar 6
  // is left. Each triple is read before it is written, so src and dst may be the same.
  for (uint32_t i = 0; i + 3 <= count; i += 3) {
    const HxGePoint3d p = m.transformPoint({double(src[i]), double(src[i + 1]), double(src[i + 2])});
    dst[i] = T(p.x);
    dst[i + 1] = T(p.y);
    dst[i + 2] = T(p.z);
  }
}

template <class T>
void HxSrVisMSTransformFilter::intXformNormal(const HxGeMatrix3d& m, const T* src, T* dst,
                                              uint32_t count) {
  for (uint32_t i = 0; i + 3 <= count; i += 3) {
    HxGeVector3d v{double(src[i]), double(src[i + 1]), double(src[i + 2])};
    const double l0 = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    v = m.transformVector(v);
    const double l1 = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Normals keep their length under scaling.
    if ((l0 - l1 < -1e-10 || l0 - l1 > 1e-10) && l1 != 0.0) {
      // A unit normal doubled by the matrix has l0 = 1 and l1 = 2, so it is halved back to length
      // 1. A zero result is skipped above to avoid dividing by zero.
      v.x *= l0 / l1;
      v.y *= l0 / l1;
      v.z *= l0 / l1;
    }
    dst[i] = T(v.x);
    dst[i + 1] = T(v.y);
    dst[i + 2] = T(v.z);
  }
}

// The template bodies live in this source file, so callers elsewhere can link only to the types
// instantiated here, float and, further down, double.
template void HxSrVisMSTransformFilter::intXformVertex<float>(const HxGeMatrix3d&, const float*, float*, uint32_t);
template void HxSrVisMSTransformFilter::intXformNormal<float>(const HxGeMatrix3d&, const float*, float*, uint32_t);

void HxSrVisMSTransformFilter::setMatrix(const HxGeMatrix3d& m) {
  m_matrix = m;
  m_identity = m.isIdentity();
}

void HxSrVisMSTransformFilter::beginPropcessing() {
  // Empty buffers also keep transformSlot from taking data of a new operation for a copy it has
  // already transformed.
  for (auto& b : m_floats) b.clear();
  for (auto& b : m_doubles) b.clear();
}

namespace {

template <class T>
bool transformSlot(const HxGeMatrix3d& m, SelectorArrays::SelectorArray& slot, uint32_t index,
                   SelectorPreprocContext& context, HxVector<T>& buffer) {
  // Returns true when it transformed the slot, and false when the slot already points at this
  // filter's finished copy.
  const uint32_t bit = 1u << index;
  const T* src = static_cast<const T*>(slot.data);
  T* dst = nullptr;
  if (context.transformed & bit) {
    dst = const_cast<T*>(src);  // an earlier filter's copy: transform in place
  } else if (!buffer.empty() && slot.data == buffer.asArrayPtr()) {
    // Without this mark a second call on the same arrays, as when they are written in parts, would
    // apply the matrix twice.
    context.settled |= bit;  // transformed by an earlier call of this operation
    return false;
  } else {
    // The buffer only grows within an operation; a smaller array reuses the front of it.
    if (buffer.size() < slot.count) buffer.resize(slot.count);
    dst = buffer.asArrayPtr();
  }
  // Slot 0 holds positions; the other slots passed in are treated as normals and keep their
  // length.
  if (index == 0)
    HxSrVisMSTransformFilter::intXformVertex(m, src, dst, slot.count);
  else
    HxSrVisMSTransformFilter::intXformNormal(m, src, dst, slot.count);
  slot.data = dst;
  context.transformed |= bit;
  return true;
}

}  // namespace

template void HxSrVisMSTransformFilter::intXformVertex<double>(const HxGeMatrix3d&, const double*, double*, uint32_t);
template void HxSrVisMSTransformFilter::intXformNormal<double>(const HxGeMatrix3d&, const double*, double*, uint32_t);

void HxSrVisMSTransformFilter::preprocessSetArray(SelectorArrays& arrays, SelectorPreprocContext& context,
                                                  HxSrVisMetafileWriter&, HxSrVisWrPackageEntry*) {
  // With an identity matrix the slots go on pointing at the source data and nothing is copied.
  if (m_identity) return;
  for (uint32_t index : {0u, 5u, 6u, 7u, 8u}) {
    SelectorArrays::SelectorArray& slot = arrays.slot[index];
    if (!slot.data || (context.settled & (1u << index))) continue;
    // Doubles are transformed as doubles; other scalar sizes are left alone.
    if (slot.sizeCode == 2) transformSlot(m_matrix, slot, index, context, m_floats[index]);
    else if (slot.sizeCode == 3) transformSlot(m_matrix, slot, index, context, m_doubles[index]);
  }
}
