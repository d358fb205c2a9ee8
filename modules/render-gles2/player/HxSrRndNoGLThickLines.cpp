// Thick lines on the CPU: every polyline of a line draw is taken to window pixels, widened there
// by the extended line-weight style client to the lineweight with its end and join styles, and
// drawn as one list of triangles with the program in force. Thick points that point sprites
// cannot draw become discs the same way.

#include "HxSrRndNoGLMetafileReader.h"

#include "format/HxSrVisArrayWrapper.h"
#include "format/HxSrVisMetaRecType.h"
#include "lineweights/HxExExtendedLineWeightStyleClient.h"
#include "lineweights/HxSrRndNoGLLineweightGeometry.h"
#include "shaders/HxSrRndNoGLShaderStateArraysSaver.h"
#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using G = HxSrGL2ScGeneratedShaders;
using VertexArray = HxSrRndNoGLBaseShaderState::VertexArray;

// The GL side of the style client: collects what the style client hands out as triangles in
// normalised device coordinates, for one draw of the whole line draw, and for each triangle
// corner the polyline point whose vertex data it takes.
class HxExSrGL2ExtendedLineWeightStyleClient : public HxExExtendedLineWeightStyleClient
{
public:
  // Round caps and joins are round dots of the lineweight (`dots`: point sprites drawn after the
  // triangles), else discs of as many segments as the lineweight's two half circles.
  HxExSrGL2ExtendedLineWeightStyleClient(const float viewport[2], int lineweight, bool dots)
      : m_width(viewport[0]), m_height(viewport[1]), m_dots(dots)
  {
    const unsigned segments = 2 * HxSrRndNoGLLineweightGeometry::circlePoints(float(lineweight));
    for (unsigned i = 0; i <= segments; ++i) {
      const double a = 2 * 3.14159265358979323846 * i / segments;
      m_unit.emplace_back(std::cos(a), std::sin(a), 0);
    }
  }
  // Widens the polyline through the points `run` of `pixels`, in that order.
  void widen(const std::vector<HxGePoint3d>& pixels, const std::vector<std::uint32_t>& run)
  {
    m_run = run;
    m_points.clear();
    for (std::uint32_t at : run)
      m_points.push_back(pixels[at]);
    m_discIndex = 0;
    process(m_points.data(), unsigned(m_points.size()));
  }
  bool elsPolygonOut(const HxGePoint3d* points, unsigned count) override
  {
    for (unsigned i = 1; i + 1 < count; ++i) {
      put(points[0], outputIndices[0]);
      put(points[i], outputIndices[i]);
      put(points[i + 1], outputIndices[i + 1]);
    }
    // A disc after this polygon sits at its far end: a join or the end cap.
    m_discIndex = std::max(outputIndices[1], outputIndices[2]);
    return true;
  }
  bool elsCircleOut(const HxGePoint3d& centre, const HxGeVector3d&, double radius) override
  {
    if (m_dots) {
      put(dots, dotSources, centre, m_discIndex);
      return true;
    }
    for (std::size_t i = 0; i + 1 < m_unit.size(); ++i) {
      put(centre, m_discIndex);
      put(centre + m_unit[i] * radius, m_discIndex);
      put(centre + m_unit[i + 1] * radius, m_discIndex);
    }
    return true;
  }
  std::vector<float> triangles;
  std::vector<std::uint32_t> sources; // the polyline point of each corner
  std::vector<float> dots;            // the centres of round caps and joins drawn as dots
  std::vector<std::uint32_t> dotSources;

private:
  void put(const HxGePoint3d& p, std::uint32_t index) { put(triangles, sources, p, index); }
  // Window pixels back to normalised device coordinates.
  void put(std::vector<float>& to, std::vector<std::uint32_t>& toSources, const HxGePoint3d& p, std::uint32_t index)
  {
    to.insert(to.end(), {float(2 * p.x / m_width - 1), float(2 * p.y / m_height - 1), float(p.z)});
    toSources.push_back(m_run[index]);
  }
  double m_width, m_height;
  bool m_dots;
  std::vector<HxGeVector3d> m_unit;
  std::vector<std::uint32_t> m_run;  // the points of `pixels` the polyline runs through
  std::vector<HxGePoint3d> m_points; // and their pixels
  std::uint32_t m_discIndex = 0;
};

// The pattern distance of each corner in window pixels: line lists restart at every segment,
// strips and loops run on.
std::vector<float> patternDistances(const std::vector<HxGePoint3d>& pixels, unsigned mode,
                                    const std::vector<std::uint32_t>& sources)
{
  std::vector<float> distances(pixels.size(), 0.0f);
  for (std::size_t k = 1; k < pixels.size(); ++k)
    if (mode != kPrimLines || k % 2)
      distances[k] = distances[k - 1] + float(std::hypot(pixels[k].x - pixels[k - 1].x, pixels[k].y - pixels[k - 1].y));
  std::vector<float> along(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i)
    along[i] = distances[sources[i]];
  return along;
}

