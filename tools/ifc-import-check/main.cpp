// ifc-import-dump FILE [DEVIATION [MODELER]]: imports the file as the viewer does and prints one
// JSON object: the length unit in metres, the skipped items, and per drawn product its
// instance number, triangle count and box in model units.
#include "document/IfcImporter.h"

#include "lumiste/HxSkLumiste.h"

#include <cstdio>
#include <cstdlib>

namespace {

void printProduct(std::uint64_t label, const HxSkEntityId& id, bool first)
{
  const auto entity = id.openObject();
  std::size_t triangles = 0;
  for (const HxSkGeometryDataId& geometry : entity->getGeometryDataList())
    if (const auto shell = geometry.openAsShell(); !shell.isNull())
      triangles += shell->getFacesCount();
  const HxGeExtents3d box = entity->getExtents();
  std::printf("%s\n  {\"id\": %llu, \"triangles\": %zu, \"min\": [%.9g, %.9g, %.9g], \"max\": [%.9g, %.9g, %.9g]}",
              first ? "" : ",", static_cast<unsigned long long>(label), triangles, box.minPoint().x,
              box.minPoint().y, box.minPoint().z, box.maxPoint().x, box.maxPoint().y, box.maxPoint().z);
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2)
  {
    std::fprintf(stderr, "usage: ifc-import-dump FILE [DEVIATION [MODELER]]\n");
    return 2;
  }
  hxSkInitialize();
  int status = 0;
  try
  {
    HxSkIfcImportParams params;
    if (argc > 2)
      params.setDeviation(std::atof(argv[2]));
    if (argc > 3)
      params.setModelerType(static_cast<std::uint8_t>(std::atoi(argv[3])));
    const HxSkDatabaseId db = hxSkGetFactory().createDatabase();
    const ifcimport::IfcImportReport report =
      ifcimport::IfcImporter(params).run(argv[1], *db.openObject(HxSk::kForWrite), nullptr);
    std::printf("{\"lengthUnit\": %.12g, \"skipped\": %zu, \"triangles\": %zu, \"products\": [", report.lengthUnit,
                report.skipped.size(), report.scene.triangles);
    bool first = true;
    for (const auto& [label, id] : report.entities)
    {
      printProduct(label, id, first);
      first = false;
    }
    std::printf("\n]}\n");
    for (const auto& s : report.skipped)
      std::fprintf(stderr, "skipped #%llu: %s\n", static_cast<unsigned long long>(s.label), s.reason.c_str());
  }
  catch (const HxSkError& e)
  {
    std::fprintf(stderr, "error: %s\n", e.what());
    status = 1;
  }
  hxSkUninitialize();
  return status;
}
