#pragma once

#include "context/HxGLES2LocalContextImpl.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisMetaRecType.h"
#include "ge/HxGeMatrix3d.h"
#include "insertion/HxSrVisWrValueTypes.h"
#include "GlTestContext.h"
#include "HxSrRndNoGLMetafileReader.h"
#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Colours the probes expect, red, green, blue, alpha.
using Pixel = std::array<int, 4>;
inline const Pixel kBlack{0, 0, 0, 255};
inline const Pixel kRed{255, 0, 0, 255};
inline const Pixel kGreen{0, 255, 0, 255};
inline const Pixel kBlue{0, 0, 255, 255};
inline const Pixel kWhite{255, 255, 255, 255};

// Writes display-metafile records and their arrays for the tests.
class RecordWriter
{
public:
  explicit RecordWriter(HxSrVisFlatMetafileContainer& container) : m_container(container) {}

  template <class T>
  RecordWriter& put(T value)
  {
    const std::uint32_t at = m_container.size();
    m_container.inflateBuffer(sizeof value, false);
    m_container.writeTo(at, &value, sizeof value);
    return *this;
  }
  RecordWriter& type(HxSrVisMetaRecType t) { return put(std::uint8_t(t)); }

  // An array of floats (vertices, coordinates), bytes (colours) or 32-bit indexes; answers
  // its position.
  std::uint32_t floats(HxSrVisArrayWrapper::Type kind, const std::vector<float>& values);
  std::uint32_t bytes(HxSrVisArrayWrapper::Type kind, const std::vector<std::uint8_t>& values);
  std::uint32_t indexes(const std::vector<std::uint32_t>& values);
  std::uint32_t markers(const std::vector<std::pair<std::uint64_t, std::uint32_t>>& values);

  RecordWriter& color(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
  {
    return type(kMrColor).put(r).put(g).put(b).put(a);
  }
  RecordWriter& enableArray(HxSrVisMetaRecArrayType t, std::uint32_t position)
  {
    return type(kMrEnableArray).put(std::uint8_t(t)).put(position);
  }
  RecordWriter& disableArray(HxSrVisMetaRecArrayType t) { return type(kMrDisableArray).put(std::uint8_t(t)); }
  RecordWriter& drawArrays(HxSrVisGeomPrim mode, std::int32_t first, std::int32_t count)
  {
    return type(kMrDrawArrays).put(std::uint8_t(mode)).put(first).put(count);
  }
  RecordWriter& drawElements(HxSrVisGeomPrim mode, std::int32_t count, std::uint32_t position)
  {
    return type(kMrDrawElements).put(std::uint8_t(mode)).put(count).put(position);
  }
  RecordWriter& withU8(HxSrVisMetaRecType t, std::uint8_t value) { return type(t).put(value); }
  RecordWriter& withU64(HxSrVisMetaRecType t, std::uint64_t value) { return type(t).put(value); }
  // A row-major matrix that moves by (dx, dy).
  RecordWriter& pushTranslation(double dx, double dy);

private:
  HxSrVisFlatMetafileContainer& m_container;
};

// A local context over the real GL that logs the draws it passes on.
class LoggingContext : public HxGLES2LocalContextImpl
{
public:
  struct Draw
  {
    std::uint32_t mode;
    int first; // arrays: the first vertex; elements: -1
    int count;
    int tag; // what `tagger` answered at the draw
    bool operator==(const Draw& o) const
    {
      return mode == o.mode && first == o.first && count == o.count && tag == o.tag;
    }
  };
  void glesSafeDrawArrays(Enum mode, int first, int count) override
  {
    draws.push_back({mode, first, count, tagger ? tagger() : 0});
    HxGLES2LocalContextImpl::glesSafeDrawArrays(mode, first, count);
  }
  void noglDrawElements(Enum mode, int count, Enum type, const void* indices) const override
  {
    draws.push_back({mode, -1, count, tagger ? tagger() : 0});
    HxGLES2LocalContextImpl::noglDrawElements(mode, count, type, indices);
  }
  mutable std::vector<Draw> draws;
  std::function<int()> tagger;
};

void PrintTo(const LoggingContext::Draw& d, std::ostream* os);


// The back end's current 64 x 64 offscreen context with the GL entry points looked up, and
// pixel probes.
class OffscreenGlTest : public GlTestContext
{
protected:
  static constexpr int kSize = 64;
  void SetUp() override;

  // The colour at window pixel (x, y), bottom row 0.
  static std::array<int, 4> pixel(int x, int y);
  static void clear(float r, float g, float b);
};

// Window pixels of the 64 x 64 target to normalised device coordinates, row-major.
HxGeMatrix3d pixelsToDevice();
// Normals towards the viewer (+z) for `vertices` vertices.
std::vector<float> normalsUp(int vertices);
// Two triangles over the rectangle, at depth z.
std::vector<float> square(float x0, float y0, float x1, float y1, float z = 0);

// A metafile reader drawing into the cleared offscreen context, its persistent state taking
// window pixels; a shader that fails to build fails the test. Fixtures call SetUp() first.
class ReaderTest : public OffscreenGlTest
{
protected:
  void setUpReader(HxSrRndNoGLMetafileReaderCallback& owner);
  void TearDown() override
  {
    EXPECT_TRUE(sink.errors.empty()) << sink.errors.front();
    // What the context still holds reaches GL, as when a frame is presented: the next test's
    // context finds GL as this one left it meant (no buffer left bound under client arrays).
    gl->invalidateStateCache();
  }

  // A frame's pass starts from its defaults (blend factors for transparency among them).
  void beginPass();
  void endPass();

  HxSmartPtr<LoggingContext> gl = HxRxObjectImpl<LoggingContext>::createObject();
  RecordingSink sink;
  HxSrGL2ScShadersRuntime runtime;
  HxSrRndNoGLMetafileReader reader;
  HxSrRndNoGLMetafileReader::PersistentState persistent;
};

// Colours compare within one step of rounding.
::testing::AssertionResult near(const std::array<int, 4>& actual, const std::array<int, 4>& expected, int tolerance = 2);
