#pragma once

#include "srvis/HxSrVisIdRegistrator.h"
#include "srvis/HxSrVisRendition.h"

// The rendition interface as renditions that keep records of their own build on it: with an
// id registrator for renditions that keep their own ids and tell no one of them.
class HxSrVisRenditionDef : public HxSrVisRendition
{
public:
  // Tells no one of the ids and knows none.
  struct IdRegistratorStub : HxSrVisIdRegistrator
  {
    void onIdRegistered(std::uint32_t, std::uint64_t) override {}
    void onIdUnregistered(std::uint32_t, std::uint64_t) override {}
    void onIdsCleared(std::uint32_t) override {}
    void onIdRemapped(std::uint32_t, std::uint64_t, std::uint64_t) override {}
    std::uint64_t queryId(std::uint32_t, std::uint64_t) const override { return 0; }
  };
};
