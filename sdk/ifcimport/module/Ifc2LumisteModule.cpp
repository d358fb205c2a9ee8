#include "module/Ifc2LumisteModule.h"

#include "document/IfcImporter.h"
#include "io/TextConversion.h"

#include "lumiste/HxSkModelDevice.h"

#include <cstdio>

namespace ifcimport {
namespace {

// What was skipped or drawn another way goes to the log: one line per instance, then the counts.
void writeLog(const std::string& path, const IfcImportReport& report)
{
  for (const std::string& note : report.notes)
    std::fprintf(stderr, "Ifc2Lumiste: %s: %s\n", path.c_str(), note.c_str());
  for (const SkippedItem& s : report.skipped)
    std::fprintf(stderr, "Ifc2Lumiste: %s: #%llu skipped: %s\n", path.c_str(), static_cast<unsigned long long>(s.label),
                 s.reason.c_str());
  for (const SkippedItem& s : report.drawnAnotherWay)
    std::fprintf(stderr, "Ifc2Lumiste: %s: #%llu drawn another way: %s\n", path.c_str(),
                 static_cast<unsigned long long>(s.label), s.reason.c_str());
  std::fprintf(stderr, "Ifc2Lumiste: %s: %zu products drawn, %zu items skipped, %zu drawn another way\n", path.c_str(),
               report.scene.entities, report.skipped.size(), report.drawnAnotherWay.size());
}

// The user's summary of how the file was read, what was left out and what was drawn another
// way than asked: the notes, then the skipped items, then those drawn another way.
std::string warningSummary(const IfcImportReport& report)
{
  std::vector<std::string> parts = report.notes;
  if (!report.skipped.empty())
    parts.push_back(skippedSummary(report.skipped));
  if (!report.drawnAnotherWay.empty())
    parts.push_back(drawnAnotherWaySummary(report.drawnAnotherWay));
  std::string text;
  for (const std::string& part : parts)
    text += (text.empty() ? "" : "\n") + part;
  return text;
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
  // A building opens shaded, as a user expects to see it.
  hxSkCreateModelDevice(database);
  if ((params ? *params : defaults).getIsLogOn())
    writeLog(file, report);
  if (report.skipped.empty() && report.drawnAnotherWay.empty() && report.notes.empty())
    return eHxSkOk;
  database.setImportWarnings(toHxString(warningSummary(report)), leftOutAnything(report));
  return eHxSkImportedWithWarnings;
}

} // namespace ifcimport
