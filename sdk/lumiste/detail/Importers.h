#pragma once

#include "lumiste/HxSkFilerTimeProfiling.h"
#include "lumiste/detail/DatabaseData.h"
#include "lumiste/params/HxSkBaseImportParams.h"
#include "lumiste/store/Failure.h"

#include <string>

class HxSkObjImportParams;
namespace ObjKit {
class HxObjImport;
}

// The importers the factory chooses from by file extension.
namespace lumiste {

// Fills a new database from a file. Failures are thrown as Failure or HxSkError; the
// answer is eHxSkOk or eHxSkImportedWithWarnings.
using ImportFunction = HxSkResult (*)(DatabaseData& db, const std::wstring& path, HxSkBaseImportParams* params);

HxSkResult importStl(DatabaseData& db, const std::wstring& path, HxSkBaseImportParams* params);
HxSkResult importPts(DatabaseData& db, const std::wstring& path, HxSkBaseImportParams* params);
HxSkResult importXyz(DatabaseData& db, const std::wstring& path, HxSkBaseImportParams* params);
HxSkResult importObj(DatabaseData& db, const std::wstring& path, HxSkBaseImportParams* params);
// The toolkit's reading of the file that importObj makes, with the options its parameters
// give; its failures are importObj's.
void readObjFile(ObjKit::HxObjImport& importer, const std::wstring& path, const HxSkObjImportParams& params);

// The importer built into the SDK for an extension (lower case, no dot), or null.
ImportFunction builtInImporter(const std::wstring& extension);

// The name of the import module for an extension that has no built-in importer; empty
// when no module imports it.
std::wstring importModuleName(const std::wstring& extension);

// Runs the import module of that name; Failure(eHxSkImportModuleMissed) when the module or
// a module it needs cannot be loaded.
HxSkResult importThroughModule(const std::wstring& moduleName, const std::shared_ptr<DatabaseData>& db,
                               const std::wstring& path, HxSkBaseImportParams* params, HxSkFilerTimeProfiling* timing);

// The model and entity that a single-geometry import puts its geometry into.
Handle addImportEntity(DatabaseData& db, const std::wstring& path, GeometryRecord&& geometry, std::uint32_t color);

} // namespace lumiste
