/*
 * Splits and joins paths as plain text, without touching the file system, and derives a material
 * library's path from that of its OBJ file. Splitting recognises only forward slashes.
 */
#include "io/HxObjPaths.h"

namespace ObjKit
{
namespace HxObjPaths
{
namespace
{
int lastIndexOf(const HxString& text, wchar_t c)
{
  for (int i = text.getLength() - 1; i >= 0; --i)
    if (text.getAt(i) == c)
      return i;
  return -1;
}
} // namespace

HxString fileNameOf(const HxString& path)
{
  // Without a slash the search gives -1, so the whole path is the name and the folder is empty.
  return path.mid(lastIndexOf(path, L'/') + 1);
}

HxString folderOf(const HxString& path)
{
  return path.left(lastIndexOf(path, L'/') + 1);
}

HxString mtlPathFor(const HxString& objPath)
{
  const HxString name = fileNameOf(objPath);
  const int dot = lastIndexOf(name, L'.');
  HxString base = objPath;
  // Only a three-character extension is replaced: part.obj becomes part.mtl, but part.v2 becomes
  // part.v2.mtl.
  if (dot >= 0 && dot == name.getLength() - 4)
    base = objPath.left(objPath.getLength() - 4);
  HxString mtl = base + L".mtl";
  // An OBJ file named *.mtl would otherwise be overwritten by its own library.
  if (mtl.iCompare(objPath) == 0)
    mtl = objPath + L".mtl";
  return mtl;
}

HxString join(const HxString& folder, const HxString& name)
{
  if (folder.isEmpty())
    return name;
  const wchar_t last = folder.getAt(folder.getLength() - 1);
  return last == L'/' || last == L'\\' ? folder + name : folder + L"/" + name;
}

} // namespace HxObjPaths
} // namespace ObjKit
