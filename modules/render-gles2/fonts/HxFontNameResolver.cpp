// Font folders, naming-table reading and the typeface look-up.
#include "fonts/HxFontNameResolver.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fonts/HxWildcardMatch.h"
#include "kit/HxError.h"
#include "kit/HxNamedFile.h"
#include "kit/HxSystemServices.h"

namespace FontNameResolverHelpers {

namespace {

// A folder's entries, closed on every path out, memory that runs out on the way among them.
class FolderListing
{
public:
  // Opening also serves as the test for a folder: opendir gives null for a plain file or a folder
  // that can't be read, and the bool operator tells callers so.
  explicit FolderListing(const std::string& path) : m_listing(opendir(path.c_str())) {}
  ~FolderListing()
  {
    if (m_listing)
      closedir(m_listing);
  }
  // Two copies would hold the same DIR and close it twice.
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;
  explicit operator bool() const { return m_listing != nullptr; }
  // Needs an open listing, so callers test the object first. Null marks the end, and the entry may
  // be overwritten by the next call, which is why names are copied out at once.
  const dirent* next() const { return readdir(m_listing); }

private:
  DIR* m_listing;
};

constexpr char kFontFoldersVariable[] = "DOZI";
// Used when the setting names no folder.
const wchar_t* const kSystemFontFolders[] = {L"/usr/share/fonts", L"~/.local/share/fonts"};
const wchar_t* const kFontPatterns[] = {L"*.ttc", L"*.otf", L"*.ttf"};

// A fixed set of six characters, free of the locale and of the negative char values that
// std::isspace can't take.
bool isSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(const std::string& text)
{
  std::size_t first = 0, last = text.size();
  // Each loop stops at the other's index, so text of blanks alone ends with first equal to last
  // and gives an empty string.
  while (first < last && isSpace(text[first]))
    ++first;
  while (last > first && isSpace(text[last - 1]))
    --last;
  return text.substr(first, last - first);
}

// Takes at most 4 bytes, the size of the buffer. The first byte read is the highest: 01 02 gives
// 258. Callers also use it to step over fields, dropping the value.
std::uint32_t readBigEndian(HxStreamBuf* stream, int bytes)
{
  std::uint8_t buffer[4];
  stream->getBytes(buffer, static_cast<std::uint32_t>(bytes));
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value = (value << 8) | buffer[i];
  return value;
}

std::string lowerTag(const std::uint8_t (&tag)[4])
{
  std::string text;
  for (std::uint8_t c : tag)
    text += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// Seeks from the start; false when the position is outside the stream.
bool seekTo(HxStreamBuf* stream, std::uint64_t position)
{
  // Offsets come from the file itself, so they are checked against the length before the seek; the
  // very end is still a valid position.
  if (position > stream->length())
    return false;
  return stream->seek(static_cast<std::int64_t>(position), HxDb::kSeekFromStart) == position;
}

struct NameRecord
{
  std::uint32_t encodingId, nameId, length, offset;
};

// A name string: UTF-16 big-endian for encoding 1, else 8-bit text up to a zero byte.
HxString readName(HxStreamBuf* stream, const NameRecord& record, HxCodePageId codePage)
{
  if (record.encodingId == 1) {
    std::wstring text;
    // The length field has 16 bits, so this holds 32767 units at most; an odd last byte is
    // dropped.
    std::vector<std::uint16_t> units(record.length / 2);
    for (auto& unit : units)
      unit = static_cast<std::uint16_t>(readBigEndian(stream, 2));
    for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
      std::uint32_t u = units[i];
      // Joins a surrogate pair into one code point; the constant takes out both surrogate bases
      // and adds 0x10000 in one step. D83D DE00 gives 0x360F400 + 0xDE00 - 0x35FDC00 = 0x1F600.
      // The index moves on, so the second unit isn't read again.
      if ((u & 0xF800) == 0xD800 && i + 1 < units.size())
        u = u * 1024 + units[++i] - 0x35FDC00;
      text += static_cast<wchar_t>(u);
    }
    return HxString(text.c_str(), static_cast<int>(text.size()));
  }
  std::string bytes(record.length, '\0');
  if (record.length)
    stream->getBytes(&bytes[0], record.length);
  // UTF-16 text of Latin letters filed under another encoding begins with a zero byte, so it ends
  // up empty here and the caller passes over it.
  bytes.resize(std::strlen(bytes.c_str()));
  return HxString(bytes.c_str(), codePage);
}

// Fonts often repeat the family name per platform and language, so a name already contained in the
// collected text isn't added again: "Foo", "Foo", "Bar" gives "Foo & Bar".
void addFamily(HxString& family, const HxString& name)
{
  if (family.isEmpty())
    family = name;
  else if (family.find(name.c_str()) < 0)
    family += HxString(L" & ") + name;
}

// Flags are set but never cleared, so the subfamily records of a font add up, whatever their
// order. The name comes by value because it is lowered here.
void addStyle(HxString subfamily, bool& bold, bool& italic, bool& oblique)
{
  subfamily.makeLower();
  if (subfamily.find(L"bold") >= 0)
    bold = true;
  // The second test catches shortened names such as "Bold It", which don't contain the whole word.
  if (subfamily.find(L"italic") >= 0 || subfamily.find(L"bold i") >= 0)
    italic = true;
  if (subfamily.find(L"oblique") >= 0)
    oblique = true;
}

} // namespace

std::string expandHome(const HxString& folder)
{
  std::string path = folder.toStdString();
  // With HOME at /home/u, "~/fonts" becomes "/home/u/fonts": substr(1) keeps the slash. Without
  // HOME the path stays as it is.
  if (path.rfind("~/", 0) == 0)
    if (const char* home = std::getenv("HOME"))
      path = home + path.substr(1);
  return path;
}

void appendFolderTree(HxArray<HxString>& folders, const std::string& path)
{
  const FolderListing listing(path);
  if (!listing)
    return;
  folders.append(HxString(path.c_str()));
  std::vector<std::string> children;
  while (const dirent* entry = listing.next()) {
    const std::string name = entry->d_name;
    // Following these two would lead back to this folder or its parent and never end.
    if (name == "." || name == "..")
      continue;
    const std::string child = path + "/" + name;
    // The temporary listing closes again at once; the child is opened anew when the recursion
    // reaches it.
    if (FolderListing(child))
      children.push_back(child);
  }
  // The order in which readdir gives entries isn't defined; sorting makes the folder list the same
  // on each run.
  std::sort(children.begin(), children.end());
  for (const std::string& child : children)
    appendFolderTree(folders, child);
}

void collectFilePathsInDirectory(HxArray<HxString>& paths, const HxString& folder, const HxString& pattern)
{
  HxString dir = folder;
  dir.replace(L'\\', L'/');
  // The slash is put back when paths are joined below, so "/a/b/" and "/a/b" give the same paths
  // and thus the same cache keys.
  if (!dir.isEmpty() && dir.right(1) == HxString(L"/"))
    dir = dir.left(dir.getLength() - 1);
  HxString escaped = pattern;
  // A bare dot is a wildcard of its own to the matcher, so "*.ttf" is passed as "*`.ttf", where
  // the backquote makes the dot literal.
  escaped.replace(L".", L"`.");
  const std::string dirPath = expandHome(dir);
  const FolderListing listing(dirPath);
  if (!listing)
    return;
  while (const dirent* entry = listing.next()) {
    const HxString name(entry->d_name);
    if (!escaped.isEmpty() && !hxutWcMatchNoCaseFT(name, escaped))
      continue;
    paths.append(HxString(dirPath.c_str()) + L"/" + name);
  }
}

bool getTrueTypeFontParams(HxSmartPtr<HxStreamBuf> stream, HxString& family, bool& bold, bool& italic)
{
  bool oblique = false;
  return getTrueTypeFontParams(stream, family, bold, italic, oblique);
}

// Starts at the stream's position, but seeks to table offsets counted from the start of the
// stream, which is what lets it read a font inside a collection. The style flags are only ever
// raised, so the caller sets them to false first; family is written on success alone.
bool getTrueTypeFontParams(HxSmartPtr<HxStreamBuf> stream, HxString& family, bool& bold, bool& italic, bool& oblique)
{
  HxStreamBuf* s = stream.get();
  std::uint8_t tag[4];
  s->getBytes(tag, 4);
  const std::string kind = lowerTag(tag);
  const bool version1 = tag[0] == 0 && tag[1] == 1 && tag[2] == 0 && tag[3] == 0;
  if (kind != "otto" && kind != "true" && !version1)
    return false;
  const std::uint32_t numTables = readBigEndian(s, 2);
  s->getBytes(tag, 4); // skip the search fields (6 bytes)
  readBigEndian(s, 2);
  std::uint32_t nameOffset = 0;
  bool found = false;
  // Each directory entry has 16 bytes: tag, checksum, offset, length. The loop ends right after
  // the naming table's entry, leaving its offset in nameOffset.
  for (std::uint32_t i = 0; i < numTables && !found; ++i) {
    s->getBytes(tag, 4);
    if (tag[0] == 0)
      return false;
    readBigEndian(s, 4);
    nameOffset = readBigEndian(s, 4);
    readBigEndian(s, 4);
    found = lowerTag(tag) == "name";
  }
  if (!found || !seekTo(s, nameOffset))
    return false;
  readBigEndian(s, 2);
  const std::uint32_t numRecords = readBigEndian(s, 2);
  const std::uint32_t storage = readBigEndian(s, 2);
  if (numRecords == 0)
    return false;
  HxString collected;
  for (std::uint32_t i = 0; i < numRecords; ++i) {
    readBigEndian(s, 2); // platform
    NameRecord record;
    record.encodingId = readBigEndian(s, 2);
    readBigEndian(s, 2); // language
    record.nameId = readBigEndian(s, 2);
    record.length = readBigEndian(s, 2);
    record.offset = readBigEndian(s, 2);
    // In the naming table, 1 is the family and 2 the subfamily. The other records need no seek, as
    // their 12 bytes are already read.
    if (record.nameId != 1 && record.nameId != 2)
      continue;
    // The strings lie in a storage area apart from the records, so the place of the next record is
    // kept and restored after each string.
    const std::uint64_t resume = s->tell();
    // A bad offset ends the reading but doesn't fail the font: names gathered so far still count.
    if (!seekTo(s, std::uint64_t(nameOffset) + storage + record.offset))
      break;
    if (record.encodingId != 10) {
      const HxString name = readName(s, record, record.nameId == 1 ? CP_UTF_8 : CP_8859_1);
      if (!name.isEmpty()) {
        if (record.nameId == 1)
          addFamily(collected, name);
        else
          addStyle(name, bold, italic, oblique);
      }
    }
    if (!seekTo(s, resume))
      break;
  }
  if (collected.isEmpty())
    return false;
  family = collected;
  return true;
}

} // namespace FontNameResolverHelpers

