#pragma once

#include "lumiste/import/StlReader.h"

namespace lumiste {

struct ShellOptions
{
  bool fixNormals = true;          // turn each face so that its winding agrees with its stored normal
  bool unifyVertices = true;       // share equal vertices between faces
  bool normalsAtVertices = false;  // compute a smoothed normal per vertex
};

// Builds one shell geometry from a triangle soup.
GeometryRecord buildShell(const std::vector<StlTriangle>& triangles, const ShellOptions& options);

} // namespace lumiste
