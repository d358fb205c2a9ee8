#pragma once

#include "document/DxfDrawing.h"

#include "lumiste/HxSkObjectIds.h"
#include "pxm/PropertyInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dxfimport {

// The properties a drawing file holds for an entity the import made of one of its records:
// its type, handle and layer, then every group as the file gives it. The file an entity's
// database was imported from is read once and kept while that database is open.
class NativeDrawingProperties
{
public:
  // Empty when the entity keeps no handle, or the file or the record is gone.
  std::vector<PropertyInfo> of(const HxSkEntityId& entity);
  void clear() { m_files.clear(); }

private:
  struct KeptFile
  {
    std::weak_ptr<lumiste::DatabaseData> database;
    DxfDrawing drawing;
    std::map<std::string, const DxfRecord*> byHandle;
  };

  const KeptFile* fileOf(const std::shared_ptr<lumiste::DatabaseData>& database, const std::string& path);

  std::map<const lumiste::DatabaseData*, std::unique_ptr<KeptFile>> m_files;
};

} // namespace dxfimport
