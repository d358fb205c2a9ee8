#pragma once

#include "vectorizer/DeviceVectorizer.h"

#include "lumiste/HxSkGsDevice.h"

#include <map>
#include <memory>

// The drawing behind the Lumiste GS devices while the module is loaded: each device's views
// are vectorized into display lists, again only where the scene changed.
namespace lumistedevice {

class LumisteDeviceDriver : public HxSkGsDeviceDriver
{
public:
  void invalidate(const HxSkGsDeviceId& device) override;
  void update(const HxSkGsDeviceId& device, HxSkDCRect* updatedRect) override;

  // The display of a device after its last update; null before the first.
  const DeviceVectorizer* vectorizerOf(const HxSkGsDeviceId& device) const;

private:
  std::map<HxSkGsDeviceId, std::unique_ptr<DeviceVectorizer>> m_devices;
};

} // namespace lumistedevice
