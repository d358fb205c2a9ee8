#pragma once
// The geometric records the shape tests work on: a plane facing its inner side, an
// oriented box and a sphere.

#include "ge/HxGeMatrix3d.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

struct HxSrRndSgPlane
{
  HxGePoint3d origin;
  HxGeVector3d normal{0, 0, 1}; // a default plane keeps z >= 0
  double d = 0.0;               // -(normal . origin)

  void set(const HxGePoint3d& o, const HxGeVector3d& n)
  {
    origin = o;
    normal = n;
    d = -normal.dotProduct(o.asVector());
  }
  // Positive on the inner side.
  double distance(const HxGePoint3d& p) const { return normal.dotProduct(p.asVector()) + d; }
  // The plane through three points whose inner side sees them counter-clockwise; false
  // (and the plane unchanged) for a degenerate triangle.
  bool setFromTriangle(const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c);
  // Maps origin and plane under an affine matrix; the normal stays a unit vector.
  void transformBy(const HxGeMatrix3d& m);
};

struct HxSrRndSgOBB
{
  HxGePoint3d centre;
  HxGeVector3d axis[3] = {HxGeVector3d::kXAxis, HxGeVector3d::kYAxis, HxGeVector3d::kZAxis};
  double half[3] = {0.0, 0.0, 0.0};

  void transformBy(const HxGeMatrix3d& m);
};

struct HxSrRndSgSphere
{
  HxGePoint3d centre;
  double radius = 0.0;

  // Cuts the segment to the sphere; false when it misses. *cut is set when an end moved.
  bool lineClip(HxGePoint3d& p1, HxGePoint3d& p2, bool* cut, double tol) const;
};
