// The cost of the GL rendition's effects on one scene: 40 metafiles of 2,500 triangles and
// 2,500 line segments each in a 512-pixel window, drawn plain, with 5-pixel lines, dashed, through
// FXAA, with ambient occlusion, in the three passes of order-independent transparency, and picked at the selection
// levels (every pick draws the viewport again), split between two overlays with and without
// effect buffers of their own or with their depths merged, with thick and anti-aliased lines widened by the
// geometry shader, round thick lines from the lineweight cache, lit with a shadow-casting light (map kept or made again
// each frame, a point light's faces as 2-D maps or as one cube map), and cut by a capped section plane. Run with
// EGL_PLATFORM=surfaceless; compare each figure with PlainFrame.

#include <benchmark/benchmark.h>

#include "ContextRenditionClient.h"
#include "context/HxGLES2LocalContextImpl.h"
#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisMetaRecType.h"
#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrVisDeviceDefs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 512;
constexpr int kMetafiles = 40;
constexpr int kPerMetafile = 2500;

template <class T>
void put(HxSrVisFlatMetafileContainer& c, T value)
{
  const std::uint32_t at = c.size();
  c.inflateBuffer(sizeof value, false);
  c.writeTo(at, &value, sizeof value);
}

std::uint32_t floats(HxSrVisFlatMetafileContainer& c, const std::vector<float>& values,
                     HxSrVisArrayWrapper::Type kind = HxSrVisArrayWrapper::kVertexes)
{
  HxSrVisArrayWrapper array;
  array.setArray(kind, values.data(), std::uint32_t(values.size()), HxSrVisArrayWrapper::kDs32);
  return c.appendArray(std::move(array));
}

void draw(HxSrVisFlatMetafileContainer& c, std::uint32_t array, std::uint8_t mode, std::int32_t count)
{
  put(c, std::uint8_t(kMrEnableArray));
  put(c, std::uint8_t(kArrVertexes));
  put(c, array);
  put(c, std::uint8_t(kMrDrawArrays));
  put(c, mode);
  put(c, std::int32_t(0));
  put(c, count);
}

// A device whose blending mode the benchmark chooses (2: order-independent transparency).
class BenchClient : public HxRenderHarnessClient
{
public:
  using HxRenderHarnessClient::HxRenderHarnessClient;
  int blendingMode() const override { return mode; }
  int antiAliasingMode() const override { return antiAliasing; }
  int mode = 0;
  int antiAliasing = 0;
};

class Scene
{
public:
  // `lit`: the metafiles switch lighting on for their draws.
  explicit Scene(std::int16_t lineweight, std::uint8_t linetype = 0, bool lit = false, bool round = false)
  {
    rendition->setupClientContext(&renditionClient, nullptr);
    std::string script = "viewport+ 1\n";
    for (int m = 0; m < kMetafiles; ++m)
      script += "metafile+ " + std::to_string(100 + m) + "\n";
    device.run(script);
    HxSrVisViewParamsDef vp;
    vp.matrices[2](0, 0) = vp.matrices[2](1, 1) = 2.0 / kSize;
    vp.matrices[2](0, 3) = vp.matrices[2](1, 3) = -1;
    rendition->onViewportViewParamsModified(1, vp);
    m_viewParams = vp;
    std::vector<std::uint64_t> words;
    for (int m = 0; m < kMetafiles; ++m) {
      HxSrVisFlatMetafileContainer& c = *device.container(std::uint64_t(100 + m));
      HxSrVisMetafileContainer& metafile = *device.container(std::uint64_t(100 + m));
      metafile.setDisplayFlags(metafile.displayFlags() | HxSrVisShadowsDef::kCastsShadowsMetafile |
                               HxSrVisShadowsDef::kReceivesShadowsMetafile);
      std::vector<float> triangles, lines;
      for (int i = 0; i < kPerMetafile; ++i) {
        const float x = float((m * 37 + i * 13) % (kSize - 8)), y = float((m * 11 + i * 7) % (kSize - 8));
        triangles.insert(triangles.end(), {x, y, 0, x + 6, y, 0, x, y + 6, 0});
        lines.insert(lines.end(), {x, y + 7, 0, x + 7, y, 0});
      }
      put(c, std::uint8_t(kMrLineweight));
      put(c, std::uint8_t(2));
      put(c, lineweight);
      put(c, std::uint8_t(kMrLStipple));
      put(c, linetype);
      if (round) {
        put(c, std::uint8_t(kMrLinestyle));
        put(c, std::uint8_t(0));
        put(c, std::uint8_t(2)); // round ends
        put(c, std::uint8_t(2)); // round joins
      }
      if (lit) {
        // Every vertex faces up: lit programs read a normal for each.
        std::vector<float> normals(triangles.size());
        for (std::size_t i = 2; i < normals.size(); i += 3)
          normals[i] = 1.0f;
        put(c, std::uint8_t(kMrEnableOpt));
        put(c, std::uint8_t(kAttrLighting));
        put(c, std::uint8_t(kMrEnableArray));
        put(c, std::uint8_t(kArrPrimaryNormals));
        put(c, floats(c, normals, HxSrVisArrayWrapper::kNormals));
      }
      draw(c, floats(c, triangles), kPrimTriangles, kPerMetafile * 3);
      draw(c, floats(c, lines), kPrimLines, kPerMetafile * 2);
      words.push_back(std::uint64_t(100 + m));
    }
    rendition->onMetafileOrderChanged(1, 0, 0, 0, words.data(), std::uint32_t(words.size()));
  }
  ~Scene() { rendition->destroyContext(); }

