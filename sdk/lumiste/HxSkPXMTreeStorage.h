#pragma once

#include "lumiste/HxSkObject.h"

#include "pxm/HxRxModelTreeBaseNode.h"

// A model tree of the property exchange model stored in the database, as an import left it.
class HxSkPXMTreeStorage : public HxSkObject
{
public:
  HxSkPXMTreeStorage(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxSkPXMTreeStorageId getId() const;
  HxString getName() const;
  // Null when the storage holds no tree.
  HxRxModelTreePtr getModelTree() const;
};
