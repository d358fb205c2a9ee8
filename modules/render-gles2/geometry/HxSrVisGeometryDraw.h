/*
 * Declares the calls by which geometry is written, without fixing the coordinate system or the
 * storage, so that one drawing object can convert its input and pass it to another behind the same
 * interface. Simple primitives carry their points with them, with an optional record of per-vertex
 * data. Indexed primitives instead name positions in a point array given beforehand, so they
 * belong between beginIndexedMode and endIndexedMode. Curves are cut into chords according to the
 * current deviation, which therefore has to be set before the curve is drawn.
 */
#pragma once
// The immediate-mode drawing interface through which the render module writes its own
// display lists: points, lines, triangles, polygons, arcs, circles, curves, text and
// indexed primitives.

#include <cstdint>

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"
#include "geometry/HxSrVisVertexData.h"
#include "kit/HxRxObject.h"

// Forward declarations suffice, since the interface uses these types by reference or pointer.
class HxGeCurve2d;
class HxGeCurve3d;
class HxSrVisFont;

class HxSrVisGeometryDraw : public HxRxObject {
public:
  enum LinesPrimType { kLines = 0, kLineLoop = 1, kLineStrip = 2 };
  enum TrianglesPrimType { kTriangles = 0, kTriangleStrip = 1, kTriangleFan = 2 };

  virtual void polypoint(std::uint32_t count, const HxGePoint3d* points) = 0;
  virtual void polypoint(std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData& data) = 0;
  virtual void polyline(std::uint32_t count, const HxGePoint3d* points, LinesPrimType type) = 0;
  virtual void polyline(std::uint32_t count, const HxGePoint3d* points, LinesPrimType type,
                        const HxSrVisVertexData& data) = 0;
  virtual void triangle(std::uint32_t count, const HxGePoint3d* points, TrianglesPrimType type) = 0;
  virtual void triangle(std::uint32_t count, const HxGePoint3d* points, TrianglesPrimType type,
                        const HxSrVisVertexData& data) = 0;
  virtual void polygon(std::uint32_t count, const HxGePoint3d* points) = 0;
  virtual void polygon(std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData& data) = 0;
  // The segments are chords, so n of them need n + 1 points. Angles are in radians and start from
  // startVector.
  virtual void arc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal, std::uint32_t segments,
                   const HxGeVector3d& startVector, double startAngle, double endAngle) = 0;
  virtual void circle(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                      std::uint32_t segments) = 0;
  virtual void curve2d(const HxGeCurve2d& curve) = 0;
  virtual void curve3d(const HxGeCurve3d& curve) = 0;
  // The deviation is the distance allowed between a curve's midpoint and its chord; a smaller
  // value gives more points.
  virtual void setDeviation(double deviation) = 0;
  virtual double deviation() = 0;
  // The normals in data are read per vertex, so an array that is present must hold count entries.
  virtual void beginIndexedMode(std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData& data) = 0;
  virtual void endIndexedMode() = 0;
  virtual void indexedPolypoint(std::uint32_t count, const std::int32_t* indexes) = 0;
  virtual void indexedPolypoint(std::uint32_t count, const std::int32_t* indexes, std::uint8_t flags) = 0;
  virtual void indexedPolyline(std::uint32_t count, const std::int32_t* indexes, LinesPrimType type) = 0;
  virtual void indexedPolyline(std::uint32_t count, const std::int32_t* indexes, LinesPrimType type,
                               std::uint8_t flags) = 0;
  virtual void indexedTriangle(std::uint32_t count, const std::int32_t* indexes, TrianglesPrimType type) = 0;
  virtual void indexedTriangle(std::uint32_t count, const std::int32_t* indexes, TrianglesPrimType type,
                               std::uint8_t flags) = 0;
  virtual void indexedPolygon(std::uint32_t count, const std::int32_t* indexes) = 0;
  virtual void indexedPolygon(std::uint32_t count, const std::int32_t* indexes, std::uint8_t flags) = 0;
  virtual void text(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& normal,
                    const char* string, const HxSrVisFont* font) = 0;
};
