#pragma once

#include <cstdint>

class HxGsBaseModel;
class HxGsViewImpl;

// A view's local viewport id in the models it draws from, kept for the last model asked
// about, since a view asks the same model again and again.
class HxGsViewLocalId
{
public:
  explicit HxGsViewLocalId(const HxGsViewImpl& view) : m_view(view) {}
  int getLocalViewportId(HxGsBaseModel& model);

private:
  const HxGsViewImpl& m_view;
  std::uint64_t m_modelSerial = 0;
  int m_localId = -1;
};
