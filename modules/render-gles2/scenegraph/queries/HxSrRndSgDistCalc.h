#pragma once
// How far a hit lies from the viewer: signed distance from a plane, distance from a
// centre, or zero for every point.

#include "core/HxSrRndSgAbstractObject.h"
#include "queries/HxSrRndSgGeomRecords.h"

class HxSrRndSgDistCalc : public HxSrRndSgAbstractObject {
 public:
  virtual HxSrRndSgDistCalc* clone() const = 0;
  virtual void transform(const HxGeMatrix3d& m) = 0;
  HxSrRndSgDistCalc* transformedClone(const HxGeMatrix3d& m) const;
  virtual double distance(const HxGePoint3d& p) const = 0;
  // The static calculator that answers 0 for every point.
  static HxSrRndSgDistCalc* distCalcStub();
};

class HxSrRndSgPlanarDistCalc : public HxSrRndSgDistCalc {
 public:
  // The normal is kept as given: its length scales the distances.
  void setup(const HxGePoint3d& point, const HxGeVector3d& normal);
  HxSrRndSgDistCalc* clone() const override;
  void transform(const HxGeMatrix3d& m) override;
  double distance(const HxGePoint3d& p) const override { return m_plane.distance(p) * m_scale; }

 private:
  HxSrRndSgPlane m_plane;
  double m_scale = 1.0;
};

class HxSrRndSgSphericalDistCalc : public HxSrRndSgDistCalc {
 public:
  explicit HxSrRndSgSphericalDistCalc(const HxGePoint3d& centre) : m_centre(centre) {}
  HxSrRndSgDistCalc* clone() const override;
  void transform(const HxGeMatrix3d& m) override { m_centre = m.transformPoint(m_centre); }
  double distance(const HxGePoint3d& p) const override { return p.distanceTo(m_centre); }

 private:
  HxGePoint3d m_centre;
};
