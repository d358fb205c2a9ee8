// The polyhedral approximation of volumes and the line set shape.
#include "queries/HxSrRndSgLinearApprox.h"

#include "kit/HxError.h"

using QR = HxSrRndSgShape::QueryResult;

void HxSrRndSgLinearApprox::getPlane(uint32_t i, HxSrRndSgPlane& plane) const
{
  if (i >= numPlanes())
    throw HxError_InvalidIndex();
  plane = m_builder.planes()[i]->plane;
}

HxSrRndSgShape* HxSrRndSgLinearApprox::clone() const
{
  auto* copy = new HxSrRndSgLinearApprox();
  m_builder.fastCopy(copy->m_builder);
  copy->addRef();
  return copy;
}

HxSrRndSgShape* HxSrRndSgLinearApprox::transform(const HxGeMatrix3d& m, bool* changed)
{
  m_builder.transformBy(m);
  if (changed)
    *changed = false;
  addRef();
  return this;
}

QR HxSrRndSgLinearApprox::planarApproxCheck(const HxSrRndSgVolume* volume, QR q) const
{
  HxSrRndSgPlanarSectionsBuilder clipped;
  m_builder.fastCopy(clipped);
  clipped.clipByShape(volume);
  switch (m_builder.fastCompare(clipped)) {
  case -1: return kOutside;
  case 0: return q;
  default: return kIntersects;
  }
}

QR HxSrRndSgLinearApprox::linearApproxCheck(const HxSrRndSgLinear* linear, QR q) const
{
  const uint32_t n = linear->numSegments();
  if (n == 0)
    return kOutside;
  bool whole = false;
  for (uint32_t i = 0; i < n; ++i) {
    HxSrRndSgLinear::SegmentSpec spec;
    linear->getSegment(i, spec);
    if (!spec.point)
      continue; // a segment handed out without a point has nothing to clip
    const HxGeVector3d none;
    const int r = m_builder.clipLinearPrimitive(spec.type, *spec.point, spec.vector ? *spec.vector : none);
    if (r == 1)
      return kIntersects;
    whole = whole || r == 0;
  }
  return whole ? q : kOutside;
}

HxSrRndSgLineSetShape::HxSrRndSgLineSetShape(const HxSrRndSgLineSetShape& other)
    : HxSrRndSgLinear(other), m_elements(other.m_elements)
{}

void HxSrRndSgLineSetShape::append(int32_t type, const HxGePoint3d& point, const HxGeVector3d& vector)
{
  m_elements.push_back({type, point, type == kPoint ? HxGeVector3d() : vector});
}

void HxSrRndSgLineSetShape::getSegment(uint32_t index, SegmentSpec& spec) const
{
  if (index >= m_elements.size())
    throw HxError_InvalidIndex();
  const SegmentSpecSet& e = m_elements[index];
  spec = {e.type, &e.point, e.type == kPoint ? nullptr : &e.vector};
}

HxSrRndSgShape* HxSrRndSgLineSetShape::clone() const
{
  auto* copy = new HxSrRndSgLineSetShape(*this);
  copy->addRef();
  return copy;
}

HxSrRndSgShape* HxSrRndSgLineSetShape::transform(const HxGeMatrix3d& m, bool* changed)
{
  for (SegmentSpecSet& e : m_elements) {
    e.point.transformBy(m);
    e.vector.transformBy(m);
  }
  if (changed)
    *changed = false;
  addRef();
  return this;
}
