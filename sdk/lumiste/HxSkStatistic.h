#pragma once

#include <cstdint>

// What a statistic of the database or of a model or block shares: the bytes the data of
// its geometries takes.
class HxSkStatistic
{
public:
  std::uint64_t getObjectsSize() const { return m_objectsSize; }
  void addObjectsSize(std::uint64_t bytes) { m_objectsSize += bytes; }

private:
  std::uint64_t m_objectsSize = 0;
};
