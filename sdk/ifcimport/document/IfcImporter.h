#pragma once

#include "document/ProductGeometry.h"
#include "document/SceneWriter.h"
#include "geometry/SolidKernelModule.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFilerTimeProfiling.h"
#include "lumiste/params/HxSkIfcImportParams.h"

#include <future>
#include <map>
#include <string>
#include <vector>

namespace ifcimport {

class KernelChoice;

// What an import did: what it drew, what it skipped and why, how long each stage took.
struct IfcImportReport
{
  std::vector<SkippedItem> skipped;
  // Items drawn, but not as asked (by the mesh kernel where the solid kernel failed, more
  // coarsely than the deviation asks), each with how.
  std::vector<SkippedItem> drawnAnotherWay;
  std::size_t products = 0; // products that should show geometry
  SceneCounts scene;
  std::map<std::uint64_t, HxSkEntityId> entities; // the entity of each drawn product
  double lengthUnit = 1.0;                        // metres per model length unit
  AngleUnit angleUnit;                            // the plane angle unit the angles were read in
  std::string fileSchema;                         // as the file names it
  std::string schema;                             // the schema it was read with
  // What the import decided that the user should know: a schema read by a module made for
  // another, angles read in degrees where the file names no unit.
  std::vector<std::string> notes;
  // Whether a note tells of something left out (records of entities the schema module lacks,
  // a link of the source tree); the angle unit's note leaves nothing out.
  bool notesTellOfLoss = false;
  std::int64_t loadingMs = 0, composingMs = 0, geometryMs = 0, pxmMs = 0;
};

// Whether the scene lacks anything of the file: an item skipped, or a note of a loss. Items
// drawn another way than asked are all there.
inline bool leftOutAnything(const IfcImportReport& report)
{
  return !report.skipped.empty() || report.notesTellOfLoss;
}

// The IFC import: reads the file through the IFC core and its schema module, composes the
// instances' records, builds the geometry with the chosen modeler and fills the database.
class IfcImporter
{
public:
  // The solid kernel is loaded from the module of that name when the parameters choose it.
  explicit IfcImporter(const HxSkIfcImportParams& params, const HxString& solidKernelModule = kSolidKernelModule)
      : m_params(params), m_solidKernelModule(solidKernelModule)
  {}

  // Throws HxSkError when nothing can be imported (unreadable file, no products, a modeler
  // that is not present or whose module cannot be loaded).
  IfcImportReport run(const std::string& path, HxSkDatabase& database, HxSkFilerTimeProfiling* timing);

private:
  // The import's steps into the report, from reading the file to linking the source tree;
  // treeReleased is given the tree builder's release when there is a tree.
  void runSteps(const std::string& path, HxSkDatabase& database, const KernelChoice& kernels, IfcImportReport& report,
                std::future<void>& treeReleased);

  const HxSkIfcImportParams& m_params;
  HxString m_solidKernelModule;
};

// The user's summary of what was left out: the count, then the first few items.
std::string skippedSummary(const std::vector<SkippedItem>& skipped);
// The user's summary of what was drawn another way than asked: the count, then the first few
// items, each with how.
std::string drawnAnotherWaySummary(const std::vector<SkippedItem>& drawn);

// The modeler names as the import dialog shows them.
const char* modelerName(unsigned type);

} // namespace ifcimport
