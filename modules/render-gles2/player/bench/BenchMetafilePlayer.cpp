// A frame of 1,000,000 triangles in 100 metafiles: played by the metafile player, and drawn
// by bare GL from the same vertex buffers. Run with EGL_PLATFORM=surfaceless.

#include <benchmark/benchmark.h>

#include "HxSrRndNoGLMetafileReader.h"
#include "context/HxGLES2LocalContextImpl.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisMetaRecType.h"
#include "gl/GLES2Loader.h"
#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrVisMessageSink.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Both the side of the offscreen frame in pixels and the side of the grid of cells that the
// triangles are laid on.
constexpr int kSize = 256;
constexpr int kMetafiles = 100;
constexpr int kTrianglesPerMetafile = 10000;

struct QuietSink : HxSrVisMessageSink
{
  void emitError(const char* text) override { std::fprintf(stderr, "%s\n", text); }
  void emitWarning(const char*) override {}
};

// Small triangles spread over the frame, in normalised device coordinates.
std::vector<float> triangles(int metafile)
{
  std::vector<float> v;
  v.reserve(std::size_t(kTrianglesPerMetafile) * 9);
  for (int t = 0; t < kTrianglesPerMetafile; ++t) {
    // The million triangles run through the 65536 cells in order and start over, so the frame is
    // covered about 15 times. Metafile 7 begins at 70000, which is cell 4464: column 112, row 17,
    // so x = -0.125.
    const int cell = (metafile * kTrianglesPerMetafile + t) % (kSize * kSize);
    const float x = float(cell % kSize) / kSize * 2 - 1, y = float(cell / kSize) / kSize * 2 - 1;
    // One pixel's width in normalised coordinates, so a triangle covers half a pixel's area.
    const float d = 2.0f / kSize;
    v.insert(v.end(), {x, y, 0, x + d, y, 0, x, y + d, 0});
  }
  return v;
}

// Appends the raw bytes of the value. Its type sets the width of the field in the record, which is
// why the callers cast each operand explicitly.
template <class T>
void put(HxSrVisFlatMetafileContainer& c, T value)
{
  const std::uint32_t at = c.size();
  c.inflateBuffer(sizeof value, false);
  c.writeTo(at, &value, sizeof value);
}

struct Scene
{
  // The GL context has to exist before the extensions are loaded. If either step fails, the scene
  // stays without metafiles and the reader is not set up.
  Scene()
  {
    std::string error;
    context = hfn::gl::HxEglOffscreenContext::create(kSize, kSize, &error);
    if (!context || !GLES2_Extensions_Initialize(&sink, true))
      return;
    for (int m = 0; m < kMetafiles; ++m) {
      const std::vector<float> v = triangles(m);
      HxSrVisArrayWrapper array;
      array.setArray(HxSrVisArrayWrapper::kVertexes, v.data(), std::uint32_t(v.size()), HxSrVisArrayWrapper::kDs32);
      auto& c = metafiles.emplace_back(std::make_unique<HxSrVisFlatMetafileContainer>());
      const std::uint32_t position = c->appendArray(std::move(array));
      // Each record is a type byte followed by its operands. The metafile sets a colour, enables
      // the position array, draws it and disables it again.
      put(*c, std::uint8_t(kMrColor));
      // The colour depends on m, so no two metafiles share one and each play has a colour change
      // to handle.
      for (std::uint8_t b : {std::uint8_t(m), std::uint8_t(255 - m), std::uint8_t(128), std::uint8_t(255)})
        put(*c, b);
      put(*c, std::uint8_t(kMrEnableArray));
      put(*c, std::uint8_t(kArrVertexes));
      put(*c, position);
      put(*c, std::uint8_t(kMrDrawArrays));
      put(*c, std::uint8_t(kPrimTriangles));
      put(*c, std::int32_t(0));
      // The count is in vertices: 30000 for the 10000 triangles.
      put(*c, std::int32_t(kTrianglesPerMetafile * 3));
      put(*c, std::uint8_t(kMrDisableArray));
      put(*c, std::uint8_t(kArrVertexes));
    }
    runtime.setRenderClient(&sink);
    reader.setup(runtime, gl.get());
    reader.setStaticBuffers(true, 0);
  }

