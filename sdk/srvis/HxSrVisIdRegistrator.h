#pragma once

#include <cstdint>

// Told of the ids a device hands a rendition that keeps its own ids, so that a host sharing
// the device's objects can follow them; the query answers the id a rendition knows an
// object by (0 for none).
class HxSrVisIdRegistrator
{
public:
  virtual ~HxSrVisIdRegistrator() = default;
  virtual void onIdRegistered(std::uint32_t dataType, std::uint64_t id) = 0;
  virtual void onIdUnregistered(std::uint32_t dataType, std::uint64_t id) = 0;
  virtual void onIdsCleared(std::uint32_t dataType) = 0;
  virtual void onIdRemapped(std::uint32_t dataType, std::uint64_t from, std::uint64_t to) = 0;
  virtual std::uint64_t queryId(std::uint32_t dataType, std::uint64_t id) const = 0;
};
