#include "dbroot/HxDbBaseHostAppServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace
{
// A file is found by its own path, or by its name (or the name's last part) in a search
// folder; a folder or a missing name gives nothing.
TEST(HxDbBaseHostAppServices, FindsFilesInItsSearchFolders)
{
  const std::string folder = ::testing::TempDir();
  const std::string file = folder + "dbroot-texture.jpg";
  std::ofstream(file) << "x";
  auto services = std::make_unique<HxDbBaseHostAppServices>();
  services->addSearchFolder(HxString(folder.c_str()));
  // Through the base's virtual table, as an exporter calls it.
  HxDbBaseHostAppServices* asked = services.get();
  const struct
  {
    std::string name;
    std::string found;
  } cases[] = {
    {file, file},
    {"dbroot-texture.jpg", file},
    {"elsewhere/dbroot-texture.jpg", file},
    {"elsewhere\\dbroot-texture.jpg", file},
    {"dbroot-missing.jpg", ""},
    {folder, ""},
    {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(asked->findFile(HxString(c.name.c_str()), nullptr, HxDbBaseHostAppServices::kTextureMapFile)
                  .toStdString(),
              c.found)
        << c.name;
  std::remove(file.c_str());
}
} // namespace
