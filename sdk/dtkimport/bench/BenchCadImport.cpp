// The largest STEP and IGES samples imported through the module (read, mesh, scene), beside
// Open CASCADE's own read of the same file (read and transfer into an XCAF document) and that
// read with the meshing at the same resolution. Run one benchmark per process
// (--benchmark_filter) for its peak memory, which the "peak_MiB" counter gives.
#include "document/CadDocument.h"
#include "document/CadImporter.h"
#include "geometry/ShapeMesh.h"
#include "io/OcctText.h"

#include "lumiste/HxSkLumiste.h"

#include <IGESCAFControl_Reader.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

namespace {

const std::string kLargestStep = std::string(HFN_SAMPLES_OCCT) + "/linkrods.step";
const std::string kLargestIges = std::string(HFN_SAMPLES_OCCT) + "/bearing.iges";

double peakMiB()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

const std::string& sampleOf(const benchmark::State& state)
{
  return state.range(0) == 0 ? kLargestStep : kLargestIges;
}

void BM_ImportThroughModule(benchmark::State& state)
{
  hxSkInitialize();
  const std::string& path = sampleOf(state);
  for (auto _ : state) {
    HxSkMCADImportParams params;
    params.setNeedPXMTree(true);
    HxSkResult result = eHxSkOk;
    HxSkDatabaseId db = hxSkGetFactory().importFile(dtkimport::toHxString(path), &params, nullptr, &result);
    if (db.isNull())
      state.SkipWithError("the import failed");
    else
      hxSkGetFactory().removeDatabase(db);
  }
  state.counters["peak_MiB"] = peakMiB();
  hxSkUninitialize();
}

// Open CASCADE's read of the file into an XCAF document, with names, colours and layers;
// meshed too when asked, at the import's default resolution.
void occtRead(const std::string& path, bool mesh)
{
  Handle(TDocStd_Document) document;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
  if (path.find(".step") != std::string::npos) {
    STEPCAFControl_Reader reader;
    reader.ReadFile(path.c_str());
    reader.Transfer(document);
  } else {
    IGESCAFControl_Reader reader;
    reader.ReadFile(path.c_str());
    reader.Transfer(document);
  }
  if (mesh) {
    TDF_LabelSequence roots;
    XCAFDoc_DocumentTool::ShapeTool(document->Main())->GetFreeShapes(roots);
    for (const TDF_Label& root : roots) {
      const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(root);
      dtkimport::meshShape(shape, dtkimport::tessellationFor(shape, 1.0));
    }
  }
  dtkimport::closeXcafDocument(document);
}

void BM_OpenCascadeRead(benchmark::State& state)
{
  for (auto _ : state)
    occtRead(sampleOf(state), false);
  state.counters["peak_MiB"] = peakMiB();
}

void BM_OpenCascadeReadAndMesh(benchmark::State& state)
{
  for (auto _ : state)
    occtRead(sampleOf(state), true);
  state.counters["peak_MiB"] = peakMiB();
}

// 0: the largest STEP sample, 1: the largest IGES sample.
BENCHMARK(BM_ImportThroughModule)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenCascadeRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenCascadeReadAndMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
