// Classification, mapping and the lazily computed inverse of a query transform.
#include "queries/HxSrRndSgQueryTransform.h"

#include <cmath>

#include "core/HxSrRndSgError.h"

namespace {
constexpr double kTol = 1e-10;
bool nonZero(double v) { return std::fabs(v) > kTol; }
}  // namespace

HxSrRndSgQueryTransform::HxSrRndSgQueryTransform(const HxGeMatrix3d& m, bool transformable) {
  if (transformable) setHighFlags(kTransformable);
  setup(m);
}

void HxSrRndSgQueryTransform::setup(const HxGeMatrix3d& m) {
  uint16_t f = 0;
  if (&m != &HxGeMatrix3d::kIdentity) {
    const HxGeVector3d x = m.getCsXAxis(), y = m.getCsYAxis(), z = m.getCsZAxis();
    if (!m.getCsOrigin().asVector().isZeroLength()) f |= kTranslation;
    if (nonZero(x.y) || nonZero(x.z))
      f |= kGeneral;
    else if (std::fabs(x.x - 1.0) > kTol)
      f |= kScaling;
    if (!(f & kGeneral) && (nonZero(y.x) || nonZero(y.z)))
      f |= kGeneral;
    else if (!(f & kScaling) && std::fabs(y.y - 1.0) > kTol)
      f |= kScaling;
    if (!(f & kGeneral) && (nonZero(z.x) || nonZero(z.y)))
      f |= kGeneral;
    else if (!(f & kScaling) && std::fabs(z.z - 1.0) > kTol)
      f |= kScaling;
    if (!(f & kGeneral) && (nonZero(m(3, 0)) || nonZero(m(3, 1)) || nonZero(m(3, 2)) || nonZero(m(3, 3) - 1.0)))
      f |= kProjective;
  }
  if (!f) f = kIdentity;
  std::lock_guard<std::mutex> lock(m_inverseLock);
  clearHighFlags(0xFFFF & ~kTransformable);
  setHighFlags(f);
  m_xform = m;
}

const HxGeMatrix3d& HxSrRndSgQueryTransform::getInvertedTransformMatrix() const {
  if (!(flags() & kInverseValid)) {
    std::lock_guard<std::mutex> lock(m_inverseLock);
    if (!(flags() & (kInverseValid | kSingular))) {
      auto* self = const_cast<HxSrRndSgQueryTransform*>(this);
      if (flags() & kIdentity)
        m_invXform.setToIdentity();
      else if (!m_xform.inverse(m_invXform, 1e-300))
        self->setHighFlags(kSingular);
      if (!(flags() & kSingular)) self->setHighFlags(kInverseValid);
    }
    if (flags() & kSingular) hxSrRndSgFail(kSgNotApplicable);
  }
  return m_invXform;
}

void HxSrRndSgQueryTransform::mapPoints(const HxGeMatrix3d& m, const HxGePoint3d* src, HxGePoint3d* dst,
                                        size_t n) const {
  const uint16_t f = flags();
  for (size_t i = 0; i < n; ++i) {
    const HxGePoint3d p = src[i];
    if (f & kIdentity)
      dst[i] = p;
    else if (f & (kGeneral | kProjective))
      dst[i] = m.transformPoint(p);
    else if (f & kScaling)
      dst[i] = {p.x * m(0, 0) + m(0, 3), p.y * m(1, 1) + m(1, 3), p.z * m(2, 2) + m(2, 3)};
    else
      dst[i] = {p.x + m(0, 3), p.y + m(1, 3), p.z + m(2, 3)};
  }
}

void HxSrRndSgQueryTransform::mapVectors(const HxGeMatrix3d& m, const HxGeVector3d* src, HxGeVector3d* dst,
                                         size_t n) const {
  const uint16_t f = flags();
  for (size_t i = 0; i < n; ++i) {
    const HxGeVector3d v = src[i];
    if (f & (kGeneral | kProjective))
      dst[i] = m.transformVector(v);
    else if (f & kScaling)
      dst[i] = {v.x * m(0, 0), v.y * m(1, 1), v.z * m(2, 2)};
    else
      dst[i] = v;
  }
}

void HxSrRndSgQueryTransform::transformPoints(const HxGePoint3d* s, HxGePoint3d* d, size_t n) const {
  mapPoints(m_xform, s, d, n);
}
void HxSrRndSgQueryTransform::untransformPoints(const HxGePoint3d* s, HxGePoint3d* d, size_t n) const {
  mapPoints(getInvertedTransformMatrix(), s, d, n);
}
void HxSrRndSgQueryTransform::transformVectors(const HxGeVector3d* s, HxGeVector3d* d, size_t n) const {
  mapVectors(m_xform, s, d, n);
}
void HxSrRndSgQueryTransform::untransformVectors(const HxGeVector3d* s, HxGeVector3d* d, size_t n) const {
  mapVectors(getInvertedTransformMatrix(), s, d, n);
}

void HxSrRndSgQueryTransform::transformSphere(HxSrRndSgSphere& s) const {
  if (flags() & kIdentity) return;
  s.centre = m_xform.transformPoint(s.centre);
  s.radius *= m_xform.scale();
}

void HxSrRndSgQueryTransform::transformPlane(HxSrRndSgPlane& p) const {
  if (!(flags() & kIdentity)) p.transformBy(m_xform);
}

void HxSrRndSgQueryTransform::untransformPlane(HxSrRndSgPlane& p) const {
  if (!(flags() & kIdentity)) p.transformBy(getInvertedTransformMatrix());
}

void HxSrRndSgQueryTransform::transform(const HxGeMatrix3d& m) {
  if (flags() & kTransformable) setup(m * m_xform);
}

HxSrRndSgQueryTransform* HxSrRndSgQueryTransform::clone() const {
  auto* copy = new HxSrRndSgQueryTransform(m_xform, (flags() & kTransformable) != 0);
  copy->addRef();
  std::lock_guard<std::mutex> lock(m_inverseLock);
  if (flags() & kInverseValid) {
    copy->m_invXform = m_invXform;
    copy->setHighFlags(kInverseValid);
  }
  return copy;
}

HxSrRndSgQueryTransform* HxSrRndSgQueryTransform::transformedClone(const HxGeMatrix3d& m) const {
  HxSrRndSgQueryTransform* copy = clone();
  copy->transform(m);
  return copy;
}
