#pragma once

#include "vectorizer/EntityVectorizer.h"

#include <map>

// Keeps the display of every view of a device and brings it up to date: an entity is
// vectorized again only when it changed since (its change serial), or when the view's
// render mode or background changed; entities that left the view are dropped.
namespace lumistedevice {

class DeviceVectorizer
{
public:
  explicit DeviceVectorizer(const HxSkGsDeviceId& device) : m_device(device) {}

  // Brings every view of the device up to date.
  void update();
  const std::map<std::uint64_t, DisplayView>& views() const { return m_views; }
  // How many entity vectorizations the updates have made so far.
  std::uint64_t vectorizations() const { return m_vectorizations; }

private:
  void updateView(const HxSkGsViewId& view);

  HxSkGsDeviceId m_device;
  std::map<std::uint64_t, DisplayView> m_views;
  std::uint64_t m_vectorizations = 0;
};

} // namespace lumistedevice
