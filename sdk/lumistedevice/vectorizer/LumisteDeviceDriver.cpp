#include "vectorizer/LumisteDeviceDriver.h"

#include "lumiste/HxSkDCRect.h"
#include "lumiste/HxSkGsView.h"

namespace lumistedevice {

void LumisteDeviceDriver::invalidate(const HxSkGsDeviceId& device)
{
  // Devices of closed databases go with their display.
  for (auto it = m_devices.begin(); it != m_devices.end();)
    it = it->first.openObject().isNull() ? m_devices.erase(it) : std::next(it);
  if (!device.isNull() && !m_devices.count(device))
    m_devices[device] = std::make_unique<DeviceVectorizer>(device);
}

void LumisteDeviceDriver::update(const HxSkGsDeviceId& device, HxSkDCRect* updatedRect)
{
  invalidate(device);
  const auto found = m_devices.find(device);
  if (found == m_devices.end())
    return;
  found->second->update();
  if (updatedRect)
  {
    // The whole output of the active view is drawn.
    HxSkSmartPtr<HxSkGsView> view = device.openObject()->getActiveView().openObject();
    if (!view.isNull())
      *updatedRect = view->getDeviceRect();
  }
}

const DeviceVectorizer* LumisteDeviceDriver::vectorizerOf(const HxSkGsDeviceId& device) const
{
  const auto found = m_devices.find(device);
  return found == m_devices.end() ? nullptr : found->second.get();
}

} // namespace lumistedevice
