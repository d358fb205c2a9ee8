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
  if (extension != ".DXF")
    throw HxSkError(
        eHxSkImportFailed,
        HxString(L"Opening ") +
            HxString(decodeText(extension.empty() ? std::string("these") : extension.substr(1), false).c_str()) +
            HxString(L" files is not supported by this build"));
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
