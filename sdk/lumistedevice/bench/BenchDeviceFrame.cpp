// A frame of a million-triangle model in a 1280 x 800 view: the device's side alone (the
// first vectorization, and an orbit step that reuses the display), the same two frames drawn
// through SrGL2 into an offscreen GL context, and a bare GL draw of the same triangles from
// one vertex buffer. The model is a binary STL made here: a 1000 x 500 grid of quads on a
// wavy surface, two triangles each; HFN_BENCH_MODEL names a file to draw instead (any format
// the scene factory opens). Run with EGL_PLATFORM=surfaceless.
// Where GL counts its pipeline, each drawn frame reports one more frame's primitives, vertex
// and fragment shader runs and samples passed: the orbit frame and the bare draw send the same
// triangles into the same pixels. The bare draw gives every corner its own vertex (about twice
// the vertex shader runs of the rendition's indexed draws), lights nothing and bounds none of
// the work a software GL holds in flight, which the rendition does in steps.
#include "renderer/DeviceRenderer.h"
#include "vectorizer/DeviceVectorizer.h"

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkLumiste.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace lumistedevice;

namespace {

void writeFacet(std::ofstream& out, const float (&v)[9])
{
  const float normal[3] = {0, 0, 1};
  out.write(reinterpret_cast<const char*>(normal), sizeof normal);
  out.write(reinterpret_cast<const char*>(v), sizeof v);
  const std::uint16_t attributes = 0;
  out.write(reinterpret_cast<const char*>(&attributes), sizeof attributes);
}

std::filesystem::path makeModel()
{
  const auto path = std::filesystem::temp_directory_path() / "hfn_bench_million.stl";
  if (std::filesystem::exists(path))
    return path;
  constexpr int kWide = 1000, kHigh = 500;
  std::ofstream out(path, std::ios::binary);
  char header[80] = "hfn benchmark surface";
  out.write(header, sizeof header);
  const std::uint32_t count = kWide * kHigh * 2;
  out.write(reinterpret_cast<const char*>(&count), sizeof count);
  auto z = [](int x, int y) { return float(std::sin(x * 0.05) * std::cos(y * 0.05) * 10.0); };
  for (int y = 0; y < kHigh; ++y)
    for (int x = 0; x < kWide; ++x) {
      const float a[3] = {float(x), float(y), z(x, y)}, b[3] = {float(x + 1), float(y), z(x + 1, y)};
      const float c[3] = {float(x + 1), float(y + 1), z(x + 1, y + 1)}, d[3] = {float(x), float(y + 1), z(x, y + 1)};
      writeFacet(out, {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
      writeFacet(out, {a[0], a[1], a[2], c[0], c[1], c[2], d[0], d[1], d[2]});
    }
  return path;
}

struct Scene
{
  HxSkDatabaseId db;
  HxSkGsDeviceId device;
  HxSkGsViewId view;
};

// The model the frames draw: the file HFN_BENCH_MODEL names, or the generated surface.
std::filesystem::path benchModel()
{
  const char* named = std::getenv("HFN_BENCH_MODEL");
  return named && *named ? std::filesystem::path(named) : makeModel();
}

Scene loadScene()
{
  hxSkInitialize();
  Scene s;
  s.db = hxSkGetFactory().importFile(HxString(benchModel().wstring().c_str()));
  if (s.db.isNull()) {
    std::fprintf(stderr, "bench_device_frame: cannot open %s\n", benchModel().c_str());
    std::exit(1);
  }
  auto database = s.db.openObject(HxSk::kForWrite);
  s.device = database->createGsDevice(L"Model");
  s.view = s.device.openObject(HxSk::kForWrite)->createView();
  auto view = s.view.openObject(HxSk::kForWrite);
  for (const HxSkModelId& model : database->getModels())
    view->addModel(model);
  view->setRenderMode(HxSkGsView::kGouraudShaded);
  view->setDeviceRect(HxSkDCRect(0, 1280, 0, 800));
  view->setView({1, -1, 1}, HxGePoint3d::kOrigin, HxGeVector3d::kZAxis, 1, 1);
  HxSkExtendedView(s.view).zoomExtents(false);
  return s;
}

// An offscreen 1280 x 800 context, current, and the render module.
struct Output
{
  Output() : context(hfn::gl::HxEglOffscreenContext::create(1280, 800))
  {
    module = hxrxDynamicLinker()->loadModule(HxString(L"SrGL2"), false);
    renderModule = dynamic_cast<HxSrRndLocalRenderModule*>(module.get());
  }
  std::unique_ptr<hfn::gl::HxEglOffscreenContext> context;
  HxRxModulePtr module;
  HxSrRndLocalRenderModule* renderModule = nullptr;
};

Output& output()
{
  static Output out;
  return out;
}

// Counts one frame drawn by `frame` with GL's pipeline statistics into the state's counters;
// nothing where GL has none.
template <typename Frame>
void countPipeline(benchmark::State& state, Frame frame)
{
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!extensions || !std::strstr(extensions, "GL_ARB_pipeline_statistics_query"))
    return;
  struct Counted
  {
    GLenum target;
    const char* name;
  };
  static constexpr Counted kCounted[] = {{GL_PRIMITIVES_SUBMITTED_ARB, "primitives"},
                                         {GL_VERTEX_SHADER_INVOCATIONS_ARB, "vertexShaderRuns"},
                                         {GL_FRAGMENT_SHADER_INVOCATIONS_ARB, "fragmentShaderRuns"},
                                         {GL_SAMPLES_PASSED, "samplesPassed"}};
  GLuint queries[std::size(kCounted)];
  glGenQueries(GLsizei(std::size(queries)), queries);
  for (std::size_t k = 0; k < std::size(kCounted); ++k)
    glBeginQuery(kCounted[k].target, queries[k]);
  frame();
  for (const Counted& counted : kCounted)
    glEndQuery(counted.target);
  for (std::size_t k = 0; k < std::size(kCounted); ++k) {
    GLuint64 value = 0;
    glGetQueryObjectui64v(queries[k], GL_QUERY_RESULT, &value);
    state.counters[kCounted[k].name] = double(value);
  }
  glDeleteQueries(GLsizei(std::size(queries)), queries);
}

void orbitStep(HxSkExtendedView& extended)
{
  HxSkCamera camera = extended.getCamera();
  camera.position.rotateBy(0.01, HxGeVector3d::kZAxis, camera.target);
  extended.setupCamera(camera.position, camera.target, camera.up, camera.fieldWidth, camera.fieldHeight,
                       camera.projection);
}

void BM_FirstFrame(benchmark::State& state)
{
  static Scene scene = loadScene();
  for (auto _ : state) {
    DeviceVectorizer vectorizer(scene.device);
    vectorizer.update();
    benchmark::DoNotOptimize(vectorizer.views().size());
  }
}

void BM_OrbitFrame(benchmark::State& state)
{
  static Scene scene = loadScene();
  DeviceVectorizer vectorizer(scene.device);
  vectorizer.update();
  HxSkExtendedView extended(scene.view);
  for (auto _ : state) {
    // One orbit step: a turn about world Z through the target, then the frame's update.
    orbitStep(extended);
    vectorizer.update();
    benchmark::DoNotOptimize(vectorizer.vectorizations());
  }
}

void BM_DrawnFirstFrame(benchmark::State& state)
{
  static Scene scene = loadScene();
  Output& out = output();
  if (!out.context || !out.renderModule)
    return state.SkipWithError("no offscreen GL or no SrGL2");
  auto device = scene.device.openObject(HxSk::kForWrite);
  device->setOption(HxSkGsDevice::CreateGLContext, false);
  device->setOption(HxSkGsDevice::UseSceneGraph, false); // the viewer's default
  device = nullptr;
  for (auto _ : state) {
    DeviceVectorizer vectorizer(scene.device);
    DeviceRenderer renderer(*out.renderModule);
    vectorizer.update();
    renderer.render(scene.device, vectorizer.views());
    glFinish();
  }
}

void BM_DrawnOrbitFrame(benchmark::State& state)
{
  static Scene scene = loadScene();
  Output& out = output();
  if (!out.context || !out.renderModule)
    return state.SkipWithError("no offscreen GL or no SrGL2");
  // Argument 1: the rendition keeps the lists as scene graphs and draws what the camera sees.
  auto device = scene.device.openObject(HxSk::kForWrite);
  device->setOption(HxSkGsDevice::CreateGLContext, false);
  device->setOption(HxSkGsDevice::UseSceneGraph, state.range(0) != 0);
  device = nullptr;
  DeviceVectorizer vectorizer(scene.device);
  DeviceRenderer renderer(*out.renderModule);
  vectorizer.update();
  renderer.render(scene.device, vectorizer.views());
  HxSkExtendedView extended(scene.view);
  const auto frame = [&] {
    orbitStep(extended);
    vectorizer.update();
    renderer.render(scene.device, vectorizer.views());
  };
  for (auto _ : state) {
    frame();
    glFinish();
  }
  countPipeline(state, frame);
}

// The display's triangles in one vertex buffer (positions and normals), drawn by a program
// of our own with the view's matrix: clear, bind, point, draw.
void BM_BareGlDraw(benchmark::State& state)
{
  static Scene scene = loadScene();
  Output& out = output();
  if (!out.context)
    return state.SkipWithError("no offscreen GL");
  DeviceVectorizer vectorizer(scene.device);
  vectorizer.update();
  std::vector<float> vertices;
  for (const auto& [id, view] : vectorizer.views())
    for (const auto& entity : view.entities)
      for (const DisplayBatch& batch : entity->batches)
        if (batch.kind == DisplayBatch::kTriangles)
          for (std::size_t c = 0; c < batch.vertexCount(); ++c) {
            const std::size_t v = batch.vertexAt(c);
            vertices.insert(vertices.end(), batch.positions.begin() + 3 * v, batch.positions.begin() + 3 * v + 3);
            for (int k = 0; k < 3; ++k)
              vertices.push_back(batch.normals.size() == batch.positions.size() ? batch.normals[3 * v + k] : 0.0f);
          }
  const char* vs = "#version 120\nattribute vec3 p; attribute vec3 n; uniform mat4 m; varying vec3 c;\n"
                   "void main() { gl_Position = m * vec4(p, 1.0); c = abs(n); }\n";
  const char* fs = "#version 120\nvarying vec3 c; void main() { gl_FragColor = vec4(c, 1.0); }\n";
  auto compile = [](GLenum kind, const char* text) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
  };
  GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
  glBindAttribLocation(program, 0, "p");
  glBindAttribLocation(program, 1, "n");
  glLinkProgram(program);
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  HxSkSmartPtr<HxSkGsView> view = scene.view.openObject();
  const HxGeMatrix3d clip = view->projectionMatrix() * view->worldToEyeMatrix();
  float matrix[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      matrix[c * 4 + r] = float(clip(r, c));
  matrix[2 * 4 + 2] *= -1e-3f; // keep the surface inside the depth range
  // Run alone, the context still has the empty viewport of a surfaceless make-current: the
  // draw must cover the frame's pixels as the rendition's does.
  glViewport(0, 0, 1280, 800);
  glEnable(GL_DEPTH_TEST);
  const auto frame = [&] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "m"), 1, GL_FALSE, matrix);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 6));
  };
  for (auto _ : state) {
    frame();
    glFinish();
  }
  countPipeline(state, frame);
  glDeleteBuffers(1, &buffer);
  glDeleteProgram(program);
}

} // namespace

BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OrbitFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawnOrbitFrame)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_BareGlDraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  // The context names the model, so that figures of different files are not mixed up.
  benchmark::AddCustomContext("model", benchModel().string());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
