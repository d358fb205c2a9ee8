/*
 * Reads the name and the tree of one stored model tree out of the database's list, by this
 * object's handle.
 */
#include "lumiste/HxSkPXMTreeStorage.h"

#include "lumiste/detail/DatabaseData.h"
#include "lumiste/detail/HxSkText.h"

HxSkPXMTreeStorage::HxSkPXMTreeStorage(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle,
                                       HxSk::OpenMode mode)
  : HxSkObject(std::move(db), handle, mode)
{
}

HxSkPXMTreeStorageId HxSkPXMTreeStorage::getId() const
{
  return makeId<HxSkPXMTreeStorageId>(handle());
}

HxString HxSkPXMTreeStorage::getName() const
{
  // Handles count from 1 and the list from 0, so handle 1 reads entry 0.
  return lumiste::toHx(data().pxmStorages.at(handle() - 1).name);
}

HxRxModelTreePtr HxSkPXMTreeStorage::getModelTree() const
{
  return data().pxmStorages.at(handle() - 1).tree;
}
