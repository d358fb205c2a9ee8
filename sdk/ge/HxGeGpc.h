#pragma once

// A general polygon clipper with the interface of the General Polygon Clipper: polygons of
// any number of contours, each polygon filled by the even-odd rule, combined by difference,
// intersection, exclusive or or union. A result's contours do not cross one another: outer
// contours run counter-clockwise, holes (flagged in `hole`) clockwise, so that it covers the
// same area filled by either rule. Out of memory throws std::bad_alloc and leaves every
// polygon as it was.

#include <cstddef>

enum gpc_op
{
  GPC_DIFF = 0,
  GPC_INT = 1,
  GPC_XOR = 2,
  GPC_UNION = 3
};

struct gpc_vertex
{
  double x;
  double y;
};

struct gpc_vertex_list
{
  int num_vertices;
  gpc_vertex* vertex;
};

struct gpc_polygon
{
  int num_contours;
  int* hole;
  gpc_vertex_list* contour;
};

// Adds a copy of the contour to the polygon, which is empty or made by these functions.
void gpc_add_contour(gpc_polygon* polygon, const gpc_vertex_list* contour, int hole);
// `result` may be either operand; whatever it held is freed first. Vertices that are not
// finite are left out.
void gpc_polygon_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result);
// The same clip; false where the operands' edges cross too often to be clipped in good time
// (some 200,000 crossings), or lie side by side in too many pairs along both axes (some 50
// million) for a sweep to pass them: the result is then the bounding box of what the
// operation may cover, that of both operands for a union or an exclusive or, of their overlap
// for an intersection and of the subject for a difference.
bool gpc_polygon_clip_within_budget(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result);
// What several clips may spend together: the crossings their operands' edges meet, and the
// pairs of edges side by side that their sweeps pass.
struct gpc_budget
{
  std::size_t crossings;
  std::size_t pairs;
};
// The same clip within what is left of a budget several clips share, and no more than one
// clip's: what it spends is taken from the budget, and a clip past it gives its box.
bool gpc_polygon_clip_within_budget(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result,
                                    gpc_budget* shared);
// Frees the polygon's contours and leaves it empty.
void gpc_free_polygon(gpc_polygon* polygon);
