#include "lumiste/HxSkModel.h"

#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

HxSkModel::HxSkModel(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
  : HxSkEntityContainer(std::move(db), handle, mode)
{
}

ContainerRecord& HxSkModel::record() const
{
  return requireRecord(data().store.models, handle());
}
