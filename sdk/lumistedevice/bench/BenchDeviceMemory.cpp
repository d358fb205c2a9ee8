// bench_device_memory FILE: where the bytes of a drawn model go. Imports the file as the
// viewer does, vectorizes it in a 1280 x 800 Gouraud view and draws it through SrGL2 into an
// offscreen GL context, and prints after each stage the process's resident set, its peak and
// the heap in use, beside the bytes the scene's shells, the display lists and the metafiles
// hold, per triangle. Run with EGL_PLATFORM=surfaceless; heaptrack tells the rest. A .lsf
// FILE is read back as the viewer opens it; HFN_SAVE_LSF=OUT saves the imported scene as OUT
// first, to measure reading it back in a run of its own. HFN_VIEWER_VIEW=1 draws as the
// viewer's first view of an IFC file does: shaded, through the scene graph;
// HFN_VIEWER_VIEW=wireframe draws it in wireframe, through the scene graph too;
// HFN_MEMORY_FRAMES=N draws N frames more after the second; HFN_MEMORY_CYCLES=N then turns
// the view to wireframe and back N times.
#include "renderer/DeviceRenderer.h"
#include "vectorizer/DeviceVectorizer.h"

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxChunkHeap.h"
#include "kit/HxProcessHeap.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/params/HxSkIfcImportParams.h"
#include "ProcessStatus.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using namespace lumistedevice;

