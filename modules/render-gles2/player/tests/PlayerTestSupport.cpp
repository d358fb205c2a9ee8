/*
 * Supplies what the player tests share: writers that append arrays and records to a container,
 * fixtures that prepare a GL context and a reader, and helpers for geometry and pixel checks. A
 * reader test calls setUpReader once, then brackets its drawing with beginPass and endPass before
 * reading pixels back.
 */
#include "PlayerTestSupport.h"

#include "gl/GLES2Loader.h"

#include <GL/gl.h>

#include <cstdlib>

std::uint32_t RecordWriter::floats(HxSrVisArrayWrapper::Type kind, const std::vector<float>& values)
{
  // The count passed is of single floats, not points: two xyz points give 6.
  HxSrVisArrayWrapper array;
  array.setArray(kind, values.data(), std::uint32_t(values.size()), HxSrVisArrayWrapper::kDs32);
  return m_container.appendArray(std::move(array));
}

std::uint32_t RecordWriter::bytes(HxSrVisArrayWrapper::Type kind, const std::vector<std::uint8_t>& values)
{
  HxSrVisArrayWrapper array;
  array.setArray(kind, values.data(), std::uint32_t(values.size()), HxSrVisArrayWrapper::kDs8);
  return m_container.appendArray(std::move(array));
}

std::uint32_t RecordWriter::indexes(const std::vector<std::uint32_t>& values)
{
  HxSrVisArrayWrapper array;
  array.setArray(HxSrVisArrayWrapper::kIndexes, values.data(), std::uint32_t(values.size()),
                 HxSrVisArrayWrapper::kDs32);
  return m_container.appendArray(std::move(array));
}

std::uint32_t RecordWriter::markers(const std::vector<std::pair<std::uint64_t, std::uint32_t>>& values)
{
  std::vector<HxSrVisMarker> entries;
  for (const auto& [marker, position] : values)
    entries.push_back(HxSrVisMarker{marker, position, 0});
  // At 128 bits an element is a whole marker entry, so the count is that of the pairs.
  HxSrVisArrayWrapper array;
  array.setArray(HxSrVisArrayWrapper::kMarkers, entries.data(), std::uint32_t(entries.size()),
                 HxSrVisArrayWrapper::kDs128);
  return m_container.appendArray(std::move(array));
}

RecordWriter& RecordWriter::pushTranslation(double dx, double dy)
{
  // Row by row, with the offsets at the row ends, matching the (0, 3) and (1, 3) cells that
  // pixelsToDevice sets.
  const double m[16] = {1, 0, 0, dx, 0, 1, 0, dy, 0, 0, 1, 0, 0, 0, 0, 1};
  type(kMrPushMatrix).put(std::uint8_t(kPushMatrix));
  for (double v : m)
    put(v);
  return *this;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoggingContext.
void PrintTo(const LoggingContext::Draw& d, std::ostream* os)
{
  *os << "{mode " << d.mode << ", first " << d.first << ", count " << d.count << ", tag " << d.tag << "}";
}

void OffscreenGlTest::SetUp()
{
  // The base comes first because the extension loading and glViewport need a current context.
  GlTestContext::SetUp();
  RecordingSink sink;
  ASSERT_TRUE(GLES2_Extensions_Initialize(&sink, true));
  glViewport(0, 0, kSize, kSize);
}

void ReaderTest::setUpReader(HxSrRndNoGLMetafileReaderCallback& owner)
{
  runtime.setRenderClient(&sink);
  reader.setup(runtime, gl.get());
  reader.setCallback(&owner);
  persistent.deviceTransform = pixelsToDevice();
  persistent.viewportSize[0] = persistent.viewportSize[1] = kSize;
  persistent.windowSize[0] = persistent.windowSize[1] = kSize;
  clear(0, 0, 0);
}

void ReaderTest::beginPass()
{
  HxSrRndNoGLMultiBufOperation& states = reader.glStates();
  // The reader's own state objects are wired up before initiateDefaults runs on them.
  HxSrRndNoGLMultiBufOperation::configure(&states.blending, &states.polygonOffset, &states.culling, &states.scissor);
  reader.initiateDefaults(persistent);
}

void ReaderTest::endPass()
{
  reader.disembodyDefaults();
  // Blocks until the GL has carried out all the commands issued so far.
  glFinish();
}

std::array<int, 4> OffscreenGlTest::pixel(int x, int y)
{
  // Zeroed so that a failed read yields zeros rather than stray memory; y counts from the bottom
  // row, as GL does.
  std::uint8_t rgba[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void OffscreenGlTest::clear(float r, float g, float b)
{
  // glClear obeys the scissor test and write masks, so state left over from a pass can restrict
  // it.
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

::testing::AssertionResult near(const std::array<int, 4>& actual, const std::array<int, 4>& expected, int tolerance)
{
  // The tolerance is inclusive: with 2, 126 matches 128 but 125 does not.
  for (int c = 0; c < 4; ++c)
    if (std::abs(actual[c] - expected[c]) > tolerance)
      return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", "
                                           << actual[3] << ") is not (" << expected[0] << ", " << expected[1] << ", "
                                           << expected[2] << ", " << expected[3] << ")";
  return ::testing::AssertionSuccess();
}

HxGeMatrix3d pixelsToDevice()
{
  // Maps 0 to -1, 32 to 0 and 64 to 1 on x and y; the other cells keep what the default
  // constructor gives.
  HxGeMatrix3d m;
  m(0, 0) = m(1, 1) = 2.0 / 64;
  m(0, 3) = m(1, 3) = -1;
  return m;
}

std::vector<float> square(float x0, float y0, float x1, float y1, float z)
{
  // Two triangles split along the (x0, y0) to (x1, y1) diagonal, both counter-clockwise when x0 <
  // x1 and y0 < y1; the 6 vertices pair with normalsUp(6).
  return {x0, y0, z, x1, y0, z, x1, y1, z, x0, y0, z, x1, y1, z, x0, y1, z};
}

std::vector<float> normalsUp(int vertices)
{
  std::vector<float> up;
  for (int i = 0; i < vertices; ++i)
    up.insert(up.end(), {0, 0, 1});
  return up;
}
