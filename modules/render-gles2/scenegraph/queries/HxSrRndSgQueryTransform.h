#pragma once
// A matrix that knows its form (identity, translation, axis scaling, general) so that
// points and vectors are mapped with the cheapest arithmetic, and that keeps its
// inverse once computed.

#include <mutex>

#include "core/HxSrRndSgAbstractObject.h"
#include "ge/HxGeMatrix3d.h"
#include "queries/HxSrRndSgGeomRecords.h"

class HxSrRndSgQueryTransform : public HxSrRndSgAbstractObject
{
public:
  enum Flags : uint16_t
  {
    kIdentity = 0x01,
    kInverseValid = 0x02,
    kTranslation = 0x04,
    kGeneral = 0x08,
    kScaling = 0x10,
    kProjective = 0x20,
    kTransformable = 0x40,
  };

  HxSrRndSgQueryTransform(const HxGeMatrix3d& m, bool transformable);
  ~HxSrRndSgQueryTransform() override = default;

  // The shared identity; it holds a reference of its own for the whole run.
  static HxSrRndSgQueryTransform* queryTransformStub();

  // Reclassifies and stores the matrix; the cached inverse is dropped.
  void setup(const HxGeMatrix3d& m);
  uint16_t flags() const { return highFlags(); }
  const HxGeMatrix3d& matrix() const { return m_xform; }
  // The inverse, computed once. The computation runs under the transform's own lock,
  // so threads sharing a transform never see a half-written inverse. A singular matrix
  // (a block inserted at zero scale) has no inverse: the identity stands in for it, so
  // that what is mapped back stays where it was instead of the selection failing.
  const HxGeMatrix3d& getInvertedTransformMatrix() const;
  void computeInversion() const { getInvertedTransformMatrix(); }

  void transformPoints(const HxGePoint3d* src, HxGePoint3d* dst, size_t n) const;
  void untransformPoints(const HxGePoint3d* src, HxGePoint3d* dst, size_t n) const;
  void transformVectors(const HxGeVector3d* src, HxGeVector3d* dst, size_t n) const;
  void untransformVectors(const HxGeVector3d* src, HxGeVector3d* dst, size_t n) const;
  void transformSphere(HxSrRndSgSphere& s) const;
  void untransformSphere(HxSrRndSgSphere& s) const;
  void transformOBB(HxSrRndSgOBB& box) const;
  void untransformOBB(HxSrRndSgOBB& box) const;
  void transformPlane(HxSrRndSgPlane& p) const;
  void untransformPlane(HxSrRndSgPlane& p) const;

  // Composes m after the stored transform when transformable; otherwise nothing.
  virtual void transform(const HxGeMatrix3d& m);
  // A new transform with one reference.
  virtual HxSrRndSgQueryTransform* clone() const;
  // The clone with m composed; released again when composing throws.
  virtual HxSrRndSgQueryTransform* transformedClone(const HxGeMatrix3d& m) const;

private:
  static void mapSphere(const HxGeMatrix3d& m, HxSrRndSgSphere& s);
  void mapPoints(const HxGeMatrix3d& m, const HxGePoint3d* src, HxGePoint3d* dst, size_t n) const;
  void mapVectors(const HxGeMatrix3d& m, const HxGeVector3d* src, HxGeVector3d* dst, size_t n) const;

  HxGeMatrix3d m_xform;
  mutable HxGeMatrix3d m_invXform;
  mutable std::mutex m_inverseLock;
};
