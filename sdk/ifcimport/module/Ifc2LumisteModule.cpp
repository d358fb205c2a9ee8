#include "module/Ifc2LumisteModule.h"

#include "document/IfcImporter.h"
#include "io/TextConversion.h"

#include <cstdio>

namespace ifcimport {
namespace {

// What was skipped goes to the log: one line per instance, then the count.
void writeLog(const std::string& path, const IfcImportReport& report)
{
  for (const SkippedItem& s : report.skipped)
    std::fprintf(stderr, "Ifc2Lumiste: %s: #%llu skipped: %s\n", path.c_str(), static_cast<unsigned long long>(s.label),
                 s.reason.c_str());
  std::fprintf(stderr, "Ifc2Lumiste: %s: %zu products drawn, %zu items skipped\n", path.c_str(), report.scene.entities,
               report.skipped.size());
}

} // namespace

HxSkResult Ifc2LumisteModule::importFile(HxSkDatabase& database, const HxString& path, HxSkBaseImportParams* pParams,
                                         HxSkFilerTimeProfiling* pTiming)
{
  HxSkIfcImportParams defaults;
  const auto* params = dynamic_cast<const HxSkIfcImportParams*>(pParams);
  IfcImporter importer(params ? *params : defaults);
  const std::string file = toUtf8(path);
  const IfcImportReport report = importer.run(file, database, pTiming);
  if ((params ? *params : defaults).getIsLogOn())
    writeLog(file, report);
  if (report.skipped.empty())
    return eHxSkOk;
  database.setImportWarnings(toHxString(skippedSummary(report.skipped)));
  return eHxSkImportedWithWarnings;
}

} // namespace ifcimport
