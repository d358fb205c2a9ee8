// Thick lines and points that neither the lineweight cache nor the geometry shader draws go to
// the rendition one segment or point at a time, with the attributes of their vertices: it
// widens them in the drawing plane to the lineweight and the line style in force.

#include "HxSrRndNoGLMetafileReader.h"

#include "format/HxSrVisArrayWrapper.h"
#include "format/HxSrVisMetaRecType.h"
#include "ge/HxGePoint3d.h"
#include "lineweights/HxSrRndNoGLLineweightGeometry.h"
#include "shaders/HxSrRndNoGLShaderStateArraysSaver.h"
#include "srvis/GLFunctions.h"
#include "srvis/HxSrRndLocalContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using G = HxSrGL2ScGeneratedShaders;
using VertexArray = HxSrRndNoGLBaseShaderState::VertexArray;
using Callback = HxSrRndNoGLMetafileReaderCallback;
using Geometry = HxSrRndNoGLLineweightGeometry;

// The types readFloats can convert. SegmentRecords leaves out an array of another type, since
// readFloats would write nothing for it and the record would keep stale values.
bool readable(std::uint32_t type)
{
  switch (type) {
  case GL_FLOAT:
  case GL_DOUBLE:
  case GL_UNSIGNED_BYTE:
  case GL_UNSIGNED_SHORT:
  case GL_SHORT:
  case GL_INT:
  case GL_UNSIGNED_INT: return true;
  default: return false;
  }
}

// One vertex's values of an array as floats; normalised byte colours are read as 0 to 1.
void readFloats(const VertexArray& array, std::uint32_t vertex, unsigned n, float* out)
{
  // Values are indexed as tightly packed: with n = 4, vertex 3 starts at value 12.
  const std::size_t at = std::size_t(vertex) * n;
  auto copy = [&](const auto* values, float scale) {
    for (unsigned c = 0; c < n; ++c)
      out[c] = float(values[at + c]) * scale;
  };
  switch (array.type) {
  case GL_FLOAT: copy(static_cast<const float*>(array.data), 1.0f); break;
  case GL_DOUBLE: copy(static_cast<const double*>(array.data), 1.0f); break;
  case GL_UNSIGNED_BYTE:
    copy(static_cast<const std::uint8_t*>(array.data), array.normalized ? 1.0f / 255.0f : 1.0f);
    break;
  case GL_UNSIGNED_SHORT: copy(static_cast<const std::uint16_t*>(array.data), 1.0f); break;
  case GL_SHORT: copy(static_cast<const std::int16_t*>(array.data), 1.0f); break;
  case GL_INT: copy(static_cast<const std::int32_t*>(array.data), 1.0f); break;
  case GL_UNSIGNED_INT: copy(static_cast<const std::uint32_t*>(array.data), 1.0f); break;
  default: break;
  }
}

