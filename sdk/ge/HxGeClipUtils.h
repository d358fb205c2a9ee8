#pragma once

#include "ge/HxGeContext.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

// Plane and triangle-pair computations used by clipping and by the intersection engines.
// A plane is kept as a unit normal n and a distance d, with n . p + d = 0 on the plane.
namespace HxGeClipUtils {
// Result codes of getIntersectionOfTriangles3d.
enum TriangleIntersection
{
  kNoIntersection = 0,
  kTouching = 1,    // a single point, or the triangles lie in one plane
  kCrossing = 2,    // a segment inside both triangles
  kAlongAnEdge = 3, // a segment on an edge of one of them
};

// The triangle's plane; a degenerate triangle answers a zero normal.
void getPlaneFromTriangle(const HxGePoint3d points[3], HxGeVector3d& normal, double& distance);

// Where triangles a and b meet, given their planes: kCrossing or kAlongAnEdge with the
// segment's end points in p1 and p2, else kTouching or kNoIntersection.
int getIntersectionOfTriangles3d(const HxGePoint3d a[3], const HxGePoint3d b[3], const HxGeTol& tol, HxGePoint3d& p1,
                                 HxGePoint3d& p2, const HxGeVector3d& normalA, double distanceA,
                                 const HxGeVector3d& normalB, double distanceB);

// How deep the triangles penetrate: the smallest overlap of their projections over the
// separating axes. 0 when they only touch, negative (minus the widest gap) when apart.
double getPenetrationDepthOfTriangles3d(const HxGePoint3d a[3], const HxGePoint3d b[3], const HxGeVector3d& normalA,
                                        double distanceA, const HxGeVector3d& normalB, double distanceB);

// The smallest distance between the triangles (0 when they meet), and optionally the
// closest points of each.
double getDistanceOfTriangles3d(const HxGePoint3d a[3], const HxGeVector3d& normalA, const HxGePoint3d b[3],
                                const HxGeVector3d& normalB, HxGePoint3d* closestA = nullptr,
                                HxGePoint3d* closestB = nullptr);
} // namespace HxGeClipUtils
