#pragma once

// What a drawn entity's shells hold, as the import's checks hold it against a peer's reading:
// counts, box, enclosed volume, area and the sides no neighbour runs back along.

#include "ge/HxGeExtents3d.h"
#include "lumiste/HxSkEntity.h"

#include <cstddef>
#include <string>

namespace ifcimport {

struct EntityShells
{
  std::size_t triangles = 0;
  HxGeExtents3d box;      // of all the entity draws, lines too
  HxGeExtents3d shellBox; // of its triangles alone; invalid without any
  double volume = 0.0;    // enclosed, signed by the triangles' turn: negative when they face in
  double area = 0.0;
  // Directed sides without a reverse partner once corners within the weld are one: zero for a
  // closed, consistently turned mesh.
  std::size_t unmatchedEdges = 0;

  bool closed() const { return triangles > 0 && unmatchedEdges == 0; }
};

// The entity's shells, corners within `weld` (its model units) taken as one.
EntityShells measureShells(const HxSkEntity& entity, double weld);

// The number as JSON writes it: a finite number with `digits` significant digits, or null
// for one that overflowed or is undefined, which no JSON reader takes as a number.
std::string jsonNumber(double value, int digits = 9);

} // namespace ifcimport
