#pragma once

#include "objtoolkit/HxObjExportOptions.h"
#include "kit/HxStreamBuf.h"

namespace ObjKit
{

// The OBJ output stream of one export. Each export opens its own, so exports never share
// state and may run side by side.
class ObjBuffer
{
public:
  // Creates (or replaces) the file and writes the header comment and the mtllib statement;
  // throws HxError 53 when the file cannot be created.
  static HxSmartPtr<HxStreamBuf> open(const HxString& path, const HxObjExportOptions* pOptions);
  // The header text of the export's OBJ file.
  static HxString objHeader(const HxObjExportOptions* pOptions);
  // The header text of the export's MTL file.
  static HxString mtlHeader(const HxObjExportOptions* pOptions);
};

} // namespace ObjKit
