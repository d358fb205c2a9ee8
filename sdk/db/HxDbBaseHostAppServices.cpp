/*
 * Gives the default answers of a host application, which a subclass may override one by one. Only
 * the file look-up takes several steps: findFile tries the name as given, then goes through the
 * added search folders and after them those of supportPath. That call is virtual, so overriding
 * supportPath changes where findFile looks.
 */
#include "db/HxDbBaseHostAppServices.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool isFile(const fs::path& p)
{
  // The error code overload does not throw, so a path that cannot be examined simply counts as no
  // file. A folder is no file either.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::wstring wide(const HxString& s)
{
  return std::wstring(s.c_str(), static_cast<std::size_t>(s.getLength()));
}

// The text after the last separator of either kind: drawings made elsewhere name their
// files with folders of another machine, in either style.
fs::path lastPart(const std::wstring& name)
{
  // On a POSIX system a path does not split at backslashes, so the text is cut by hand:
  // C:\plans\a.png gives a.png. A name that ends in a separator gives an empty path, which
  // findFile tests for.
  const std::size_t separator = name.find_last_of(L"/\\");
  return separator == std::wstring::npos ? fs::path(name) : fs::path(name.substr(separator + 1));
}

// The folders of a colon-separated list; relative ones are left out so that a look-up
// never depends on the working directory.
std::vector<fs::path> absoluteFolders(const std::wstring& list)
{
  std::vector<fs::path> folders;
  std::wstringstream in(list);
  std::wstring folder;
  // The list "/a:b::/c" yields /a and /c, since neither b nor the empty entry is absolute.
  while (std::getline(in, folder, L':'))
    if (fs::path(folder).is_absolute())
      folders.emplace_back(folder);
  return folders;
}

} // namespace

HxDbBaseHostAppServices::HxDbBaseHostAppServices() = default;
HxDbBaseHostAppServices::~HxDbBaseHostAppServices() = default;

HxString HxDbBaseHostAppServices::supportPath() const
{
  const char* setting = std::getenv("HFN_SUPPORT_PATH");
  return setting ? HxString(setting) : HxString();
}

HxString HxDbBaseHostAppServices::findFile(const HxString& fileName, HxRxObject*, FindFileHint) const
{
  const std::wstring text = wide(fileName);
  const fs::path name(text);
  if (name.empty())
    return HxString();
  // A relative name is tried against the working directory here. The answer is made absolute so
  // that it still holds if that directory changes.
  if (isFile(name))
    return HxString(fs::absolute(name).wstring());
  std::vector<fs::path> folders;
  for (const HxString& folder : m_searchFolders)
    folders.emplace_back(wide(folder));
  for (fs::path& folder : absoluteFolders(wide(supportPath())))
    folders.push_back(std::move(folder));
  const fs::path base = lastPart(text);
  for (const fs::path& folder : folders)
  {
    // Joining a folder with an absolute name would drop the folder and test the same path again,
    // so for such a name only the last part is tried.
    if (name.is_relative() && isFile(folder / name))
      return HxString((folder / name).wstring());
    if (!base.empty() && isFile(folder / base))
      return HxString((folder / base).wstring());
  }
  return HxString();
}

HxString HxDbBaseHostAppServices::product() const
{
  return HxString(L"HFN Viewer");
}

std::uint16_t HxDbBaseHostAppServices::numThreads(int) const
{
  const unsigned hardware = std::thread::hardware_concurrency();
  // The library answers 0 when it does not know the number. The upper limit keeps the cast from
  // wrapping, as 65536 would become 0.
  return static_cast<std::uint16_t>(hardware == 0 ? 1 : (hardware > 0xFFFF ? 0xFFFF : hardware));
}

HxString HxDbBaseHostAppServices::getTempPath() const
{
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  if (ec)
    temp = "/tmp";
  std::wstring path = temp.wstring();
  // The closing separator lets a caller append a file name directly.
  if (path.empty() || path.back() != L'/')
    path += L'/';
  return HxString(path);
}

HxRxObjectPtr HxDbBaseHostAppServices::modelerGeometryCreator() const
{
  return HxRxObjectPtr();
}

HxRxObjectPtr HxDbBaseHostAppServices::gsBitmapDevice(HxGsViewImpl*, HxRxObject*, std::uint32_t) const
{
  return HxRxObjectPtr();
}
