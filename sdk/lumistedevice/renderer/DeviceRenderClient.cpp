#include "renderer/DeviceRenderClient.h"

#include "lumiste/HxSkGsDevice.h"

namespace lumistedevice {

DeviceRenderClient::DeviceRenderClient()
{
  setOwnContext(false);
  m_properties[L"ExternalFBO"] = HxRxVariantValue(0u);
  m_properties[L"DoubleBufferEnabled"] = HxRxVariantValue(false);
  // Metafile arrays go into GL buffer objects that stay with the metafiles: a frame that
  // changes only the camera sends no vertices.
  m_properties[L"VBOLevel"] = HxRxVariantValue(3u);
  m_properties[L"StaticVBOLimit"] = HxRxVariantValue(0u);
  // The device draws every view into the one main overlay: without a screen-space effect it
  // goes straight onto the output, not through a buffer of its own copied over a cleared frame.
  m_properties[L"SingleOverlayMutation"] = HxRxVariantValue(true);
  // The scene graph's defaults with flattening configured: a flat view of a scene graph
  // draws each stream at the depth of its drawing order instead of walking the graph in
  // that order.
  m_sceneGraphOptions.flatteningLevel = 1;
  // A union is written whole before it is packed, at about three times the bytes of the
  // metafiles it joins, and each balancing thread writes one: at the scene graph's default
  // bound (250 MB of metafiles a union) the first shaded drawing of a large model held the
  // model's geometry several times over. Unions of a few MiB hold as many triangles as a
  // draw needs.
  m_sceneGraphOptions.memoryLimit = kUnionSourceBytes;
  m_properties[L"SceneGraphOptions"] = HxRxVariantValue(int64_t(reinterpret_cast<uintptr_t>(&m_sceneGraphOptions)));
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

namespace {

using D = HxSkGsDevice;

// Options the renderer reads under the same name, by their value type.
struct NamedOption
{
  int code;
  const wchar_t* name;
};
const NamedOption kBoolOptions[] = {{D::DiscardBackFaces, L"DiscardBackFaces"},
                                    {D::SSAOEnable, L"SSAOEnable"},
                                    {D::SSAODynamicRadius, L"SSAODynamicRadius"},
                                    {D::FXAAEnable, L"FXAAEnable"},
                                    {D::FXAA2dEnable, L"FXAA2dEnable"},
                                    // How the scene graphs process their work: at once or later.
                                    {D::ForcePartialUpdate, L"ForcePartialUpdate"},
                                    {D::DelaySceneGraphProc, L"DelaySceneGraphProc"}};
const NamedOption kUnsignedOptions[] = {{D::GeometryShaderUsage, L"GeometryShaderUsage"},
                                        {D::ShadowsRenderMode, L"ShadowsRenderMode"},
                                        {D::ShadowMapSoftnessOverride, L"ShadowMapSoftnessOverride"},
                                        {D::ShadowMapSizeOverride, L"ShadowMapSizeOverride"},
                                        {D::SSAOLoops, L"SSAOLoops"},
                                        {D::SSAOBlurRadius, L"SSAOBlurRadius"},
                                        {D::FXAAQuality, L"FXAAQuality"}};
const NamedOption kDoubleOptions[] = {{D::AntiAliasLevel, L"AntiAliasLevel"},
                                      {D::AntiAliasLevelExt, L"AntiAliasLevelExt"},
                                      {D::VsmShadowsAmount, L"VsmShadowsAmount"},
                                      {D::SSAOPower, L"SSAOPower"}};

template <typename T>
void copyOptions(const HxSkGsDevice& device, const NamedOption* first, const NamedOption* last,
                 std::map<std::wstring, HxRxVariantValue>& properties)
{
  for (const NamedOption* option = first; option != last; ++option) {
    T value{};
    if (device.getOption(option->code, value) == eHxSkOk)
      properties[option->name] = HxRxVariantValue(value);
  }
}

} // namespace

void DeviceRenderClient::takeDeviceOptions(const HxSkGsDevice& device)
{
  copyOptions<bool>(device, std::begin(kBoolOptions), std::end(kBoolOptions), m_properties);
  copyOptions<std::uint32_t>(device, std::begin(kUnsignedOptions), std::end(kUnsignedOptions), m_properties);
  copyOptions<double>(device, std::begin(kDoubleOptions), std::end(kDoubleOptions), m_properties);
  // Without GPU selection the renderer picks nothing on the GPU; with it, the renderer takes
  // the best level the context offers.
  bool gpuSelection = false;
  device.getOption(D::UseGPUSelection, gpuSelection);
  if (gpuSelection)
    m_properties.erase(L"GPUSelectionLevel");
  else
    m_properties[L"GPUSelectionLevel"] = HxRxVariantValue(0u);
  m_antiAliasingMode = device.getLineSmoothing() ? 1 : 0;
  m_useSceneGraph = false;
  device.getOption(D::UseSceneGraph, m_useSceneGraph);
  m_useVisualStyles = false;
  device.getOption(D::UseVisualStyles, m_useVisualStyles);
  std::uint32_t blending = 0;
  if (device.getOption(D::BlendingMode, blending) == eHxSkOk)
    m_blendingMode = int(blending);
}

namespace {

bool isSceneGraphDelay(const wchar_t* name)
{
  return name && std::wstring(name) == L"DelaySceneGraphProc";
}

} // namespace

bool DeviceRenderClient::hasProperty(const wchar_t* name) const
{
  return (m_sceneGraphHeld && isSceneGraphDelay(name)) || m_properties.count(name) != 0;
}

HxRxVariantValue DeviceRenderClient::getProperty(const wchar_t* name) const
{
  if (m_sceneGraphHeld && isSceneGraphDelay(name))
    return HxRxVariantValue(true);
  const auto found = m_properties.find(name);
  return found == m_properties.end() ? HxRxVariantValue(false) : found->second;
}

void DeviceRenderClient::setProperty(const wchar_t* name, const HxRxVariantValue& value)
{
  m_properties[name] = value;
}

// A device with a context of its own draws offscreen, into the context's frame buffer, and
// with an opaque background.
bool DeviceRenderClient::hasDirectRenderBuffer(bool* transparent) const
{
  if (transparent)
    *transparent = false;
  return m_ownContext;
}

bool DeviceRenderClient::getSelectionStyle(unsigned index, HxSrVisSelectionStyle& style) const
{
  if (index >= m_selectionStyles.size())
    return false;
  style = m_selectionStyles[index];
  return true;
}

std::vector<std::string> DeviceRenderClient::takeErrors()
{
  std::vector<std::string> errors;
  errors.swap(m_errors);
  return errors;
}

} // namespace lumistedevice