using namespace FontNameResolverHelpers;

// Splits the setting at colons, dropping blanks around items and empty items: " /a : :/b " gives
// "/a" and "/b". False means no folder was named, which makes getSystemFontFolders fall back to
// its own list.
bool HxFontNameResolver::getFontFoldersByEnvVariable(HxArray<HxString>& folders)
{
  folders.clear();
  const char* value = std::getenv(kFontFoldersVariable);
  std::string text = trimmed(value ? value : "");
  while (!text.empty()) {
    std::size_t first = 0;
    while (first < text.size() && isSpace(text[first]))
      ++first;
    text.erase(0, first);
    if (text.empty())
      break;
    const std::size_t colon = text.find(':');
    const std::string item = trimmed(text.substr(0, colon));
    text = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    if (!item.empty())
      folders.append(HxString(item.c_str()));
  }
  return !folders.isEmpty();
}

// Folders from the setting are taken as listed, without their subfolders; the system folders are
// walked down to the last level.
bool HxFontNameResolver::getSystemFontFolders(HxArray<HxString>& folders)
{
  if (!getFontFoldersByEnvVariable(folders))
    for (const wchar_t* folder : kSystemFontFolders)
      appendFolderTree(folders, expandHome(folder));
  return true;
}

bool HxFontNameResolver::getFontParamsFromFile(const HxString& path, FontParams& params)
{
  params = FontParams();
  // A font folder may hold anything under a font's name: only what would be read as a font
  // file a drawing names (a regular file within a font's size) becomes a face.
  if (!HxNamedFile::check(path.toStdString(), HxNamedFileKind::kFontProgram).isRead())
    return false;
  HxStreamBufPtr stream;
  try {
    stream = hxrxSystemServices()->createFile(path, Hx::kFileRead, Hx::kShareDenyNo, Hx::kOpenExisting);
  } catch (const HxError&) {
    return false;
  }
  return stream && getFontParamsFromStream(stream, params);
}

