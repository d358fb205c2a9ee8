// Reading every explicit attribute of every instance of a large IFC4X1 file:
// late-bound by name, late-bound by attribute code, and through the typed
// accessors. The three loops walk the same list of instances and attributes.
//
//   bench_ifc_late_bound [FILE] [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Ifc4x1ClassTable.h"
#include "IfcSchemaModuleSupport.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxSpfReader.h"

extern "C" HxRxModule* hxrxCreateModuleObject(void* sysData, const wchar_t* moduleName);

namespace
{
using HxIfc4x1::AttributeInfo;
using HxIfc4x1::EntityClassInfo;

std::string g_path = HFN_BENCH_IFC;

struct Loaded
{
  HxSmartPtr<HxDAI::Model> model;
  // Every explicit attribute of every instance, the supertypes' first.
  std::vector<std::pair<HxIfc::HxIfcEntity*, const AttributeInfo*>> reads;
};

HxExpSchemaModule& moduleObject()
{
  return *static_cast<HxExpSchemaModule*>(hxrxCreateModuleObject(nullptr, L"IfcSchema4x1"));
}

const EntityClassInfo* classOf(HxIfc::HxIfcEntityType code)
{
  for (const auto& cls : HxIfc4x1::entityClasses())
  {
    if (cls.code == code)
      return &cls;
  }
  return nullptr;
}

void addReads(Loaded& loaded, HxIfc::HxIfcEntity* instance, const EntityClassInfo& cls)
{
  if (*cls.supertype)
  {
    for (const auto& super : HxIfc4x1::entityClasses())
    {
      if (std::string(super.name) == cls.supertype)
        addReads(loaded, instance, super);
    }
  }
  for (const auto& attribute : cls.attributes)
    loaded.reads.emplace_back(instance, &attribute);
}

const Loaded& loaded()
{
  static Loaded data = [] {
    Loaded result;
    moduleObject().initApp();
    result.model = HxDAI::Model::create(moduleObject().getSchemaDef());
    result.model->openReadWrite();
    HxDAI::HxSpfReader reader;
    if (!reader.openFile(g_path) || !reader.readHeader())
      return result;
    reader.readData(*result.model, *moduleObject().getInstanceFactory());
    for (const HxDAIObjectId& id : result.model->instanceIds())
    {
      auto* instance = dynamic_cast<HxIfc::HxIfcEntity*>(id.instance());
      if (const EntityClassInfo* cls = instance ? classOf(instance->type()) : nullptr)
        addReads(result, instance, *cls);
    }
    return result;
  }();
  return data;
}

template <class Read>
void readAll(benchmark::State& state, Read read)
{
  const Loaded& data = loaded();
  if (data.reads.empty())
  {
    state.SkipWithError("the file could not be read");
    return;
  }
  for (auto _ : state)
  {
    for (const auto& [instance, attribute] : data.reads)
      read(*instance, *attribute);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * data.reads.size()));
}

void byName(benchmark::State& state)
{
  readAll(state, [](HxIfc::HxIfcEntity& e, const AttributeInfo& a) { benchmark::DoNotOptimize(e.getAttr(a.lowerName)); });
}
BENCHMARK(byName)->Unit(benchmark::kMillisecond);

void byCode(benchmark::State& state)
{
  readAll(state, [](HxIfc::HxIfcEntity& e, const AttributeInfo& a) { benchmark::DoNotOptimize(e.getAttr(a.code)); });
}
BENCHMARK(byCode)->Unit(benchmark::kMillisecond);

// The typed accessor of each attribute, reached through the class table; the
// empty value it is compared with is refused at its first test.
void typed(benchmark::State& state)
{
  const HxRxValue none;
  readAll(state, [&none](HxIfc::HxIfcEntity& e, const AttributeInfo& a) {
    benchmark::DoNotOptimize(a.readsAsAccessor(e, none));
  });
}
BENCHMARK(typed)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (argc > 1)
    g_path = argv[1];
  std::printf("%zu attribute reads per pass\n", loaded().reads.size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
