// Font folders from the setting, naming tables and collections, and the typeface look-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "FontFileBuilder.h"
#include "RefusedAllocations.h"
#include "fonts/HxFontFileCache.h"
#include "fonts/HxFontNameResolver.h"
#include "kit/HxError.h"

namespace {

using namespace FontFileBuilder;
using Params = HxFontNameResolver::FontParams;

// A private folder of font files and a DOZI setting pointing at it.
struct FontFolder
{
  std::string dir;
  std::string saved;
  bool hadSaved = false;

  FontFolder()
  {
    char pattern[] = "/tmp/hfn-fonts-XXXXXX";
    dir = mkdtemp(pattern);
    if (const char* value = std::getenv("DOZI"))
      saved = value, hadSaved = true;
    setenv("DOZI", dir.c_str(), 1);
  }
  ~FontFolder()
  {
    hadSaved ? setenv("DOZI", saved.c_str(), 1) : unsetenv("DOZI");
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  HxString add(const std::string& name, const std::vector<std::uint8_t>& bytes)
  {
    write(dir + "/" + name, bytes);
    return HxString((dir + "/" + name).c_str());
  }
};

Params paramsOf(FontFolder& folder, const std::vector<std::uint8_t>& bytes)
{
  Params params;
  HxFontNameResolver::getFontParamsFromFile(folder.add("probe.ttf", bytes), params);
  return params;
}

TEST(FontResolver, FoldersFromTheSetting)
{
  FontFolder folder;
  const struct
  {
    const char* value;
    std::vector<std::wstring> folders;
  } cases[] = {{"  /a/b : /c d :: ", {L"/a/b", L"/c d"}}, {":", {}}, {"   ", {}}};
  for (const auto& c : cases) {
    setenv("DOZI", c.value, 1);
    HxArray<HxString> folders;
    EXPECT_EQ(HxFontNameResolver::getFontFoldersByEnvVariable(folders), !c.folders.empty());
    ASSERT_EQ(folders.size(), c.folders.size());
    for (std::size_t i = 0; i < c.folders.size(); ++i)
      EXPECT_EQ(folders[i].str(), c.folders[i]);
  }
  setenv("DOZI", ":", 1);
  HxArray<HxString> system;
  EXPECT_TRUE(HxFontNameResolver::getSystemFontFolders(system));
  ASSERT_FALSE(system.isEmpty());
  EXPECT_EQ(system[0], HxString(L"/usr/share/fonts"));
}

TEST(FontResolver, FamilyAndStyleFromTheNamingTable)
{
  FontFolder folder;
  const struct
  {
    std::vector<Name> names;
    std::wstring family;
    std::uint8_t flags;
    bool oblique;
  } cases[] = {
      {{{1, 1, "Arial"}, {1, 1, "Arial"}, {0, 1, "Arial Bold"}}, L"Arial & Arial Bold", 0, false},
      {{{1, 1, "Arial Bold"}, {1, 1, "Arial"}}, L"Arial Bold", 0, false},
      {{{1, 1, "F"}, {0, 2, "Bold Italic"}}, L"F", 3, false},
      {{{1, 1, "F"}, {1, 2, "Oblique"}}, L"F", 0, true},
      {{{1, 1, "F"}, {1, 2, "Bold Oblique"}}, L"F", 1, true},
      {{{1, 1, "F"}, {10, 2, "Bold"}, {10, 1, "Other"}}, L"F", 0, false},
  };
  for (const auto& c : cases) {
    const Params params = paramsOf(folder, font(c.names));
    EXPECT_EQ(params.family.str(), c.family);
    EXPECT_EQ(params.flags, c.flags);
    EXPECT_EQ(params.oblique, c.oblique) << std::string(c.names[1].text);
  }
}

TEST(FontResolver, CollectionsJoinTheirFamilies)
{
  FontFolder folder;
  const Params params = paramsOf(folder, collection({{{1, 1, "A"}}, {{1, 1, "B"}, {1, 2, "Italic"}}}));
  EXPECT_EQ(params.family.str(), L"A & B");
  EXPECT_EQ(params.flags, HxFontNameResolver::kItalic);
  folder.add("ab.ttc", collection({{{1, 1, "A"}}, {{1, 1, "B"}}}));
  HxFontNameResolver resolver;
  HxString file;
  EXPECT_FALSE(resolver.ttfFileNameByFontName(L"A", 0, file));
}

TEST(FontResolver, MalformedFilesAreLeftOut)
{
  FontFolder folder;
  std::vector<std::uint8_t> hugeCount = collection({{{1, 1, "A"}}});
  hugeCount[8] = 0x7F; // 2 billion fonts in a file of a few dozen bytes
  std::vector<std::uint8_t> farOffset = collection({{{1, 1, "A"}}});
  farOffset[12] = 0x7F; // the only font lies beyond the end
  std::vector<std::uint8_t> truncated = font({{1, 1, "Family"}});
  truncated.resize(truncated.size() - 4);
  for (const auto& bytes : {hugeCount, farOffset, truncated, std::vector<std::uint8_t>{'t', 'r'}}) {
    Params params;
    params.family = L"stale";
    EXPECT_FALSE(HxFontNameResolver::getFontParamsFromFile(folder.add("bad.ttc", bytes), params));
    EXPECT_TRUE(params.family.isEmpty());
  }
}

// A font folder may hold anything under a font's name: a pipe (whose opening waited for a
// writer for ever), a device, a folder, links to them, or a font padded past any font's size.
// Each is passed over at once, and the good face beside them is found.
TEST(FontResolver, NamesThatAreNoFontFilesAreLeftOutAtOnce)
{
  FontFolder folder;
  folder.add("good.ttf", font({{1, 1, "Face"}}));
  ASSERT_EQ(mkfifo((folder.dir + "/pipe.ttf").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((folder.dir + "/folder.ttf").c_str(), 0700), 0);
  ASSERT_EQ(symlink("/dev/zero", (folder.dir + "/zero.ttf").c_str()), 0);
  ASSERT_EQ(symlink((folder.dir + "/pipe.ttf").c_str(), (folder.dir + "/to-pipe.ttf").c_str()), 0);
  // A sound naming table ahead of 300 MB of nothing (sparse: nothing is written to the disk).
  folder.add("padded.ttf", font({{1, 1, "Padded"}}));
  ASSERT_EQ(truncate((folder.dir + "/padded.ttf").c_str(), 300l << 20), 0);
  for (const char* name : {"pipe.ttf", "folder.ttf", "zero.ttf", "to-pipe.ttf", "padded.ttf"}) {
    Params params;
    EXPECT_FALSE(HxFontNameResolver::getFontParamsFromFile(HxString((folder.dir + "/" + name).c_str()), params))
        << name;
  }
  HxFontNameResolver resolver;
  HxString file;
  ASSERT_TRUE(resolver.ttfFileNameByFontName(L"Face", 0, file));
  EXPECT_EQ(file, HxString((folder.dir + "/good.ttf").c_str()));
  EXPECT_FALSE(resolver.ttfFileNameByFontName(L"Padded", 0, file));
}

TEST(FontResolver, LooksUpByFamilyAndStyleAndScansOnce)
{
  FontFolder folder;
  folder.add("b-bold.ttf", font({{1, 1, "Face"}, {1, 2, "Bold"}}));
  folder.add("c-regular.ttf", font({{1, 1, "Face"}, {1, 2, "Regular"}}));
  folder.add("d-regular.ttf", font({{1, 1, "Face"}}));
  folder.add("notes.txt", font({{1, 1, "Face"}}));
  HxFontNameResolver resolver;
  HxString file;
  ASSERT_TRUE(resolver.ttfFileNameByFontName(L"Face", 0, file));
  EXPECT_EQ(file, HxString((folder.dir + "/c-regular.ttf").c_str()));
  ASSERT_TRUE(resolver.ttfFileNameByFontName(L"Face", HxFontNameResolver::kBold, file));
  EXPECT_EQ(file, HxString((folder.dir + "/b-bold.ttf").c_str()));

  // Later files are not seen: the folders were listed once.
  folder.add("a-late.ttf", font({{1, 1, "Late"}}));
  HxString none;
  EXPECT_FALSE(resolver.ttfFileNameByFontName(L"Late", 0, none));
  // Registering a file by name makes it known.
  HxString late((folder.dir + "/a-late.ttf").c_str());
  EXPECT_FALSE(resolver.ttfFileNameByFontName(HxString(), 0, late));
  EXPECT_TRUE(resolver.ttfFileNameByFontName(L"Late", 0, none));
}

// Memory that runs out while the folders are scanned fails that look-up alone, at whichever
// allocation it runs out: the next look-up scans again and finds the typeface, which a scan
// counted as made before its files were read would miss for good.
TEST(FontResolver, ALookUpThatRunsOutOfMemoryLeavesTheTypefaceToTheNext)
{
  FontFolder folder;
  folder.add("a.ttf", font({{1, 1, "Other"}}));
  const HxString face = folder.add("b.ttf", font({{1, 1, "Face"}, {1, 2, "Regular"}}));
  folder.add("c.ttc", collection({{{1, 1, "Third"}}, {{1, 1, "Fourth"}}}));
  for (const long refusals : {RefusedAllocations::kAllAfter, 1L}) {
    SCOPED_TRACE(refusals);
    long refused = 1, runs = 0;
    for (long allowed = 0; refused > 0; ++allowed, ++runs) {
      HxFontNameResolver resolver;
      HxString file;
      {
        const RefusedAllocations refusal(allowed, 0, refusals);
        try {
          resolver.ttfFileNameByFontName(L"Face", 0, file);
        } catch (const HxError& e) {
          ASSERT_EQ(e.code(), kOutOfMemory) << "after " << allowed;
        } catch (const std::bad_alloc&) {}
        refused = refusal.refused();
      }
      ASSERT_TRUE(resolver.ttfFileNameByFontName(L"Face", 0, file)) << "after " << allowed;
      EXPECT_EQ(file, face);
    }
    EXPECT_GT(runs, 10);
  }
}

// An oblique face (DejaVuSans-Oblique.ttf before DejaVuSans.ttf in path order) carries no
// italic bit: it answers for the italic style where the family has no italic face, and for
// the upright style only where the family has nothing else.
TEST(FontResolver, UprightFacesBeforeObliqueOnes)
{
  FontFolder folder;
  folder.add("Face-BoldOblique.ttf", font({{1, 1, "Face"}, {1, 2, "Bold Oblique"}}));
  folder.add("Face-Oblique.ttf", font({{1, 1, "Face"}, {1, 2, "Oblique"}}));
  folder.add("Face.ttf", font({{1, 1, "Face"}, {1, 2, "Book"}}));
  folder.add("Slant-Oblique.ttf", font({{1, 1, "Slant"}, {1, 2, "Oblique"}}));
  const struct
  {
    const wchar_t* typeface;
    unsigned style;
    const char* file;
  } cases[] = {
      {L"Face", 0, "Face.ttf"},
      {L"Face", HxFontNameResolver::kItalic, "Face-Oblique.ttf"},
      {L"Face", HxFontNameResolver::kBold | HxFontNameResolver::kItalic, "Face-BoldOblique.ttf"},
      {L"Face", HxFontNameResolver::kBold, "Face-BoldOblique.ttf"},
      {L"Slant", 0, "Slant-Oblique.ttf"},
  };
  HxFontNameResolver resolver;
  for (const auto& c : cases) {
    HxString file;
    ASSERT_TRUE(resolver.ttfFileNameByFontName(c.typeface, c.style, file)) << c.file;
    EXPECT_EQ(file, HxString((folder.dir + "/" + c.file).c_str()));
  }
  HxString none;
  EXPECT_FALSE(resolver.ttfFileNameByFontName(L"Slant", HxFontNameResolver::kBold, none));
}

// The process's answers: one listing of the folders serves every typeface, a miss is kept,
// and another folder setting is listed anew.
TEST(FontFileCache, ListsTheFoldersOncePerSetting)
{
  FontFolder first;
  const HxString regular = first.add("face.ttf", font({{1, 1, "Cached Face"}}));
  HxString file;
  ASSERT_TRUE(HxFontFileCache::findFontFile(L"Cached Face", 0, file));
  EXPECT_EQ(file, regular);
  HxString none = L"untouched";
  EXPECT_FALSE(HxFontFileCache::findFontFile(L"Cached Late", 0, none));
  EXPECT_EQ(none, HxString(L"untouched"));

  first.add("late.ttf", font({{1, 1, "Cached Late"}}));
  EXPECT_FALSE(HxFontFileCache::findFontFile(L"Cached Late", 0, none)) << "the folder was listed once";
  EXPECT_FALSE(HxFontFileCache::findFontFile(L"Cached Face", HxFontNameResolver::kBold, none));
  EXPECT_FALSE(HxFontFileCache::findFontFile(HxString(), 0, none));
  {
    FontFolder second;
    const HxString late = second.add("late.ttf", font({{1, 1, "Cached Late"}}));
    ASSERT_TRUE(HxFontFileCache::findFontFile(L"Cached Late", 0, file));
    EXPECT_EQ(file, late);
  }
}

TEST(FontResolver, FindsDejaVuInTheSystemFonts)
{
  HxFontNameResolver resolver;
  HxString file;
  ASSERT_TRUE(resolver.ttfFileNameByFontName(L"DejaVu Sans", 0, file));
  EXPECT_NE(file.find(L"DejaVuSans"), -1);
  EXPECT_EQ(file.find(L"Bold"), -1);
  EXPECT_EQ(file.find(L"Oblique"), -1);
}

} // namespace
