#include "renderer/DeviceRenderClient.h"

namespace lumistedevice {

DeviceRenderClient::DeviceRenderClient()
{
  setOwnContext(false);
  m_properties[L"ExternalFBO"] = HxRxVariantValue(0u);
  m_properties[L"DoubleBufferEnabled"] = HxRxVariantValue(false);
}

void DeviceRenderClient::setOutputSize(int width, int height)
{
  m_width = width > 0 ? width : 0;
  m_height = height > 0 ? height : 0;
}

void DeviceRenderClient::setOwnContext(bool own)
{
  m_ownContext = own;
  m_properties[L"CreateContext"] = HxRxVariantValue(own);
}

bool DeviceRenderClient::hasProperty(const wchar_t* name) const
{
  return m_properties.count(name) != 0;
}

HxRxVariantValue DeviceRenderClient::getProperty(const wchar_t* name) const
{
  const auto found = m_properties.find(name);
  return found == m_properties.end() ? HxRxVariantValue(false) : found->second;
}

void DeviceRenderClient::setProperty(const wchar_t* name, const HxRxVariantValue& value)
{
  m_properties[name] = value;
}

// A device with a context of its own draws offscreen, into the context's frame buffer.
bool DeviceRenderClient::hasDirectRenderBuffer(bool* readBack) const
{
  if (readBack)
    *readBack = false;
  return m_ownContext;
}

std::vector<std::string> DeviceRenderClient::takeErrors()
{
  std::vector<std::string> errors;
  errors.swap(m_errors);
  return errors;
}

} // namespace lumistedevice
