#pragma once

#include "lumiste/store/SceneRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumiste {

struct StlTriangle
{
  Vec3 normal;
  Vec3 vertices[3];
};

// What a damaged file lost or had mended on the way in; all zero for a whole file.
struct StlDamage
{
  std::uint64_t recomputedNormals = 0;  // non-finite normals taken from their triangle's winding
  std::uint64_t droppedTriangles = 0;   // triangles with a non-finite vertex, left out
  std::uint64_t missingTriangles = 0;   // binary: named by the count but not in the file
  std::uint64_t uncountedTriangles = 0; // binary: in the file beyond its count, read
  std::uint64_t ignoredBytes = 0;       // binary: bytes after the last triangle of the count
  std::string stoppedAt;                // ASCII: where reading stopped, and why
  bool missingEndsolid = false;         // ASCII: the text ends inside its last solid
  std::uint64_t skippedFacets = 0;      // ASCII: facets that cannot be read, or of fewer than three vertices
  std::string firstSkipped;             // ASCII: where the first of them is, and why
  std::uint64_t strayPassages = 0;      // ASCII: runs of words outside any facet, passed over
  std::string firstStray;               // ASCII: where the first of them is, and why
  std::uint64_t polygonFacets = 0;      // ASCII: facets of more than three vertices, read as fans

  bool any() const;
  void noteSkipped(const std::string& why);
  void noteStray(const std::string& why);
  // One sentence per kind of damage, "STL: ..." each on its own line; empty for none.
  std::string text() const;
};

// Reads the triangles of an STL file, ASCII or binary. A file is binary when its size is
// 84 bytes plus 50 per triangle of its count, or when it is not ASCII text (no NUL byte,
// beginning with "solid"; its keywords are read in any case). Every good triangle of a
// damaged body is kept and what was lost is told in `damage`: of a binary body, every
// triangle it holds whole, whatever its count says; of an ASCII body, each facet that cannot
// be read (a wrong or missing keyword, a vertex missing, a word too many, a word that is no
// number) or has fewer than three vertices is left out alone and the next one read, words
// between facets are passed over, a facet of more vertices is read as a fan, and a body cut
// inside a facet keeps the facets before it; a triangle with a non-finite vertex is left out
// and a non-finite normal recomputed. Lines may end in CR, LF or both. Throws Failure:
// eHxSkBadFileFormat for neither form, eHxSkDamagedFile where no good triangle is left (with
// the line number for ASCII), eHxSkEmptyImport for a whole file with no triangles.
std::vector<StlTriangle> readStl(const std::vector<std::uint8_t>& bytes, StlDamage* damage = nullptr);

} // namespace lumiste
