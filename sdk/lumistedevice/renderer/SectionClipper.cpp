// Cutting triangles, segments and points by planes.
#include "renderer/SectionClipper.h"

#include <algorithm>
#include <cmath>

namespace lumistedevice {
namespace {

// A vertex with what is interpolated along a cut edge.
struct Vertex
{
  float position[3];
  float normal[3];
  float color[3];
};

struct Plane
{
  HxGePoint3d origin;
  HxGeVector3d normal;
  double distance(const float* p) const
  {
    return (p[0] - origin.x) * normal.x + (p[1] - origin.y) * normal.y + (p[2] - origin.z) * normal.z;
  }
};

std::vector<Plane> planesOf(const std::vector<HxGePlane>& planes)
{
  std::vector<Plane> result;
  for (const HxGePlane& plane : planes)
    result.push_back({plane.pointOnPlane(), plane.normal()});
  return result;
}

Vertex between(const Vertex& a, const Vertex& b, float t)
{
  Vertex v;
  for (int i = 0; i < 3; ++i)
  {
    v.position[i] = a.position[i] + (b.position[i] - a.position[i]) * t;
    v.normal[i] = a.normal[i] + (b.normal[i] - a.normal[i]) * t;
    v.color[i] = a.color[i] + (b.color[i] - a.color[i]) * t;
  }
  return v;
}

// Keeps the part of a convex polygon on or above the plane.
void clipPolygon(std::vector<Vertex>& polygon, const Plane& plane, std::vector<Vertex>& scratch)
{
  scratch.clear();
  for (std::size_t i = 0; i < polygon.size(); ++i)
  {
    const Vertex& a = polygon[i];
    const Vertex& b = polygon[(i + 1) % polygon.size()];
    const double da = plane.distance(a.position), db = plane.distance(b.position);
    if (da >= 0)
      scratch.push_back(a);
    if ((da >= 0) != (db >= 0))
      scratch.push_back(between(a, b, float(da / (da - db))));
  }
  polygon.swap(scratch);
}

Vertex vertexOf(const DisplayBatch& batch, std::size_t i, bool normals, bool colors)
{
  Vertex v{};
  for (int k = 0; k < 3; ++k)
  {
    v.position[k] = batch.positions[3 * i + std::size_t(k)];
    v.normal[k] = normals ? batch.normals[3 * i + std::size_t(k)] : 0.0f;
    v.color[k] = colors ? float((batch.colors[i] >> (8 * k)) & 0xFF) : 0.0f;
  }
  return v;
}

void append(DisplayBatch& out, const Vertex& v, bool normals, bool colors)
{
  out.positions.insert(out.positions.end(), v.position, v.position + 3);
  if (normals)
  {
    const float length = std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2]);
    const float scale = length > 1e-12f ? 1.0f / length : 1.0f;
    for (float n : v.normal)
      out.normals.push_back(n * scale);
  }
  if (colors)
  {
    std::uint32_t word = 0;
    for (int k = 0; k < 3; ++k)
      word |= std::uint32_t(std::lround(std::clamp(v.color[k], 0.0f, 255.0f))) << (8 * k);
    out.colors.push_back(word);
  }
}

bool allAbove(const std::vector<Plane>& planes, const float* p)
{
  return std::all_of(planes.begin(), planes.end(), [p](const Plane& plane) { return plane.distance(p) >= 0; });
}

void clipTriangles(const DisplayBatch& batch, const std::vector<Plane>& planes, bool normals, bool colors,
                   DisplayBatch& out)
{
  std::vector<Vertex> polygon, scratch;
  for (std::size_t first = 0; first + 2 < batch.vertexCount(); first += 3)
  {
    polygon.clear();
    for (std::size_t k = 0; k < 3; ++k)
      polygon.push_back(vertexOf(batch, first + k, normals, colors));
    for (const Plane& plane : planes)
      if (!polygon.empty())
        clipPolygon(polygon, plane, scratch);
    for (std::size_t k = 1; k + 1 < polygon.size(); ++k)
      for (const Vertex* v : {&polygon[0], &polygon[k], &polygon[k + 1]})
        append(out, *v, normals, colors);
  }
}

void clipSegments(const DisplayBatch& batch, const std::vector<Plane>& planes, bool colors, DisplayBatch& out)
{
  for (std::size_t first = 0; first + 1 < batch.vertexCount(); first += 2)
  {
    Vertex a = vertexOf(batch, first, false, colors), b = vertexOf(batch, first + 1, false, colors);
    bool kept = true;
    for (const Plane& plane : planes)
    {
      const double da = plane.distance(a.position), db = plane.distance(b.position);
      if (da < 0 && db < 0)
      {
        kept = false;
        break;
      }
      if (da < 0)
        a = between(a, b, float(da / (da - db)));
      else if (db < 0)
        b = between(a, b, float(da / (da - db)));
    }
    if (!kept)
      continue;
    append(out, a, false, colors);
    append(out, b, false, colors);
  }
}

} // namespace

DisplayBatch clippedBatch(const DisplayBatch& batch, const std::vector<HxGePlane>& cuttingPlanes)
{
  const std::vector<Plane> planes = planesOf(cuttingPlanes);
  DisplayBatch out;
  out.kind = batch.kind;
  out.color = batch.color;
  out.transparency = batch.transparency;
  const bool normals = batch.normals.size() == batch.positions.size();
  const bool colors = batch.colors.size() == batch.vertexCount();
  switch (batch.kind)
  {
  case DisplayBatch::kTriangles: clipTriangles(batch, planes, normals, colors, out); break;
  case DisplayBatch::kLines: clipSegments(batch, planes, colors, out); break;
  case DisplayBatch::kPoints:
    for (std::size_t i = 0; i < batch.vertexCount(); ++i)
      if (allAbove(planes, &batch.positions[3 * i]))
        append(out, vertexOf(batch, i, false, colors), false, colors);
    break;
  }
  return out;
}

bool samePlanes(const std::vector<HxGePlane>& a, const std::vector<HxGePlane>& b)
{
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const HxGePlane& p, const HxGePlane& q) {
    return p.pointOnPlane() == q.pointOnPlane() && p.normal() == q.normal();
  });
}

} // namespace lumistedevice
