// Thick lines on the CPU: every polyline of a line draw is taken to window pixels, widened there
// by the extended line-weight style client to the lineweight with its end and join styles, and
// drawn as one list of triangles with the program in force.

#include "HxSrRndNoGLMetafileReader.h"

#include "format/HxSrVisArrayWrapper.h"
#include "format/HxSrVisMetaRecType.h"
#include "lineweights/HxExExtendedLineWeightStyleClient.h"
#include "lineweights/HxSrRndNoGLLineweightGeometry.h"
#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using G = HxSrGL2ScGeneratedShaders;
using VertexArray = HxSrRndNoGLBaseShaderState::VertexArray;

// The client that collects what the style client hands out as triangles in normalised device
// coordinates, for one draw of the whole line draw, and for each triangle corner the polyline
// point whose vertex data it takes.
class TriangleClient : public HxExExtendedLineWeightStyleClient
{
public:
  // Round caps and joins are discs of as many segments as the lineweight's two half circles.
  TriangleClient(const float viewport[2], int lineweight) : m_width(viewport[0]), m_height(viewport[1])
  {
    const unsigned segments = 2 * HxSrRndNoGLLineweightGeometry::circlePoints(float(lineweight));
    for (unsigned i = 0; i <= segments; ++i) {
      const double a = 2 * 3.14159265358979323846 * i / segments;
      m_unit.emplace_back(std::cos(a), std::sin(a), 0);
    }
  }
  // Widens the polyline of `count` points from point `first` of `pixels`.
  void widen(const std::vector<HxGePoint3d>& pixels, std::size_t first, unsigned count)
  {
    m_first = std::uint32_t(first);
    m_discIndex = 0;
    process(&pixels[first], count);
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
    for (std::size_t i = 0; i + 1 < m_unit.size(); ++i) {
      put(centre, m_discIndex);
      put(centre + m_unit[i] * radius, m_discIndex);
      put(centre + m_unit[i + 1] * radius, m_discIndex);
    }
    return true;
  }
  std::vector<float> triangles;
  std::vector<std::uint32_t> sources; // the polyline point of each corner

private:
  // Window pixels back to normalised device coordinates.
  void put(const HxGePoint3d& p, std::uint32_t index)
  {
    triangles.insert(triangles.end(), {float(2 * p.x / m_width - 1), float(2 * p.y / m_height - 1), float(p.z)});
    sources.push_back(m_first + index);
  }
  double m_width, m_height;
  std::vector<HxGeVector3d> m_unit;
  std::uint32_t m_first = 0;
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

// The vertex colours of the corners, four components of the colour array's type each.
template <class T>
std::vector<T> cornerColors(const VertexArray& colors, const std::vector<std::uint32_t>& vertices,
                            const std::vector<std::uint32_t>& sources)
{
  std::vector<T> out(4 * sources.size());
  const T* in = static_cast<const T*>(colors.data);
  for (std::size_t i = 0; i < sources.size(); ++i)
    std::copy_n(in + 4 * std::size_t(vertices[sources[i]]), 4, &out[4 * i]);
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
  const HxGeMatrix3d& m = m_transforms.current();
  double clip[4];
  for (int r = 0; r < 4; ++r)
    clip[r] = m(r, 0) * p[0] + m(r, 1) * p[1] + m(r, 2) * p[2] + m(r, 3);
  if (clip[3] == 0)
    return false;
  pixel = HxGePoint3d((clip[0] / clip[3] + 1) / 2 * m_viewportPixels[0],
                      (clip[1] / clip[3] + 1) / 2 * m_viewportPixels[1], clip[2] / clip[3]);
  return true;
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
  if (!antiAliased && drawLinesFromCache(mode, start, end, indexes, lineweight, style, false))
    return true;
  if ((lineweight >= 2 || antiAliased) &&
      drawThickLinesGeometryShader(mode, start, end, indexes, std::max(lineweight, 1), style, antiAliased))
    return true;
  if (!antiAliased && drawLinesFromCache(mode, start, end, indexes, lineweight, style, true))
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

  TriangleClient client(m_viewportPixels, lineweight);
  client.halfWidth = lineweight / 2.0;
  client.lineweight = lineweight;
  client.endStyle = (style >> 2) & 7;
  client.joinStyle = (style >> 5) & 7;
  if (mode == kPrimLines) {
    for (std::size_t i = 0; i + 1 < pixels.size(); i += 2)
      client.widen(pixels, i, 2);
  } else {
    client.widen(pixels, 0, unsigned(pixels.size()));
  }
  if (client.triangles.empty())
    return true;

  // The widened triangles carry the pattern distances of a stippled draw and the vertex colours;
  // every other array is set aside for them.
  const VertexArray colors = m_base->array(G::a_VertColor);
  const bool stippled = option(G::stippling) && m_base->array(G::a_StippleCoord).data;
  const bool colored = colors.data && colors.components == 4 &&
                       (colors.type == GL_UNSIGNED_BYTE || colors.type == GL_FLOAT) &&
                       colors.elements() > *std::max_element(order.begin(), order.end());
  std::array<VertexArray, G::kNumAttribs> saved;
  for (unsigned a = 0; a < G::kNumAttribs; ++a) {
    saved[a] = m_base->array(G::Attrib(a));
    if (saved[a].data && a != G::a_VertPosition) {
      const int location = m_base->attribLocation(G::Attrib(a));
      if (location >= 0)
        gl()->noglDisableVertexAttribArray(std::uint32_t(location));
      m_base->unbindArray(G::Attrib(a));
    }
  }
  const bool staticBuffers = m_staticBuffers;
  m_staticBuffers = false; // the triangles are gone after the draw: no buffer is cached for them
  static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  m_uniforms->setFloats(G::u_XformMatrix, kIdentity, 16);
  // The triangles are in clip space already: no metafile transform is left to apply to them.
  setOption(G::xformNormals, false);
  HxSrVisArrayWrapper widened;
  widened.setArray(HxSrVisArrayWrapper::kVertexes, client.triangles.data(), std::uint32_t(client.triangles.size()),
                   HxSrVisArrayWrapper::kDs32);
  enableArray(kArrVertexes, widened);
  HxSrVisArrayWrapper along, cornerColor;
  if (stippled)
    enableDrawArray(kArrStippleCoords, along, HxSrVisArrayWrapper::kDepths,
                    patternDistances(pixels, mode, client.sources));
  if (colored) {
    // A loop's closing point is its first vertex.
    std::vector<std::uint32_t> vertices(order);
    if (mode == kPrimLineLoop)
      vertices.push_back(order.front());
    if (colors.type == GL_UNSIGNED_BYTE)
      enableDrawArray(kArrColors, cornerColor, HxSrVisArrayWrapper::kColors,
                      cornerColors<std::uint8_t>(colors, vertices, client.sources));
    else
      enableDrawArray(kArrColors, cornerColor, HxSrVisArrayWrapper::kColors,
                      cornerColors<float>(colors, vertices, client.sources));
  }
  drawArrays(GL_TRIANGLES, 0, int(client.triangles.size() / 3));
  if (stippled)
    disableArray(kArrStippleCoords);
  if (colored)
    disableArray(kArrColors);

  m_staticBuffers = staticBuffers;
  setXform();
  for (unsigned a = 0; a < G::kNumAttribs; ++a) {
    if (saved[a].data) {
      m_base->bindArray(G::Attrib(a), saved[a]);
      m_base->setAttribute(G::Attrib(a));
    }
  }
  return true;
}
