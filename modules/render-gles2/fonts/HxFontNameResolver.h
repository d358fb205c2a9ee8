#pragma once
// Finds the font file of a typeface and style: lists the font folders (the DOZI setting,
// else the system's), reads each file's family and subfamily from its naming table once,
// and answers the first file, in path order, whose family and style match, upright faces
// before oblique ones.

#include <map>
#include <string>

#include "kit/HxArray.h"
#include "kit/HxStreamBuf.h"
#include "kit/HxString.h"

class HxFontNameResolver
{
public:
  enum StyleFlags : std::uint8_t
  {
    kBold = 1,
    kItalic = 2
  };

  struct FontParams
  {
    HxString family; // several names joined by " & "
    std::uint8_t flags = 0;
    // The subfamily names a slanted face that is not called italic ("Oblique"): it answers
    // for an italic style where the family has no italic face, and for an upright style only
    // where the family has no upright one.
    bool oblique = false;
  };

  static bool getFontFoldersByEnvVariable(HxArray<HxString>& folders);
  static bool getSystemFontFolders(HxArray<HxString>& folders);
  // Family and style of a font file or collection; false for an unreadable or malformed one.
  static bool getFontParamsFromFile(const HxString& path, FontParams& params);
  static bool getFontParamsFromStream(HxSmartPtr<HxStreamBuf> stream, FontParams& params);

  // With an empty typeface, registers the file fileName names (or, ending "*.*", the font
  // files of its folder) and answers false; otherwise looks the typeface up, listing the
  // font folders once per resolver.
  bool ttfFileNameByFontName(const HxString& typeface, unsigned int styleFlags, HxString& fileName);

private:
  bool lookup(const HxString& typeface, unsigned int styleFlags, HxString& fileName) const;
  void registerFile(const HxString& path);

  bool m_bScanned = false;
  std::map<HxString, FontParams> m_cache;
};

namespace FontNameResolverHelpers {

// Appends the paths of the folder's entries whose names match the pattern (dots in the
// pattern match only dots).
void collectFilePathsInDirectory(HxArray<HxString>& paths, const HxString& folder, const HxString& pattern);
// The folder and, depth first in name order, every folder below it (a leading "~/" is the
// home folder); nothing when it cannot be listed.
void appendFolderTree(HxArray<HxString>& folders, const std::string& path);
std::string expandHome(const HxString& folder);
// Reads one font's family and style from its naming table, at the stream's position.
bool getTrueTypeFontParams(HxSmartPtr<HxStreamBuf> stream, HxString& family, bool& bold, bool& italic);
bool getTrueTypeFontParams(HxSmartPtr<HxStreamBuf> stream, HxString& family, bool& bold, bool& italic, bool& oblique);

} // namespace FontNameResolverHelpers
