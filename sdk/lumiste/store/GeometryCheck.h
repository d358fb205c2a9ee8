#pragma once

#include "lumiste/store/SceneRecords.h"

namespace lumiste {

// Whether a geometry's payload is consistent with its type: finite coordinates, shell faces that count at least
// three vertices and index existing points, a mesh whose rows by columns match its points,
// per-point colours and normals that match the points, a grid of three points with its
// type, style and sizes in range. Used for data from files and callers.
bool isGeometryConsistent(const GeometryRecord& g);

} // namespace lumiste
