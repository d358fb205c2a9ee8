// The native properties of an entity of the large IFC4X1 file of the reading benchmark: the
// first click reads the records around its instance, later clicks on it use the kept read.
#include <benchmark/benchmark.h>

#include "document/InstanceLinks.h"
#include "document/NativeProperties.h"

#include "lumiste/HxSkLumiste.h"

#include <chrono>

namespace {

// The large file imported once, with its last drawn entity.
struct ImportedFile
{
  HxSkDatabaseId database;
  HxSkEntityId entity;

  ImportedFile()
  {
    ifcimport::askForReflectionProperties();
    hxSkInitialize();
    database = hxSkGetFactory().importFile(HxString(HFN_BENCH_IFC));
    if (database.isNull())
      return;
    for (const HxSkModelId& model : database.openObject()->getModels())
      for (const HxSkEntityId& id : model.openObject()->getEntities())
        entity = id;
  }
};

const ImportedFile& importedFile()
{
  static const ImportedFile file;
  return file;
}

void firstClick(benchmark::State& state)
{
  const ImportedFile& file = importedFile();
  std::size_t count = 0;
  for (auto _ : state)
  {
    ifcimport::NativeProperties properties;
    count = properties.of(file.entity).size();
  }
  if (count == 0)
    state.SkipWithError("the entity shows no properties");
  state.counters["properties"] = static_cast<double>(count);
}

void laterClick(benchmark::State& state)
{
  const ImportedFile& file = importedFile();
  ifcimport::NativeProperties properties;
  properties.of(file.entity);
  for (auto _ : state)
    benchmark::DoNotOptimize(properties.of(file.entity));
}

} // namespace

BENCHMARK(firstClick)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(laterClick)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
