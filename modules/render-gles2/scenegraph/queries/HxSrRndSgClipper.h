#pragma once
// Cuts points, segments and convex polygons against a query's volume: a convex volume
// bounded by planes, or a sphere. Results: 0 outside (dropped), 1 cut, 2 wholly inside.

#include "core/HxSrRndSgAbstractObject.h"
#include "core/HxSrRndSgPrefetchableList.h"
#include "core/HxSrRndSgPrefetcher.h"
#include "queries/HxSrRndSgQueryTransform.h"
#include "queries/HxSrRndSgShape.h"

// The record pools of one clipper: its shape's clip planes and the vertices of the
// polygons it cuts, which come and go per triangle while a selection replays.
class HxSrRndSgClipperContext
{
public:
  struct Plane
  {
    HxSrRndSgPlane plane;
    Plane* prev = nullptr;
    Plane* next = nullptr;
  };
  struct Vertex
  {
    HxGePoint3d point;
    double distance = 0.0; // from the plane being cut against
    int32_t side = 0;      // 1 inside, -1 outside, 0 made on the plane by a cut
    Vertex* prev = nullptr;
    Vertex* next = nullptr;
  };
  using PlanePool = HxSrRndSgPrefetcher<Plane, 8>;
  using VertexPool = HxSrRndSgPrefetcher<Vertex, 16>;
  using PlaneList = HxSrRndSgPrefetchableList<Plane, PlanePool>;
  // A convex polygon, closed from its last vertex back to its first.
  using Polygon = HxSrRndSgPrefetchableList<Vertex, VertexPool>;

  PlanePool& planesPool() { return m_planesPool; }
  VertexPool& verticesPool() { return m_verticesPool; }

private:
  PlanePool m_planesPool;
  VertexPool m_verticesPool;
};
inline void hxSrRndSgReset(HxSrRndSgClipperContext::Plane& plane)
{
  plane = HxSrRndSgClipperContext::Plane();
}
inline void hxSrRndSgReset(HxSrRndSgClipperContext::Vertex& vertex)
{
  vertex = HxSrRndSgClipperContext::Vertex();
}

class HxSrRndSgClipperShape : public HxSrRndSgAbstractObject
{
public:
  enum Type
  {
    kPlanarConvex = 0,
    kSpherical = 1
  };
  using Polygon = HxSrRndSgClipperContext::Polygon;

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

class HxSrRndSgPlanarConvexClipperShape : public HxSrRndSgClipperShape
{
public:
  // The planes come from and go back to the clipper's pool.
  explicit HxSrRndSgPlanarConvexClipperShape(HxSrRndSgClipperContext::PlanePool* pool) : m_planes(pool) {}
  ~HxSrRndSgPlanarConvexClipperShape() override { m_planes.clear(); }
  void setShape(const HxSrRndSgVolume* volume, const HxSrRndSgQueryTransform* transform) override;
  Type type() const override { return kPlanarConvex; }
  int clipLine(HxGePoint3d& p1, HxGePoint3d& p2) const override;
  int clipPolygon(Polygon& polygon) const override;

private:
  HxSrRndSgClipperContext::PlaneList m_planes;
};

class HxSrRndSgSphericalClipperShape : public HxSrRndSgClipperShape
{
public:
  void setShape(const HxSrRndSgVolume* volume, const HxSrRndSgQueryTransform* transform) override;
  Type type() const override { return kSpherical; }
  int clipLine(HxGePoint3d& p1, HxGePoint3d& p2) const override;
  // Refuses a non-empty polygon with result code 3.
  int clipPolygon(Polygon& polygon) const override;

private:
  HxSrRndSgSphere m_sphere{{0, 0, 0}, -1.0};
};

class HxSrRndSgClipper : public HxSrRndSgAbstractObject, public HxSrRndSgClipperContext
{
public:
  // The shapes go before the pools they took their planes from.
  ~HxSrRndSgClipper() override;
  // Makes the clipper shape fit the query shape and its transform.
  void updateShape(const HxSrRndSgShape* shape, const HxSrRndSgQueryTransform* transform);
  void setPending(const HxSrRndSgShape* shape, const HxSrRndSgQueryTransform* transform)
  {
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