  void frame() { device.run("update"); }
  // The viewport drawn in three dimensions and shaded, as the screen-space effects need.
  void shade()
  {
    HxSrVisViewportShadingDef shading;
    const std::uint8_t flags[5] = {1, 0, 0, 1, 0};
    std::copy(flags, flags + 5, shading.flags);
    rendition->onViewportShadingModified(1, shading);
  }
  // Screen-space anti-aliasing: the device enables it and the viewport asks for it.
  void antiAlias()
  {
    shade();
    client.defineProperty(L"FXAAEnable", HxRxVariantValue(true));
    rendition->onViewportAntiAliasingChanged(1, 2);
  }
  // Ambient occlusion of the viewport, shaded and lit.
  void ambientOcclusion()
  {
    shade();
    client.defineProperty(L"SSAOEnable", HxRxVariantValue(true));
    rendition->onViewportSSAOChanged(1, true);
  }
  // Order-independent transparency in separate passes.
  void transparency()
  {
    shade();
    client.mode = 2;
  }
  // Thick lines widened by the geometry shader; anti-aliased lines when `level` is not 0.
  void geometryShaderLines(double level)
  {
    client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(1u));
    if (level != 0) {
      client.antiAliasing = 1;
      client.defineProperty(L"AntiAliasLevel", HxRxVariantValue(level));
    }
  }
  // A shaded viewport lit by one light of `type` (0 distant, 1 point) that casts shadows.
  void shadows(std::uint32_t type)
  {
    shade();
    HxSrVisExtentsDef extents;
    extents.extents[0] = HxGeExtents3d(HxGePoint3d(0, 0, 0), HxGePoint3d(kSize, kSize, 16));
    rendition->onOverlayExtentsOverride(1, 0, extents);
    client.defineProperty(L"ShadowsRenderMode", HxRxVariantValue(1u));
    m_light.type = type;
    m_light.flags = 0x5; // on, casting shadows
    m_light.position = HxGePoint3d(kSize / 2, kSize / 2, 64);
    m_light.direction = HxGeVector3d(1, 0, -1);
    m_light.values[0] = m_light.values[1] = m_light.values[2] = 1.0f;
    m_light.values[4] = 1.0f;
    m_light.parameters[0] = 1024;
    relight();
  }
  // The view sent again: the next frame is drawn even when nothing else changed.
  void touch() { rendition->onViewportViewParamsModified(1, m_viewParams); }
  // The light attached again: its shadow map is made again at the next frame.
  void relight()
  {
    rendition->onViewportLightDetached(1, m_lightId);
    rendition->onLightDeleted(m_lightId);
    ++m_lightId;
    rendition->onLightAdded(m_lightId, m_light);
    rendition->onViewportLightAttached(1, m_lightId, ~0u, m_light);
  }
  // Every metafile cut by a vertical plane through the middle, the cuts capped.
  void section()
  {
    for (int m = 0; m < kMetafiles; ++m) {
      HxSrVisMetafileContainer& c = *device.container(std::uint64_t(100 + m));
      c.setDisplayFlags(std::uint16_t(c.displayFlags() | 0x40));
    }
    HxSrVisExtentsDef extents;
    extents.extents[0] = HxGeExtents3d(HxGePoint3d(0, 0, -1), HxGePoint3d(kSize, kSize, 1));
    rendition->onOverlayExtentsOverride(1, 0, extents);
    HxSrVisSectionDef sectioning;
    sectioning.flags = HxSrVisSectionDef::kEnabled;
    HxSrVisSectionPlane plane;
    plane.origin[0] = plane.origin[1] = kSize / 2;
    plane.normal[0] = -1;
    plane.normal[2] = 0;
    sectioning.planes.push_back(plane);
    sectioning.fillColor = 0xFF0000FF;
    rendition->onViewportSectioningChanged(1, sectioning);
  }
  // The second half of the metafiles moved into overlay 5 (definition flags `flags`: 0x1 flat,
  // 0x3 with a depth buffer, 0x7 with its depth merged).
  void splitOverlays(std::uint16_t flags)
  {
    std::vector<std::uint64_t> first, second;
    for (int m = 0; m < kMetafiles; ++m)
      (m < kMetafiles / 2 ? first : second).push_back(std::uint64_t(100 + m));
    rendition->onMetafileOrderChanged(1, 0, 0, kMetafiles, first.data(), std::uint32_t(first.size()));
    HxSrVisOverlayDef def;
    def.flags = flags;
    def.renderOrder = 1;
    rendition->onOverlayAdded(5, def);
    rendition->onMetafileOrderChanged(1, 5, 0, 0, second.data(), std::uint32_t(second.size()));
  }
  void pick(unsigned level)
  {
    client.defineProperty(L"GPUSelectionLevel", HxRxVariantValue(level));
    HxArray<std::uint64_t> ids;
    rendition->getSelectedObject(1, kSize / 2, kSize / 2, ids, nullptr);
  }

  BenchClient client{kSize, kSize};

