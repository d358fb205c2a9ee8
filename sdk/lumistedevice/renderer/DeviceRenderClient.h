#pragma once

#include "srvis/HxSrRndSgSceneGraphSettingsUI.h"
#include "srvis/HxSrVisRenderClient.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class HxSkGsDevice;

// The device's render client: the output size, the named properties the local context
// reads (drawing into the context and frame buffer current at the update, unless the device
// asks for a context of its own) and the renderer's messages.
namespace lumistedevice {

class DeviceRenderClient : public HxSrVisRenderClientWrapper<>
{
public:
  // The bytes of metafiles the scene graph joins into one union at most.
  static constexpr std::uint32_t kUnionSourceBytes = 2u << 20;

  DeviceRenderClient();
  // The "SceneGraphOptions" property holds the address of the client's own options record.
  DeviceRenderClient(const DeviceRenderClient&) = delete;
  DeviceRenderClient& operator=(const DeviceRenderClient&) = delete;

  void setOutputSize(int width, int height);
  void setOwnContext(bool own);
  // The device's options that the renderer reads as properties (anti-aliasing, shadows,
  // ambient occlusion, back faces, geometry shaders, GPU selection), its line smoothing, its
  // blending mode and its scene-graph switch.
  void takeDeviceOptions(const HxSkGsDevice& device);
  // While held, the scene graphs start no processing after an update, whatever the device's
  // option says.
  void holdSceneGraphProcessing(bool held) { m_sceneGraphHeld = held; }

  bool hasProperty(const wchar_t* name) const override;
  HxRxVariantValue getProperty(const wchar_t* name) const override;
  void setProperty(const wchar_t* name, const HxRxVariantValue& value) override;
  // With the device's scene-graph option the rendition keeps each overlay's drawing order
  // in a scene graph and draws what the camera sees of it; it asks for partial updates too.
  bool usePartialUpdate() const override { return m_useSceneGraph; }
  bool useSceneGraph() const override { return m_useSceneGraph; }
  // With the device's visual-style switch the rendition draws the views' styles' edge options.
  bool useVisualStyles() const override { return m_useVisualStyles; }
  int antiAliasingMode() const override { return m_antiAliasingMode; }
  int blendingMode() const override { return m_blendingMode; }
  // Images show the highlight style like the rest of their entity.
  bool rasterImageContentsHighlight() const override { return true; }
  int outputWindowWidth() const override { return m_width; }
  int outputWindowHeight() const override { return m_height; }
  bool hasDirectRenderBuffer(bool* transparent) const override;
  // The device's highlight styles, by the index the metafile list switches to.
  void setSelectionStyles(std::vector<HxSrVisSelectionStyle> styles) { m_selectionStyles = std::move(styles); }
  bool getSelectionStyle(unsigned index, HxSrVisSelectionStyle& style) const override;
  void emitError(const char* text) override { m_errors.emplace_back(text); }
  void emitWarning(const char*) override {}

  // The renderer's errors since the last take.
  std::vector<std::string> takeErrors();

private:
  std::map<std::wstring, HxRxVariantValue> m_properties;
  std::vector<std::string> m_errors;
  int m_width = 0;
  int m_height = 0;
  bool m_ownContext = false;
  bool m_useSceneGraph = false;
  bool m_useVisualStyles = false;
  int m_antiAliasingMode = 0;
  int m_blendingMode = 0;
  bool m_sceneGraphHeld = false;
  std::vector<HxSrVisSelectionStyle> m_selectionStyles;
  HxSrRndSgSceneGraphSettingsUI m_sceneGraphOptions;
};

} // namespace lumistedevice
