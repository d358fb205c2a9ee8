// scene-import-dump FILE: imports the file through the scene factory with the parameters the
// viewer gives its format and prints one JSON object on stdout: opened, the length unit in
// metres per drawing unit, the first model's entities by class, every model's, the extents,
// the layers, the drawn triangles and the import's warnings. A file that cannot be opened
// prints opened false with the error and exits 1.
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
#include <string>

namespace {

// The viewer's import parameters for the file's format, at their defaults, with the view's
// size where the format takes one; null (the factory's defaults) for the others.
std::unique_ptr<HxSkBaseImportParams> paramsFor(const std::string& path)
{
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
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

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: scene-import-dump FILE\n");
    return 2;
  }
  hxSkInitialize();
  int status = 0;
  try {
    const std::unique_ptr<HxSkBaseImportParams> params = paramsFor(argv[1]);
    HxSkDatabaseId db = hxSkGetFactory().importFile(HxString(argv[1]), params.get());
    std::printf("%s\n", summaryJson(summarize(*db.openObject())).c_str());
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
