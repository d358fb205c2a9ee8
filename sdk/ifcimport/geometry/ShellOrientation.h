#pragma once

#include "geometry/MeshTypes.h"

namespace ifcimport {

// Turns the faces of a closed shell that its file turned different ways so that all face
// out of the solid, each closed piece on its own (some exporters write a face set's faces as
// they come). A piece that lies inside another piece of the shell keeps the way it is written
// against that one where its faces agree: turned against it, it bounds a cavity and faces
// into it; turned with it, it is a solid inside the solid. Only a shell each of whose sides
// is met by exactly one other triangle is turned: an open shell, one with T-junctions or one
// that cannot be turned one way is left as given, since nothing tells its outside. Corners
// are one where they coincide exactly, as the points a file shares between faces do. True
// when a triangle was turned; `found`, where given, takes what the sides showed.
struct ShellSides
{
  bool closed = false;          // each side is met by exactly one other triangle
  bool runOnceTooOften = false; // a side is run more than once, and once more one way than back
};
bool orientClosedShell(Mesh& mesh, ShellSides* found = nullptr);

} // namespace ifcimport
