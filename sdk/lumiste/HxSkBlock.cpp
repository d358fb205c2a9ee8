#include "lumiste/HxSkBlock.h"

#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

HxSkBlock::HxSkBlock(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
  : HxSkEntityContainer(std::move(db), handle, mode)
{
}

ContainerRecord& HxSkBlock::record() const
{
  return requireRecord(data().store.blocks, handle());
}
