#pragma once

#include "lumiste/HxSkEntityContainer.h"

// A model: the entities that views show when the model is added to them.
class HxSkModel : public HxSkEntityContainer
{
public:
  HxSkModel(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

private:
  lumiste::ContainerRecord& record() const override;
};