  void playFrame()
  {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    reader.initiateDefaults(state);
    for (const auto& m : metafiles)
      reader.play(m.get(), false, true);
    reader.disembodyDefaults();
    // Waits until the frame is really drawn; without it the timing could end with work still
    // queued. bareFrame ends the same way, to be comparable.
    glFinish();
  }

  // The same buffers drawn with a program of our own: bind, point, draw.
  void bareFrame()
  {
    if (!bareProgram)
      makeBareProgram();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(bareProgram);
    glEnableVertexAttribArray(0);
    for (int m = 0; m < kMetafiles; ++m) {
      // The position array is the one array appended to the container. It has a buffer to bind
      // only after playFrame has run, so that must come first.
      const HxSrVisArrayWrapper& a = metafiles[std::size_t(m)]->array(0);
      // The colours that the metafiles set, as floats.
      glUniform4f(colorLocation, m / 255.0f, (255 - m) / 255.0f, 0.5f, 1.0f);
      glBindBuffer(GL_ARRAY_BUFFER, a.bufferName());
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0,
                            reinterpret_cast<const void*>(std::uintptr_t(a.bufferOffset())));
      // count() is in floats, so 90000 of them make 30000 vertices.
      glDrawArrays(GL_TRIANGLES, 0, GLsizei(a.count() / 3));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    glFinish();
  }

  void makeBareProgram()
  {
    // The positions are already in normalised device coordinates and pass through unchanged; GL
    // fills in w = 1 for the three components supplied.
    const char* vs = "#version 120\nattribute vec4 p; void main() { gl_Position = p; }\n";
    const char* fs = "#version 120\nuniform vec4 c; void main() { gl_FragColor = c; }\n";
    auto compile = [](GLenum kind, const char* text) {
      GLuint s = glCreateShader(kind);
      glShaderSource(s, 1, &text, nullptr);
      glCompileShader(s);
      return s;
    };
    bareProgram = glCreateProgram();
    glAttachShader(bareProgram, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(bareProgram, compile(GL_FRAGMENT_SHADER, fs));
    // A bound location takes effect at the next link, so this has to precede glLinkProgram.
    // bareFrame relies on location 0.
    glBindAttribLocation(bareProgram, 0, "p");
    glLinkProgram(bareProgram);
    colorLocation = glGetUniformLocation(bareProgram, "c");
  }

  QuietSink sink;
  // Members are destroyed in reverse order, so the context, declared ahead of the metafiles, gl,
  // runtime and reader, is still there when they go.
  std::unique_ptr<hfn::gl::HxEglOffscreenContext> context;
  std::vector<std::unique_ptr<HxSrVisFlatMetafileContainer>> metafiles;
  HxSmartPtr<HxGLES2LocalContextImpl> gl = HxRxObjectImpl<HxGLES2LocalContextImpl>::createObject();
  HxSrGL2ScShadersRuntime runtime;
  HxSrRndNoGLMetafileReader reader;
  HxSrRndNoGLMetafileReader::PersistentState state;
  GLuint bareProgram = 0;
  GLint colorLocation = -1;
};

Scene& scene()
{
  // Built at the first call and shared by both benchmarks, which therefore draw the same buffers.
  static Scene s;
  return s;
}

void BM_MetafilePlayerFrame(benchmark::State& st)
{
  Scene& s = scene();
  if (!s.context) {
    st.SkipWithError("no offscreen GL context");
    return;
  }
  s.playFrame(); // the first play puts the arrays into buffer objects
  for (auto _ : st)
    s.playFrame();
  // The triangles of one frame, a plain count and not a rate.
  st.counters["triangles"] = double(kMetafiles) * kTrianglesPerMetafile;
}
BENCHMARK(BM_MetafilePlayerFrame)->Unit(benchmark::kMillisecond);

void BM_BareGlFrame(benchmark::State& st)
{
  Scene& s = scene();
  if (!s.context) {
    st.SkipWithError("no offscreen GL context");
    return;
  }
  s.playFrame(); // the same buffer objects
  // Compiles the program, which keeps that cost out of the timed loop.
  s.bareFrame();
  for (auto _ : st)
    s.bareFrame();
}
BENCHMARK(BM_BareGlFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
