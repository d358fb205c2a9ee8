#pragma once

#include "document/CadSceneWriter.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFilerTimeProfiling.h"
#include "lumiste/params/HxSkMCADImportParams.h"

#include <string>
#include <vector>

namespace dtkimport {

// What an import did: what it drew, in which unit, and how long each stage took.
struct CadImportReport
{
  CadSceneCounts scene;
  std::size_t parts = 0; // placed parts met in the assembly tree
  std::string unitName;  // the file's length unit, which the scene keeps
  std::vector<std::string> warnings;
  std::int64_t loadingMs = 0, tessellationMs = 0, pxmMs = 0;
};

// The STEP and IGES import: reads the file into an XCAF document, walks its assembly tree
// from the free shapes down to the parts, meshes each part once at the dialog's facet
// resolution, draws every placement of it as an entity, and with the source-model tree asked
// for, stores the assembly tree with each part's name and attributes.
class CadImporter
{
public:
  explicit CadImporter(const HxSkMCADImportParams& params) : m_params(params) {}

  // Throws HxSkError when nothing can be imported (unreadable or cut file, no shape, no
  // face that could be meshed).
  CadImportReport run(const std::string& path, HxSkDatabase& database, HxSkFilerTimeProfiling* timing);

private:
  CadImportReport importFile(const std::string& path, HxSkDatabase& database, HxSkFilerTimeProfiling* timing);

  const HxSkMCADImportParams& m_params;
};

} // namespace dtkimport