private:
  ContextRenditionClient<HxGLES2LocalContextImpl> renditionClient;
  HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  HxRenderHarnessScriptedDevice device{*rendition, client};
  HxSrVisViewParamsDef m_viewParams;
  HxSrVisLightDef m_light;
  std::uint64_t m_lightId = 1;
};

void PlainFrame(benchmark::State& state)
{
  Scene scene(1);
  for (auto _ : state)
    scene.frame();
}
BENCHMARK(PlainFrame)->Unit(benchmark::kMillisecond);

void ThickLinesFrame(benchmark::State& state)
{
  Scene scene(5);
  for (auto _ : state)
    scene.frame();
}
BENCHMARK(ThickLinesFrame)->Unit(benchmark::kMillisecond);

// Stippled line lists: pattern distances worked out per vertex, then by the geometry stage;
// then thick stippled lines widened on the processor.
void StippledLinesFrame(benchmark::State& state)
{
  Scene scene(state.range(0) == 2 ? 5 : 1, 1);
  if (state.range(0) == 1)
    scene.client.defineProperty(L"GeometryShaderUsage", HxRxVariantValue(2u));
  for (auto _ : state)
    scene.frame();
}
BENCHMARK(StippledLinesFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The viewport shaded in three dimensions with its screen-space effects, nested where there are
// several: bit 0 transparency, bit 1 ambient occlusion, bit 2 anti-aliasing (0: none, what the
// effects add to).
void EffectsFrame(benchmark::State& state)
{
  Scene scene(1);
  scene.shade();
  if (state.range(0) & 1)
    scene.transparency();
  if (state.range(0) & 2)
    scene.ambientOcclusion();
  if (state.range(0) & 4)
    scene.antiAlias();
  for (auto _ : state)
    scene.frame();
}
BENCHMARK(EffectsFrame)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void ThickLinesGeometryShaderFrame(benchmark::State& state)
{
  Scene scene(5);
  scene.geometryShaderLines(0);
  for (auto _ : state)
    scene.frame();
}
BENCHMARK(ThickLinesGeometryShaderFrame)->Unit(benchmark::kMillisecond);

// Round thick lines: on the processor, then from the lineweight cache.
void RoundThickLinesFrame(benchmark::State& state)
{
  Scene scene(5, 0, false, true);
  if (state.range(0)) {
    scene.client.defineProperty(L"LineweightOptimization", HxRxVariantValue(3u << 2));
    scene.client.defineProperty(L"LineweightCacheLimit", HxRxVariantValue(16u));
  }
  for (auto _ : state)
    scene.frame();
}
BENCHMARK(RoundThickLinesFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void AntiAliasedLinesFrame(benchmark::State& state)
{
  Scene scene(1);
  scene.geometryShaderLines(1.5);
  for (auto _ : state)
    scene.frame();
}
BENCHMARK(AntiAliasedLinesFrame)->Unit(benchmark::kMillisecond);

// Shaded and lit without shadows: what the shadowed frames compare with.
void LitFrame(benchmark::State& state)
{
  Scene scene(1, 0, true);
  scene.shadows(0);
  scene.client.defineProperty(L"ShadowsRenderMode", HxRxVariantValue(0u));
  for (auto _ : state) {
    scene.touch();
    scene.frame();
  }
}
BENCHMARK(LitFrame)->Unit(benchmark::kMillisecond);

// Light 0 distant, 1 point; 0: the map is kept between frames, 1: it is made again every frame;
// 1: a point light's faces are drawn into a cube map face by face, 2: in one layered pass.
void ShadowedFrame(benchmark::State& state)
{
  Scene scene(1, 0, true);
  scene.shadows(std::uint32_t(state.range(0)));
  if (state.range(2))
    scene.client.defineProperty(L"ShadowsRenderMode", HxRxVariantValue(state.range(2) == 1 ? 0x5u : 0xDu));
  for (auto _ : state) {
    if (state.range(1))
      scene.relight();
    scene.touch();
    scene.frame();
  }
}
BENCHMARK(ShadowedFrame)
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({1, 1, 2})
    ->Unit(benchmark::kMillisecond);

void SectionedFrame(benchmark::State& state)
{
  Scene scene(1);
  scene.section();
  for (auto _ : state)
    scene.frame();
}
BENCHMARK(SectionedFrame)->Unit(benchmark::kMillisecond);

// The scene in two overlays, the main one with a depth buffer. Effect 0 none, 1 transparency in
// three passes, 2 ambient occlusion; the second overlay flat (0, no effect buffers) or with a
// depth buffer (1, buffers of its own).
void TwoOverlaysFrame(benchmark::State& state)
{
  Scene scene(1);
  if (state.range(0) == 1)
    scene.transparency();
  else if (state.range(0) == 2)
    scene.ambientOcclusion();
  scene.splitOverlays(state.range(1) ? 0x3 : 0x1);
  for (auto _ : state)
    scene.frame();
}
BENCHMARK(TwoOverlaysFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

// Two overlays composed with their depths merged into the surface's (1) or over each other (0);
// drawn plain (0) or with transparency (1), whose overlays draw their depths in a pass of their
// own when merged.
void DepthMergeFrame(benchmark::State& state)
{
  Scene scene(1);
  scene.client.defineProperty(L"DepthBufferMergeMode", HxRxVariantValue(std::uint32_t(state.range(0))));
  if (state.range(1))
    scene.transparency();
  scene.splitOverlays(0x7);
  for (auto _ : state)
    scene.frame();
}
BENCHMARK(DepthMergeFrame)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

// The level is read at the device's update: one frame after setting it.
void SelectionPass(benchmark::State& state)
{
  Scene scene(1);
  scene.pick(unsigned(state.range(0)));
  scene.frame();
  for (auto _ : state)
    scene.pick(unsigned(state.range(0)));
}
BENCHMARK(SelectionPass)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
