#include "db/HxDbBaseHostAppServices.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

bool isFile(const std::filesystem::path& p)
{
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

std::wstring wide(const HxString& s)
{
  return std::wstring(s.c_str(), static_cast<std::size_t>(s.getLength()));
}

} // namespace

HxDbBaseHostAppServices::HxDbBaseHostAppServices() = default;
HxDbBaseHostAppServices::~HxDbBaseHostAppServices() = default;

HxString HxDbBaseHostAppServices::supportPath() const
{
  const char* setting = std::getenv("HFN_SUPPORT_PATH");
  return setting ? HxString(setting) : HxString();
}

HxString HxDbBaseHostAppServices::findFile(const HxString& fileName) const
{
  const std::filesystem::path name(wide(fileName));
  if (name.empty())
    return HxString();
  if (isFile(name))
    return HxString(std::filesystem::absolute(name).wstring());
  if (name.is_absolute())
    return HxString();
  std::wstringstream folders(wide(supportPath()));
  std::wstring folder;
  while (std::getline(folders, folder, L':'))
  {
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (candidate.is_absolute() && isFile(candidate))
      return HxString(candidate.wstring());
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
  return static_cast<std::uint16_t>(hardware == 0 ? 1 : (hardware > 0xFFFF ? 0xFFFF : hardware));
}

HxString HxDbBaseHostAppServices::getTempPath() const
{
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec)
    temp = "/tmp";
  std::wstring path = temp.wstring();
  if (path.empty() || path.back() != L'/')
    path += L'/';
  return HxString(path);
}

HxRxObjectPtr HxDbBaseHostAppServices::modelerGeometryCreator() const
{
  return HxRxObjectPtr();
}
