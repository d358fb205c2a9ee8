#pragma once

#include "lumiste/HxSkEntityContainer.h"

// A block: entities defined once for use by inserts.
class HxSkBlock : public HxSkEntityContainer
{
public:
  HxSkBlock(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

private:
  lumiste::ContainerRecord& record() const override;
};