bool HxFontNameResolver::getFontParamsFromStream(HxSmartPtr<HxStreamBuf> stream, FontParams& params)
{
  params = FontParams();
  HxString family;
  bool bold = false, italic = false, oblique = false, read = false;
  try {
    char head[5] = {};
    stream->getBytes(head, 4);
    // The font reader expects to read the tag itself, so the stream goes back to the start.
    stream->seek(0, HxDb::kSeekFromStart);
    if (std::strcmp(head, "ttcf") != 0) {
      read = getTrueTypeFontParams(stream, family, bold, italic, oblique);
    } else {
      readBigEndian(stream.get(), 4);
      const std::uint32_t major = readBigEndian(stream.get(), 2);
      const std::uint32_t minor = readBigEndian(stream.get(), 2);
      if ((major != 1 && major != 2) || minor != 0)
        return false;
      // Held in 64 bits so that the size below can't wrap: with 0xFFFFFFFF fonts, 32-bit
      // arithmetic would give 8 and pass the check.
      const std::uint64_t numFonts = readBigEndian(stream.get(), 4);
      // The offsets must fit in the file before any of them is read.
      if (12 + numFonts * 4 > stream->length())
        return false;
      // All offsets are read before any font, because reading a font moves the stream away from
      // the list.
      std::vector<std::uint32_t> offsets(numFonts);
      for (auto& offset : offsets)
        offset = readBigEndian(stream.get(), 4);
      // The collection becomes one entry, with the styles of its fonts merged. A font that answers
      // false is passed over, whereas an HxError leaves out the whole file.
      for (std::uint32_t offset : offsets) {
        HxString one;
        if (!seekTo(stream.get(), offset) || !getTrueTypeFontParams(stream, one, bold, italic, oblique))
          continue;
        family = family.isEmpty() ? one : family + L" & " + one;
        read = true;
      }
    }
  } catch (const HxError&) {
    return false; // truncated or malformed: the file is left out
  }
  if (!read)
    return false;
  params.family = family;
  params.flags = static_cast<std::uint8_t>((bold ? kBold : 0) | (italic ? kItalic : 0));
  params.oblique = oblique && !italic;
  return true;
}

