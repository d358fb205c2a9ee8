#pragma once

#include "kit/HxString.h"

namespace ObjKit
{

namespace HxObjPaths
{
  // The MTL library path that belongs to an OBJ path: a three-letter extension is
  // replaced by ".mtl", any other name gets ".mtl" appended. Never the OBJ path itself.
  HxString mtlPathFor(const HxString& objPath);
  // The text after the last '/', or the whole path.
  HxString fileNameOf(const HxString& path);
  // The text up to and including the last '/', or empty.
  HxString folderOf(const HxString& path);
  // Folder and name joined by exactly one '/'; an empty folder gives the name.
  HxString join(const HxString& folder, const HxString& name);
}

} // namespace ObjKit
