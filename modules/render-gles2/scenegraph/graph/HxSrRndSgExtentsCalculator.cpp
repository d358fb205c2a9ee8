// Extents and triangle counts of a stream.
#include "graph/HxSrRndSgExtentsCalculator.h"

#include "format/HxSrVisFlatMetafileContainer.h"

// Registers itself as the playback's callback, so the play started by run comes back into the
// metafile methods below, which either grow one box or only count triangles. Both public queries
// go through run, which clears the shared state first. Nested metafiles re-enter play without that
// reset, so their geometry adds to the same totals under the transforms already on the stack.
HxSrRndSgExtentsCalculator::HxSrRndSgExtentsCalculator(HxSrVisMetafileDisplayIdConverter* converter,
                                                       bool withFontCache)
    : m_converter(converter ? converter : &HxSrVisMetafileDisplayIdConverter_direct::instance()) {
  setCallback(this);
  setOptions(withFontCache ? 0 : uint32_t(kSchemeOne));
}

bool HxSrRndSgExtentsCalculator::run(const HxBaseMetafileContainer* container, bool countOnly) {
  m_extents = HxGeExtents3d();
  m_triangles = 0;
  m_stack.clear();
  m_bCountOnly = countOnly;
  m_unbalanced = false;
  // m_unbalanced is read only after play returns, because the pops that set it happen during
  // playback.
  return container && play(container, false, false) && !m_unbalanced;
}

bool HxSrRndSgExtentsCalculator::getExtents(const HxBaseMetafileContainer* container, HxGeExtents3d& extents,
                                            uint64_t& triangles) {
  if (!run(container, false)) return false;
  extents = m_extents;
  triangles = m_triangles;
  // Without geometry the result is false, yet both outputs have been written by now.
  return m_extents.isValidExtents();
}

bool HxSrRndSgExtentsCalculator::getNumberOfTriangles(const HxBaseMetafileContainer* container,
                                                      uint64_t& triangles) {
  if (!run(container, true)) return false;
  triangles = m_triangles;
  return m_triangles > 0;
}

bool HxSrRndSgExtentsCalculator::metafilePlayMetafile(uint64_t id) {
  // An id the converter cannot resolve ends the playback instead of playing nothing.
  const HxSrVisMetafileContainer* nested = id > 15 ? m_converter->displayIdToMetafilePtr(id) : nullptr;
  return nested && play(nested, false, false);
}

void HxSrRndSgExtentsCalculator::metafilePushTransform(const HxGeMatrix3d& matrix) {
  if (m_bCountOnly) return;
  // Each entry is the product of all open transforms, so add needs only the top one and a pop
  // brings back the enclosing product.
  m_stack.push_back(m_stack.empty() ? matrix : matrix * m_stack.back());
}

void HxSrRndSgExtentsCalculator::metafilePopTransform() {
  // Must skip under the same condition as the push; otherwise a balanced stream would pop an empty
  // stack while counting.
  if (m_bCountOnly) return;
  // A pop without its push would leave the later geometry under a transform nobody
  // knows: the stream is refused instead.
  if (m_stack.empty())
    m_unbalanced = true;
  else
    m_stack.pop_back();
}

void HxSrRndSgExtentsCalculator::add(const HxGePoint3d* points, int count) {
  for (int i = 0; i < count; ++i) m_extents.addPoint(m_stack.empty() ? points[i] : m_stack.back().transformPoint(points[i]));
}

bool HxSrRndSgExtentsCalculator::metafilePointProc(const HxGePoint3d* points) {
  if (!m_bCountOnly) add(points, 1);
  return true;
}

bool HxSrRndSgExtentsCalculator::metafileLineProc(const HxGePoint3d* points) {
  if (!m_bCountOnly) add(points, 2);
  return true;
}

bool HxSrRndSgExtentsCalculator::metafileTriangleProc(const HxGePoint3d* points) {
  // Counted in both modes: two triangles give 2 here and, unless only counting, six points in the
  // box.
  ++m_triangles;
  if (!m_bCountOnly) add(points, 3);
  return true;
}
