// Thick lines and points of the metafiles: the reader hands each segment and point over; plain
// (round) segments and round points are collected and drawn in one go per primitive, by the
// lineweight vertex shader, as wide lines with round dots, or as point sprites; where the
// lineweight is too large for the GPU paths each is drawn at once as a round-capped strip.
// Styled polylines are widened in the drawing plane by the extended line-weight style client.

#include "HxSrRndNoGLLocalRendition.h"

#include "HxSrGL2SSWrapOptimizedPointOut.h"
#include "format/HxSrVisMetaRecType.h"
#include "lineweights/HxExExtendedLineWeightStyleClient.h"
#include "lineweights/HxSrRndNoGLLineweightGeometry.h"
#include "srvis/GLFunctions.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using G = HxSrGL2ScGeneratedShaders;
using Geometry = HxSrRndNoGLLineweightGeometry;
using Callback = HxSrRndNoGLMetafileReaderCallback;
using Lwd = HxSrRndNoGLLwdState;
using VertexArray = HxSrRndNoGLBaseShaderState::VertexArray;

constexpr unsigned kGlLineSmooth = 0x0B20;
static_assert(Callback::LwVertexData::kNumRows == Geometry::kNumRows, "a record has one pointer per row");

bool perspectiveTransform(const HxGeMatrix3d& m)
{
  return m(3, 0) != 0 || m(3, 1) != 0 || m(3, 2) != 0;
}

Geometry::RowMask rowsOf(const Callback::LwVertexData* data)
{
  Geometry::RowMask rows = 0;
  if (data)
    for (unsigned r = 0; r < Geometry::kNumRows; ++r)
      if (data->rows[r])
        rows |= 1u << r;
  return rows;
}

std::array<const float*, Geometry::kNumRows> rowPointers(const Callback::LwVertexData* data)
{
  std::array<const float*, Geometry::kNumRows> rows{};
  if (data)
    std::copy(std::begin(data->rows), std::end(data->rows), rows.begin());
  return rows;
}

void packExtendedPoint(std::vector<float>& packed, const HxGePoint3d& p, const Callback::LwVertexData* data)
{
  Geometry::packExtendedPoint(packed, {float(p.x), float(p.y), float(p.z)}, rowsOf(data), rowPointers(data));
}

// The present rows' values of one record, without its position.
void appendRowValues(std::vector<float>& to, const Callback::LwVertexData* data)
{
  if (data)
    for (unsigned r = 0; r < Geometry::kNumRows; ++r)
      if (data->rows[r])
        to.insert(to.end(), data->rows[r], data->rows[r] + Geometry::g_lwVertexDataCompose[r].floats);
}

// Arrays of floats bound for the draws of its life, given back in reverse order when it ends.
class SwappedArrays
{
public:
  explicit SwappedArrays(HxSrRndNoGLMetafileReader& reader) : m_reader(reader) {}
  ~SwappedArrays()
  {
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
      m_reader.temporaryArraySwapEnd(it->first, it->second);
  }
  SwappedArrays(const SwappedArrays&) = delete;
  SwappedArrays& operator=(const SwappedArrays&) = delete;

  void swap(unsigned type, const float* data, unsigned vertices)
  {
    m_saved.emplace_back(type, m_reader.temporaryArraySwap(type, data, int(vertices)));
  }
  // Positions, then each present row, of n vertices in planar layout.
  void swapPlanar(const float* planar, Geometry::RowMask rows, unsigned n)
  {
    swap(kArrVertexes, planar, n);
    const float* at = planar + 3 * std::size_t(n);
    for (unsigned r = 0; r < Geometry::kNumRows; ++r)
      if ((rows >> r) & 1u) {
        swap(Geometry::g_lwVertexDataCompose[r].arrayType, at, n);
        at += std::size_t(n) * Geometry::g_lwVertexDataCompose[r].floats;
      }
  }

private:
  HxSrRndNoGLMetafileReader& m_reader;
  std::vector<std::pair<unsigned, VertexArray>> m_saved;
};