// The two vertex records of a segment (or one of a point), their values copied from the
// draw's arrays into rows of two consecutive vertices.
class SegmentRecords
{
public:
  // `last` is the largest vertex number that load will be asked for. An array too short to hold it
  // is left out here as a whole, so load needs no range check of its own.
  SegmentRecords(const HxSrRndNoGLBaseShaderState& state, bool stippled, std::uint32_t last)
  {
    unsigned offset = 0;
    for (unsigned r = 0; r < Geometry::kNumRows; ++r) {
      const Geometry::Row& row = Geometry::g_lwVertexDataCompose[r];
      // A row left out keeps a null array in m_arrays, which is what the later loops test, and
      // takes no room in m_values.
      if (row.arrayType == kArrStippleCoords && !stippled)
        continue;
      const VertexArray& array = state.array(G::Attrib(row.shaderAttrib));
      // The component count must match the row's float count exactly, because readFloats uses that
      // count as its step through the array. An array of 10 elements serves up to vertex 9.
      if (!array.data || array.components != int(row.floats) || array.elements() <= last || !readable(array.type))
        continue;
      m_arrays[r] = array;
      m_offsets[r] = offset;
      // A row has room for both vertices side by side. If the first two rows kept have 4 and 3
      // floats, they start at 0 and 8, and m_values ends with 14 floats.
      offset += 2 * row.floats;
      m_present = true;
    }
    // The size has to be final before the row pointers are taken below: a later growth could move
    // the storage and leave them dangling.
    m_values.resize(offset);
    for (unsigned r = 0; r < Geometry::kNumRows; ++r)
      if (m_arrays[r].data) {
        m_records[0].rows[r] = m_values.data() + m_offsets[r];
        m_records[1].rows[r] = m_records[0].rows[r] + Geometry::g_lwVertexDataCompose[r].floats;
      }
  }
  // Null when the draw has no attribute a record carries.
  const Callback::LwVertexData* load(std::uint32_t a, std::uint32_t b)
  {
    if (!m_present)
      return nullptr;
    // Overwrites the values of the previous call, so the returned records hold good until the next
    // load. A point passes the same vertex twice and fills both records alike.
    for (unsigned r = 0; r < Geometry::kNumRows; ++r)
      if (m_arrays[r].data) {
        const unsigned n = Geometry::g_lwVertexDataCompose[r].floats;
        readFloats(m_arrays[r], a, n, m_records[0].rows[r]);
        readFloats(m_arrays[r], b, n, m_records[1].rows[r]);
      }
    return m_records;
  }

private:
  std::array<VertexArray, Geometry::kNumRows> m_arrays{};
  std::array<unsigned, Geometry::kNumRows> m_offsets{};
  std::vector<float> m_values;
  // Their row pointers lead into m_values, which must therefore keep its storage once the
  // constructor has run.
  Callback::LwVertexData m_records[2];
  bool m_present = false;
};

} // namespace

