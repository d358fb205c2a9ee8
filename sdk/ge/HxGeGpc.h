#pragma once

// A general polygon clipper with the interface of the General Polygon Clipper: polygons of
// any number of contours, each filled by the even-odd rule, combined by difference,
// intersection, exclusive or or union. Results are non-overlapping counter-clockwise
// trapezoids (triangles where two corners meet), none of them holes.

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

// Adds a copy of the contour to the polygon.
void gpc_add_contour(gpc_polygon* polygon, const gpc_vertex_list* contour, int hole);
// `result` may be either operand; whatever it held is freed first.
void gpc_polygon_clip(gpc_op op, gpc_polygon* subject, gpc_polygon* clip, gpc_polygon* result);
// Frees the polygon's contours and leaves it empty.
void gpc_free_polygon(gpc_polygon* polygon);
