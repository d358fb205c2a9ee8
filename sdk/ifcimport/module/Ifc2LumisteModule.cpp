#include "module/Ifc2LumisteModule.h"

#include "document/IfcImporter.h"

#include <cstdio>

namespace ifcimport {
namespace {

std::string utf8(const HxString& text)
{
  std::string out;
  for (const wchar_t* p = text.c_str(); *p; ++p)
  {
    const auto c = static_cast<std::uint32_t>(*p);
    if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0x800)
      out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    else if (c < 0x10000)
      out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    else
      out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
              static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  }
  return out;
}

// What was skipped goes to the log: one line per instance, then the count.
void writeLog(const std::string& path, const IfcImportReport& report)
{
  for (const SkippedItem& s : report.skipped)
    std::fprintf(stderr, "Ifc2Lumiste: %s: #%llu skipped: %s\n", path.c_str(),
                 static_cast<unsigned long long>(s.label), s.reason.c_str());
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
  const std::string file = utf8(path);
  const IfcImportReport report = importer.run(file, database, pTiming);
  if ((params ? *params : defaults).getIsLogOn())
    writeLog(file, report);
  return report.skipped.empty() ? eHxSkOk : eHxSkImportedWithWarnings;
}

} // namespace ifcimport
