#include "dbroot/HxDbBaseHostAppServices.h"

#include <sys/stat.h>

namespace
{
bool isFile(const HxString& path)
{
  struct stat info;
  return !path.isEmpty() && ::stat(path.toStdString().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

HxString lastPart(const HxString& path)
{
  for (int i = path.getLength() - 1; i >= 0; --i)
    if (path.getAt(i) == L'/' || path.getAt(i) == L'\\')
      return path.mid(i + 1);
  return path;
}

HxString joined(const HxString& folder, const HxString& name)
{
  if (folder.isEmpty() || folder.getAt(folder.getLength() - 1) == L'/')
    return folder + name;
  return folder + L"/" + name;
}
} // namespace

namespace HxDbRoot
{
HxDbBaseHostAppServices::~HxDbBaseHostAppServices() = default;

HxString HxDbBaseHostAppServices::findFile(const HxString& fileName, HxRxObject*, int)
{
  if (isFile(fileName))
    return fileName;
  const HxString name = lastPart(fileName);
  for (const HxString& folder : m_searchFolders)
  {
    for (const HxString& candidate : {joined(folder, fileName), joined(folder, name)})
      if (isFile(candidate))
        return candidate;
  }
  return HxString();
}
} // namespace HxDbRoot
