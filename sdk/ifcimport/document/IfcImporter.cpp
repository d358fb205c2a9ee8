#include "document/IfcImporter.h"

#include "document/InstanceLinks.h"
#include "document/PxmTreeBuilder.h"
#include "document/UnitSymbols.h"
#include "io/TextConversion.h"
#include "geometry/KernelChoice.h"

#include "ifchub/HxIfcModelFile.h"
#include "kit/HxError.h"
#include "kit/HxProcessHeap.h"
#include "lumiste/HxSkError.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <new>
#include <set>
#include <system_error>

namespace ifcimport {
namespace {

using Clock = std::chrono::steady_clock;

std::int64_t msSince(Clock::time_point start)
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

unsigned threadCount(const HxSkIfcImportParams& params)
{
  if (!params.getEnableMultithreading())
    return 1;
  return std::max<unsigned>(1, params.getThreadsCount());
}

// The modeler's kernels; a solid kernel whose module cannot be loaded fails the import before
// the file is read, saying why.
KernelChoice chooseKernels(unsigned modeler, const HxString& solidKernelModule)
{
  try {
    return KernelChoice(modeler, solidKernelModule);
  } catch (const HxError& e) {
    throw HxSkError(eHxSkImportFailed,
                    toHxString(std::string("The modeler \"") + modelerName(modeler) +
                               "\" cannot be loaded: " + toUtf8(e.description()) + "; choose \"HFN Mesh Kernel\"."));
  }
}

// The reader's text of a problem names its record ("line 266, #259: ..." or "line 266,
// #259=IFCWALL: ..."); a skipped item is listed under its record's number already, which is
// not said twice.
std::string withoutOwnLabel(std::string message, std::uint64_t label)
{
  const std::string named = ", #" + std::to_string(label);
  const std::size_t at = label ? message.find(named) : std::string::npos;
  if (at == std::string::npos || at + named.size() >= message.size())
    return message;
  const char next = message[at + named.size()];
  if (next == ':')
    message.erase(at, named.size());
  else if (next == '=')
    message.replace(at, named.size() + 1, ", ");
  return message;
}

// The records the table left out as references to them failed, each named once: one the report
// names already (the reader could not read it, the schema lacks its entity, the geometry left
// it out) is not named again, nor are the references of a record whose problems the reader
// listed (loading with validation lists those that name no instance).
void addLeftOutRecords(const IfcRecordTable& table, const std::set<std::uint64_t>& listedByReader,
                       IfcImportReport& report)
{
  std::set<std::uint64_t> named;
  for (const SkippedItem& s : report.skipped)
    named.insert(s.label);
  for (IfcRecordTable::LeftOutRecord& r : table.takeLeftOut())
    if (!listedByReader.count(r.owner) && named.insert(r.named).second)
      report.skipped.push_back({r.named, std::move(r.reason)});
}

} // namespace

namespace {

// The count of the items in the singular or plural, then the first few of them.
std::string itemSummary(const std::vector<SkippedItem>& items, const char* one, const char* many)
{
  const std::size_t kListed = 10;
  const std::size_t count = items.size();
  std::string text = std::to_string(count) + (count == 1 ? one : many);
  for (std::size_t i = 0; i < count && i < kListed; ++i)
    text += "\n" + (items[i].label ? "#" + std::to_string(items[i].label) + ": " : std::string()) + items[i].reason;
  if (count > kListed)
    text += "\n...";
  return text;
}

} // namespace

std::string skippedSummary(const std::vector<SkippedItem>& skipped)
{
  return itemSummary(skipped, " item skipped", " items skipped");
}

std::string drawnAnotherWaySummary(const std::vector<SkippedItem>& drawn)
{
  return itemSummary(drawn, " item drawn another way", " items drawn another way");
}

const char* modelerName(unsigned type)
{
  switch (type) {
  case 0: return "HFN Mesh Kernel";
  case 1: return "Spatial ACIS";
  case 2: return "HFN Solid Kernel";
  default: return "unknown modeler";
  }
}

IfcImportReport IfcImporter::run(const std::string& path, HxSkDatabase& database, HxSkFilerTimeProfiling* timing)
{
  const unsigned modeler = m_params.getModelerType();
  if (!isModelerAvailable(modeler))
    throw HxSkError(eHxSkImportFailed, toHxString(std::string("The modeler \"") + modelerName(modeler) +
                                                  "\" is not available in this build; choose \"HFN Mesh Kernel\"."));
  const KernelChoice kernels = chooseKernels(modeler, m_solidKernelModule);
  IfcImportReport report;
  std::future<void> treeReleased;
  try {
    runSteps(path, database, kernels, report, treeReleased);
  } catch (const std::bad_alloc&) {
    // Memory that runs out on any thread of the import ends it here, said as such.
    throw HxSkError(eHxSkOutOfMemory, toHxString("IFC: there is not enough memory to import the file"));
  }
  if (treeReleased.valid()) {
    // The pages the records, the geometry's builder and the styles held go back while the
    // tree's builder is let go.
    HxProcessHeap::returnFreedPages();
    treeReleased.get();
  }
  if (timing) {
    timing->setLoadingTime(report.loadingMs);
    timing->setComposingEntitiesTime(report.composingMs);
    timing->setTessellationTime(report.geometryMs);
    timing->setPXMCreationTime(report.pxmMs);
  }
  return report;
}

void IfcImporter::runSteps(const std::string& path, HxSkDatabase& database, const KernelChoice& kernels,
                           IfcImportReport& report, std::future<void>& treeReleased)
{
  auto start = Clock::now();
  std::error_code error;
  if (!std::filesystem::exists(path, error))
    throw HxSkError(eHxSkCantOpenFile, toHxString("IFC: the file " + path + " does not exist"));
  if (!std::ifstream(path, std::ios::binary))
    throw HxSkError(eHxSkCantOpenFile, toHxString("IFC: the file " + path + " cannot be opened"));
  // Loading with validation reads every instance through the schema's classes, which check
  // each value; otherwise the records are only split into their values, which is all the
  // import reads.
  IfcRecordTable table;
  const unsigned threads = threadCount(m_params);
  HxIfc::HxIfcOpenResult opened = m_params.getLoadingWithValidation()
                                      ? HxIfc::HxIfcModelFile::open(path, table, threads)
                                      : HxIfc::HxIfcModelFile::scan(path, table, threads);
  // The import reads only the table: a validated model's instances are given back once they
  // have been checked, before the geometry and the tree are built beside the table.
  opened.model = nullptr;
  report.loadingMs = msSince(start);
  // Records that could not be read are skipped; loading with validation also lists the
  // values the reader had to drop or default (dangling references among them).
  // A record the reader stopped in once is listed once, with the first problem found in it.
  std::set<std::uint64_t> listed;
  for (const auto& problem : opened.errors)
    if ((!problem.warning || m_params.getLoadingWithValidation()) &&
        (problem.label == 0 || listed.insert(problem.label).second))
      report.skipped.push_back({problem.label, withoutOwnLabel(problem.message, problem.label)});
  // The reader gives memory that ran out as its text; it is no fault of the file.
  if (!opened.schema && !opened.errors.empty() && opened.errors.back().message == std::bad_alloc().what())
    throw std::bad_alloc();
  if (!opened.schema) {
    std::string reason =
        opened.errors.empty() ? std::string("the file could not be read") : opened.errors.back().message;
    throw HxSkError(eHxSkDamagedFile, toHxString("IFC: " + reason));
  }

  if (!opened.header.schemaIdentifiers.empty())
    report.fileSchema = opened.header.schemaIdentifiers.front();
  report.schema = opened.schema->name().c_str();
  if (!opened.schemaWarning.empty()) {
    report.notes.push_back(opened.schemaWarning);
    report.notesTellOfLoss = true;
  }

  start = Clock::now();
  table.finish(
      opened.schema,
      [&](std::uint64_t label, const std::string& reason) {
        report.skipped.push_back({label, reason});
      },
      threads);
  report.composingMs = msSince(start);

  // The source-model tree's structure reads only the records: it is built while the styles
  // are gathered and the products drawn, and linked to their entities once they are.
  const HxString caption = toHxString(std::filesystem::path(path).filename().string());
  // What the tree's thread writes is declared before its future, whose destruction waits for
  // the thread: it outlives the thread on every way out of here, an error's too.
  std::unique_ptr<PxmTreeBuilder> tree;
  std::atomic<bool> propertiesRead{false};
  std::future<HxSkPXMTreeNodePtr> structure;
  if (m_params.getNeedPXMTree()) {
    const auto buildStructure = [&] {
      tree = std::make_unique<PxmTreeBuilder>(table, report.entities, m_params.getNeedCollectPropertiesInPXM());
      return tree->buildStructure(caption, [&] { propertiesRead.store(true); });
    };
    try {
      structure = std::async(std::launch::async, buildStructure);
    } catch (const std::system_error&) {
      // No thread to spare: the structure is built when it is asked for, after the products.
      structure = std::async(std::launch::deferred, buildStructure);
    }
  }

  start = Clock::now();
  // The deviation is given in millimetres whatever the file's length unit, so that metre
  // and inch models are cut as finely as millimetre ones.
  Tessellation tessellation;
  tessellation.deviation = m_params.getDeviation() * 0.001 / lengthUnit(table);
  tessellation.precision = modelPrecision(table);
  tessellation.minPerCircle = std::max<unsigned>(3, m_params.getMinPerCircle());
  tessellation.maxPerCircle = std::max<unsigned>(tessellation.minPerCircle, m_params.getMaxPerCircle());
  const StyleTable styles(table);
  report.angleUnit = planeAngleUnitOf(table);
  // Degrees taken for a file that names no unit change its every arc: the user is told.
  const AngleUnitSource source = report.angleUnit.source;
  if (source != AngleUnitSource::Declared && source != AngleUnitSource::Default && report.angleUnit.toRadians != 1.0)
    report.notes.push_back(std::string("The file names no plane angle unit; its angles are read in ") +
                           angleUnitName(report.angleUnit.toRadians) + "s, as its " +
                           angleUnitSourceName(report.angleUnit.source) + " show.");
  const double angleUnit = report.angleUnit.toRadians;
  ProductGeometryBuilder builder(
      table, styles, [&](Placements& placements) { return kernels.make(placements, tessellation, angleUnit); });
  // The property values are given back once the tree has read them (at once without a
  // tree): the geometry never reads them, and they would sit beside the scene it makes.
  bool propertiesSettled = false;
  const auto givePropertiesBack = [&] {
    if (propertiesSettled || (structure.valid() && !propertiesRead.load() &&
                              structure.wait_for(std::chrono::seconds(0)) != std::future_status::ready))
      return;
    table.releasePropertyValues();
    propertiesSettled = true;
  };
  givePropertiesBack();
  {
    // Each product goes to the scene as soon as it is built, and its geometry is let go.
    SceneWriter writer(database, m_params.getDefaultColor(), std::filesystem::path(path).stem().string());
    builder.build(
        threads,
        [&](ProductGeometry&& product) {
          ++report.products;
          writer.add(product, report.entities);
          givePropertiesBack();
        },
        [&](ProductGeometry& product) { writer.prepare(product); });
    report.scene = writer.counts();
  }
  // The tree may have read them after the last product was taken.
  givePropertiesBack();
  for (SkippedItem& s : builder.takeSkipped())
    report.skipped.push_back(std::move(s));
  for (const auto& [label, reason] : styles.leftOut())
    report.skipped.push_back({label, reason});
  report.drawnAnotherWay = builder.takeDrawnAnotherWay();
  report.lengthUnit = lengthUnit(table);
  database.setLengthUnit(toHxString(UnitSymbols(table).ofType("LENGTHUNIT")));
  addLeftOutRecords(table, listed, report);
  report.geometryMs = msSince(start);
  const auto byLabel = [](const SkippedItem& a, const SkippedItem& b) { return a.label < b.label; };
  std::sort(report.skipped.begin(), report.skipped.end(), byLabel);
  std::sort(report.drawnAnotherWay.begin(), report.drawnAnotherWay.end(), byLabel);
  // With no scene to carry them, the reasons go with the error.
  if (report.scene.entities == 0)
    throw HxSkError(eHxSkEmptyImport,
                    toHxString("IFC: the file holds no product with geometry" +
                               (report.skipped.empty() ? std::string() : "; " + skippedSummary(report.skipped))));
  if (structure.valid()) {
    // The entities took their instance links as they were written: the step links the tree.
    start = Clock::now();
    const HxSkPXMTreeNodePtr root = structure.get();
    givePropertiesBack();
    tree->linkEntities(root, report.scene.model);
    // What the tree's relations and properties name but the file lacks.
    addLeftOutRecords(table, listed, report);
    std::sort(report.skipped.begin(), report.skipped.end(), byLabel);
    report.notes.insert(report.notes.end(), tree->notes().begin(), tree->notes().end());
    report.notesTellOfLoss = report.notesTellOfLoss || !tree->notes().empty();
    database.addPXMTreeStorage(caption, HxRxModelTree::create(root));
    // The builder is let go on a thread of its own, beside the table and the rest; here, where
    // the system starts none.
    try {
      treeReleased = std::async(std::launch::async, [released = std::move(tree)]() mutable { released.reset(); });
    } catch (const std::system_error&) {
      tree.reset();
    }
    report.pxmMs = msSince(start);
  }
}

} // namespace ifcimport
