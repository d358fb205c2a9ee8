#pragma once
// A matrix that knows its form (identity, translation, axis scaling, general) so that
// points and vectors are mapped with the cheapest arithmetic, and that keeps its
// inverse once computed.

#include <mutex>

#include "core/HxSrRndSgAbstractObject.h"
#include "ge/HxGeMatrix3d.h"
#include "queries/HxSrRndSgGeomRecords.h"

class HxSrRndSgQueryTransform : public HxSrRndSgAbstractObject {
 public:
  enum Flags : uint16_t {
    kIdentity = 0x01,
    kInverseValid = 0x02,
    kTranslation = 0x04,
    kGeneral = 0x08,
    kScaling = 0x10,
    kProjective = 0x20,
    kTransformable = 0x40,
    kSingular = 0x80,  // the inverse was asked for and does not exist
  };

  HxSrRndSgQueryTransform(const HxGeMatrix3d& m, bool transformable);

  // Reclassifies and stores the matrix; the cached inverse is dropped.
  void setup(const HxGeMatrix3d& m);
  uint16_t flags() const { return highFlags(); }
  const HxGeMatrix3d& matrix() const { return m_xform; }
  // The inverse, computed once. The computation runs under the transform's own lock,
  // so threads sharing a transform never see a half-written inverse. A singular matrix
  // throws kSgNotApplicable instead of handing out a meaningless inverse.
  const HxGeMatrix3d& getInvertedTransformMatrix() const;

  void transformPoints(const HxGePoint3d* src, HxGePoint3d* dst, size_t n) const;
  void untransformPoints(const HxGePoint3d* src, HxGePoint3d* dst, size_t n) const;
  void transformVectors(const HxGeVector3d* src, HxGeVector3d* dst, size_t n) const;
  void untransformVectors(const HxGeVector3d* src, HxGeVector3d* dst, size_t n) const;
  void transformSphere(HxSrRndSgSphere& s) const;
  void transformPlane(HxSrRndSgPlane& p) const;
  void untransformPlane(HxSrRndSgPlane& p) const;

  // Composes m after the stored transform when transformable; otherwise nothing.
  void transform(const HxGeMatrix3d& m);
  HxSrRndSgQueryTransform* clone() const;
  HxSrRndSgQueryTransform* transformedClone(const HxGeMatrix3d& m) const;

 private:
  void mapPoints(const HxGeMatrix3d& m, const HxGePoint3d* src, HxGePoint3d* dst, size_t n) const;
  void mapVectors(const HxGeMatrix3d& m, const HxGeVector3d* src, HxGeVector3d* dst, size_t n) const;

  HxGeMatrix3d m_xform;
  mutable HxGeMatrix3d m_invXform;
  mutable std::mutex m_inverseLock;
};
