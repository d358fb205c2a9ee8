/*
 * Checks that the library's start and stop calls nest, and that the host services find files,
 * limit threads and name a temporary folder. The nesting test works on process-wide state, so it
 * goes on stopping until nothing is left running. The file tests put real files in the temporary
 * folder, compare the paths found as narrow strings through one helper, and delete what they made
 * at the end.
 */
#include "db/HxDbHostAppServices.h"
#include "db/HxDbInitialize.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

std::string text(const HxString& s)
{
  // The length is passed along with the pointer, so an empty string becomes an empty path, which
  // the not-found checks rely on.
  return std::filesystem::path(std::wstring(s.c_str(), s.getLength())).string();
}

} // namespace

TEST(DbInitialize, NestsAndKeepsTheFirstServices)
{
  HxDbHostAppServices first, second;
  EXPECT_FALSE(hxIsInitialized());
  hxInitialize(nullptr, &first);
  // The second start only deepens the nesting: its services are not taken up, and two stops are
  // needed before the pointer goes back to null.
  hxInitialize(nullptr, &second);
  EXPECT_EQ(hxDbHostAppServices(), &first);
  hxUninitialize();
  EXPECT_TRUE(hxIsInitialized());
  hxUninitialize();
  EXPECT_FALSE(hxIsInitialized());
  EXPECT_EQ(hxDbHostAppServices(), nullptr);
  hxUninitialize(); // one too many changes nothing
  EXPECT_FALSE(hxIsInitialized());
}

TEST(HostAppServices, FindFileSearchesTheSupportFolders)
{
  const auto dir = std::filesystem::temp_directory_path() / ("hfn_db_support_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "fonts");
  std::ofstream(dir / "fonts" / "simplex.shx") << "x";
  // The colon separates two folders. The first is relative and holds no such file, so the match
  // must come from the second.
  setenv("HFN_SUPPORT_PATH", ("relative/ignored:" + (dir / "fonts").string()).c_str(), 1);

  HxDbHostAppServices services;
  EXPECT_EQ(text(services.findFile(HxString(L"simplex.shx"))), (dir / "fonts" / "simplex.shx").string());
  EXPECT_EQ(text(services.findFile(HxString((dir / "fonts" / "simplex.shx").wstring()))),
            (dir / "fonts" / "simplex.shx").string());
  EXPECT_TRUE(text(services.findFile(HxString(L"missing.shx"))).empty());
  EXPECT_TRUE(text(services.findFile(HxString(L"fonts"))).empty()); // a folder is not a file
  EXPECT_TRUE(text(services.findFile(HxString())).empty());
  unsetenv("HFN_SUPPORT_PATH");
  std::filesystem::remove_all(dir);
}

// A file is found by its own path, or by its name (or the name's last part, whichever
// separator it uses) in a folder added by the application; a folder or a missing name gives
// nothing.
TEST(HostAppServices, FindFileSearchesTheAddedFolders)
{
  const std::string folder = ::testing::TempDir();
  const std::string file = folder + "db-texture.jpg";
  std::ofstream(file) << "x";
  HxDbBaseHostAppServices services;
  services.addSearchFolder(HxString(folder.c_str()));
  const struct
  {
    std::string name;
    std::string found;
  } cases[] = {
    {file, file},
    {"db-texture.jpg", file},
    {"elsewhere/db-texture.jpg", file},
    {"elsewhere\\db-texture.jpg", file},
    {"/another/machine/db-texture.jpg", file},
    {"db-missing.jpg", ""},
    {folder, ""},
    {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text(services.findFile(HxString(c.name.c_str()), nullptr, HxDbBaseHostAppServices::kTextureMapFile)),
              c.found)
        << c.name;
  std::remove(file.c_str());
}

TEST(HostAppServices, ThreadsOnlyForAllowedModes)
{
  HxDbHostAppServices services;
  EXPECT_EQ(services.numThreads(HxDbBaseHostAppServices::kMtRegen), 1);
  services.setMtMode(services.getMtMode() | HxDbBaseHostAppServices::kMtLoading);
  EXPECT_GE(services.numThreads(HxDbBaseHostAppServices::kMtLoading), 1);
  // The exact count is not fixed here, so it is compared with that of a new object whose mode was
  // never changed.
  EXPECT_EQ(services.numThreads(HxDbBaseHostAppServices::kMtLoading),
            HxDbBaseHostAppServices().numThreads(HxDbBaseHostAppServices::kMtLoading));
  EXPECT_EQ(services.numThreads(HxDbBaseHostAppServices::kMtRegen), 1);
  const std::string temp = text(services.getTempPath());
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '/');
}
