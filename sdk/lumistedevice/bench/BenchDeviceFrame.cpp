// The device's side of a frame of a million-triangle model in a 1280 x 800 view: the first
// frame (vectorizing every entity) and a frame after an orbit step (the camera moves, the
// display is reused). The model is a binary STL made here: a 1000 x 500 grid of quads on a
// wavy surface, two triangles each.
#include "vectorizer/DeviceVectorizer.h"

#include "lumiste/HxSkLumiste.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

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
    for (int x = 0; x < kWide; ++x)
    {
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

Scene loadScene()
{
  hxSkInitialize();
  Scene s;
  s.db = hxSkGetFactory().importFile(HxString(makeModel().wstring().c_str()));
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

void BM_FirstFrame(benchmark::State& state)
{
  static Scene scene = loadScene();
  for (auto _ : state)
  {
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
  for (auto _ : state)
  {
    // One orbit step: a turn about world Z through the target, then the frame's update.
    HxSkCamera camera = extended.getCamera();
    camera.position.rotateBy(0.01, HxGeVector3d::kZAxis, camera.target);
    extended.setupCamera(camera.position, camera.target, camera.up, camera.fieldWidth, camera.fieldHeight,
                         camera.projection);
    vectorizer.update();
    benchmark::DoNotOptimize(vectorizer.vectorizations());
  }
}

} // namespace

BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OrbitFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
