#pragma once

#include "objtoolkit/HxObjDb.h"

namespace ObjKit
{

// Caller's options of an OBJ export; a null pointer stands for the defaults.
struct HxObjExportOptions
{
  // First comment line of the OBJ and MTL files; empty gives the exporter's banner.
  HxString m_header;
  // Copy texture files beside the MTL file (true) or name them by their full path.
  bool m_copyTextures = true;
  // Collect the export into a document (m_pObjDb) and write it from there.
  bool m_useObjDb = false;
  // The document to fill; receives the new document when empty.
  HxSmartPtr<HxObjDb> m_pObjDb;
};

} // namespace ObjKit
