// scene-import-dump [--entities [--explode]] FILE [--pdf OUT [--mode wireframe|hidden|shaded]]:
// imports the file through the scene factory with the parameters the viewer gives its format
// and prints one JSON object on stdout: opened, the length unit in metres per drawing unit, the
// first model's entities by class, every model's, the extents, the layers, the drawn triangles
// and the import's warnings; with --entities also an entityList of every entity each layout
// draws (a STEP or IGES part with its name and colour), with --explode block references and
// dimensions exploded into what they place, and the layouts with the viewports each sheet
// places, their views and clips. A file that cannot be opened prints opened false with the
// error and exits 1. With --pdf the import is then exported to OUT as File > Export to PDF
// exports it (PdfOption.h): a pdfExport member says how, and a failed export exits 1.
#include "EntityList.h"
#include "LayoutList.h"
#include "PdfOption.h"
#include "SceneSummary.h"

#include "lumiste/HxSkError.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/params/HxSkDwgImportParams.h"
#include "lumiste/params/HxSkIfcImportParams.h"
#include "lumiste/params/HxSkMCADImportParams.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The viewer's import parameters for the file's format, at their defaults, with the view's
// size where the format takes one; null (the factory's defaults) for the others.
std::string extensionOf(const std::string& path)
{
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

std::unique_ptr<HxSkBaseImportParams> paramsFor(const std::string& path)
{
  const std::string ext = extensionOf(path);
  const HxSkDCRect view(0, 1920, 1080, 0);
  if (ext == ".step" || ext == ".stp" || ext == ".iges" || ext == ".igs") {
    auto params = std::make_unique<HxSkMCADImportParams>();
    params->setDCRect(view);
    return params;
  }
  if (ext == ".dxf" || ext == ".dwg") {
    auto params = std::make_unique<HxSkDwgImportParams>();
    params->setDCRect(view);
    return params;
  }
  if (ext == ".ifc")
    return std::make_unique<HxSkIfcImportParams>();
  return nullptr;
}

std::string entityListOf(const HxSkDatabase& database, const std::string& path, BlockReferences references)
{
  return entityListJson(listEntities(database, importerKinds(path), references)) +
         ", \"layouts\": " + layoutListJson(listLayouts(database));
}

} // namespace

int main(int argc, char** argv)
{
  // The listing options come before the file, --pdf and its mode after it.
  int fileAt = 1;
  while (fileAt < argc && std::string(argv[fileAt]).rfind("--", 0) == 0)
    ++fileAt;
  const std::optional<PdfOption> pdf = parsePdfOption(argc, argv, fileAt + 1);
  const int end = pdf && !pdf->path.empty() ? fileAt + 1 : argc;
  const std::vector<std::string> options(argv + 1, argv + std::max(end - 1, 1));
  const bool entities = !options.empty() && options[0] == "--entities";
  const bool explode = options.size() == 2 && entities && options[1] == "--explode";
  if (!pdf || end < 2 || options.size() > std::size_t(entities) + std::size_t(explode)) {
    std::fprintf(
        stderr,
        "usage: scene-import-dump [--entities [--explode]] FILE [--pdf OUT [--mode wireframe|hidden|shaded]]\n");
    return 2;
  }
  const char* path = argv[end - 1];
  hxSkInitialize();
  int status = 0;
  try {
    const std::unique_ptr<HxSkBaseImportParams> params = paramsFor(path);
    HxSkDatabaseId db = hxSkGetFactory().importFile(HxString(path), params.get());
    std::string json = summaryJson(summarize(*db.openObject()));
    if (entities)
      json.insert(json.size() - 1,
                  ", \"entityList\": " +
                      entityListOf(*db.openObject(), path,
                                   explode ? BlockReferences::kExplodedWithDimensions : BlockReferences::kListed));
    if (!pdf->path.empty()) {
      bool written = false;
      json.insert(json.size() - 1, ", \"pdfExport\": " + exportPdfJson(db, *pdf, written));
      status = written ? 0 : 1;
    }
    std::printf("%s\n", json.c_str());
    hxSkGetFactory().removeDatabase(db);
  } catch (const HxSkError& e) {
    std::printf("{\"opened\": false, \"error\": %s}\n", jsonString(e.what()).c_str());
    status = 1;
  } catch (const std::exception& e) {
    std::printf("{\"opened\": false, \"error\": %s}\n", jsonString(e.what()).c_str());
    status = 1;
  }
  hxSkUninitialize();
  return status;
}
