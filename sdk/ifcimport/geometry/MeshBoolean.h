#pragma once

#include "geometry/MeshTypes.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace ifcimport {

enum class BooleanOp
{
  Union,
  Intersection,
  Difference
};

// A boolean that cannot be computed within the kernel's limits.
class BooleanError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// Which polygons go through the partitioning trees: only those near the other operand's
// surface, the others judged whole by where they lie; or all of them, tree against tree.
enum class BooleanScope
{
  NearSurface,
  Everything
};

// How a boolean's result is finished. Closed, as a solid to draw: points nearer than the
// precision (model units) are one, and every side meets its neighbour. Exact, for a result the
// next cut of a chain takes up: points are one only where they coincide to the last digits,
// and sides meet where a point lies on them as exactly, so that no point leaves the planes of
// its faces. A point welded to a neighbour a hair away (two roof planes and a polygon's side
// that meet within the file's rounding) would leave its face off the plane the next cut
// shares with it, and the cut would no longer find that face on its own.
enum class BooleanFinish
{
  Closed,
  Exact
};

// Booleans of closed triangle meshes through binary space partitioning trees. Operands
// whose boxes do not meet are answered without splitting anything.
Mesh booleanOf(const Mesh& a, const Mesh& b, BooleanOp op, BooleanScope scope = BooleanScope::NearSurface,
               double precision = 0.0, BooleanFinish finish = BooleanFinish::Closed);

// Finishes closed a boolean's result that was finished exactly, as the closed finish would
// have: where the cut a chain meant to close it with took nothing away.
void finishClosed(Mesh& mesh, double precision);

// A cutter that `subtractAll` could not cut, by its place in the list, and why.
struct CutFailure
{
  std::size_t cutter = 0;
  std::string reason;
};

// The host with every cutter cut out in one pass: each cutter meets only the host's pieces
// near it, so that many small openings cost about as much as their number. Cutters whose
// boxes meet are joined first. What a cutter could not be cut for is listed in `failures`,
// the others are cut, but for those that would take away only a film thinner than `film`
// (model units) over the faces they leave: openings on holes the host has already, drawn as
// another polygon of the same circle.
Mesh subtractAll(const Mesh& host, const std::vector<Mesh>& cutters, std::vector<CutFailure>& failures,
                 double precision = 0.0, BooleanFinish finish = BooleanFinish::Closed, double film = 0.0);

} // namespace ifcimport