// Bytes of one value of a GL vertex type; 0 for a type the corners cannot carry.
std::size_t typeSize(std::uint32_t type)
{
  switch (type) {
  case GL_BYTE:
  case GL_UNSIGNED_BYTE: return 1;
  case GL_SHORT:
  case GL_UNSIGNED_SHORT: return 2;
  case GL_FLOAT:
  case GL_INT:
  case GL_UNSIGNED_INT: return 4;
  case GL_DOUBLE: return 8;
  default: return 0;
  }
}

// Each corner's values in one array of the draw: those of the vertex it comes from.
std::vector<std::uint8_t> cornerValues(const VertexArray& array, const std::vector<std::uint32_t>& vertices,
                                       const std::vector<std::uint32_t>& sources)
{
  const std::size_t size = std::size_t(array.components) * typeSize(array.type);
  std::vector<std::uint8_t> out(size * sources.size());
  const auto* in = static_cast<const std::uint8_t*>(array.data);
  for (std::size_t i = 0; i < sources.size(); ++i)
    std::memcpy(&out[size * i], in + size * vertices[sources[i]], size);
  return out;
}

} // namespace

bool HxSrRndNoGLMetafileReader::drawingOrder(std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* indexes,
                                             std::size_t vertices, std::vector<std::uint32_t>& order)
{
  for (std::int64_t k = start; k < end; ++k) {
    std::uint32_t v = std::uint32_t(k);
    if (indexes)
      v = indexes->dataSize() == HxSrVisArrayWrapper::kDs16   ? indexes->dataAs<std::uint16_t>()[k]
          : indexes->dataSize() == HxSrVisArrayWrapper::kDs32 ? indexes->dataAs<std::uint32_t>()[k]
                                                              : ~0u;
    if (v >= vertices)
      return false;
    order.push_back(v);
  }
  return true;
}

double HxSrRndNoGLMetafileReader::coordinate(const VertexArray& positions, std::uint32_t v, int c)
{
  return positions.type == GL_FLOAT ? double(static_cast<const float*>(positions.data)[3 * v + c])
                                    : static_cast<const double*>(positions.data)[3 * v + c];
}

bool HxSrRndNoGLMetafileReader::windowPixel(const HxSrRndNoGLBaseShaderState::VertexArray& positions, std::uint32_t v,
                                            HxGePoint3d& pixel) const
{
  double p[3];
  for (int c = 0; c < 3; ++c)
    p[c] = coordinate(positions, v, c);
  const HxGeMatrix3d& m = m_prev.readerState.transforms.current();
  double clip[4];
  for (int r = 0; r < 4; ++r)
    clip[r] = m(r, 0) * p[0] + m(r, 1) * p[1] + m(r, 2) * p[2] + m(r, 3);
  if (clip[3] == 0)
    return false;
  pixel = HxGePoint3d((clip[0] / clip[3] + 1) / 2 * m_viewportPixels[0],
                      (clip[1] / clip[3] + 1) / 2 * m_viewportPixels[1], clip[2] / clip[3]);
  return true;
}

bool HxSrRndNoGLMetafileReader::continuesLine(const VertexArray& positions, std::uint32_t end,
                                              std::uint32_t start) const
{
  if (end == start)
    return true;
  const HxGePoint3d a(coordinate(positions, end, 0), coordinate(positions, end, 1), coordinate(positions, end, 2));
  const HxGePoint3d b(coordinate(positions, start, 0), coordinate(positions, start, 1),
                      coordinate(positions, start, 2));
  return a.isEqualTo(b) && checkVDataContinuable(end, start);
}

bool HxSrRndNoGLMetafileReader::checkVDataContinuable(std::uint32_t end, std::uint32_t start) const
{
  // The arrays the widened triangles carry: floats agree within 1e-8, other values exactly.
  for (unsigned type = kArrColors; type < kArrNumTypes; ++type) {
    const G::Attrib attrib = arrayAttrib(type);
    const VertexArray& array = m_base->array(attrib);
    const std::size_t size = typeSize(array.type);
    if (type == kArrStippleCoords || attrib == G::a_VertPosition || !array.data || array.components <= 0 || !size ||
        array.elements() <= std::max(end, start))
      continue;
    const std::size_t n = std::size_t(array.components);
    if (array.type == GL_FLOAT) {
      const auto* values = static_cast<const float*>(array.data);
      for (std::size_t c = 0; c < n; ++c)
        if (std::fabs(double(values[n * end + c]) - double(values[n * start + c])) >= 1e-8)
          return false;
    } else {
      const auto* bytes = static_cast<const std::uint8_t*>(array.data);
      if (std::memcmp(bytes + n * size * end, bytes + n * size * start, n * size) != 0)
        return false;
    }
  }
  return true;
}

