#pragma once

#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"
#include "persistence/HxSrVisRenditionDefs.h"

#include <cstdint>
#include <map>

class HxSrRndLocalRenderer;
class HxSrRndLocalTransientManagerImpl;
class HxSrVisMetafileBuilder;

// A host's temporary drawable (rubber band, grip, preview), drawn over the main overlay of
// the viewports it is attached to. The manager reads and writes the members directly.
class HxSrRndLocalTransient : public HxRxObject
{
public:
  enum Flags : std::uint16_t { kInvalid = 0x1, kShared = 0x2, kDynamic = 0x4 };

  // Writes the transient's geometry through a builder set up for one viewport's camera.
  virtual void buildMetafile(HxSrVisMetafileBuilder& builder, HxSrRndLocalRenderer& renderer) = 0;

  // One built transient metafile of a viewport: the container and the extents the builder
  // measured.
  class TemporaryMetaDataContainer : public HxRxObject
  {
  public:
    HxSrVisMetafileDef def;
    bool built = false;
  };

  std::uint16_t flags = 0;
  // Viewports rebuilt since the transient last became valid.
  std::uint16_t rebuildCount = 0;
  std::map<std::uint64_t, HxSmartPtr<TemporaryMetaDataContainer>> viewports;
  HxSrRndLocalTransientManagerImpl* manager = nullptr;

  void invalidate()
  {
    flags |= kInvalid;
    rebuildCount = 0;
  }
};
