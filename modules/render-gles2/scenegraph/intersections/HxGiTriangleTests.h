#pragma once
// Triangle tests shared by the collision detector: a separating-axis overlap test on
// closed intervals, a triangle's side of a plane, and a triangle's extent along an axis.

#include "ge/HxGeContext.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

// Whether the two triangles share any point; touching counts.
bool isTrianglesIntersect(const HxGePoint3d p[3], const HxGePoint3d q[3], const HxGeTol& tol);
// The smallest and largest of axis . p over the three points.
void projectionDistance(const HxGeVector3d& axis, const HxGePoint3d p[3], double& minimum, double& maximum);
// 2 when the triangle reaches both sides of the plane n . x + d = 0, 1 one side, 0 when
// it lies in the plane within the tolerance's first value.
int checkPointsPlacement(const HxGeVector3d& n, double d, const HxGePoint3d p[3], const HxGeTol& tol);