void HxFontNameResolver::registerFile(const HxString& path)
{
  FontParams params;
  if (getFontParamsFromFile(path, params))
    m_cache[path] = params;
}

// Walks the map in path order, so the result doesn't depend on the order of registration. The
// family is compared whole, joined names included, and fileName is written only on a hit.
bool HxFontNameResolver::lookup(const HxString& typeface, unsigned int styleFlags, HxString& fileName) const
{
  const unsigned style = styleFlags & (kBold | kItalic);
  // An oblique face carries no italic bit, so it would pass for the upright one, and in path
  // order "Face-Oblique" comes before "Face.ttf".
  const HxString* oblique = nullptr;
  for (const auto& entry : m_cache) {
    const FontParams& params = entry.second;
    if (params.family != typeface)
      continue;
    const unsigned bits = params.flags & (kBold | kItalic);
    if (bits == style && !params.oblique) {
      fileName = entry.first;
      return true;
    }
    // Setting the italic bit on both sides leaves bold as the sole difference: for style 2 a plain
    // oblique face matches (2 == 2), a bold one doesn't (3 against 2). The first such face is kept
    // while the search for an exact one goes on.
    if (!oblique && params.oblique && (bits | kItalic) == (style | kItalic))
      oblique = &entry.first;
  }
  if (oblique)
    fileName = *oblique;
  return oblique != nullptr;
}

// Here fileName is input as well as output: what it holds on entry can name a file or folder to
// register.
bool HxFontNameResolver::ttfFileNameByFontName(const HxString& typeface, unsigned int styleFlags, HxString& fileName)
{
  if (typeface.isEmpty()) {
    if (!fileName.isEmpty())
      registerFile(fileName);
    return false;
  }
  if (lookup(typeface, styleFlags, fileName))
    return true;
  if (fileName.getLength() >= 3 && fileName.right(3) == HxString(L"*.*")) {
    HxString folder = fileName;
    folder.replace(L'\\', L'/');
    folder = folder.left(folder.reverseFind(L'/') < 0 ? 0 : folder.reverseFind(L'/'));
    HxArray<HxString> files;
    for (const wchar_t* pattern : kFontPatterns)
      collectFilePathsInDirectory(files, folder, pattern);
    for (const HxString& file : files)
      registerFile(file);
    return false;
  }
  // After a whole scan a miss costs just the look-up, though files registered since then are still
  // found by it.
  if (m_bScanned)
    return false;
  HxArray<HxString> folders, files;
  getSystemFontFolders(folders);
  for (const HxString& folder : folders)
    for (const wchar_t* pattern : kFontPatterns)
      collectFilePathsInDirectory(files, folder, pattern);
  for (const HxString& file : files)
    registerFile(file);
  // Only a whole scan counts: one that ran out of memory half-way is made again.
  m_bScanned = true;
  return !files.isEmpty() && lookup(typeface, styleFlags, fileName);
}
