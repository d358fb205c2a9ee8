#pragma once

#include <cstdint>

// Through this interface a read or an import reports how long its steps took, in
// milliseconds. The SDK sets the times it measures and leaves the others alone.
class HxSkFilerTimeProfiling
{
public:
  virtual std::int64_t getLoadingTime() const = 0;
  virtual std::int64_t getImportTime() const = 0;
  virtual std::int64_t getTessellationTime() const = 0;
  virtual std::int64_t getPXMCreationTime() const = 0;
  virtual std::int64_t getComposingEntitiesTime() const = 0;
  virtual void setLoadingTime(std::int64_t ms) = 0;
  virtual void setImportTime(std::int64_t ms) = 0;
  virtual void setTessellationTime(std::int64_t ms) = 0;
  virtual void setPXMCreationTime(std::int64_t ms) = 0;
  virtual void setComposingEntitiesTime(std::int64_t ms) = 0;
  virtual ~HxSkFilerTimeProfiling() = default;
};
