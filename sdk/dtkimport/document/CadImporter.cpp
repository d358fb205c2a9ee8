/*
 * Imports one CAD file into a database: the file is read into an XCAF document, the document is
 * walked to write its shapes as scene entities, and a source-model tree is stored beside them if
 * one was asked for. The steps share a single report, which gathers warnings, counts and times as
 * they go. The caller's timing object may also serve as the progress display and the source of the
 * cancel. Failures leave as HxSkError, so a report is returned only for a file that drew
 * something.
 */
#include "document/CadImporter.h"

#include "document/AssemblyWalker.h"
#include "document/CadDocument.h"
#include "document/StepReferenceGraph.h"
#include "io/LargeStack.h"
#include "io/OcctSession.h"
#include "io/OcctText.h"

#include "lumiste/HxSkError.h"
#include "lumiste/HxSkImportProgress.h"
#include "lumiste/HxSkPXMTreeNode.h"

#include <Standard_Failure.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

namespace dtkimport {
namespace {

using Clock = std::chrono::steady_clock;

std::int64_t msSince(Clock::time_point start)
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

PropertyInfo fileProperty(const std::string& name, const std::string& value, float weight)
{
  PropertyInfo p;
  p.name = toHxString(name);
  p.localizedName = p.name;
  p.sectionName = toHxString("General");
  p.weight = weight;
  p.value = HxRxPropertyVariant(toHxString(value));
  return p;
}

// "STEP AP214 (AUTOMOTIVE_DESIGN)": the application protocol of the schema the file names.
std::string formatText(const CadDocument& cad)
{
  std::string text = formatName(cad.format);
  // Keeps only the schema's name: "AUTOMOTIVE_DESIGN { 1 0 }" becomes "AUTOMOTIVE_DESIGN". With
  // neither a space nor a brace, find_first_of gives npos and the whole text stays.
  const std::string schema = cad.schema.substr(0, cad.schema.find_first_of(" {"));
  if (schema.empty())
    return text;
  static const std::pair<const char*, const char*> protocols[] = {
      {"CONFIG_CONTROL_DESIGN", "AP203"},
      {"AUTOMOTIVE_DESIGN", "AP214"},
      {"AP203_CONFIGURATION_CONTROLLED_3D_DESIGN", "AP203"},
      {"AP242_MANAGED_MODEL_BASED_3D_ENGINEERING", "AP242"},
  };
  // Matched by prefix, so a schema name with a suffix still finds its protocol. No entry is the
  // start of another, so at most one is appended; an unlisted schema is shown without a protocol.
  for (const auto& [prefix, protocol] : protocols)
    if (schema.rfind(prefix, 0) == 0)
      text += std::string(" ") + protocol;
  return text + " (" + schema + ")";
}

// The symbol of a length unit by its size; empty for a size no common unit has.
std::string unitSymbol(double millimetres)
{
  static const std::pair<double, const char*> units[] = {
      {1.0, "mm"},  {10.0, "cm"},  {100.0, "dm"}, {1000.0, "m"},     {1e6, "km"},     {1e-3, "µm"},     {1e-6, "nm"},
      {25.4, "in"}, {304.8, "ft"}, {914.4, "yd"}, {1609344.0, "mi"}, {0.0254, "mil"}, {25.4e-6, "µin"},
  };
  // The tolerance is relative because the sizes run from 1e-6 to over 1e6: an inch matches within
  // 2.54e-8, a nanometre within 1e-15. A fixed tolerance wide enough for miles would mix up the
  // smallest units.
  for (const auto& [size, symbol] : units)
    if (std::fabs(millimetres - size) <= size * 1e-9)
      return symbol;
  return std::string();
}

} // namespace

CadImportReport CadImporter::run(const std::string& path, HxSkDatabase& database, HxSkFilerTimeProfiling* timing)
{
  // The read needs a stack deeper than a thread's usual one; the meshing after it runs on the
  // same thread, so that it takes its memory from the heap the read gave back to, not from
  // another thread's.
  CadImportReport report;
  runWithStack(kReadStackBytes, [&] { report = importFile(path, database, timing); });
  return report;
}

CadImportReport CadImporter::importFile(const std::string& path, HxSkDatabase& database, HxSkFilerTimeProfiling* timing)
{
  // Reading takes about as long as meshing and writing the parts; the tree is quick.
  constexpr int kRead = 45, kDrawn = 95;
  // Null both when no timing object was given and when the one given cannot show progress; the
  // import then reports nothing and cannot be cancelled.
  HxSkImportProgress* progress = dynamic_cast<HxSkImportProgress*>(timing);
  const auto reportProgress = [progress](int percent) {
    if (progress)
      progress->setImportProgress(percent);
  };
  const MeshCancel cancelled = [progress] { return progress && progress->importCancelled(); };
  reportProgress(0);
  CadImportReport report;
  auto start = Clock::now();
  // Declared before the document, so that it is destroyed after it: closing the document still
  // calls into Open CASCADE.
  const OcctSession session;
  const CadDocument cad = readCadDocument(path, cancelled, m_params.getNameCodePage());
  reportProgress(kRead);
  report.unitName = cad.unitName;
  database.setLengthUnit(toHxString(unitSymbol(cad.millimetres)));
  for (const std::string& left : cad.leftOut)
    report.warnings.push_back(left);
  // A few of the reader's own words on what it skipped, then how many more there were.
  constexpr std::size_t kListed = 10;
  for (std::size_t i = 0; i < cad.problems.size() && i < kListed; ++i)
    report.warnings.push_back(std::string(formatName(cad.format)) + ": " + cad.problems[i]);
  // Counts what the loop above did not list: 14 problems kept and 5 only counted give 14 - 10 + 5
  // = 9, while 3 kept and none counted give 0 and no line.
  const std::size_t more = cad.problems.size() - std::min(cad.problems.size(), kListed) + cad.unlistedProblems;
  if (more > 0)
    report.warnings.push_back("... and " + std::to_string(more) + " more");
  report.loadingMs = msSince(start);

  start = Clock::now();
  const std::string file = std::filesystem::path(path).filename().string();
  HxSkPXMTreeNodePtr root;
  if (m_params.getNeedPXMTree()) {
    root = HxSkPXMTreeNode::create(toHxString(file), HxRxModelTreeBaseNode::kDatabase);
    root->addProperty(fileProperty("Format", formatText(cad), 0.0f));
    root->addProperty(fileProperty("Units", cad.unitName, 1.0f));
  }
  {
    CadSceneWriter writer(database, std::filesystem::path(path).stem().string(), m_params.getImportBrepAsBrep(),
                          m_params.getBrepFacetRes(), cad.millimetres);
    // Keeps references to the document and the writer, so both must outlive it.
    AssemblyWalker walker(cad, writer, m_params.getBrepFacetRes(), m_params.getNeedCollectPropertiesInPXM());
    walker.setCancel(cancelled);
    try {
      walker.walk(root, [&](std::size_t done, std::size_t total) {
        // Drawing fills the range from 45 to 95: 3 parts of 10 give 45 + 15 = 60. The total is
        // raised to at least 1 to keep the division defined.
        reportProgress(kRead + int((kDrawn - kRead) * double(done) / double(std::max<std::size_t>(total, 1))));
      });
    } catch (const MeshCancelled&) {
      // Same code and words as a cancel during the read, so the caller sees one kind of cancel
      // whichever stage it hit.
      throw HxSkError(eHxSkImportFailed,
                      toHxString(std::string(formatName(cad.format)) + ": the import was cancelled"));
    } catch (const Standard_Failure& failure) {
      throw HxSkError(eHxSkImportFailed, toHxString(std::string(formatName(cad.format)) + ": " +
                                                    withOcctDetail("Open CASCADE failed while meshing the shapes",
                                                                   failureDetail(failure))));
    }
    report.scene = writer.counts();
    report.parts = walker.parts();
    for (const std::string& failed : walker.failedParts())
      report.warnings.push_back(std::string(formatName(cad.format)) + ": the part " + failed);
    if (!walker.treeNote().empty())
      report.warnings.push_back(std::string(formatName(cad.format)) + ": " + walker.treeNote());
  }
  // Includes the time spent making tree nodes, since the walk makes them while it draws; the
  // tree's own time below covers only linking and storing it.
  report.tessellationMs = msSince(start);
  // The read refuses a file without free shapes, but shapes may be there and still draw nothing.
  // The throw discards the report and its warnings, so what was left out is added to the error's
  // text.
  if (report.scene.entities == 0)
    throw withLeftOut(HxSkError(eHxSkEmptyImport, toHxString(std::string(formatName(cad.format)) +
                                                             ": the file holds no shape that can be drawn")),
                      cad.leftOut);
  if (report.scene.unmeshedFaces > 0)
    report.warnings.push_back(std::to_string(report.scene.unmeshedFaces) +
                              (report.scene.unmeshedFaces == 1 ? " face" : " faces") + " could not be meshed");
  if (root) {
    start = Clock::now();
    // The model to link is known only after the walk, and storing the tree this late means a file
    // refused above adds none to the database.
    root->setLinkedModel(report.scene.model);
    database.addPXMTreeStorage(toHxString(file), HxRxModelTree::create(root));
    report.pxmMs = msSince(start);
  }
  reportProgress(100);
  if (timing) {
    timing->setLoadingTime(report.loadingMs);
    timing->setTessellationTime(report.tessellationMs);
    timing->setPXMCreationTime(report.pxmMs);
  }
  return report;
}

} // namespace dtkimport
