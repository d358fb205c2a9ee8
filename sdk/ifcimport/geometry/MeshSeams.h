#pragma once

#include "geometry/MeshTypes.h"

namespace ifcimport {

// Closes the seams of a mesh made of pieces: points within the tolerance of one another
// become one, triangles thinner than it go, a point that lies inside a side no triangle
// runs back along (a T-junction) is put into that side, and a crack a few tolerances wide
// between three such sides is filled, so that every side is met by its neighbour's.
void closeSeams(Mesh& mesh, double tolerance);

// Covers each hole that the open sides of a cut solid run round in one loop in a plane (within
// the tolerance): a piece of a flat face the splits left out. A hole whose rim folds back over
// it, as an open sheet's does, is left.
void fillFlatHoles(Mesh& mesh, double tolerance);

// Drops the faces that lie on one another facing opposite ways: they bound nothing.
void dropFacePairs(Mesh& mesh);

} // namespace ifcimport