// The lineweight vertex shader for as long as it lives, with the depth offset where the
// reader's settings ask for it.
class ShaderWidening
{
public:
  explicit ShaderWidening(HxSrRndNoGLMetafileReader& reader) : m_reader(reader)
  {
    m_depthOffset = m_reader.lineweightDepthOffset() && !m_reader.option(G::depthOffset);
    if (m_depthOffset)
      m_reader.setOption(G::depthOffset, true);
    m_reader.setOption(G::vshadLineweight, true);
    m_reader.setOption(G::lineweight, true);
  }
  ~ShaderWidening()
  {
    m_reader.setOption(G::lineweight, false);
    m_reader.setOption(G::vshadLineweight, false);
    if (m_depthOffset)
      m_reader.setOption(G::depthOffset, false);
  }
  ShaderWidening(const ShaderWidening&) = delete;
  ShaderWidening& operator=(const ShaderWidening&) = delete;

private:
  HxSrRndNoGLMetafileReader& m_reader;
  bool m_depthOffset = false;
};

} // namespace

void HxSrRndNoGLMetafileReaderCallback::LwVertexData::unsafeSet(const LwVertexData& source) const
{
  for (unsigned r = 0; r < kNumRows; ++r)
    if (rows[r] && source.rows[r])
      std::copy_n(source.rows[r], Geometry::g_lwVertexDataCompose[r].floats, rows[r]);
}

// The view ------------------------------------------------------------------------------------