// Turns the range [start, end) into vertex numbers appended to `order`, reading them through the
// index array if there is one. It stops with false at the first number not below `vertices`;
// `order` then holds those before it.
bool HxSrRndNoGLMetafileReader::drawingOrder(std::int64_t start, std::int64_t end, const HxSrVisArrayWrapper* indexes,
                                             std::size_t vertices, std::vector<std::uint32_t>& order)
{
  for (std::int64_t k = start; k < end; ++k) {
    std::uint32_t v = std::uint32_t(k);
    // An index size other than 16 or 32 bits yields the largest 32-bit number, which the check
    // below turns down like an index out of range.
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

// Any type but GL_FLOAT is read as double and three components are assumed, so the caller must
// have checked both, as drawExtended does.
double HxSrRndNoGLMetafileReader::coordinate(const VertexArray& positions, std::uint32_t v, int c)
{
  return positions.type == GL_FLOAT ? double(static_cast<const float*>(positions.data)[3 * v + c])
                                    : static_cast<const double*>(positions.data)[3 * v + c];
}

bool HxSrRndNoGLMetafileReader::drawThickPoints(std::int64_t start, std::int64_t end,
                                                const HxSrVisArrayWrapper* indexes)
{
  // The null argument says that the line style is not wanted. At a lineweight of 0 or 1 nothing is
  // drawn here and the result is false.
  if (m_callback->metafileGetLineweightConfiguration(nullptr) < 2 || !m_runtime)
    return false;
  return drawExtended(kPrimPoints, start, end, indexes);
}

bool HxSrRndNoGLMetafileReader::drawArrayLwd(unsigned mode, int first, int count, bool antiAliased)
{
  // The sum is made in 64 bits, so a large `first` plus `count` cannot overflow an int.
  return drawThickLines(mode, first, std::int64_t(first) + count, nullptr, antiAliased);
}

bool HxSrRndNoGLMetafileReader::drawElementsLwd(unsigned mode, int count, const HxSrVisArrayWrapper& indices,
                                                unsigned offset, bool antiAliased)
{
  // The range counts positions in the index array, not vertices: offset 6 with count 4 reads the
  // indices 6 to 9.
  return drawThickLines(mode, offset, std::int64_t(offset) + count, &indices, antiAliased);
}

// Tries the ways of drawing a thick line in turn: the cache, the geometry shader, the cache again
// with afterGeometryShader set, and last the rendition, segment by segment. The first that
// succeeds ends the search; false means that none of them took the draw.
bool HxSrRndNoGLMetafileReader::drawThickLines(unsigned mode, std::int64_t start, std::int64_t end,
                                               const HxSrVisArrayWrapper* indexes, bool antiAliased)
{
  // GL numbers lines, line loop and line strip 1 to 3; points and triangles are not handled here.
  if (mode < 1 || mode > 3)
    return false;
  std::uint8_t style = 0;
  const int lineweight = m_callback->metafileGetLineweightConfiguration(&style);
  // Smoothed lines are never cached: the quads would lose the smoothing GL gives thin lines.
  const bool smoothed = antiAliased;
  // Anti-aliased lines with a level, and highlighted ones whatever their width, are widened and
  // faded by the geometry shader; GL smoothing is only for the viewport's lines without a level.
  antiAliased = antiAliased && (std::fabs(linesAntiAliasingWidth()) > 1e-8f || linesAntiAliasingMode() == 2);
  const auto fromCache = [&](bool afterGeometryShader) {
    const int count = int(end - start);
    return indexes
               ? drawElementsLwdCache(mode, count, *indexes, unsigned(start), lineweight, style, afterGeometryShader)
               : drawArrayLwdCache(mode, int(start), count, lineweight, style, afterGeometryShader);
  };
  if (!smoothed && fromCache(false))
    return true;
  // Anti-aliased lines come here even at lineweight 0 or 1, and the shader is then given at least
  // 1. Without anti-aliasing a lineweight below 2 skips this step.
  if ((lineweight >= 2 || antiAliased) &&
      drawThickLinesGeometryShader(mode, start, end, indexes, std::max(lineweight, 1), style, antiAliased))
    return true;
  if (!smoothed && fromCache(true))
    return true;
  if (lineweight < 2 || !m_runtime)
    return false;
  return drawExtended(mode, start, end, indexes);
}

// Returns false if the positions are not three floats or doubles per vertex. Every other outcome
// is true, including a draw that turns out to have nothing to draw.
bool HxSrRndNoGLMetafileReader::drawExtended(unsigned mode, std::int64_t start, std::int64_t end,
                                             const HxSrVisArrayWrapper* indexes)
{
  const VertexArray positions = m_base->array(G::a_VertPosition);
  if (!positions.data || positions.components != 3 || (positions.type != GL_FLOAT && positions.type != GL_DOUBLE))
    return false;
  // A draw naming a vertex past the array draws nothing.
  std::vector<std::uint32_t> order;
  // The test for an empty order also protects what follows: max_element would have no element to
  // give, and a loop would have no back or front.
  if (!drawingOrder(start, end, indexes, positions.elements(), order) || order.empty())
    return true;
  // Built once for the whole draw with the largest vertex number in use, so an array is either
  // good for all the segments or left out of all of them.
  SegmentRecords records(*m_base, option(G::stippling), *std::max_element(order.begin(), order.end()));
  const auto point = [&](std::uint32_t v) {
    return HxGePoint3d(coordinate(positions, v, 0), coordinate(positions, v, 1), coordinate(positions, v, 2));
  };
  // The rendition binds arrays of its own for what it draws; the draw's come back afterwards.
  const HxSrRndNoGLShaderStateArraysSaver saved(*m_base, 0);
  const std::size_t n = order.size();
  if (mode == kPrimPoints) {
    for (std::size_t i = 0; i < n; ++i) {
      const HxGePoint3d p = point(order[i]);
      // A lone point has no flags. Three points get kLwdPolyline twice, then kLwdPolyline with
      // kLwdLast.
      const std::uint16_t flags = n == 1       ? 0
                                  : i + 1 == n ? Callback::kLwdPolyline | Callback::kLwdLast
                                               : Callback::kLwdPolyline;
      m_callback->metafileDrawExtendedPoint(&p, records.load(order[i], order[i]), flags);
    }
    return true;
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> segments;
  // Four vertices give the segments 0-1 and 2-3 as lines, and 0-1, 1-2 and 2-3 as a strip or loop.
  // An odd vertex at the end of separate lines has no partner and is dropped.
  for (std::size_t i = 0; i + 1 < n; i += mode == kPrimLines ? 2 : 1)
    segments.emplace_back(order[i], order[i + 1]);
  // The closing segment comes last, so in a loop it is the one that carries kLwdLast.
  if (mode == kPrimLineLoop)
    segments.emplace_back(order.back(), order.front());
  // With fewer than three vertices the kind stays 0, and then no segment is marked as last either.
  // A strip of four vertices has three segments, and the third adds kLwdLast to kLwdPolyline.
  std::uint16_t kind = 0;
  if (n >= 3)
    kind = mode == kPrimLines      ? Callback::kLwdPolyline | Callback::kLwdSeparate
           : mode == kPrimLineLoop ? Callback::kLwdPolyline | Callback::kLwdClosed
                                   : Callback::kLwdPolyline;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const HxGePoint3d ends[2] = {point(segments[k].first), point(segments[k].second)};
    const std::uint16_t flags = kind && k + 1 == segments.size() ? kind | Callback::kLwdLast : kind;
    m_callback->metafileDrawExtendedLine(ends, records.load(segments[k].first, segments[k].second), flags);
  }
  return true;
}

// Puts client floats in the place of an attribute's array for a draw and returns the binding it
// replaced. The caller hands that to temporaryArraySwapEnd with the same type, and keeps `data`
// alive until the draw is issued, as the draw may read it directly.
HxSrRndNoGLBaseShaderState::VertexArray HxSrRndNoGLMetafileReader::temporaryArraySwap(unsigned type, const float* data,
                                                                                      int vertices)
{
  const G::Attrib attrib = arrayAttrib(type);
  const VertexArray saved = m_base->binding(attrib);
  VertexArray swapped;
  swapped.data = data;
  swapped.components = int(hxSrVisArrayTypeComponents(type));
  // Counted in floats, not bytes: 4 vertices of 3 components make 12, and the stream below gets 48
  // bytes.
  swapped.dataSize = std::size_t(vertices) * std::size_t(swapped.components);
  swapped.type = GL_FLOAT;
  if (m_streaming && swapped.dataSize) {
    // A stream the GL could not size leaves the draw to read the client copy.
    const bool streamed = stream(m_streams[attrib], GL_ARRAY_BUFFER, swapped.dataSize * sizeof(float), data);
    // While a buffer stays bound, GL takes an attribute pointer as an offset into it, which would
    // be wrong for a client copy.
    gl()->noglBindBuffer(GL_ARRAY_BUFFER, 0);
    if (streamed)
      swapped.buffer = m_streams[attrib].name;
  }
  m_base->bindArray(attrib, swapped);
  m_base->setAttribute(attrib);
  return saved;
}

// If there was no array before the swap, the attribute is disabled, so that later draws do not
// read the temporary data. A negative location means that the program has no such attribute and
// there is nothing to disable.
void HxSrRndNoGLMetafileReader::temporaryArraySwapEnd(unsigned type, const VertexArray& saved)
{
  const G::Attrib attrib = arrayAttrib(type);
  m_base->bindArray(attrib, saved);
  if (saved.data)
    m_base->setAttribute(attrib);
  else if (const int location = m_base->attribLocation(attrib); location >= 0)
    gl()->noglDisableVertexAttribArray(std::uint32_t(location));
}

void HxSrRndNoGLMetafileReader::glesSafeDrawArrays(unsigned mode, int first, int count)
{
  // Comes before the validation, which asks the shader state about the draw and so should see the
  // exchanged one.
  exchangeIfPending();
  if (m_prev.markerHidden || skippedByTransparencyPass() || count <= 0 ||
      !m_shaderState->validateDrawArrays(mode, first, count))
    return;
  m_context->glesSafeDrawArrays(mode, first, count);
  // Reached for draws that were issued; skipped ones add nothing to the work in flight.
  boundWorkInFlight(std::uint64_t(count));
}

void HxSrRndNoGLMetafileReader::drawElements(unsigned mode, int count, const std::uint16_t* indices)
{
  exchangeIfPending();
  if (m_prev.markerHidden || skippedByTransparencyPass() || count <= 0)
    return;
  // The indices are read here, so they must be in client memory, and the count test above ensures
  // there is at least one. Validating the largest as a draw of one vertex covers the rest: for 0,
  // 1, 2, 2, 1, 3 vertex 3 is checked.
  const std::uint16_t largest = *std::max_element(indices, indices + count);
  if (!m_shaderState->validateDrawArrays(mode, int(largest), 1))
    return;
  gl()->noglDrawElements(mode, count, GL_UNSIGNED_SHORT, indices);
  boundWorkInFlight(std::uint64_t(count));
}
