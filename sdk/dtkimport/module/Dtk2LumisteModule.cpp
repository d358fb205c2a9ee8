#include "module/Dtk2LumisteModule.h"

#include "document/CadImporter.h"
#include "io/OcctText.h"

#include "lumiste/HxSkModelDevice.h"

namespace dtkimport {

HxSkResult Dtk2LumisteModule::importFile(HxSkDatabase& database, const HxString& path, HxSkBaseImportParams* pParams,
                                         HxSkFilerTimeProfiling* pTiming)
{
  HxSkMCADImportParams defaults;
  const auto* params = dynamic_cast<const HxSkMCADImportParams*>(pParams);
  if (!params && pParams) {
    // Base parameters still say whether the source-model tree is wanted.
    defaults.setNeedPXMTree(pParams->getNeedPXMTree());
    defaults.setNeedCollectPropertiesInPXM(pParams->getNeedCollectPropertiesInPXM());
  }
  const CadImportReport report = CadImporter(params ? *params : defaults).run(toUtf8(path), database, pTiming);
  // A part or an assembly opens shaded, as a user expects to see it.
  hxSkCreateModelDevice(database);
  if (report.warnings.empty())
    return eHxSkOk;
  std::string text;
  for (const std::string& warning : report.warnings)
    text += (text.empty() ? "" : "\n") + warning;
  database.setImportWarnings(toHxString(text));
  return eHxSkImportedWithWarnings;
}

} // namespace dtkimport
