// Classification, mapping and the lazily computed inverse of a query transform.
#include "queries/HxSrRndSgQueryTransform.h"

#include <cmath>

namespace {
// Absolute tolerance for the matrix entries: a diagonal entry of 1 + 1e-12 still counts as 1.
constexpr double kTol = 1e-10;
bool nonZero(double v)
{
  return std::fabs(v) > kTol;
}

// The identity every level without a transform of its own shares: cloning it hands out the
// same object, and nothing composes into it.
class HxSrRndSgQueryTransformStub final : public HxSrRndSgQueryTransform
{
public:
  // The extra reference keeps balanced clone and release calls from ever bringing the count to
  // zero.
  HxSrRndSgQueryTransformStub() : HxSrRndSgQueryTransform(HxGeMatrix3d::kIdentity, false) { addRef(); }
  void transform(const HxGeMatrix3d&) override {}
  HxSrRndSgQueryTransform* clone() const override
  {
    addRef();
    return const_cast<HxSrRndSgQueryTransformStub*>(this);
  }
  HxSrRndSgQueryTransform* transformedClone(const HxGeMatrix3d&) const override { return clone(); }
};
} // namespace

HxSrRndSgQueryTransform* HxSrRndSgQueryTransform::queryTransformStub()
{
  static HxSrRndSgQueryTransformStub* stub = new HxSrRndSgQueryTransformStub; // held for the whole run
  return stub;
}

HxSrRndSgQueryTransform::HxSrRndSgQueryTransform(const HxGeMatrix3d& m, bool transformable)
{
  // Set before setup, which keeps this bit and clears the others.
  if (transformable)
    setHighFlags(kTransformable);
  setup(m);
}

// Finds the cheapest form that describes the matrix. Scaling x by 2 with origin (5, 0, 0) gives
// kTranslation and kScaling, so mapPoints takes the scaling branch and sends (1, 1, 1) to (7, 1,
// 1).
void HxSrRndSgQueryTransform::setup(const HxGeMatrix3d& m)
{
  uint16_t f = 0;
  // Compares addresses, not values: the shared constant skips the tests, while an equal matrix
  // elsewhere goes through them and also ends as kIdentity.
  if (&m != &HxGeMatrix3d::kIdentity) {
    const HxGeVector3d x = m.getCsXAxis(), y = m.getCsYAxis(), z = m.getCsZAxis();
    if (!m.getCsOrigin().asVector().isZeroLength())
      f |= kTranslation;
    if (nonZero(x.y) || nonZero(x.z))
      f |= kGeneral;
    else if (std::fabs(x.x - 1.0) > kTol)
      f |= kScaling;
    // Once kGeneral is set, the else branch still checks the diagonal, so both bits can be set. A
    // quarter turn about z has y.y = 0 and gets kGeneral with kScaling, which is why the mapping
    // code must test kGeneral first.
    if (!(f & kGeneral) && (nonZero(y.x) || nonZero(y.z)))
      f |= kGeneral;
    else if (!(f & kScaling) && std::fabs(y.y - 1.0) > kTol)
      f |= kScaling;
    if (!(f & kGeneral) && (nonZero(z.x) || nonZero(z.y)))
      f |= kGeneral;
    else if (!(f & kScaling) && std::fabs(z.z - 1.0) > kTol)
      f |= kScaling;
    // The bottom row is looked at only when the axes are not general; kGeneral and kProjective
    // take the same full path in the mapping.
    if (!(f & kGeneral) && (nonZero(m(3, 0)) || nonZero(m(3, 1)) || nonZero(m(3, 2)) || nonZero(m(3, 3) - 1.0)))
      f |= kProjective;
  }
  if (!f)
    f = kIdentity;
  // Keeps an inversion in another thread from mixing the old matrix with the new flags.
  std::lock_guard<std::mutex> lock(m_inverseLock);
  // Clearing kInverseValid here is what drops the cached inverse.
  clearHighFlags(0xFFFF & ~kTransformable);
  setHighFlags(f);
  m_xform = m;
}

const HxGeMatrix3d& HxSrRndSgQueryTransform::getInvertedTransformMatrix() const
{
  if (!(flags() & kInverseValid)) {
    std::lock_guard<std::mutex> lock(m_inverseLock);
    // Checked again under the lock, as another thread may have finished the inverse while this one
    // waited.
    if (!(flags() & kInverseValid)) {
      m_invXform.setToIdentity();
      if (!(flags() & kIdentity) && !m_xform.inverse(m_invXform, 1e-300))
        m_invXform.setToIdentity();
      // Set last, once the matrix is complete. It is set for a singular matrix too, so the failed
      // inversion is not repeated on each call.
      const_cast<HxSrRndSgQueryTransform*>(this)->setHighFlags(kInverseValid);
    }
  }
  return m_invXform;
}

