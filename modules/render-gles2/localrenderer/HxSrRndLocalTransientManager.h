#pragma once
// What a host does with the transients of a local renderer: attach them to viewports,
// detach them, and mark them for rebuilding.

#include <cstdint>

class HxSrRndLocalTransient;

class HxSrRndLocalTransientManager
{
public:
  virtual ~HxSrRndLocalTransientManager() = default;

  virtual void attachTransient(std::uint64_t viewportId, HxSrRndLocalTransient* transient) = 0;
  virtual void detachTransient(std::uint64_t viewportId, HxSrRndLocalTransient* transient) = 0;
  virtual void detachTransient(HxSrRndLocalTransient* transient) = 0;
  virtual void detachAll(std::uint64_t viewportId) = 0;
  virtual void detachAll() = 0;
  virtual void invalidateTransient(HxSrRndLocalTransient* transient) = 0;
  virtual void invalidateTransient(std::uint64_t viewportId, HxSrRndLocalTransient* transient) = 0;
  virtual void invalidate(std::uint64_t viewportId) = 0;
  virtual void invalidate() = 0;
};