bool HxSrRndNoGLMetafileReader::drawArrayLwd(unsigned mode, int first, int count, bool antiAliased)
{
  return drawThickLines(mode, first, std::int64_t(first) + count, nullptr, antiAliased);
}

bool HxSrRndNoGLMetafileReader::drawElementsLwd(unsigned mode, int count, const HxSrVisArrayWrapper& indices,
                                                unsigned offset, bool antiAliased)
{
  return drawThickLines(mode, offset, std::int64_t(offset) + count, &indices, antiAliased);
}

bool HxSrRndNoGLMetafileReader::drawThickLines(unsigned mode, std::int64_t start, std::int64_t end,
                                               const HxSrVisArrayWrapper* indexes, bool antiAliased)
{
  if (mode < 1 || mode > 3 || m_viewportPixels[0] <= 0 || m_viewportPixels[1] <= 0)
    return false;
  std::uint8_t style = 0;
  const int lineweight = m_callback->metafileGetLineweightConfiguration(&style);
  const VertexArray positions = m_base->array(G::a_VertPosition);
  if (!positions.data || positions.components != 3 || (positions.type != GL_FLOAT && positions.type != GL_DOUBLE))
    return false;
  // Anti-aliased lines of any width are widened and faded by the geometry shader.
  antiAliased = antiAliased && std::fabs(linesAntiAliasingWidth()) > 1e-8f;
  const auto fromCache = [&](bool afterGeometryShader) {
    const int count = int(end - start);
    return indexes
               ? drawElementsLwdCache(mode, count, *indexes, unsigned(start), lineweight, style, afterGeometryShader)
               : drawArrayLwdCache(mode, int(start), count, lineweight, style, afterGeometryShader);
  };
  if (!antiAliased && fromCache(false))
    return true;
  if ((lineweight >= 2 || antiAliased) &&
      drawThickLinesGeometryShader(mode, start, end, indexes, std::max(lineweight, 1), style, antiAliased))
    return true;
  if (!antiAliased && fromCache(true))
    return true;
  if (lineweight < 2)
    return false;
  if (!antiAliased && drawOptimizedLines(mode, start, end, indexes, lineweight, style))
    return true;
  // A draw naming a vertex past the array draws nothing.
  std::vector<std::uint32_t> order;
  if (!drawingOrder(start, end, indexes, positions.elements(), order))
    return true;
  // To window pixels through the transform in force.
  std::vector<HxGePoint3d> pixels;
  pixels.reserve(order.size() + 1);
  for (std::uint32_t v : order) {
    HxGePoint3d p;
    if (!windowPixel(positions, v, p))
      return true;
    pixels.push_back(p);
  }
  if (mode == kPrimLineLoop && !pixels.empty())
    pixels.push_back(pixels.front());

  // Round caps and joins are point sprites where the lineweight allows them; a stippled line
  // keeps discs, which take its pattern.
  const bool dots = m_runtime &&
                    (m_callback->metafileLineweightPaths() & HxSrRndNoGLMetafileReaderCallback::kPointSpritesPath) &&
                    !(option(G::stippling) && m_base->array(G::a_StippleCoord).data);
  HxExSrGL2ExtendedLineWeightStyleClient client(m_viewportPixels, lineweight, dots);
  client.halfWidth = lineweight / 2.0;
  client.lineweight = lineweight;
  client.endStyle = (style >> 2) & 7;
  client.joinStyle = (style >> 5) & 7;
  std::vector<std::uint32_t> run;
  if (mode == kPrimLines) {
    // Segments of a list that each start where the one before ended, with the same vertex
    // data, are one polyline: their corners take the join style, not two end caps.
    for (std::uint32_t i = 0; i + 1 < pixels.size();) {
      run.assign({i, i + 1});
      for (i += 2; i + 1 < pixels.size() && continuesLine(positions, order[i - 1], order[i]); i += 2)
        run.push_back(i + 1);
      client.widen(pixels, run);
    }
  } else {
    for (std::uint32_t i = 0; i < pixels.size(); ++i)
      run.push_back(i);
    client.widen(pixels, run);
  }
  drawWidened(client.triangles, client.sources, mode, order, pixels);
  if (!client.dots.empty())
    drawWidenedDots(client.dots, client.dotSources, mode, order, pixels, lineweight);
  return true;
}