// The flags describe m_xform but also serve when m is its inverse, because inverting a translation
// or an axis scaling keeps that form. The identity standing in for a missing inverse comes out
// right in every branch.
void HxSrRndSgQueryTransform::mapPoints(const HxGeMatrix3d& m, const HxGePoint3d* src, HxGePoint3d* dst, size_t n) const
{
  const uint16_t f = flags();
  for (size_t i = 0; i < n; ++i) {
    // The copy lets src and dst be the same array.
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
                                         size_t n) const
{
  const uint16_t f = flags();
  for (size_t i = 0; i < n; ++i) {
    const HxGeVector3d v = src[i];
    // Vectors ignore translation, so the identity and pure translations both end in the plain copy
    // below.
    if (f & (kGeneral | kProjective))
      dst[i] = m.transformVector(v);
    else if (f & kScaling)
      dst[i] = {v.x * m(0, 0), v.y * m(1, 1), v.z * m(2, 2)};
    else
      dst[i] = v;
  }
}

void HxSrRndSgQueryTransform::transformPoints(const HxGePoint3d* s, HxGePoint3d* d, size_t n) const
{
  mapPoints(m_xform, s, d, n);
}
void HxSrRndSgQueryTransform::untransformPoints(const HxGePoint3d* s, HxGePoint3d* d, size_t n) const
{
  mapPoints(getInvertedTransformMatrix(), s, d, n);
}
void HxSrRndSgQueryTransform::transformVectors(const HxGeVector3d* s, HxGeVector3d* d, size_t n) const
{
  mapVectors(m_xform, s, d, n);
}
void HxSrRndSgQueryTransform::untransformVectors(const HxGeVector3d* s, HxGeVector3d* d, size_t n) const
{
  mapVectors(getInvertedTransformMatrix(), s, d, n);
}

void HxSrRndSgQueryTransform::mapSphere(const HxGeMatrix3d& m, HxSrRndSgSphere& s)
{
  s.centre = m.transformPoint(s.centre);
  s.radius *= m.scale();
}

void HxSrRndSgQueryTransform::transformSphere(HxSrRndSgSphere& s) const
{
  if (!(flags() & kIdentity))
    mapSphere(m_xform, s);
}

void HxSrRndSgQueryTransform::untransformSphere(HxSrRndSgSphere& s) const
{
  if (!(flags() & kIdentity))
    mapSphere(getInvertedTransformMatrix(), s);
}

void HxSrRndSgQueryTransform::transformOBB(HxSrRndSgOBB& box) const
{
  if (!(flags() & kIdentity))
    box.transformBy(m_xform);
}

void HxSrRndSgQueryTransform::untransformOBB(HxSrRndSgOBB& box) const
{
  if (!(flags() & kIdentity))
    box.transformBy(getInvertedTransformMatrix());
}

void HxSrRndSgQueryTransform::transformPlane(HxSrRndSgPlane& p) const
{
  if (!(flags() & kIdentity))
    p.transformBy(m_xform);
}

void HxSrRndSgQueryTransform::untransformPlane(HxSrRndSgPlane& p) const
{
  if (!(flags() & kIdentity))
    p.transformBy(getInvertedTransformMatrix());
}

void HxSrRndSgQueryTransform::transform(const HxGeMatrix3d& m)
{
  // The stored matrix acts first, then m. The product is classified afresh because its form can
  // change: scaling by 2 and then by 0.5 is the identity again.
  if (flags() & kTransformable)
    setup(m * m_xform);
}

HxSrRndSgQueryTransform* HxSrRndSgQueryTransform::clone() const
{
  auto* copy = new HxSrRndSgQueryTransform(m_xform, (flags() & kTransformable) != 0);
  copy->addRef();
  // Guards the source's inverse against being computed during the copy; the new object is not
  // shared yet and needs no lock.
  std::lock_guard<std::mutex> lock(m_inverseLock);
  if (flags() & kInverseValid) {
    copy->m_invXform = m_invXform;
    copy->setHighFlags(kInverseValid);
  }
  return copy;
}

HxSrRndSgQueryTransform* HxSrRndSgQueryTransform::transformedClone(const HxGeMatrix3d& m) const
{
  HxSrRndSgQueryTransform* copy = clone();
  try {
    // Without kTransformable this does nothing, and the result is a plain copy.
    copy->transform(m);
  } catch (...) {
    copy->release();
    throw;
  }
  return copy;
}
