#include "module/Dwg2LumisteModule.h"

#include "document/DxfImporter.h"
#include "scene/DrawingText.h"

#include "lumiste/HxSkError.h"

#include <cctype>
#include <filesystem>

namespace dxfimport {

HxSkResult Dwg2LumisteModule::importFile(HxSkDatabase& database, const HxString& path, HxSkBaseImportParams* pParams,
                                         HxSkFilerTimeProfiling* pTiming)
{
  const std::string file = toUtf8(std::wstring(path.c_str()));
  std::string extension = std::filesystem::path(file).extension().string();
  for (char& c : extension)
    c = char(std::toupper(static_cast<unsigned char>(c)));
  // The other formats of this module's name (DWG, DRW) are closed: their importer is missing
  // from this build, as the factory says of any format without one.
  if (extension != ".DXF")
    throw HxSkError(eHxSkImportModuleMissed);
  HxSkDwgImportParams defaults;
  const auto* params = dynamic_cast<const HxSkDwgImportParams*>(pParams);
  DxfImporter importer(params ? *params : defaults);
  const ImportReport report = importer.run(file, database, pTiming);
  const std::string warnings = warningsOf(report);
  if (warnings.empty())
    return eHxSkOk;
  database.setImportWarnings(HxString(decodeText(warnings, true)));
  return eHxSkImportedWithWarnings;
}

} // namespace dxfimport