HxSrRndNoGLLocalRendition::LwdAxes HxSrRndNoGLLocalRendition::lineweightAxes() const
{
  const HxGeMatrix3d& m = m_reader.currentTransform();
  const HxGeVector3d r0(m(0, 0), m(0, 1), m(0, 2)), r1(m(1, 0), m(1, 1), m(1, 2));
  // Window x and y do not change along the view direction; each axis leaves the other alone.
  LwdAxes axes{r0.crossProduct(r1), r1.crossProduct(r0.crossProduct(r1)), r0.crossProduct(r1).crossProduct(r0)};
  if (axes.view.normalizeGetLength() <= 1e-300)
    return {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  axes.x = r1.crossProduct(axes.view);
  axes.y = axes.view.crossProduct(r0);
  axes.x.normalizeGetLength();
  axes.y.normalizeGetLength();
  if (axes.x.dotProduct(r0) < 0)
    axes.x = -axes.x;
  if (axes.y.dotProduct(r1) < 0)
    axes.y = -axes.y;
  return axes;
}

double HxSrRndNoGLLocalRendition::lineweightCoefficientAt(const HxGePoint3d& p) const
{
  // Window pixels a step of one drawing unit along window y covers at the point.
  const HxGeMatrix3d& m = m_reader.currentTransform();
  const float* pixels = m_reader.viewportPixels();
  const HxGeVector3d y = lineweightAxes().y;
  double c[4], dc[4];
  for (int r = 0; r < 4; ++r) {
    c[r] = m(r, 0) * p.x + m(r, 1) * p.y + m(r, 2) * p.z + m(r, 3);
    dc[r] = m(r, 0) * y.x + m(r, 1) * y.y + m(r, 2) * y.z;
  }
  if (std::fabs(c[3]) <= 1e-300)
    return 0;
  const double sx = pixels[0] / 2 * (dc[0] * c[3] - c[0] * dc[3]) / (c[3] * c[3]);
  const double sy = pixels[1] / 2 * (dc[1] * c[3] - c[1] * dc[3]) / (c[3] * c[3]);
  const double b = std::hypot(sx, sy);
  return b > 1e-10 ? 0.5 / b : 0;
}

// Segments ------------------------------------------------------------------------------------

bool HxSrRndNoGLLocalRendition::checkVDataContinuable(const std::vector<float>& records, const LwVertexData* data,
                                                      unsigned count)
{
  if (!data || !count)
    return true;
  const std::size_t size = Geometry::recordSize(rowsOf(data)) - 3;
  if (records.size() < size * count)
    return false;
  const float* last = records.data() + size * (count - 1);
  for (unsigned r = 0; r < Geometry::kNumRows; ++r)
    if (data->rows[r])
      for (unsigned c = 0; c < Geometry::g_lwVertexDataCompose[r].floats; ++c, ++last)
        if (std::fabs(double(*last) - double(data->rows[r][c])) >= 1e-8)
          return false;
  return true;
}

void HxSrRndNoGLLocalRendition::metafileDrawExtendedLine(const HxGePoint3d* points, const LwVertexData* data,
                                                         std::uint16_t flags)
{
  m_lwd.loadDefaultStyle();
  const int lineweight = m_lwd.m_lineweight;
  const bool plain = ((m_lwd.m_lineStyle >> 24) & 0xFFu) != 0 || (flags & kLwdPlain);
  const bool ends = !(flags & ~kLwdPlain) || (flags & kLwdLast);
  if (plain && ((m_lwd.m_lwdFlags & Lwd::kPointSprites) || lineweight < 2)) {
    packExtendedPoint(m_lwd.m_extPoints, points[0], data);
    packExtendedPoint(m_lwd.m_extPoints, points[1], data ? data + 1 : nullptr);
    if (ends)
      finalizeOptimizedLine(data);
    return;
  }
  if (plain) {
    const LwdAxes axes = lineweightAxes();
    HxGeVector3d d = points[1] - points[0];
    if (!perspectiveTransform(m_reader.currentTransform()))
      d = d - axes.view * d.dotProduct(axes.view);
    HxGeVector3d s = d.crossProduct(axes.view);
    if (d.normalizeGetLength() <= 1e-10 || s.normalizeGetLength() <= 1e-10) {
      metafileDrawExtendedPoint(points, data, 0);
      return;
    }
    const double h = lineweight * lineweightCoefficientAt(points[0]);
    renderLineCap(lineweight, points[0], points[1], d * h, s * h, data);
    return;
  }
  // Styled: one polyline while the segments run on from each other.
  std::vector<HxGePoint3d>& line = m_lwd.m_linePoints;
  if ((flags & kLwdSeparate) && !line.empty() &&
      (!points[0].isEqualTo(line.back()) ||
       !checkVDataContinuable(m_lwd.m_lineVertexData, data, unsigned(line.size()))))
    finalizeExtendedLine(data);
  if (line.empty()) {
    line.push_back(points[0]);
    appendRowValues(m_lwd.m_lineVertexData, data);
  }
  line.push_back(points[1]);
  appendRowValues(m_lwd.m_lineVertexData, data ? data + 1 : nullptr);
  if ((flags & kLwdLast) && (flags & kLwdClosed)) {
    line.push_back(line.front());
    const std::size_t size = Geometry::recordSize(rowsOf(data)) - 3;
    const std::vector<float> first(m_lwd.m_lineVertexData.begin(),
                                   m_lwd.m_lineVertexData.begin() + std::ptrdiff_t(size));
    m_lwd.m_lineVertexData.insert(m_lwd.m_lineVertexData.end(), first.begin(), first.end());
  }
  if (ends)
    finalizeExtendedLine(data);
}

void HxSrRndNoGLLocalRendition::renderLineCap(int lineweight, const HxGePoint3d& p0, const HxGePoint3d& p1,
                                              const HxGeVector3d& d, const HxGeVector3d& s, const LwVertexData* data)
{
  using Vec3 = Geometry::Vec3;
  const auto vec = [](double x, double y, double z) { return Vec3{float(x), float(y), float(z)}; };
  std::vector<float>& planar = m_lwd.m_extPoints;
  planar = Geometry::lineCapStrip(float(lineweight), vec(p0.x, p0.y, p0.z), vec(p1.x, p1.y, p1.z), vec(d.x, d.y, d.z),
                                  vec(s.x, s.y, s.z), m_lwd.m_lwdCircles);
  const unsigned n = unsigned(planar.size() / 3);
  const Geometry::RowMask rows = rowsOf(data);
  // The first half of the strip takes the first end's attributes, the second half the second's.
  for (unsigned r = 0; r < Geometry::kNumRows; ++r)
    if ((rows >> r) & 1u) {
      const unsigned floats = Geometry::g_lwVertexDataCompose[r].floats;
      for (unsigned v = 0; v < n; ++v) {
        const float* from = data[v < n / 2 ? 0 : 1].rows[r];
        planar.insert(planar.end(), from, from + floats);
      }
    }
  {
    SwappedArrays arrays(m_reader);
    arrays.swapPlanar(planar.data(), rows, n);
    m_reader.glesSafeDrawArrays(kPrimTriangleStrip, 0, int(n));
  }
  planar.clear();
}

void HxSrRndNoGLLocalRendition::finalizeOptimizedLine(const LwVertexData* data)
{
  const Geometry::RowMask rows = rowsOf(data);
  const unsigned n = unsigned(m_lwd.m_extPoints.size() / Geometry::recordSize(rows));
  const int lineweight = m_lwd.m_lineweight;
  {
    HxSrGL2SSWrapOptimizedPointOut sprites(m_reader, lineweight, false);
    if (!(m_lwd.m_lwdFlags & Lwd::kWideLines)) {
      // Each segment a quad with its caps that the lineweight vertex shader widens.
      const bool directions = !((rows >> 3) & 1u); // secondary normals carry them otherwise
      const std::vector<Geometry::Batch> batches =
          Geometry::buildExpandedBatches(m_lwd.m_extPoints, rows, float(lineweight));
      const ShaderWidening widening(m_reader);
      for (const Geometry::Batch& batch : batches) {
        const unsigned vertices = batch.segments * 8;
        m_lwd.m_lineVertexData = batch.positions;
        m_lwd.m_lineVertexData.insert(m_lwd.m_lineVertexData.end(), batch.rows.begin(), batch.rows.end());
        m_lwd.m_lwdIndices = batch.indices;
        SwappedArrays arrays(m_reader);
        arrays.swapPlanar(m_lwd.m_lineVertexData.data(), rows, vertices);
        if (directions)
          arrays.swap(kArrSecondaryNormals, batch.directions.data(), vertices);
        arrays.swap(kArrSpriteCoords, batch.spriteCoords.data(), vertices);
        m_reader.drawElements(kPrimTriangles, int(m_lwd.m_lwdIndices.size()), m_lwd.m_lwdIndices.data());
      }
      m_lwd.m_lwdIndices.clear();
    } else if (n) {
      // GL wide lines, and a round dot at every segment end for the joins and ends.
      const float* planar = m_lwd.m_extPoints.data();
      if (rows && n > 1) {
        Geometry::replicateExtendedPoints(m_lwd.m_lineVertexData, m_lwd.m_extPoints, rows, n);
        planar = m_lwd.m_lineVertexData.data();
      }
      SwappedArrays arrays(m_reader);
      arrays.swapPlanar(planar, rows, n);
      const GLFunctions* gl = m_reader.shaderBase()->gl();
      gl->noglEnable(kGlLineSmooth);
      gl->noglLineWidth(float(lineweight));
      m_reader.glesSafeDrawArrays(kPrimLines, 0, int(n));
      gl->noglLineWidth(1.0f);
      gl->noglDisable(kGlLineSmooth);
      sprites.activate();
      m_reader.glesSafeDrawArrays(kPrimPoints, 0, int(n));
    }
  }
  m_lwd.m_lineVertexData.clear();
  m_lwd.m_extPoints.clear();
}

// Points --------------------------------------------------------------------------------------

void HxSrRndNoGLLocalRendition::metafileDrawExtendedPoint(const HxGePoint3d* point, const LwVertexData* data,
                                                          std::uint16_t flags)
{
  m_lwd.loadDefaultStyle();
  const int lineweight = m_lwd.m_lineweight;
  const bool round =
      (m_lwd.viewportLineStyle() & 0xFFu) != 0 || (m_lwd.m_lwdFlags & Lwd::kPixelSetting) || (flags & kLwdPlain);
  const bool ends = !(flags & ~kLwdPlain) || (flags & kLwdLast);
  if (round && !(m_lwd.m_lwdFlags & Lwd::kPointSprites) && lineweight >= 2) {
    // A disc: a round-capped strip whose two ends meet.
    const double e = lineweight * lineweightCoefficientAt(*point);
    const LwdAxes axes = lineweightAxes();
    LwVertexData twice[2];
    if (data)
      twice[0] = twice[1] = *data;
    renderLineCap(lineweight, *point, *point, axes.y * e, axes.x * e, data ? twice : nullptr);
    return;
  }
  packExtendedPoint(m_lwd.m_extPoints, *point, data);
  if (!ends)
    return;
  if (round)
    finalizeOptimizedPoint(data);
  else
    finalizeExtendedPoint(data);
}

void HxSrRndNoGLLocalRendition::finalizeExtendedPoint(const LwVertexData* data)
{
  const Geometry::RowMask rows = rowsOf(data);
  const unsigned n = unsigned(m_lwd.m_extPoints.size() / Geometry::recordSize(rows));
  const float* planar = m_lwd.m_extPoints.data();
  std::vector<float> converted;
  if (rows && n > 1) {
    // The styled polyline's records may be in use: the planar copy goes elsewhere then.
    std::vector<float>& to = m_lwd.m_lineVertexData.empty() ? m_lwd.m_lineVertexData : converted;
    Geometry::replicateExtendedPoints(to, m_lwd.m_extPoints, rows, n);
    planar = to.data();
  }
  if (n) {
    SwappedArrays arrays(m_reader);
    arrays.swapPlanar(planar, rows, n);
    m_reader.glesSafeDrawArrays(kPrimPoints, 0, int(n));
  }
  if (planar == m_lwd.m_lineVertexData.data())
    m_lwd.m_lineVertexData.clear();
  m_lwd.m_extPoints.clear();
}

void HxSrRndNoGLLocalRendition::finalizeOptimizedPoint(const LwVertexData* data)
{
  const HxSrGL2SSWrapOptimizedPointOut sprites(m_reader, m_lwd.m_lineweight, true);
  finalizeExtendedPoint(data);
}

// Styled polylines ----------------------------------------------------------------------------

namespace {

// The GL side of the style client: each polygon a triangle fan with the attributes of the
// polyline vertices its points come from, each round cap or join a round dot of the rendition.
class HxExSrGL2ExtendedLineWeightStyleClient : public HxExExtendedLineWeightStyleClient
{
public:
  struct Context
  {
    HxSrRndNoGLLocalRendition& rendition;
    HxSrRndNoGLMetafileReader& reader;
    std::vector<float>& extPoints;
    const std::vector<float>& lineVertexData;
    const Callback::LwVertexData* data;
    unsigned recordSize;
  };
  explicit HxExSrGL2ExtendedLineWeightStyleClient(const Context& context)
      : m_context(context), m_rows(rowsOf(context.data))
  {}

  bool elsPolygonOut(const HxGePoint3d* points, unsigned count) override
  {
    std::vector<float>& planar = m_context.extPoints;
    planar.clear();
    for (unsigned i = 0; i < count; ++i)
      planar.insert(planar.end(), {float(points[i].x), float(points[i].y), float(points[i].z)});
    unsigned offset = 0;
    for (unsigned r = 0; r < Geometry::kNumRows; ++r)
      if ((m_rows >> r) & 1u) {
        const unsigned floats = Geometry::g_lwVertexDataCompose[r].floats;
        for (unsigned i = 0; i < count; ++i) {
          const float* from = vertexRecord(outputIndices[i]) + offset;
          planar.insert(planar.end(), from, from + floats);
        }
        offset += floats;
      }
    {
      SwappedArrays arrays(m_context.reader);
      arrays.swapPlanar(planar.data(), m_rows, count);
      m_context.reader.glesSafeDrawArrays(kPrimTriangleFan, 0, int(count));
    }
    planar.clear();
    return true;
  }
  bool elsCircleOut(const HxGePoint3d& centre, const HxGeVector3d&, double) override
  {
    // The dot takes the attributes of the vertex the cap or join belongs to.
    Callback::LwVertexData record;
    if (m_context.data) {
      m_values.assign(vertexRecord(outputIndices[0]), vertexRecord(outputIndices[0]) + (m_context.recordSize - 3));
      unsigned offset = 0;
      for (unsigned r = 0; r < Geometry::kNumRows; ++r)
        if ((m_rows >> r) & 1u) {
          record.rows[r] = m_values.data() + offset;
          offset += Geometry::g_lwVertexDataCompose[r].floats;
        }
    }
    m_context.rendition.metafileDrawExtendedPoint(&centre, m_context.data ? &record : nullptr,
                                                  HxSrRndNoGLMetafileReaderCallback::kLwdPlain);
    return true;
  }

private:
  const float* vertexRecord(std::uint32_t index) const
  {
    return m_context.lineVertexData.data() + std::size_t(index) * (m_context.recordSize - 3);
  }
  Context m_context;
  Geometry::RowMask m_rows;
  std::vector<float> m_values;
};

} // namespace

void HxSrRndNoGLLocalRendition::finalizeExtendedLine(const LwVertexData* data)
{
  std::vector<HxGePoint3d>& line = m_lwd.m_linePoints;
  if (line.empty())
    return;
  const double h = m_lwd.m_lineweight * lineweightCoefficientAt(line.front());
  HxExSrGL2ExtendedLineWeightStyleClient client(
      {*this, m_reader, m_lwd.m_extPoints, m_lwd.m_lineVertexData, data, Geometry::recordSize(rowsOf(data))});
  client.normal = lineweightAxes().view;
  client.lineweight = 2 * h;
  client.halfWidth = h;
  client.endStyle = std::int32_t((m_lwd.m_lineStyle >> 8) & 0xFFu);
  client.joinStyle = std::int32_t((m_lwd.m_lineStyle >> 16) & 0xFFu);
  client.process(line.data(), unsigned(line.size()));
  line.clear();
  m_lwd.m_lineVertexData.clear();
}
