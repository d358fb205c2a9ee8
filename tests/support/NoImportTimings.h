#pragma once
// A timing object that keeps no timings, for the tests and fuzz entries that only hear an
// import's progress or cancel it (an importer asks its timing object for its progress too).

#include "lumiste/HxSkFilerTimeProfiling.h"

#include <cstdint>

class NoImportTimings : public HxSkFilerTimeProfiling
{
public:
  std::int64_t getLoadingTime() const override { return 0; }
  std::int64_t getImportTime() const override { return 0; }
  std::int64_t getTessellationTime() const override { return 0; }
  std::int64_t getPXMCreationTime() const override { return 0; }
  std::int64_t getComposingEntitiesTime() const override { return 0; }
  void setLoadingTime(std::int64_t) override {}
  void setImportTime(std::int64_t) override {}
  void setTessellationTime(std::int64_t) override {}
  void setPXMCreationTime(std::int64_t) override {}
  void setComposingEntitiesTime(std::int64_t) override {}
};
