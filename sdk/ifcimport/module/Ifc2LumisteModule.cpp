#include "module/Ifc2LumisteModule.h"

#include "document/IfcImporter.h"
#include "io/TextConversion.h"

#include <cstdio>

namespace ifcimport {
namespace {

// What was skipped goes to the log: one line per instance, then the count.
void writeLog(const std::string& path, const IfcImportReport& report)
{
  for (const std::string& note : report.notes)
    std::fprintf(stderr, "Ifc2Lumiste: %s: %s\n", path.c_str(), note.c_str());
  for (const SkippedItem& s : report.skipped)
    std::fprintf(stderr, "Ifc2Lumiste: %s: #%llu skipped: %s\n", path.c_str(), static_cast<unsigned long long>(s.label),
                 s.reason.c_str());
  std::fprintf(stderr, "Ifc2Lumiste: %s: %zu products drawn, %zu items skipped\n", path.c_str(), report.scene.entities,
               report.skipped.size());
}

// The user's summary of how the file was read and what was left out: the notes, then the
// skipped items.
std::string warningSummary(const IfcImportReport& report)
{
  std::string text;
  for (const std::string& note : report.notes)
    text += note + "\n";
  if (report.skipped.empty()) {
    text.pop_back();
    return text;
  }
  return text + skippedSummary(report.skipped);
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
  if (report.skipped.empty() && report.notes.empty())
    return eHxSkOk;
  database.setImportWarnings(toHxString(warningSummary(report)));
  return eHxSkImportedWithWarnings;
}

} // namespace ifcimport