namespace {

double fileMb = 0.0;
double triangles = 0.0;

void stage(const char* name)
{
  const double rss = processStatusKb("VmRSS:") / 1024.0, peak = processStatusKb("VmHWM:") / 1024.0;
  const double inUse = HxProcessHeap::bytesInUse() / (1024.0 * 1024.0);
  const double chunks = (HxChunkHeap::chunksInUse() + HxChunkHeap::mappedBytes() / 1048576.0);
  std::printf("%-22s rss %8.1f MB (anonymous %8.1f)  peak %8.1f MB (%5.2fx file)  heap %8.1f MB  %6.0f B/triangle"
              "  chunks %6.1f MB\n",
              name, rss, processStatusKb("RssAnon:") / 1024.0, peak, fileMb > 0 ? peak / fileMb : 0.0, inUse,
              triangles > 0 ? inUse * 1048576.0 / triangles : 0.0, chunks);
}

// HFN_MEMORY_SAMPLES=MS: the resident set, the heap and the chunks every MS milliseconds, to
// tell when a passing peak comes and what holds it.
class Sampler
{
public:
  explicit Sampler(int milliseconds)
  {
    if (milliseconds > 0)
      m_thread = std::thread([this, milliseconds] {
        const auto start = std::chrono::steady_clock::now();
        while (!m_stop.load()) {
          const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          std::printf("  sample %6.2f s  rss %7.1f MB  heap %7.1f MB  chunks %7.1f MB\n", seconds,
                      processStatusKb("VmRSS:") / 1024.0, HxProcessHeap::bytesInUse() / 1048576.0,
                      HxChunkHeap::chunksInUse() + HxChunkHeap::mappedBytes() / 1048576.0);
          std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        }
      });
  }
  ~Sampler()
  {
    m_stop.store(true);
    if (m_thread.joinable())
      m_thread.join();
  }

private:
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// The display lists' arrays, in bytes, and the triangles and line segments they draw.
std::size_t displayBytes(const DeviceVectorizer& vectorizer, std::size_t& displayTriangles,
                         std::size_t* displaySegments = nullptr)
{
  std::size_t bytes = 0;
  displayTriangles = 0;
  for (const auto& [id, view] : vectorizer.views())
    for (const auto& entity : view.entities)
      for (const DisplayBatch& batch : entity->batches) {
        bytes += (batch.positions.capacity() + batch.normals.capacity() + batch.texCoords.capacity()) * sizeof(float) +
                 batch.colors.capacity() * sizeof(std::uint32_t) + batch.indices.capacity() * sizeof(std::uint16_t) +
                 sizeof(DisplayBatch);
        if (batch.kind == DisplayBatch::kTriangles)
          displayTriangles += batch.vertexCount() / 3;
        else if (batch.kind == DisplayBatch::kLines && displaySegments)
          *displaySegments += batch.vertexCount() / 2;
      }
  return bytes;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_device_memory FILE [KEEP_SECONDS]\n");
    return 2;
  }
  fileMb = std::filesystem::file_size(argv[1]) / (1024.0 * 1024.0);
  const char* const samples = std::getenv("HFN_MEMORY_SAMPLES");
  Sampler sampler(samples ? std::atoi(samples) : 0);
  stage("start");
  hxSkInitialize();
  std::unique_ptr<hfn::gl::HxEglOffscreenContext> context = hfn::gl::HxEglOffscreenContext::create(1280, 800);
  HxRxModulePtr module = hxrxDynamicLinker()->loadModule(HxString(L"SrGL2"), false);
  auto* renderModule = dynamic_cast<HxSrRndLocalRenderModule*>(module.get());
  if (!context || !renderModule) {
    std::fprintf(stderr, "no offscreen GL or no SrGL2\n");
    return 1;
  }
  stage("GL and SrGL2");
  const std::string narrow(argv[1]);
  const HxString path(std::wstring(narrow.begin(), narrow.end()).c_str());
  HxSkIfcImportParams params;
  const bool sceneStream = std::filesystem::path(narrow).extension() == ".lsf";
  HxSkDatabaseId db = sceneStream ? hxSkGetFactory().readFile(path, nullptr, nullptr, true)
                                  : hxSkGetFactory().importFile(path, &params, nullptr);
  if (db.isNull()) {
    std::fprintf(stderr, "the file could not be imported\n");
    return 1;
  }
  stage(sceneStream ? "read back" : "imported");
  if (const char* out = std::getenv("HFN_SAVE_LSF")) {
    const std::string saved(out);
    db.openObject(HxSk::kForRead)->writeFile(HxString(std::wstring(saved.begin(), saved.end()).c_str()));
    stage("saved");
  }
  if (std::getenv("HFN_MEMORY_MAPS")) {
    HxProcessHeap::returnFreedPages();
    stage("trimmed again");
    if (HxProcessHeap::allocator() == HxProcessHeap::Allocator::kGlibc) {
      const struct mallinfo2 heap = mallinfo2();
      std::printf("free in arenas %.1f MB, arena %.1f MB, mmapped %.1f MB, top pad %.1f\n", heap.fordblks / 1048576.0,
                  heap.arena / 1048576.0, heap.hblkhd / 1048576.0, heap.keepcost / 1048576.0);
    }
    std::ifstream maps("/proc/self/smaps");
    std::string line, range;
    while (std::getline(maps, line)) {
      if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find(':') > 8)
        range = line;
      else if (line.rfind("Rss:", 0) == 0 && std::stol(line.substr(4)) > 10000)
        std::printf("%s  %s\n", line.c_str(), range.c_str());
    }
  }
  HxSkGsDeviceId deviceId;
  HxSkGsViewId viewId;
  {
    auto database = db.openObject(HxSk::kForWrite);
    deviceId = database->createGsDevice(L"Model");
    viewId = deviceId.openObject(HxSk::kForWrite)->createView();
    auto view = viewId.openObject(HxSk::kForWrite);
    for (const HxSkModelId& model : database->getModels())
      view->addModel(model);
    // The viewer's first view is shaded; HFN_VIEWER_VIEW=wireframe draws the view as the
    // viewer's wireframe (Ctrl+1) does.
    const char* const viewerView = std::getenv("HFN_VIEWER_VIEW");
    const bool wireframe = viewerView && std::strcmp(viewerView, "wireframe") == 0;
    view->setRenderMode(wireframe ? HxSkGsView::k2DOptimized : HxSkGsView::kGouraudShaded);
    view->setDeviceRect(HxSkDCRect(0, 1280, 0, 800));
    view->setView({1, -1, 1}, HxGePoint3d::kOrigin, HxGeVector3d::kZAxis, 1, 1);
    HxSkExtendedView(viewId).zoomExtents(false);
    auto device = deviceId.openObject(HxSk::kForWrite);
    device->setOption(HxSkGsDevice::CreateGLContext, false);
    device->setOption(HxSkGsDevice::UseSceneGraph, viewerView != nullptr);
  }
  DeviceVectorizer vectorizer(deviceId);
  vectorizer.update();
  std::size_t drawn = 0, segments = 0;
  const std::size_t listed = displayBytes(vectorizer, drawn, &segments);
  triangles = double(drawn);
  stage("vectorized");
  std::printf("  %zu triangles, %zu line segments, %zu entities; display lists %.1f MB (%.0f B/triangle)\n", drawn,
              segments, vectorizer.views().empty() ? 0 : vectorizer.views().begin()->second.entities.size(),
              listed / 1048576.0, drawn ? double(listed) / drawn : 0.0);
  {
    DeviceRenderer renderer(*renderModule);
    // As the device driver draws: the displays give their arrays to the metafiles.
    renderer.setRefill([&](std::uint64_t view, DisplayEntity& display) { vectorizer.refill(view, display); });
    renderer.render(deviceId, vectorizer.views());
    glFinish();
    stage("drawn");
    std::size_t kept = 0;
    std::printf("  display lists kept once drawn %.1f MB\n", displayBytes(vectorizer, kept) / 1048576.0);
    renderer.render(deviceId, vectorizer.views());
    glFinish();
    HxProcessHeap::returnFreedPages();
    stage("drawn again, trimmed");
    // HFN_MEMORY_FRAMES=N: N frames more, as a viewer draws on while the scene graph's
    // balancing joins its unions from frame to frame.
    const char* const frames = std::getenv("HFN_MEMORY_FRAMES");
    if (const int more = frames ? std::atoi(frames) : 0; more > 0) {
      for (int frame = 0; frame < more; ++frame) {
        renderer.render(deviceId, vectorizer.views());
        glFinish();
      }
      stage("drawn on");
    }
    // HFN_MEMORY_CYCLES=N: N turns to the viewer's wireframe and back to shaded, two frames
    // each, as a user switches the view's mode; what a mode leaves behind shows as growth.
    const char* const cycles = std::getenv("HFN_MEMORY_CYCLES");
    for (int cycle = 0, count = cycles ? std::atoi(cycles) : 0; cycle < count; ++cycle)
      for (const HxSkGsView::RenderMode mode : {HxSkGsView::k2DOptimized, HxSkGsView::kGouraudShaded}) {
        viewId.openObject(HxSk::kForWrite)->setRenderMode(mode);
        for (int frame = 0; frame < 2; ++frame) {
          vectorizer.update();
          renderer.render(deviceId, vectorizer.views());
          glFinish();
        }
        HxProcessHeap::returnFreedPages();
        stage(mode == HxSkGsView::kGouraudShaded ? "shaded again" : "wireframe");
      }
    if (argc > 2)
      std::this_thread::sleep_for(std::chrono::seconds(std::atoi(argv[2])));
  }
  stage("renderer gone");
  hxSkGetFactory().removeDatabase(db);
  return 0;
}
