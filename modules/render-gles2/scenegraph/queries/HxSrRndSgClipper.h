#pragma once
// Cuts points, segments and convex polygons against a query's volume: a convex volume
// bounded by planes, or a sphere. Results: 0 outside (dropped), 1 cut, 2 wholly inside.

#include <vector>

#include "core/HxSrRndSgAbstractObject.h"
#include "queries/HxSrRndSgQueryTransform.h"
#include "queries/HxSrRndSgShape.h"

class HxSrRndSgClipperShape : public HxSrRndSgAbstractObject {
 public:
  enum Type { kPlanarConvex = 0, kSpherical = 1 };
  using Polygon = std::vector<HxGePoint3d>;

  virtual void setShape(const HxSrRndSgVolume* volume, const HxSrRndSgQueryTransform* transform);
  virtual Type type() const = 0;
  // The volume's classification of the point (0 outside).
  int clipPoint(const HxGePoint3d& p) const;
  virtual int clipLine(HxGePoint3d& p1, HxGePoint3d& p2) const = 0;
  virtual int clipPolygon(Polygon& polygon) const = 0;

 protected:
  HxSrRndSgRef<const HxSrRndSgVolume> m_pVolume;
  double m_tolerance = HxGeContext::gTol.equalPoint();
};

class HxSrRndSgPlanarConvexClipperShape : public HxSrRndSgClipperShape {
 public:
  void setShape(const HxSrRndSgVolume* volume, const HxSrRndSgQueryTransform* transform) override;
  Type type() const override { return kPlanarConvex; }
  int clipLine(HxGePoint3d& p1, HxGePoint3d& p2) const override;
  int clipPolygon(Polygon& polygon) const override;

 private:
  std::vector<HxSrRndSgPlane> m_planes;
};

class HxSrRndSgSphericalClipperShape : public HxSrRndSgClipperShape {
 public:
  void setShape(const HxSrRndSgVolume* volume, const HxSrRndSgQueryTransform* transform) override;
  Type type() const override { return kSpherical; }
  int clipLine(HxGePoint3d& p1, HxGePoint3d& p2) const override;
  // Refuses a non-empty polygon with result code 3.
  int clipPolygon(Polygon& polygon) const override;

 private:
  HxSrRndSgSphere m_sphere{{0, 0, 0}, -1.0};
};

class HxSrRndSgClipper : public HxSrRndSgAbstractObject {
 public:
  // Makes the clipper shape fit the query shape and its transform.
  void updateShape(const HxSrRndSgShape* shape, const HxSrRndSgQueryTransform* transform);
  void setPending(const HxSrRndSgShape* shape, const HxSrRndSgQueryTransform* transform) {
    m_pPendingShape = shape;
    m_pPendingTransform = transform;
  }
  // Prepares a pending shape, if any, and forgets it.
  void preparePending();
  HxSrRndSgClipperShape* clipShape() const { return m_pClipShape.get(); }

 private:
  HxSrRndSgRef<HxSrRndSgClipperShape> m_pClipShape;
  HxSrRndSgRef<const HxSrRndSgShape> m_pPendingShape;
  HxSrRndSgRef<const HxSrRndSgQueryTransform> m_pPendingTransform;
};