bool HxSrRndNoGLMetafileReader::drawPointDiscs(std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* indexes,
                                               int lineweight)
{
  const VertexArray positions = m_base->array(G::a_VertPosition);
  if (m_viewportPixels[0] <= 0 || m_viewportPixels[1] <= 0 || !positions.data || positions.components != 3 ||
      (positions.type != GL_FLOAT && positions.type != GL_DOUBLE))
    return false;
  std::vector<std::uint32_t> order;
  if (!drawingOrder(start, end, indexes, positions.elements(), order))
    return true;
  // Points on the eye plane have no place in the window and are left out.
  std::vector<HxGePoint3d> pixels;
  std::vector<std::uint32_t> shown;
  for (std::uint32_t v : order) {
    HxGePoint3d p;
    if (windowPixel(positions, v, p)) {
      pixels.push_back(p);
      shown.push_back(v);
    }
  }
  // Each disc is a round-capped strip whose two ends coincide, turned into triangles in
  // normalised device coordinates.
  using Geometry = HxSrRndNoGLLineweightGeometry;
  const float h = float(lineweight) / 2;
  std::vector<float> triangles;
  std::vector<std::uint32_t> sources;
  for (std::uint32_t i = 0; i < pixels.size(); ++i) {
    const Geometry::Vec3 p{float(pixels[i].x), float(pixels[i].y), float(pixels[i].z)};
    const std::vector<float> strip = Geometry::lineCapStrip(float(lineweight), p, p, {0, h, 0}, {h, 0, 0});
    for (std::size_t k = 0; k + 2 < strip.size() / 3; ++k)
      for (std::size_t corner = k; corner < k + 3; ++corner) {
        triangles.insert(triangles.end(), {2 * strip[3 * corner] / m_viewportPixels[0] - 1,
                                           2 * strip[3 * corner + 1] / m_viewportPixels[1] - 1, strip[3 * corner + 2]});
        sources.push_back(i);
      }
  }
  drawWidened(triangles, sources, kPrimPoints, shown, pixels);
  return true;
}

void HxSrRndNoGLMetafileReader::drawWidened(const std::vector<float>& triangles,
                                            const std::vector<std::uint32_t>& sources, unsigned mode,
                                            const std::vector<std::uint32_t>& order,
                                            const std::vector<HxGePoint3d>& pixels, unsigned primitive)
{
  if (triangles.empty())
    return;
  // The widened triangles carry the pattern distances of a stippled draw, and every other array
  // of the draw (colours, normals, texture coordinates, flatten depths, selection ids) at each
  // corner as at the vertex the corner comes from. A loop's closing point is its first vertex.
  const bool stippled = primitive == kPrimTriangles && mode != kPrimPoints && option(G::stippling) &&
                        m_base->array(G::a_StippleCoord).data;
  std::vector<std::uint32_t> vertices(order);
  if (mode == kPrimLineLoop)
    vertices.push_back(order.front());
  const std::uint32_t last = *std::max_element(vertices.begin(), vertices.end());
  std::vector<G::Attrib> carried;
  for (unsigned type = kArrColors; type < kArrNumTypes; ++type) {
    const G::Attrib attrib = arrayAttrib(type);
    const VertexArray& array = m_base->array(attrib);
    if (type != kArrStippleCoords && attrib != G::a_VertPosition && array.data && array.components > 0 &&
        typeSize(array.type) && array.elements() > last)
      carried.push_back(attrib);
  }
  HxSrRndNoGLShaderStateArraysSaver saved(*m_base, 1u << G::a_VertPosition);
  const bool staticBuffers = m_staticBuffers;
  m_staticBuffers = false; // the triangles are gone after the draw: no buffer is cached for them
  static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  m_uniforms->setFloats(G::u_XformMatrix, kIdentity, 16);
  // The triangles are in clip space already: no metafile transform is left to apply to them.
  setOption(G::xformNormals, false);
  HxSrVisArrayWrapper widened;
  widened.setArray(HxSrVisArrayWrapper::kVertexes, triangles.data(), std::uint32_t(triangles.size()),
                   HxSrVisArrayWrapper::kDs32);
  enableArray(kArrVertexes, widened);
  HxSrVisArrayWrapper along;
  if (stippled)
    enableDrawArray(kArrStippleCoords, along, HxSrVisArrayWrapper::kDepths, patternDistances(pixels, mode, sources));
  std::vector<std::vector<std::uint8_t>> corners;
  corners.reserve(carried.size());
  for (G::Attrib attrib : carried) {
    VertexArray corner = saved.saved(attrib);
    corners.push_back(cornerValues(corner, vertices, sources));
    corner.data = corners.back().data();
    corner.dataSize = sources.size() * std::size_t(corner.components);
    corner.buffer = 0;
    corner.offset = 0;
    m_base->bindArray(attrib, corner);
    m_base->setAttribute(attrib);
  }
  drawArrays(primitive, 0, int(triangles.size() / 3));
  if (stippled)
    disableArray(kArrStippleCoords);
  m_staticBuffers = staticBuffers;
  setXform();
}
